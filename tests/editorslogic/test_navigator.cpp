// The navigator's rules: list texts, the entry a level selects, the adjusters' bounding boxes,
// and its Save into the live profile and the profile file.
#include "editors/boundingbox.h"
#include "editors/gsettings2logic.h"
#include "editors/segmentslots.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "shared/scratchfolder.h"
#include "support/atomicfile.h"
#include "treefixture.h"

#include <gtest/gtest.h>

using namespace editorstest;

// NavigatorListItem right-aligns the number in a two-character field after '#', so 1 gives "# 1"
// and 12 gives "#12". LocationComboText and CharacterItem put the number straight after '#'. An
// empty name still keeps the space that would separate it.
TEST(NavigatorTexts, ListItemsPadTheNumberAndTheLocationComboDoesNot) {
    EXPECT_EQ(NavigatorListItem(1, "Airport"), "# 1 Airport");
    EXPECT_EQ(NavigatorListItem(12, "Te-A"), "#12 Te-A");
    EXPECT_EQ(NavigatorListItem(3, ""), "# 3 ");
    EXPECT_EQ(LocationComboText(1, "Airport"), "#1 Airport");
    EXPECT_EQ(CharacterItem(10), "#10");
}

// Each case is the previous selection, the level's entry count and the entry KeepSelection should
// return. The selection is passed as a byte, so a value above 255 would wrap before the call.
TEST(NavigatorSelection, KeptInRangeFirstEntryOtherwiseNoneForAnEmptyLevel) {
    struct Case {
        int selection, count, expected;
    };
    const Case cases[] = {
        {0, 0, 0}, {3, 0, 0},  // an empty level selects nothing
        {0, 5, 1},             // a level that had no entries takes the first
        {3, 5, 3}, {5, 5, 5},  // kept while in range
        {6, 5, 1}, {16, 2, 1}, // an entry that has gone: back to the first
    };
    // The streamed pair names the failing case, because the table entries carry no label of their
    // own.
    for (const Case& c : cases)
        EXPECT_EQ(KeepSelection(static_cast<uint8_t>(c.selection), c.count), c.expected)
            << c.selection << " of " << c.count;
}

// Each case gives the weighted flag, SegCnt, and the expected first and last slot. A last slot
// below the first stands for an empty range. A weighted character uses slots 0 to SegCnt-1 and a
// plain one uses 1 to SegCnt. Both are capped at slot 15, so a plain SegCnt of 16 or 255 ends at
// 15, while a weighted SegCnt of 16 reaches 15 without the cap.
TEST(SegmentSlots, WeightedFromZeroPlainFromOneNeverPastTheLastSlot) {
    struct Case {
        bool weighted;
        int segCnt, first, last;
    };
    const Case cases[] = {
        {false, 0, 1, 0}, {true, 0, 1, 0},   {false, 7, 1, 7},   {true, 7, 0, 6},
        {false, 8, 1, 8}, {true, 16, 0, 15}, {false, 16, 1, 15}, {false, 255, 1, 15},
    };
    for (const Case& c : cases) {
        OSMCharacterType ch;
        ch.Weighted = c.weighted;
        ch.SegCnt = static_cast<uint8_t>(c.segCnt);
        const SlotRange r = UsedSegmentSlots(ch);
        // An empty range is only checked as Last below First, so the exact numbers
        // UsedSegmentSlots returns for it are left free.
        if (c.last < c.first) {
            EXPECT_LT(r.Last, r.First) << c.segCnt;
        } else {
            EXPECT_EQ(r.First, c.first) << c.weighted << " " << c.segCnt;
            EXPECT_EQ(r.Last, c.last) << c.weighted << " " << c.segCnt;
        }
    }
}

namespace {

// One location with a measured value of one plain character: two segments and a control area.
struct OneCharacter {
    // Members are initialised in declaration order, so root must come first. loc, val and ch are
    // references into the tree it owns and stay valid only while the struct lives.
    std::unique_ptr<OSMRootType> root = FreshTree();
    OSMLocationType& loc = AddLocation(*root, "Airport");
    OSMValueType& val = AddValue(loc, "Te-A");
    OSMCharacterType& ch = AddChar(val);
};

} // namespace

