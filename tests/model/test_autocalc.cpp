/*
 * Checks AutoCalcOSM, which lays out seven segment boxes inside a character's auto box from its
 * orientation, slant, segment width and offset. A parameterized table gives the expected corners
 * of slots 1..7 for one box under several settings. The remaining tests check three things: which
 * fields the call leaves alone, where an unset box lands, and that a box whose segments would
 * leave the 16-bit coordinate range makes the call return false and change nothing.
 */
#include "model/autocalc.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Expected corners of one segment, in the same order as OSMSegmentType's X1, Y1, X2, Y2.
struct Box {
    int X1, Y1, X2, Y2;
};

struct LayoutCase {
    const char* Name;
    char Orientation;
    int Slant, Width, Offset;
    std::array<Box, 7> Slots; // slots 1..7
};

// Lets gtest print a failing case by its Name instead of by its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.Name;
}

// A character set up by InitOSMChar, with an auto box 40 wide and 80 high. The casts narrow the
// arguments to the character's field types.
OSMCharacterType CharWithBox(char orientation, int slant, int width, int offset) {
    OSMCharacterType c;
    InitOSMChar(c, true);
    c.AutoX1 = 100;
    c.AutoY1 = 200;
    c.AutoX2 = 140;
    c.AutoY2 = 280;
    c.Orientation = orientation;
    c.Slant = static_cast<int8_t>(slant);
    c.SegWidth = static_cast<uint8_t>(width);
    c.SegOffs = static_cast<uint8_t>(offset);
    return c;
}

class AutoLayout : public ::testing::TestWithParam<LayoutCase> {};

// Every case uses the box (100,200)-(140,280).
const LayoutCase kLayouts[] = {
    {"UprightSlanted",
     'V',
     2,
     5,
     2,
     {{{111, 200, 133, 205},
       {109, 238, 131, 243},
       {107, 275, 129, 280},
       {102, 207, 107, 236},
       {100, 244, 105, 273},
       {135, 207, 140, 236},
       {133, 244, 138, 273}}}},
    {"TurnedSlanted",
     'H',
     2,
     5,
     2,
     {{{100, 207, 105, 269},
       {118, 209, 123, 271},
       {135, 211, 140, 273},
       {107, 273, 116, 278},
       {124, 275, 133, 280},
       {107, 200, 116, 205},
       {124, 202, 133, 207}}}},
    // An even width has no extra pixel: the middle bar spans mY-2..mY+2.
    {"UprightEvenWidth",
     'V',
     2,
     4,
     2,
     {{{110, 200, 134, 204},
       {108, 238, 132, 242},
       {106, 276, 130, 280},
       {102, 206, 106, 236},
       {100, 244, 104, 274},
       {136, 206, 140, 236},
       {134, 244, 138, 274}}}},
    // Without slant the left bars share their x range, and so do the right bars.
    {"UprightNoSlant",
     'V',
     0,
     5,
     2,
     {{{107, 200, 133, 205},
       {107, 238, 133, 243},
       {107, 275, 133, 280},
       {100, 207, 105, 236},
       {100, 244, 105, 273},
       {135, 207, 140, 236},
       {135, 244, 140, 273}}}},
    // Only 'H' turns the digit: a lower-case h or a blank lays it out upright.
    {"LowerCaseHIsUpright",
     'h',
     2,
     5,
     2,
     {{{111, 200, 133, 205},
       {109, 238, 131, 243},
       {107, 275, 129, 280},
       {102, 207, 107, 236},
       {100, 244, 105, 273},
       {135, 207, 140, 236},
       {133, 244, 138, 273}}}},
    {"BlankIsUpright",
     ' ',
     2,
     5,
     2,
     {{{111, 200, 133, 205},
       {109, 238, 131, 243},
       {107, 275, 129, 280},
       {102, 207, 107, 236},
       {100, 244, 105, 273},
       {135, 207, 140, 236},
       {133, 244, 138, 273}}}},
    // A negative slant leans the digit to the left.
    {"UprightNegativeSlant",
     'V',
     -2,
     5,
     2,
     {{{103, 200, 133, 205},
       {105, 238, 135, 243},
       {107, 275, 137, 280},
       {98, 207, 103, 236},
       {100, 244, 105, 273},
       {135, 207, 140, 236},
       {137, 244, 142, 273}}}},
};

