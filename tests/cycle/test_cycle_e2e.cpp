/*
 * End-to-end tests of the reading cycle in the CycleE2E fixture's temporary folder, with two
 * locations, Home and Beach, that both read the simulated demo console. Each test shapes the
 * profile tree and then calls StoreAndLoadProfile, so the cycle runs on what the profile file
 * holds. It then drops camera pictures and control files (RELOAD, SHUTDOWN, ExtraSky.txt) into the
 * input folder and calls Tick, which moves the clock one second and runs one timer step. Edits to
 * OSMRoot made after StoreAndLoadProfile are live-tree edits: a RELOAD replaces them with the
 * file's contents.
 */
#include "e2efixture.h"

#include "model/historyfile.h"
#include "model/ocrxfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace cycletest;

namespace {

// Sets all five console fields, where the fixture's Temperature and Gauge helpers set only one.
camsim::demo::Readings Console(double te, int rh, double bp, int ws, int wb) {
    camsim::demo::Readings r;
    r.Temperature = te;
    r.Humidity = rh;
    r.Pressure = bp;
    r.WindSpeed = ws;
    r.WindBearing = wb;
    return r;
}

// The colour at the middle of the status square of a saved copy, roughly (the
// copy is a JPEG).
bool SquareIs(const std::string& copy, Rgb expected) {
    // A missing or unreadable copy returns false, so the caller's EXPECT_TRUE fails instead of the
    // helper aborting.
    Picture p;
    if (!LoadJpegFile(copy, p).Ok) return false;
    const Rgb c = PixelAt(p, 10, 10);
    // Each channel may differ by up to 39, because JPEG compression shifts the flat colour of the
    // square.
    auto near = [](int a, int b) { return std::abs(a - b) < 40; };
    return near(c.R, expected.R) && near(c.G, expected.G) && near(c.B, expected.B);
}

TEST_F(CycleE2E, TwoLocationsWriteTheirLinesArchivesCopyHistoryAndProfile) {
    // SaveGood keeps a copy of each good picture, named Home_Good-<stamp>.jpg; UseHistory makes
    // the cycle keep history.txt.
    OSMRoot.SaveGood = true;
    OSMRoot.UseHistory = true;
    StoreAndLoadProfile();
    // The sky file is stamped 13:22 and the picture 13:24, both inside the same five-minute slot.
    // Only its first line, "Cloudy", reaches the output.
    WriteText(dir / "sky/sky_2019-05-04_1322.txt", "Cloudy\nsecond line\n");
    // Te-H and BP-H are Mul10, so -12.3 is written as -123 and 1013.2 as 10132.
    const std::string pic = Drop("20190504_132400", "EST", Console(-12.3, 100, 1013.2, 12, 270));

    Tick();
    EXPECT_FALSE(Exists(pic)) << "the picture is deleted after its cycle";
    EXPECT_FALSE(Exists(dir / "sky/sky_2019-05-04_1322.txt")) << "the sky file is consumed";
    // Cp-H copies Te-B, which is scanned after it: a fresh value's 0. The
    // differential Pr-B starts from 0, so its first reading rises: Rain.
    EXPECT_EQ(Out("out/home_20190504.txt"),
              "2019-05-04 13:24,-123,100,10132,12,270,0,Cloudy, Rain\n");
    // DP-B reads Te-H and RH-H of this picture (saturated air: the temperature).
    EXPECT_EQ(Out("out/beach.txt"), "201905041324,-12,-123,120,m\n");
    EXPECT_EQ(Out("Home-Observations_2019-05.txt"), Out("out/home_20190504.txt"));
    EXPECT_EQ(Out("Beach-Observations_2019-05.txt"), Out("out/beach.txt"));
    EXPECT_TRUE(SquareIs(dir / "Home_Good-20190504_1324.jpg", Colours::Green));
    // Every text of one cycle is recorded in order, ending back at Idle.
    EXPECT_EQ(
        window.StatusHistory,
        (std::vector<std::string>{"Status:  Checking...", "Status: Image found...",
                                  "Status: Extracting Data - Please Wait...", "Status: Idle"}));
    // The cycle pauses once after each picture search.
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(window.PictureCommandsEnabled);

    // The second picture: the copy now carries the previous picture's Te-B.
    Drop("20190504_132900", "EST", Console(8.5, 60, 998.0, 15, 90));
    Tick();
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).at(1),
              "2019-05-04 13:29,85,60,9980,15,90,-12,Cloudy, Rain");
    // Pr-B is differential: 15 minus the previous 12 gives 3, written as 30, just as the first
    // picture's 12 minus 0 was written as 120.
    EXPECT_EQ(Lines(Out("out/beach.txt")).at(1), "201905041329,9,11,30,m");

    // history.txt holds both pushes, newest first; the profile keeps the
    // differential value's last raw reading.
    const std::vector<std::string> history = Lines(Out("history.txt"));
    ASSERT_GE(history.size(), 6u);
    EXPECT_EQ(history[0], "Home");
    EXPECT_EQ(history[3], "2");
    // The entries follow newest first: the 13:29 push comes before the 13:24 one.
    EXPECT_EQ(history[4], "2019-05-04@13:29,85,9980,,60,15,90,,,,,,");
    EXPECT_EQ(history[5], "2019-05-04@13:24,-123,10132,,100,12,270,,,,,,");
    // The tree is read back from disk to show that Diff_Last and the history were saved, not only
    // held in memory.
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    ASSERT_TRUE(LoadOSMProfileNew(dir / "dalmir.ini").Ok());
    // The last raw wind reading is kept, so the next start takes its difference from 15.
    EXPECT_DOUBLE_EQ(FindOSMValueByFullName("Pr-B").Diff_Last, 15);
    EXPECT_EQ(OSMRoot.OSMLocations[2].History->EntryCnt, 2);
    EXPECT_EQ(OSMRoot.OSMLocations[2].History->Readings[1].Sky, "Cloudy, Rain");
    EXPECT_EQ(OSMRoot.OSMLocations[2].History->Readings[1].PRU, "m");
}

