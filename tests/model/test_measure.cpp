/*
 * Tests how one character's segments and control area are measured on the global picture Img
 * against the level in Avg, and marked on the canvas Jpg. ScanOSMControl sets Avg from a control
 * area's mean or keeps it, and ScanOSMSegment lights a segment whose mean falls below Avg scaled
 * by its threshold, so the order of scans decides the result. Boxes outside the picture fail the
 * character with a warning in the debug log, leaving Avg and the canvas as they were, and indices
 * outside the tree are refused.
 */
#include "model/ocrmeasure.h"
#include "model/picture.h"
#include "model/zqmutils.h"
#include "model/zqodata.h"
#include "shared/scratchfolder.h"
#include "support/logger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Level 255 in every channel; a box over it reads 65535, as the control tests over white show.
constexpr uint8_t White = 255;

// A 40x30 picture of plain level 255, one location "Airport" whose first
// value Te-A has two characters, and the debug log in a scratch file.
class Measure : public ::testing::Test {
protected:
    // Avg starts at 0, so a segment measured before any control area cannot light, and Jpg starts
    // as a copy of Img so marks can be compared against it.
    void SetUp() override {
        InitOSMRoot(OSMRoot, true);
        OSMRoot.LocationsCnt = 1;
        OSMRoot.OSMLocations[1].Name = "Airport";
        OSMRoot.OSMLocations[1].ValuesCnt = 2;
        Value(1).Name = "Te-A";
        Value(1).CharsCnt = 2;
        Value(2).Name = "RH-A";
        Value(2).CharsCnt = 1;
        Avg = 0;
        Img = MakePicture(40, 30, Rgb{White, White, White});
        Jpg = Img;
        ResetLogger();
        Attach(dir.File("debug.txt"), false);
        SetHideDT(true);
        SetHideLN(true);
    }
    void TearDown() override {
        ResetLogger();
        ReleaseOSMRoot(OSMRoot);
        Img = Picture{};
        Jpg = Picture{};
        Avg = 0;
    }

    static OSMValueType& Value(int v) { return OSMRoot.OSMLocations[1].OSMValues[v]; }
    static OSMCharacterType& Char(int c = 1, int v = 1) { return Value(v).OSMChars[c]; }
    static OSMSegmentType& Seg(int s, int c = 1, int v = 1) { return Char(c, v).OSMSegments[s]; }
    // Takes the corners as given, reversed or outside the picture alike; value is what
    // ScanOSMSegment returns when the segment is lit, 1 by default.
    static void SetSeg(int s, int x1, int y1, int x2, int y2, uint8_t thresh, uint8_t value = 1,
                       int c = 1, int v = 1) {
        OSMSegmentType& g = Seg(s, c, v);
        g.X1 = static_cast<int16_t>(x1);
        g.Y1 = static_cast<int16_t>(y1);
        g.X2 = static_cast<int16_t>(x2);
        g.Y2 = static_cast<int16_t>(y2);
        g.SegThresh = thresh;
        g.SegValue = value;
    }
    static void AbsoluteControl(int x1, int y1, int x2, int y2, int c = 1, int v = 1) {
        OSMControlType& k = Char(c, v).Control;
        k.IsCtrl = true;
        k.IsRel = false;
        k.X1 = static_cast<int16_t>(x1);
        k.Y1 = static_cast<int16_t>(y1);
        k.X2 = static_cast<int16_t>(x2);
        k.Y2 = static_cast<int16_t>(y2);
    }
    // Paints the box (both corners included) on the measured picture: the first
    // `firstCount` pixels, row by row, at `firstLevel`, the rest at `level`.
    static void Paint(int x1, int y1, int x2, int y2, uint8_t level, int firstCount = 0,
                      uint8_t firstLevel = 0) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x, ++n) {
                const uint8_t g = n < firstCount ? firstLevel : level;
                SetPixel(Img, x, y, Rgb{g, g, g});
            }
    }
    std::string Log() { return dir.Read("debug.txt"); }

    ScratchFolder dir;
};

// Boxes whose mean brightness sits exactly on or just beside a threshold.
struct ThresholdCase {
    const char* Name;
    int32_t Level;  // Avg
    uint8_t Thresh; // SegThresh
    int W, H;       // segment box size
    uint8_t Rest;   // level of most pixels
    int FirstCount; // this many pixels first ...
    uint8_t First;  // ... at this level
    // Whether ScanOSMSegment should return the segment's value 8 rather than 0.
    bool Lit;
};

