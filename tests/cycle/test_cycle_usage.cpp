// The whole cycle in everyday use: Release One after Hold, folders left empty in the profile,
// a location name that holds a "/", and the location list after a reload.
#include "e2efixture.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"
#include "shared/workfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace cycletest;

namespace {

int Count(const std::vector<std::string>& lines, const std::string& start) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); }));
}

TEST_F(CycleE2E, ReleaseOneSavesEachPictureExactlyOnce) {
    OSMRoot.UseHistory = true;
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% %Te-H%";
    StoreAndLoadProfile();
    Drop("20190504_132000", "EST", Temperature(1.0));
    Tick(); // not held: read and saved at once

    Hold = true;
    Drop("20190504_132400", "EST", Temperature(2.0));
    // Right after Hold nothing was scanned while held: the step only takes the next picture.
    cycle.ReleaseOne();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:20 10\n");
    EXPECT_TRUE(cycle.HeldScanWaiting());
    Drop("20190504_132900", "EST", Temperature(3.0));
    cycle.ReleaseOne(); // saves 13:24, scans 13:29
    cycle.ReleaseOne(); // saves 13:29, finds no picture
    cycle.ReleaseOne(); // nothing waits, nothing is written
    EXPECT_FALSE(cycle.HeldScanWaiting());
    EXPECT_TRUE(Hold);

    const std::string expected = "13:20 10\n13:24 20\n13:29 30\n";
    EXPECT_EQ(Out("out/home_20190504.txt"), expected);
    EXPECT_EQ(Out("Home-Observations_2019-05.txt"), expected);
    EXPECT_EQ(Lines(Out("out/beach.txt")).size(), 3u);
    // Each picture once in the history of each of the two locations.
    const std::vector<std::string> history = Lines(Out("history.txt"));
    for (const char* time : {"13:20", "13:24", "13:29"})
        EXPECT_EQ(Count(history, std::string("2019-05-04@") + time + ","), 2) << time;
    EXPECT_EQ(Count(history, "2019-05-04@"), 6);
}

TEST_F(CycleE2E, APictureScannedWhileHeldIsSavedByTheNextReleaseOneEvenAfterARescan) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% %Te-H%";
    StoreAndLoadProfile();
    Hold = true;
    Drop("20190504_132400", "EST", Temperature(2.0));
    cycle.ReleaseOne();
    // Reprocess, as after changing a setting: the rescan saves nothing and the picture waits.
    cycle.ScanOSMData();
    EXPECT_FALSE(Exists(dir / "out/home_20190504.txt"));
    EXPECT_TRUE(cycle.HeldScanWaiting());
    cycle.ReleaseOne();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 20\n");

    // A rescan of a picture that was saved already does not make it wait again.
    cycle.ScanOSMData();
    cycle.ReleaseOne();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 20\n");
}

TEST_F(CycleE2E, ReleasingTheRecordsSavesTheWaitingPictureFirstAndOnce) {
    OSMRoot.UseHistory = true;
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% %Te-H%";
    StoreAndLoadProfile();
    Hold = true;
    const std::string pic = Drop("20190504_132400", "EST", Temperature(2.0));
    cycle.ReleaseOne();
    ASSERT_TRUE(Exists(pic)) << "kept until its readings are saved";
    // What a reload and the exit do to the tree.
    ReloadProfile();
    EXPECT_FALSE(Exists(pic));
    EXPECT_FALSE(cycle.HeldScanWaiting());
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 20\n");
    EXPECT_EQ(Out("Home-Observations_2019-05.txt"), "13:24 20\n");
    EXPECT_EQ(Lines(Out("out/beach.txt")).size(), 1u);
    EXPECT_EQ(Count(Lines(Out("history.txt")), "2019-05-04@13:24,"), 2);
    EXPECT_EQ(OSMRoot.OSMLocations[1].History->EntryCnt, 1) << "the reloaded history has it";
    EXPECT_NE(Log().find("INFO: The readings of the picture scanned while held are saved"),
              std::string::npos);
    // Never twice: the next Release One and the next release find nothing waiting.
    cycle.ReleaseOne();
    ReloadProfile();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 20\n");
}

TEST_F(CycleE2E, APictureScannedWhileHeldIsReadAgainWhenTheProgramStopsBeforeItsSave) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% %Te-H%";
    StoreAndLoadProfile();
    Hold = true;
    const std::string pic = Drop("20190504_132400", "EST", Temperature(2.0));
    cycle.ReleaseOne();
    ASSERT_TRUE(cycle.HeldScanWaiting());
    TickAfterAPowerCut();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 20\n");
    EXPECT_FALSE(Exists(pic));
}

// Beach's Pr-B reads the wind speed field as a differential value.
camsim::demo::Readings Wind(double speed) {
    camsim::demo::Readings r;
    r.WindSpeed = speed;
    return r;
}

enum class Rescan { Reprocess, AfterSettings, AfterReload };

