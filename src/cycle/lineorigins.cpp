/*
 * Maps a waiting line's origin (location name, reading time, archive or not) to the file that
 * location names now. It also maps an older path back to an origin by trying every location on
 * each past day. ProfileLineFacts answers the save-queue gate over a tree and a working folder it
 * refers to, not copies. It passes the questions on to these helpers, to ProgramFileAt, and to
 * StepResolutions while a step is open.
 */
#include "cycle/lineorigins.h"

#include "cycle/observationfiles.h"
#include "cycle/picturename.h"
#include "model/zqodata.h"
#include "store/storefiles.h"

#include <algorithm>

namespace {

// Clamps a location count that may be negative or too large to 0..MaxLocations, so the 1-based
// loops stay inside the array.
int Locations(const OSMRootType& R) {
    return std::clamp<int>(R.LocationsCnt, 0, MaxLocations);
}

// The first location with the name wins; 0 means none, since locations start at 1.
int LocationNamed(const OSMRootType& R, const std::string& name) {
    for (int L = 1; L <= Locations(R); ++L)
        if (R.OSMLocations[L].Name.str() == name) return L;
    return 0;
}

std::string FileOf(const OSMRootType& R, const std::string& base, int L, const LineOrigin& origin) {
    const uint8_t l = static_cast<uint8_t>(L);
    return origin.Archive ? ArchiveFilePath(R, base, l, origin.Time)
                          : ObservationFilePath(R, base, l, origin.Time);
}

constexpr int64_t Day = 86400;
// Older lines wait at most this long in practice: a year and a month of daily files.
constexpr int DaysLookedBack = 400;

} // namespace

std::string CurrentFileOf(const OSMRootType& R, const std::string& base, const LineOrigin& origin) {
    const int L = origin.Location.empty() ? 0 : LocationNamed(R, origin.Location);
    return L == 0 ? std::string() : FileOf(R, base, L, origin);
}

bool OriginOfPath(const OSMRootType& R, const std::string& base, const std::string& path,
                  int64_t latest, LineOrigin& origin) {
    // Walks back one day at a time from latest. For each day it tries each location, its
    // observation file before its archive, and the first match wins. With latest = 100000, day 0
    // tries 100000 and day 1 tries 13600; day 2 would be negative and ends the search.
    for (int day = 0; day <= DaysLookedBack; ++day) {
        const int64_t t = latest - day * Day;
        if (t < 0) break;
        for (int L = 1; L <= Locations(R); ++L)
            for (const bool archive : {false, true}) {
                const LineOrigin o{R.OSMLocations[L].Name.str(), t, archive};
                if (FileOf(R, base, L, o) != path) continue;
                origin = o;
                return true;
            }
    }
    return false;
}

// Each part ends in a line feed. Base "/w", output path "out" and one location "A" with file
// "a.txt" give "/w\nout\nA\na.txt\n", so comparing two such texts shows whether any file name
// could have changed.
std::string FileNaming(const OSMRootType& R, const std::string& base) {
    std::string naming = base + '\n' + R.OutputPath + '\n';
    for (int L = 1; L <= Locations(R); ++L)
        naming += R.OSMLocations[L].Name.str() + '\n' + R.OSMLocations[L].OutputFileName + '\n';
    return naming;
}

std::string ProfileLineFacts::FileOf(const LineOrigin& origin) const {
    return CurrentFileOf(tree_, base_, origin);
}

// Gives one path per location in location order, duplicates included.
std::vector<std::string> ProfileLineFacts::FilesAt(int64_t time, bool archive) const {
    std::vector<std::string> files;
    for (int L = 1; L <= Locations(tree_); ++L)
        files.push_back(
            ::FileOf(tree_, base_, L, {tree_.OSMLocations[L].Name.str(), time, archive}));
    return files;
}

bool ProfileLineFacts::OriginOf(const std::string& path, LineOrigin& origin) const {
    // An empty latest_ falls back to the reading time of the current readings.
    return OriginOfPath(tree_, base_, path, latest_ ? latest_() : Readings.RDate, origin);
}

std::string ProfileLineFacts::ProgramFile(const std::string& path, bool archive) const {
    // Another location's observation file is a file it may share; an archive line's own archive
    // is its file.
    return ProgramFileAt(
        tree_, base_, path, moment_.value_or(Readings.RDate), ObservationFiles::Excluded,
        archive ? Archives::Excluded : Archives::Included, step_ ? &*step_ : nullptr);
}

std::filesystem::path ProfileLineFacts::Resolved(const std::string& path) const {
    return step_ ? step_->Resolved(path) : ResolvedPath(path);
}

std::filesystem::path ProfileLineFacts::ResolvedHeld(const std::string& path) const {
    return step_ ? step_->Held(path) : ResolvedPath(path);
}

std::vector<std::string> ProfileLineFacts::Folders() const {
    // Always four folders in this order: working, output, input and sky.
    return {FolderInBase(base_, ""), FolderInBase(base_, tree_.OutputPath),
            FolderInBase(base_, tree_.InputPath), FolderInBase(base_, tree_.SkyPath)};
}

std::string ProfileLineFacts::InputFolder() const {
    return FolderInBase(base_, tree_.InputPath);
}

bool ProfileLineFacts::IsPictureName(const std::string& name) const {
    return IsInputPictureName(name);
}
