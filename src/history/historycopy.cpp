/*
 * Holds the history window's working copy and the state it shares through namespace History:
 * OHist, Initialized, ThisLoc and Changes. AllocateWorkingCopy or CopyLiveOver creates the copy,
 * and CopyLiveOver fills it from a location's live buffer. SaveRefusal is meant to run before
 * SaveWorkingCopy. SaveWorkingCopy dereferences both OHist and location TL's live buffer. It swaps
 * the copy into the live tree, writes the profile, and swaps the old buffer back if the write
 * fails.
 */
#include "history/historycopy.h"

#include "model/historyfile.h"
#include "model/profilewrite.h"
#include "support/atomicfile.h"
#include "support/logger.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace History {
std::unique_ptr<OSMHistoryBuffType> OHist;
bool Initialized = false;
uint8_t ThisLoc = 1;
bool Changes = false;
} // namespace History

using namespace History;

void AllocateWorkingCopy() {
    // A second call leaves the existing copy and Changes as they are.
    if (OHist) return;
    OHist = std::make_unique<OSMHistoryBuffType>();
    Initialized = true;
    Changes = false;
}

void ReleaseWorkingCopy() {
    OHist.reset();
}

int ReadingCount(const OSMHistoryBuffType& H) {
    // A negative count becomes 0, and one above MaxReadings becomes MaxReadings.
    return std::clamp<int>(H.EntryCnt, 0, MaxReadings);
}

const OSMHistoryBuffType* LiveBuffer(uint8_t L) {
    // Checks both the profile's location count and the array bound.
    if (L < 1 || L > OSMRoot.LocationsCnt || L > MaxLocations) return nullptr;
    return OSMRoot.OSMLocations[L].History.get();
}

void KeepThisLocInProfile() {
    // The upper bound is at least 1, so a profile with no locations still leaves ThisLoc at 1.
    if (ThisLoc < 1 || ThisLoc > std::max<int>(1, OSMRoot.LocationsCnt)) ThisLoc = 1;
}

void CopyLiveOver(uint8_t L) {
    if (!OHist) OHist = std::make_unique<OSMHistoryBuffType>();
    // With no live buffer, the copy is reset to this empty buffer rather than keeping the readings
    // of an earlier location.
    static const OSMHistoryBuffType none;
    const OSMHistoryBuffType* live = LiveBuffer(L);
    *OHist = live ? *live : none;
}

namespace {

std::string Joined(const std::vector<std::string>& files) {
    return files.size() == 1 ? files[0] : files[0] + " and " + files[1];
}
const char* WasOrWere(const std::vector<std::string>& files) {
    return files.size() == 1 ? " was" : " were";
}
const char* ItOrThem(std::size_t count) {
    return count == 1 ? "it" : "them";
}

} // namespace

std::string SaveRefusal() {
    // Refused before anything is written: a profile rewritten without its history is half a save.
    for (const char* name : {ProfileFileName, HistoryFileName})
        if (name == ProfileFileName || OSMRoot.UseHistory)
            if (const std::string inTheWay = FileInTheWay(".", name); !inTheWay.empty())
                return "Nothing was saved: " + inTheWay +
                       ", then save again. The corrections are still here, unsaved.";
    // A file without a copy is listed only there, so each file lands in at most one list.
    std::vector<std::string> unread, withoutCopy;
    const auto check = [&](const char* name) {
        const std::string path = (std::filesystem::path(".") / name).string();
        if (IsKeptForWantOfCopy(path))
            withoutCopy.push_back(name);
        else if (IsKeptFromRewrite(path))
            unread.push_back(name);
    };
    // The history file is checked only when the profile uses history, matching the folder check
    // above.
    check(ProfileFileName);
    if (OSMRoot.UseHistory) check(HistoryFileName);
    const std::size_t kept = unread.size() + withoutCopy.size();
    // An empty text means the save may go ahead.
    if (kept == 0) return {};
    std::string why;
    if (!unread.empty())
        why = Joined(unread) + WasOrWere(unread) + " not readable when the program started";
    if (!withoutCopy.empty())
        why += (why.empty() ? "" : ", and ") + Joined(withoutCopy) + WasOrWere(withoutCopy) +
               " not read whole and no copy of " + ItOrThem(withoutCopy.size()) +
               " could be made (the disk may be full)";
    // Example: profile unreadable and history without a copy gives kept 2. The two reasons are
    // joined by ", and ", and the message says "overwrite them".
    std::string text = "Nothing was saved: " + why + ", and saving would overwrite " +
                       ItOrThem(kept) + " with what the program holds instead.";
    if (!unread.empty()) text += " Make the file readable and reload the profile first.";
    if (!withoutCopy.empty()) text += " Make room on the disk, then save again.";
    return text;
}

namespace {

void ClearChangedMarks(OSMHistoryBuffType& H) {
    // Only readings within ReadingCount are cleared.
    H.Changed = false;
    for (int i = 1; i <= ReadingCount(H); ++i)
        H.Readings[i].Changed = false;
}

} // namespace

bool SaveWorkingCopy(uint8_t TL) {
    OSMHistoryBuffType& live = *OSMRoot.OSMLocations[TL].History; // refused before any change
    // The copy with its marks cleared becomes the new live content. OHist keeps its marks until
    // the write succeeds.
    OSMHistoryBuffType saved = *OHist;
    ClearChangedMarks(saved);
    // The writer takes the history from the live tree; until the files hold it, the live
    // buffer before the save is kept aside, to put back when they cannot be written.
    std::swap(live, saved);
    // From here on, saved holds the live buffer as it was before the save.
    if (WriteLiveProfile(OSMRoot, ".")) {
        ClearChangedMarks(*OHist);
        Changes = false;
        return true;
    }
    // Puts the old live buffer back. The new content held in saved is dropped, but OHist still has
    // it.
    std::swap(live, saved);
    Error("history of location " + std::to_string(TL) +
          " not saved: the profile or history file could not be written; the corrections stay "
          "in the history window, unsaved");
    return false;
}
