// A picture read again reads as it was read first: the sky observation its reading took (from
// its own sky file, or the one in force that it carried) and the precipitation amount typed for
// it stand the same in its observation files, its archives and the history, wherever its save
// stopped and whatever another station appended to a shared file while the power was off.
#include "savecrashfixture.h"

#include "model/handentries.h"
#include "model/historyfile.h"
#include "store/savejournal.h"
#include "support/zefstring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace cycletest;
namespace fs = std::filesystem;

namespace {

// A picture without a rise on Beach's gauge, which would start "Rain" of its own.
camsim::demo::Readings NoRise() {
    camsim::demo::Readings r;
    r.WindSpeed = 0;
    return r;
}

// Where the sky observation of the second picture comes from.
struct SkySource {
    const char* Name;
    const char *FirstStamp, *FirstSky; // the picture before, with its sky file
    const char* SecondStamp;
    const char* SecondSkyFile; // the second picture's own sky file, or none: it carries the first's
    const char* SecondTime;    // hh:mm of its reading
};

const SkySource OwnSkyFile{
    "OwnSkyFile", "20190504_132000", "Clear", "20190504_132500", "sky/sky_2019-05-04_1325.txt",
    "13:25"};
// The picture of 13:24 reads the sky file of 13:22, which the picture of 13:22 took.
const SkySource CarriedSky{"CarriedSky",      "20190504_132200", "Overcast",
                           "20190504_132400", nullptr,           "13:24"};

// Home writes "hh:mm,<sky>,<typed amount>,<its unit>" to its dated file, Beach
// "hhmm,<sky>,<Home's typed amount>" to beach.txt, which another station shares; both keep a
// history, Home's with its sky and precipitation.
class ReadAgain : public SaveCrash {
protected:
    void BuildProfile() override {
        SaveCrash::BuildProfile();
        OSMRoot.UseHistory = true;
        AddValue(1, "Obs-H").Sky = true;
        OSMValueType& typed = AddValue(1, "Pr-H");
        typed.MPrecip = true;
        typed.Mul10 = true; // tenths, as the line gives them
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time%,%Obs-H%,%Pr-H%,%PrU-H%";
        OSMRoot.OSMLocations[2].OutputDefinition = "%sTime%,%Obs-B%,%Pr-H%";
    }

