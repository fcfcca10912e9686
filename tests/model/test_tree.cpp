/*
 * Tests for the configuration tree's reset, release, bounds and text-length rules. The tree is a
 * root holding locations; each location holds a history of readings and values, and each value
 * holds characters with segments and valid-map entries. The fixture builds a whole tree before
 * each test and releases it after. Each Init function takes a children flag: with false it resets
 * the record's own fields and leaves most of its children, and with true it resets the children as
 * well. The remaining tests check that out-of-range or released records throw BoundError, that
 * long text is cut, and that stats resets work.
 */
#include "model/zqmutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TreeReset : public ::testing::Test {
protected:
    // The children flag true makes every location, value, history and character exist, which the
    // first test walks slot by slot.
    void SetUp() override { InitOSMRoot(root, true); }
    // Release may run on a root that a test has already released, because a double release is
    // allowed (see the release test below).
    void TearDown() override { ReleaseOSMRoot(root); }
    OSMRootType root;
};

TEST_F(TreeReset, FreshRootHasDefaultsAndACompleteTree) {
    EXPECT_EQ(root.InputPath, "./");
    EXPECT_EQ(root.OutputPath, "./");
    EXPECT_EQ(root.SkyPath, "./");
    EXPECT_EQ(root.WGetResultPath, "./");
    EXPECT_TRUE(root.ReportURL.empty());
    EXPECT_TRUE(root.LogAnnounce);
    EXPECT_EQ(root.LogDebugLevel, 0);
    EXPECT_EQ(root.NullObservation, "No Observation");
    EXPECT_EQ(root.SegOffs, 2);
    EXPECT_EQ(root.SegWidth, 3);
    EXPECT_EQ(root.LocationsCnt, 0);
    // Every slot is there whatever the counts say.
    for (int l = 1; l <= MaxLocations; ++l) {
        auto& loc = root.OSMLocations[l];
        // ASSERT stops this test before the History-> dereferences below, which throw BoundError
        // on a record that is not held.
        ASSERT_TRUE(loc.History.Held());
        EXPECT_EQ(loc.History->EntryCnt, 0);
        // Checking the top index shows that the reset filled the whole readings array with -1, not
        // only its first entries.
        EXPECT_EQ(loc.History->Readings[MaxReadings].Time, -1);
        for (int v = 1; v <= MaxValues; ++v) {
            ASSERT_TRUE(loc.OSMValues.Held(v));
            EXPECT_EQ(loc.OSMValues[v].CharsCnt, 0);
        }
    }
}

TEST_F(TreeReset, FreshValueAndCharacterDefaults) {
    // Value 16 and character 10 are the highest indices, since the bounds test shows that 17 and
    // 11 are refused.
    const OSMValueType& v = root.OSMLocations[2].OSMValues[16];
    EXPECT_EQ(v.MPrecipUnit, "m");
    EXPECT_EQ(v.Alignment, 'V');
    // Five doubles share the -30000.0 sentinel, while RValue and Diff_Last start at 0.
    for (double d : {v.MinValid, v.MaxValid, v.Ceiling, v.Floor, v.LastRValue})
        EXPECT_EQ(d, -30000.0);
    EXPECT_EQ(v.RValue, 0.0);
    EXPECT_EQ(v.Diff_Last, 0.0);
    const OSMCharacterType& c = v.OSMChars[10];
    EXPECT_EQ(c.Orientation, 'H');
    EXPECT_EQ(c.LCDCharType, ' ');
    for (int16_t a : {c.AutoX1, c.AutoY1, c.AutoX2, c.AutoY2})
        EXPECT_EQ(a, INIL);
    EXPECT_TRUE(c.Control.IsRel);
    EXPECT_FALSE(c.Control.IsCtrl);
    // Slot 100 is the last valid-map entry, since 101 is refused, so this checks that the fill
    // reaches the end.
    EXPECT_EQ(c.OSMValidMaps[100].Value, 255);
}

// A character reset without children keeps its segments but clears its valid-map count and
// entries, its Control block and Thresh. With children, the segments go too.
TEST_F(TreeReset, CharacterWithoutChildrenKeepsSegmentsButEmptiesValidMapAndControl) {
    OSMCharacterType& c = root.OSMLocations[1].OSMValues[1].OSMChars[1];
    c.SegCnt = 7;
    c.OSMSegments[3].X1 = 42;
    c.ValidCnt = 2;
    c.OSMValidMaps[1] = {119, "0"};
    c.Control.IsCtrl = true;
    c.Control.Size = 5;
    c.Thresh = 60;
    InitOSMChar(c, false);
    EXPECT_EQ(c.SegCnt, 7);
    EXPECT_EQ(c.OSMSegments[3].X1, 42);
    EXPECT_EQ(c.ValidCnt, 0);
    EXPECT_EQ(c.OSMValidMaps[1].Value, 255);
    EXPECT_TRUE(c.OSMValidMaps[1].Output.empty());
    EXPECT_FALSE(c.Control.IsCtrl);
    EXPECT_EQ(c.Control.Size, 0);
    EXPECT_EQ(c.Thresh, 0);
    InitOSMChar(c, true);
    EXPECT_EQ(c.SegCnt, 0);
    EXPECT_EQ(c.OSMSegments[3].X1, 0);
}