class HeldRise : public CycleE2E, public ::testing::WithParamInterface<Rescan> {
protected:
    void BuildProfile() override {
        CycleE2E::BuildProfile();
        OSMRoot.UseHistory = true;
        OSMRoot.OSMLocations[2].OutputDefinition = "%Time% %Pr-B%";
    }
    void RescanAsTheUserDoes() {
        switch (GetParam()) {
        case Rescan::Reprocess:
            break;
        case Rescan::AfterSettings: {
            // The navigator's working copy, saved back unchanged.
            OSMRootType navigator;
            InitOSMRoot(navigator, true);
            XferOSM(OSMRoot, navigator, true);
            XferOSM(navigator, OSMRoot, true);
            ReleaseOSMRoot(navigator);
            break;
        }
        case Rescan::AfterReload:
            ReloadProfile();
            break;
        }
        cycle.ScanOSMData();
    }
    const OSMValueType& PrB() { return OSMRoot.OSMLocations[2].OSMValues[4]; }
};

TEST_P(HeldRise, ARescanOfAHeldPictureRisesFromTheSameLastReading) {
    StoreAndLoadProfile();
    Drop("20190504_132000", "EST", Wind(5));
    Tick(); // a rise of 5 from the profile's 0
    Hold = true;
    Drop("20190504_132400", "EST", Wind(8));
    cycle.ReleaseOne();                  // scans 13:24, a rise of 3, and holds its readings
    ASSERT_EQ(PrB().SValue.str(), "30"); // a differential value is written tenfold

    RescanAsTheUserDoes();
    RescanAsTheUserDoes();
    EXPECT_EQ(PrB().SValue.str(), "30") << "a rescan shows the picture's rise";
    EXPECT_EQ(PrB().Diff_Last, 8.0);
    cycle.ReleaseOne();
    EXPECT_EQ(Out("out/beach.txt"), "13:20 50\n13:24 30\n");
    const std::vector<std::string> history = Lines(Out("history.txt"));
    EXPECT_EQ(Count(history, "2019-05-04@13:24,"), 2);
    EXPECT_NE(ReadText(dir / "dalmir.ini").find("LastValue 8.0"), std::string::npos);

    // The next picture rises from 13:24's reading.
    Drop("20190504_132900", "EST", Wind(10));
    cycle.ReleaseOne();
    cycle.ReleaseOne();
    EXPECT_EQ(Out("out/beach.txt"), "13:20 50\n13:24 30\n13:29 20\n");
}

INSTANTIATE_TEST_SUITE_P(Rescans, HeldRise,
                         ::testing::Values(Rescan::Reprocess, Rescan::AfterSettings,
                                           Rescan::AfterReload));

TEST_F(HeldRise, ARescanStartsNoSecondRainForThePicture) {
    StoreAndLoadProfile();
    Hold = true;
    Drop("20190504_132400", "EST", Wind(8));
    cycle.ReleaseOne(); // a rise of 8: "Rain" for four pictures
    ASSERT_EQ(CurrentExtraSky, "Rain");
    // Release One saves it and takes the extra sky file that came meanwhile.
    WriteText(dir / "in/ExtraSky.txt", "Fog\n10\n");
    cycle.ReleaseOne();
    ASSERT_EQ(CurrentExtraSky, "Fog");
    cycle.ScanOSMData();
    EXPECT_EQ(CurrentExtraSky, "Fog");
    EXPECT_EQ(ExtraSkyCount, 10);
    EXPECT_EQ(PrB().SValue.str(), "80");
}

TEST_F(HeldRise, ASettingsChangeOfTheLastReadingIsTheOneTheRescanRisesFrom) {
    StoreAndLoadProfile();
    Hold = true;
    Drop("20190504_132400", "EST", Wind(8));
    cycle.ReleaseOne();
    ASSERT_EQ(PrB().SValue.str(), "80");
    // The value's Last Value box, saved in the settings.
    OSMRoot.OSMLocations[2].OSMValues[4].Diff_Last = 6.0;
    cycle.ScanOSMData();
    EXPECT_EQ(PrB().SValue.str(), "20");
    cycle.ReleaseOne();
    EXPECT_EQ(Out("out/beach.txt"), "13:24 20\n");
}

TEST_F(CycleE2E, PicturesOfTheDaysFirstMinuteCountInTodaysStatistics) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time%";
    StoreAndLoadProfile();
    now = {2019, 5, 4, 23, 59, 50, 0};
    Drop("20190504_235900", "EST");
    Tick();
    ASSERT_EQ(MasterStats[1].TodayStats.ImageScans, 1);
    now = {2019, 5, 5, 0, 0, 1, 0};
    Drop("20190505_000000", "EST");
    Tick();
    for (int s = 0; s < 4; ++s) {
        Drop("20190505_00000" + std::to_string(s + 1), "EST");
        Tick();
        now.Second += 4;
    }
    EXPECT_EQ(Lines(Out("out/home_20190505.txt")).size(), 5u);
    EXPECT_EQ(MasterStats[1].TodayStats.ImageScans, 5);
    EXPECT_EQ(MasterStats[1].TodayStats.GoodImages, 5);
    EXPECT_EQ(MasterStats[2].TodayStats.ImageScans, 5);
    EXPECT_EQ(MasterStats[1].RunStats.ImageScans, 6);
}

