// A save's appended lines must be on the disk before its picture goes: a power cut after the
// removal would otherwise lose lines whose picture is gone too.
#include "damagefixture.h"

#include "store/journalformat.h"
#include "store/storefiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

class Flushes : public CycleE2E {
protected:
    void SetUp() override {
        CycleE2E::SetUp();
        before_ = WatchFlushes([this](const std::string& path) {
            // Whether the picture still stood when the file reached the disk, by the last flush.
            flushedWithPicture[std::filesystem::path(path).lexically_normal().string()] =
                !picture.empty() && Exists(picture);
        });
    }
    void TearDown() override {
        WatchFlushes(before_);
        CycleE2E::TearDown();
    }

    // A picture's lines wait in dalmir.waiting while the output folder is away; then it is back.
    void LinesWaitUntilTheOutputFolderIsBack() {
        StoreAndLoadProfile();
        std::filesystem::rename(dir.Path() / "out", dir.Path() / "out.away");
        picture = Drop("20190504_132400", "EST");
        Tick();
        ASSERT_TRUE(Exists(dir / "dalmir.waiting"));
        std::filesystem::rename(dir.Path() / "out.away", dir.Path() / "out");
    }
    bool IsWorkingFolder(const std::string& path) const {
        return std::filesystem::path(path).lexically_normal().string() ==
               std::filesystem::path(dir.Str()).lexically_normal().string();
    }
    // What stands of the waiting file and the journal, as a flush of the working folder sees it.
    std::string WaitingAndJournal() const {
        return std::string(Exists(dir / "dalmir.waiting") ? "waiting" : "no waiting") + "," +
               (Exists(dir / JournalFileName) ? "journal" : "no journal");
    }

    std::string picture;
    std::map<std::string, bool> flushedWithPicture;

private:
    FlushWatch before_;
};

struct FlushCase {
    const char* Name;
    bool Held; // scanned while held, saved by Release One
};