// Only EDT is shifted back an hour: 00:19 on the 5th becomes 23:19 on the 4th. That time picks the
// 2317 sky file of the 4th and leaves the file of the 5th in place.
TEST_F(CycleE2E, EdtPictureJustAfterMidnightBelongsToThePreviousDay) {
    StoreAndLoadProfile();
    WriteText(dir / "sky/sky_2019-05-04_2317.txt", "Clear\n");
    WriteText(dir / "sky/sky_2019-05-05_0017.txt", "Wrong day\n");
    Drop("20190505_001900", "EDT", Console(1.5, 50, 1000.0, 0, 0));
    Tick();
    EXPECT_EQ(Out("out/home_20190504.txt").substr(0, 17), "2019-05-04 23:19,");
    EXPECT_NE(Out("out/home_20190504.txt").find(",Clear\n"), std::string::npos);
    EXPECT_TRUE(Exists(dir / "sky/sky_2019-05-05_0017.txt"));
    EXPECT_TRUE(Exists(dir / "Home-Observations_2019-05.txt"));
}

TEST_F(CycleE2E, EachPictureReadsTheSkyFileOfItsFiveMinutes) {
    struct Case {
        const char* stamp;
        const char* zone;
        const char* skyFile;
    };
    // Each case writes only its own sky file, so the table shows which minute a picture accepts
    // within its five-minute slot. For example, 12:34 reads 1232, and EDT 23:34 is shifted to
    // 22:34 and reads 2232.
    const Case cases[] = {
        {"20190504_123000", "EST", "sky_2019-05-04_1230.txt"},
        {"20190504_123400", "EST", "sky_2019-05-04_1232.txt"},
        {"20190504_123500", "EST", "sky_2019-05-04_1235.txt"},
        {"20190504_123900", "EST", "sky_2019-05-04_1237.txt"},
        {"20190504_233400", "EDT", "sky_2019-05-04_2232.txt"},
        {"20190504_233400", "CDT", "sky_2019-05-04_2332.txt"}, // only EDT shifts
    };
    StoreAndLoadProfile();
    int n = 0;
    for (const Case& c : cases) {
        const std::string text = "sky " + std::to_string(++n);
        WriteText(dir / (std::string("sky/") + c.skyFile), text + "\n");
        Drop(c.stamp, c.zone);
        Tick();
        // CurrentSky is the cycle's global sky text, checked after each picture.
        EXPECT_EQ(CurrentSky, text) << c.stamp << c.zone;
        EXPECT_FALSE(Exists(dir / (std::string("sky/") + c.skyFile)));
    }
    // Without its sky file a picture keeps the sky in force.
    Drop("20190504_124400", "EST");
    Tick();
    EXPECT_EQ(CurrentSky, "sky " + std::to_string(n));
}

