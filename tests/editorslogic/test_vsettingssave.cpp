// Save's rewriting of references to renamed values and its carrying down of changed defaults.
#include "editors/vsettingssave.h"
#include "editors/vsettingsvalues.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

namespace {

using Renames = std::vector<ValueRename>;

// One rewrite case: the text before, the ordered (old, new) name pairs, and the text expected
// after.
struct TextCase {
    const char* what;
    std::string before;
    Renames renames;
    std::string after;
};

} // namespace

TEST(ValueRename, OutputTokensFollowWholeNamesOnly) {
    // Percent signs pair up from the left, and only a whole name between a pair is renamed. So
    // XTe-A, Te-AB and a bare Te-A stay as they are. In "%Date%Te-A%Time%", Te-A sits between two
    // pairs and is left alone. A lone trailing sign stays text, and a swap exchanges the two names
    // instead of merging them.
    const TextCase cases[] = {
        {"token renamed", "%Date%,%Te-A%,%RH-A%", {{"Te-A", "Tx-A"}}, "%Date%,%Tx-A%,%RH-A%"},
        {"longer name left", "%XTe-A%,%Te-AB%,Te-A", {{"Te-A", "Tx-A"}}, "%XTe-A%,%Te-AB%,Te-A"},
        {"swap", "%Te-A% %RH-A%", {{"Te-A", "RH-A"}, {"RH-A", "Te-A"}}, "%RH-A% %Te-A%"},
        {"every occurrence", "%Te-A%%Te-A%", {{"Te-A", "T"}}, "%T%%T%"},
        {"text between tokens is no token",
         "%Date%Te-A%Time%",
         {{"Te-A", "X"}},
         "%Date%Te-A%Time%"},
        {"unclosed last sign", "%Te-A%,%Te-A", {{"Te-A", "Tx-A"}}, "%Tx-A%,%Te-A"},
        {"empty", "", {{"Te-A", "Tx-A"}}, ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(RenameOutputTokens(c.before, c.renames), c.after) << c.what;
}

TEST(ValueRename, FormulaArgumentsFollowWholeNamesOnly) {
    // Only the comma-separated names inside the parentheses are renamed, with surrounding blanks
    // kept. The function name stays even when it equals an old name. Without a closing parenthesis
    // only the first argument changes in the case shown, and a text with no parentheses is left
    // whole.
    const TextCase cases[] = {
        {"first argument",
         "CalcDewPoint(Te-A,RH-A)",
         {{"Te-A", "Tx-A"}},
         "CalcDewPoint(Tx-A,RH-A)"},
        {"second argument", "CalcHumidex(Te-A,DP-A)", {{"DP-A", "Dw-A"}}, "CalcHumidex(Te-A,Dw-A)"},
        {"only argument", "CalcCompass(WB-A)", {{"WB-A", "Wd-A"}}, "CalcCompass(Wd-A)"},
        {"part of a name",
         "CalcDewPoint(XTe-A,Te-AB)",
         {{"Te-A", "Tx-A"}},
         "CalcDewPoint(XTe-A,Te-AB)"},
        {"function name untouched", "Te-A(Te-A)", {{"Te-A", "Tx-A"}}, "Te-A(Tx-A)"},
        {"swap",
         "CalcDewPoint(Te-A,RH-A)",
         {{"Te-A", "RH-A"}, {"RH-A", "Te-A"}},
         "CalcDewPoint(RH-A,Te-A)"},
        {"blanks kept",
         "CalcDewPoint( Te-A ,RH-A)",
         {{"Te-A", "Tx-A"}},
         "CalcDewPoint( Tx-A ,RH-A)"},
        {"unclosed",
         "CalcDewPoint(Te-A,RH-A",
         {{"Te-A", "Tx-A"}, {"RH-A", "Hu-A"}},
         "CalcDewPoint(Tx-A,RH-A"},
        {"no arguments", "Te-A", {{"Te-A", "Tx-A"}}, "Te-A"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(RenameFormulaArguments(c.before, c.renames), c.after) << c.what;
}

namespace {

// Two locations; location 1 holds Te-A, RH-A, DP-A and XTe-A, location 2 a copy of Te-A.
class ValueSaveTest : public ::testing::Test {
protected:
    // Builds nav as the stored tree, then copies it into win, the window's copy that the tests
    // edit. origins starts by mapping each of Airport's four window slots to its own stored slot.
    void SetUp() override {
        InitOSMRoot(nav, true);
        nav.LocationsCnt = 2;
        OSMLocationType& a = nav.OSMLocations[1];
        a.Name = "Airport";
        a.OutputDefinition = "%Date%,%Te-A%,%RH-A%,%DP-A%,%XTe-A%";
        for (const char* name : {"Te-A", "RH-A", "DP-A", "XTe-A"})
            a.OSMValues[++a.ValuesCnt].Name = name;
        a.OSMValues[3].Formula = "CalcDewPoint(Te-A,RH-A)";
        OSMLocationType& b = nav.OSMLocations[2];
        b.Name = "Beach";
        b.OutputDefinition = "%Te-B%;%Te-A%";
        b.OSMValues[++b.ValuesCnt].Name = "Te-B";
        // Beach copies from Airport's Te-A, so a rename at Airport has to reach another location's
        // CopyFrom.
        b.OSMValues[1].CopyFrom = "Te-A";
        InitOSMRoot(win, true);
        XferOSM(nav, win, true);
        origins.Identity(4);
    }
    OSMValueType& Win(int l, int v) { return win.OSMLocations[l].OSMValues[v]; }
    OSMValueType& Nav(int l, int v) { return nav.OSMLocations[l].OSMValues[v]; }
    // Hands the window's values for location 1 back into nav, using origins to tell which stored
    // value each window slot came from.
    void Save() { HandBackValues(win, nav, 1, origins); }

    OSMRootType nav, win;
    ValueOrigins origins;
};

} // namespace

TEST_F(ValueSaveTest, RenameReachesTokensCopySourcesAndFormulasEverywhere) {
    Win(1, 1).Name = "Tx-A";
    Save();
    EXPECT_EQ(nav.OSMLocations[1].OutputDefinition, "%Date%,%Tx-A%,%RH-A%,%DP-A%,%XTe-A%");
    EXPECT_EQ(nav.OSMLocations[2].OutputDefinition, "%Te-B%;%Tx-A%");
    EXPECT_EQ(Nav(2, 1).CopyFrom.str(), "Tx-A");
    EXPECT_EQ(Nav(1, 3).Formula, "CalcDewPoint(Tx-A,RH-A)");
    // XTe-A contains Te-A but keeps its name, because only whole names are matched.
    EXPECT_EQ(Nav(1, 4).Name.str(), "XTe-A");
    EXPECT_EQ(Nav(1, 1).Name.str(), "Tx-A");
}

TEST_F(ValueSaveTest, NoRenameLeavesEveryReferenceAsItWas) {
    // Changing a field other than a name must not count as a rename.
    Win(1, 2).MinValid = 5;
    Save();
    EXPECT_EQ(nav.OSMLocations[1].OutputDefinition, "%Date%,%Te-A%,%RH-A%,%DP-A%,%XTe-A%");
    EXPECT_EQ(nav.OSMLocations[2].OutputDefinition, "%Te-B%;%Te-A%");
    EXPECT_EQ(Nav(1, 3).Formula, "CalcDewPoint(Te-A,RH-A)");
    EXPECT_EQ(Nav(1, 2).MinValid, 5);
}

TEST_F(ValueSaveTest, TwoValuesSwapTheirNames) {
    // Both names are exchanged in one save. References follow the values, so Beach's copy source,
    // which named Te-A, now names RH-A.
    Win(1, 1).Name = "RH-A";
    Win(1, 2).Name = "Te-A";
    Save();
    EXPECT_EQ(nav.OSMLocations[1].OutputDefinition, "%Date%,%RH-A%,%Te-A%,%DP-A%,%XTe-A%");
    EXPECT_EQ(Nav(1, 3).Formula, "CalcDewPoint(RH-A,Te-A)");
    EXPECT_EQ(Nav(2, 1).CopyFrom.str(), "RH-A");
}

// After a deletion the slots of the two copies hold different values: the renames must follow
// the values themselves, not their slots.
TEST_F(ValueSaveTest, AfterADeletionOnlyTheRenamedValuesReferencesChange) {
    DeleteValue(win, 1, 1, origins); // Te-A goes; RH-A, DP-A, XTe-A move up
    Win(1, 2).Name = "Dw-A";         // was DP-A
    Save();
    EXPECT_EQ(nav.OSMLocations[1].ValuesCnt, 3);
    // The deleted Te-A keeps its token, and only DP-A's token becomes Dw-A. Matching slot by slot
    // would instead set stored slot 2 (RH-A) against window slot 2 (Dw-A).
    EXPECT_EQ(nav.OSMLocations[1].OutputDefinition, "%Date%,%Te-A%,%RH-A%,%Dw-A%,%XTe-A%");
    EXPECT_EQ(Nav(2, 1).CopyFrom.str(), "Te-A");
    EXPECT_EQ(Nav(1, 2).Formula, "CalcDewPoint(Te-A,RH-A)");
}

TEST_F(ValueSaveTest, AnEmptyOrNewNameRenamesNothing) {
    // An emptied name is not a rename, and neither is a new value with origin 0, since it had no
    // earlier name. The count of 5 is the four values plus the one added.
    Win(1, 1).Name = "";
    const int n = AddValue(win, 1, origins);
    Win(1, n).Name = "New-A";
    Save();
    EXPECT_EQ(nav.OSMLocations[1].OutputDefinition, "%Date%,%Te-A%,%RH-A%,%DP-A%,%XTe-A%");
    EXPECT_EQ(nav.OSMLocations[1].ValuesCnt, 5);
}

TEST_F(ValueSaveTest, AChangedThresholdReachesTheCharactersAndSegmentsThatHeldTheOldOne) {
    // The stored value and its characters hold 40, except character 1's segment 2 and character 2,
    // which hold 45.
    OSMValueType& v = Nav(1, 1);
    v.Thresh = 40;
    v.CharsCnt = 2;
    v.OSMChars[1].Thresh = 40;
    v.OSMChars[1].SegCnt = 3;
    for (int s = 1; s <= 3; ++s)
        v.OSMChars[1].OSMSegments[s].SegThresh = s == 2 ? 45 : 40;
    v.OSMChars[2].Thresh = 45;
    v.OSMChars[2].SegCnt = 1;
    v.OSMChars[2].OSMSegments[1].SegThresh = 40;
    // Copies the prepared value into the window, so the window's value differs from the stored one
    // only in Thresh.
    XferOSMVal(v, Win(1, 1), true);
    Win(1, 1).Thresh = 50;
    Save();
    const OSMValueType& got = Nav(1, 1);
    EXPECT_EQ(got.OSMChars[1].Thresh, 50);
    EXPECT_EQ(got.OSMChars[1].OSMSegments[1].SegThresh, 50);
    // Segment 2 keeps its own 45, while segments 1 and 3, which held the old 40, move to 50.
    EXPECT_EQ(got.OSMChars[1].OSMSegments[2].SegThresh, 45);
    EXPECT_EQ(got.OSMChars[1].OSMSegments[3].SegThresh, 50);
    // Character 2 held its own 45, so it stays at 45 and its segment keeps 40, even though 40 was
    // the old value threshold.
    EXPECT_EQ(got.OSMChars[2].Thresh, 45);
    EXPECT_EQ(got.OSMChars[2].OSMSegments[1].SegThresh, 40);
}

// A character holding the value's old slant, offset or width takes the new one. A character with a
// setting of its own keeps it, and an unchanged default changes nothing.
TEST(ValueDefaults, CharactersWithTheOldDefaultFollowTheNewOne) {
    struct Case {
        const char* what;
        int valueOld, valueNew, charOld, charWant;
    };
    // The same table serves slant, segment offset and segment width: they follow one rule.
    const Case cases[] = {
        {"changed, character had it", 3, 4, 3, 4},
        {"changed, character has its own", 3, 4, 5, 5},
        {"unchanged", 3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        OSMValueType before, after;
        before.CharsCnt = after.CharsCnt = 1;
        before.Slant = before.SegOffs = before.SegWidth = static_cast<int8_t>(c.valueOld);
        before.OSMChars[1].Slant = static_cast<int8_t>(c.charOld);
        before.OSMChars[1].SegOffs = before.OSMChars[1].SegWidth = static_cast<uint8_t>(c.charOld);
        // after starts with the same character as before, so only the value's own defaults differ
        // between the two.
        after.OSMChars[1] = before.OSMChars[1];
        after.Slant = static_cast<int8_t>(c.valueNew);
        after.SegOffs = after.SegWidth = static_cast<uint8_t>(c.valueNew);
        CarryValueDefaults(before, after);
        EXPECT_EQ(after.OSMChars[1].Slant, c.charWant) << c.what;
        EXPECT_EQ(after.OSMChars[1].SegOffs, c.charWant) << c.what;
        EXPECT_EQ(after.OSMChars[1].SegWidth, c.charWant) << c.what;
    }
}

TEST(ValueDefaults, AWeightedCharactersSegmentsCountFromSlotZero) {
    OSMValueType before, after;
    before.CharsCnt = after.CharsCnt = 1;
    before.Thresh = 40;
    OSMCharacterType& c = before.OSMChars[1];
    c.Weighted = true;
    c.Thresh = 40;
    // A weighted character uses slots 0 to SegCnt-1. With SegCnt 2, slots 0 and 1 follow 40 to 60,
    // and slot 2 stays at 40.
    c.SegCnt = 2; // slots 0 and 1
    for (int s = 0; s <= 2; ++s)
        c.OSMSegments[s].SegThresh = 40;
    after.OSMChars[1] = c;
    after.Thresh = 60;
    CarryValueDefaults(before, after);
    EXPECT_EQ(after.OSMChars[1].OSMSegments[0].SegThresh, 60);
    EXPECT_EQ(after.OSMChars[1].OSMSegments[1].SegThresh, 60);
    EXPECT_EQ(after.OSMChars[1].OSMSegments[2].SegThresh, 40); // beyond the used range
}
