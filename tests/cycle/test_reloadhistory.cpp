// A Reload that cannot read history.txt, or finds it gone, emptied, cut short or a link to
// nothing, keeps the history the program holds and says so; a file not read is still not
// replaced while it stands unread, one read in part is still kept aside, and once history.txt
// can be written again it holds every picture once. A picture read again after the Reload is one
// picture in the statistics. The history held goes back to the locations by their names.
#include "historyfixture.h"
#include "model/ocrxfer.h"
#include "shared/permissionsapply.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace cycletest;

namespace {

namespace fs = std::filesystem;

// A Reload comes either from an empty RELOAD file dropped into in/ and picked up by the next Tick,
// or from the button's steps run directly.
enum class ReloadBy { RequestFile, HeldButton };

// Used to find out whether removing every permission really stops this process from opening the
// file; when it does not, the permission cases are skipped.
bool CanOpen(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

class ReloadCycle : public CycleWithHistory {
protected:
    // Pictures saved whole: the history the program holds, and history.txt with it.
    void Saved(std::initializer_list<const char*> stamps) {
        // One Tick settles the start, and then each picture is dropped and ticked once. The
        // asserts make sure every picture was read and saved, with one history entry in location 1
        // per stamp, before the test goes on.
        StoreAndLoadProfile();
        Tick(); // the start's settling
        for (const char* stamp : stamps) {
            Drop(stamp, "EST", Temperature(12.3));
            Tick();
        }
        ASSERT_EQ(OSMRoot.OSMLocations[1].History->EntryCnt, static_cast<int>(stamps.size()));
        ASSERT_TRUE(InputFiles().empty());
    }
    void Reload(ReloadBy by) {
        if (by == ReloadBy::RequestFile) {
            WriteText(dir / "in/RELOAD", "");
            Tick();
            return;
        }
        // What the Reload button does, with the cycle held.
        Hold = true;
        const ProfileLoadResult r = cycle.ReloadProfile();
        ASSERT_TRUE(r.Ok()) << r.Message;
        // The status line gets "Status: " and the message only when the reload returned a message,
        // as the window shows it.
        if (!r.Message.empty()) window.SetStatusText("Status: " + r.Message);
        cycle.ShowReloadedProfile();
        Hold = false;
    }
    // The times of location L's readings in history.txt, newest first.
    std::vector<std::string> HistoryTimes(int L) {
        // The live tree is released and the profile is loaded again from the working folder, so
        // the times come from history.txt on disk and not from the held history. This also
        // replaces OSMRoot for whatever follows.
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        EXPECT_TRUE(LoadOSMProfile(dir.Str()).Ok());
        std::vector<std::string> times;
        const OSMHistoryBuffType& h = *OSMRoot.OSMLocations[L].History;
        for (int i = 1; i <= h.EntryCnt; ++i)
            times.push_back(PTtoC(h.Readings[i].Time % 86400).substr(0, 5));
        return times;
    }
};

enum class Unread { Folder, NoPermission };

struct ReloadCase {
    const char* Name;
    Unread How;
    ReloadBy By;
};

// Each way of making history.txt unreadable, paired with each way of reloading; Name becomes the
// test's name.
const ReloadCase Cases[] = {
    {"FolderByRequest", Unread::Folder, ReloadBy::RequestFile},
    {"FolderByHeldButton", Unread::Folder, ReloadBy::HeldButton},
    {"NoPermissionByRequest", Unread::NoPermission, ReloadBy::RequestFile},
    {"NoPermissionByHeldButton", Unread::NoPermission, ReloadBy::HeldButton},
};

const char* const FolderNote =
    "Status: history.txt is a folder (see the debug log); the history held before the reload is "
    "kept and written to history.txt once it is moved away";
const char* const NoPermissionNote =
    "Status: history.txt could not be read (see the debug log); the history held before the "
    "reload is kept, and history.txt is not replaced while it cannot be read: make it readable "
    "and Reload";

class ReloadUnreadHistory : public ReloadCycle, public ::testing::WithParamInterface<ReloadCase> {
protected:
    // Three pictures saved whole.
    void ThreeSaved() { Saved({"20190504_130000", "20190504_130500", "20190504_131000"}); }
};

// In the folder case the real file is moved to history.txt.kept and a folder with a child takes
// its path. In the other case every permission is removed while a PermissionsApply is held, and
// the test is skipped if the file can still be opened.
TEST_P(ReloadUnreadHistory, KeepsTheHeldHistoryWritesNothingOverTheFileAndLosesNothing) {
    const ReloadCase& c = GetParam();
    ThreeSaved();
    std::optional<PermissionsApply> lowered;
    if (c.How == Unread::Folder) {
        fs::rename(History(), History() + ".kept");
        fs::create_directories(fs::path(History()) / "blocked");
    } else {
        fs::permissions(History(), fs::perms::none);
        lowered.emplace();
        if (CanOpen(History())) {
            lowered.reset();
            fs::permissions(History(), fs::perms::owner_read | fs::perms::owner_write);
            GTEST_SKIP() << "permissions do not stop this process's reads";
        }
    }
    // With the history a folder, this picture's lines stand and its save waits for it; a file
    // without permissions is replaced by the save (it was read whole at the start).
    const std::string first = Drop("20190504_131500", "EST", Temperature(12.4));
    Tick();
    // The picture stays in the input folder only when history.txt is a folder.
    EXPECT_EQ(Exists(first), c.How == Unread::Folder);

    Reload(c.By);
    EXPECT_EQ(window.Status, c.How == Unread::Folder ? FolderNote : NoPermissionNote);
    // A folder leaves three entries per location, because the 13:15 picture is still to be read
    // again. An unreadable file, which was replaced by that picture's save, leaves four.
    EXPECT_NE(Log().find("the history held before, "), std::string::npos) << Log();
    for (int L = 1; L <= 2; ++L)
        EXPECT_EQ(OSMRoot.OSMLocations[L].History->EntryCnt, c.How == Unread::Folder ? 3 : 4)
            << "the held history, less the readings of the picture to be read again";

    // Four ticks later the second picture still stands in both cases, its save waiting for
    // history.txt.
    const std::string second = Drop("20190504_132000", "EST", Temperature(12.5));
    for (int i = 0; i < 4; ++i)
        Tick();
    EXPECT_TRUE(Exists(second)) << "its save waits for history.txt";
    if (c.How == Unread::NoPermission) {
        // The file's stamp is taken and compared after three more ticks. Permissions are then
        // restored only after the PermissionsApply is released, and a second Reload follows.
        const Stamp unread = StampOfFile(History());
        for (int i = 0; i < 3; ++i)
            Tick();
        EXPECT_EQ(StampOfFile(History()), unread) << "the unread file is not replaced";
        lowered.reset();
        fs::permissions(History(), fs::perms::owner_read | fs::perms::owner_write);
        Reload(c.By); // what the status line asks for
    } else {
        EXPECT_TRUE(fs::is_directory(History()));
        fs::remove_all(History());
    }
    // After four more ticks everything is settled. Five pictures were read, so each location
    // counts five images even though 13:15 was read twice. The home output has five lines, and
    // history.txt lists 13:20 down to 13:00 once each.
    for (int i = 0; i < 4; ++i)
        Tick();
    EXPECT_TRUE(InputFiles().empty());
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    for (int L = 1; L <= 2; ++L) {
        SCOPED_TRACE("location " + std::to_string(L));
        EXPECT_EQ(MasterStats[L].TodayStats.ImageScans, 5) << "each picture counted once";
        EXPECT_EQ(MasterStats[L].RunStats.ImageScans, 5);
        EXPECT_EQ(MasterStats[L].TodayStats.GoodImages + MasterStats[L].TodayStats.BadImages, 5);
    }
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 5u) << Out("out/home_20190504.txt");
    for (int L = 1; L <= 2; ++L)
        EXPECT_EQ(HistoryTimes(L),
                  (std::vector<std::string>{"13:20", "13:15", "13:10", "13:05", "13:00"}))
            << "location " << L;
}

INSTANTIATE_TEST_SUITE_P(Reloads, ReloadUnreadHistory, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<ReloadCase>& info) {
                             return std::string(info.param.Name);
                         });