// Archive files follow each picture's month: 23:59 on May 31 and 00:04 on June 1 go to separate
// files. beach.txt has no date in its name, so it collects both lines.
TEST_F(CycleE2E, ArchivesFollowTheMonthOfEachPicture) {
    StoreAndLoadProfile();
    Drop("20190531_235900", "EST");
    Tick();
    Drop("20190601_000400", "EST");
    Tick();
    EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")).size(), 1u);
    EXPECT_EQ(Out("Home-Observations_2019-05.txt").substr(0, 16), "2019-05-31 23:59");
    EXPECT_EQ(Out("Home-Observations_2019-06.txt").substr(0, 16), "2019-06-01 00:04");
    // The observation file name carries the date: a new file each day.
    EXPECT_TRUE(Exists(dir / "out/home_20190531.txt"));
    EXPECT_TRUE(Exists(dir / "out/home_20190601.txt"));
    EXPECT_EQ(Lines(Out("out/beach.txt")).size(), 2u);
}

// All of Home's values are tracked (BuildProfile sets Track), so a single failed character rejects
// the whole picture. The picture gets a red Reject copy and no Good copy.
TEST_F(CycleE2E, AFailedTrackedValueRejectsThePicture) {
    OSMRoot.SaveGood = true;
    OSMRoot.SaveBad = true;
    StoreAndLoadProfile();
    // The temperature's tens show a pattern no valid map knows.
    Drop("20190504_132400", "EST", Console(-12.3, 100, 1013.2, 12, 270),
         [](std::vector<camsim::CharCell>& cells) { cells[TeTens].Pattern = camsim::Top; });
    Tick();
    EXPECT_EQ(Out("out/home_20190504.txt"),
              "2019-05-04 13:24,nil,100,10132,12,270,0,Not Observed, Rain\n");
    EXPECT_TRUE(SquareIs(dir / "Home_Reject-20190504_1324.jpg", Colours::Red));
    EXPECT_FALSE(Exists(dir / "Home_Good-20190504_1324.jpg")) << "one copy only";
    EXPECT_EQ(MasterStats[1].TodayStats.BadImages, 1);
    EXPECT_EQ(MasterStats[2].TodayStats.GoodImages, 1) << "Beach tracks nothing";
    // The formula fed by the failed reading fails too.
    EXPECT_EQ(Out("out/beach.txt"), "201905041324,nil,nil,120,m\n");
}

