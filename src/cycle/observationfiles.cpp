#include "cycle/observationfiles.h"

#include "cycle/auxsettingsfile.h"
#include "cycle/outputtokens.h"
#include "cycle/picturename.h"
#include "model/historyfile.h"
#include "model/locationname.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "model/validmap.h"
#include "model/zqodata.h"
#include "store/savedpictures.h"
#include "store/savejournal.h"
#include "store/storefiles.h"
#include "support/joinpath.h"
#include "support/logger.h"
#include "support/zefdatetime.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>

namespace {

constexpr const char* ArchiveMiddle = "-Observations_";

// "YYYY-MM.txt": the part of an archive's name after its middle.
bool IsMonthEnding(const std::string& ending) {
    if (ending.size() != 11 || !ending.ends_with(".txt") || ending[4] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u})
        if (!std::isdigit(static_cast<unsigned char>(ending[i]))) return false;
    return true;
}

// A name KeepBackupCopy gives a copy of the file `of`: `of` + ".bak", and the number of a later
// copy.
bool IsBackupNameOf(const std::string& of, const std::string& name) {
    const std::string start = of + std::string(".bak");
    return name.starts_with(start) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(start.size()), name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// What the cycle takes from the input folder: a camera picture, or a request.
bool IsInputFolderName(const std::string& name) {
    return IsInputPictureName(name) || name == "SHUTDOWN" || name == "RELOAD" ||
           name == "ExtraSky.txt";
}

// What the cycle takes from the sky folder: "sky_yyyy-mm-dd_hhmm.txt".
bool IsSkyFileName(const std::string& name) {
    const std::string shape = "sky_dddd-dd-dd_dddd.txt";
    if (name.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i]))
                            : name[i] != shape[i])
            return false;
    return true;
}

int Locations(const OSMRootType& R) {
    return std::clamp<int>(R.LocationsCnt, 0, MaxLocations);
}

// A name the save gives the copy of a picture it keeps ("<location>_Good-<date>_<time>.jpg",
// and the like for an EC or a rejected picture), the first location's when the copy was made.
bool IsPictureCopyNameOf(const OSMRootType& R, int L, const std::string& name) {
    const std::string location = LocationFileName(R.OSMLocations[L].Name);
    if (!name.starts_with(location) || !name.ends_with(".jpg")) return false;
    const std::string rest = name.substr(location.size());
    return rest.starts_with("_Good-") || rest.starts_with("_EC-") || rest.starts_with("_Reject-");
}

// A file name as ArchiveFilePath names location L's archive of some month.
bool IsArchiveNameOf(const OSMRootType& R, int L, const std::string& name) {
    const std::string start = LocationFileName(R.OSMLocations[L].Name) + ArchiveMiddle;
    return name.starts_with(start) && IsMonthEnding(name.substr(start.size()));
}

std::string ObservationFileOf(const OSMRootType& R, const std::string& base, uint8_t L, int64_t t) {
    return JoinPath(FolderInBase(base, R.OutputPath),
                    ConvertAt(R.OSMLocations[L].OutputFileName, t));
}

std::string ArchiveFileOf(const OSMRootType& R, const std::string& base, uint8_t L, int64_t t) {
    const std::string month = PDtoC(t).substr(0, 7);
    return InBaseFolder(base,
                        LocationFileName(R.OSMLocations[L].Name) + ArchiveMiddle + month + ".txt");
}

} // namespace

std::string ObservationFilePath(const std::string& base, uint8_t L, int64_t t) {
    return ObservationFileOf(OSMRoot, base, L, t);
}

std::string ArchiveFilePath(const std::string& base, uint8_t L, int64_t t) {
    return ArchiveFileOf(OSMRoot, base, L, t);
}

std::string ObservationFilePath(const OSMRootType& R, const std::string& base, uint8_t L,
                                int64_t t) {
    return ObservationFileOf(R, base, L, t);
}

std::string ArchiveFilePath(const OSMRootType& R, const std::string& base, uint8_t L, int64_t t) {
    return ArchiveFileOf(R, base, L, t);
}

bool IsArchiveFilePath(const std::string& base, const std::string& path) {
    // The working folder as ArchiveFilePath puts it in front of a name ("" or "<base>/").
    const std::string folder = InBaseFolder(base, "");
    if (!path.starts_with(folder)) return false;
    const std::string name = path.substr(folder.size());
    for (int L = 1; L <= Locations(OSMRoot); ++L)
        if (IsArchiveNameOf(OSMRoot, L, name)) return true;
    return false;
}

std::string ProgramFileAt(const std::string& base, const std::string& path, int64_t t,
                          ObservationFiles observationFiles, Archives archives) {
    return ProgramFileAt(OSMRoot, base, path, t, observationFiles, archives);
}

