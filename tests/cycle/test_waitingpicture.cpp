// A picture that waits for its save to be stored: a sky condition set meanwhile is the one
// auxsettings.ini is to hold, with or without a power cut, and the picture read again counts a
// condition down once and itself once in the statistics.
#include "damagefixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

namespace fs = std::filesystem;

// What keeps the picture waiting: its journal cannot be written (nothing of it is stored and it
// is read again at the next step), or history.txt is a folder (its lines stand and it waits for
// the history).
enum class Blocker { Journal, History };

// How the new condition comes: the sky toggle and duration of the window, or ExtraSky.txt.
enum class SetBy { Toggle, SkyFile };

// A picture without a rise on Beach's gauge, which would start "Rain" of its own.
camsim::demo::Readings NoRise() {
    camsim::demo::Readings r;
    r.WindSpeed = 0;
    return r;
}

class WaitingPicture : public CycleDamage {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.UseHistory = true;
    }
    void Block(Blocker b) {
        const fs::path path =
            dir.Path() / (b == Blocker::Journal ? "dalmir.journal" : "history.txt");
        if (fs::exists(path)) fs::rename(path, path.string() + ".kept");
        fs::create_directories(path / "blocked");
    }
    void Unblock(Blocker b) {
        const fs::path path =
            dir.Path() / (b == Blocker::Journal ? "dalmir.journal" : "history.txt");
        fs::remove_all(path);
        if (fs::exists(path.string() + ".kept")) fs::rename(path.string() + ".kept", path);
    }
    // Fog for 7 pictures; the picture dropped and read, its save waiting on the blocker.
    std::string PictureWaitsOn(Blocker b) {
        StoreAndLoadProfile();
        CurrentExtraSky = "Fog";
        ExtraSkyCount = 7;
        Tick(); // the start's settling, before the journal's place is taken
        Block(b);
        const std::string picture = Drop("20190504_132400", "EST", NoRise());
        Tick();
        EXPECT_TRUE(Exists(picture));
        EXPECT_EQ(ExtraSkyCount, 6);
        EXPECT_EQ(cycle.ExtraSkyAsSaved().Count, 7) << "a start would read the picture again";
        return picture;
    }
    std::string HomeLine() {
        const std::vector<std::string> lines = Lines(Out("out/home_20190504.txt"));
        EXPECT_EQ(lines.size(), 1u) << Out("out/home_20190504.txt");
        return lines.empty() ? std::string() : lines[0];
    }
};

struct SkyCase {
    const char* Name;
    Blocker Waits;
    SetBy By;
    bool PowerCut;
    int CountAfter;         // the new condition's 12 pictures, less the picture when read again
    const char* LineEndsIn; // the condition the picture's line carries
};

const SkyCase SkyCases[] = {
    {"JournalToggle", Blocker::Journal, SetBy::Toggle, false, 11, ", Rain"},
    {"JournalTogglePowerCut", Blocker::Journal, SetBy::Toggle, true, 11, ", Rain"},
    {"JournalSkyFile", Blocker::Journal, SetBy::SkyFile, false, 11, ", Rain"},
    {"JournalSkyFilePowerCut", Blocker::Journal, SetBy::SkyFile, true, 11, ", Rain"},
    // Its line stands already, with the condition it counted down; it is not read again.
    {"HistoryToggle", Blocker::History, SetBy::Toggle, false, 12, ", Fog"},
    {"HistorySkyFile", Blocker::History, SetBy::SkyFile, false, 12, ", Fog"},
};

class SkySetWhileAPictureWaits : public WaitingPicture,
                                 public ::testing::WithParamInterface<SkyCase> {};

TEST_P(SkySetWhileAPictureWaits, IsKeptAtOnceAndCountedDownOnceByThePictureReadAgain) {
    const SkyCase& c = GetParam();
    const std::string picture = PictureWaitsOn(c.Waits);
    if (c.By == SetBy::Toggle) {
        // What the Rain toggle does with a duration of 60.
        CurrentExtraSky = "Rain";
        ExtraSkyCount = 12;
    } else {
        WriteText(dir / "in/ExtraSky.txt", "Rain\n12\n");
        Tick();
        ASSERT_FALSE(Exists(dir / "in/ExtraSky.txt"));
        ASSERT_EQ(CurrentExtraSky, "Rain");
    }
    const AuxSettings kept = cycle.ExtraSkyAsSaved();
    EXPECT_EQ(kept.Condition, "Rain") << "auxsettings.ini holds it at once";
    EXPECT_EQ(kept.Count, 12);
    EXPECT_TRUE(Exists(picture)) << "it still waits";

    Unblock(c.Waits);
    if (c.PowerCut) {
        Restart();
        // The start reads auxsettings.ini.
        CurrentExtraSky = kept.Condition;
        ExtraSkyCount = kept.Count;
    }
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(picture));
    EXPECT_EQ(CurrentExtraSky, "Rain");
    EXPECT_EQ(ExtraSkyCount, c.CountAfter);
    EXPECT_EQ(Current().ExtraSkyAsSaved().Count, c.CountAfter) << "nothing waits any more";
    EXPECT_TRUE(HomeLine().ends_with(c.LineEndsIn)) << HomeLine();
}

INSTANTIATE_TEST_SUITE_P(Waits, SkySetWhileAPictureWaits, ::testing::ValuesIn(SkyCases),
                         [](const ::testing::TestParamInfo<SkyCase>& info) {
                             return std::string(info.param.Name);
                         });

// Read again while its save waits, a picture is still one picture in the statistics.
class PictureReadAgain : public WaitingPicture, public ::testing::WithParamInterface<bool> {};

TEST_P(PictureReadAgain, IsCountedOnceInTheStatistics) {
    const bool afterAReload = GetParam();
    const Blocker blocker = afterAReload ? Blocker::History : Blocker::Journal;
    const std::string picture = PictureWaitsOn(blocker);
    const OSMStatsType once = MasterStats;
    ASSERT_EQ(once[1].TodayStats.ImageScans, 1);
    if (afterAReload) {
        // Its readings go with the tree: it is read again by the profile read anew.
        WriteText(dir / "in/RELOAD", "");
        Tick();
        Unblock(blocker);
    } else {
        Unblock(blocker);
    }
    Tick();
    Tick();
    EXPECT_FALSE(Exists(picture));
    EXPECT_EQ(cycle.SaveProgress().At(), SaveInProgress::Step::None);
    for (int L = 1; L <= 2; ++L) {
        SCOPED_TRACE("location " + std::to_string(L));
        for (const StatsType* s : {&MasterStats[L].TodayStats, &MasterStats[L].RunStats}) {
            const StatsType& one =
                s == &MasterStats[L].TodayStats ? once[L].TodayStats : once[L].RunStats;
            EXPECT_EQ(s->ImageScans, 1);
            EXPECT_EQ(s->GoodImages, one.GoodImages);
            EXPECT_EQ(s->BadImages, one.BadImages);
            EXPECT_EQ(s->GoodImages + s->BadImages, 1);
            EXPECT_EQ(s->DataScans, one.DataScans);
        }
    }
    EXPECT_EQ(HomeLine().substr(0, 16), "2019-05-04 13:24");
}

INSTANTIATE_TEST_SUITE_P(Retries, PictureReadAgain, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AfterAReload" : "AfterItsJournal");
                         });

} // namespace
