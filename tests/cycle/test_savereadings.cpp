/*
 * These tests drive ReadingCycle::SaveOSMReadings and LoadHistoryFromReadings over the global
 * OSMRoot and Readings, which ResetLiveState clears before each test. A save appends the
 * location's formatted line to its observation file and to a monthly file per location. It also
 * writes dalmir.ini and, depending on the SaveGood, SaveBad, bad, EC and ShowEC flags, a copy of
 * the picture. With UseHistory on, it writes history.txt and pushes the readings into each
 * location's history buffer. That buffer keeps the newest entry at index 1 and shifts older ones
 * down.
 */
#include "cycle/historypush.h"
#include "model/jpegio.h"
#include "scanfixture.h"
#include "support/zefdatetime.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace cycletest;

namespace {

class SaveReadings : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLiveState();
        AddLocation("Home", "%Time% %Te-H%", "obs.txt");
        AddReading(1, "Te-H", 21.5, "215", "21.5");
        Jpg = MakePicture(40, 30, Rgb{200, 200, 200});
        // The time is the date plus 13 h 25 min in seconds (46800 + 1500 = 48300). It shows up as
        // 20190504_1325 in the picture names and as 13:25 through %Time%.
        Readings.RDate = PCtoD("2019-05-04") + 13 * 3600 + 25 * 60;
    }
    std::vector<std::string> Files() { return dir.Names(); }

    ScratchFolder dir;
    FakeWindow window;
    ReadingCycle cycle{window, FixedNoon, nullptr, dir.Str()};
};

// Read from the table: a bad picture with SaveBad on is copied as Reject, even with SaveGood off.
// A bad picture with SaveBad off falls to SaveGood, and is copied as EC when both EC and ShowEC
// are set, or as Good otherwise. With SaveGood off and the picture not bad, nothing is copied.
TEST_F(SaveReadings, PictureCopyFollowsTheFlags) {
    struct Case {
        bool saveGood, saveBad, bad, ec, showEC;
        const char* copy; // empty: none
    };
    const Case cases[] = {
        {false, false, true, true, true, ""},
        {true, true, true, false, false, "Home_Reject-20190504_1325.jpg"},
        {false, true, true, false, false, "Home_Reject-20190504_1325.jpg"},
        {false, true, false, true, true, ""},
        {true, false, true, true, true, "Home_EC-20190504_1325.jpg"},     // bad, but SaveBad off
        {true, false, false, true, false, "Home_Good-20190504_1325.jpg"}, // EC needs ShowEC
        {true, false, false, false, false, "Home_Good-20190504_1325.jpg"},
    };
    // The folder is emptied for each case, so a copy from an earlier case is never counted.
    for (const Case& c : cases) {
        for (const std::string& f : Files())
            std::filesystem::remove(dir.Path() / f);
        OSMRoot.SaveGood = c.saveGood;
        OSMRoot.SaveBad = c.saveBad;
        OSMRoot.OSMLocations[1].ShowEC = c.showEC;
        cycle.BadGlobal = c.bad;
        cycle.ECGlobal = c.ec;
        cycle.SaveOSMReadings();
        // Every case writes the observation file, the month file and the profile; only the picture
        // copy differs.
        std::vector<std::string> expected{"Home-Observations_2019-05.txt", "dalmir.ini", "obs.txt"};
        // An empty copy string, whose first character is the terminator, means no copy is
        // expected.
        if (*c.copy) expected.push_back(c.copy);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Files(), expected) << c.saveGood << c.saveBad << c.bad << c.ec << c.showEC;
    }
}

// The 300 letters come before the code, so the cut at 255 characters drops the value entirely in
// both files.
TEST_F(SaveReadings, LinesAreCutAfter255CharactersInBothFiles) {
    OSMRoot.OSMLocations[1].OutputDefinition = std::string(300, 'a') + "%Te-H%";
    cycle.SaveOSMReadings();
    EXPECT_EQ(ReadText(dir / "obs.txt"), std::string(255, 'a') + "\n");
    EXPECT_EQ(ReadText(dir / "Home-Observations_2019-05.txt"), std::string(255, 'a') + "\n");
}

// An empty definition still writes a line, and the second save appends a second one.
TEST_F(SaveReadings, AnEmptyDefinitionWritesAnEmptyLine) {
    OSMRoot.OSMLocations[1].OutputDefinition = "";
    cycle.SaveOSMReadings();
    cycle.SaveOSMReadings();
    EXPECT_EQ(ReadText(dir / "obs.txt"), "\n\n");
}

