#pragma once
// The global settings window's rules: what each box accepts when the user leaves it, how the
// boxes become the root's settings, and its Save, which carries a changed default down to the
// values, characters and segments that still held the old one.
#include "model/zqodata.h"

#include <optional>
#include <string>

namespace GSettings {
extern OSMRootType ORoot; // the window's working copy of the whole tree
extern bool Changes;
} // namespace GSettings

// The number boxes differ in three ways: their range, whether leaving them accepted marks the
// window changed even for the same number, and what an emptied box means.
struct NumberBoxRule {
    int Lo = 0, Hi = 0;
    bool ChangesWhenSame = false; // accepted: Changes set even for the stored number
    bool EmptyIsZero = false;     // emptied: shows "0" and stores 0 at once
    bool StoresAtOnce = false;    // accepted and different: stored at once, not at Gather
};

inline constexpr NumberBoxRule DefThreshRule{0, 200, true, false, false};
inline constexpr NumberBoxRule SegOffsRule{0, 255, true, false, false};
inline constexpr NumberBoxRule SegWidthRule{0, 255, true, false, false};
inline constexpr NumberBoxRule GSlantRule{0, 20, false, true, false};
inline constexpr NumberBoxRule DebugLevelRule{0, 5, false, true, false};
inline constexpr NumberBoxRule SunshineRule{0, 99, false, true, true};

struct BoxExit {
    std::string BoxText;         // what the box shows afterwards
    bool SetChanges = false;     // the window is marked changed
    std::optional<int> StoreNow; // the field takes this at once
};

// Leaving a number box with text in it, whose field holds stored.
BoxExit LeaveNumberBox(const NumberBoxRule& rule, const std::string& text, int stored);

// The WGet result box: an existing folder is taken, an emptied box stays empty and marks
// nothing, anything else puts the stored path back.
BoxExit LeaveWGetPathBox(const std::string& text, const std::string& stored);

// A Yes/No box's text as a setting: "Yes" is true, anything else false.
inline bool YesNoValue(const std::string& text) {
    return text == "Yes";
}
inline const char* YesNoText(bool value) {
    return value ? "Yes" : "No";
}

// The boxes' texts as Gather reads them into the root.
struct GlobalBoxes {
    std::string SearchPath, WebURL, WGetPath, OutputPath, SkyPath;
    std::string DefThresh, GSlant, SegOffs, SegWidth, DebugLevel, Sunshine;
    std::string LogAnnounce, SaveGood, SaveBad, UseHist;
    std::string NullObservation;
};

// What the boxes show for a root.
GlobalBoxes BoxesOf(const OSMRootType& R);

// The boxes into the root's own settings. A number box whose text does not convert to a number
// its field can hold keeps the stored number; an empty WGet result box keeps the stored path.
void Gather(const GlobalBoxes& B, OSMRootType& R);

// "N Locations Defined".
std::string LocationsDefinedText(int count);

// For every location, value and character of Old (the navigator's copy, with the defaults from
// before the window opened), at the same place in New: a value field (threshold, slant, segment
// offset, segment width) that equalled Old's default takes New's default; then, only for a value
// that did, each of its characters' same field that equalled Old's default; and for a character
// whose threshold followed, each used segment threshold that equalled Old's default threshold.
void CarryDownDefaults(const OSMRootType& Old, OSMRootType& New);

// The window's Save after Gather: the carry-down, then the whole window copy into the navigator's.
void SaveGlobalSettings(OSMRootType& Window, OSMRootType& NavigatorCopy);

// Reset: the root's own settings from the live profile; the window copy keeps its location
// count, which may differ from the live one after locations were added or deleted in this
// opening of the navigator.
void ResetGlobalSettings(const OSMRootType& Live, OSMRootType& Window);
