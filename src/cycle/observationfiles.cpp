#include "cycle/observationfiles.h"

#include "cycle/auxsettingsfile.h"
#include "cycle/cyclefiles.h"
#include "cycle/outputtokens.h"
#include "cycle/savedpictures.h"
#include "cycle/savejournal.h"
#include "model/historyfile.h"
#include "model/locationname.h"
#include "model/profilewrite.h"
#include "model/zqodata.h"
#include "support/zefdatetime.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* ArchiveMiddle = "-Observations_";

// "YYYY-MM.txt": the part of an archive's name after its middle.
bool IsMonthEnding(const std::string& ending) {
    if (ending.size() != 11 || !ending.ends_with(".txt") || ending[4] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u})
        if (!std::isdigit(static_cast<unsigned char>(ending[i]))) return false;
    return true;
}

int Locations() {
    return std::clamp<int>(OSMRoot.LocationsCnt, 0, MaxLocations);
}

// A file name as ArchiveFilePath names location L's archive of some month.
bool IsArchiveNameOf(int L, const std::string& name) {
    const std::string start = LocationFileName(OSMRoot.OSMLocations[L].Name) + ArchiveMiddle;
    return name.starts_with(start) && IsMonthEnding(name.substr(start.size()));
}

} // namespace

std::string ObservationFilePath(const std::string& base, uint8_t L, int64_t t) {
    return FolderInBase(base, OSMRoot.OutputPath) + "/" +
           ConvertAt(OSMRoot.OSMLocations[L].OutputFileName, t);
}

std::string ArchiveFilePath(const std::string& base, uint8_t L, int64_t t) {
    const std::string month = PDtoC(t).substr(0, 7);
    return InBaseFolder(base, LocationFileName(OSMRoot.OSMLocations[L].Name) + ArchiveMiddle +
                                  month + ".txt");
}

bool IsArchiveFilePath(const std::string& base, const std::string& path) {
    // The working folder as ArchiveFilePath puts it in front of a name ("" or "<base>/").
    const std::string folder = InBaseFolder(base, "");
    if (!path.starts_with(folder)) return false;
    const std::string name = path.substr(folder.size());
    for (int L = 1; L <= Locations(); ++L)
        if (IsArchiveNameOf(L, name)) return true;
    return false;
}

std::string ProgramFileAt(const std::string& base, const std::string& path, int64_t t,
                          ObservationFiles observationFiles) {
    const auto named = [&](const std::string& what, const std::string& file) {
        return what + (file == path ? std::string() : " " + file);
    };
    const struct {
        const char* What;
        std::string Name;
    } own[] = {{"the profile", ProfileFileName},
               {"the history", HistoryFileName},
               {"the auxiliary settings", AuxSettingsFileName},
               {"the save's journal", JournalFileName},
               {"the waiting lines", WaitingFileName},
               {"the saved pictures", SavedPicturesFileName}};
    for (const auto& [what, name] : own)
        if (const std::string file = InBaseFolder(base, name); SameFile(path, file))
            return named(what, file) + ", which the program rewrites";

    // An archive of a month gone by still holds its lines: it is found by its name in the
    // working folder, wherever the path leads through links.
    const std::filesystem::path resolved = ResolvedPath(path);
    const bool inWorkingFolder = resolved.parent_path() == ResolvedPath(FolderInBase(base, ""));
    const std::string resolvedName = resolved.filename().string();
    for (int L = 1; L <= Locations(); ++L) {
        const uint8_t l = static_cast<uint8_t>(L);
        const std::string ofLocation = " of location " + std::string(OSMRoot.OSMLocations[L].Name);
        const std::string appended = ofLocation + ", which the program appends to";
        if (observationFiles == ObservationFiles::Included)
            if (const std::string obs = ObservationFilePath(base, l, t); SameFile(path, obs))
                return named("the observation file", obs) + appended;
        if (const std::string archive = ArchiveFilePath(base, l, t); SameFile(path, archive))
            return named("the monthly archive", archive) + appended;
        if (inWorkingFolder && IsArchiveNameOf(L, resolvedName))
            return named("the monthly archive", InBaseFolder(base, resolvedName)) + appended;
    }
    return {};
}