// What stands in history.txt's place when the Reload comes, two readings held.
enum class Stand { DanglingLink, ZerosOfOldSize, Gone, Empty, CutShort, Folder, Pipe, LinkLoop };

// One row per Stand, with what the status and the debug log must show for it.
struct StandCase {
    const char* Name;
    Stand What;
    const char* Status; // after the Reload
    const char* Logged; // after history.txt's path in the debug log
    bool SetAside;      // the file as it stood is kept as history.txt.bak, and the status says so
};

// Only ZerosOfOldSize and CutShort are files read in part, so only they are set aside as
// history.txt.bak. Only the folder row's status waits for the folder to be moved away; the others
// say "at the next save".
const StandCase Stands[] = {
    {"DanglingLink", Stand::DanglingLink,
     "Status: history.txt is a link to share/history.txt, where nothing stands; the history held "
     "before the reload is kept and written to history.txt at the next save",
     "is a link to share/history.txt, where nothing stands", false},
    {"ZerosOfOldSize", Stand::ZerosOfOldSize,
     "Status: history.txt could not be read whole (see the debug log); the history held before "
     "the reload is kept and written to history.txt at the next save",
     "was not read whole", true},
    {"Gone", Stand::Gone,
     "Status: history.txt is gone; the history held before the reload is kept and written to "
     "history.txt at the next save",
     "is gone", false},
    {"Empty", Stand::Empty,
     "Status: history.txt is empty; the history held before the reload is kept and written to "
     "history.txt at the next save",
     "is empty", false},
    {"CutShort", Stand::CutShort,
     "Status: history.txt could not be read whole (see the debug log); the history held before "
     "the reload is kept and written to history.txt at the next save",
     "was not read whole", true},
    {"Folder", Stand::Folder,
     "Status: history.txt is a folder (see the debug log); the history held before the reload is "
     "kept and written to history.txt once it is moved away",
     "was not read", false},
    {"Pipe", Stand::Pipe,
     "Status: history.txt is a named pipe (see the debug log); the history held before the reload "
     "is kept and written to history.txt at the next save",
     "was not read", false},
    {"LinkLoop", Stand::LinkLoop,
     "Status: history.txt could not be read (see the debug log); the history held before the "
     "reload is kept and written to history.txt at the next save",
     "was not read", false},
};

