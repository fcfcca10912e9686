// The position adjusters' moves, Saves and drawings over plain trees.
#include "camsim/simprofile.h"
#include "editors/positionmoves.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each field is one input to MoveOffset, plus the step it is expected to return.
struct StepCase {
    const char* Name;
    Arrow Way;
    StepKeys Keys;
    BoundingBox Box;
    bool CharacterAdjuster;
    int Expected; // step taken
};

// A box 20 pixels square with its top-left corner at (x, y).
BoundingBox BoxAt(int x, int y) {
    return {int16_t(x), int16_t(y), int16_t(x + 20), int16_t(y + 20)};
}

// The first flag is Ctrl and the second Shift, as the names and the CtrlWinsOverShift case show.
constexpr StepKeys None{false, false};
constexpr StepKeys Shift{false, true};
constexpr StepKeys Ctrl{true, false};
constexpr StepKeys CtrlShift{true, true};

class Steps : public ::testing::TestWithParam<StepCase> {};

// MoveOffset returns the step it took and adds it to XO or YO with the arrow's sign. The other
// offset stays at 0.
TEST_P(Steps, TakeTheLargestStepThatKeepsTheBoxInside) {
    const StepCase& c = GetParam();
    int16_t XO = 0, YO = 0;
    const int taken = MoveOffset(c.Way, c.Keys, c.Box, XO, YO, c.CharacterAdjuster);
    EXPECT_EQ(taken, c.Expected);
    const int dx = c.Way == Arrow::Left ? -taken : c.Way == Arrow::Right ? taken : 0;
    const int dy = c.Way == Arrow::Up ? -taken : c.Way == Arrow::Down ? taken : 0;
    EXPECT_EQ(XO, dx);
    EXPECT_EQ(YO, dy);
}

