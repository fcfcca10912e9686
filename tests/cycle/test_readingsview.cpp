// The readings display's texts for one location: the labels filled from the values by their
// weather codes, the bearing with its compass point, the precipitation unit, the sky text,
// and the statistics with their heading and the computed good values.
#include "cycle/readingsview.h"

#include "treebuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace cycletest;

namespace {

struct BearingCase {
    double reading;
    const char* text;
};

class Bearing : public ::testing::TestWithParam<BearingCase> {};

// BearingText shows the reading as three digits with the compass point after it. The fraction is
// dropped, not rounded: 5.9 gives "005" and 99.99 gives "099 (E)". 360 keeps its digits and shows
// the point N. 1234 shows its last three digits as "234 (N)". INIL, ±1e12, NaN and infinity all
// give "000 (nil)".
TEST_P(Bearing, ShowsThreeDigitsAndTheCompassPoint) {
    EXPECT_EQ(BearingText(GetParam().reading), GetParam().text);
}

// Five cases share the text "000 (nil)", so CaseName takes the index as well as the text to keep
// each generated test name distinct.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bearing,
    ::testing::Values(BearingCase{0, "000 (N)"}, BearingCase{5.9, "005 (N)"},
                      BearingCase{247, "247 (WSW)"}, BearingCase{360, "360 (N)"},
                      BearingCase{11, "011 (NNE)"}, BearingCase{99.99, "099 (E)"},
                      BearingCase{INIL, "000 (nil)"}, BearingCase{1234, "234 (N)"},
                      // Readings that are no bearing at all must not be turned into one.
                      BearingCase{1e12, "000 (nil)"}, BearingCase{-1e12, "000 (nil)"},
                      BearingCase{std::numeric_limits<double>::quiet_NaN(), "000 (nil)"},
                      BearingCase{std::numeric_limits<double>::infinity(), "000 (nil)"}),
    [](const auto& info) { return CaseName(info.index, info.param.text); });

class ReadingsDisplay : public ::testing::Test {
protected:
    // Locations, readings, the sky texts and MasterStats are shared live state. They are reset
    // both before and after each test so that nothing one test adds reaches the next.
    void SetUp() override { ResetLiveState(); }
    void TearDown() override { ResetLiveState(); }
};

// Each label is filled from the value whose name starts with that label's code. Where AddReading
// gets two texts, the label shows the second: BP shows "1013.2", not "10132". The bearing shows
// "247 (WSW)" for the reading 247.8.
TEST_F(ReadingsDisplay, FillsEachLabelFromTheValueWithItsCode) {
    const uint8_t A = AddLocation("Alpha");
    AddReading(A, "BP-A", 1013.2, "10132", "1013.2");
    AddReading(A, "Te-A", 21.5, "215", "21.5");
    AddReading(A, "RH-A", 55, "55");
    AddReading(A, "DP-A", 12.1, "121", "12.1");
    AddReading(A, "WS-A", 14, "14");
    AddReading(A, "WB-A", 247.8, "247");
    AddReading(A, "Pr-A", 0.4, "4", "0.4").MPrecipUnit = "c";
    AddReading(A, "SS-A", 5, "5");
    AddReading(A, "Hx-A", 24, "24");
    AddReading(A, "WC-A", INIL, "nil");
    // A value of another location with the same code must not leak into this one.
    const uint8_t B = AddLocation("Beta");
    AddReading(B, "Te-B", 3.0, "30", "3.0");
    // The sky label joins the current sky text and the extra sky text with ", ".
    CurrentSky = "Sunny";
    CurrentExtraSky = "Fog";

    const ReadingsView a = ReadingsFor(A, false);
    EXPECT_EQ(a.LocationName, "Alpha");
    EXPECT_EQ(a.BP, "1013.2");
    EXPECT_EQ(a.Te, "21.5");
    EXPECT_EQ(a.RH, "55");
    EXPECT_EQ(a.DP, "12.1");
    EXPECT_EQ(a.WS, "14");
    EXPECT_EQ(a.Bearing, "247 (WSW)");
    EXPECT_EQ(a.Pr, "0.4");
    EXPECT_EQ(a.PrecipUnit, "cm");
    EXPECT_EQ(a.SS, "5");
    EXPECT_EQ(a.Hx, "24");
    EXPECT_EQ(a.WC, "nil");
    EXPECT_EQ(a.Sky, "Sunny, Fog");

    // Beta has only a temperature. Its other labels stay empty, its bearing shows "- (-)" rather
    // than the "000 (nil)" of a nil reading, and its unit falls back to "mm".
    const ReadingsView b = ReadingsFor(B, false);
    EXPECT_EQ(b.Te, "3.0");
    EXPECT_EQ(b.BP, "");
    EXPECT_EQ(b.Bearing, "- (-)");
    EXPECT_EQ(b.Pr, "");
    EXPECT_EQ(b.PrecipUnit, "mm");
}

