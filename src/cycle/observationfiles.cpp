#include "cycle/observationfiles.h"

#include "cycle/cyclefiles.h"
#include "cycle/outputtokens.h"
#include "model/locationname.h"
#include "model/zqodata.h"
#include "support/zefdatetime.h"

std::string ObservationFilePath(const std::string& base, uint8_t L, int64_t t) {
    return FolderInBase(base, OSMRoot.OutputPath) + "/" +
           ConvertAt(OSMRoot.OSMLocations[L].OutputFileName, t);
}

std::string ArchiveFilePath(const std::string& base, uint8_t L, int64_t t) {
    const std::string month = PDtoC(t).substr(0, 7);
    return InBaseFolder(base, LocationFileName(OSMRoot.OSMLocations[L].Name) + "-Observations_" +
                                  month + ".txt");
}