// Home's line uses %Time% (13:25) and Beach's uses %sTime% (1325). Each monthly file holds only
// its own location's line.
TEST_F(SaveReadings, LocationsAreSavedInOrderAndPushedOnlyWithTheHistory) {
    // Both locations append to one observation file: A's line comes first.
    AddLocation("Beach", "B %sTime% %Te-B% %Te-H%", "obs.txt");
    AddReading(2, "Te-B", 9.5, "95", "9.5");
    // history.txt and the buffer entries appear only in the run with UseHistory on.
    for (const bool useHistory : {false, true}) {
        SCOPED_TRACE(useHistory);
        for (const std::string& f : Files())
            std::filesystem::remove(dir.Path() / f);
        OSMRoot.UseHistory = useHistory;
        cycle.SaveOSMReadings();
        EXPECT_EQ(ReadText(dir / "obs.txt"), "13:25 215\nB 1325 95 215\n");
        EXPECT_EQ(ReadText(dir / "Home-Observations_2019-05.txt"), "13:25 215\n");
        EXPECT_EQ(ReadText(dir / "Beach-Observations_2019-05.txt"), "B 1325 95 215\n");
        EXPECT_EQ(Exists(dir / "history.txt"), useHistory);
        for (int L = 1; L <= 2; ++L)
            EXPECT_EQ(OSMRoot.OSMLocations[L].History->EntryCnt, useHistory ? 1 : 0) << L;
    }
    // After the loop, whose last run used the history, Beach's newest entry holds its Te-B value
    // and the reading time.
    EXPECT_EQ(OSMRoot.OSMLocations[2].History->Readings[1].Temp, "95");
    EXPECT_EQ(OSMRoot.OSMLocations[2].History->Readings[1].Time, Readings.RDate);
}

class HistoryPush : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLiveState();
        AddLocation("Home");
        Readings.RDate = 1000;
    }
    OSMHistoryBuffType& H() { return *OSMRoot.OSMLocations[1].History; }
};

// Each code fills its field, and the Idx fields record which reading filled it. WV-H, the third
// reading, overwrites WS-H, so IdxWV is 3. " Hu -H", the ninth, is read as Hu-H, so IdxHX is 9.
// "te-H" matches nothing. BP, which no reading fills, stays empty with MaBP false.
TEST_F(HistoryPush, FieldCodesFillTheirFieldsAndTheLaterValueWins) {
    AddReading(1, "Te-H", 1, "10");
    AddReading(1, "WS-H", 2, "20");
    AddReading(1, "WV-H", 3, "30"); // the same field as WS: the later one wins
    AddReading(1, "WB-H", 4, "270");
    AddReading(1, "Pr-H", 5, "5").MPrecipUnit = "c";
    AddReading(1, "Obs-H", INIL, "Sunny, Fog");
    AddReading(1, "Sun-H", 5, "5");
    AddReading(1, "te-H", 6, "99");   // codes are case-sensitive
    AddReading(1, " Hu -H", 7, "40"); // the code loses its blanks
    LoadHistoryFromReadings(1);
    const OSMHistoryReadingsType& r = H().Readings[1];
    EXPECT_EQ(H().EntryCnt, 1);
    EXPECT_EQ(r.Time, 1000);
    EXPECT_FALSE(r.Changed);
    EXPECT_EQ(r.Temp, "10");
    EXPECT_EQ(r.WV, "30");
    EXPECT_EQ(H().IdxWV, 3);
    EXPECT_EQ(r.WB, "270");
    EXPECT_TRUE(H().MaWB);
    EXPECT_EQ(r.PR, "5");
    EXPECT_EQ(r.PRU, "c");
    EXPECT_EQ(r.Sky, "Sunny, Fog");
    EXPECT_EQ(r.Sun, "5");
    EXPECT_EQ(r.HX, "40");
    EXPECT_EQ(H().IdxHX, 9);
    EXPECT_FALSE(H().MaBP);
    EXPECT_EQ(r.BP, "");
}

// With MaxReadings entries, the new reading takes index 1, "1" moves to 2, and the last slot holds
// MaxReadings-1. The oldest value is dropped, and the count stays at MaxReadings.
TEST_F(HistoryPush, AFullBufferDropsItsOldestReading) {
    AddReading(1, "Te-H", 1, "new");
    H().EntryCnt = MaxReadings;
    for (int i = 1; i <= MaxReadings; ++i)
        H().Readings[i].Temp = std::to_string(i);
    LoadHistoryFromReadings(1);
    EXPECT_EQ(H().EntryCnt, MaxReadings);
    EXPECT_EQ(H().Readings[1].Temp, "new");
    EXPECT_EQ(H().Readings[2].Temp, "1");
    EXPECT_EQ(H().Readings[MaxReadings].Temp, std::to_string(MaxReadings - 1));
}

// Three entries become four, with the new one first. Slot 5 keeps the Time of -1 that an unused
// slot has.
TEST_F(HistoryPush, APartlyFilledBufferKeepsItsReadingsInOrder) {
    AddReading(1, "Te-H", 1, "new");
    H().EntryCnt = 3;
    for (int i = 1; i <= 3; ++i)
        H().Readings[i].Temp = std::to_string(i);
    LoadHistoryFromReadings(1);
    EXPECT_EQ(H().EntryCnt, 4);
    const char* expected[] = {"new", "1", "2", "3"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(H().Readings[i].Temp, expected[i - 1]) << i;
    EXPECT_EQ(H().Readings[5].Time, -1);
}

// With no readings for the location, no entry is pushed.
TEST_F(HistoryPush, ALocationWithoutValuesStoresNothing) {
    LoadHistoryFromReadings(1);
    EXPECT_EQ(H().EntryCnt, 0);
    EXPECT_EQ(H().Readings[1].Time, -1);
}

} // namespace
