#include "cycle/lineorigins.h"

#include "cycle/observationfiles.h"
#include "cycle/picturename.h"
#include "model/zqodata.h"
#include "store/storefiles.h"

#include <algorithm>

namespace {

int Locations() {
    return std::clamp<int>(OSMRoot.LocationsCnt, 0, MaxLocations);
}

int LocationNamed(const std::string& name) {
    for (int L = 1; L <= Locations(); ++L)
        if (OSMRoot.OSMLocations[L].Name.str() == name) return L;
    return 0;
}

std::string FileOf(const std::string& base, int L, const LineOrigin& origin) {
    const uint8_t l = static_cast<uint8_t>(L);
    return origin.Archive ? ArchiveFilePath(base, l, origin.Time)
                          : ObservationFilePath(base, l, origin.Time);
}

constexpr int64_t Day = 86400;
// Older lines wait at most this long in practice: a year and a month of daily files.
constexpr int DaysLookedBack = 400;

} // namespace

std::string CurrentFileOf(const std::string& base, const LineOrigin& origin) {
    const int L = origin.Location.empty() ? 0 : LocationNamed(origin.Location);
    return L == 0 ? std::string() : FileOf(base, L, origin);
}

bool OriginOfPath(const std::string& base, const std::string& path, int64_t latest,
                  LineOrigin& origin) {
    for (int day = 0; day <= DaysLookedBack; ++day) {
        const int64_t t = latest - day * Day;
        if (t < 0) break;
        for (int L = 1; L <= Locations(); ++L)
            for (const bool archive : {false, true}) {
                const LineOrigin o{OSMRoot.OSMLocations[L].Name.str(), t, archive};
                if (FileOf(base, L, o) != path) continue;
                origin = o;
                return true;
            }
    }
    return false;
}

std::string FileNaming(const std::string& base) {
    std::string naming = base + '\n' + OSMRoot.OutputPath + '\n';
    for (int L = 1; L <= Locations(); ++L)
        naming += OSMRoot.OSMLocations[L].Name.str() + '\n' +
                  OSMRoot.OSMLocations[L].OutputFileName + '\n';
    return naming;
}

std::string ProfileLineFacts::FileOf(const LineOrigin& origin) const {
    return CurrentFileOf(base_, origin);
}

std::vector<std::string> ProfileLineFacts::FilesAt(int64_t time, bool archive) const {
    std::vector<std::string> files;
    for (int L = 1; L <= Locations(); ++L)
        files.push_back(::FileOf(base_, L, {OSMRoot.OSMLocations[L].Name.str(), time, archive}));
    return files;
}

bool ProfileLineFacts::OriginOf(const std::string& path, LineOrigin& origin) const {
    return OriginOfPath(base_, path, latest_ ? latest_() : Readings.RDate, origin);
}

std::string ProfileLineFacts::ProgramFile(const std::string& path, bool archive) const {
    // Another location's observation file is a file it may share; an archive line's own archive
    // is its file.
    return ProgramFileAt(base_, path, Readings.RDate, ObservationFiles::Excluded,
                         archive ? Archives::Excluded : Archives::Included);
}

std::vector<std::string> ProfileLineFacts::Folders() const {
    return {FolderInBase(base_, ""), FolderInBase(base_, OSMRoot.OutputPath),
            FolderInBase(base_, OSMRoot.InputPath), FolderInBase(base_, OSMRoot.SkyPath)};
}

std::string ProfileLineFacts::InputFolder() const {
    return FolderInBase(base_, OSMRoot.InputPath);
}

bool ProfileLineFacts::IsPictureName(const std::string& name) const {
    return IsInputPictureName(name);
}
