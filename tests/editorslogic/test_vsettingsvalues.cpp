// New Value, Delete this Value and Reset "All" on the value settings window's copy of the tree.
#include "editors/vsettingsvalues.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

namespace {

// One location whose root defaults are threshold 75, slant 3, offset 2 and width 5. A new or reset
// value is checked against these.
class ValueCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitOSMRoot(root, true);
        root.LocationsCnt = 1;
        root.DefaultThresh = 75;
        root.Slant = 3;
        root.SegOffs = 2;
        root.SegWidth = 5;
        Fill(3);
    }
    // Replaces the location's values with V1 to Vn, each with MinValid equal to its number, so a
    // moved value stays recognisable. origins then maps every slot to itself.
    void Fill(int n) {
        OSMLocationType& L = root.OSMLocations[1];
        L.ValuesCnt = 0;
        for (int v = 1; v <= n; ++v) {
            OSMValueType& val = L.OSMValues[++L.ValuesCnt];
            val.Name = "V" + std::to_string(v);
            val.MinValid = v;
        }
        origins.Identity(n);
    }
    OSMLocationType& Loc() { return root.OSMLocations[1]; }
    std::string Name(int v) { return Loc().OSMValues[v].Name; }

    OSMRootType root;
    ValueOrigins origins;
};

} // namespace

TEST_F(ValueCommandsTest, NewValueTakesTheRootDefaultsUpToSixteen) {
    // AddValue returns the new slot, and origin 0 marks the value as not coming from the stored
    // tree. At 16 values it returns 0 and adds nothing.
    EXPECT_EQ(AddValue(root, 1, origins), 4);
    const OSMValueType& v = Loc().OSMValues[4];
    EXPECT_TRUE(v.Name.empty());
    EXPECT_EQ(v.Thresh, 75);
    EXPECT_EQ(v.Slant, 3);
    EXPECT_EQ(v.SegOffs, 2);
    EXPECT_EQ(v.SegWidth, 5);
    EXPECT_EQ(origins.Slot[4], 0);
    Fill(16);
    EXPECT_EQ(AddValue(root, 1, origins), 0);
    EXPECT_EQ(Loc().ValuesCnt, 16);
}

TEST_F(ValueCommandsTest, DeleteMovesLaterValuesUpAndTracksWhereEachCameFrom) {
    struct Case {
        int count, deleted, shown;
        std::vector<std::string> left;
        std::vector<int> from;
    };
    // Each case gives the count, the deleted slot, the slot shown afterwards, the names left and
    // their origins. Deleting slot 2 of 3 moves V3 up to slot 2, whose origin becomes 3. Deleting
    // the last slot shows the new last one.
    const Case cases[] = {
        {3, 2, 2, {"V1", "V3"}, {1, 3}},
        {3, 3, 2, {"V1", "V2"}, {1, 2}},
        {3, 1, 1, {"V2", "V3"}, {2, 3}},
    };
    for (const Case& c : cases) {
        Fill(c.count);
        EXPECT_EQ(DeleteValue(root, 1, c.deleted, origins), c.shown);
        ASSERT_EQ(Loc().ValuesCnt, c.left.size());
        for (std::size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_EQ(Name(static_cast<int>(i + 1)), c.left[i]);
            EXPECT_EQ(origins.Slot[i + 1], c.from[i]);
        }
    }
}

TEST_F(ValueCommandsTest, DeletingFromSixteenResetsTheLastSlot) {
    Fill(16);
    Loc().OSMValues[16].CharsCnt = 2;
    // V16 moves up to slot 15 with its characters and its origin 16. Slot 16 is reset to an empty
    // value with no characters and origin 0.
    EXPECT_EQ(DeleteValue(root, 1, 3, origins), 3);
    EXPECT_EQ(Loc().ValuesCnt, 15);
    EXPECT_EQ(Name(15), "V16");
    EXPECT_EQ(Loc().OSMValues[15].CharsCnt, 2);
    EXPECT_TRUE(Name(16).empty());
    EXPECT_EQ(Loc().OSMValues[16].CharsCnt, 0);
    EXPECT_EQ(origins.Slot[15], 16);
    EXPECT_EQ(origins.Slot[16], 0);
}

TEST_F(ValueCommandsTest, TheOnlyValueIsResetNotDeleted) {
    Fill(1);
    // A lone value is reset in place rather than removed: empty name, MinValid INIL and the root's
    // threshold of 75. The count stays 1 and the origin becomes 0.
    EXPECT_EQ(DeleteValue(root, 1, 1, origins), 1);
    EXPECT_EQ(Loc().ValuesCnt, 1);
    EXPECT_TRUE(Name(1).empty());
    EXPECT_EQ(Loc().OSMValues[1].MinValid, INIL);
    EXPECT_EQ(Loc().OSMValues[1].Thresh, 75);
    EXPECT_EQ(origins.Slot[1], 0);
}

TEST_F(ValueCommandsTest, ResetAllTakesTheNavigatorsValuesAndKeepsTheCount) {
    OSMRootType nav;
    InitOSMRoot(nav, true);
    // nav keeps V1 to V3 as they were before the edits below, so the reset has something to
    // restore from.
    XferOSM(root, nav, true);
    DeleteValue(root, 1, 1, origins); // V2, V3
    AddValue(root, 1, origins);       // V2, V3, new
    Loc().OSMValues[3].Name = "Mine";
    // Slots 1 to 3 are refilled from the navigator, and their origins map back to themselves.
    ResetLocationValues(nav, root, 1, origins);
    EXPECT_EQ(Loc().ValuesCnt, 3);
    EXPECT_EQ(Name(1), "V1");
    EXPECT_EQ(Name(2), "V2");
    EXPECT_EQ(Name(3), "V3");
    EXPECT_EQ(origins.Slot[1], 1);
    EXPECT_EQ(origins.Slot[3], 3);

    AddValue(root, 1, origins); // a fourth slot, beyond the navigator's three
    Loc().OSMValues[4].Name = "Mine";
    // A slot the navigator does not have is emptied rather than refilled, and its origin becomes
    // 0.
    ResetLocationValues(nav, root, 1, origins);
    EXPECT_TRUE(Name(4).empty());
    EXPECT_EQ(origins.Slot[4], 0);
}
