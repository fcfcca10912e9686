// Showing a value in the value settings window's boxes and gathering the boxes back.
#include "editors/vsettingsboxes.h"
#include "editors/vsettingsentries.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

namespace {

// The fixture has one location with two values. Value 1 "Te-A" is measured and has stored settings
// to compare against, and value 2 "RH-A" serves as a copy source and appears in the formula list.
class ValueBoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitOSMRoot(root, true);
        root.LocationsCnt = 1;
        root.OSMLocations[1].Name = "Airport";
        root.OSMLocations[1].ValuesCnt = 2;
        root.OSMLocations[1].OSMValues[2].Name = "RH-A";
        V().Name = "Te-A";
        V().Measure = true;
        V().Thresh = 40;
        V().Slant = -3;
        V().SegOffs = 2;
        V().SegWidth = 5;
        V().MinValid = 25;
        V().CalPreMul = 12.5;
        V().ConversionType = "KM";
        // INIL marks a setting as unset. Boxes for limits show it as empty, while the last raw
        // reading shows it as "-30000".
        V().LastRValue = INIL;
    }
    // This returns a reference into root, so changes made by ShowValue and GatherValue are visible
    // through it.
    OSMValueType& V() { return root.OSMLocations[1].OSMValues[1]; }
    // The groups come from the mode of the boxes passed in. Tests pass either the boxes as shown
    // or the edited ones, to choose which settings are gathered.
    ScreenGroups Groups(const ValueBoxes& b) { return ScreenState(ModeOf(b)); }

    OSMRootType root;
};

} // namespace

TEST_F(ValueBoxesTest, ShowingAValueFillsEveryBox) {
    // Showing a measured value leaves it with one character, and the "A" passed in fills in the
    // formula list names. "KM" shows as conversion item 5, and an unset MaxValid shows as an empty
    // box.
    const ValueBoxes b = ShowValue(V(), root, "A");
    EXPECT_EQ(V().CharsCnt, 1);
    EXPECT_EQ(b.Name, "Te-A");
    EXPECT_EQ(b.MinValid, "25");
    EXPECT_EQ(b.MaxValid, ""); // no limit
    EXPECT_EQ(b.Slant, "-3");
    EXPECT_EQ(b.Thresh, "40");
    EXPECT_EQ(b.Cal[PreMul], "12.5");
    EXPECT_EQ(b.Cal[PostDiv], "0");
    EXPECT_EQ(b.Conversion, 5);
    EXPECT_EQ(b.LastRaw, "-30000");
    EXPECT_EQ(b.CopyFrom, 0);
    EXPECT_EQ(b.FormulaList[1], "CalcDewPoint(Te-A,RH-A)");
}

TEST_F(ValueBoxesTest, GatheringTakesOnlyWhatTheModeShows) {
    ValueBoxes b = ShowValue(V(), root, "A");
    b.Thresh = "50";
    b.MinValid = "";
    b.Cal[PreAdd] = "1.5";
    b.Cal[Add] = "9";  // formula calibration: hidden for a measured value
    b.Sky = true;      // likewise
    b.Persist = "300"; // beyond 0..255: put back
    b.Conversion = 0;
    // The groups come from freshly shown boxes of the measured value. The formula calibration Add
    // and Sky are hidden in that mode and are not stored, an empty MinValid is stored as INIL, and
    // conversion item 0 stores an empty code. Persist is limited to 0..255 here, although
    // CheckPersist accepts 300.
    GatherValue(b, Groups(ShowValue(V(), root, "A")), V());
    EXPECT_EQ(V().Thresh, 50);
    EXPECT_EQ(V().MinValid, INIL);
    EXPECT_EQ(V().CalPreAdd, 1.5);
    EXPECT_EQ(V().CalAdd, 0);
    EXPECT_FALSE(V().Sky);
    EXPECT_EQ(V().PersistIterations, 0);
    EXPECT_EQ(b.Persist, "0");
    EXPECT_EQ(V().ConversionType.str(), "");
    EXPECT_EQ(V().CharsCnt, 1);
}

TEST_F(ValueBoxesTest, AValueNoLongerMeasuredKeepsNoCharactersAndItsGeometry) {
    ValueBoxes b = ShowValue(V(), root, "A");
    b.Measure = false;
    b.Thresh = "90";
    // The groups come from the edited boxes, so the mode is no longer measured. The threshold is
    // not gathered and stays 40, and the characters are dropped.
    GatherValue(b, Groups(b), V());
    EXPECT_FALSE(V().Measure);
    EXPECT_EQ(V().CharsCnt, 0);
    EXPECT_EQ(V().Thresh, 40);
}

