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
    // The minute's seconds, from its first: a reading's time is no more divided to compare.
    const int64_t first = MinuteOf(t) * 60;
    int n = 0;
    h.Readings.VisitNewestTimes(entries, [&](int64_t time) {
        if (time >= 0 && time >= first && time - first < 60) ++n;
    });
    return n;
}

} // namespace

SaveQueue::RecoveryChecks ReadingCycle::JournalChecks() {
    return {HistoryReadingsAt};
}
