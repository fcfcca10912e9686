// A Reload that cannot read history.txt keeps the history the program holds and says so; the
// file is still not replaced while it stands unread, and once it can be written again it holds
// every picture once. A picture read again after the Reload is one picture in the statistics.
#include "damagefixture.h"
#include "shared/permissionsapply.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace cycletest;

namespace {

namespace fs = std::filesystem;

enum class Unread { Folder, NoPermission };
enum class ReloadBy { RequestFile, HeldButton };

struct ReloadCase {
    const char* Name;
    Unread How;
    ReloadBy By;
};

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

// A file's identity and time: a rewrite (a file renamed over it) changes them.
struct Stamp {
    ino_t Inode = 0;
    long Seconds = 0, Nanos = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

Stamp StampOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

bool CanOpen(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

class ReloadUnreadHistory : public CycleDamage, public ::testing::WithParamInterface<ReloadCase> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.UseHistory = true;
    }
    std::string History() { return dir / "history.txt"; }

    // Three pictures saved whole: the history the program holds, and history.txt with it.
    void ThreeSaved() {
        StoreAndLoadProfile();
        Tick(); // the start's settling
        for (const char* stamp : {"20190504_130000", "20190504_130500", "20190504_131000"}) {
            Drop(stamp, "EST", Temperature(12.3));
            Tick();
        }
        ASSERT_EQ(OSMRoot.OSMLocations[1].History->EntryCnt, 3);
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
        if (!r.Message.empty()) window.SetStatusText("Status: " + r.Message);
        cycle.ShowReloadedProfile();
        Hold = false;
    }
    // The times of location L's readings in history.txt, newest first.
    std::vector<std::string> HistoryTimes(int L) {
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
    EXPECT_EQ(Exists(first), c.How == Unread::Folder);

    Reload(c.By);
    EXPECT_EQ(window.Status, c.How == Unread::Folder ? FolderNote : NoPermissionNote);
    EXPECT_NE(Log().find("the history held before, "), std::string::npos) << Log();
    for (int L = 1; L <= 2; ++L)
        EXPECT_EQ(OSMRoot.OSMLocations[L].History->EntryCnt, c.How == Unread::Folder ? 3 : 4)
            << "the held history, less the readings of the picture to be read again";

    const std::string second = Drop("20190504_132000", "EST", Temperature(12.5));
    for (int i = 0; i < 4; ++i)
        Tick();
    EXPECT_TRUE(Exists(second)) << "its save waits for history.txt";
    if (c.How == Unread::NoPermission) {
        const Stamp unread = StampOf(History());
        for (int i = 0; i < 3; ++i)
            Tick();
        EXPECT_EQ(StampOf(History()), unread) << "the unread file is not replaced";
        lowered.reset();
        fs::permissions(History(), fs::perms::owner_read | fs::perms::owner_write);
        Reload(c.By); // what the status line asks for
    } else {
        EXPECT_TRUE(fs::is_directory(History()));
        fs::remove_all(History());
    }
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

} // namespace
