// A run that stops in the middle of saving (a kill, a power cut) or cannot write a file: after
// the restart each picture's line stands in each observation file, archive and the history
// exactly once, and nothing the program wrote aside is left lying about.
#include "damagefixture.h"

#include "model/historyfile.h"
#include "support/atomicfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace cycletest;

namespace {

// Thrown at a crash point: no handler of the cycle takes it, as none outlives a kill.
struct SimulatedCrash {
    std::string step;
};

// A saved picture: its time (hh:mm) and the rain its Beach line carries, the gauge's rise since
// the picture before, tenfold.
struct SavedPicture {
    std::string Time;
    std::string Rain;
};

// Two locations, each with its observation file, archive and history, and a picture copy; the
// gauge reads 5, then 8, then 10 (the profile's last reading is 0).
class TwoLocationSave : public CycleDamage {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.UseHistory = true;
        OSMRoot.SaveGood = true;
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time%,%Te-H%,%RH-H%";
        OSMRoot.OSMLocations[2].OutputDefinition = "%sTime%,%Te-B%,%Pr-B%";
    }
    const std::vector<SavedPicture> rising{{"13:24", "50"}, {"13:29", "30"}, {"13:34", "20"}};
    std::vector<SavedPicture> FirstOf(std::size_t n) const {
        return {rising.begin(), rising.begin() + static_cast<std::ptrdiff_t>(n)};
    }
    // Every file a save appends to holds one line per picture, in order (Home's lines begin
    // with hh:mm, Beach's with hhmm and end in the rain), and so does each location's history.
    void ExpectEachPictureOnce(const std::vector<SavedPicture>& pictures) {
        for (const char* file : {"out/home_20190504.txt", "Home-Observations_2019-05.txt",
                                 "out/beach.txt", "Beach-Observations_2019-05.txt"}) {
            SCOPED_TRACE(file);
            const bool beach = std::string(file).find("each") != std::string::npos;
            const std::vector<std::string> lines = Lines(Out(file));
            ASSERT_EQ(lines.size(), pictures.size()) << Out(file);
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                const std::string& time = pictures[i].Time;
                const std::string stamp = beach ? time.substr(0, 2) + time.substr(3) : time;
                EXPECT_TRUE(lines[i].starts_with(stamp)) << lines[i];
                if (beach) {
                    EXPECT_TRUE(lines[i].ends_with("," + pictures[i].Rain)) << lines[i];
                }
            }
        }
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
        for (int L = 1; L <= 2; ++L) {
            const OSMHistoryBuffType& h = *OSMRoot.OSMLocations[L].History;
            ASSERT_EQ(h.EntryCnt, static_cast<int>(pictures.size())) << "location " << L;
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                const OSMHistoryReadingsType& reading =
                    h.Readings[static_cast<int>(pictures.size() - i)];
                EXPECT_EQ(PTtoC(reading.Time % 86400), pictures[i].Time);
                if (L == 2) {
                    EXPECT_EQ(reading.PR, pictures[i].Rain);
                }
            }
        }
    }
};

class CrashDuringSave : public TwoLocationSave, public ::testing::WithParamInterface<int> {
protected:
    // The first picture saved whole; the second one's save stopped at the step the parameter
    // counts (crashedAt_ names it, empty when the steps ran out). Returns the second picture.
    std::string SaveTheSecondPictureAndCrash() {
        StoreAndLoadProfile();
        Drop("20190504_132400", "EST", Gauge(5));
        Tick();
        const std::string second = Drop("20190504_132900", "EST", Gauge(8));
        int calls = 0;
        cycle.SetCrashPoint([&](const std::string& step) {
            if (calls++ == GetParam()) throw SimulatedCrash{step};
        });
        try {
            Tick();
        } catch (const SimulatedCrash& crash) {
            crashedAt_ = crash.step;
        }
        cycle.SetCrashPoint({});
        return second;
    }
    std::string crashedAt_;
};

TEST_P(CrashDuringSave, EachPictureStandsOnceAfterTheRestart) {
    const std::string second = SaveTheSecondPictureAndCrash();
    const std::string crashedAt = crashedAt_;
    SCOPED_TRACE("crashed at: " + (crashedAt.empty() ? std::string("nothing") : crashedAt));
    if (crashedAt.empty()) {
        // The steps ran out: the save went through, and no journal is left.
        EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    }

    Restart();
    TickCurrent(); // recovery, and the picture again when nothing of its save is kept
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    // The next picture rises from the last reading the saved one left.
    Drop("20190504_133400", "EST", Gauge(10));
    TickCurrent();
    ExpectEachPictureOnce(rising);
}