// A value reset without children clears Name but keeps IValue, PBThr, CharsCnt and the characters.
// With children, the characters are cleared, and IValue still survives both resets.
TEST_F(TreeReset, ValueResetKeepsReservedFieldsAndChildrenOnlyWithoutChildren) {
    OSMValueType& v = root.OSMLocations[1].OSMValues[1];
    v.IValue = 7;
    v.PBThr = 9;
    v.CharsCnt = 3;
    v.OSMChars[2].Thresh = 50;
    v.Name = "Te-A";
    InitOSMValue(v, false);
    EXPECT_EQ(v.IValue, 7);
    EXPECT_EQ(v.PBThr, 9);
    EXPECT_EQ(v.CharsCnt, 3);
    EXPECT_EQ(v.OSMChars[2].Thresh, 50);
    EXPECT_TRUE(v.Name.empty());
    InitOSMValue(v, true);
    EXPECT_EQ(v.IValue, 7);
    EXPECT_EQ(v.CharsCnt, 0);
    EXPECT_EQ(v.OSMChars[2].Thresh, 0);
}

// A location reset without children keeps ValuesCnt and the values but empties the history back to
// count 0 and time -1. ErrorCorrection survives that reset.
TEST_F(TreeReset, LocationWithoutChildrenKeepsValuesButEmptiesHistory) {
    OSMLocationType& loc = root.OSMLocations[3];
    loc.ValuesCnt = 2;
    loc.OSMValues[2].Name = "BP-C";
    loc.History->EntryCnt = 5;
    loc.History->Readings[1].Time = 123;
    loc.ErrorCorrection = true;
    InitOSMLocation(loc, false);
    EXPECT_EQ(loc.ValuesCnt, 2);
    EXPECT_EQ(loc.OSMValues[2].Name, "BP-C");
    EXPECT_EQ(loc.History->EntryCnt, 0);
    EXPECT_EQ(loc.History->Readings[1].Time, -1);
    EXPECT_TRUE(loc.ErrorCorrection);
    InitOSMLocation(loc, true);
    EXPECT_EQ(loc.ValuesCnt, 0);
    EXPECT_TRUE(loc.OSMValues[2].Name.empty());
}

// A root reset without children keeps LocationsCnt and the locations. It zeroes XO, YO and DiffCnt
// and puts NullObservation, SegOffs and SegWidth back to "No Observation", 2 and 3.
TEST_F(TreeReset, RootWithoutChildrenKeepsLocationsButResetsOwnFields) {
    root.LocationsCnt = 2;
    root.OSMLocations[2].Name = "Beach";
    root.XO = 5;
    root.YO = -3;
    root.DiffCnt = 4;
    root.NullObservation = "none";
    root.SegOffs = 9;
    root.SegWidth = 9;
    InitOSMRoot(root, false);
    EXPECT_EQ(root.LocationsCnt, 2);
    EXPECT_EQ(root.OSMLocations[2].Name, "Beach");
    EXPECT_EQ(root.XO, 0);
    EXPECT_EQ(root.YO, 0);
    EXPECT_EQ(root.DiffCnt, 0);
    EXPECT_EQ(root.NullObservation, "No Observation");
    EXPECT_EQ(root.SegOffs, 2);
    EXPECT_EQ(root.SegWidth, 3);
}