TEST_F(Measure, SegmentIsLitOnlyBelowTheThreshold) {
    // The threshold is Avg * Thresh / 100 in whole numbers and a segment lights only when its mean
    // is strictly below it: 999 * 55 / 100 gives 549, which a mean of 549 does not pass, while
    // 1000 gives 550.
    const ThresholdCase cases[] = {
        // 65535 * 50 / 100 = 32767; levels 127 and 128 read 32621 and 32914.
        {"mean equal to threshold", 65535, 50, 2, 1, 128, 1, 127, false},
        {"one level darker", 65535, 50, 2, 1, 127, 1, 127, true},
        // 4 pixels of level 3 (768) and 23 of level 2 (512): mean 549.
        {"whole-number threshold 550", 1000, 55, 9, 3, 2, 4, 3, true},
        {"whole-number threshold 549", 999, 55, 9, 3, 2, 4, 3, false},
        {"threshold 0 never lights", 65535, 0, 3, 3, 0, 0, 0, false},
        {"level 0 never lights", 0, 100, 3, 3, 0, 0, 0, false},
    };
    for (const ThresholdCase& c : cases) {
        Paint(0, 0, 39, 29, White);
        Avg = c.Level;
        // The box starts at 4,5 and spans W by H pixels; the picture is repainted white first so
        // no earlier case's box stays dark.
        SetSeg(1, 4, 5, 4 + c.W - 1, 5 + c.H - 1, c.Thresh, 8);
        Paint(4, 5, 4 + c.W - 1, 5 + c.H - 1, c.Rest, c.FirstCount, c.First);
        const auto r = ScanOSMSegment(1, 1, 1, 1);
        ASSERT_TRUE(r.has_value()) << c.Name;
        EXPECT_EQ(*r, c.Lit ? 8 : 0) << c.Name;
    }
}

TEST_F(Measure, SegmentsAreMarkedOnTheCanvasOnly) {
    Avg = 65535;
    Paint(5, 5, 9, 8, 0);
    const Picture measured = Img;
    SetSeg(1, 5, 5, 9, 8, 50, 4);
    SetSeg(2, 20, 5, 24, 8, 50, 2); // over white: unlit
    SetSeg(3, 5, 5, 9, 8, 50, 0);   // dark, but no bit value

    // A lit segment is filled red and an unlit one blue on Jpg, from X1,Y1 up to but not including
    // X2,Y2; Img is left as measured.
    EXPECT_EQ(ScanOSMSegment(1, 1, 1, 1), 4);
    EXPECT_EQ(PixelAt(Jpg, 5, 5), Colours::Red);
    EXPECT_EQ(PixelAt(Jpg, 8, 7), Colours::Red);
    EXPECT_EQ(PixelAt(Jpg, 9, 8), (Rgb{White, White, White})); // the fill stops short of X2, Y2

    EXPECT_EQ(ScanOSMSegment(1, 1, 1, 2), 0);
    EXPECT_EQ(PixelAt(Jpg, 20, 5), Colours::Blue);
    EXPECT_EQ(PixelAt(Jpg, 23, 7), Colours::Blue);
    EXPECT_EQ(PixelAt(Jpg, 24, 8), (Rgb{White, White, White}));

    // Segment 3 is dark but carries value 0, so it reads 0 and is marked as unlit.
    EXPECT_EQ(ScanOSMSegment(1, 1, 1, 3), 0);
    EXPECT_EQ(PixelAt(Jpg, 6, 6), Colours::Blue);

    EXPECT_EQ(Img.RGB, measured.RGB);
}