TEST_F(CycleE2E, AVariantValidMapEntryIsErrorCorrection) {
    OSMRoot.SaveGood = true;
    OSMRoot.OSMLocations[1].ShowEC = true;
    // Wind speed units: a "7" with its upper left segment lit too is tolerated.
    const uint8_t variant = camsim::PatternOf('7') | camsim::UpperLeft;
    OSMCharacterType& units = OSMRoot.OSMLocations[1].OSMValues[4].OSMChars[3];
    // Walks down from the last entry, shifting each entry up one slot. When it reaches the "7"
    // entry, it puts the variant in the slot just above it and stops. So with ValidCnt entries,
    // the variant lands right after "7" and the lower entries stay where they are.
    for (int i = units.ValidCnt; i >= 1; --i) {
        units.OSMValidMaps[i + 1] = units.OSMValidMaps[i];
        if (units.OSMValidMaps[i].Output == "7") {
            units.OSMValidMaps[i + 1] = OSMValidMapType{variant, "7"};
            break;
        }
    }
    // The count is raised only after the shift, so the loop starts from the old last entry.
    ++units.ValidCnt;
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST", Console(20.0, 50, 1000.0, 17, 180),
         [&](std::vector<camsim::CharCell>& cells) { cells[WSFirst + 2].Pattern = variant; });
    Tick();
    EXPECT_EQ(Out("out/home_20190504.txt"),
              "2019-05-04 13:24,200,50,10000,17,180,0,Not Observed\n");
    // ShowEC makes the cycle keep an EC copy, with a fuchsia square. The reading still counts as
    // good, and the "7" is written as 17.
    EXPECT_TRUE(SquareIs(dir / "Home_EC-20190504_1324.jpg", Colours::Fuchsia));
    EXPECT_EQ(MasterStats[1].TodayStats.ECData, 1);
    EXPECT_EQ(MasterStats[1].TodayStats.GoodImages, 1);
    EXPECT_TRUE(OSMRoot.OSMLocations[1].ErrorCorrection);
}

TEST_F(CycleE2E, PersistenceCarriesTheLastGoodReadingOverFailures) {
    // With PersistIterations at 1, the output shows that the first two failed pictures still write
    // the last good -123 and the third writes nil. BadImages counts all three.
    OSMRoot.OSMLocations[1].OSMValues[1].PersistIterations = 1;
    OSMRoot.OSMLocations[1].OutputDefinition = "%Te-H%";
    StoreAndLoadProfile();
    auto failTens = [](std::vector<camsim::CharCell>& cells) {
        cells[TeTens].Pattern = camsim::Top;
    };
    Drop("20190504_130000", "EST", Console(-12.3, 100, 1013.2, 12, 270));
    Tick();
    for (const char* stamp : {"20190504_130500", "20190504_131000", "20190504_131500"}) {
        Drop(stamp, "EST", Console(-12.3, 100, 1013.2, 12, 270), failTens);
        Tick();
    }
    EXPECT_EQ(Out("out/home_20190504.txt"), "-123\n-123\n-123\nnil\n");
    EXPECT_EQ(MasterStats[1].TodayStats.BadImages, 3);
}

TEST_F(CycleE2E, RisingDifferentialValueStartsRainForFourPictures) {
    // Diff_Last is preset to 12, so the first picture's wind of 12 gives a difference of 0 and no
    // rain.
    OSMRoot.OSMLocations[2].OSMValues[4].Diff_Last = 12;
    OSMRoot.OSMLocations[1].OutputDefinition = "%Pr-B%|%Obs-B%";
    StoreAndLoadProfile();
    const int winds[] = {12, 15, 15, 15, 15, 15};
    int minute = 0;
    for (int w : winds) {
        // The stamps run from 1310 to 1335, one picture every five minutes; 10 + minute always
        // stays two digits.
        Drop("20190504_13" + std::to_string(10 + minute) + "00", "EST",
             Console(1.0, 50, 1000.0, w, 0));
        minute += 5;
        Tick();
    }
    // The rise of 3 at the second picture starts Rain. Rain stays on for four pictures and ends at
    // the sixth, where TurnOffAll(0) resets the fake window's duration to 20.
    EXPECT_EQ(Out("out/home_20190504.txt"), "0|Not Observed\n"
                                            "30|Not Observed, Rain\n"
                                            "0|Not Observed, Rain\n"
                                            "0|Not Observed, Rain\n"
                                            "0|Not Observed, Rain\n"
                                            "0|Not Observed\n");
    EXPECT_EQ(ExtraSkyCount, 0);
    EXPECT_EQ(window.SkyDuration, "20");
    EXPECT_EQ(window.TurnOffAllCalls, std::vector<int>{0});
}

