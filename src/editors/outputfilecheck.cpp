#include "editors/outputfilecheck.h"

#include "cycle/observationfiles.h"
#include "cycle/outputtokens.h"
#include "store/savejournal.h"
#include "store/storefiles.h"
#include "support/joinpath.h"
#include "support/localclock.h"
#include "support/logger.h"
#include "support/zefdatetime.h"

#include <algorithm>

std::vector<std::string> RefusedOutputFiles(const OSMRootType& R, const std::string& Base,
                                            int64_t t) {
    std::vector<std::string> warnings;
    for (int d = 1; d <= std::min<int>(R.LocationsCnt, MaxLocations); ++d) {
        const OSMLocationType& loc = R.OSMLocations[d];
        if (loc.OutputFileName.empty()) continue;
        // The path as the cycle builds it for the save, and judged, by this tree rather than the
        // one in use: the window's settings are what the next picture will be saved by.
        const std::string path =
            JoinPath(FolderInBase(Base, R.OutputPath), ConvertAt(loc.OutputFileName, t));
        const std::string own = ProgramFileAt(R, Base, path, t, ObservationFiles::Excluded);
        if (own.empty()) continue;
        warnings.push_back("Location " + std::string(loc.Name) + "'s output file " +
                           loc.OutputFileName + " is " + own +
                           ": its observation lines would not be appended there but wait in " +
                           WaitingFileName + ". Give the location an output file of its own.");
        Warn("RefusedOutputFiles(); " + warnings.back());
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
