#pragma once
// The rules of the valid map editor, without the window: the definition text in the memo and
// back, the pair under the caret, adding a pair, the value box and the digit's click areas.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The definition without its enclosing quotes, each removed only where it is there.
std::string WithoutQuotes(const std::string& definition);
std::string WithoutLineBreaks(const std::string& text);
// What the editor stores for the memo's text: the pairs between quotes, on one line.
std::string DefinitionFromMemo(const std::string& memoText);

// The pair text cut into memo lines of at most 80 characters, cut before a comma where there
// is one, so that every line after the first begins with a comma. Always at least one line.
std::vector<std::string> MemoLines(std::string S);
std::string JoinLines(const std::vector<std::string>& lines); // with "\n"

// A part of a text, in bytes.
struct TextRange {
    std::size_t Start = 0, Length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};
// The first pair: from the start up to the first comma.
TextRange FirstPair(const std::string& text);
// The pair the caret stands in: from just after the nearest comma at or before the character
// after the caret (or the start) to just before the next comma (or the end), without the line
// breaks and blanks at its ends.
TextRange PairAtCaret(const std::string& text, std::size_t caret);

// A pair read back into the diagram: its code when that is a number 0..255, and the first
// character of its output ("$", the empty output, when it has none).
struct ShownPair {
    std::optional<uint8_t> Value;
    char Char = '$';
};
ShownPair ReadPair(const std::string& pair);

// The value box: 0..127 or 255.
std::optional<uint8_t> ValueBoxEntry(const std::string& text);

// The pairs of a memo text as the valid map will hold them.
int PairCount(const std::string& memoText);
inline constexpr int MaxPairs = 100;

enum class AddOutcome {
    NoCharacter,    // the character box is empty: nothing to add
    AlreadyDefined, // exactly this pair is there (Existing)
    Replace,        // the code is there with another output (Existing); Text if confirmed
    Append,         // Text
    Full,           // the map holds MaxPairs pairs already
};
struct AddPlan {
    AddOutcome Outcome = AddOutcome::NoCharacter;
    TextRange Existing; // in the memo text
    std::string Text;   // the memo's new text, on one line
};
// Adding the pair value=first character of charBox to the memo's text. Pairs are compared
// whole, by their code as a number and their output.
AddPlan PlanAdd(const std::string& memoText, uint8_t value, const std::string& charBox);

// The seven bars of the digit, in window pixels.
struct SegmentShape {
    uint8_t Bit;
    const char* Name; // "Segment1" .. "Segment64"
    int Left, Top, Width, Height;
};
const std::array<SegmentShape, 7>& DigitShapes();
// The bit of the bar whose click area holds window pixel (x, y); 0 for none.
uint8_t SegmentAt(int x, int y);