// SHUTDOWN is handled before any picture search: the exit is called, the control file is consumed,
// the picture is left, and later ticks do nothing.
TEST_F(CycleE2E, ShutdownBeatsAPicture) {
    StoreAndLoadProfile();
    const std::string pic = Drop("20190504_132400", "EST");
    WriteText(dir / "in/SHUTDOWN", "");
    Tick();
    EXPECT_EQ(window.ExitCalls, 1);
    EXPECT_TRUE(cycle.Ended());
    EXPECT_FALSE(Exists(dir / "in/SHUTDOWN"));
    EXPECT_TRUE(Exists(pic));
    EXPECT_FALSE(Exists(dir / "out/home_20190504.txt"));
    EXPECT_EQ(pauses, 0) << "no picture search";
    Tick();
    EXPECT_TRUE(Exists(pic)) << "nothing runs after the shutdown";
}

TEST_F(CycleE2E, ReloadNowAndTheExtraSkyFileOnTheNextTick) {
    OSMRoot.OSMLocations[1].OutputDefinition = "reloaded %Te-H% %Obs-B%";
    OSMRoot.UseHistory = true;
    StoreAndLoadProfile();
    // These live edits are stale on purpose: the RELOAD on the first tick must replace them with
    // the stored definition and history setting.
    OSMRoot.OSMLocations[1].OutputDefinition = "stale";
    OSMRoot.UseHistory = false;
    const std::string pic = Drop("20190504_132400", "EST", Console(4.5, 10, 1000.0, 0, 0));
    WriteText(dir / "in/RELOAD", "");
    WriteText(dir / "in/ExtraSky.txt", "Fog\n3\n");

    // The tick that reloads does nothing else: ExtraSky.txt and the picture both wait.
    Tick();
    EXPECT_FALSE(Exists(dir / "in/RELOAD"));
    EXPECT_TRUE(Exists(dir / "in/ExtraSky.txt"));
    EXPECT_TRUE(Exists(pic));
    EXPECT_EQ(OSMRoot.OSMLocations[1].OutputDefinition, "reloaded %Te-H% %Obs-B%");
    EXPECT_TRUE(window.HistoryShown);

    Tick();
    EXPECT_FALSE(Exists(dir / "in/ExtraSky.txt"));
    EXPECT_TRUE(Exists(pic));
    EXPECT_EQ(CurrentExtraSky, "Fog");
    EXPECT_EQ(ExtraSkyCount, 3);
    EXPECT_EQ(window.LightUpCalls, std::vector<std::string>{"Fog"});
    // The cycle sets the duration field to 3 × 5 = 15 before lighting the toggle, and the fake
    // window's LightUp reads the count back from it: 15 / 5 = 3.
    EXPECT_EQ(window.SkyDuration, "15");

    Tick();
    EXPECT_FALSE(Exists(pic));
    EXPECT_EQ(Out("out/home_20190504.txt"), "reloaded 45 Not Observed, Fog\n");
    // Each picture read uses up one count, and the duration field follows it: 2 × 5 = 10.
    EXPECT_EQ(ExtraSkyCount, 2);
    EXPECT_EQ(window.SkyDuration, "10");
}

TEST_F(CycleE2E, AFailedReloadIsTriedAgainAndHoldsThePictures) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time%";
    StoreAndLoadProfile();
    // Moving the profile aside makes the RELOAD fail, and this leaves no dalmir.ini for a default
    // to be written over.
    std::filesystem::rename(dir / "dalmir.ini", dir / "aside.ini");
    const std::string pic = Drop("20190504_132400", "EST");
    WriteText(dir / "in/RELOAD", "");
    Tick();
    Tick();
    // A failed RELOAD is kept and tried again on each tick. Meanwhile it holds back the picture.
    EXPECT_TRUE(Exists(dir / "in/RELOAD"));
    EXPECT_TRUE(Exists(pic));
    EXPECT_FALSE(Exists(dir / "dalmir.ini")) << "no default profile is written in its place";
    EXPECT_NE(window.Status.find("Reload failed"), std::string::npos) << window.Status;
    EXPECT_NE(Log().find("ERROR: Reload failed"), std::string::npos);

    std::filesystem::rename(dir / "aside.ini", dir / "dalmir.ini");
    // The third tick reloads and removes RELOAD; only the fourth tick reads the picture.
    Tick();
    EXPECT_FALSE(Exists(dir / "in/RELOAD"));
    Tick();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24\n");
    EXPECT_EQ(window.Status, "Status: Idle");
}

