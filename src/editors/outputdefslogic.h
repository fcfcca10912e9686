#pragma once
// The output definitions editor's rules: the token each button inserts, the insertion at the
// caret, and the definition it hands back (one profile line).
#include <string>

namespace OutputDefs {
extern std::string LocationName; // set by the opener
extern std::string OutputDef;    // the definition handed in; Save replaces it
extern char Suffix;              // the location initial that ends every field token
extern bool Changes;
} // namespace OutputDefs

// The text a token button inserts for the location initial S. Button is the button's name
// ("btnTe"); an unknown button inserts nothing.
std::string TokenText(const std::string& Button, char S);

// Whether a button's token names a value of the location (all but the date and the time): a
// location without a name has no initial to end them with.
bool TokenNeedsInitial(const std::string& Button);

struct Insertion {
    std::string Text;
    int Caret = 0; // characters before the caret afterwards
};

// SString put in place of the Len characters after position Start of TString (the selection;
// Start counts characters from 0). A selection past the end of the text is cut to it.
Insertion InsertString(const std::string& SString, const std::string& TString, int Start, int Len);

// The definition as the profile stores it: one line, so every line break is dropped.
std::string DefinitionFromBox(const std::string& Text);