std::string ProgramFileAt(const OSMRootType& R, const std::string& base, const std::string& path,
                          int64_t t, ObservationFiles observationFiles, Archives archives,
                          StepResolutions* step) {
    const auto named = [&](const std::string& what, const std::string& file) {
        return what + (file == path ? std::string() : " " + file);
    };
    const struct {
        const char* What;
        std::string Name;
        const char* Does;
    } own[] = {{"the profile", ProfileFileName, "rewrites"},
               {"the history", HistoryFileName, "rewrites"},
               {"the auxiliary settings", AuxSettingsFileName, "rewrites"},
               {"the save's journal", JournalFileName, "rewrites"},
               {"the waiting lines", WaitingFileName, "rewrites"},
               {"the saved pictures", SavedPicturesFileName, "rewrites"},
               {"the debug log", DebugLogFileName, "starts afresh at every start"},
               {"the default valid map", DefaultValidMapFileName, "reads"},
               {"the older-format profile", OlderProfileFileName, "reads"}};
    // One file, under this name or another: the same inode, or the same place once resolved. The
    // path is looked at and resolved once: each resolution asks the system about every folder on
    // the way, and a save asks this of each file it appends to.
    const StepResolutions::Kept target = step ? step->Target(path) : [&] {
        StepResolutions::Kept looked{ResolvedPath(path)};
        struct stat st {};
        looked.Stands = ::stat(path.c_str(), &st) == 0;
        looked.Device = static_cast<uint64_t>(st.st_dev);
        looked.Inode = static_cast<uint64_t>(st.st_ino);
        return looked;
    }();
    const std::filesystem::path& resolved = target.Resolved;
    const auto same = [&](const std::string& file) {
        if (step) {
            // Spelt as the file, it is that file, whatever was learned of it before.
            if (file == path) return true;
            const StepResolutions::Kept& kept = step->File(file);
            return (target.Stands && kept.Stands && kept.Device == target.Device &&
                    kept.Inode == target.Inode) ||
                   resolved == kept.Resolved;
        }
        struct stat fileStat {};
        if (target.Stands && ::stat(file.c_str(), &fileStat) == 0 &&
            fileStat.st_dev == target.Device && fileStat.st_ino == target.Inode)
            return true;
        return resolved == ResolvedPath(file);
    };
    const auto folderResolved = [&](const std::string& folder) {
        return step ? step->Folder(folder) : ResolvedPath(folder);
    };
    for (const auto& [what, name, does] : own)
        if (const std::string file = InBaseFolder(base, name); same(file))
            return named(what, file) + ", which the program " + does;

    // An archive of a month gone by still holds its lines, and a backup copy what a damaged file
    // held: both are found by their names in the working folder, wherever the path leads
    // through links.
    const std::filesystem::path folder = resolved.parent_path();
    const bool inWorkingFolder = folder == folderResolved(FolderInBase(base, ""));
    const std::string resolvedName = resolved.filename().string();
    if (inWorkingFolder)
        for (const char* of : {ProfileFileName, HistoryFileName})
            if (IsBackupNameOf(of, resolvedName))
                return named("a backup copy", InBaseFolder(base, resolvedName)) +
                       ", which the program keeps of a damaged " + of;
    for (int L = 1; L <= Locations(R); ++L) {
        const uint8_t l = static_cast<uint8_t>(L);
        const std::string ofLocation = " of location " + std::string(R.OSMLocations[L].Name);
        const std::string appended = ofLocation + ", which the program appends to";
        if (observationFiles == ObservationFiles::Included)
            if (const std::string obs = ObservationFileOf(R, base, l, t); same(obs))
                return named("the observation file", obs) + appended;
        if (inWorkingFolder && IsPictureCopyNameOf(R, L, resolvedName))
            return named("a picture copy", InBaseFolder(base, resolvedName)) +
                   ", which the program writes anew when it keeps a copy of a picture";
        if (archives == Archives::Excluded) continue;
        if (const std::string archive = ArchiveFileOf(R, base, l, t); same(archive))
            return named("the monthly archive", archive) + appended;
        if (inWorkingFolder && IsArchiveNameOf(R, L, resolvedName))
            return named("the monthly archive", InBaseFolder(base, resolvedName)) + appended;
    }

    // The names the program takes from its input and sky folders, reads and deletes. Only those:
    // a profile that names no folders has them all in the working folder, beside the output.
    const struct {
        const char* What;
        std::string Folder;
        bool (*Takes)(const std::string& name);
    } taken[] = {{"the input folder", R.InputPath, IsInputFolderName},
                 {"the sky folder", R.SkyPath, IsSkyFileName}};
    for (const auto& [what, spelt, takes] : taken)
        if (const std::string in = FolderInBase(base, spelt);
            takes(resolvedName) && folder == folderResolved(in))
            return std::string("named as a file the program reads and deletes in ") + what + " " +
                   in;
    return {};
}