// A value with Measure off adds nothing, so the global and value boxes keep their start values
// (32767,32767,0,0), just as a tree with no locations does. A character with nothing in it starts
// from (30000,30000,0,0) instead.
TEST(BoundingBox, NothingMeasuredKeepsTheStartValues) {
    OneCharacter t;
    AddSegment(t.ch, 10, 20, 30, 40);
    t.val.Measure = false;
    EXPECT_EQ(GlobalBoundingBox(*t.root), (BoundingBox{32767, 32767, 0, 0}));
    EXPECT_EQ(ValueBoundingBox(t.loc), (BoundingBox{32767, 32767, 0, 0}));
    auto empty = FreshTree();
    EXPECT_EQ(GlobalBoundingBox(*empty), (BoundingBox{32767, 32767, 0, 0}));
    EXPECT_EQ(CharacterBoundingBox(OSMCharacterType{}), (BoundingBox{30000, 30000, 0, 0}));
}

TEST(BoundingBox, GlobalAndValueSkipUnplacedSegmentCornersCharacterCountsThem) {
    OneCharacter t;
    AddSegment(t.ch, 10, 20, 30, 40);
    // The global and value boxes skip a coordinate of 0 as not placed, so segment two only adds Y1
    // 15 and X2 50, giving (10,15)-(50,40). The character box counts the zeros, so its minimum
    // drops to (0,0).
    AddSegment(t.ch, 0, 15, 50, 0); // X1 and Y2 not placed
    EXPECT_EQ(GlobalBoundingBox(*t.root), (BoundingBox{10, 15, 50, 40}));
    EXPECT_EQ(ValueBoundingBox(t.loc), (BoundingBox{10, 15, 50, 40}));
    EXPECT_EQ(CharacterBoundingBox(t.ch), (BoundingBox{0, 0, 50, 40}));
}

TEST(BoundingBox, OnlyTheUsedSlotsCount) {
    OneCharacter t;
    // Slot 0 gets (1,1), but a plain character with one segment uses only slot 1, so slot 0 is
    // ignored here. Slot 2 lies past SegCnt and its X2 of 500 is ignored too.
    t.ch.OSMSegments[0] = {};
    t.ch.OSMSegments[0].X1 = 1; // slot 0 of a plain character is not in use
    t.ch.OSMSegments[0].Y1 = 1;
    AddSegment(t.ch, 10, 20, 30, 40);
    t.ch.OSMSegments[2].X2 = 500; // past the count
    EXPECT_EQ(GlobalBoundingBox(*t.root), (BoundingBox{10, 20, 30, 40}));
    EXPECT_EQ(CharacterBoundingBox(t.ch), (BoundingBox{10, 20, 30, 40}));

    // With Weighted set and SegCnt still 1, only slot 0 counts. Its X2 and Y2 are 0, so the global
    // box skips them: the minimum becomes (1,1) while the maximum stays at its start of 0. The
    // character box takes the zeros as its minimum and (1,1) as its maximum.
    t.ch.Weighted = true; // now slots 0..SegCnt-1: slot 0 only
    EXPECT_EQ(GlobalBoundingBox(*t.root), (BoundingBox{1, 1, 0, 0}));
    EXPECT_EQ(CharacterBoundingBox(t.ch), (BoundingBox{0, 0, 1, 1}));
}