// The power goes again once the start has settled the unfinished save, before the first step
// reads the picture again.
TEST_P(CrashDuringSave, ASecondPowerCutBeforeThePictureIsReadAgainKeepsItsRise) {
    const std::string second = SaveTheSecondPictureAndCrash();
    SCOPED_TRACE("crashed at: " + (crashedAt_.empty() ? std::string("nothing") : crashedAt_));

    StartAgain();
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    ExpectEachPictureOnce(FirstOf(2));
}

// The journal, four appends, the waiting lines, the copy, the profile, the history, the removal
// of the picture: one crash before each of them ends, and one past the last.
INSTANTIATE_TEST_SUITE_P(AtEveryStep, CrashDuringSave, ::testing::Range(0, 11));

// The user holds the cycle right after the start and saves in the History or Settings window,
// which rewrites the profile and the history before the cycle's first step. (A crash after the
// history was rewritten leaves a finished save: those cases are guards.)
TEST_P(CrashDuringSave, AWindowsSaveRightAfterTheStartKeepsTheUnfinishedPicture) {
    const std::string second = SaveTheSecondPictureAndCrash();
    const std::string crashedAt = crashedAt_;
    SCOPED_TRACE("crashed at: " + (crashedAt.empty() ? std::string("nothing") : crashedAt));

    StartAgain();
    Hold = true;
    ASSERT_TRUE(WriteOSMProfile(OSMRoot, dir.Str())) << "the window's Save";
    Hold = false;
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    ExpectEachPictureOnce(FirstOf(2));
}

TEST_F(CrashDuringSave, ACrashHalfWayThroughALineIsCompletedOrTakenBack) {
    StoreAndLoadProfile();
    const std::string pic = Drop("20190504_132400", "EST");
    cycle.SetCrashPoint([&](const std::string& step) {
        if (step == "profile rewritten") throw SimulatedCrash{step};
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    // The profile is new, the history not: nothing of the save is kept, the picture is there.
    const std::string home = Out("out/home_20190504.txt");
    ASSERT_FALSE(home.empty());
    // As if the kill had come while the line was being written.
    WriteText(dir / "out/home_20190504.txt", home.substr(0, 4));
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(pic));
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u);
    EXPECT_EQ(Out("out/home_20190504.txt"), home);
}

