// The reading editor's rules: what an entry is accepted as, what it recalculates, and what Save
// stores.
#include "historytreefixture.h"

#include "history/readingedit.h"

using namespace historytest;

namespace {

// Each Open puts the reading into OReading and then has EditReading fill the shown texts (Text)
// and the last accepted texts (L) from it against the live buffer's flags and indices. Save writes
// back into OReading.
class ReadingEdit : public HistoryTree {
protected:
    // Opens a reading of 25.0 degrees, 50 % and 20 km/h (dew point 14.0, no humidex, no chill).
    void Open(OSMHistoryReadingsType r = Reading(12, 0, "250")) {
        e.OReading = r;
        e.EditReading(Live());
    }
    ReadingEditState e;
};

} // namespace

TEST_F(ReadingEdit, OpeningShowsEveryFieldInDisplayForm) {
    // With the sunshine index at 0, the Sun field shows "nil" even though the reading stores "0".
    Live().IdxSUN = 0; // a field the location has no value for
    Open();
    const std::array<std::string, HRFieldCnt> shown = {
        "25.0", "1013", "50", "14.0", "20", "270", "nil", "nil", "1.25", "Cloudy, Rain", "nil"};
    // Stored texts are scaled for display: "250" becomes "25.0" (x10), "140" becomes "14.0", and
    // "125" becomes "1.25" (x100). Because Text and L are equal, nothing counts as changed.
    EXPECT_EQ(e.Text, shown);
    EXPECT_EQ(e.L, shown);
    EXPECT_FALSE(e.GChanges);
    EXPECT_FALSE(e.SaveEnabled());
    EXPECT_FALSE(e.UndoEnabled());
}

TEST_F(ReadingEdit, EntriesAreAcceptedOrMarked) {
    struct Case {
        HRField field;
        std::string typed;
        bool error, changed;
    };
    const Case cases[] = {
        {BP, "1001", false, true},   {BP, "abc", true, false},  {BP, "", true, false},
        {BP, "1013", false, false}, // the accepted text again
        {BP, "nil", false, false},  // "nil" alone is no change
        {BP, "-3.5e1", false, true}, {BP, "12,5", true, false}, {WB, "90", false, true},
        {SKY, "Sunny", false, true}, {SKY, "", false, true}, // the sky takes any text
        {SUN, "x", true, false},     {TE, "", false, false}, // an emptied temperature
        {TE, "2.5.0", true, false},  {TE, "25.", false, true},
    };
    // Each case opens the reading again, so no case inherits the marks of the one before. "-3.5e1"
    // is read as a number in exponent form, while "12,5" is not a number. Save is enabled only
    // with a change and no error.
    for (const Case& c : cases) {
        Open();
        e.FieldExit(c.field, c.typed);
        EXPECT_EQ(e.Err[c.field], c.error) << c.field << " '" << c.typed << "'";
        EXPECT_EQ(e.GChanges, c.changed) << c.field << " '" << c.typed << "'";
        EXPECT_EQ(e.SaveEnabled(), c.changed && !c.error) << c.field << " '" << c.typed << "'";
    }
}

// An emptied temperature is shown as "nil" and counts as no change. A trailing point stays
// visible, but L keeps "31", and Save scales that to "310".
TEST_F(ReadingEdit, AnEmptiedTemperatureShowsNilAndATrailingPointIsNotRead) {
    Open();
    e.FieldExit(TE, "");
    EXPECT_EQ(e.Text[TE], "nil");
    EXPECT_FALSE(e.GChanges);
    e.FieldExit(TE, "25.0"); // back from nil to the accepted text
    EXPECT_FALSE(e.GChanges);
    e.FieldExit(TE, "31.");
    EXPECT_EQ(e.Text[TE], "31.") << "the edit keeps showing it";
    EXPECT_EQ(e.L[TE], "31");
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(e.OReading.Temp, "310");
}

// Typing the accepted text, or "nil", back into a field in error clears that field's mark. GErrors
// stays raised until no field is in error, and neither way back leaves a change.
TEST_F(ReadingEdit, AFieldInErrorTypedBackToItsAcceptedTextClearsItsMark) {
    for (const std::string back : {"1013", "nil"}) {
        Open();
        e.FieldExit(BP, "abc");
        e.FieldExit(RH, "abc");
        ASSERT_TRUE(e.GErrors);
        e.FieldExit(BP, back);
        EXPECT_FALSE(e.Err[BP]) << back;
        EXPECT_TRUE(e.GErrors) << "the humidity is still wrong";
        e.FieldExit(RH, "50");
        EXPECT_FALSE(e.GErrors);
        EXPECT_FALSE(e.GChanges) << back;
    }
}