TEST_F(Measure, ReversedSegmentCornersAreMeasuredInOrderAndKept) {
    Avg = 65535;
    Paint(5, 8, 10, 20, 0);
    // Corners given as 10,20-5,8 are measured as 5,8-10,20 and written back to the segment record
    // in that order, which the red mark at 5,8 confirms.
    SetSeg(1, 10, 20, 5, 8, 50, 16);
    EXPECT_EQ(ScanOSMSegment(1, 1, 1, 1), 16);
    EXPECT_EQ(Seg(1).X1, 5);
    EXPECT_EQ(Seg(1).Y1, 8);
    EXPECT_EQ(Seg(1).X2, 10);
    EXPECT_EQ(Seg(1).Y2, 20);
    EXPECT_EQ(PixelAt(Jpg, 5, 8), Colours::Red);

    // One axis reversed only.
    SetSeg(2, 5, 20, 10, 8, 50, 32);
    EXPECT_EQ(ScanOSMSegment(1, 1, 1, 2), 32);
    EXPECT_EQ(Seg(2).Y1, 8);
    EXPECT_EQ(Seg(2).Y2, 20);
}

// Green level of every pixel different, so a box one pixel off reads otherwise.
void PaintUniquePattern() {
    // Red and blue are 0 and green is (x * 7 + y * 13) mod 256; the ASSERT_NE lines check that the
    // boxes compared below really differ.
    for (int y = 0; y < Img.Height; ++y)
        for (int x = 0; x < Img.Width; ++x) {
            const auto g = static_cast<uint8_t>((x * 7 + y * 13) % 256);
            SetPixel(Img, x, y, Rgb{0, g, 0});
        }
}

// Both corners included and the mean truncated as the routines' is; x2 and y2 must be at least x1
// and y1 so that n is not 0.
int32_t MeanOver(int x1, int y1, int x2, int y2) {
    int64_t sum = 0, n = 0;
    for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y, ++n)
            sum += Green16(Img, x, y);
    return static_cast<int32_t>(sum / n);
}

TEST_F(Measure, RelativeControlAreaOfSize4Covers5By5FromSegmentOne) {
    PaintUniquePattern();
    SetSeg(1, 6, 7, 12, 9, 50);
    OSMControlType& k = Char().Control;
    k.IsCtrl = true;
    k.IsRel = true;
    k.X1 = 2;
    k.Y1 = 3;
    k.Size = 4;
    // X1,Y1 offset segment 1's first corner 6,7 to 8,10, and Size 4 reaches four more pixels each
    // way, to 12,14: a 5 by 5 box.
    const int32_t expected = MeanOver(8, 10, 12, 14);
    ASSERT_NE(expected, MeanOver(8, 10, 11, 13));
    ASSERT_NE(expected, MeanOver(8, 10, 13, 15));

    EXPECT_TRUE(ScanOSMControl(1, 1, 1));
    EXPECT_EQ(Avg, expected);
    // The purple mark stops one short of the far corner, as segment marks do.
    EXPECT_EQ(PixelAt(Jpg, 8, 10), Colours::Purple);
    EXPECT_EQ(PixelAt(Jpg, 11, 13), Colours::Purple);
    EXPECT_NE(PixelAt(Jpg, 12, 14), Colours::Purple);
}

TEST_F(Measure, AbsoluteControlAreaIncludesBothCorners) {
    PaintUniquePattern();
    AbsoluteControl(3, 4, 9, 6);
    const int32_t expected = MeanOver(3, 4, 9, 6);
    // A box one short on each far side reads otherwise, so matching Avg proves both corners were
    // summed.
    ASSERT_NE(expected, MeanOver(3, 4, 8, 5));
    EXPECT_TRUE(ScanOSMControl(1, 1, 1));
    EXPECT_EQ(Avg, expected);
}

TEST_F(Measure, ControlAreaAcrossAWholePictureSumsPast32Bits) {
    Img = MakePicture(640, 480, Rgb{White, White, White});
    Jpg = Img;
    AbsoluteControl(0, 0, 639, 479); // 307200 pixels of 65535
    // 307200 * 65535 is 20132352000, past the 4294967295 a 32-bit unsigned sum holds; a wrapped
    // sum would not give 65535 back.
    EXPECT_TRUE(ScanOSMControl(1, 1, 1));
    EXPECT_EQ(Avg, 65535);
}

