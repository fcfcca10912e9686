/*
 * Tests the line readers that pull setting lines out of a profile stream, and the setters that
 * write parsed text into the live OSMRoot tree. ReadLnOSMValid returns each setting line and
 * leaves the comment block read before it in the global PendingComment. ReadLnValid only skips
 * empty and hash lines. Both readers can advance an optional line counter. The setter tests check
 * refusals by presetting a field to a sentinel and seeing it kept, so the fixture rebuilds OSMRoot
 * before and after each test.
 */
#include "model/profilelines.h"
#include "model/profilesetters.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(ReadLnOSMValid, CollectsTheCommentBlockBeforeEachSettingLine) {
    // Comment lines, an empty line, a blank-only line, a hash after blanks, CRLF endings and a
    // comment with no setting after it.
    std::istringstream f("# first\n"
                         "\n"
                         "   \n"
                         "InputPath  /pictures \n"
                         "  # not a comment: blanks before the hash\n"
                         "#\tafter\r\n"
                         "GSlant 3\r\n"
                         "# trailing comment\n");
    std::string s;
    int lineNo = 0;

    ASSERT_TRUE(ReadLnOSMValid(f, s, lineNo));
    EXPECT_EQ(s, "InputPath  /pictures ") << "the line comes back as it stands";
    EXPECT_EQ(PendingComment, "# first\n\n   \n");
    EXPECT_EQ(lineNo, 4);

    // A hash only starts a comment in the first column, and PendingComment is cleared on each
    // call, so a line with no comment before it gets "".
    ASSERT_TRUE(ReadLnOSMValid(f, s, lineNo));
    EXPECT_EQ(s, "  # not a comment: blanks before the hash");
    EXPECT_EQ(PendingComment, "");
    EXPECT_EQ(lineNo, 5);

    ASSERT_TRUE(ReadLnOSMValid(f, s, lineNo));
    EXPECT_EQ(s, "GSlant 3") << "a carriage return before the line feed is no part of the line";
    // The carriage return is dropped from comment lines too, while the tab after the hash is kept.
    EXPECT_EQ(PendingComment, "#\tafter\n");
    EXPECT_EQ(lineNo, 7);

    // At the end the call returns false and clears s, but still stores the trailing comment and
    // counts its line, so a caller can pick up a final block after its loop ends.
    EXPECT_FALSE(ReadLnOSMValid(f, s, lineNo));
    EXPECT_EQ(s, "");
    EXPECT_EQ(PendingComment, "# trailing comment\n");
    EXPECT_EQ(lineNo, 8);
}

TEST(ReadLnOSMValid, ALastLineWithoutLineFeedIsStillRead) {
    std::istringstream f("V2\nLocation A");
    std::string s;
    // Called without a counter, which the signature leaves optional.
    ASSERT_TRUE(ReadLnOSMValid(f, s));
    ASSERT_TRUE(ReadLnOSMValid(f, s));
    EXPECT_EQ(s, "Location A");
    EXPECT_FALSE(ReadLnOSMValid(f, s));
}

TEST(ReadLnValid, SkipsOnlyEmptyAndHashLines) {
    std::istringstream f("# condition\n\nRain\n   \n#\n20\n");
    std::string s;
    int lineNo = 0;
    // Trace of lineNo: "# condition" is 1, the empty line is 2, and "Rain" is 3; later "   " is 4,
    // "#" is 5 and "20" is 6.
    ASSERT_TRUE(ReadLnValid(f, s, lineNo));
    EXPECT_EQ(s, "Rain");
    EXPECT_EQ(lineNo, 3);
    ASSERT_TRUE(ReadLnValid(f, s, lineNo));
    EXPECT_EQ(s, "   ") << "a line of blanks counts as a line";
    ASSERT_TRUE(ReadLnValid(f, s, lineNo));
    EXPECT_EQ(s, "20");
    EXPECT_EQ(lineNo, 6);
    EXPECT_FALSE(ReadLnValid(f, s, lineNo));
    EXPECT_EQ(s, "");
}

// Seg reaches the slot addressed by the setter arguments (2, 3, 4, slot), so a setter's effect can
// be read straight from the tree.
class LiveTreeSetters : public ::testing::Test {
protected:
    void SetUp() override { InitOSMRoot(OSMRoot, true); }
    void TearDown() override { InitOSMRoot(OSMRoot, true); }
    OSMSegmentType& Seg(int slot) {
        return OSMRoot.OSMLocations[2].OSMValues[3].OSMChars[4].OSMSegments[slot];
    }
};