// Save is refused while any field is in error. A successful Save writes the field, marks the
// reading Changed and clears GChanges, which disables Save again.
TEST_F(ReadingEdit, ACorrectedEntryClearsTheMarkAndSaveStoresTheReading) {
    Open();
    e.FieldExit(BP, "abc");
    EXPECT_FALSE(e.SaveEnabled());
    EXPECT_FALSE(e.Save());
    e.FieldExit(BP, "1001");
    EXPECT_FALSE(e.Err[BP]);
    ASSERT_TRUE(e.SaveEnabled());
    ASSERT_TRUE(e.Save());
    EXPECT_TRUE(e.OReading.Changed);
    EXPECT_EQ(e.OReading.BP, "1001");
    EXPECT_FALSE(e.GChanges);
    EXPECT_FALSE(e.SaveEnabled());
}

TEST_F(ReadingEdit, SourceEntriesRecalculateTheDerivedFields) {
    struct Case {
        const char* what;
        HRField field;
        std::string typed;
        std::string dp, hx, wc;
    };
    // Opened at 25.0 degrees, 50 %, dew point 14.0, 20 km/h.
    const Case cases[] = {
        {"warmer: dew point and humidex, no chill above 10 degrees", TE, "30", "18.5", "36", "nil"},
        {"cold and windy: a chill, no humidex below 20", TE, "-10", "-18.5", "nil", "-18"},
        {"humidity: dew point and humidex", RH, "100", "25.0", "37", "nil"},
        {"dew point: humidex alone", DP, "20", "20", "33", "nil"},
        {"wind at 25 degrees: no chill", WV, "30", "14.0", "nil", "nil"},
        {"an entry in error recalculates nothing", TE, "x", "14.0", "nil", "nil"},
        {"a plain field recalculates nothing", BP, "990", "14.0", "nil", "nil"},
    };
    // Every case starts from a dew point of 14.0 and no humidex or chill, so an unchanged "14.0"
    // or "nil" means that no recalculation touched that field.
    for (const Case& c : cases) {
        Open();
        e.FieldExit(c.field, c.typed);
        EXPECT_EQ(e.Text[DP], c.dp) << c.what;
        EXPECT_EQ(e.Text[HX], c.hx) << c.what;
        EXPECT_EQ(e.Text[WC], c.wc) << c.what;
    }
}

// The dew point needs a numeric humidity and the chill needs a numeric wind velocity. "nil", "abc"
// and "" all leave these fields as they were opened.
TEST_F(ReadingEdit, RecalculationFollowsTheTemperatureOnlyWhenItsSourcesHoldNumbers) {
    Open(Reading(12, 0, "250", "nil", "nil"));
    e.FieldExit(TE, "-10");
    EXPECT_EQ(e.Text[DP], "14.0") << "no humidity";
    EXPECT_EQ(e.Text[WC], "nil");
    Open(Reading(12, 0, "250", "abc", ""));
    e.FieldExit(TE, "-10");
    EXPECT_EQ(e.Text[DP], "14.0") << "a humidity that is no number";
    EXPECT_EQ(e.Text[WC], "nil") << "an empty wind velocity";

    Open();
    // With AutoRecalc off, the entry still counts as a change but updates no derived field.
    e.AutoRecalc = false;
    e.FieldExit(TE, "30");
    EXPECT_EQ(e.Text[DP], "14.0");
    EXPECT_TRUE(e.GChanges);
}

// The buttons work with AutoRecalc off and never raise GChanges. At -10 degrees the humidex stays
// "nil" because the temperature is below 20.
TEST_F(ReadingEdit, RecalcButtonsRecordNoChangeAndNeedNumbersInTheirSources) {
    Open(Reading(12, 0, "-100", "50", "20"));
    e.AutoRecalc = false;
    e.RecalcWC();
    EXPECT_EQ(e.Text[WC], "-18");
    e.RecalcDP();
    EXPECT_EQ(e.Text[DP], "-18.5");
    e.RecalcHx();
    EXPECT_EQ(e.Text[HX], "nil");
    EXPECT_FALSE(e.GChanges);

    Open();
    e.AutoRecalc = true;
    e.FieldExit(TE, "");
    ASSERT_EQ(e.Text[TE], "nil");
    // The temperature is "nil" here, so no button has a numeric source and all three fields keep
    // their opened texts.
    for (void (ReadingEditState::*button)() :
         {&ReadingEditState::RecalcDP, &ReadingEditState::RecalcHx, &ReadingEditState::RecalcWC})
        (e.*button)();
    EXPECT_EQ(e.Text[DP], "14.0");
    EXPECT_EQ(e.Text[HX], "nil");
    EXPECT_EQ(e.Text[WC], "nil");
    e.FieldExit(TE, "31");
    e.FieldExit(RH, "x");
    e.RecalcDP();
    // 31 degrees at 50 % gave 19.4 automatically. With the humidity now in error, RecalcDP leaves
    // that value standing.
    EXPECT_EQ(e.Text[DP], "19.4") << "from the automatic run at 31 degrees, before the error";
}

