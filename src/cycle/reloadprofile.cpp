// Reading the profile again at the user's request, and the history the program holds across it:
// a history.txt that cannot be read would otherwise leave the buffers empty, and the next save
// would write the few readings since in place of all the program held.
#include "cycle/readingcycle.h"

#include "model/historyfile.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "model/zqmutils.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/regularfile.h"

#include <algorithm>
#include <utility>

namespace {

// Takes back the newest reading of a buffer, the one a save pushed: the others move down by one.
void DropNewestReading(OSMHistoryBuffType& h) {
    const int count = std::min<int>(h.EntryCnt, MaxReadings);
    for (int i = 1; i < count; ++i)
        h.Readings[i] = std::move(h.Readings[i + 1]);
    if (count >= 1) h.Readings[count] = OSMHistoryReadingsType{};
    --h.EntryCnt;
}

int ReadingsHeld(const OSMHistoryHolder& h) {
    return h.Held() ? std::clamp<int>(h->EntryCnt, 0, MaxReadings) : 0;
}

} // namespace

ProfileLoadResult ReadingCycle::ReloadProfile() {
    // The picture scanned while held is saved first, into the history about to be taken.
    SaveHeldScanBeforeRelease();
    // A reload that found no profile left only defaults: the history taken then still waits.
    if (!heldHistory_) TakeHistoryForReload();
    PuntOSMData();
    InitOSMRoot(OSMRoot, true);
    // The program finds its profile (current or older format) in its own folder; another base
    // folder holds a current-format one.
    ProfileLoadResult r = InBase(ProfileFileName) == ProfileFileName
                              ? LoadOSMProfile()
                              : LoadOSMProfileNew(InBase(ProfileFileName));
    if (r.Ok()) KeepHeldHistory(r);
    return r;
}

void ReadingCycle::TakeHistoryForReload() {
    HeldHistory held;
    held.Locations = std::clamp<int>(OSMRoot.LocationsCnt, 0, MaxLocations);
    for (int L = 1; L <= held.Locations; ++L)
        std::swap(held.Buffers[L], OSMRoot.OSMLocations[L].History);
    // Such a save is settled from its journal after the reload, by the history the tree then
    // holds, and its picture read again.
    const bool pushedUnwritten =
        OSMRoot.UseHistory && (save_.At() == SaveInProgress::Step::LinesAppended ||
                               save_.At() == SaveInProgress::Step::ProfileWritten);
    if (pushedUnwritten)
        for (const uint8_t L : historyTaken_)
            if (L <= held.Locations && held.Buffers[L].Held() && held.Buffers[L]->EntryCnt >= 1 &&
                held.Buffers[L]->Readings[1].Time == Readings.RDate)
                DropNewestReading(*held.Buffers[L]);
    heldHistory_ = std::move(held);
}

void ReadingCycle::KeepHeldHistory(ProfileLoadResult& r) {
    if (!heldHistory_) return;
    HeldHistory held = std::move(*heldHistory_);
    heldHistory_.reset();
    if (!OSMRoot.UseHistory || r.History != HistoryLoadResult::Unreadable) return;
    // By position, as the file's blocks are read.
    const int kept =
        std::min<int>(held.Locations, std::clamp<int>(OSMRoot.LocationsCnt, 0, MaxLocations));
    int readings = 0;
    for (int L = 1; L <= kept; ++L) {
        if (!held.Buffers[L].Held()) continue;
        std::swap(OSMRoot.OSMLocations[L].History, held.Buffers[L]);
        readings += ReadingsHeld(OSMRoot.OSMLocations[L].History);
    }
    const std::string path = InBase(HistoryFileName);
    const std::string standing = NotARegularFile(path);
    std::string note = std::string(HistoryFileName) +
                       (standing.empty() ? " could not be read" : " " + standing.substr(3)) +
                       " (see the debug log); the history held before the reload is kept";
    if (IsKeptFromRewrite(path))
        note += ", and " + std::string(HistoryFileName) +
                " is not replaced while it cannot be read: make it readable and Reload";
    else
        note += " and written to " + std::string(HistoryFileName) + " once it is moved away";
    Info("Reload: " + path + " was not read; the history held before, " + std::to_string(readings) +
         " reading(s) of " + std::to_string(kept) + " location(s), is kept");
    const std::size_t at = r.Message.find(HistoryNotReadNote);
    if (at == std::string::npos)
        r.Message += (r.Message.empty() ? "" : "; ") + note;
    else
        r.Message.replace(at, std::string(HistoryNotReadNote).size(), note);
}