class FlushBeforeRemoval : public Flushes, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(FlushBeforeRemoval, EveryFileTheSaveAppendedToIsOnTheDiskWhileItsPictureStands) {
    StoreAndLoadProfile();
    picture = Drop("20190504_132400", "EST");
    if (GetParam().Held) {
        Hold = true;
        ASSERT_TRUE(cycle.CheckOSMData());
        EXPECT_TRUE(flushedWithPicture.empty()) << "a scan while held appends nothing";
        cycle.ReleaseOne();
    } else {
        Tick();
    }
    ASSERT_FALSE(Exists(picture)) << "the save has ended";
    for (const char* file : {"out/home_20190504.txt", "out/beach.txt",
                             "Home-Observations_2019-05.txt", "Beach-Observations_2019-05.txt"}) {
        const std::string path = std::filesystem::path(dir / file).lexically_normal().string();
        ASSERT_TRUE(flushedWithPicture.count(path)) << file << " was never flushed";
        EXPECT_TRUE(flushedWithPicture[path]) << file << " was flushed after its picture went";
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, FlushBeforeRemoval,
                         ::testing::Values(FlushCase{"AfterItsScan", false},
                                           FlushCase{"HeldAndReleased", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The output folder's disk answers every flush with EIO (a failing disk, a share gone): what was
// written there may never reach it, so the save has not landed until a flush works.
class FailingDisk : public CycleDamage {
protected:
    void SetUp() override {
        CycleDamage::SetUp();
        failingUnder = Normal(dir / "out");
        before_ = FailFlushes([this](const std::string& path) {
            return failing && Normal(path).starts_with(failingUnder) ? EIO : 0;
        });
    }
    void TearDown() override {
        FailFlushes(before_);
        CycleDamage::TearDown();
    }
    // Each file a save appends to holds each of the pictures' lines once.
    void ExpectEachLineOnce(std::size_t pictures) {
        for (const char* file : {"out/home_20190504.txt", "out/beach.txt",
                                 "Home-Observations_2019-05.txt", "Beach-Observations_2019-05.txt"})
            EXPECT_EQ(Lines(Out(file)).size(), pictures) << file << ":\n" << Out(file);
    }

    // A start over the files, and its first steps.
    void RestartAndLook() {
        Restart();
        TickCurrent();
        TickCurrent();
    }
    static std::string Normal(const std::string& path) {
        return std::filesystem::path(path).lexically_normal().string();
    }

    bool failing = true;
    std::string failingUnder; // the file or folder whose flushes fail, and all below it

private:
    FlushFailure before_;
};

struct FailingDiskCase {
    const char* Name;
    bool RestartWhileFailing; // the program is stopped and started while the disk still fails
};

class FlushThatFails : public FailingDisk, public ::testing::WithParamInterface<FailingDiskCase> {};

TEST_P(FlushThatFails, KeepsThePictureAndItsJournalUntilAFlushWorks) {
    OSMRoot.UseHistory = true;
    StoreAndLoadProfile();
    const std::string picture = Drop("20190504_132400", "EST");
    Tick();
    Tick();
    Tick();
    EXPECT_TRUE(Exists(picture)) << "the lines are not on the disk";
    EXPECT_TRUE(Exists(dir / JournalFileName));
    const std::string status = CurrentWindow().Status;
    EXPECT_NE(status.find("out/home_20190504.txt"), std::string::npos) << status;
    EXPECT_NE(status.find("it cannot be flushed to the disk: Input/output error"),
              std::string::npos)
        << status;
    EXPECT_NE(status.find("once its disk takes a flush"), std::string::npos) << status;
    // What the disk did not take is taken back off the file: the system may have dropped it
    // while still showing it, so it is written again once a flush works, not found there.
    for (const char* file : {"out/home_20190504.txt", "out/beach.txt"})
        EXPECT_EQ(Lines(Out(file)).size(), 0u) << file << ": " << Out(file);
    EXPECT_EQ(Count(Log(), "the picture's save waits: the lines written to"), 1u) << "said once:\n"
                                                                                  << Log();
    if (GetParam().RestartWhileFailing) {
        Restart();
        TickCurrent();
        TickCurrent();
        EXPECT_TRUE(Exists(picture)) << "the lines are still not on the disk";
        EXPECT_TRUE(Exists(dir / JournalFileName));
        EXPECT_NE(CurrentWindow().Status.find("Input/output error"), std::string::npos)
            << CurrentWindow().Status;
    }
    failing = false;
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(picture));
    EXPECT_FALSE(Exists(dir / JournalFileName));
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    ExpectEachLineOnce(1);
    Drop("20190504_132900", "EST");
    TickCurrent();
    for (const char* file : {"out/home_20190504.txt", "out/beach.txt"})
        EXPECT_EQ(Lines(Out(file)).size(), 2u) << file;
}

INSTANTIATE_TEST_SUITE_P(Disks, FlushThatFails,
                         ::testing::Values(FailingDiskCase{"InTheSameRun", false},
                                           FailingDiskCase{"OverARestart", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The journal goes last: the removal of the picture (and a start's cut-back) is on the disk
// first, or a power cut could bring the picture back without the journal that tells it was
// saved.
TEST_F(Flushes, TheRemovalOfThePictureIsOnTheDiskBeforeTheJournalGoes) {
    StoreAndLoadProfile();
    picture = Drop("20190504_132400", "EST");
    const std::string in = std::filesystem::path(dir / "in").lexically_normal().string();
    std::vector<std::string> steps;
    WatchFlushes([&](const std::string& path) {
        if (std::filesystem::path(path).lexically_normal().string() != in) return;
        steps.push_back(std::string(Exists(picture) ? "picture" : "no picture") + "," +
                        (Exists(dir / JournalFileName) ? "journal" : "no journal"));
    });
    Tick();
    ASSERT_FALSE(Exists(picture));
    EXPECT_FALSE(Exists(dir / JournalFileName));
    EXPECT_EQ(steps, std::vector<std::string>{"no picture,journal"});
}

// The input folder's disk refuses the flush that puts a saved picture's removal on it: the
// journal stays, for a power cut could bring the picture back without it, and no picture is read
// until the removal is on the disk; then each line stands once.
class InputFolderFlushThatFails : public FailingDisk,
                                  public ::testing::WithParamInterface<FailingDiskCase> {};

TEST_P(InputFolderFlushThatFails, KeepsTheJournalAndReadsNoPictureUntilAFlushWorks) {
    failingUnder = Normal(dir / "in");
    StoreAndLoadProfile();
    const std::string first = Drop("20190504_132400", "EST");
    Tick();
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(dir / JournalFileName)) << "the removal is not on the disk";
    const std::string second = Drop("20190504_132900", "EST");
    Tick();
    Tick();
    EXPECT_TRUE(Exists(second)) << "no picture is read while the journal stands";
    const std::string status = CurrentWindow().Status;
    EXPECT_NE(status.find("Pictures wait: the removal of " + first +
                          " cannot be flushed to the disk: Input/output error"),
              std::string::npos)
        << status;
    EXPECT_EQ(Count(Log(), "no picture is read until it is on the disk"), 1u) << "said once:\n"
                                                                              << Log();
    if (GetParam().RestartWhileFailing) {
        RestartAndLook();
        EXPECT_TRUE(Exists(dir / JournalFileName));
        EXPECT_TRUE(Exists(second));
        EXPECT_NE(CurrentWindow().Status.find("Input/output error"), std::string::npos)
            << CurrentWindow().Status;
    }
    failing = false;
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(dir / JournalFileName));
    EXPECT_FALSE(Exists(second));
    ExpectEachLineOnce(2);
}

INSTANTIATE_TEST_SUITE_P(Disks, InputFolderFlushThatFails,
                         ::testing::Values(FailingDiskCase{"InTheSameRun", false},
                                           FailingDiskCase{"OverARestart", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Thrown at a crash point: no handler of the cycle takes it, as none outlives a kill.
struct SimulatedCrash {};

// The power went once the second save had appended Home's line. The start cuts that line away
// and reads the picture again; while the disk refuses to flush the cut-back file, the journal
// stays (a power cut could bring the cut line back beside the one the picture writes again),
// and the picture waits.
TEST_F(FailingDisk, ACutBackThatIsNotOnTheDiskKeepsTheJournalAndThePicture) {
    failing = false;
    const std::string home = dir / "out/home_20190504.txt";
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST");
    Tick();
    const std::string second = Drop("20190504_132900", "EST");
    cycle.SetCrashPoint([&](const std::string& at) {
        if (at == "appended to " + home) throw SimulatedCrash{};
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    cycle.SetCrashPoint({});
    ASSERT_EQ(Lines(Out(home)).size(), 2u) << "the second line landed before the power went";

    failingUnder = Normal(home);
    failing = true;
    RestartAndLook();
    EXPECT_EQ(Lines(Out(home)).size(), 1u) << "cut back";
    EXPECT_TRUE(Exists(dir / JournalFileName)) << "the cut back is not on the disk";
    EXPECT_TRUE(Exists(second));
    EXPECT_NE(CurrentWindow().Status.find("the cut back of " + home +
                                          " cannot be flushed to the disk: Input/output error"),
              std::string::npos)
        << CurrentWindow().Status;

    failing = false;
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_FALSE(Exists(dir / JournalFileName));
    EXPECT_FALSE(Exists(second));
    ExpectEachLineOnce(2);
}

// Home and Beach name one observation file two ways. The power went once the save had gone
// through; the start finds both lines in the file but the disk refuses to flush it, so they wait
// under the journal. Once a flush works, they are found there under either spelling: each stands
// once.
TEST_F(FailingDisk, LinesOfOneFileNamedTwoWaysStandOnceAfterAStartsFlushFailed) {
    failing = false;
    OSMRoot.OSMLocations[2].OutputFileName = "./home_%sDate%.txt";
    StoreAndLoadProfile();
    const std::string picture = Drop("20190504_132400", "EST");
    cycle.SetCrashPoint([&](const std::string& at) {
        if (at == "history rewritten") throw SimulatedCrash{};
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    cycle.SetCrashPoint({});
    const char* shared = "out/home_20190504.txt";
    ASSERT_EQ(Lines(Out(shared)).size(), 2u) << Out(shared);

    failing = true;
    RestartAndLook();
    EXPECT_TRUE(Exists(dir / JournalFileName)) << "the lines are not on the disk";
    failing = false;
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(dir / JournalFileName));
    EXPECT_FALSE(Exists(picture));
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    EXPECT_EQ(Lines(Out(shared)).size(), 2u) << Out(shared);
}

// Lines that waited land once the output folder is back, and the waiting file goes. Its removal
// is on the disk before the journal of that flush goes: a power cut in between would bring the
// waiting file back without the journal that tells its lines have landed.
TEST_F(Flushes, TheRemovalOfTheWaitingFileIsOnTheDiskBeforeTheJournalGoes) {
    ASSERT_NO_FATAL_FAILURE(LinesWaitUntilTheOutputFolderIsBack());
    std::vector<std::string> steps;
    WatchFlushes([&](const std::string& path) {
        if (IsWorkingFolder(path)) steps.push_back(WaitingAndJournal());
    });
    Tick();
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    EXPECT_FALSE(Exists(dir / JournalFileName));
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "no waiting,journal"), steps.end())
        << ::testing::PrintToString(steps);
}

// The waiting file's removal whose folder flush the disk refused is flushed at the next try,
// though the file is long gone then: until it is on the disk a power cut could bring the waiting
// file back, and its lines that landed would be appended again.
TEST_F(Flushes, AWaitingFileRemovalWhoseFlushFailedIsFlushedAtTheNextTry) {
    ASSERT_NO_FATAL_FAILURE(LinesWaitUntilTheOutputFolderIsBack());
    bool failing = true;
    const FlushFailure failBefore = FailFlushes(
        [&](const std::string& path) { return failing && IsWorkingFolder(path) ? EIO : 0; });
    Tick();
    EXPECT_FALSE(Exists(dir / "dalmir.waiting")) << "removed, its removal not on the disk";
    EXPECT_TRUE(Exists(dir / JournalFileName)) << "the journal stands for the removal";
    failing = false;
    std::vector<std::string> steps;
    const FlushWatch watchBefore = WatchFlushes([&](const std::string& path) {
        if (IsWorkingFolder(path)) steps.push_back(WaitingAndJournal());
    });
    Tick();
    WatchFlushes(watchBefore);
    FailFlushes(failBefore);
    EXPECT_FALSE(Exists(dir / JournalFileName));
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "no waiting,journal"), steps.end())
        << ::testing::PrintToString(steps);
}

} // namespace