    // The first picture saved with its sky; the second dropped with "Overcast" for it (its own
    // sky file, or the first's in force) and 2.5 cm typed by hand, and read.
    std::string TheSecondPictureRead(const SkySource& s) {
        StoreAndLoadProfile();
        WriteText(SkyFileOf(s.FirstStamp), std::string(s.FirstSky) + "\n");
        Drop(s.FirstStamp, "EST", NoRise());
        Tick();
        EXPECT_FALSE(Exists(SkyFileOf(s.FirstStamp))) << "it went with its picture";
        if (s.SecondSkyFile) WriteText(dir / s.SecondSkyFile, "Overcast\n");
        const std::string second = Drop(s.SecondStamp, "EST", NoRise());
        ManualPrecipitationPending = 2.5;
        window.UnitCm = true;
        return second;
    }
    std::string SkyFileOf(const std::string& stamp) {
        return dir / ("sky/sky_2019-05-04_" + stamp.substr(9, 4) + ".txt");
    }
    void TheLastPicture() {
        WriteText(dir / "sky/sky_2019-05-04_1330.txt", "Fair\n");
        Drop("20190504_133000", "EST", NoRise());
        TickCurrent();
    }
    // Each file holds the three pictures once, the second with the sky and the amount its first
    // reading took; so does the history.
    void ExpectOneReadingInEveryFile(const SkySource& s) {
        const std::string hhmm = std::string(s.SecondTime).erase(2, 1);
        const struct {
            const char* File;
            std::string Second;
        } files[] = {
            {"out/home_20190504.txt", std::string(s.SecondTime) + ",Overcast,25,c"},
            {"Home-Observations_2019-05.txt", std::string(s.SecondTime) + ",Overcast,25,c"},
            {"out/beach.txt", hhmm + ",Overcast,25"},
            {"Beach-Observations_2019-05.txt", hhmm + ",Overcast,25"},
        };
        for (const auto& f : files) {
            SCOPED_TRACE(f.File);
            const std::vector<std::string> lines = OwnLines(f.File);
            ASSERT_EQ(lines.size(), 3u) << Out(f.File);
            EXPECT_EQ(lines[1], f.Second);
            EXPECT_NE(lines[0].find("," + std::string(s.FirstSky) + ","), std::string::npos)
                << lines[0];
            EXPECT_NE(lines[2].find(",Fair,"), std::string::npos) << lines[2];
            EXPECT_EQ(Out(f.File).find("Not Observed"), std::string::npos) << Out(f.File);
        }
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
        for (int L = 1; L <= 2; ++L) {
            SCOPED_TRACE("history of location " + std::to_string(L));
            const OSMHistoryBuffType& h = *OSMRoot.OSMLocations[L].History;
            ASSERT_EQ(h.EntryCnt, 3);
            const OSMHistoryReadingsType& second = h.Readings[2];
            EXPECT_EQ(PTtoC(second.Time % 86400), s.SecondTime);
            EXPECT_EQ(second.Sky, "Overcast");
            if (L == 1) {
                EXPECT_EQ(second.PR, "25");
                EXPECT_EQ(second.PRU, "c");
                EXPECT_EQ(h.Readings[1].PR, "0") << "the amount is added once";
            }
        }
    }
};

// Where the power went in the second picture's save: a named step, or none (its save waited for
// history.txt, a folder, after its lines were appended).
const char* const Stops[] = {
    "journal written",   "waiting lines stored", "copy saved", "profile rewritten",
    "history rewritten", "picture removed",      nullptr};

struct PowerCut {
    const SkySource* Sky;
    const char* Stop;
    bool OtherStationAppends; // to beach.txt while the power is off
};

std::vector<PowerCut> PowerCuts() {
    std::vector<PowerCut> cuts;
    for (const SkySource* sky : {&OwnSkyFile, &CarriedSky})
        for (const char* stop : Stops)
            for (const bool other : {false, true})
                cuts.push_back({sky, stop, other});
    return cuts;
}

class PowerCutInTheSave : public ReadAgain, public ::testing::WithParamInterface<PowerCut> {};

TEST_P(PowerCutInTheSave, LeavesThePictureWithOneSkyAndOneAmountInEveryFile) {
    const PowerCut& c = GetParam();
    const std::string second = TheSecondPictureRead(*c.Sky);
    if (c.Stop) {
        TickStoppedAt(c.Stop);
    } else {
        BlockHistory();
        Tick();
        ASSERT_TRUE(Exists(second)) << "the save waits for the history";
        UnblockHistory();
    }
    if (c.OtherStationAppends) WriteText(dir / "out/beach.txt", Out("out/beach.txt") + "other\n");
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    if (c.Sky->SecondSkyFile) {
        EXPECT_FALSE(Exists(dir / c.Sky->SecondSkyFile)) << "it went with its picture";
    }
    TheLastPicture();
    EXPECT_FALSE(Exists(dir / JournalFileName));
    if (c.OtherStationAppends) {
        EXPECT_EQ(Count(Out("out/beach.txt"), "other\n"), 1u);
    }
    ExpectOneReadingInEveryFile(*c.Sky);
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, PowerCutInTheSave, ::testing::ValuesIn(PowerCuts()),
                         [](const ::testing::TestParamInfo<PowerCut>& info) {
                             const PowerCut& c = info.param;
                             return CaseName(info.index,
                                             std::string(c.Sky->Name) + " " +
                                                 (c.Stop ? c.Stop : "waiting for the history") +
                                                 (c.OtherStationAppends ? " other station" : ""));
                         });

// The picture read while held waits for Release One with its sky file beside it: a power cut
// before that reads it again with the same sky.
TEST_F(ReadAgain, APictureReadWhileHeldFindsItsSkyFileAfterAPowerCut) {
    const std::string second = TheSecondPictureRead(OwnSkyFile);
    Hold = true;
    ASSERT_TRUE(cycle.CheckOSMData());
    ASSERT_TRUE(cycle.HeldScanWaiting());
    EXPECT_TRUE(Exists(dir / OwnSkyFile.SecondSkyFile));
    Restart();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(dir / OwnSkyFile.SecondSkyFile));
    const std::vector<std::string> lines = Lines(Out("out/home_20190504.txt"));
    ASSERT_EQ(lines.size(), 2u) << Out("out/home_20190504.txt");
    EXPECT_TRUE(lines[1].starts_with("13:25,Overcast,")) << lines[1];
}