class ReloadInPlaceOfHistory : public ReloadCycle, public ::testing::WithParamInterface<StandCase> {
protected:
    // Puts it there; what a file put there holds.
    std::string Put(Stand what) {
        // The old text is read before the file is removed, because the zeros and cut-short cases
        // are derived from it. The text returned is later compared with history.txt.bak.
        const std::string text = ReadText(History());
        fs::remove(History());
        switch (what) {
        case Stand::DanglingLink:
            // A share that is not mounted: its mount point stands empty.
            fs::create_directories(dir / "share");
            // The link target is relative, so it resolves inside the working folder, where share
            // stands empty.
            fs::create_symlink("share/history.txt", History());
            return {};
        case Stand::ZerosOfOldSize:
            WriteText(History(), std::string(text.size(), '\0'));
            // There are as many NUL bytes as the old file had bytes, so only the content differs
            // and the size does not.
            return std::string(text.size(), '\0');
        case Stand::Gone:
            return {};
        case Stand::Empty:
            WriteText(History(), "");
            return {};
        case Stand::CutShort:
            WriteText(History(), text.substr(0, text.size() / 2));
            // The file keeps its first half, for example the first 450 of 900 bytes.
            return text.substr(0, text.size() / 2);
        case Stand::Folder:
            fs::create_directories(fs::path(History()) / "blocked");
            return {};
        case Stand::Pipe:
            EXPECT_EQ(::mkfifo(History().c_str(), 0600), 0);
            return {};
        case Stand::LinkLoop:
            // A link named history.txt that points at history.txt, so resolving it never ends.
            fs::create_symlink("history.txt", History());
            return {};
        }
        return {};
    }
};

TEST_P(ReloadInPlaceOfHistory, KeepsTheHeldHistoryAndTheNextSaveWritesEveryReadingOnce) {
    const StandCase& c = GetParam();
    Saved({"20190504_130000", "20190504_130500"});
    const std::string standing = Put(c.What);

    Reload(ReloadBy::RequestFile);
    // The request file is consumed by the Reload.
    EXPECT_FALSE(Exists(dir / "in/RELOAD"));
    EXPECT_EQ(window.Status, c.SetAside
                                 ? c.Status + std::string("; history.txt as it was is kept as ") +
                                       (dir / "history.txt.bak")
                                 : c.Status);
    // The log line must appear exactly once, counting 4 readings: two pictures for each of two
    // locations.
    EXPECT_EQ(Count(Log(), "history.txt " + std::string(c.Logged) +
                               "; the history held before, 4 reading(s) of 2 location(s), is kept"),
              1u)
        << Log();
    for (int L = 1; L <= 2; ++L)
        EXPECT_EQ(OSMRoot.OSMLocations[L].History->EntryCnt, 2) << "location " << L;

    const std::string next = Drop("20190504_131000", "EST", Temperature(12.4));
    for (int i = 0; i < 3; ++i)
        Tick();
    // A folder holds back the save, so the picture waits until the folder is removed and three
    // more ticks pass.
    if (c.What == Stand::Folder) {
        EXPECT_TRUE(Exists(next)) << "its save waits for the folder to be moved away";
        fs::remove_all(History());
        for (int i = 0; i < 3; ++i)
            Tick();
    }
    EXPECT_TRUE(InputFiles().empty());
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    // Three pictures mean three lines in the home output, so no picture was written twice.
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 3u) << Out("out/home_20190504.txt");
    if (c.SetAside)
        EXPECT_EQ(ReadText(dir / "history.txt.bak"), standing) << "what was set aside is kept";
    else
        EXPECT_FALSE(Exists(dir / "history.txt.bak"));
    for (int L = 1; L <= 2; ++L)
        EXPECT_EQ(HistoryTimes(L), (std::vector<std::string>{"13:10", "13:05", "13:00"}))
            << "location " << L;
}

