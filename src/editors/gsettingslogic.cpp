/*
 * Holds the global settings window's working copy and its rules: leaving a box, moving box texts
 * to and from the root, carrying changed defaults down, and Save and Reset. Texts reach the boxes
 * through BoxesOf and return through Gather. Save then runs CarryDownDefaults against the
 * navigator's copy before overwriting that copy.
 */
#include "editors/gsettingslogic.h"

#include "editors/boxfields.h"
#include "editors/segmentslots.h"
#include "model/ocrxfer.h"
#include "model/profilenumbers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

namespace GSettings {
OSMRootType ORoot;
bool Changes = false;
} // namespace GSettings

// For SunshineRule (0..99, empty is zero, stores at once): an emptied box shows "0", marks changed
// unless 0 was stored, and stores 0; "12" over a stored 5 stays, marks changed and stores 12; a
// text WholeNumberIn rejects puts "5" back and marks nothing. Under DefThreshRule, "50" over a
// stored 50 still marks changed.
BoxExit LeaveNumberBox(const NumberBoxRule& rule, const std::string& text, int stored) {
    if (text.empty() && rule.EmptyIsZero) return {"0", stored != 0, 0};
    const std::optional<int> n = WholeNumberIn(text, rule.Lo, rule.Hi);
    if (!n) return {std::to_string(stored), false, std::nullopt};
    const bool differs = *n != stored;
    BoxExit exit{text, rule.ChangesWhenSame || differs, std::nullopt};
    if (rule.StoresAtOnce && differs) exit.StoreNow = *n;
    return exit;
}

// The error_code overload keeps a missing or unreadable path from throwing; such a path puts the
// stored one back.
BoxExit LeaveWGetPathBox(const std::string& text, const std::string& stored) {
    if (text.empty()) return {"", false, std::nullopt};
    std::error_code ec;
    if (std::filesystem::is_directory(text, ec)) return {text, true, std::nullopt};
    return {stored, false, std::nullopt};
}

GlobalBoxes BoxesOf(const OSMRootType& R) {
    GlobalBoxes B;
    B.SearchPath = R.InputPath;
    B.OutputPath = R.OutputPath;
    B.SkyPath = R.SkyPath;
    // Without a report address the web and WGet boxes stay empty, and Gather then keeps the stored
    // WGet path.
    if (!R.ReportURL.empty()) {
        B.WebURL = R.ReportURL;
        B.WGetPath = R.WGetResultPath;
    }
    B.DefThresh = std::to_string(R.DefaultThresh);
    B.GSlant = std::to_string(R.Slant);
    B.SegOffs = std::to_string(R.SegOffs);
    B.SegWidth = std::to_string(R.SegWidth);
    B.DebugLevel = std::to_string(R.LogDebugLevel);
    B.Sunshine = std::to_string(R.TreatSun);
    B.LogAnnounce = YesNoText(R.LogAnnounce);
    B.SaveGood = YesNoText(R.SaveGood);
    B.SaveBad = YesNoText(R.SaveBad);
    B.UseHist = YesNoText(R.UseHistory);
    B.NullObservation = R.NullObservation;
    return B;
}

void Gather(const GlobalBoxes& B, OSMRootType& R) {
    R.InputPath = B.SearchPath;
    R.ReportURL = B.WebURL;
    // The window empties this box itself while no report address is set, and an emptied box
    // is no folder: only a folder typed or browsed into it replaces the stored one.
    if (!B.WGetPath.empty()) R.WGetResultPath = B.WGetPath;
    R.OutputPath = B.OutputPath;
    R.SkyPath = B.SkyPath;
    // A number the field cannot hold leaves the field as it is (the box's own check puts stored
    // numbers back, but a box can still be left holding a text that check never saw).
    StoreWhole(B.DefThresh, R.DefaultThresh);
    StoreWhole(B.GSlant, R.Slant);
    StoreWhole(B.SegOffs, R.SegOffs);
    StoreWhole(B.SegWidth, R.SegWidth);
    StoreWhole(B.DebugLevel, R.LogDebugLevel);
    StoreWhole(B.Sunshine, R.TreatSun);
    R.LogAnnounce = YesNoValue(B.LogAnnounce);
    R.SaveGood = YesNoValue(B.SaveGood);
    R.SaveBad = YesNoValue(B.SaveBad);
    R.UseHistory = YesNoValue(B.UseHist);
    R.NullObservation = B.NullObservation;
}

