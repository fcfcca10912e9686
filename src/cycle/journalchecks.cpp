// What a start asks of the cycle when it settles the journal of a save that did not finish:
// whether history.txt holds the picture's reading, and which files the journal may act on.
#include "cycle/readingcycle.h"

#include "cycle/observationfiles.h"
#include "model/zqodata.h"
#include "store/storefiles.h"
#include "support/joinpath.h"

#include <algorithm>
#include <string_view>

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

// Whether name can be what the output file name gives when its tokens ("%...%") are expanded,
// each taken as any run of characters.
bool MatchesOutputName(std::string_view pattern, std::string_view name) {
    const std::size_t open = pattern.find('%');
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('%', open + 1);
    if (close == std::string_view::npos) return pattern == name;
    const std::string_view literal = pattern.substr(0, open);
    if (!name.starts_with(literal)) return false;
    const std::string_view rest = pattern.substr(close + 1);
    for (std::size_t from = literal.size(); from <= name.size(); ++from)
        if (MatchesOutputName(rest, name.substr(from))) return true;
    return false;
}

} // namespace

SaveQueue::RecoveryChecks ReadingCycle::JournalChecks() {
    return {
        HistoryReadingsAt,
        [this](const std::string& path) {
            return ResolvedPath(path).parent_path() == ResolvedPath(InFolder(OSMRoot.InputPath));
        },
        [this](const std::string& path) {
            if (IsArchiveFilePath(basePath_, path)) return true;
            const std::string folder = JoinPath(FolderInBase(basePath_, OSMRoot.OutputPath), "");
            if (!path.starts_with(folder)) return false;
            if (!ProgramFileAt(basePath_, path, Readings.RDate, ObservationFiles::Excluded).empty())
                return false;
            // An older version put a "/" of its own after a folder that ended in one.
            std::string name = path.substr(folder.size());
            name.erase(0, name.find_first_not_of('/'));
            for (int L = 1; L <= std::min<int>(OSMRoot.LocationsCnt, MaxLocations); ++L)
                if (MatchesOutputName(OSMRoot.OSMLocations[L].OutputFileName, name)) return true;
            return false;
        }};
}