TEST_F(CycleE2E, EmptyFoldersAreTheWorkingFolder) {
    // The program's own way: the base is the current folder, named ".".
    const CurrentFolder here(dir.Str());
    cycle.SetBasePath(".");
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% %Te-H% %Obs-B%";
    OSMRoot.OSMLocations[2].OutputDefinition = "%Time%";
    StoreAndLoadProfile();
    // A hand-edited profile with the three folders given empty.
    std::string profile = ReadText(dir / "dalmir.ini");
    const std::pair<std::string, std::string> emptied[] = {{"InputPath in\n", "InputPath\n"},
                                                           {"OutputPath out\n", "OutputPath\n"},
                                                           {"SkyPath sky\n", "SkyPath\n"}};
    for (const auto& [given, empty] : emptied) {
        const std::size_t at = profile.find(given);
        ASSERT_NE(at, std::string::npos) << given;
        profile.replace(at, given.size(), empty);
    }
    WriteText(dir / "dalmir.ini", profile);
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    ASSERT_TRUE(LoadOSMProfile().Ok());
    ASSERT_EQ(OSMRoot.InputPath, "");
    ASSERT_EQ(OSMRoot.OutputPath, "");
    ASSERT_EQ(OSMRoot.SkyPath, "");

    const std::string pic = Drop("20190504_132400", "EST", Temperature(2.0));
    std::filesystem::rename(pic, dir / std::filesystem::path(pic).filename().string());
    WriteText(dir / "sky_2019-05-04_1322.txt", "Hazy\n");
    Tick();

    EXPECT_EQ(Out("home_20190504.txt"), "13:24 20 Hazy, Rain\n");
    EXPECT_EQ(Out("beach.txt"), "13:24\n");
    EXPECT_FALSE(Exists(dir / "sky_2019-05-04_1322.txt")) << "the sky file is consumed";
    EXPECT_FALSE(Exists(dir / std::filesystem::path(pic).filename().string()));
    // Nothing went to the root of the file system; clean up should the mend ever go.
    for (const char* name : {"/home_20190504.txt", "/beach.txt"}) {
        EXPECT_FALSE(Exists(name)) << name;
        std::error_code ec;
        if (Exists(name)) std::filesystem::remove(name, ec);
    }
}

TEST_F(CycleE2E, ALocationNameWithASlashKeepsItsFilesInTheWorkingFolder) {
    OSMRoot.SaveGood = true;
    OSMRoot.OSMLocations[1].Name = "Home/Roof";
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% %Te-H%";
    StoreAndLoadProfile();
    ASSERT_EQ(OSMRoot.OSMLocations[1].Name.str(), "Home/Roof") << "the name is read as it stands";

    Drop("20190504_132400", "EST", Temperature(2.0));
    Tick();
    Drop("20190504_132900", "EST", Temperature(3.0));
    Tick();
    EXPECT_EQ(Out("Home_Roof-Observations_2019-05.txt"), "13:24 20\n13:29 30\n");
    EXPECT_TRUE(Exists(dir / "Home_Roof_Good-20190504_1324.jpg"));
    EXPECT_TRUE(Exists(dir / "Home_Roof_Good-20190504_1329.jpg"));
    EXPECT_FALSE(Exists(dir / "Home")) << "no subfolder is made or written into";
    EXPECT_EQ(window.Status, "Status: Idle") << "every file was written";
    // Warned when the profile was read, not at every picture.
    const std::vector<std::string> log = Lines(Log());
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.find("WARNING:") != std::string::npos &&
                                       l.find("\"Home/Roof\"") != std::string::npos;
                            }),
              1);
    // The rewritten profile keeps the name as the user wrote it.
    EXPECT_NE(ReadText(dir / "dalmir.ini").find("Location Home/Roof\n"), std::string::npos);
}

TEST_F(CycleE2E, AReloadFillsTheLocationListAgain) {
    StoreAndLoadProfile();
    cycle.LocNo = 2;
    OSMRoot.OSMLocations[1].Name = "Garden";
    AddLocation("Roof", "%Time%", "roof.txt");
    ASSERT_TRUE(WriteOSMProfile(OSMRoot, dir.Str()));
    WriteText(dir / "in/RELOAD", "");
    Tick();
    EXPECT_EQ(window.LocationList, (std::vector<std::string>{"Garden", "Beach", "Roof"}));
    EXPECT_EQ(int(cycle.LocNo), 2);

    // A location the profile no longer has is not shown: the first one is.
    cycle.LocNo = 3;
    OSMRoot.LocationsCnt = 1;
    ASSERT_TRUE(WriteOSMProfile(OSMRoot, dir.Str()));
    WriteText(dir / "in/RELOAD", "");
    Tick();
    EXPECT_EQ(window.LocationList, std::vector<std::string>{"Garden"});
    EXPECT_EQ(int(cycle.LocNo), 1);
}

} // namespace