TEST_F(Measure, MissingOrEmptyControlAreaKeepsTheLevel) {
    const std::function<void()> setups[] = {
        [] {},                                  // no control area
        [] { AbsoluteControl(0, 0, 0, 0); },    // left at 0,0-0,0
        [] { AbsoluteControl(-6, 0, 2, 4); },   // coordinates add up to 0
        [] { AbsoluteControl(-9, -9, -1, -1); } // below 0
    };
    for (const auto& setup : setups) {
        // The character is reset each pass, so only that pass's setup decides whether it has a
        // control area.
        InitOSMChar(Char(), false);
        setup();
        Avg = 1234;
        Jpg = Img;
        // With no area, or one whose corners sum to 0 or less, the scan still succeeds, keeps the
        // level set before it and logs no warning.
        EXPECT_TRUE(ScanOSMControl(1, 1, 1));
        EXPECT_EQ(Avg, 1234);
        EXPECT_EQ(Jpg.RGB, Img.RGB); // nothing drawn
    }
    EXPECT_EQ(Log().find("WARNING"), std::string::npos);
}

TEST_F(Measure, LevelCarriesOverToLaterCharacters) {
    // Before any control area the level is 0 and nothing is lit.
    Paint(20, 20, 22, 22, 0);
    SetSeg(1, 20, 20, 22, 22, 50, 1, 1, 2);
    // Avg is still 0 from SetUp, so the threshold is 0 and even a black box stays unlit.
    EXPECT_EQ(ScanOSMSegment(1, 2, 1, 1), 0);

    // Character 1 measures its control area over white; character 2 has none
    // and a segment at 32621, judged against character 1's level.
    AbsoluteControl(1, 1, 6, 6);
    Paint(10, 10, 12, 12, 127);
    SetSeg(1, 10, 10, 12, 12, 50, 1, 2);
    EXPECT_TRUE(ScanOSMControl(1, 1, 1));
    EXPECT_EQ(Avg, 65535);
    // Character 2 has no control area and keeps character 1's 65535; its segment at level 127
    // reads 32621, below 65535 * 50 / 100 = 32767, and lights.
    EXPECT_TRUE(ScanOSMControl(1, 1, 2));
    EXPECT_EQ(Avg, 65535);
    EXPECT_EQ(ScanOSMSegment(1, 1, 2, 1), 1);

    // ... and so is a character of the next value.
    EXPECT_TRUE(ScanOSMControl(1, 2, 1));
    EXPECT_EQ(ScanOSMSegment(1, 2, 1, 1), 1);
}

TEST_F(Measure, WeightedSegmentBrightness) {
    // 17 pixels of level 156 (40082) and 8 of level 155 (39826): mean 40000.
    Paint(2, 2, 6, 6, 156, 8, 155);
    Paint(20, 20, 39, 29, 0);
    struct Case {
        const char* Name;
        int X1, Y1, X2, Y2;
        uint8_t Thresh;
        int32_t Expected;
    };
    const Case cases[] = {
        {"threshold 50 halves", 2, 2, 6, 6, 50, 20000},
        {"threshold 0 leaves the mean", 2, 2, 6, 6, 0, 40000},
        {"reversed by two columns sums nothing", 6, 2, 4, 6, 0, 0},
        {"reversed both ways sums nothing", 6, 6, 2, 2, 0, 0},
    };
    const Picture canvas = Jpg;
    for (const Case& c : cases) {
        Char().Weighted = true;
        SetSeg(0, c.X1, c.Y1, c.X2, c.Y2, c.Thresh);
        // The weighted mean is scaled down by the threshold's share, 50 halving 40000 to 20000;
        // unlike ScanOSMSegment, reversed corners stay as given, and a box reversed by two columns
        // returns 0 while one reversed by a single column fails, as a case below shows.
        EXPECT_EQ(OSMSegmentBrightness(1, 1, 1, 0), c.Expected) << c.Name;
        EXPECT_EQ(Seg(0).X1, c.X1) << c.Name; // corners are not reordered
        EXPECT_EQ(Seg(0).Y2, c.Y2) << c.Name;
    }
    EXPECT_EQ(Jpg.RGB, canvas.RGB) << "nothing is drawn";
}

// Boxes the picture cannot answer for: the character fails, with a warning
// naming the value and the character, and nothing is read outside the picture.
struct BadBox {
    const char* Name;
    std::function<void()> Setup;
    std::function<bool()> Scan; // true when the routine reported success
};