INSTANTIATE_TEST_SUITE_P(Reloads, ReloadInPlaceOfHistory, ::testing::ValuesIn(Stands),
                         [](const ::testing::TestParamInfo<StandCase>& info) {
                             return std::string(info.param.Name);
                         });

// Location L's readings, newest first, each with its time and every text.
std::vector<std::string> ReadingsOf(int L) {
    std::vector<std::string> readings;
    const OSMHistoryBuffType& h = *OSMRoot.OSMLocations[L].History;
    for (int i = 1; i <= h.EntryCnt; ++i) {
        const OSMHistoryReadingsType& r = h.Readings[i];
        // The time and the twelve texts are joined with commas, so whole readings compare as
        // strings.
        std::string reading = std::to_string(r.Time);
        for (const std::string* text : {&r.Temp, &r.BP, &r.DP, &r.RH, &r.WV, &r.WB, &r.HX, &r.WC,
                                        &r.PR, &r.PRU, &r.Sun, &r.Sky})
            reading += "," + *text;
        readings.push_back(reading);
    }
    return readings;
}

// The profile reloaded puts Beach first, a new location Pier second and Home last, and
// history.txt is gone: each location's readings go back to it by its name.
TEST_F(ReloadCycle, GivesTheHeldHistoryBackToTheLocationsByName) {
    Saved({"20190504_130000", "20190504_130500"});
    const std::vector<std::string> home = ReadingsOf(1), beach = ReadingsOf(2);
    ASSERT_NE(home, beach) << "the two locations' readings must tell them apart";

    // The live tree is copied. The first swap gives Beach, Home, third; the second gives Beach,
    // third, Home. Slot 2 is then filled as the new location Pier, with its own output.
    OSMRootType reordered;
    InitOSMRoot(reordered, true);
    XferOSM(OSMRoot, reordered, true);
    std::swap(reordered.OSMLocations[1], reordered.OSMLocations[2]);
    std::swap(reordered.OSMLocations[2], reordered.OSMLocations[3]);
    reordered.LocationsCnt = 3;
    camsim::FillDemoLocation(reordered, 2, "Pier", 50);
    reordered.OSMLocations[2].OutputFileName = "pier.txt";
    reordered.OSMLocations[2].OutputDefinition = "%sDate%%sTime%,%Te-P%";
    camsim::DefineValidMapsFromEntries(reordered);
    fs::create_directories(dir / "next");
    // The reordered profile is written to next/, its dalmir.ini is copied over the live one, and
    // history.txt is removed so the Reload finds it gone.
    ASSERT_TRUE(WriteOSMProfile(reordered, dir / "next"));
    ReleaseOSMRoot(reordered);
    fs::copy_file(dir / "next/dalmir.ini", dir / "dalmir.ini",
                  fs::copy_options::overwrite_existing);
    fs::remove(History());

    Reload(ReloadBy::HeldButton);
    EXPECT_EQ(window.Status, "Status: history.txt is gone; the history held before the reload is "
                             "kept and written to history.txt at the next save");
    ASSERT_EQ(OSMRoot.LocationsCnt, 3);
    EXPECT_EQ(OSMRoot.OSMLocations[1].Name.str(), "Beach");
    EXPECT_EQ(OSMRoot.OSMLocations[2].Name.str(), "Pier");
    EXPECT_EQ(OSMRoot.OSMLocations[3].Name.str(), "Home");
    // Each location's readings come back under its name even though its slot moved.
    EXPECT_EQ(ReadingsOf(1), beach);
    EXPECT_TRUE(ReadingsOf(2).empty()) << "a new location has no history yet";
    EXPECT_EQ(ReadingsOf(3), home);

    Drop("20190504_131000", "EST", Temperature(12.4));
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_TRUE(InputFiles().empty());
    EXPECT_EQ(HistoryTimes(2), (std::vector<std::string>{"13:10"}));
    // HistoryTimes reloads the tree from history.txt, so ReadingsOf then reads the file. Past its
    // newest entry, each location's file entries equal the readings held before the Reload.
    for (const auto& [L, held] : {std::pair{1, beach}, std::pair{3, home}}) {
        SCOPED_TRACE("location " + std::to_string(L));
        EXPECT_EQ(HistoryTimes(L), (std::vector<std::string>{"13:10", "13:05", "13:00"}));
        const std::vector<std::string> inFile = ReadingsOf(L);
        EXPECT_EQ(std::vector<std::string>(inFile.begin() + 1, inFile.end()), held);
    }
}

} // namespace