// Within a run: a picture whose journal could not be written is read again at the next step with
// the amount it took, and an amount typed meanwhile waits for the picture after it. A rescan of a
// held picture adds the amount its reading took, as its save writes it.
TEST_F(ReadAgain, AReadingAgainInTheRunTakesTheAmountOfTheFirst) {
    const std::string second = TheSecondPictureRead(CarriedSky);
    fs::create_directories(dir.Path() / JournalFileName / "blocked");
    Tick();
    ASSERT_TRUE(Exists(second));
    ASSERT_EQ(window.PrecipEntry, "0.0");
    ManualPrecipitationPending = 4.0;
    window.UnitCm = false;
    fs::remove_all(dir.Path() / JournalFileName);
    Tick();
    EXPECT_FALSE(Exists(second));
    EXPECT_EQ(ManualPrecipitationPending, 4.0) << "typed since: it is the next picture's";

    Hold = true;
    WriteText(dir / "sky/sky_2019-05-04_1330.txt", "Fair\n");
    const std::string third = Drop("20190504_133000", "EST", NoRise());
    ASSERT_TRUE(cycle.CheckOSMData());
    ASSERT_TRUE(cycle.HeldScanWaiting());
    ManualPrecipitationPending = 1.5;
    cycle.ScanOSMData();
    EXPECT_EQ(ManualPrecipitationPending, 1.5) << "the rescan takes its picture's own amount";
    cycle.ReleaseOne();
    EXPECT_FALSE(Exists(third));
    const std::vector<std::string> lines = Lines(Out("out/home_20190504.txt"));
    ASSERT_EQ(lines.size(), 3u) << Out("out/home_20190504.txt");
    EXPECT_EQ(lines[1], "13:24,Overcast,25,c");
    EXPECT_EQ(lines[2], "13:30,Fair,40,m");
}

// A journal whose sky or amount is none its first reading could have taken (no sky file gives
// it, the precipitation entry cannot): read again with it, the picture would put a line feed
// into its lines and the history, or a sky or an amount no one gave. Such a journal is damaged:
// its picture is set aside, as that of any damaged journal, and no file gets a line of it.
struct ForeignInputs {
    const char* Name;
    std::string Sky;
    double Amount;
};

const ForeignInputs ForeignInputRows[] = {
    {"LineFeedInTheSky", "Overcast\nmade up", 2.5},
    {"CarriageReturnInTheSky", "Overcast\rmade up", 2.5},
    {"SkyOf5000Characters", "Overcast" + std::string(4992, 'x'), 2.5},
    {"AmountOf1e300", "Overcast", 1e300},
    {"NegativeAmount", "Overcast", -2.5},
    {"AmountNaN", "Overcast", std::numeric_limits<double>::quiet_NaN()},
    {"AmountInfinite", "Overcast", std::numeric_limits<double>::infinity()},
};

class JournalWithForeignInputs : public ReadAgain,
                                 public ::testing::WithParamInterface<ForeignInputs> {};

TEST_P(JournalWithForeignInputs, IsDamagedAndItsPictureIsSetAside) {
    const ForeignInputs& c = GetParam();
    const std::string second = TheSecondPictureRead(CarriedSky);
    TickStoppedAt("journal written");
    SaveJournal j;
    ASSERT_TRUE(ParseJournal(Out(JournalFileName), j));
    ASSERT_TRUE(j.WithInputs);
    j.Inputs.Sky = c.Sky;
    j.Inputs.EnteredPrecipitation = c.Amount;
    StartOverADamagedJournal(j, second);
    TheLastPicture();
    for (const char* file : {"out/home_20190504.txt", "Home-Observations_2019-05.txt",
                             "out/beach.txt", "Beach-Observations_2019-05.txt"}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> lines = OwnLines(file);
        ASSERT_EQ(lines.size(), 2u) << Out(file);
        EXPECT_NE(lines[0].find(",Overcast,"), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find(",Fair,"), std::string::npos) << lines[1];
    }
    for (const char* file : {"out/home_20190504.txt", "Home-Observations_2019-05.txt",
                             "out/beach.txt", "Beach-Observations_2019-05.txt", "history.txt"}) {
        SCOPED_TRACE(file);
        for (const char* made : {"made up", "xxxxxxxx"})
            EXPECT_EQ(Out(file).find(made), std::string::npos) << made << ": " << Out(file);
    }
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
    EXPECT_EQ(OSMRoot.OSMLocations[1].History->EntryCnt, 2);
}