TEST_F(Measure, BoxesBeyondThePictureFailTheCharacter) {
    // Each lambda returns whether its routine succeeded, so one table holds segment, weighted and
    // control cases.
    auto segment = [] { return ScanOSMSegment(1, 1, 1, 1).has_value(); };
    auto weighted = [] { return OSMSegmentBrightness(1, 1, 1, 1).has_value(); };
    auto control = [] { return ScanOSMControl(1, 1, 1); };
    const BadBox cases[] = {
        {"segment past the right edge", [] { SetSeg(1, 35, 5, 40, 8, 50); }, segment},
        {"segment past the bottom", [] { SetSeg(1, 5, 25, 8, 30, 50); }, segment},
        {"segment left of the picture", [] { SetSeg(1, -1, 0, 3, 3, 50); }, segment},
        {"reversed segment past the edge", [] { SetSeg(1, 45, 8, 35, 5, 50); }, segment},
        {"segment on no picture",
         [] {
             SetSeg(1, 1, 1, 2, 2, 50);
             Img = Picture{};
         },
         segment},
        {"absolute control reversed", [] { AbsoluteControl(20, 10, 10, 5); }, control},
        {"absolute control past the edge", [] { AbsoluteControl(30, 20, 45, 25); }, control},
        {"relative control past the edge",
         [] {
             SetSeg(1, 36, 26, 38, 28, 50);
             Char().Control.IsCtrl = true;
             Char().Control.Size = 6;
         },
         control},
        {"weighted segment with no pixels", [] { SetSeg(1, 10, 5, 9, 8, 50); }, weighted},
        {"weighted segment past the edge", [] { SetSeg(1, 38, 28, 41, 29, 50); }, weighted},
    };
    for (const BadBox& c : cases) {
        // SetUp and TearDown around each case give it a fresh tree, picture and log, so one case's
        // box or emptied picture cannot carry into the next.
        SetUp();
        Avg = 777;
        c.Setup();
        const Picture canvas = Jpg;
        EXPECT_FALSE(c.Scan()) << c.Name;
        EXPECT_EQ(Avg, 777) << c.Name;
        EXPECT_EQ(Jpg.RGB, canvas.RGB) << c.Name << ": nothing drawn";
        const std::string log = Log();
        EXPECT_NE(log.find("WARNING: "), std::string::npos) << c.Name;
        // The warning must name the value and character, whichever routine gave it.
        EXPECT_NE(log.find("Te-A character 1"), std::string::npos) << c.Name << "\n" << log;
        TearDown();
    }
}

TEST_F(Measure, AFailedBoxLeavesTheRestOfThePictureReadable) {
    Avg = 65535;
    // Segment 1 runs past the right edge; its failure does not stop segment 2, inside the picture,
    // from being read.
    SetSeg(1, 35, 5, 45, 8, 50, 1);
    SetSeg(2, 5, 5, 8, 8, 50, 2);
    Paint(5, 5, 8, 8, 0);
    EXPECT_FALSE(ScanOSMSegment(1, 1, 1, 1).has_value());
    EXPECT_EQ(ScanOSMSegment(1, 1, 1, 2), 2);
}

TEST_F(Measure, IndicesPastTheTreeBoundsAreRefused) {
    SetSeg(1, 1, 1, 2, 2, 50);
    // Location 0 and 5, value 0 and 17, character 11 and segment 16 are refused;
    // OSMSegmentBrightness refuses segment -1, though it takes 0.
    EXPECT_FALSE(ScanOSMControl(0, 1, 1));
    EXPECT_FALSE(ScanOSMControl(5, 1, 1));
    EXPECT_FALSE(ScanOSMSegment(1, 0, 1, 1).has_value());
    EXPECT_FALSE(ScanOSMSegment(1, 17, 1, 1).has_value());
    EXPECT_FALSE(ScanOSMSegment(1, 1, 11, 1).has_value());
    EXPECT_FALSE(ScanOSMSegment(1, 1, 1, 16).has_value());
    EXPECT_FALSE(OSMSegmentBrightness(1, 1, 1, -1).has_value());
    // Value 1's index stays within bounds but its records are released; the scan is refused and
    // warns.
    OSMRoot.OSMLocations[1].OSMValues.Release(1);
    EXPECT_FALSE(ScanOSMSegment(1, 1, 1, 1).has_value());
    EXPECT_NE(Log().find("WARNING: "), std::string::npos);
}

} // namespace
