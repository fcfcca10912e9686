// An input folder the program may read but not change (a camera's share mounted read-only): a
// picture it has saved stays there, and neither this run nor the next reads it again, so each
// picture has its lines once.
// The folder that cannot be changed is the one of shared/readonlyshare.h.
#include "damagefixture.h"
#include "shared/readonlyshare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace cycletest;
using readonlyshare::ReadOnlyFolder;

namespace {

namespace fs = std::filesystem;

// Thrown at a crash point: no handler of the cycle takes it, as none outlives a kill.
struct SimulatedCrash {};

class UnchangeableInput : public CycleDamage {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time%,%Te-H%";
    }
    // A new start over the files, on the same folder that cannot be changed.
    void RestartReadOnly() {
        Restart();
        Current().SetInputFolderChanges(ReadOnlyFolder());
    }
    std::vector<std::string> HomeLines() { return Lines(Out("out/home_20190504.txt")); }
    std::vector<std::string> ArchiveLines() { return Lines(Out("Home-Observations_2019-05.txt")); }
    std::size_t Said(const FakeWindow& w, const std::string& part) {
        std::size_t n = 0;
        for (const std::string& text : w.StatusHistory)
            n += text.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(UnchangeableInput, PicturesSavedThereStandOnceAfterARestart) {
    StoreAndLoadProfile();
    cycle.SetInputFolderChanges(ReadOnlyFolder());
    for (const char* stamp : {"20190504_132400", "20190504_132900", "20190504_133400"})
        Drop(stamp, "EST", Temperature(12.5));
    Tick();
    // Said on the status line with the first picture, and not again with the others; the log
    // names each picture.
    const std::size_t said = Said(window, "cannot be changed");
    EXPECT_GE(said, 1u);
    for (int i = 0; i < 4; ++i)
        Tick();
    EXPECT_EQ(Said(window, "cannot be changed"), said);
    EXPECT_EQ(Said(window, "Passed over"), 0u);
    EXPECT_EQ(Count(Log(), "passed over from now on"), 3u) << Log();
    const std::vector<std::string> saved = {"13:24,125", "13:29,125", "13:34,125"};
    EXPECT_EQ(HomeLines(), saved);
    EXPECT_EQ(InputFiles().size(), 3u);
    EXPECT_TRUE(Exists(dir / "dalmir.saved"));

    RestartReadOnly();
    for (int i = 0; i < 4; ++i)
        TickCurrent();
    EXPECT_EQ(HomeLines(), saved);
    EXPECT_EQ(ArchiveLines().size(), 3u);
    EXPECT_EQ(Said(CurrentWindow(), "cannot be changed"), 0u);
}

TEST_F(UnchangeableInput, APictureUnderASavedOnesNameIsANewPicture) {
    StoreAndLoadProfile();
    cycle.SetInputFolderChanges(ReadOnlyFolder());
    const std::string first = Drop("20190504_132400", "EST", Temperature(12.5));
    const std::string second = Drop("20190504_132900", "EST", Temperature(12.5));
    Tick();
    Tick();
    ASSERT_EQ(HomeLines().size(), 2u);

    // The camera writes its next picture under the first one's name: another size, and a time
    // of its own.
    RestartReadOnly();
    Drop("20190504_132400", "EST", Temperature(21.5));
    fs::last_write_time(first, fs::last_write_time(first) + std::chrono::seconds(7));
    TickCurrent();
    TickCurrent();
    EXPECT_EQ(HomeLines(), (std::vector<std::string>{"13:24,125", "13:29,125", "13:24,215"}));

    // A folder that holds none of its pictures any more shows nothing gone: it may be an empty
    // mount point. The list stays.
    fs::remove(first);
    TickCurrent();
    EXPECT_TRUE(Exists(dir / "dalmir.saved"));
    fs::remove(second);
    TickCurrent();
    EXPECT_TRUE(Exists(dir / "dalmir.saved"));
    // A picture that comes back under a remembered name, as another picture, is read.
    Drop("20190504_132900", "EST", Temperature(12.5));
    TickCurrent();
    EXPECT_EQ(HomeLines().size(), 4u);
}

// A remembered picture is known by its size and its time together: the camera writing anew under
// its name within the time's resolution, or restoring the time, still gives a new picture.
TEST_F(UnchangeableInput, APictureWrittenAnewUnderASavedOnesNameWithOneOfItsStampsIsRead) {
    struct Case {
        const char* name;
        bool sameTime; // else the same bytes, so the same size, with another time
    };
    for (const Case c :
         {Case{"another size, the same time", true}, Case{"the same size, another time", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "out/home_20190504.txt");
        fs::remove(dir / "dalmir.saved");
        StoreAndLoadProfile();
        RestartReadOnly();
        const std::string picture = Drop("20190504_132400", "EST", Temperature(12.5));
        const std::string bytes = ReadText(picture);
        TickCurrent();
        ASSERT_EQ(HomeLines(), std::vector<std::string>{"13:24,125"});
        const fs::file_time_type time = fs::last_write_time(picture);
        const std::uintmax_t size = fs::file_size(picture);

        if (c.sameTime) {
            Drop("20190504_132400", "EST", Temperature(21.5));
            ASSERT_NE(fs::file_size(picture), size);
            fs::last_write_time(picture, time);
        } else {
            WriteText(picture, bytes);
            fs::last_write_time(picture, time + std::chrono::seconds(7));
            ASSERT_EQ(fs::file_size(picture), size);
        }
        TickCurrent();
        TickCurrent();
        const std::string second = c.sameTime ? "13:24,215" : "13:24,125";
        EXPECT_EQ(HomeLines(), (std::vector<std::string>{"13:24,125", second}));
        // Remembered as it is now, it is not read a third time.
        TickCurrent();
        EXPECT_EQ(HomeLines().size(), 2u);
        fs::remove(picture);
    }
}

TEST_F(UnchangeableInput, APictureWhoseSaveAStartCompletesStandsOnceAfterTheNextStart) {
    StoreAndLoadProfile();
    cycle.SetInputFolderChanges(ReadOnlyFolder());
    Drop("20190504_132400", "EST", Temperature(12.5));
    // The power fails once the save is through and before the picture is removed.
    cycle.SetCrashPoint([](const std::string& step) {
        if (step == "history rewritten") throw SimulatedCrash{};
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    cycle.SetCrashPoint({});
    ASSERT_TRUE(Exists(dir / "dalmir.journal"));

    RestartReadOnly();
    TickCurrent(); // the save is completed, and its picture cannot be removed
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    RestartReadOnly();
    TickCurrent();
    TickCurrent();
    EXPECT_EQ(HomeLines(), std::vector<std::string>{"13:24,125"});
    EXPECT_EQ(ArchiveLines().size(), 1u);
}

TEST_F(UnchangeableInput, AListThatCannotBeReadIsSetAsideAndNotWrittenOver) {
    StoreAndLoadProfile();
    WriteText(dir / "dalmir.saved", "someone's notes\n");
    Drop("20190504_132400", "EST", Temperature(12.5));
    Tick();
    EXPECT_EQ(Out("dalmir.saved.bad"), "someone's notes\n");
    EXPECT_EQ(HomeLines(), std::vector<std::string>{"13:24,125"});
    EXPECT_EQ(InputFiles(), std::vector<std::string>{});
}

TEST_F(UnchangeableInput, AListThatCannotBeReadNorSetAsideStaysAsItWas) {
    StoreAndLoadProfile();
    cycle.SetInputFolderChanges(ReadOnlyFolder());
    WriteText(dir / "dalmir.saved", "someone's notes\n");
    Drop("20190504_132400", "EST", Temperature(12.5));
    Tick();
    EXPECT_EQ(Out("dalmir.saved"), "someone's notes\n");
    EXPECT_EQ(HomeLines(), std::vector<std::string>{"13:24,125"});
}

// What the share does between one look and the next. The folder is gone for a while with its
// mount, or only empty (the mount point left bare), or its pictures are away while a control
// file that cannot be deleted stays, or it is mounted again: the same files, the same names,
// sizes and times, in a folder that is not the one before.
enum class Share { Stays, Emptied, PicturesAway, Gone, MountedAgain };

struct ShareChange {
    const char* Name;
    std::string Spelt; // the input folder as the profile spells it after; "//" for absolute
    Share Does;
};

void PrintTo(const ShareChange& c, std::ostream* os) {
    *os << c.Name;
}

class ChangingShare : public UnchangeableInput, public ::testing::WithParamInterface<ShareChange> {
protected:
    fs::path In() { return dir.Path() / "in"; }
    fs::path Away() { return dir.Path() / "away"; }
    void TakeAway(Share does) {
        if (does == Share::Emptied || does == Share::PicturesAway) {
            fs::create_directories(Away());
            for (const std::string& name : InputFiles())
                if (does == Share::Emptied || name.starts_with("zqread"))
                    fs::rename(In() / name, Away() / name);
        }
        if (does == Share::Gone) fs::rename(In(), Away());
    }
    void PutBack(Share does) {
        if (does == Share::Emptied || does == Share::PicturesAway)
            for (const auto& e : fs::directory_iterator(Away()))
                fs::rename(e.path(), In() / e.path().filename());
        if (does == Share::Gone) fs::rename(Away(), In());
        if (does == Share::MountedAgain) {
            fs::copy(In(), Away(), fs::copy_options::recursive);
            for (const auto& e : fs::directory_iterator(In()))
                fs::last_write_time(Away() / e.path().filename(), fs::last_write_time(e.path()));
            fs::remove_all(In());
            fs::rename(Away(), In());
        }
    }
    void Respell(const std::string& spelt) {
        OSMRoot.InputPath = spelt == "//" ? In().string() : spelt;
    }
};

TEST_P(ChangingShare, ReadsNoSavedPictureAgain) {
    const ShareChange& c = GetParam();
    StoreAndLoadProfile();
    cycle.SetInputFolderChanges(ReadOnlyFolder());
    for (const char* stamp : {"20190504_132400", "20190504_132900", "20190504_133400"})
        Drop(stamp, "EST", Temperature(12.5));
    for (int i = 0; i < 4; ++i)
        Tick();
    const std::vector<std::string> saved = {"13:24,125", "13:29,125", "13:34,125"};
    ASSERT_EQ(HomeLines(), saved) << Log();
    // A SHUTDOWN that cannot be deleted ends the run, and stays on the share.
    WriteText(dir / "in/SHUTDOWN", "");
    Tick();
    ASSERT_EQ(window.ExitCalls, 1);

    // The program goes on while the share is away, and starts again meanwhile.
    RestartReadOnly();
    Respell(c.Spelt);
    TickCurrent();
    TakeAway(c.Does);
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    RestartReadOnly();
    Respell(c.Spelt);
    for (int i = 0; i < 2; ++i)
        TickCurrent();
    PutBack(c.Does);
    for (int i = 0; i < 4; ++i)
        TickCurrent();
    EXPECT_EQ(HomeLines(), saved) << Log();
    EXPECT_EQ(InputFiles().size(), 4u);
    EXPECT_EQ(CurrentWindow().ExitCalls, 0);
    EXPECT_EQ(Count(Log(), ".bad"), 0u) << Log();

    // The camera's next picture is read, once.
    Drop("20190504_133900", "EST", Temperature(13.5));
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    RestartReadOnly();
    Respell(c.Spelt);
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_EQ(HomeLines(),
              (std::vector<std::string>{"13:24,125", "13:29,125", "13:34,125", "13:39,135"}))
        << Log();
    EXPECT_EQ(ArchiveLines().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Share, ChangingShare,
    ::testing::Values(ShareChange{"ASlashAtTheEnd", "in/", Share::Stays},
                      ShareChange{"ThroughDotDot", "out/../in", Share::Stays},
                      ShareChange{"WithDots", "./in/.", Share::Stays},
                      ShareChange{"Absolute", "//", Share::Stays},
                      ShareChange{"EmptiedForAWhile", "in", Share::Emptied},
                      ShareChange{"PicturesAwayBesideAControlFile", "in", Share::PicturesAway},
                      ShareChange{"GoneForAWhile", "in", Share::Gone},
                      ShareChange{"MountedAgain", "in", Share::MountedAgain},
                      ShareChange{"EmptiedAndRespelt", "in//", Share::Emptied},
                      ShareChange{"GoneAndRespelt", "out/../in/", Share::Gone}),
    [](const ::testing::TestParamInfo<ShareChange>& info) { return std::string(info.param.Name); });

TEST_F(UnchangeableInput, AListThePreviousVersionWroteIsReadAndWrittenAnewInTheCurrentForm) {
    StoreAndLoadProfile();
    // As that version wrote it: each picture by its full path as the folder was spelt then.
    std::string list = readonlyshare::PreviousVersionListHeader;
    for (const char* stamp : {"20190504_132400", "20190504_132900"}) {
        const std::string path = Drop(stamp, "EST", Temperature(12.5));
        list += readonlyshare::PreviousVersionListLine(
            path, FileStamp{fs::file_size(path), fs::last_write_time(path)});
    }
    WriteText(dir / "dalmir.saved", list);
    RestartReadOnly();
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_EQ(HomeLines(), std::vector<std::string>{}) << Log();

    Drop("20190504_133400", "EST", Temperature(13.5));
    TickCurrent();
    EXPECT_TRUE(Out("dalmir.saved").starts_with("dalmir saved pictures 2\n"));
    RestartReadOnly();
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_EQ(HomeLines(), std::vector<std::string>{"13:34,135"}) << Log();
}

TEST_F(UnchangeableInput, ASavedPictureThatCannotBeDeletedIsNeverRenamed) {
    StoreAndLoadProfile();
    // A folder that would let a picture be renamed, not deleted: a saved one stays as it is.
    std::vector<std::string> renamed;
    PicturePickup::FolderChanges changes = ReadOnlyFolder();
    changes.Rename = [&](const std::string& from, const std::string& to, std::string& why) {
        renamed.push_back(from);
        return RenameFile(from, to, why);
    };
    cycle.SetInputFolderChanges(changes);
    Drop("20190504_132400", "EST", Temperature(12.5));
    Drop("20190504_132900", "EST", Temperature(12.5));
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(HomeLines(), (std::vector<std::string>{"13:24,125", "13:29,125"}));
    EXPECT_EQ(renamed, std::vector<std::string>{});
    EXPECT_EQ(InputFiles(), (std::vector<std::string>{"zqread20190504_132400EST.jpg",
                                                      "zqread20190504_132900EST.jpg"}));
    EXPECT_EQ(Count(Log(), "set aside"), 0u) << Log();
    EXPECT_EQ(Count(Log(), "Cannot delete"), 2u) << Log();
    EXPECT_EQ(Said(window, "Set aside"), 0u);
}

TEST_F(UnchangeableInput, TheListKeepsTheSharesPicturesAndNotThoseItNoLongerHolds) {
    StoreAndLoadProfile();
    cycle.SetInputFolderChanges(ReadOnlyFolder());
    // The camera keeps its three newest pictures on the share and deletes the older ones, as
    // it may; the program only reads.
    constexpr int Pictures = 160;
    std::vector<std::string> dropped;
    for (int i = 0; i < Pictures; ++i) {
        const int minute = 13 * 60 + i;
        const std::string hhmm = (minute / 60 < 10 ? "0" : "") + std::to_string(minute / 60) +
                                 (minute % 60 < 10 ? "0" : "") + std::to_string(minute % 60);
        dropped.push_back(Drop("20190504_" + hhmm + "00", "EST", Temperature(12.5)));
        if (dropped.size() > 3) fs::remove(dropped[dropped.size() - 4]);
        Tick();
    }
    ASSERT_EQ(HomeLines().size(), static_cast<std::size_t>(Pictures)) << Log();
    SavedPicturesContent content;
    ASSERT_TRUE(ParseSavedPictures(Out("dalmir.saved"), content));
    // Written anew now and then, it holds the share's pictures and few spent lines.
    EXPECT_LT(content.Entries.size(), static_cast<std::size_t>(Pictures / 2));
    std::set<std::string> listed;
    for (const SavedPictures::Entry& e : content.Entries)
        listed.insert(e.Name);
    for (const std::string& name : InputFiles())
        EXPECT_TRUE(listed.contains(name)) << name;

    RestartReadOnly();
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_EQ(HomeLines().size(), static_cast<std::size_t>(Pictures));
}

TEST_F(UnchangeableInput, APictureWrittenAnewAmongThousandsRememberedIsReadWithinAFewSteps) {
    StoreAndLoadProfile();
    // Pictures of the days before, saved and kept on the share, a few bytes each.
    std::vector<SavedPictures::Entry> kept;
    for (int i = 0; i < 3000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "zqread201905%02d_%02d%02d00EST.jpg", 1 + i / 1440,
                      i % 1440 / 60, i % 60);
        WriteText(dir / ("in/" + std::string(name)), "\xFF\xD8\xFF\xD9");
        kept.push_back({name, *StampOf(dir / ("in/" + std::string(name)))});
    }
    WriteText(dir / "dalmir.saved", SavedPicturesText(kept));
    RestartReadOnly();
    TickCurrent();
    const auto read = [&] { return Lines(Out("out/home_20190501.txt")); };
    EXPECT_EQ(read(), std::vector<std::string>{}) << Log();

    // The camera writes a picture under one of their names.
    ASSERT_EQ(kept[1234].Name, "zqread20190501_203400EST.jpg");
    Drop("20190501_203400", "EST", Temperature(12.5));
    int steps = 0;
    while (read().empty() && steps < 20) {
        TickCurrent();
        ++steps;
    }
    EXPECT_LE(steps, 5) << Log();
    for (int i = 0; i < 5; ++i)
        TickCurrent();
    EXPECT_EQ(read(), std::vector<std::string>{"20:34,125"}) << Log();
    EXPECT_EQ(Lines(Out("out/home_20190502.txt")).size(), 0u);
}

// A control file dropped into the share: it is taken, and cannot be deleted. Each is taken once,
// by this run and the next, until it is written again.
struct ControlFile {
    const char* Name;
    const char* File;
    const char* Text;
};

void PrintTo(const ControlFile& c, std::ostream* os) {
    *os << c.Name;
}

class UndeletableControlFile : public UnchangeableInput,
                               public ::testing::WithParamInterface<ControlFile> {
protected:
    // How often the run now going took the file.
    std::size_t TimesTaken(const std::string& logBefore) {
        const std::string file = GetParam().File;
        const FakeWindow& w = CurrentWindow();
        if (file == "SHUTDOWN") return static_cast<std::size_t>(w.ExitCalls);
        if (file == "RELOAD") return Count(Log().substr(logBefore.size()), "Profile reloaded");
        return static_cast<std::size_t>(
            std::count(w.LightUpCalls.begin(), w.LightUpCalls.end(), "Fog"));
    }
    void WriteAgain(const std::string& path, const std::string& text) {
        const auto before = fs::last_write_time(path);
        WriteText(path, text);
        fs::last_write_time(path, before + std::chrono::seconds(3));
    }
};

TEST_P(UndeletableControlFile, IsTakenOnceUntilItIsWrittenAgain) {
    const ControlFile& c = GetParam();
    const bool shutdown = std::string(c.File) == "SHUTDOWN";
    StoreAndLoadProfile();
    cycle.SetInputFolderChanges(ReadOnlyFolder());
    const std::string path = dir / ("in/" + std::string(c.File));
    WriteText(path, c.Text);
    Drop("20190504_132400", "EST", Temperature(12.5));
    for (int i = 0; i < 4; ++i)
        Tick();
    // Said on the status line, where it stays until something else is to be said, and once in
    // the log.
    EXPECT_EQ(TimesTaken(""), 1u) << Log();
    EXPECT_GE(Said(window, "Status: Cannot delete " + std::string(c.File)), 1u);
    EXPECT_EQ(Count(Log(), "Cannot delete " + path + " (Read-only file system); taken once"), 1u)
        << Log();
    EXPECT_EQ(HomeLines().size(), shutdown ? 0u : 1u);
    EXPECT_TRUE(Exists(path));

    RestartReadOnly();
    std::string logBefore = Log();
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_EQ(TimesTaken(logBefore), 0u) << Log();
    EXPECT_EQ(HomeLines(), std::vector<std::string>{"13:24,125"}) << Log();
    EXPECT_EQ(Said(CurrentWindow(), "Cannot delete"), 0u);

    WriteAgain(path, c.Text);
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_EQ(TimesTaken(logBefore), 1u) << Log();
    EXPECT_GE(Said(CurrentWindow(), "Status: Cannot delete " + std::string(c.File)), 1u);
    EXPECT_EQ(Count(Log(), "Cannot delete " + path + " (Read-only file system); taken once"), 2u);

    RestartReadOnly();
    logBefore = Log();
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_EQ(TimesTaken(logBefore), 0u) << Log();
    EXPECT_EQ(HomeLines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ControlFiles, UndeletableControlFile,
                         ::testing::Values(ControlFile{"Shutdown", "SHUTDOWN", ""},
                                           ControlFile{"Reload", "RELOAD", ""},
                                           ControlFile{"ExtraSky", "ExtraSky.txt", "Fog\n3\n"}),
                         [](const ::testing::TestParamInfo<ControlFile>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