INSTANTIATE_TEST_SUITE_P(ByHand, JournalWithForeignInputs, ::testing::ValuesIn(ForeignInputRows),
                         [](const ::testing::TestParamInfo<ForeignInputs>& info) {
                             return std::string(info.param.Name);
                         });

// The longest sky a sky file gives, with a tab in it, and the largest amount the entry takes
// are what a reading takes: the picture read again takes them.
TEST_F(ReadAgain, AJournalWithTheLongestSkyAndAmountIsReadAgainWithThem) {
    const std::string second = TheSecondPictureRead(CarriedSky);
    TickStoppedAt("journal written");
    SaveJournal j;
    ASSERT_TRUE(ParseJournal(Out(JournalFileName), j));
    const std::string sky = "Over\tcast" + std::string(MaxConditionLength - 9, 'y');
    j.Inputs.Sky = sky;
    j.Inputs.EnteredPrecipitation = 12.5;
    WriteText(JournalPath(), JournalText(j));
    SaveJournal back;
    ASSERT_TRUE(ParseJournal(Out(JournalFileName), back));
    j.Inputs.EnteredPrecipitation = AtoR(std::string(MaxPrecipEntryLength, '9'));
    SaveJournal largest;
    EXPECT_TRUE(ParseJournal(JournalText(j), largest));
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(dir / (std::string(JournalFileName) + ".bad")));
    EXPECT_FALSE(Exists(second));
    const std::vector<std::string> lines = Lines(Out("out/home_20190504.txt"));
    ASSERT_EQ(lines.size(), 2u) << Out("out/home_20190504.txt");
    // The line is cut at its bound; the history keeps the whole sky.
    EXPECT_TRUE(lines[1].starts_with("13:24," + sky.substr(0, 200))) << lines[1];
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
    const OSMHistoryBuffType& h = *OSMRoot.OSMLocations[1].History;
    ASSERT_EQ(h.EntryCnt, 2);
    EXPECT_EQ(h.Readings[1].Sky, sky);
    EXPECT_EQ(h.Readings[1].PR, "125");
}

// A journal the program wrote before it kept what a reading took still settles: the picture is
// read again with what it finds, and each line stands once.
TEST_F(ReadAgain, AJournalOfTheFormBeforeStillSettles) {
    const std::string second = TheSecondPictureRead(OwnSkyFile);
    TickStoppedAt("profile rewritten");
    std::string text = Out(JournalFileName);
    SaveJournal j;
    ASSERT_TRUE(ParseJournal(text, j));
    ASSERT_TRUE(j.WithInputs);
    EXPECT_EQ(j.Inputs.Sky, "Overcast");
    EXPECT_EQ(j.Inputs.EnteredPrecipitation, 2.5);
    EXPECT_TRUE(j.Inputs.PrecipitationInCm);
    // The fourth form ends with the marks: what the reading took is not there.
    const std::string inputs = "8:Overcast\n3:2.5\n1:1\n3:end\n";
    ASSERT_TRUE(text.starts_with("dalmir journal 5\n") && text.ends_with(inputs)) << text;
    text = "dalmir journal 4\n" + text.substr(17, text.size() - 17 - inputs.size()) + "3:end\n";
    SaveJournal older;
    ASSERT_TRUE(ParseJournal(text, older));
    EXPECT_FALSE(older.WithInputs);
    EXPECT_TRUE(older.Marked);
    WriteText(dir / JournalFileName, text);

    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(dir / JournalFileName));
    TheLastPicture();
    for (const char* file : {"out/home_20190504.txt", "Home-Observations_2019-05.txt",
                             "out/beach.txt", "Beach-Observations_2019-05.txt"}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> lines = Lines(Out(file));
        ASSERT_EQ(lines.size(), 3u) << Out(file);
        // Its own sky file is still there: the sky is the same, the amount is not known.
        EXPECT_NE(lines[1].find(",Overcast,"), std::string::npos) << lines[1];
    }
}

} // namespace
