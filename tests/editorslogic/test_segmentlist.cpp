// The segments manager's list commands, box checks and grid over plain characters.
#include "editors/segmentlist.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Slot s holds corners (s, 10+s)-(20+s, 30+s), bit value s and threshold 40+s; the character's
// own threshold is 66.
OSMCharacterType Numbered(bool weighted, int segCnt) {
    // Every slot from 0 through MaxSegSlot is filled, including those past SegCnt, and X1 equals
    // the slot number. A test can then tell which original slot a segment came from after an
    // insert or delete has shifted the list, by reading its X1.
    OSMCharacterType C;
    InitOSMChar(C, true);
    C.Weighted = weighted;
    C.SegCnt = static_cast<uint8_t>(segCnt);
    C.Thresh = 66;
    for (int s = 0; s <= MaxSegSlot; ++s) {
        OSMSegmentType& g = C.OSMSegments[s];
        g.X1 = int16_t(s), g.Y1 = int16_t(10 + s), g.X2 = int16_t(20 + s), g.Y2 = int16_t(30 + s);
        g.SegValue = uint8_t(s);
        g.SegThresh = uint8_t(40 + s);
    }
    return C;
}

// ThisSeg is set after InitSegmentEdit, so the chosen selection replaces whatever that init
// picked.
SegmentEdit EditOf(bool weighted, int segCnt, int selected) {
    SegmentEdit E;
    InitSegmentEdit(E, Numbered(weighted, segCnt));
    E.ThisSeg = static_cast<uint8_t>(selected);
    return E;
}

// A freed or inserted slot is expected to have zero corners and bit value, and to take the
// character's own threshold of 66 from Numbered rather than 0.
bool Blank(const OSMSegmentType& g) {
    return g.X1 == 0 && g.Y1 == 0 && g.X2 == 0 && g.Y2 == 0 && g.SegValue == 0 && g.SegThresh == 66;
}

// Done is the expected return of InsertSegment. The After fields give the expected count, the
// expected selection and whether CanAddSegment would still allow another segment.
struct InsertCase {
    const char* Name;
    bool Weighted;
    int SegCnt, Selected;
    bool Done;
    int SegCntAfter, SelectedAfter;
    bool CanAddAfter;
};

class Insert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(Insert, PutsABlankSegmentAfterTheSelectedOneOrIsRefused) {
    const InsertCase& c = GetParam();
    SegmentEdit E = EditOf(c.Weighted, c.SegCnt, c.Selected);
    const OSMCharacterType was = E.TheChar;
    EXPECT_EQ(InsertSegment(E), c.Done);
    EXPECT_EQ(E.TheChar.SegCnt, c.SegCntAfter);
    EXPECT_EQ(E.ThisSeg, c.SelectedAfter);
    EXPECT_EQ(CanAddSegment(E.TheChar), c.CanAddAfter);
    // The copy is flagged as changed exactly when the insert succeeds, and a refused insert leaves
    // count and selection untouched.
    EXPECT_EQ(E.CopyChanged, c.Done);
    if (!c.Done) return;
    // The new slot comes right after the old selection and is blank. Slots before it keep their
    // X1, and each later slot holds what was one slot earlier, so the contents of the last slot
    // fall off the end.
    EXPECT_TRUE(Blank(E.TheChar.OSMSegments[E.ThisSeg]));
    for (int s = 0; s < E.ThisSeg; ++s)
        EXPECT_EQ(E.TheChar.OSMSegments[s].X1, was.OSMSegments[s].X1) << s;
    for (int s = E.ThisSeg + 1; s <= MaxSegSlot; ++s)
        EXPECT_EQ(E.TheChar.OSMSegments[s].X1, was.OSMSegments[s - 1].X1) << s;
}

