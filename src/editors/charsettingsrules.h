#pragma once
// The rules of the character settings window, without the window: what its boxes show for a
// character, how the boxes go back into the character, the checks made when the user leaves a
// box, the control area in its two forms, and the changes to a value's list of characters.
#include "editors/segmentslots.h"
#include "model/zqodata.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The control area forms the window shows.
enum ControlKind : uint8_t { AbsoluteControl = 0, RelativeControl = 1 };

// The boxes and check marks of the window, as texts and flags.
struct CharBoxes {
    std::string Valid;
    bool Weighted = false;
    bool WeightedEnabled = true; // a disabled "Weighted:" box means not weighted
    bool Decimal = false;
    std::string Thresh = "0", Slant = "0", SegOffs = "0", SegWidth = "0";
    std::string X1 = "0", Y1 = "0", X2 = "0", Y2 = "0"; // the auto box
    bool AutoH = false, AutoV = false;
    ControlKind Control = RelativeControl;
    std::string CX1 = "0", CY1 = "0", CX2 = "0", CY2 = "0";
    std::string Area = "0";
};

// The control groups of the window, switched on and off together; index 1..8.
enum ControlGroup : int {
    GroupValidMap = 1,
    GroupWeighted,
    GroupDecimal,
    GroupThresh,
    GroupAutoBox,
    GroupAutoDefinition,
    GroupControl,
    GroupLayout,
};
using GroupStates = std::array<bool, 9>; // [0] unused

// The four captions beside the control boxes.
struct ControlLabels {
    std::string X1, Y1, X2, Y2;
    bool ShowY2 = true; // the fourth box is hidden for a relative area
};
ControlLabels LabelsFor(ControlKind kind);

// Everything the window shows for one character.
struct CharView {
    CharBoxes Boxes;
    GroupStates Groups{};
    bool AdjustEnabled = true;
    bool AddEnabled = true;
    ControlLabels Labels;
    std::vector<std::string> CharItems; // "#1" .. "#CharsCnt"
    std::string CharText;               // "#" + the character shown
};

// The view of character ThisChar of V. A character without segments gets one in V first, so
// that its first slot is there to edit.
CharView ShowCharacter(OSMValueType& V, uint8_t ThisChar);

// The groups as the check boxes leave them when the user ticks or unticks one. Each returns
// the valid-map text the box then shows, when it changes it.
std::optional<std::string> WeightedClicked(bool ticked, GroupStates& g);
std::optional<std::string> DecimalClicked(bool ticked, GroupStates& g);
std::optional<std::string> AutoClicked(bool ticked, GroupStates& g);

// The boxes into the character. A box whose text does not fit its field (no number, or out of
// the field's range) leaves the stored field as it is and gets the stored value back in b; a
// relative size that holds no number becomes 1. The valid map text is stored as
// StoredValidMapText gives it and parsed into the character's entries.
void Gather(CharBoxes& b, OSMCharacterType& C);

// A valid map text typed into the window as the character keeps it: as the profile reads its
// "ValidMap" line back, without the blanks at its end.
std::string StoredValidMapText(const std::string& typed);
// Leaving the valid map box: a text that the character would store otherwise than it holds its
// definition now is a change.
bool ValidMapEdited(const std::string& text, const OSMCharacterType& C);

// The definition the window writes for a fixed decimal point, and its unquoted typed form.
inline constexpr const char* DecimalPointDefinition = "'0=.'";
inline constexpr const char* TypedDecimalPoint = "0=.";

// Every used segment whose threshold is `from` gets `to`.
void MoveSegmentThresholds(OSMCharacterType& C, uint8_t from, uint8_t to);
// Before a Save: for each character of `stored` that has segments, every used segment of it
// still at that character's stored threshold takes the threshold of the same character in
// `edited`, so a changed character threshold moves the segments that followed it.
void ThresholdFollowUp(const OSMValueType& stored, OSMValueType& edited);

// --- Leaving a box -------------------------------------------------------------------------
struct CharEntryResult {
    std::string Box;      // what the box shows afterwards
    bool Changes = false; // the window has something new
    bool SetsControl = false;
    std::optional<std::string> Area; // the new text of the area box
};

// An auto-box corner as the boxes show it: an unset corner (INIL) shows as 0.
int ShownCorner(int16_t v);
// The threshold: a new number moves the segments at the stored threshold along; text that is
// no threshold puts the stored one back.
CharEntryResult CheckThresh(const std::string& text, OSMCharacterType& C);

// Which control box was left.
enum class ControlBox { CX1, CY1, CX2, CY2 };
// The control box's check against the stored control area of C, with the current texts of all
// four boxes (for the area).
CharEntryResult CheckControlBox(ControlBox box, ControlKind kind, const CharBoxes& b,
                                const OSMCharacterType& C);

// --- The control area's two forms --------------------------------------------------------
struct Corner {
    int X = 0, Y = 0;
};
// The corner relative offsets count from: segment slot 1's first corner after the automatic
// layout, the corner the measurement moves by the offsets.
Corner ControlOrigin(const OSMCharacterType& C);

struct AbsoluteArea {
    int X1, Y1, X2, Y2;
    friend bool operator==(const AbsoluteArea&, const AbsoluteArea&) = default;
};
struct RelativeArea {
    int X1, Y1, Size;
    friend bool operator==(const RelativeArea&, const RelativeArea&) = default;
};
RelativeArea ToRelative(const AbsoluteArea& a, Corner origin);
AbsoluteArea ToAbsolute(const RelativeArea& r, Corner origin);

// An offset as the boxes show it: "+" before it when it is above 0, or also at 0 when
// plusAtZero (the way a stored area is first shown).
std::string OffsetText(int offset, bool plusAtZero);

// The control boxes converted to the other form, counting from origin.
void ConvertControlBoxes(CharBoxes& b, ControlKind to, Corner origin);

// --- The value's characters ---------------------------------------------------------------
// A new character at the end, from a reset slot with the value's threshold, slant, segment
// offset and width and a relative control area. Returns its number, or 0 at 10 characters.
uint8_t AddCharacter(OSMValueType& V);
// Deletes character ThisChar; the only character is kept and reset instead. Returns the
// character to show now.
uint8_t DeleteCharacter(OSMValueType& V, uint8_t ThisChar);
// Every character back as stored, with the stored count. Returns the character to show now.
uint8_t ResetAllCharacters(const OSMValueType& stored, OSMValueType& V, uint8_t ThisChar);