TEST_F(ReadingsDisplay, PrecipitationInMillimetresUnlessTheValueSaysCentimetres) {
    const uint8_t A = AddLocation("Alpha");
    OSMValueType& pr = AddReading(A, "Pr-A", 1.0, "10", "1.0");
    // Only the exact text "c" switches the unit. "cm", "C", "m" and the empty text all give
    // millimetres. The unit is streamed so a failure names the case.
    for (const char* unit : {"m", "", "cm", "C"}) {
        pr.MPrecipUnit = unit;
        EXPECT_EQ(ReadingsFor(A, false).PrecipUnit, "mm") << unit;
    }
    pr.MPrecipUnit = "c";
    EXPECT_EQ(ReadingsFor(A, false).PrecipUnit, "cm");
}

// The good values are computed as values scanned less bad less EC. Today that is 10 - 2 - 1 = 7,
// and for the run 100 - 5 - 0 = 95. The bool argument picks the run counters and the heading's
// "(This Run)".
TEST_F(ReadingsDisplay, StatisticsOfTodayOrOfThisRunWithGoodValuesComputed) {
    const uint8_t A = AddLocation("Alpha");
    StatsType& today = MasterStats[A].TodayStats;
    today.ImageScans = 4;
    today.GoodImages = 3;
    today.BadImages = 1;
    today.DataScans = 10;
    today.BadData = 2;
    today.ECData = 1;
    today.GoodData = 99; // never shown: the good values are computed
    StatsType& run = MasterStats[A].RunStats;
    run.ImageScans = 40;
    run.DataScans = 100;
    run.BadData = 5;
    run.ECData = 0;

    const StatsView t = ReadingsFor(A, false).Stats;
    EXPECT_EQ(t.Heading, "Statistics for Alpha (Today)");
    EXPECT_EQ(t.ImagesScanned, 4);
    EXPECT_EQ(t.GoodImages, 3);
    EXPECT_EQ(t.BadImages, 1);
    EXPECT_EQ(t.ValuesScanned, 10);
    EXPECT_EQ(t.GoodValues, 7);
    EXPECT_EQ(t.ECValues, 1);
    EXPECT_EQ(t.BadValues, 2);

    const StatsView r = ReadingsFor(A, true).Stats;
    EXPECT_EQ(r.Heading, "Statistics for Alpha (This Run)");
    EXPECT_EQ(r.ImagesScanned, 40);
    EXPECT_EQ(r.GoodValues, 95);
}

TEST_F(ReadingsDisplay, ALocationPastTheFourIsRefused) {
    // Location 0 and location 5 both throw BoundError.
    EXPECT_THROW(ReadingsFor(0, false), BoundError);
    EXPECT_THROW(ReadingsFor(5, false), BoundError);
}

TEST(StatsButton, CaptionNamesTheCountersItSwitchesTo) {
    // The caption names the counters a press switches to. "Today" means run statistics are shown
    // now, and any caption other than "Today" switches to "Today".
    EXPECT_FALSE(ShowsRunStats("This Run"));
    EXPECT_TRUE(ShowsRunStats("Today"));
    EXPECT_EQ(SwitchedStatsCaption("This Run"), "Today");
    EXPECT_EQ(SwitchedStatsCaption("Today"), "This Run");
    EXPECT_EQ(SwitchedStatsCaption("anything else"), "Today");
}

} // namespace
