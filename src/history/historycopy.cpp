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
    if (OHist) return;
    OHist = std::make_unique<OSMHistoryBuffType>();
    Initialized = true;
    Changes = false;
}

void ReleaseWorkingCopy() {
    OHist.reset();
}

int ReadingCount(const OSMHistoryBuffType& H) {
    return std::clamp<int>(H.EntryCnt, 0, MaxReadings);
}

const OSMHistoryBuffType* LiveBuffer(uint8_t L) {
    if (L < 1 || L > OSMRoot.LocationsCnt || L > MaxLocations) return nullptr;
    return OSMRoot.OSMLocations[L].History.get();
}

void KeepThisLocInProfile() {
    if (ThisLoc < 1 || ThisLoc > std::max<int>(1, OSMRoot.LocationsCnt)) ThisLoc = 1;
}

void CopyLiveOver(uint8_t L) {
    if (!OHist) OHist = std::make_unique<OSMHistoryBuffType>();
    static const OSMHistoryBuffType none;
    const OSMHistoryBuffType* live = LiveBuffer(L);
    *OHist = live ? *live : none;
}

std::string SaveRefusal() {
    std::vector<std::string> kept;
    if (IsKeptFromRewrite((std::filesystem::path(".") / ProfileFileName).string()))
        kept.push_back(ProfileFileName);
    if (OSMRoot.UseHistory &&
        IsKeptFromRewrite((std::filesystem::path(".") / HistoryFileName).string()))
        kept.push_back(HistoryFileName);
    if (kept.empty()) return {};
    const std::string files = kept.size() == 1 ? kept[0] : kept[0] + " and " + kept[1];
    return "Nothing was saved: " + files + (kept.size() == 1 ? " was" : " were") +
           " not readable when the program started, and saving would overwrite " +
           (kept.size() == 1 ? "it" : "them") + " with what the program holds instead. " +
           "Make the file readable and reload the profile first.";
}

namespace {

void ClearChangedMarks(OSMHistoryBuffType& H) {
    H.Changed = false;
    for (int i = 1; i <= ReadingCount(H); ++i)
        H.Readings[i].Changed = false;
}

} // namespace

bool SaveWorkingCopy(uint8_t TL) {
    OSMHistoryBuffType& live = *OSMRoot.OSMLocations[TL].History; // refused before any change
    OSMHistoryBuffType saved = *OHist;
    ClearChangedMarks(saved);
    // The writer takes the history from the live tree; until the files hold it, the live
    // buffer before the save is kept aside, to put back when they cannot be written.
    std::swap(live, saved);
    if (WriteLiveProfile(OSMRoot, ".")) {
        ClearChangedMarks(*OHist);
        Changes = false;
        return true;
    }
    std::swap(live, saved);
    Error("history of location " + std::to_string(TL) +
          " not saved: the profile or history file could not be written; the corrections stay "
          "in the history window, unsaved");
    return false;
}