// The profile is removed, so the RELOAD fails and stays pending; a later SHUTDOWN must still end
// the program.
TEST_F(CycleE2E, AShutdownIsSeenWhileAReloadIsPending) {
    StoreAndLoadProfile();
    std::filesystem::remove(dir / "dalmir.ini");
    WriteText(dir / "in/RELOAD", "");
    Tick();
    WriteText(dir / "in/SHUTDOWN", "");
    Tick();
    EXPECT_EQ(window.ExitCalls, 1);
    EXPECT_FALSE(Exists(dir / "in/SHUTDOWN"));
}

// SaveSource keeps the picture in the input folder, so the next tick reads it again and writes a
// second line.
TEST_F(CycleE2E, SaveSourceScansTheSamePictureAgain) {
    OSMRoot.SaveSource = true;
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% %Te-H%";
    StoreAndLoadProfile();
    const std::string pic = Drop("20190504_132400", "EST", Console(3.0, 1, 1.0, 1, 1));
    Tick();
    Tick();
    EXPECT_TRUE(Exists(pic));
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 30\n13:24 30\n");
}

TEST_F(CycleE2E, HoldLeavesEverythingWaiting) {
    StoreAndLoadProfile();
    const std::string pic = Drop("20190504_132400", "EST");
    WriteText(dir / "in/RELOAD", "");
    // While Hold is set, ticks still show the clock but consume nothing and do no picture search.
    // After two ticks the clock reads 13:30:02 and is shown without seconds.
    Hold = true;
    Tick();
    Tick();
    EXPECT_TRUE(Exists(pic));
    EXPECT_TRUE(Exists(dir / "in/RELOAD"));
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(window.Clock, "2019-05-04 @ 13:30");
}

TEST_F(CycleE2E, ReleaseOneSavesTheHeldPictureAndScansTheNext) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time%";
    StoreAndLoadProfile();
    Hold = true;
    Drop("20190504_132400", "EST");
    // A step while held scans and shows, but saves nothing.
    EXPECT_TRUE(cycle.CheckOSMData());
    EXPECT_FALSE(Exists(dir / "out/home_20190504.txt"));
    EXPECT_EQ(window.ReadingsShown, 1);
    // Release One: save the held results, then the next step.
    Drop("20190504_132900", "EST");
    // SaveOSMReadings writes the held results. The next step, still held, reads 13:29 without
    // writing it, so only the 13:24 line appears.
    cycle.SaveOSMReadings();
    EXPECT_TRUE(cycle.CheckOSMData());
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24\n");
}

// ---------------------------------------------------------------- mends

TEST_F(CycleE2E, AnUnreadablePictureIsSetAsideAndTheNextOneReadOnTheFollowingTick) {
    StoreAndLoadProfile();
    // The name follows the camera's naming pattern, but the content is plain text.
    const std::string bad = dir / "in/zqread20190504_132000EST.jpg";
    WriteText(bad, "this is no JPEG");
    // It does not begin as a JPEG does, so no writer can still make a picture of it: it is not
    // waited for.
    Tick();
    EXPECT_FALSE(Exists(bad));
    EXPECT_TRUE(Exists(bad + ".bad"));
    EXPECT_NE(window.Status.find("zqread20190504_132000EST.jpg"), std::string::npos)
        << window.Status;
    EXPECT_NE(Log().find("WARNING: Set aside"), std::string::npos);
    EXPECT_FALSE(Exists(dir / "out/home_20190504.txt"));

    const std::string good = Drop("20190504_132400", "EST");
    Tick();
    EXPECT_FALSE(Exists(good));
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u);
    // Reading a good picture also clears the earlier set-aside message.
    EXPECT_EQ(window.Status, "Status: Idle") << "a picture read puts the status line right";
    EXPECT_EQ(InputFiles(), std::vector<std::string>{"zqread20190504_132000EST.jpg.bad"});
}