// Each case gives the control area's corners and Size, and the expected box at each of the three
// levels with the control on. With the control off, only segment 1 is left for the global box.
TEST(BoundingBox, ControlAreaCornersByLevel) {
    struct Case {
        const char* what;
        bool rel;
        int x1, y1, x2, y2, size;
        BoundingBox global, value, character;
    };
    // Segment 1 spans (100,100)-(120,140).
    const Case cases[] = {
        {"absolute above the digit",
         false,
         90,
         80,
         130,
         95,
         0,
         {90, 80, 130, 140},
         {90, 80, 130, 140},
         {90, 80, 130, 140}},
        // A corner at 0 counts for the global box (0 or more), not for the value box.
        {"absolute at the picture's edge",
         false,
         0,
         0,
         130,
         150,
         0,
         {0, 0, 130, 150},
         {100, 100, 130, 150},
         {0, 0, 130, 150}},
        // A negative corner never counts for the global box; the value box skips only 0; the
        // character box takes both corners for both limits whatever they are.
        {"absolute off the picture",
         false,
         -5,
         90,
         110,
         -2,
         0,
         {100, 90, 120, 140},
         {-5, 90, 120, 140},
         {-5, -2, 120, 140}},
        // Relative: first corner = segment 1's first corner + offset, second = first + Size - 1.
        {"relative",
         true,
         -10,
         -30,
         0,
         0,
         8,
         {90, 70, 120, 140},
         {90, 70, 120, 140},
         {90, 70, 120, 140}},
        {"relative, large area",
         true,
         5,
         5,
         0,
         0,
         50,
         {100, 100, 154, 154},
         {100, 100, 154, 154},
         {100, 100, 154, 154}},
    };
    // In the relative case the first corner is (100-10, 100-30) = (90,70) and the second is (90+7,
    // 70+7) = (97,77), which lowers the minimum only. In the large area, offset 5 gives (105,105)
    // and Size 50 gives (154,154), which pushes the maximum past segment 1's (120,140).
    for (const Case& c : cases) {
        OneCharacter t;
        AddSegment(t.ch, 100, 100, 120, 140);
        t.ch.Control.IsCtrl = true;
        t.ch.Control.IsRel = c.rel;
        t.ch.Control.X1 = static_cast<int16_t>(c.x1);
        t.ch.Control.Y1 = static_cast<int16_t>(c.y1);
        t.ch.Control.X2 = static_cast<int16_t>(c.x2);
        t.ch.Control.Y2 = static_cast<int16_t>(c.y2);
        // Size only matters for the relative cases, whose second corner is derived from it rather
        // than taken from X2 and Y2.
        t.ch.Control.Size = static_cast<uint8_t>(c.size);
        EXPECT_EQ(GlobalBoundingBox(*t.root), c.global) << c.what;
        EXPECT_EQ(ValueBoundingBox(t.loc), c.value) << c.what;
        EXPECT_EQ(CharacterBoundingBox(t.ch), c.character) << c.what;
        t.ch.Control.IsCtrl = false;
        // The other control fields are still set, yet with IsCtrl off none of them counts for the
        // global box.
        EXPECT_EQ(GlobalBoundingBox(*t.root), (BoundingBox{100, 100, 120, 140})) << c.what;
    }
}

// Slot 0 spans (200,200)-(210,210) and slot 1 spans (50,50)-(60,60). Anchored at slot 0, the area
// is (200,180)-(204,184), which lies inside the segments' span, so the character box stays
// (50,50)-(210,210). Anchored at segment 1, the area is (50,30)-(54,34), which lowers the global
// YMin to 30.
TEST(BoundingBox, WeightedCharacterAnchorsItsRelativeControlAtSlotZero) {
    OneCharacter t;
    t.ch.Weighted = true;
    AddSegment(t.ch, 200, 200, 210, 210); // slot 0
    AddSegment(t.ch, 50, 50, 60, 60);     // slot 1
    t.ch.Control.IsCtrl = true;
    t.ch.Control.IsRel = true;
    t.ch.Control.X1 = 0;
    t.ch.Control.Y1 = -20;
    t.ch.Control.Size = 5;
    // The character box anchors at the first used slot (0), the global box at segment 1.
    EXPECT_EQ(CharacterBoundingBox(t.ch), (BoundingBox{50, 50, 210, 210}));
    EXPECT_EQ(GlobalBoundingBox(*t.root), (BoundingBox{50, 30, 210, 210}));
}

