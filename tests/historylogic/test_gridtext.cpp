// Stored readings as the grid shows them and back, and which cells stand out.
#include "historytreefixture.h"

#include "history/gridtext.h"
#include "support/zefstring.h"

using namespace historytest;

class GridText : public HistoryTree {};

TEST_F(GridText, StoredTextsShowInDisplayForm) {
    struct Case {
        uint8_t idx;
        std::string stored, shown;
    };
    const Case cases[] = {
        {vTe, "123", "    12.3"}, // x10: one decimal, right-aligned in 8
        {vTe, "-5", "    -0.5"},
        {vTe, "0", "     0.0"},
        {vPr, "123", "    1.23"},       // x100: two decimals
        {vPr, "-1234567", "-12345.67"}, // longer than 8: not cut
        {vTe, "nil", "nil"},            // a failed reading is no number
        {vTe, "", ""},
        {vTe, "-", "nil"}, // no value at this location
        {vBP, "-", "nil"},
        {vBP, "1013", "1013"}, // not multiplied: as stored
        {vBP, "abc", "abc"},
        {vTe, "12.5", "12.5"}, // no whole number: no scaled reading, shown as it is
        {vTe, "abc", "abc"},
        {0, "123", "123"},  // no value: unscaled
        {17, "123", "123"}, // past 16
        {12, "123", "123"}, // past the location's 11 values
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGrid(c.idx, c.stored), c.shown) << int(c.idx) << " '" << c.stored << "'";
}

TEST_F(GridText, BothFlagsSetTheHundredthsDecide) {
    Value(vBP).Mul10 = true;
    Value(vBP).Mul100 = true;
    EXPECT_EQ(FormatGrid(vBP, "101325"), " 1013.25");
    EXPECT_EQ(CheckField("1013.25", vBP), "101325");
}

TEST_F(GridText, DisplayedTextsGoBackToStoredForm) {
    struct Case {
        uint8_t idx;
        std::string shown, stored;
    };
    const Case cases[] = {
        {vTe, "12.3", "123"},    {vTe, "12.34", "123"},
        {vTe, "12.35", "124"},                           // halves to the even neighbour
        {vTe, "12.25", "122"},   {vTe, "12.251", "123"}, // more than half
        {vTe, "-0.04", "0"},                             // no "-0"
        {vTe, "-12.35", "-124"}, {vTe, "99.95", "1000"}, // the carry runs through
        {vPr, "1.005", "100"}, // 100.5 exactly: the even neighbour, never 100.49999...
        {vPr, "1.015", "102"},   {vPr, "2.675", "268"},
        {vPr, "1e-2", "1"},      {vPr, "+3", "300"},
        {vTe, "nil", "nil"},     {vTe, "", ""},             // no number: unchanged, not "0"
        {vTe, "abc", "abc"},     {vBP, "1013.7", "1013.7"}, // not multiplied: unchanged
        {0, "12.3", "12.3"},     {17, "12.3", "12.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckField(c.shown, c.idx), c.stored) << int(c.idx) << " '" << c.shown << "'";
}

TEST_F(GridText, ShownAndStoredAgainIsTheStoredText) {
    for (const char* stored : {"123", "-5", "0", "-1000", "9999"}) {
        EXPECT_EQ(CheckField(AllTrim(FormatGrid(vTe, stored)), vTe), stored);
        EXPECT_EQ(CheckField(AllTrim(FormatGrid(vPr, stored)), vPr), stored);
    }
}

TEST_F(GridText, RowTextsOfAReading) {
    OSMHistoryBuffType& h = Live();
    h.MaSUN = false; // the location has no sunshine value
    OSMHistoryReadingsType r = Reading(7, 5, "123");
    const std::vector<std::string> expected = {
        "2019-05-04@07:05", "    12.3",     "1013", "    14.0", "50", "20", "270", "nil", "nil",
        "    1.25 m",       "Cloudy, Rain", "nil"};
    for (int col = 0; col < HistoryGridColumns; ++col)
        EXPECT_EQ(GridCellText(h, r, col), expected[static_cast<std::size_t>(col)]) << col;
    EXPECT_EQ(BinChoose(true, "x"), "x");
    EXPECT_EQ(BinChoose(false, "x"), "-");
}

TEST_F(GridText, ACellStandsOutWhenItsStoredTextDiffersFromTheLiveOne) {
    Store({Reading(7, 5, "123"), Reading(7, 0, "nil")});
    OSMHistoryBuffType work = Live();
    // Column numbers: 1 Temp, 2 BP, 3 DP, 4 RH, 9 Precip, 10 Sky.
    EXPECT_FALSE(CellDiffers(work, &Live(), 1, 1));
    work.Readings[1].Temp = "135";
    EXPECT_TRUE(CellDiffers(work, &Live(), 1, 1));
    EXPECT_FALSE(CellDiffers(work, &Live(), 1, 2)) << "only the changed cell";
    work.Readings[2].Temp = ""; // both missing: empty and "nil"
    EXPECT_FALSE(CellDiffers(work, &Live(), 2, 1));
    work.Readings[2].Temp = "Nil"; // compared exactly
    EXPECT_TRUE(CellDiffers(work, &Live(), 2, 1));
    work.Readings[1].PRU = "c"; // the precipitation column compares PR alone
    EXPECT_FALSE(CellDiffers(work, &Live(), 1, 9));
    work.Readings[1].Sky = "Cloudy, rain";
    EXPECT_TRUE(CellDiffers(work, &Live(), 1, 10));
    // A row the live buffer does not hold counts as missing there.
    work.EntryCnt = 3;
    work.Readings[3] = Reading(6, 55, "nil");
    work.Readings[3].BP = "";
    EXPECT_FALSE(CellDiffers(work, &Live(), 3, 1));
    EXPECT_FALSE(CellDiffers(work, &Live(), 3, 2));
    EXPECT_TRUE(CellDiffers(work, &Live(), 3, 4));
    EXPECT_TRUE(CellDiffers(work, nullptr, 1, 1));
}

TEST(ScaleDecimalText, RoundsOnTheDecimalDigits) {
    struct Case {
        const char* text;
        int places;
        const char* scaled;
    };
    const Case cases[] = {
        {"0.5", 0, "0"},     {"1.5", 0, "2"},      {"2.5", 0, "2"},       {"0.05", 1, "0"},
        {"0.051", 1, "1"},   {"12", 2, "1200"},    {"1.2e3", 1, "12000"}, {"-2.5", 0, "-2"},
        {"007.10", 1, "71"}, {"9.995", 2, "1000"}, {".5", 1, "5"},        {"5.", 1, "50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleDecimalText(c.text, c.places), c.scaled) << c.text << " " << c.places;
}