// Slot n must carry the bit 1<<(n-1), from 1 for slot 1 to 64 for slot 7, and exactly the table's
// corners. Example from UprightNoSlant: the top bar's x runs 100+5+2=107 to 140-5-2=133. The
// middle bar sits around mY=(200+280)/2=240, spanning 238..243.
TEST_P(AutoLayout, GivesTheSevenSegmentBoxes) {
    const LayoutCase& p = GetParam();
    OSMCharacterType c = CharWithBox(p.Orientation, p.Slant, p.Width, p.Offset);
    ASSERT_TRUE(AutoCalcOSM(c));
    EXPECT_EQ(c.SegCnt, 7);
    const uint8_t bits[] = {1, 2, 4, 8, 16, 32, 64};
    for (int slot = 1; slot <= 7; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const OSMSegmentType& s = c.OSMSegments[slot];
        const Box& want = p.Slots[static_cast<std::size_t>(slot - 1)];
        EXPECT_EQ(s.SegValue, bits[slot - 1]);
        EXPECT_EQ(s.X1, want.X1);
        EXPECT_EQ(s.Y1, want.Y1);
        EXPECT_EQ(s.X2, want.X2);
        EXPECT_EQ(s.Y2, want.Y2);
    }
}

// The name lambda makes each instance's test name the case's Name, for example
// Boxes/AutoLayout.GivesTheSevenSegmentBoxes/UprightNoSlant.
INSTANTIATE_TEST_SUITE_P(Boxes, AutoLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.Name); });

// Sets fields the layout should not touch: slot 3's threshold and comment, slot 0, slots 8 and 15
// beyond the new count, the character threshold and the auto box. Only SegCnt (12 down to 7) and
// the corners and bits of slots 1..7 may change.
TEST(AutoLayoutKeeps, ThresholdsCommentsAndOtherSlots) {
    OSMCharacterType c = CharWithBox('V', 2, 5, 2);
    c.SegCnt = 12;
    c.OSMSegments[3].SegThresh = 55;
    c.OSMSegments[3].Comments = "# bottom bar\n";
    c.OSMSegments[0].X1 = 9;
    c.OSMSegments[8].SegValue = 128;
    c.OSMSegments[15].Y2 = 77;
    c.Thresh = 40;

    ASSERT_TRUE(AutoCalcOSM(c));
    EXPECT_EQ(c.SegCnt, 7);
    EXPECT_EQ(c.OSMSegments[3].SegThresh, 55);
    EXPECT_EQ(c.OSMSegments[3].Comments, "# bottom bar\n");
    EXPECT_EQ(c.OSMSegments[0].X1, 9);
    EXPECT_EQ(c.OSMSegments[8].SegValue, 128);
    EXPECT_EQ(c.OSMSegments[15].Y2, 77);
    EXPECT_EQ(c.Thresh, 40);
    EXPECT_EQ(c.AutoX1, 100);
    EXPECT_EQ(c.AutoY2, 280);
}

// With the corners still at their unset value the call succeeds, and every slot's second corner
// comes out negative, so the boxes lie off the picture.
TEST(AutoLayoutUnsetBox, LiesFarOutsideThePicture) {
    OSMCharacterType c;
    InitOSMChar(c, true); // corners INIL
    c.Orientation = 'V';
    c.SegWidth = 5;
    c.SegOffs = 2;
    ASSERT_TRUE(AutoCalcOSM(c));
    EXPECT_EQ(c.SegCnt, 7);
    for (int slot = 1; slot <= 7; ++slot) {
        EXPECT_LT(c.OSMSegments[slot].X2, 0);
        EXPECT_LT(c.OSMSegments[slot].Y2, 0);
    }
}

// A box at the edge of the coordinate range would need corners beyond it; the
// character must come out exactly as it went in.
TEST(AutoLayoutOutOfRange, ChangesNothing) {
    // Slant -2 pushes some corners past the box: UprightNegativeSlant reaches x 142 for a box
    // ending at 140. Here that would exceed 32767 in x and go below -32768 in y. Slot 2 is checked
    // to show that no partial layout was written.
    for (char orientation : {'V', 'H'}) {
        SCOPED_TRACE(std::string(1, orientation));
        OSMCharacterType c = CharWithBox(orientation, -2, 5, 2);
        c.AutoX1 = 32760;
        c.AutoX2 = 32767;
        c.AutoY1 = -32768;
        c.AutoY2 = -32700;
        c.SegCnt = 3;
        c.OSMSegments[1].X1 = 11;
        c.OSMSegments[1].SegValue = 5;
        EXPECT_FALSE(AutoCalcOSM(c));
        EXPECT_EQ(c.SegCnt, 3);
        EXPECT_EQ(c.OSMSegments[1].X1, 11);
        EXPECT_EQ(c.OSMSegments[1].SegValue, 5);
        EXPECT_EQ(c.OSMSegments[2].SegValue, 0);
    }
}

} // namespace
