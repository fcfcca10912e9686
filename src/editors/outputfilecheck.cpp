/*
 * Checks an edited tree's output files with the same gate the reading cycle uses.
 * RefusedOutputFiles builds line facts from the tree and asks the gate about each location's
 * observation and archive paths for moment t. It collects one warning per refusal, and
 * RefusedOutputFilesText joins them for a message box. ChangesWhereLinesGo tells whether two trees
 * differ in anything that decides where lines go, and AbsSecondsNow supplies the present moment as
 * AbsSeconds.
 */
#include "editors/outputfilecheck.h"

#include "cycle/lineorigins.h"
#include "cycle/observationfiles.h"
#include "store/linegate.h"
#include "store/savejournal.h"
#include "store/storefiles.h"
#include "support/localclock.h"
#include "support/logger.h"
#include "support/zefdatetime.h"

#include <algorithm>

std::vector<std::string> RefusedOutputFiles(const OSMRootType& R, const std::string& Base,
                                            int64_t t) {
    // The gate the cycle's lines pass, told what this tree names: the window's settings are what
    // the next picture will be saved by.
    const ProfileLineFacts facts(R, Base, t);
    LineGate gate;
    gate.SetFacts(&facts);
    std::vector<std::string> warnings;
    // The count is capped at MaxLocations, so an oversized LocationsCnt cannot index past the
    // array; a location without an output file name is skipped.
    for (int d = 1; d <= std::min<int>(R.LocationsCnt, MaxLocations); ++d) {
        const OSMLocationType& loc = R.OSMLocations[d];
        if (loc.OutputFileName.empty()) continue;
        const uint8_t l = static_cast<uint8_t>(d);
        // A line of each kind the save makes: for the observation file and for the archive.
        for (const bool archive : {false, true}) {
            const std::string path =
                archive ? ArchiveFilePath(R, Base, l, t) : ObservationFilePath(R, Base, l, t);
            GateRefusal refusal;
            // Each location is asked twice, once for its observation file and once for its
            // archive, so one location can yield two warnings.
            if (gate.Admits(path, {loc.Name.str(), t, archive}, refusal)) continue;
            // The archive warning names the full path, while the observation warning names only
            // the location's OutputFileName as typed.
            warnings.push_back(
                "Location " + std::string(loc.Name) + "'s " +
                (archive ? "monthly archive " + path : "output file " + loc.OutputFileName) +
                " is " + refusal.What + ": its " + (archive ? "archive" : "observation") +
                " lines would not be appended there but kept in " + WaitingFileName + ", and " +
                refusal.Lifts + ".");
            Warn("RefusedOutputFiles(); " + warnings.back());
        }
    }
    return warnings;
}

std::string RefusedOutputFilesText(const OSMRootType& R, const std::string& Base, int64_t t) {
    std::string text;
    for (const std::string& warning : RefusedOutputFiles(R, Base, t))
        text += (text.empty() ? "" : "\n\n") + warning;
    return text;
}

bool ChangesWhereLinesGo(const OSMRootType& Edited, const OSMRootType& InUse) {
    // Any difference in the folders or the count answers at once. Only then are the places
    // compared, and since the counts are equal, one bound serves both trees.
    if (Edited.OutputPath != InUse.OutputPath || Edited.InputPath != InUse.InputPath ||
        Edited.SkyPath != InUse.SkyPath || Edited.LocationsCnt != InUse.LocationsCnt)
        return true;
    for (int d = 1; d <= std::min<int>(Edited.LocationsCnt, MaxLocations); ++d) {
        const OSMLocationType& e = Edited.OSMLocations[d];
        const OSMLocationType& u = InUse.OSMLocations[d];
        if (e.Name != u.Name || e.OutputFileName != u.OutputFileName) return true;
    }
    return false;
}

int64_t AbsSecondsNow() {
    const LocalDateTime now = SystemLocalNow();
    return PackSeconds(PAbsDate(static_cast<uint16_t>(now.Year), static_cast<uint16_t>(now.Month),
                                static_cast<uint16_t>(now.Day)),
                       now.Hour, now.Minute, now.Second);
}