// A plain step is 1, Shift 10 and Ctrl 50, and Ctrl wins when both are held. A step that would
// carry the box past 0, column 639 or row 479 falls to a smaller one: Ctrl up from row 30 takes
// 10, from row 5 takes 1, and from the edge takes nothing. The character adjuster differs at the
// right: Ctrl from column 600 takes 1 there but 10 for the global one. The empty start boxes never
// move.
INSTANTIATE_TEST_SUITE_P(
    Adjusters, Steps,
    ::testing::Values(
        StepCase{"PlainIsOne", Arrow::Up, None, BoxAt(300, 200), false, 1},
        StepCase{"ShiftIsTen", Arrow::Down, Shift, BoxAt(300, 200), false, 10},
        StepCase{"CtrlIsFifty", Arrow::Left, Ctrl, BoxAt(300, 200), false, 50},
        StepCase{"CtrlWinsOverShift", Arrow::Right, CtrlShift, BoxAt(300, 200), false, 50},
        StepCase{"CtrlAtThirtyFallsToTen", Arrow::Up, Ctrl, BoxAt(300, 30), false, 10},
        StepCase{"ShiftAtFiveFallsToOne", Arrow::Up, Shift, BoxAt(300, 5), false, 1},
        StepCase{"CtrlAtFiveFallsToOne", Arrow::Up, Ctrl, BoxAt(300, 5), false, 1},
        StepCase{"TopEdgeNothing", Arrow::Up, None, BoxAt(300, 0), false, 0},
        StepCase{"TopEdgeCtrlNothing", Arrow::Up, Ctrl, BoxAt(300, 0), false, 0},
        StepCase{"LeftEdgeNothing", Arrow::Left, Shift, BoxAt(0, 100), false, 0},
        StepCase{"BottomRow479IsTheLast", Arrow::Down, None, {10, 10, 30, 478}, false, 1},
        StepCase{"BottomAt479Nothing", Arrow::Down, Ctrl, {10, 10, 30, 479}, false, 0},
        StepCase{"RightColumn639IsTheLast", Arrow::Right, None, {10, 10, 638, 30}, false, 1},
        StepCase{"RightAt639Nothing", Arrow::Right, CtrlShift, {10, 10, 639, 30}, false, 0},
        StepCase{"GlobalCtrlRightAt600IsTen", Arrow::Right, Ctrl, {10, 10, 600, 30}, false, 10},
        StepCase{"CharacterCtrlRightAt600IsOne", Arrow::Right, Ctrl, {10, 10, 600, 30}, true, 1},
        StepCase{"CharacterCtrlShiftRightAt600IsTen",
                 Arrow::Right,
                 CtrlShift,
                 {10, 10, 600, 30},
                 true,
                 10},
        StepCase{"CharacterCtrlLeftFallsToTen", Arrow::Left, Ctrl, BoxAt(30, 100), true, 10},
        StepCase{"EmptyGlobalBoxNeverMoves", Arrow::Left, None, {32767, 32767, 0, 0}, false, 0},
        StepCase{"EmptyCharacterBoxNeverMoves", Arrow::Down, Ctrl, {30000, 30000, 0, 0}, true, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The largest gap is the 100 columns to the left edge, so 700 presses cover it even at one pixel
// each. The box must end exactly on the edge and never pass it.
TEST(Moves, NoSeriesOfStepsPushesTheBoxOutOfThePicture) {
    const BoundingBox box{100, 40, 550, 430};
    for (Arrow way : {Arrow::Up, Arrow::Down, Arrow::Left, Arrow::Right})
        for (StepKeys keys : {None, Shift, Ctrl, CtrlShift}) {
            int16_t XO = 0, YO = 0;
            for (int i = 0; i < 700; ++i)
                MoveOffset(way, keys, box, XO, YO, true);
            EXPECT_GE(box.XMin + XO, 0);
            EXPECT_LE(box.XMax + XO, 639);
            EXPECT_GE(box.YMin + YO, 0);
            EXPECT_LE(box.YMax + YO, 479);
            // Pressed long enough, the box reaches the edge exactly.
            const int edge = way == Arrow::Up     ? box.YMin + YO
                             : way == Arrow::Down ? 479 - (box.YMax + YO)
                             : way == Arrow::Left ? box.XMin + XO
                                                  : 639 - (box.XMax + XO);
            EXPECT_EQ(edge, 0);
        }
}

// Two demo locations, each with a copied and a computed value that hold characters too.
class GlobalAdjusterSave : public ::testing::Test {
protected:
    // Each demo location gets two values appended with Measure off: a copy of value 1 and a
    // formula value built from value 2. Their characters must not move. The relative control area
    // goes on location 2's value 3, and its offset is recorded as kept.
    void SetUp() override {
        InitOSMRoot(tree, true);
        tree.LocationsCnt = 2;
        camsim::FillDemoLocation(tree, 1, "Airport", 75);
        camsim::FillDemoLocation(tree, 2, "Beach", 75);
        for (int l = 1; l <= 2; ++l) {
            OSMLocationType& loc = tree.OSMLocations[l];
            OSMValueType& copied = loc.OSMValues[++loc.ValuesCnt];
            copied = loc.OSMValues[1];
            copied.Measure = false;
            copied.CopyFrom = loc.OSMValues[1].Name;
            OSMValueType& computed = loc.OSMValues[++loc.ValuesCnt];
            computed = loc.OSMValues[2];
            computed.Measure = false;
            computed.Formula = "DP";
        }
        // One relative control area, which follows its segment and is never moved itself.
        OSMControlType& rel = tree.OSMLocations[2].OSMValues[3].OSMChars[1].Control;
        rel = {};
        rel.IsCtrl = true;
        rel.IsRel = true;
        rel.X1 = 2, rel.Y1 = -12, rel.Size = 6;
        before = Snapshot(tree);
    }
    void TearDown() override { ReleaseOSMRoot(tree); }

    struct Coords {
        std::vector<int> Moved, Kept;
    };
    // Every coordinate a global move must shift (of measured values), and every other one.
    static Coords Snapshot(const OSMRootType& t) {
        Coords c;
        for (int l = 1; l <= t.LocationsCnt; ++l) {
            const OSMLocationType& loc = t.OSMLocations[l];
            for (int v = 1; v <= loc.ValuesCnt; ++v) {
                const OSMValueType& val = loc.OSMValues[v];
                std::vector<int>& into = val.Measure ? c.Moved : c.Kept;
                for (int ch = 1; ch <= val.CharsCnt; ++ch) {
                    const OSMCharacterType& C = val.OSMChars[ch];
                    for (int s = 1; s <= C.SegCnt; ++s) {
                        const OSMSegmentType& g = C.OSMSegments[s];
                        into.insert(into.end(), {g.X1, g.Y1, g.X2, g.Y2});
                    }
                    if (C.AutoDefinition)
                        into.insert(into.end(), {C.AutoX1, C.AutoY1, C.AutoX2, C.AutoY2});
                    const OSMControlType& k = C.Control;
                    if (k.IsCtrl && !k.IsRel) into.insert(into.end(), {k.X1, k.Y1, k.X2, k.Y2});
                    if (k.IsCtrl && k.IsRel) c.Kept.insert(c.Kept.end(), {k.X1, k.Y1});
                }
            }
        }
        return c;
    }

    OSMRootType tree;
    Coords before;
};

// Every Moved coordinate shifts by 10 in X and -3 in Y, Kept stays as it was, and the adjusted
// tree's offsets are set back to 0.
TEST_F(GlobalAdjusterSave, AMoveReachesEveryMeasuredValueOfEveryLocationAndNoOther) {
    OSMRootType adjusted;
    InitOSMRoot(adjusted, true);
    adjusted.XO = 10;
    adjusted.YO = -3;
    // adjusted has no locations; only its XO and YO are read.
    ASSERT_TRUE(SaveGlobalOffset(adjusted, tree));
    const Coords after = Snapshot(tree);
    ASSERT_EQ(after.Moved.size(), before.Moved.size());
    ASSERT_FALSE(after.Moved.empty());
    for (std::size_t i = 0; i < after.Moved.size(); ++i)
        EXPECT_EQ(after.Moved[i], before.Moved[i] + (i % 2 == 0 ? 10 : -3)) << "coordinate " << i;
    EXPECT_EQ(after.Kept, before.Kept);
    EXPECT_EQ(adjusted.XO, 0);
    EXPECT_EQ(adjusted.YO, 0);
    ReleaseOSMRoot(adjusted);
}

// With no locations in the target, SaveGlobalOffset returns false and leaves the pending offset in
// place.
TEST_F(GlobalAdjusterSave, ATreeWithoutLocationsIsLeftAsItIs) {
    OSMRootType adjusted, empty;
    InitOSMRoot(adjusted, true);
    InitOSMRoot(empty, true);
    adjusted.XO = 5;
    EXPECT_FALSE(SaveGlobalOffset(adjusted, empty));
    EXPECT_EQ(adjusted.XO, 5);
    EXPECT_EQ(empty.LocationsCnt, 0);
    ReleaseOSMRoot(adjusted);
    ReleaseOSMRoot(empty);
}

// 32760 + 10 would pass the int16 limit of 32767, so SaveGlobalOffset throws BoundError. No
// measured coordinate anywhere has changed afterwards, and the pending offset stays.
TEST_F(GlobalAdjusterSave, ACoordinateLeavingTheRangeChangesNothingAnywhere) {
    tree.OSMLocations[2].OSMValues[5].OSMChars[3].OSMSegments[2].X2 = 32760;
    before = Snapshot(tree);
    OSMRootType adjusted;
    InitOSMRoot(adjusted, true);
    adjusted.XO = 10;
    EXPECT_THROW(SaveGlobalOffset(adjusted, tree), BoundError);
    EXPECT_EQ(Snapshot(tree).Moved, before.Moved);
    EXPECT_EQ(adjusted.XO, 10);
    ReleaseOSMRoot(adjusted);
}

OSMSegmentType MakeSegment(int x1, int y1, int x2, int y2) {
    OSMSegmentType g;
    g.X1 = int16_t(x1), g.Y1 = int16_t(y1), g.X2 = int16_t(x2), g.Y2 = int16_t(y2);
    return g;
}

// Every slot from 0 to MaxSegSlot is filled, with slot s at X 10*s to 10*s+4 and rows 5 to 9. A
// moved slot can then be told from an unmoved one by its X.
OSMCharacterType Weighted(int segCnt) {
    OSMCharacterType C;
    InitOSMChar(C, true);
    C.Weighted = true;
    C.SegCnt = static_cast<uint8_t>(segCnt);
    for (int s = 0; s <= MaxSegSlot; ++s)
        C.OSMSegments[s] = MakeSegment(10 * s, 5, 10 * s + 4, 9);
    return C;
}

// With SegCnt 3, the weighted character uses slots 0 to 2: slot 0's X1 goes from 0 to 2 and slot
// 2's Y2 from 9 to 10, while slot 3 stays at 30. With SegCnt 0, no segment moves, yet the absolute
// control and the automatic box still shift by (-5,4).
TEST(ApplyOffset, MovesTheUsedSlotsTheAbsoluteControlAndTheAutomaticBox) {
    OSMCharacterType w = Weighted(3);
    ApplyOffset(w, 2, 1);
    EXPECT_EQ(w.OSMSegments[0].X1, 2); // slot 0 is used by a weighted character
    EXPECT_EQ(w.OSMSegments[2].Y2, 10);
    EXPECT_EQ(w.OSMSegments[3].X1, 30); // past the used range
    OSMCharacterType none;
    InitOSMChar(none, true);
    none.SegCnt = 0;
    none.OSMSegments[1] = MakeSegment(7, 7, 9, 9);
    none.Control.IsCtrl = true;
    none.Control.IsRel = false;
    none.Control.X1 = 100, none.Control.Y1 = 50, none.Control.X2 = 120, none.Control.Y2 = 60;
    none.AutoDefinition = true;
    none.AutoX1 = 200, none.AutoY1 = 100, none.AutoX2 = 236, none.AutoY2 = 172;
    ApplyOffset(none, -5, 4);
    EXPECT_EQ(none.OSMSegments[1].X1, 7);
    EXPECT_EQ(none.Control.X1, 95);
    EXPECT_EQ(none.Control.Y2, 64);
    EXPECT_EQ(none.AutoX2, 231);
    EXPECT_EQ(none.AutoY1, 104);
}

// SaveValueOffset moves every character of the value, measured or not, and sets XO and YO back to
// 0. SaveCharOffset does the same for one character, including its control area.
TEST(ValueAndCharacterSave, ApplyTheirOwnOffsetAndSetItBack) {
    OSMRootType t;
    InitOSMRoot(t, true);
    camsim::FillDemoLocation(t, 1, "Airport", 75);
    OSMValueType v = t.OSMLocations[1].OSMValues[1];
    v.Measure = false; // an unmeasured value still moves all its characters
    v.XO = -4;
    v.YO = 6;
    const OSMValueType was = v;
    SaveValueOffset(v);
    EXPECT_EQ(v.XO, 0);
    EXPECT_EQ(v.YO, 0);
    for (int c = 1; c <= v.CharsCnt; ++c) {
        if (!was.OSMChars[c].AutoDefinition) continue; // the point has nothing to move
        EXPECT_EQ(v.OSMChars[c].AutoX1, was.OSMChars[c].AutoX1 - 4) << c;
        EXPECT_EQ(v.OSMChars[c].OSMSegments[1].Y1, was.OSMChars[c].OSMSegments[1].Y1 + 6) << c;
    }
    OSMCharacterType C = was.OSMChars[2];
    C.XO = 3;
    SaveCharOffset(C);
    EXPECT_EQ(C.XO, 0);
    EXPECT_EQ(C.OSMSegments[7].X2, was.OSMChars[2].OSMSegments[7].X2 + 3);
    EXPECT_EQ(C.Control.X1, was.OSMChars[2].Control.X1 + 3);
    ReleaseOSMRoot(t);
}

// The tree is released before returning, so the character is returned by value.
OSMCharacterType DemoDigit() {
    OSMRootType t;
    InitOSMRoot(t, true);
    camsim::FillDemoLocation(t, 1, "Airport", 75);
    OSMCharacterType C = t.OSMLocations[1].OSMValues[1].OSMChars[3]; // box (136,50)-(172,122)
    ReleaseOSMRoot(t);
    return C;
}

// Width 41 from AutoX1 136 gives AutoX2 136 + 41 - 1 = 176. Height 81 from AutoY1 50 gives 130.
// The segments are laid out again to the new edges, and the count stays 7.
TEST(AutoSize, WidthAndHeightLayTheSegmentsOutAgainInsideThePicture) {
    OSMCharacterType C = DemoDigit();
    ASSERT_TRUE(SetAutoWidth(C, 41));
    EXPECT_EQ(C.AutoX2, 176);
    EXPECT_EQ(C.OSMSegments[6].X2, 176); // upper right bar follows the right edge
    ASSERT_TRUE(SetAutoHeight(C, 81));
    EXPECT_EQ(C.AutoY2, 130);
    EXPECT_EQ(C.OSMSegments[3].Y2, 130);
    EXPECT_EQ(C.SegCnt, 7);
}

// A hand-placed character is refused and left unchanged. From AutoX1 600, width 40 ends at 639,
// while 41 would end at 640 and is refused, keeping 639. With YO 300, height 131 reaches row 480
// and is refused, while 130 reaches 479 and sets AutoY2 to 179.
TEST(AutoSize, IsRefusedForAHandPlacedCharacterAndPastThePictureEdge) {
    OSMCharacterType hand = DemoDigit();
    hand.AutoDefinition = false;
    const OSMCharacterType handWas = hand;
    EXPECT_FALSE(SetAutoWidth(hand, 50));
    EXPECT_EQ(hand.AutoX2, handWas.AutoX2);
    EXPECT_EQ(hand.OSMSegments[6].X2, handWas.OSMSegments[6].X2);

    OSMCharacterType C = DemoDigit();
    C.AutoX1 = 600, C.AutoX2 = 636;
    EXPECT_TRUE(SetAutoWidth(C, 40));  // reaches column 639
    EXPECT_FALSE(SetAutoWidth(C, 41)); // would pass it
    EXPECT_EQ(C.AutoX2, 639);
    C.YO = 300; // the pending offset counts: the box's bottom row is 50 + size - 1 + 300
    EXPECT_FALSE(SetAutoHeight(C, 131));
    EXPECT_TRUE(SetAutoHeight(C, 130));
    EXPECT_EQ(C.AutoY2, 179);
}

// The extent is the smallest and largest corner over segments, control area and automatic box, so
// the control area above lowers YMin to 34. A relative area is anchored at segment 1's first
// corner. An empty character gives a box that BoxEmpty accepts.
TEST(CharacterExtent, CoversSegmentsControlAreaAndAutomaticBox) {
    OSMCharacterType C = DemoDigit(); // control area (144,34)-(164,44) above the box
    BoundingBox box = CharacterExtent(C);
    EXPECT_EQ(box.XMin, 136);
    EXPECT_EQ(box.YMin, 34);
    EXPECT_EQ(box.XMax, 172);
    EXPECT_EQ(box.YMax, 122);
    C.Control.IsRel = true;
    C.Control.X1 = -20, C.Control.Y1 = 0, C.Control.Size = 5;
    box = CharacterExtent(C);
    EXPECT_EQ(box.XMin, C.OSMSegments[1].X1 - 20);
    EXPECT_TRUE(BoxEmpty(CharacterExtent(OSMCharacterType{})));
}

// GlobalOverlay draws each segment of measured values, shifted by the tree's offset, in red.
// ValueOverlay draws one value with its own offset and nothing for an unmeasured value.
// CharacterOverlay draws the chosen character in blue with its offset and the rest in red.
// chars[14] is character 3's first segment, after the 2 × 7 entries of characters 1 and 2.
TEST(Overlays, EachAdjusterDrawsWhatItMoves) {
    OSMRootType t;
    InitOSMRoot(t, true);
    t.LocationsCnt = 1;
    camsim::FillDemoLocation(t, 1, "Airport", 75);
    OSMValueType& te = t.OSMLocations[1].OSMValues[1]; // sign, tens, units, point, tenths
    t.OSMLocations[1].OSMValues[2].Measure = false;
    t.XO = 7;
    const Overlay all = GlobalOverlay(t);
    // Te, BP, WS and WB: 4 + 5 + 3 + 3 digits of 7 segments (points have none), RH left out.
    EXPECT_EQ(all.size(), std::size_t{15 * 7});
    EXPECT_EQ(all[0].X1, te.OSMChars[1].OSMSegments[1].X1 + 7);
    EXPECT_EQ(all[0].Colour, Colours::Red);

    te.XO = -2;
    const Overlay one = ValueOverlay(te);
    ASSERT_EQ(one.size(), std::size_t{4 * 7});
    EXPECT_EQ(one.back().X2, te.OSMChars[5].OSMSegments[7].X2 - 2);
    EXPECT_TRUE(ValueOverlay(t.OSMLocations[1].OSMValues[2]).empty());

    te.OSMChars[4].OSMValidMapsDef = "'0=.'";
    te.OSMChars[4].SegCnt = 1; // a point is never drawn, even with a segment, even when current
    te.OSMChars[4].OSMSegments[1] = MakeSegment(180, 117, 185, 122);
    te.OSMChars[3].YO = 5;
    const Overlay chars = CharacterOverlay(te, 3);
    ASSERT_EQ(chars.size(), std::size_t{4 * 7});
    EXPECT_EQ(chars[14].Colour, Colours::Blue);
    EXPECT_EQ(chars[14].Y1, te.OSMChars[3].OSMSegments[1].Y1 + 5);
    EXPECT_EQ(chars[0].Colour, Colours::Red);
    EXPECT_EQ(chars[0].X1, te.OSMChars[1].OSMSegments[1].X1);
    EXPECT_EQ(CharacterOverlay(te, 4).size(), std::size_t{4 * 7});
    ReleaseOSMRoot(t);
}

} // namespace