TEST_F(CycleE2E, APictureOfAnotherSizeFailsTheBoxesOutsideIt) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Te-H%,%WB-H%";
    StoreAndLoadProfile();
    // A plain 200×150 picture: every box lying outside it fails, yet the picture is still
    // consumed.
    const Picture small = MakePicture(200, 150, Rgb{210, 210, 210});
    ASSERT_TRUE(SaveJpegFile(small, dir / "in/zqread20190504_132400EST.jpg").Ok);
    Tick();
    EXPECT_EQ(Out("out/home_20190504.txt"), "nil,nil\n");
    EXPECT_FALSE(Exists(dir / "in/zqread20190504_132400EST.jpg"));
}

TEST_F(CycleE2E, ExtraSkyCountsAreCappedAndTheFileConsumed) {
    struct Case {
        const char* text;
        int count;
        bool warned;
    };
    // Each row gives the file's text, the count it must yield and whether a warning is logged.
    // Spaces around the number are trimmed. Counts above 255 are capped at 255, and text, negative
    // or missing counts give 0. The duration field is always count × 5, for example 255 gives
    // "1275".
    const Case cases[] = {
        {"Snow\n7\n", 7, false},
        {"Snow\n 12 \n", 12, false},
        {"Snow\n300\n", 255, true},
        {"Snow\nlots\n", 0, true},
        {"Snow\n-3\n", 0, true},
        {"Snow\n", 0, true},
        {"Snow\n99999999999999999999\n", 255, true},
    };
    StoreAndLoadProfile();
    for (const Case& c : cases) {
        // The log is searched only past this size, so each case sees only its own warning.
        const std::size_t logBefore = Log().size();
        WriteText(dir / "in/ExtraSky.txt", c.text);
        Tick();
        EXPECT_FALSE(Exists(dir / "in/ExtraSky.txt")) << c.text;
        EXPECT_EQ(ExtraSkyCount, c.count) << c.text;
        EXPECT_EQ(CurrentExtraSky, "Snow");
        EXPECT_EQ(window.SkyDuration, std::to_string(c.count * 5));
        EXPECT_EQ(Log().find("WARNING: ExtraSky.txt", logBefore) != std::string::npos, c.warned)
            << c.text;
    }
}

TEST_F(CycleE2E, AnUnreadableControlFileIsSetAside) {
    StoreAndLoadProfile();
    // A folder named ExtraSky.txt cannot be read as a file. It is set aside as .bad, and the
    // picture waits for the next tick.
    std::filesystem::create_directories(dir.Path() / "in/ExtraSky.txt");
    const std::string pic = Drop("20190504_132400", "EST");
    Tick();
    EXPECT_TRUE(Exists(dir / "in/ExtraSky.txt.bad"));
    EXPECT_NE(Log().find("ExtraSky.txt"), std::string::npos);
    EXPECT_TRUE(Exists(pic));
    Tick();
    EXPECT_FALSE(Exists(pic)) << "the cycle goes on with the picture";
}

TEST_F(CycleE2E, AFailedSaveIsReportedAndWhatCanBeWrittenIsWritten) {
    OSMRoot.OutputPath = "no-such-folder";
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% %Te-H%";
    StoreAndLoadProfile();
    const std::string pic = Drop("20190504_132400", "EST", Console(2.0, 1, 1, 1, 1));
    Tick();
    // The lines wait, nothing of them is lost: the status line says why and what lifts it.
    const std::string folder = dir / "no-such-folder";
    // "2 line(s)" counts one line for Home and one for Beach, since both write to the missing
    // folder. The lines are kept in dalmir.waiting.
    EXPECT_NE(window.Status.find("2 line(s) waiting, nothing is lost: Home's lines for " + folder +
                                 "/home_20190504.txt (its folder " + folder +
                                 " cannot be reached: No such file or directory)"),
              std::string::npos)
        << window.Status;
    EXPECT_NE(window.Status.find("they are appended once it can be written"), std::string::npos)
        << window.Status;
    const std::string log = Log();
    EXPECT_NE(log.find("ERROR: cannot append to"), std::string::npos);
    EXPECT_NE(log.find("they are appended once it can be written; the first: 13:24 20"),
              std::string::npos);
    // The archives, and the profile, are still written; the picture is not read twice.
    EXPECT_EQ(Out("Home-Observations_2019-05.txt"), "13:24 20\n");
    EXPECT_TRUE(Exists(dir / "Beach-Observations_2019-05.txt"));
    EXPECT_FALSE(Exists(pic));
    EXPECT_TRUE(Exists(dir / "dalmir.waiting"));

    // The waiting lines land first, in order, as soon as the folder is there.
    std::filesystem::create_directories(dir.Path() / "no-such-folder");
    Drop("20190504_132900", "EST", Console(2.0, 1, 1, 1, 1));
    Tick();
    // The waiting 13:24 line is appended before the new 13:29 one, and dalmir.waiting is removed
    // once it is empty.
    EXPECT_EQ(Out("no-such-folder/home_20190504.txt"), "13:24 20\n13:29 20\n");
    EXPECT_EQ(Lines(Out("no-such-folder/beach.txt")).size(), 2u);
    EXPECT_EQ(window.Status, "Status: Idle");
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
}

