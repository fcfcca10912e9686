// Reading the profile again at the user's request, and the history the program holds across it:
// a history.txt that cannot be read, or that is gone, emptied or cut short, would otherwise leave
// the buffers empty or part filled, and the next save would write the few readings since in
// place of all the program held.
#include "cycle/readingcycle.h"

#include "model/historyfile.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "model/zqmutils.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/regularfile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Takes back the newest reading of a buffer, the one a save pushed: the others move down by one.
void DropNewestReading(OSMHistoryBuffType& h) {
    const int count = std::min<int>(h.EntryCnt, MaxReadings);
    for (int i = 1; i < count; ++i)
        h.Readings[i] = std::move(h.Readings[i + 1]);
    if (count >= 1) h.Readings[count] = OSMHistoryReadingsType{};
    --h.EntryCnt;
}

int ReadingsHeld(const OSMHistoryHolder& h) {
    return h.Held() ? std::clamp<int>(h->EntryCnt, 0, MaxReadings) : 0;
}

// What a Reload found in history.txt's place, for the status line (after the file's name) and
// the debug log (after its path).
struct FileGivesWay {
    std::string Said;
    std::string Logged;
};

// Why the history held stands in for the file's, or nothing when the file's is taken. One that
// cannot be read gives way whatever is held, as a rewrite would lose it; one read in part, or
// that holds nothing, gives way only to readings, or the fresh start it offers would be lost.
std::optional<FileGivesWay> HeldHistoryStandsFor(HistoryLoadResult read, const std::string& path,
                                                 int readings) {
    switch (read) {
    case HistoryLoadResult::Unreadable: {
        const std::string standing = NotARegularFile(path);
        return FileGivesWay{(standing.empty() ? "could not be read" : standing.substr(3)) +
                                " (see the debug log)",
                            "was not read"};
    }
    case HistoryLoadResult::Whole:
        return std::nullopt;
    default:
        break;
    }
    if (readings == 0) return std::nullopt;
    if (read == HistoryLoadResult::Damaged)
        return FileGivesWay{"could not be read whole (see the debug log)", "was not read whole"};
    if (read == HistoryLoadResult::Empty) return FileGivesWay{"is empty", "is empty"};
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const std::string to =
            "is a link to " + fs::read_symlink(path, ec).string() + ", where nothing stands";
        return FileGivesWay{to, to};
    }
    return FileGivesWay{"is gone", "is gone"};
}

// When the save writes the history held: the file kept from rewrite is not replaced, and a
// folder only once it is moved away.
std::string WhenWritten(const std::string& path) {
    const std::string name = HistoryFileName;
    if (IsKeptForWantOfCopy(path)) return " and written to " + name + " once a copy of it is kept";
    if (IsKeptFromRewrite(path))
        return ", and " + name + " is not replaced while it cannot be read: make it readable and " +
               "Reload";
    std::error_code ec;
    if (fs::is_directory(path, ec)) return " and written to " + name + " once it is moved away";
    return " and written to " + name + " at the next save";
}

} // namespace

ProfileLoadResult ReadingCycle::ReloadProfile() {
    // The picture scanned while held is saved first, into the history about to be taken.
    SaveHeldScanBeforeRelease();
    // A reload that found no profile left only defaults: the history taken then still waits.
    if (!save_.Held) TakeHistoryForReload();
    PuntOSMData();
    InitOSMRoot(OSMRoot, true);
    // The program finds its profile (current or older format) in its own folder; another base
    // folder holds a current-format one.
    ProfileLoadResult r = InBase(ProfileFileName) == ProfileFileName
                              ? LoadOSMProfile()
                              : LoadOSMProfileNew(InBase(ProfileFileName));
    if (r.Ok()) KeepHeldHistory(r);
    return r;
}

void ReadingCycle::TakeHistoryForReload() {
    HeldHistory held;
    held.Locations = std::clamp<int>(OSMRoot.LocationsCnt, 0, MaxLocations);
    for (int L = 1; L <= held.Locations; ++L) {
        std::swap(held.Buffers[L], OSMRoot.OSMLocations[L].History);
        held.Names[L] = OSMRoot.OSMLocations[L].Name.str();
    }
    // Such a save is settled from its journal after the reload, by the history the tree then
    // holds, and its picture read again.
    const bool pushedUnwritten =
        OSMRoot.UseHistory && (save_.At() == SaveInProgress::Step::LinesAppended ||
                               save_.At() == SaveInProgress::Step::ProfileWritten);
    if (pushedUnwritten)
        for (const uint8_t L : save_.HistoryTaken)
            if (L <= held.Locations && held.Buffers[L].Held() && held.Buffers[L]->EntryCnt >= 1 &&
                held.Buffers[L]->Readings[1].Time == Readings.RDate)
                DropNewestReading(*held.Buffers[L]);
    save_.Held = std::move(held);
}

void ReadingCycle::KeepHeldHistory(ProfileLoadResult& r) {
    if (!save_.Held) return;
    HeldHistory held = std::move(*save_.Held);
    save_.Held.reset();
    if (!OSMRoot.UseHistory) return;
    // By name: the file's blocks follow the order of the profile that wrote it, but the held
    // buffers are the locations' own, and the reloaded profile may order them otherwise.
    const int locations = std::clamp<int>(OSMRoot.LocationsCnt, 0, MaxLocations);
    std::array<int, MaxLocations + 1> from{};
    std::array<bool, MaxLocations + 1> given{};
    int readings = 0, kept = 0;
    for (int L = 1; L <= locations; ++L)
        for (int H = 1; H <= held.Locations; ++H)
            if (!given[H] && held.Buffers[H].Held() &&
                held.Names[H] == OSMRoot.OSMLocations[L].Name.str()) {
                given[H] = true;
                from[L] = H;
                readings += ReadingsHeld(held.Buffers[H]);
                ++kept;
                break;
            }
    const std::string path = InBase(HistoryFileName);
    const std::optional<FileGivesWay> way = HeldHistoryStandsFor(r.History, path, readings);
    if (!way) return;
    for (int L = 1; L <= locations; ++L)
        if (from[L] != 0) std::swap(OSMRoot.OSMLocations[L].History, held.Buffers[from[L]]);

    std::string note = std::string(HistoryFileName) + " " + way->Said +
                       "; the history held before the reload is kept" + WhenWritten(path);
    std::string logged = "Reload: " + path + " " + way->Logged + "; the history held before, " +
                         std::to_string(readings) + " reading(s) of " + std::to_string(kept) +
                         " location(s), is kept";
    for (int H = 1; H <= held.Locations; ++H)
        if (!given[H] && ReadingsHeld(held.Buffers[H]) > 0)
            logged += "; the " + std::to_string(ReadingsHeld(held.Buffers[H])) +
                      " reading(s) held for " + held.Names[H] +
                      ", which the profile no longer has, are dropped";
    Warn(logged);
    const std::size_t at = r.Message.find(HistoryNotReadNote);
    if (at == std::string::npos)
        r.Message += (r.Message.empty() ? "" : "; ") + note;
    else
        r.Message.replace(at, std::string(HistoryNotReadNote).size(), note);
}