// With the DP and HX indices at 0, those fields show "nil" and are never recalculated. Save leaves
// the stored DP "140" alone but stores the recalculated chill.
TEST_F(ReadingEdit, RecalculationLeavesAFieldTheLocationDoesNotHaveAlone) {
    Live().IdxDP = 0;
    Live().IdxHX = 0;
    Open();
    ASSERT_EQ(e.Text[DP], "nil");
    e.FieldExit(TE, "-10");
    EXPECT_EQ(e.Text[DP], "nil");
    EXPECT_EQ(e.Text[HX], "nil");
    EXPECT_EQ(e.Text[WC], "-18");
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(e.OReading.DP, "140") << "left alone";
    EXPECT_EQ(e.OReading.WC, "-18");
}

TEST_F(ReadingEdit, RecalculatedTextsTakeTheFormOfTheirValue) {
    struct Case {
        double r;
        uint8_t idx;
        const char* text;
    };
    const Case cases[] = {
        {18.4636, vDP, "18.5"}, {-0.04, vDP, "0.0"}, {1.005, vPr, "1.01"}, {36.5, vHx, "36"},
        {37.5, vHx, "38"},      {-17.9, vWC, "-18"}, {INIL, vDP, "nil"},   {2.5, 0, "2"},
    };
    // The form follows the value: the dew point gets one decimal, with -0.04 giving "0.0" and no
    // minus sign; precipitation gets two decimals; humidex, chill and index 0 get whole numbers,
    // where 36.5 gives 36, 37.5 gives 38 and 2.5 gives 2. INIL gives "nil".
    for (const Case& c : cases)
        EXPECT_EQ(RecalculatedText(c.r, c.idx), c.text) << c.r << " " << int(c.idx);
}

// Only fields that were changed or recalculated are stored scaled. The empty Sun, WB "abc", BP and
// PRU keep their stored texts byte for byte. The DP "0140" is replaced only because the
// temperature change recalculates it.
TEST_F(ReadingEdit, SaveStoresChangedFieldsScaledAndKeepsTheOthersExactly) {
    OSMHistoryReadingsType r = Reading(12, 0, "250");
    r.Sun = "";    // a field the location gained after the reading was stored
    r.DP = "0140"; // stored in a form the editor would not write
    r.WB = "abc";
    Open(r);
    e.FieldExit(TE, "30");
    e.FieldExit(PR, "0.125");
    e.FieldExit(SKY, "Clear");
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(e.OReading.Temp, "300");
    EXPECT_EQ(e.OReading.DP, "185") << "the recalculated 18.5";
    EXPECT_EQ(e.OReading.HX, "36");
    EXPECT_EQ(e.OReading.WC, "nil");
    // "0.125" x 100 is 12.5, which rounds to the even neighbour 12.
    EXPECT_EQ(e.OReading.PR, "12") << "12.5: the even neighbour";
    EXPECT_EQ(e.OReading.Sky, "Clear");
    EXPECT_EQ(e.OReading.Sun, "");
    EXPECT_EQ(e.OReading.WB, "abc");
    EXPECT_EQ(e.OReading.BP, "1013");
    EXPECT_EQ(e.OReading.PRU, "m");

    // A second correction after the save: a field typed back to what the first save stored
    // stays as that save stored it.
    e.FieldExit(TE, "31");
    e.FieldExit(TE, "30");
    // This BP entry is what leaves a change for the second Save to store.
    e.FieldExit(BP, "1000");
    ASSERT_TRUE(e.Save());
    EXPECT_EQ(e.OReading.Temp, "300");
    EXPECT_EQ(e.OReading.BP, "1000");
}

TEST_F(ReadingEdit, ReopeningKeepsTheOpenedTextsAsAccepted) {
    Open();
    e.FieldExit(TE, "30");
    ASSERT_TRUE(e.GChanges);
    // No Save happened, so EditReading reloads the untouched OReading and resets L to its texts.
    Open(); // Undo reloads the reading
    EXPECT_FALSE(e.GChanges);
    EXPECT_EQ(e.Text[TE], "25.0");
    // Leaving fields as they were opened recalculates and records nothing.
    for (int f = 0; f < HRFieldCnt; ++f)
        e.FieldExit(static_cast<HRField>(f), e.Text[f]);
    EXPECT_FALSE(e.GChanges);
    EXPECT_EQ(e.Text[HX], "nil");
}

TEST(ReadingEditSteps, PrevAndNextOverTheGridRows) {
    struct Case {
        int row, count;
        bool prev, next;
    };
    const Case cases[] = {
        {1, 1, false, false}, {1, 0, false, false}, {1, 3, false, true},
        {2, 3, true, true},   {3, 3, true, false},
    };
    for (const Case& c : cases) {
        // Prev is enabled only above row 1, and Next only while the row is below the count. A
        // count of 0 therefore disables both.
        EXPECT_EQ(PrevEnabled(c.row, c.count), c.prev) << c.row << "/" << c.count;
        EXPECT_EQ(NextEnabled(c.row, c.count), c.next) << c.row << "/" << c.count;
    }
}