TEST_F(LiveTreeSetters, PointsAreReadLenientlyButMustFitSixteenBits) {
    struct Case {
        const char* text;
        bool stored;
        int16_t x, y;
    };
    const Case cases[] = {
        {"10,20", true, 10, 20},
        {" 5 , -7", true, 5, -7},
        {"-32768,32767", true, -32768, 32767},
        {"abc,3", true, 0, 3},      // no number reads as 0
        {"12", true, 12, 0},        // no comma: the second part is empty
        {"32768,1", false, 99, 99}, // out of range: nothing changes
        {"1,-40000", false, 99, 99},
    };
    for (const Case& c : cases) {
        // All four coordinates are set to 99 first, so a refused text shows as 99 left in place,
        // and XY1 and XY2 must parse the same text alike.
        Seg(7).X1 = Seg(7).Y1 = Seg(7).X2 = Seg(7).Y2 = 99;
        EXPECT_EQ(SetOSMXY1(2, 3, 4, 7, c.text), c.stored) << c.text;
        EXPECT_EQ(Seg(7).X1, c.x) << c.text;
        EXPECT_EQ(Seg(7).Y1, c.y) << c.text;
        EXPECT_EQ(SetOSMXY2(2, 3, 4, 7, c.text), c.stored) << c.text;
        EXPECT_EQ(Seg(7).X2, c.x) << c.text;
        EXPECT_EQ(Seg(7).Y2, c.y) << c.text;
    }
}

// Valid ranges shown by these corners: locations 1 to 4, values 1 to 16, characters 1 to 10,
// segments 0 to 15; each refusal is one step past an end.
TEST_F(LiveTreeSetters, IndicesOutsideTheTreeAreRefused) {
    EXPECT_TRUE(SetOSMXY1(1, 1, 1, 0, "1,1"));
    EXPECT_TRUE(SetOSMXY1(4, 16, 10, 15, "1,1"));
    EXPECT_FALSE(SetOSMXY1(0, 1, 1, 0, "1,1"));
    EXPECT_FALSE(SetOSMXY1(5, 1, 1, 0, "1,1"));
    EXPECT_FALSE(SetOSMXY2(1, 17, 1, 0, "1,1"));
    EXPECT_FALSE(SetOSMXY2(1, 1, 11, 0, "1,1"));
    EXPECT_FALSE(SetOSMXY2(1, 1, 1, 16, "1,1"));
    EXPECT_FALSE(SetOSMMinValid(1, 0, "1"));
    EXPECT_FALSE(SetOSMMaxValid(5, 1, "1"));
    // After Release the slot is refused although its index is in range, so the setters check that
    // the value record is in use as well as the bounds.
    OSMRoot.OSMLocations[3].OSMValues.Release(2);
    EXPECT_FALSE(SetOSMMinValid(3, 2, "1")) << "a released value record is not reached";
    EXPECT_FALSE(SetOSMXY1(3, 2, 1, 1, "1,1"));
}

TEST_F(LiveTreeSetters, ValidityBoundsTakeStrictNumbersOnly) {
    OSMValueType& v = OSMRoot.OSMLocations[1].OSMValues[5];
    EXPECT_TRUE(SetOSMMinValid(1, 5, "-12.5"));
    // A leading blank and an exponent are accepted, so " 1E3" gives 1000; a comma decimal,
    // trailing text, "inf" or an empty text are refused, unlike the lenient point parsing above.
    EXPECT_TRUE(SetOSMMaxValid(1, 5, " 1E3"));
    EXPECT_DOUBLE_EQ(v.MinValid, -12.5);
    EXPECT_DOUBLE_EQ(v.MaxValid, 1000.0);
    for (const char* bad : {"", "abc", "12,5", "5 mm", "inf"}) {
        EXPECT_FALSE(SetOSMMinValid(1, 5, bad)) << bad;
        EXPECT_FALSE(SetOSMMaxValid(1, 5, bad)) << bad;
    }
    EXPECT_DOUBLE_EQ(v.MinValid, -12.5) << "a refused text leaves the bound as it was";
    EXPECT_DOUBLE_EQ(v.MaxValid, 1000.0);
}

} // namespace
