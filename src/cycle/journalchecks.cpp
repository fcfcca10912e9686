// What a start asks of the cycle when it settles the journal of a save that did not finish:
// whether history.txt holds the picture's reading. Which files the journal may act on is the
// save queue's gate's to decide, by what the profile names (ProfileLineFacts).
#include "cycle/readingcycle.h"

#include "model/zqodata.h"

#include <algorithm>

namespace {

// The history keeps times to the minute.
int64_t MinuteOf(int64_t t) {
    return t >= 0 ? t / 60 : -((-t + 59) / 60);
}

int HistoryReadingsAt(int L, int64_t t) {
    if (L < 1 || L > std::min<int>(OSMRoot.LocationsCnt, MaxLocations)) return -1;
    const OSMLocationType& loc = OSMRoot.OSMLocations[L];
    // Such a location puts no reading into the history.
    if (loc.ValuesCnt == 0 || !loc.History.Held()) return -1;
    const OSMHistoryBuffType& h = *loc.History;
    const int entries = std::clamp<int>(h.EntryCnt, 0, MaxReadings);
    int n = 0;
    for (int i = 1; i <= entries; ++i)
        if (h.Readings[i].Time >= 0 && MinuteOf(h.Readings[i].Time) == MinuteOf(t)) ++n;
    return n;
}

} // namespace

SaveQueue::RecoveryChecks ReadingCycle::JournalChecks() {
    return {HistoryReadingsAt};
}