TEST_F(CycleE2E, AStepThatBreaksABoundEndsAloneAndKeepsThePicture) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Te-H%";
    StoreAndLoadProfile();
    // A character that claims more valid-map entries than it can hold, none of
    // them matching.
    OSMCharacterType& ch = OSMRoot.OSMLocations[1].OSMValues[1].OSMChars[1];
    const OSMCharacterType kept = ch;
    for (OSMValidMapType& e : ch.OSMValidMaps)
        e = OSMValidMapType{254, "x"};
    // 101 claims more entries than the character holds. The step stops with an error, the picture
    // is kept and the status reports the step as not finished.
    ch.ValidCnt = 101;
    const std::string pic = Drop("20190504_132400", "EST");
    Tick();
    EXPECT_TRUE(Exists(pic));
    EXPECT_FALSE(Exists(dir / "out/home_20190504.txt"));
    EXPECT_NE(Log().find("ERROR: CheckOSMData(); the picture"), std::string::npos);
    EXPECT_NE(window.Status.find("Picture not finished"), std::string::npos) << window.Status;

    // Only the live tree is restored, with no reload, so the next tick reads the same picture
    // normally.
    ch = kept;
    Tick();
    EXPECT_FALSE(Exists(pic));
    EXPECT_EQ(Out("out/home_20190504.txt"), "215\n");
}

// The pressure read in millibars and written in inches of mercury, through the profile's
// "Convert" keyword; the inverse pair reads it back.
TEST_F(CycleE2E, PressureConvertsBetweenMillibarsAndInchesOfMercury) {
    // Worked pairs: BI with Mul100 turns 1016.2 mb into 30.01 inHg, written 3001. With Mul10,
    // 1007.8 mb becomes 29.8, written 298. IB turns 30.0 inHg into 1015.8 mb, written 10158.
    struct Case {
        const char* convert;
        bool mul100;
        double drawn;
        const char* written;
    } cases[] = {
        {"BI", true, 1016.2, "3001"}, // 30.01 inHg
        {"BI", false, 1007.8, "298"}, // 29.8 inHg
        {"IB", false, 30.0, "10158"}, // 1015.8 mb
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.convert + std::string(" ") + std::to_string(c.drawn));
        // Each case rebuilds the tree from scratch and deletes the old output, so the file holds
        // only this case's line.
        ResetLiveState();
        BuildProfile();
        OSMLocationType& home = OSMRoot.OSMLocations[1];
        home.OutputDefinition = "%BP-H%";
        OSMValueType& bp = home.OSMValues[3];
        bp.ConversionType = c.convert;
        bp.Mul10 = !c.mul100;
        bp.Mul100 = c.mul100;
        StoreAndLoadProfile();
        std::filesystem::remove(dir / "out/home_20190504.txt");
        Drop("20190504_132400", "EST", Console(20.0, 50, c.drawn, 0, 0));
        Tick();
        EXPECT_EQ(Out("out/home_20190504.txt"), c.written + std::string("\n"));
    }
}

} // namespace