TEST_F(ValueBoxesTest, CharactersWithoutAThresholdTakeTheValuesOne) {
    V().CharsCnt = 2;
    V().OSMChars[1].Thresh = 0;
    V().OSMChars[2].Thresh = 60;
    ValueBoxes b = ShowValue(V(), root, "A");
    GatherValue(b, Groups(b), V());
    // A character threshold of 0 is replaced by the value's own threshold of 40, while a set one
    // such as 60 is kept.
    EXPECT_EQ(V().OSMChars[1].Thresh, 40);
    EXPECT_EQ(V().OSMChars[2].Thresh, 60);
}

// Settings that a mode shows are also stored by it: a copied value's multipliers, a computed
// value's calibration even with a conversion, a sky value's post-calibration.
TEST_F(ValueBoxesTest, EveryEnabledSettingIsGathered) {
    V().Measure = false;
    ValueBoxes b = ShowValue(V(), root, "A");
    // Copy items follow CopyFromEntries: (None), Te-A, RH-A.
    b.CopyFrom = 2; // RH-A
    b.Mul10 = true;
    GatherValue(b, Groups(b), V());
    EXPECT_EQ(V().CopyFrom.str(), "RH-A");
    EXPECT_TRUE(V().Mul10);

    b = ShowValue(V(), root, "A");
    b.CopyFrom = 0;
    b.Formula = 1;
    b.Conversion = 0;
    GatherValue(b, Groups(b), V()); // the formula is picked while no conversion is
    EXPECT_EQ(V().Formula, "CalcDewPoint(Te-A,RH-A)");
    b = ShowValue(V(), root, "A");
    b.Conversion = 1;
    b.Cal[Mul] = "2";
    b.Cal[PostAdd] = "3";
    // With conversion item 1 the stored formula is kept, the Mul and PostAdd calibrations are
    // still stored, and item 1 is stored as code "CF".
    GatherValue(b, Groups(b), V());
    EXPECT_EQ(V().CalMul, 2);
    EXPECT_EQ(V().CalPostAdd, 3);
    EXPECT_EQ(V().Formula, "CalcDewPoint(Te-A,RH-A)");
    EXPECT_EQ(V().ConversionType.str(), "CF");
}

TEST_F(ValueBoxesTest, AStoredFormulaTheListDoesNotOfferSurvivesGathering) {
    V().Measure = false;
    V().Formula = "CalcDewPoint(Te-B,RH-B)";
    V().CopyFrom = "Gone-B";
    ValueBoxes b = ShowValue(V(), root, "A");
    // ShowValue adds the unknown stored formula to the list and selects it, so gathering the shown
    // index writes the same text back. A copy source that names no existing value survives in the
    // same way.
    EXPECT_EQ(b.FormulaList[b.Formula], "CalcDewPoint(Te-B,RH-B)");
    GatherValue(b, Groups(b), V());
    EXPECT_EQ(V().Formula, "CalcDewPoint(Te-B,RH-B)");
    EXPECT_EQ(V().CopyFrom.str(), "Gone-B");
}

TEST_F(ValueBoxesTest, ABoxThatCannotBeTakenKeepsTheStoredSetting) {
    ValueBoxes b = ShowValue(V(), root, "A");
    b.SegOffs = "";
    b.SegWidth = "300";
    b.Slant = "abc";
    b.MaxValid = "x";
    b.LastRaw = "";
    // A box that cannot be taken keeps the stored setting and is rewritten with it. An empty
    // SegOffs or LastRaw, a SegWidth of 300 and text in Slant or MaxValid are all put back, and an
    // unset MaxValid then shows the marker "-30000".
    GatherValue(b, Groups(b), V());
    EXPECT_EQ(V().SegOffs, 2);
    EXPECT_EQ(V().SegWidth, 5);
    EXPECT_EQ(V().Slant, -3);
    EXPECT_EQ(V().MaxValid, INIL);
    EXPECT_EQ(V().LastRValue, INIL);
    EXPECT_EQ(b.SegOffs, "2");
    EXPECT_EQ(b.SegWidth, "5");
    EXPECT_EQ(b.MaxValid, "-30000");
}