std::string LocationsDefinedText(int count) {
    return std::to_string(count) + " Locations Defined";
}

namespace {

// Which of a value's four fields followed the default; its characters follow only in those fields.
struct Marks {
    bool Thresh = false, Slant = false, SegOffs = false, SegWidth = false;
};

// A field still at the old default takes the new one and reports true; any other field stays. With
// old 40 and new 50, a threshold of 40 becomes 50 and one of 35 stays 35.
template <class T, class U>
bool Follow(const T& oldField, const U& oldDefault, T& newField, const U& newDefault) {
    if (oldField != oldDefault) return false;
    newField = static_cast<T>(newDefault);
    return true;
}

} // namespace

void CarryDownDefaults(const OSMRootType& Old, OSMRootType& New) {
    // Counts come from Old, clamped to the array limits, and New is indexed at the same places.
    for (int l = 1; l <= std::min<int>(Old.LocationsCnt, MaxLocations); ++l) {
        const OSMLocationType& oldLoc = Old.OSMLocations[l];
        OSMLocationType& newLoc = New.OSMLocations[l];
        for (int v = 1; v <= std::min<int>(oldLoc.ValuesCnt, MaxValues); ++v) {
            const OSMValueType& ov = oldLoc.OSMValues[v];
            OSMValueType& nv = newLoc.OSMValues[v];
            Marks value;
            value.Thresh = Follow(ov.Thresh, Old.DefaultThresh, nv.Thresh, New.DefaultThresh);
            value.Slant = Follow(ov.Slant, Old.Slant, nv.Slant, New.Slant);
            value.SegOffs = Follow(ov.SegOffs, Old.SegOffs, nv.SegOffs, New.SegOffs);
            value.SegWidth = Follow(ov.SegWidth, Old.SegWidth, nv.SegWidth, New.SegWidth);
            for (int c = 1; c <= std::min<int>(ov.CharsCnt, MaxChars); ++c) {
                const OSMCharacterType& oc = ov.OSMChars[c];
                OSMCharacterType& nc = nv.OSMChars[c];
                // A character's segments are visited only when its own threshold followed, and
                // only over the slots UsedSegmentSlots reports.
                const bool thresh = value.Thresh && Follow(oc.Thresh, Old.DefaultThresh, nc.Thresh,
                                                           New.DefaultThresh);
                if (value.Slant) Follow(oc.Slant, Old.Slant, nc.Slant, New.Slant);
                if (value.SegOffs) Follow(oc.SegOffs, Old.SegOffs, nc.SegOffs, New.SegOffs);
                if (value.SegWidth) Follow(oc.SegWidth, Old.SegWidth, nc.SegWidth, New.SegWidth);
                if (!thresh) continue;
                const SlotRange slots = UsedSegmentSlots(oc);
                for (int s = slots.First; s <= slots.Last; ++s)
                    Follow(oc.OSMSegments[s].SegThresh, Old.DefaultThresh,
                           nc.OSMSegments[s].SegThresh, New.DefaultThresh);
            }
        }
    }
}

void SaveGlobalSettings(OSMRootType& Window, OSMRootType& NavigatorCopy) {
    // The carry-down must come first: it reads the old defaults from the navigator's copy, which
    // the transfer then overwrites.
    CarryDownDefaults(NavigatorCopy, Window);
    XferOSM(Window, NavigatorCopy, true);
}

void ResetGlobalSettings(const OSMRootType& Live, OSMRootType& Window) {
    // Kept before the transfer and put back after it, so whatever the transfer leaves in
    // LocationsCnt never replaces the window's count.
    const uint8_t count = Window.LocationsCnt;
    XferOSM(Live, Window, false);
    Window.LocationsCnt = count;
}