// Airport's two values give (10,5)-(310,20), and that alone is the value box. The global box adds
// Beach's segment, which pushes the maximum to (450,470).
TEST(BoundingBox, GlobalCoversEveryLocationValueBoxOnlyItsOwn) {
    auto root = FreshTree();
    OSMLocationType& a = AddLocation(*root, "Airport");
    OSMLocationType& b = AddLocation(*root, "Beach");
    AddSegment(AddChar(AddValue(a, "Te-A")), 10, 10, 20, 20);
    AddSegment(AddChar(AddValue(a, "RH-A")), 300, 5, 310, 15);
    AddSegment(AddChar(AddValue(b, "Te-B")), 400, 400, 450, 470);
    EXPECT_EQ(GlobalBoundingBox(*root), (BoundingBox{10, 5, 450, 470}));
    EXPECT_EQ(ValueBoundingBox(a), (BoundingBox{10, 5, 310, 20}));
}

namespace {

// SetUp and TearDown release and reinitialise the global OSMRoot, so a Save in one test cannot
// leak into the next. TearDown also calls AllowRewrite on the profile file, which undoes the
// KeepFromRewrite one test applies.
class NavigatorSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
    }
    void TearDown() override {
        AllowRewrite(folder.File(ProfileFileName));
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
    }
    ScratchFolder folder;
};

} // namespace

// On Saved the message is empty, OSMRoot holds the copy's threshold and location, and the written
// profile text contains both.
TEST_F(NavigatorSaveTest, CopyReachesTheLiveTreeAndTheFile) {
    auto copy = FreshTree();
    copy->DefaultThresh = 55;
    AddValue(AddLocation(*copy, "Bravo", "%Te-B%"), "Te-B");
    const NavigatorSaveResult r = SaveNavigatorCopy(*copy, OSMRoot, folder.Str());
    EXPECT_EQ(r.Outcome, NavigatorSave::Saved);
    EXPECT_TRUE(r.Message.empty());
    EXPECT_EQ(OSMRoot.DefaultThresh, 55);
    ASSERT_EQ(OSMRoot.LocationsCnt, 1);
    EXPECT_EQ(OSMRoot.OSMLocations[1].OSMValues[1].Name, "Te-B");
    const std::string text = folder.Read(ProfileFileName);
    EXPECT_NE(text.find("DefaultThresh 55"), std::string::npos) << text;
    EXPECT_NE(text.find("Location Bravo"), std::string::npos) << text;
}

// The profile holds text of its own and is kept from rewrite. The result is Refused, with a
// message naming the profile file. The file keeps its text, and OSMRoot keeps its threshold of 0,
// so the copy is not put into use either.
TEST_F(NavigatorSaveTest, ProfileUnreadableAtStartIsNeitherReplacedNorTakenIntoUse) {
    folder.Write(ProfileFileName, "what the user wrote\n");
    KeepFromRewrite(folder.File(ProfileFileName));
    auto copy = FreshTree();
    copy->DefaultThresh = 55;
    const NavigatorSaveResult r = SaveNavigatorCopy(*copy, OSMRoot, folder.Str());
    EXPECT_EQ(r.Outcome, NavigatorSave::Refused);
    EXPECT_NE(r.Message.find("dalmir.ini"), std::string::npos);
    EXPECT_EQ(folder.Read(ProfileFileName), "what the user wrote\n");
    EXPECT_EQ(OSMRoot.DefaultThresh, 0);
}

// The target is a folder that does not exist. The result is NotWritten with a message, yet OSMRoot
// already holds the threshold of 55, so the live tree changes even though the file does not.
TEST_F(NavigatorSaveTest, AFileThatCannotBeWrittenIsReportedNotTakenForSaved) {
    auto copy = FreshTree();
    copy->DefaultThresh = 55;
    const NavigatorSaveResult r = SaveNavigatorCopy(*copy, OSMRoot, folder.File("no-such-folder"));
    EXPECT_EQ(r.Outcome, NavigatorSave::NotWritten);
    EXPECT_FALSE(r.Message.empty());
    EXPECT_EQ(OSMRoot.DefaultThresh, 55); // in use, as the message says
}
