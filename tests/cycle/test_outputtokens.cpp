#include "cycle/outputtokens.h"
#include "support/zefdatetime.h"
#include "treebuilder.h"

#include <gtest/gtest.h>

using namespace cycletest;

namespace {

int64_t At(const std::string& date, int h, int m) {
    return PCtoD(date) + h * 3600 + m * 60;
}

// Location A of the worked example, and a second location B.
class OutputTokens : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLiveState();
        A = AddLocation("Airport");
        AddReading(A, "Te-A", 12.3, "123", "12.3").Mul10 = true;
        AddReading(A, "BP-A", 998.6, "999");
        AddReading(A, "Obs-A", INIL, "Sunny");
        AddReading(A, "Pr-A", 0, "0").MPrecip = true;
        B = AddLocation("Beach");
        AddReading(B, "Te-B", 8.1, "81", "8.1");
        AddReading(B, "WS-B", INIL, "nil");
        Readings.RDate = At("2019-05-04", 13, 25);
    }
    std::string Line(const std::string& definition, uint8_t L = 1) {
        OSMRoot.OSMLocations[L].OutputDefinition = definition;
        return ConvertOutputOSM(L);
    }
    uint8_t A = 0, B = 0;
};

TEST_F(OutputTokens, WorkedExample) {
    EXPECT_EQ(Line("%Date% %Time%,%Obs-A%,%Te-A%,%BP-A%,%WG-A%,%PrU-A%"),
              "2019-05-04 13:25,Sunny,123,999,,m");
    EXPECT_EQ(Convert("obs_%sDate%_%sTime%.txt"), "obs_20190504_1325.txt");
}

TEST_F(OutputTokens, LineExpansionTable) {
    struct Case {
        const char* definition;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"no tokens at all", "no tokens at all"},
        {"100%%", "100"},        // an empty token vanishes
        {"%date%|% Date%", "|"}, // exact, case-sensitive, untrimmed
        {"%sDate%%sTime%", "201905041325"},
        {"%Te-B%/%WS-B%", "81/nil"}, // another location's values; a failed one is "nil"
        {"%Obs-B%", ""},             // a sky token that names no value
        {"%PrU-B%", "m"},            // the unit of this location's Pr-A, whatever follows PrU
        {"%Te-a%", ""},              // value names are case-sensitive
        // A last "%" left open is copied as it stands.
        {"%Te-A%,%Te", "123,%Te"},
        {"50% done", "50% done"},
        {"%", "%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.definition), c.expected) << "definition: " << c.definition;
}

TEST_F(OutputTokens, PrecipitationUnitFollowsTheLocationsValue) {
    EXPECT_EQ(Line("%PrU-A%"), "m");
    OSMRoot.OSMLocations[A].OSMValues[4].MPrecipUnit = "c";
    EXPECT_EQ(Line("%PrU-A%"), "c");
    EXPECT_EQ(Line("%PrU-B%"), "c"); // the rest of the token is not read
    // Location B has no Pr-B: millimetres.
    EXPECT_EQ(Line("%PrU-B%", B), "m");
}

TEST_F(OutputTokens, ConvertKnowsOnlyDateAndTime) {
    EXPECT_EQ(Convert("%Te-A%_%sDate%_%Obs-A%_%PrU-A%.txt"), "_20190504__.txt");
    EXPECT_EQ(Convert("obs.txt"), "obs.txt");
    EXPECT_EQ(Convert("obs_%sDate"), "obs_%sDate");
}

TEST_F(OutputTokens, TimesJustAfterMidnight) {
    Readings.RDate = At("2020-01-01", 0, 5);
    EXPECT_EQ(Line("%Date% %Time% %sTime%"), "2020-01-01 00:05 0005");
    EXPECT_EQ(ShDToC(Readings.RDate), "20200101");
    EXPECT_EQ(ShTToC(Readings.RDate), "0005");
}

TEST_F(OutputTokens, LongTemplatesHaveNoLimit) {
    const std::string filler(300, 'x');
    EXPECT_EQ(Line(filler + "%Te-A%" + filler + "%sTime%"), filler + "123" + filler + "1325");
    EXPECT_EQ(Convert(filler + "%sDate%"), filler + "20190504");
}

} // namespace