TEST_F(CrashDuringSave, AFileChangedSinceTheCrashIsNotCutBack) {
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST");
    cycle.SetCrashPoint([&](const std::string& step) {
        if (step == "copy saved") throw SimulatedCrash{step};
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    // Someone else wrote to the file after the program stopped.
    const std::string foreign = Out("out/beach.txt") + "written by hand\n";
    WriteText(dir / "out/beach.txt", foreign);
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_NE(Log().find("out/beach.txt holds 1 line(s) of the unfinished save with something "
                         "written after them"),
              std::string::npos)
        << Log();
    // The picture read again does not append its line a second time.
    EXPECT_EQ(Out("out/beach.txt"), foreign);
}

// A save that fails after its lines are appended (an exception in the picture copy, the
// profile, the history or the picture's removal) ends there, and the program goes on: whether the
// picture was scanned while held or not, it is not read again, and its lines stand once.
class FailureAfterTheLines : public TwoLocationSave,
                             public ::testing::WithParamInterface<std::tuple<std::string, bool>> {
protected:
    const std::string& FailingStep() const { return std::get<0>(GetParam()); }
    bool Held() const { return std::get<1>(GetParam()); }
    // One step of the cycle as the user runs it: a tick, or Release One while held.
    void Step() {
        if (Held())
            cycle.ReleaseOne();
        else
            Tick();
    }
};

TEST_P(FailureAfterTheLines, EachPictureStandsOnceAndIsGone) {
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST", Gauge(5));
    Tick();
    Hold = Held();
    const std::string second = Drop("20190504_132900", "EST", Gauge(8));
    if (Held()) {
        cycle.ReleaseOne(); // scanned; its readings wait for the next release
        ASSERT_TRUE(cycle.HeldScanWaiting());
    }
    bool failed = false;
    cycle.SetCrashPoint([&](const std::string& step) {
        if (step != FailingStep() || failed) return;
        failed = true;
        throw std::runtime_error("the disk went away for a moment");
    });
    if (Held())
        EXPECT_THROW(cycle.ReleaseOne(), std::runtime_error) << "as the button's handler gets it";
    else
        Tick(); // the cycle's own handler takes it
    ASSERT_TRUE(failed);
    cycle.SetCrashPoint({});

    // The next pictures are saved as usual, the history with them.
    Drop("20190504_133400", "EST", Gauge(10));
    for (int step = 0; step < 3; ++step)
        Step();
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(cycle.HeldScanWaiting());
    EXPECT_EQ(InputFiles(), std::vector<std::string>{});
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    ExpectEachPictureOnce(rising);
}

INSTANTIATE_TEST_SUITE_P(
    HeldOrNot, FailureAfterTheLines,
    // The unheld cases, and a failure once the picture is removed, are guards.
    ::testing::Combine(::testing::Values("waiting lines stored", "copy saved", "profile rewritten",
                                         "history rewritten", "picture removed"),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<FailureAfterTheLines::ParamType>& info) {
        std::string name = std::get<0>(info.param);
        std::replace(name.begin(), name.end(), ' ', '_');
        return name + (std::get<1>(info.param) ? "_held" : "_unheld");
    });

// A file of the working folder that the save cannot write, made so for a root user too: a
// folder where the file should be (renamed over, written into or appended to, it refuses), or a
// file the atomic write refuses as one kept from rewriting (it stays the same file).
struct UnwritableFile {
    const char* Name;
    std::vector<const char*> Files; // each blocked; one that exists is put back as it was
    bool Refused;                   // refused by the atomic write in place of a folder
    // What the status line says holds the save; empty: the working folder cannot be written.
    const char* Holds = "";
};

const UnwritableFile Unwritable[] = {
    {"Journal", {"dalmir.journal"}, false},
    {"Profile",
     {"dalmir.ini"},
     true,
     "The picture's save waits: dalmir.ini could not be read at the start: make it readable and "
     "Reload"},
    {"History",
     {"history.txt"},
     true,
     "The picture's save waits: history.txt could not be read at the start: make it readable "
     "and Reload"},
    {"WaitingLines", {"Home-Observations_2019-05.txt", "dalmir.waiting"}, false},
};

// The second picture's save meets a file it cannot write; with a power cut or not, it is saved
// once the file can be written, each line once and with its rise.
class UnwritableWorkingFolder
    : public TwoLocationSave,
      public ::testing::WithParamInterface<std::tuple<UnwritableFile, bool>> {
protected:
    const UnwritableFile& File() const { return std::get<0>(GetParam()); }
    bool PowerCut() const { return std::get<1>(GetParam()); }
    void Block() {
        for (const char* name : File().Files) {
            const std::filesystem::path path = dir.Path() / name;
            if (File().Refused) {
                KeepFromRewrite(path.string(), "is refused by the test");
                continue;
            }
            if (Exists(dir / name)) std::filesystem::rename(path, path.string() + ".kept");
            std::filesystem::create_directories(path / "blocked");
        }
    }
    void Unblock() {
        for (const char* name : File().Files) {
            const std::filesystem::path path = dir.Path() / name;
            if (File().Refused) {
                AllowRewrite(path.string());
                continue;
            }
            std::filesystem::remove_all(path);
            if (std::filesystem::exists(path.string() + ".kept"))
                std::filesystem::rename(path.string() + ".kept", path);
        }
    }
};

TEST_P(UnwritableWorkingFolder, ThePictureWaitsAndIsSavedOnceWithItsRise) {
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST", Gauge(5));
    Tick();
    Block();
    const std::string second = Drop("20190504_132900", "EST", Gauge(8));
    Tick();
    Tick();
    EXPECT_TRUE(Exists(second)) << "its results are not all stored";
    const std::string folder = std::filesystem::absolute(dir.Path()).lexically_normal().string();
    const std::string holds = *File().Holds
                                  ? std::string(File().Holds)
                                  : "the picture waits until " + folder + " can be written";
    EXPECT_NE(window.Status.find(holds), std::string::npos) << window.Status;
    EXPECT_EQ(Count(Log(), "the picture stays in the input folder until"), 1u) << "said once";

    Unblock();
    if (PowerCut()) Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    Drop("20190504_133400", "EST", Gauge(10));
    TickCurrent();
    EXPECT_EQ(InputFiles(), std::vector<std::string>{});
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    ExpectEachPictureOnce(rising);
}

INSTANTIATE_TEST_SUITE_P(
    FileThatCannotBeWritten, UnwritableWorkingFolder,
    ::testing::Combine(::testing::ValuesIn(Unwritable), ::testing::Bool()),
    [](const ::testing::TestParamInfo<UnwritableWorkingFolder::ParamType>& info) {
        return std::string(std::get<0>(info.param).Name) +
               (std::get<1>(info.param) ? "_PowerCut" : "_SameRun");
    });

// A reload while a save waits for its profile releases the readings it waits with: its lines
// are taken back and its picture read again by the profile read.
TEST_F(TwoLocationSave, AReloadWhileASaveWaitsReadsItsPictureAgain) {
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST", Gauge(5));
    Tick();
    const std::string profile = (dir / "dalmir.ini");
    KeepFromRewrite(profile, "is refused by the test");
    const std::string second = Drop("20190504_132900", "EST", Gauge(8));
    Tick();
    ASSERT_TRUE(Exists(second));
    AllowRewrite(profile);
    WriteText(dir / "in/RELOAD", "");
    Tick();
    Tick();
    EXPECT_FALSE(Exists(second));
    Drop("20190504_133400", "EST", Gauge(10));
    Tick();
    ExpectEachPictureOnce(rising);
}

TEST_F(CycleDamage, LinesThatCannotBeWrittenWaitAndLandInOrderAfterARestart) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time%";
    StoreAndLoadProfile();
    // A device in the file's place, on which every write fails as on a full disk ("No space
    // left on device"): it is never written to, as nothing but a regular file is.
    const std::filesystem::path obs = dir.Path() / "out/home_20190504.txt";
    std::filesystem::create_symlink("/dev/full", obs);
    Drop("20190504_132400", "EST");
    Tick();
    Drop("20190504_132900", "EST");
    Tick();
    EXPECT_EQ(cycle.WaitingLines().size(), 2u);
    EXPECT_NE(window.Status.find("2 line(s) waiting"), std::string::npos) << window.Status;
    EXPECT_NE(Log().find("cannot append to " + obs.string() + " (it is a device)"),
              std::string::npos)
        << Log();
    EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")).size(), 2u) << "the archive is written";

    // Space again, after a restart: the lines land in order before the next one.
    Restart();
    std::filesystem::remove(obs);
    TickCurrent();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24\n13:29\n");
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    Drop("20190504_133400", "EST");
    TickCurrent();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24\n13:29\n13:34\n");
}

TEST_F(CycleDamage, AHistoryNotRewrittenAfterAFailedProfileIsLogged) {
    OSMRoot.UseHistory = true;
    StoreAndLoadProfile();
    // A profile that can no longer be replaced: its link points into a folder no one writes.
    std::filesystem::remove(dir.Path() / "dalmir.ini");
    std::filesystem::create_symlink("/proc/version", dir.Path() / "dalmir.ini");
    Drop("20190504_132400", "EST");
    Tick();
    EXPECT_NE(Log().find("history not rewritten either, since the profile could not be"),
              std::string::npos)
        << Log();
    EXPECT_NE(window.Status.find("Save failed for the profile"), std::string::npos)
        << window.Status;
}

TEST_F(CycleDamage, LeftoverTemporaryFilesOfTheProgramAreRemovedAtStartAndOnlyThose) {
    StoreAndLoadProfile();
    // A pid no process can have, this process's own (an earlier run with the same pid), and a
    // pid that runs now (the parent): only the last one's file may be a write in progress.
    const std::string dead = "99999999", own = std::to_string(::getpid()),
                      running = std::to_string(::getppid());
    const std::vector<std::string> leftovers = {
        ".dalmir.ini.tmp" + dead + "-3", ".history.txt.tmp" + dead + "-1",
        ".auxsettings.ini.tmp" + own + "-7", ".Home_Good-20190504_1324.jpg.tmp" + own + "-2"};
    const std::vector<std::string> kept = {
        ".dalmir.ini.tmp" + running + "-1", ".dalmir.ini.tmp",         ".dalmir.ini.tmpx-1",
        "dalmir.ini.tmp" + dead + "-1",     ".notes.tmp" + dead + "-", "in.tmp" + dead + "-1"};
    for (const std::string& name : leftovers)
        WriteText(dir / name, "half");
    for (const std::string& name : kept)
        WriteText(dir / name, "someone's");
    std::filesystem::create_directories(dir.Path() / (".folder.tmp" + dead + "-1"));
    Tick();
    for (const std::string& name : leftovers)
        EXPECT_FALSE(Exists(dir / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(Exists(dir / name)) << name;
    EXPECT_TRUE(Exists(dir / (".folder.tmp" + dead + "-1")));
    EXPECT_EQ(Count(Log(), "left by a write that did not finish"), leftovers.size());
}

TEST_F(CycleDamage, PictureCopiesLeaveNoTemporaryFile) {
    OSMRoot.SaveGood = true;
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST");
    Tick();
    EXPECT_TRUE(Exists(dir / "Home_Good-20190504_1324.jpg"));
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

} // namespace
