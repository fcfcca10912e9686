// An input folder the program may read but not change (a camera's share mounted read-only): a
// picture it has saved stays there, and neither this run nor the next reads it again, so each
// picture has its lines once.
//
// The tests run as root, whom no folder's permissions stop from deleting or renaming, so the
// folder that cannot be changed is the pick-up's own way of changing it, made to fail as a
// read-only file system does.
#include "damagefixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

namespace fs = std::filesystem;

// Thrown at a crash point: no handler of the cycle takes it, as none outlives a kill.
struct SimulatedCrash {};

PicturePickup::FolderChanges ReadOnlyFolder() {
    PicturePickup::FolderChanges changes;
    changes.Delete = [](const std::string&, std::string& why) {
        why = "Read-only file system";
        return false;
    };
    changes.Rename = [](const std::string&, const std::string&, std::string& why) {
        why = "Read-only file system";
        return false;
    };
    return changes;
}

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

TEST_F(UnchangeableInput, APictureUnderASavedOnesNameIsANewPictureAndAGoneOneIsForgotten) {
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

    // Once its pictures are gone, the list goes with them.
    fs::remove(first);
    TickCurrent();
    EXPECT_TRUE(Exists(dir / "dalmir.saved"));
    fs::remove(second);
    TickCurrent();
    EXPECT_FALSE(Exists(dir / "dalmir.saved"));
    // A picture that comes back under a forgotten name is read.
    Drop("20190504_132900", "EST", Temperature(12.5));
    TickCurrent();
    EXPECT_EQ(HomeLines().size(), 4u);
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

} // namespace
