#pragma once
// The value settings window's entry checks and list contents. A box is checked when the user
// leaves it; a refused entry silently gets the stored value back, an accepted one stays as typed
// and marks the window changed. Nothing reaches the working copy here: gathering does that.
#include "model/zqodata.h"

#include <cstdint>
#include <string>
#include <vector>

// What a box shows after its check, and whether the check marks the window changed.
struct EntryResult {
    std::string Text;
    bool Changed = false;
};

// Texts of the numbers the boxes show: a missing limit (INIL) is an empty box.
std::string LimitText(double limit);

// The name box: not empty, and carried by no other value of any location of Root (the shown
// value, location Loc value Val, excepted). Leaving it marks the window changed even when the
// name stayed as it was.
EntryResult CheckValueName(const std::string& text, const std::string& stored,
                           const OSMRootType& Root, int Loc, int Val);
// MinValid, MaxValid, Ceiling, Floor: an empty box (changed when a limit was stored), or a whole
// number other than the stored limit. Refused: the stored limit's number text, "-30000" for none.
EntryResult CheckLimit(const std::string& text, double stored);
// Slant (1..20) and Thresh (1..200): a whole number in Lo..Hi other than the stored one.
EntryResult CheckWholeInRange(const std::string& text, int stored, int Lo, int Hi);
// Seg Offs and Seg Width: any whole number 0..255; changed when it differs from the stored one.
EntryResult CheckByte(const std::string& text, int stored);
// Persist: any whole number (gathering keeps it to 0..255).
EntryResult CheckPersist(const std::string& text, int32_t stored);
// Last Value and Last Raw Reading: a number other than the stored one.
EntryResult CheckOtherNumber(const std::string& text, double stored);
// The twelve calibration constants: any number; changed when it differs from Orig.
EntryResult ValidateMath(const std::string& text, double Orig);

// The conversion list: "(None)" and the ten conversion names. ConversionNo gives a code's item
// (0 for an empty or unknown code); ConversionCode an item's code ("" for item 0 or none).
inline constexpr const char* NoEntry = "(None)";
std::vector<std::string> ConversionEntries();
uint8_t ConversionNo(const std::string& ConversionName);
std::string ConversionCode(int item);

// The copy-source list: "(None)", then the name of every value of every location of Root (a
// value without a name yet is no source).
std::vector<std::string> CopyFromEntries(const OSMRootType& Root);
// The formula list for a location initial: "(None)" and the four formulas on its values.
std::vector<std::string> FormulaEntries(const std::string& Suffix);
// The item of entries that shows stored: 0 for an empty text; a stored text that the list does
// not offer (a formula written for another location's values, a copy source that is gone) is
// appended to entries, so it is shown and gathered back unchanged instead of being lost.
int ShowInList(std::vector<std::string>& entries, const std::string& stored);