// The root and location resets name their fields one by one: a field left out keeps a stale
// setting or comment across a reload.
TEST_F(TreeReset, OwnResetsPutBackEveryTextFlagAndNumber) {
    using RootText = std::string OSMRootType::*;
    // Member pointers let one loop spoil and compare every text field; a text field added to the
    // root is covered only once it is listed here.
    const std::vector<RootText> rootTexts = {
        &OSMRootType::Comments,
        &OSMRootType::AdjustModeComments,
        &OSMRootType::InputPath,
        &OSMRootType::InputPathComments,
        &OSMRootType::ReportURL,
        &OSMRootType::ReportURLComments,
        &OSMRootType::OutputPath,
        &OSMRootType::OutputPathComments,
        &OSMRootType::SkyPath,
        &OSMRootType::SkyPathComments,
        &OSMRootType::NullObservationComments,
        &OSMRootType::WGetResultPath,
        &OSMRootType::WGetResultPathComments,
        &OSMRootType::DefaultThreshComments,
        &OSMRootType::LogDebugLevelComments,
        &OSMRootType::LogAnnounceComments,
        &OSMRootType::SaveGoodComments,
        &OSMRootType::SaveBadComments,
        &OSMRootType::SaveSourceComments,
        &OSMRootType::TreatSunComments,
        &OSMRootType::SlantComments,
        &OSMRootType::SegOffsComments,
        &OSMRootType::SegWidthComments,
        &OSMRootType::UseHistoryComments,
    };
    for (RootText f : rootTexts)
        root.*f = "# stale\n";
    root.AdjustMode = root.SaveGood = root.SaveBad = root.SaveSource = root.UseHistory = true;
    root.LogAnnounce = false;
    root.DefaultThresh = root.LogDebugLevel = root.TreatSun = 7;
    root.Slant = -3;
    InitOSMRoot(root, false);
    // A default-constructed root gives the expected texts, so defaults such as "./" for the paths
    // are matched without being written out again.
    const OSMRootType fresh;
    for (std::size_t i = 0; i < rootTexts.size(); ++i)
        EXPECT_EQ(root.*rootTexts[i], fresh.*rootTexts[i]) << "root text " << i;
    EXPECT_FALSE(root.AdjustMode || root.SaveGood || root.SaveBad || root.SaveSource ||
                 root.UseHistory);
    EXPECT_TRUE(root.LogAnnounce);
    // One sum checks the four numbers together: with the stale 7, 7, 7 and -3 left in place it
    // would come to 18.
    EXPECT_EQ(root.DefaultThresh + root.LogDebugLevel + root.TreatSun + root.Slant, 0);

    using LocationText = std::string OSMLocationType::*;
    // Unlike the root's paths, every location text is expected to come back empty.
    const std::vector<LocationText> locationTexts = {
        &OSMLocationType::Comments,         &OSMLocationType::NameComments,
        &OSMLocationType::OutputFileName,   &OSMLocationType::OutputFileNameComments,
        &OSMLocationType::OutputDefinition, &OSMLocationType::OutputDefinitionComments,
        &OSMLocationType::ShowECComments,
    };
    OSMLocationType& loc = root.OSMLocations[4];
    for (LocationText f : locationTexts)
        loc.*f = "# stale\n";
    loc.Name = "Dock";
    loc.ShowEC = true;
    InitOSMLocation(loc, false);
    for (std::size_t i = 0; i < locationTexts.size(); ++i)
        EXPECT_TRUE((loc.*locationTexts[i]).empty()) << "location text " << i;
    EXPECT_TRUE(loc.Name.empty());
    EXPECT_FALSE(loc.ShowEC);
}

// Locations run from 1 (0 and 5 are refused), values up to 16, characters up to 10, valid maps up
// to 100. Segments start at index 0, where -1 is refused.
TEST_F(TreeReset, EveryBoundIsCheckedAndRefused) {
    EXPECT_THROW(root.OSMLocations[5], BoundError);
    EXPECT_THROW(root.OSMLocations[0], BoundError);
    auto& loc = root.OSMLocations[1];
    EXPECT_THROW(loc.OSMValues[17], BoundError);
    auto& v = loc.OSMValues[1];
    EXPECT_THROW(v.OSMChars[11], BoundError);
    EXPECT_THROW(v.OSMChars[1].OSMSegments[16], BoundError);
    EXPECT_THROW(v.OSMChars[1].OSMSegments[-1], BoundError);
    EXPECT_NO_THROW(v.OSMChars[1].OSMSegments[0]);
    EXPECT_THROW(v.OSMChars[1].OSMValidMaps[101], BoundError);
    EXPECT_THROW(loc.History->Readings[1501], BoundError);
}

// Release twice must not fail; afterwards both value and history access throw BoundError, and a
// full init makes the records usable again.
TEST_F(TreeReset, ReleasedRecordsAreRefusedAndReleaseIsIdempotent) {
    ReleaseOSMRoot(root);
    ReleaseOSMRoot(root);
    EXPECT_THROW(root.OSMLocations[1].OSMValues[1], BoundError);
    EXPECT_THROW(*root.OSMLocations[1].History, BoundError);
    InitOSMRoot(root, true);
    EXPECT_NO_THROW(root.OSMLocations[1].OSMValues[1]);
}

// Assigning 300 characters to a short text keeps 255 of them; a shorter text is stored as given.
TEST(ShortText, LongerAssignmentsAreCutTo255) {
    OSMValueType v;
    v.Name = std::string(300, 'x');
    EXPECT_EQ(v.Name.size(), 255u);
    v.SValue = "nil";
    EXPECT_EQ(v.SValue, "nil");
}

// InitSingleStats zeroes all seven counters but leaves GoodImage set. InitOSMStats clears both
// RunStats and TodayStats, checked here at entries 4 and 1.
TEST(Stats, SingleResetKeepsGoodImage) {
    StatsType s;
    s.ImageScans = s.DataScans = s.GoodImages = s.BadImages = s.GoodData = s.BadData = s.ECData = 3;
    s.GoodImage = true;
    InitSingleStats(s);
    EXPECT_EQ(s.ImageScans + s.DataScans + s.GoodImages + s.BadImages + s.GoodData + s.BadData +
                  s.ECData,
              0);
    EXPECT_TRUE(s.GoodImage);
    OSMStatsType m;
    m[4].RunStats.BadData = 2;
    m[1].TodayStats.ECData = 1;
    InitOSMStats(m);
    EXPECT_EQ(m[4].RunStats.BadData, 0);
    EXPECT_EQ(m[1].TodayStats.ECData, 0);
}

} // namespace