// Weighted characters stop at 15 segments and plain ones at 7, so an insert that reaches the limit
// turns CanAddSegment off. For example, plain with 4 segments and slot 2 selected ends with 5
// segments and slot 3 selected, and another insert is still allowed.
INSTANTIATE_TEST_SUITE_P(
    Segments, Insert,
    ::testing::Values(
        InsertCase{"SixOfSixteenWeightedIsRefused", true, 16, 6, false, 16, 6, false},
        InsertCase{"WeightedAtFifteenIsRefused", true, 15, 3, false, 15, 3, false},
        InsertCase{"WeightedFourteenReachesTheLimit", true, 14, 0, true, 15, 1, false},
        InsertCase{"PlainSixOfSevenLeavesABlankSeventh", false, 6, 6, true, 7, 7, false},
        InsertCase{"PlainInTheMiddle", false, 4, 2, true, 5, 3, true},
        InsertCase{"PlainAtSevenIsRefused", false, 7, 6, false, 7, 6, false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct DeleteCase {
    const char* Name;
    bool Weighted;
    int SegCnt, Selected;
    int SegCntAfter, SelectedAfter;
    // NowInSelected is compared with X1, which Numbered makes equal to the original slot number.
    int NowInSelected; // the old slot whose segment the selected slot holds afterwards
};

class Delete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(Delete, RemovesTheSelectedSegmentAndKeepsTheSelectionInUse) {
    const DeleteCase& c = GetParam();
    SegmentEdit E = EditOf(c.Weighted, c.SegCnt, c.Selected);
    // No return value is checked here. Every case expects the top slot to become blank and the
    // copy to be marked changed.
    DeleteSegment(E);
    EXPECT_EQ(E.TheChar.SegCnt, c.SegCntAfter);
    EXPECT_EQ(E.ThisSeg, c.SelectedAfter);
    EXPECT_EQ(E.TheChar.OSMSegments[E.ThisSeg].X1, c.NowInSelected);
    EXPECT_TRUE(Blank(E.TheChar.OSMSegments[MaxSegSlot]));
    EXPECT_TRUE(E.CopyChanged);
}

// Deleting the last segment in use moves the selection back one slot, so plain 5 of 5 ends on slot
// 4. Deleting the only plain segment keeps the count at 1, and slot 1 then holds old slot 2
// because everything above it shifts down.
INSTANTIATE_TEST_SUITE_P(
    Segments, Delete,
    ::testing::Values(DeleteCase{"PlainMiddle", false, 5, 2, 4, 2, 3},
                      DeleteCase{"PlainLastMovesSelectionBack", false, 5, 5, 4, 4, 4},
                      DeleteCase{"PlainOnlyOneKeepsCountAndTakesTheNextSlot", false, 1, 1, 1, 1, 2},
                      DeleteCase{"WeightedSlotZero", true, 10, 0, 9, 0, 1},
                      DeleteCase{"WeightedLast", true, 10, 9, 9, 8, 8},
                      DeleteCase{"SevenEnablesNewAgain", false, 7, 7, 6, 6, 6}),
    [](const auto& info) { return std::string(info.param.Name); });

// Unlike InsertSegment, NewSegment neither shifts nor blanks. It raises the count and selects the
// newly counted slot as it already is: slot 6 after going from 5 to 6 for a plain character, and
// slot 0 for a weighted character that had none.
TEST(NewSegment, SelectsTheAddedSlotAsItIsUntilTheLimit) {
    SegmentEdit E = EditOf(false, 5, 2);
    ASSERT_TRUE(NewSegment(E));
    EXPECT_EQ(E.TheChar.SegCnt, 6);
    EXPECT_EQ(E.ThisSeg, 6);
    EXPECT_EQ(E.TheChar.OSMSegments[6].X1, 6); // keeps what its slot held
    ASSERT_TRUE(NewSegment(E));
    EXPECT_FALSE(CanAddSegment(E.TheChar));
    EXPECT_FALSE(NewSegment(E));
    EXPECT_EQ(E.TheChar.SegCnt, 7);
    SegmentEdit W = EditOf(true, 0, 0);
    ASSERT_TRUE(NewSegment(W));
    EXPECT_EQ(W.ThisSeg, 0);
}

struct BoxCase {
    const char* Text;
    int Max;
    // The check applies value_or(-1), so -1 here stands for an empty result.
    int Expected; // -1: refused
};

TEST(AcceptBox, WholeNumbersFromZeroToTheBoxMaximum) {
    // Only bare decimal digits are taken, and the maximum itself is accepted. Leading or trailing
    // spaces, a sign, a fraction point, letters and an empty box are all refused.
    const BoxCase cases[] = {
        {"639", MaxX, 639},       {"700", MaxX, -1},          {"0", MaxY, 0},
        {"480", MaxY, -1},        {"200", MaxSegThresh, 200}, {"201", MaxSegThresh, -1},
        {"2a", MaxSegThresh, -1}, {"abc", MaxSegThresh, -1},  {"", MaxBitValue, -1},
        {"-1", MaxBitValue, -1},  {"255", MaxBitValue, 255},  {" 12 ", MaxBitValue, -1},
        {"+5", MaxBitValue, -1},  {"1.5", MaxX, -1}};
    for (const BoxCase& c : cases) {
        const auto v = AcceptBox(c.Text, c.Max);
        EXPECT_EQ(v.value_or(-1), c.Expected) << '"' << c.Text << "\" max " << c.Max;
    }
}

TEST(StoreBoxes, KeepsEachFieldWhoseBoxHoldsNoNumberInRange) {
    OSMSegmentType g = Numbered(false, 1).OSMSegments[1];
    // The boxes are read in the order X1, Y1, X2, Y2, SegValue, SegThresh, starting from slot 1's
    // values (1, 11, 21, 31, 1, 41). "x", "32768" and "256" are not taken, so Y1, Y2 and SegValue
    // keep 11, 31 and 1, while 32767 is taken for X2.
    StoreBoxes({"100", "x", "32767", "32768", "256", "7"}, g);
    EXPECT_EQ(g.X1, 100);
    EXPECT_EQ(g.Y1, 11);
    EXPECT_EQ(g.X2, 32767);
    EXPECT_EQ(g.Y2, 31);
    EXPECT_EQ(g.SegValue, 1);
    EXPECT_EQ(g.SegThresh, 7);
}

TEST(Grid, WeightedCharacterListsItsSlotsFromZeroAndEmptyRowsKeepTheSelection) {
    SegmentEdit E = EditOf(true, 10, 0);
    // The grid always has 16 rows. Column 0 shows the slot number, column 1 shows X1 and column 6
    // shows the segment threshold.
    const auto rows = GridRows(E.TheChar, E.Start);
    ASSERT_EQ(rows.size(), std::size_t{16});
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(rows[r][0], std::to_string(r));
        EXPECT_EQ(rows[r][1], std::to_string(r)); // X1 of slot r
        EXPECT_EQ(rows[r][6], std::to_string(40 + r));
    }
    for (int r = 10; r < 16; ++r)
        EXPECT_EQ(rows[r][0], "");
    // SelectRow counts rows from 1, so row 10 of a weighted character is slot 9. Row 11 would be
    // slot 10, past the ten in use, and row 0 does not exist, so both are refused and ThisSeg
    // stays 9.
    EXPECT_TRUE(SelectRow(E, 10));
    EXPECT_EQ(E.ThisSeg, 9);
    EXPECT_EQ(SelectedRow(E), 10);
    EXPECT_FALSE(SelectRow(E, 11));
    EXPECT_FALSE(SelectRow(E, 0));
    EXPECT_EQ(E.ThisSeg, 9);

    SegmentEdit P = EditOf(false, 7, 1);
    EXPECT_EQ(GridRows(P.TheChar, P.Start)[0][0], "1");
    // Plain slots start at 1, so row 7 selects slot 7 and the first grid row shows slot 1.
    EXPECT_TRUE(SelectRow(P, 7));
    EXPECT_EQ(P.ThisSeg, 7);
}

TEST(AutomaticStore, GoesIntoTheSelectedSegmentOnlyWhenTheBoxesChanged) {
    SegmentEdit E = EditOf(false, 3, 1);
    // StoreSelected writes the boxes into slot ThisSeg only while E.Changes is set.
    StoreSelected(E, {"5", "5", "9", "9", "3", "50"});
    EXPECT_EQ(E.TheChar.OSMSegments[1].X1, 1); // nothing accepted yet: nothing stored
    EXPECT_FALSE(E.CopyChanged);
    E.Changes = true;
    StoreSelected(E, {"5", "5", "9", "9", "3", "50"});
    // With Changes set, all six boxes land in slot 1, including a threshold of 50.
    EXPECT_EQ(E.TheChar.OSMSegments[1].X1, 5);
    EXPECT_EQ(E.TheChar.OSMSegments[1].SegThresh, 50);
    // Resetting the boxes of the next segment leaves the copy changed, so Save All still hands
    // the stored segment back.
    SelectRow(E, 2);
    E.Changes = false;
    EXPECT_TRUE(E.Pending());
}

TEST(SegmentsOverlay, SelectedFromTheBoxesInBlueOthersRedUnlessAtZero) {
    SegmentEdit E = EditOf(false, 3, 2);
    // Clearing slot 3 puts all of its corners at zero, which leaves it out of the overlay.
    E.TheChar.OSMSegments[3] = {};
    const Overlay o = SegmentsOverlay(E, {"100", "200", "110", "bad", "0", "0"});
    ASSERT_EQ(o.size(), std::size_t{2});
    // Unselected slots are drawn from their stored corners; slot 1 keeps (1, 11)-(21, 31).
    EXPECT_EQ(o[0], (OverlayBox{1, 11, 21, 31, Colours::Red}));
    // The selected slot 2 is drawn from the boxes rather than from storage, and the unreadable Y2
    // box becomes 0.
    EXPECT_EQ(o[1], (OverlayBox{100, 200, 110, 0, Colours::Blue}));
}

} // namespace
