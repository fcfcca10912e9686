// The value settings window's entry checks, list contents and conversion items.
#include "editors/vsettingsentries.h"
#include "model/zqmutils.h"

#include <gtest/gtest.h>

namespace {

struct CheckCase {
    const char* what;
    std::string typed;
    // shows is the text left in the box after the check, and changed is whether the entry counts
    // as a new setting.
    std::string shows; // the box afterwards
    bool changed;
};

void Expect(const EntryResult& got, const CheckCase& c) {
    EXPECT_EQ(got.Text, c.shows) << c.what;
    EXPECT_EQ(got.Changed, c.changed) << c.what;
}

} // namespace

// A different whole number is taken. Fractions, text and numbers beyond 32 bits restore the stored
// limit. Emptying a set limit counts as a change, but with INIL stored an empty box is no change
// and a refused entry shows the marker.
TEST(ValueEntries, LimitsTakeWholeNumbersOrNothing) {
    const CheckCase stored25[] = {
        {"other whole number", "-5", "-5", true},
        {"same number", "25", "25", false},
        {"not whole", "12.5", "25", false},
        {"no number", "abc", "25", false},
        {"beyond 32 bits", "99999999999", "25", false},
        {"emptied", "", "", true},
    };
    for (const CheckCase& c : stored25)
        Expect(CheckLimit(c.typed, 25), c);
    const CheckCase none[] = {
        {"left empty", "", "", false},
        {"refused shows the marker", "x", "-30000", false},
        {"a number", "7", "7", true},
    };
    for (const CheckCase& c : none)
        Expect(CheckLimit(c.typed, INIL), c);
}

// The range is inclusive. Anything outside it, or text, shows the stored value again; for example
// slant 21 in 1..20 shows 3, and retyping the stored value is no change.
TEST(ValueEntries, SlantAndThreshStayInTheirRanges) {
    const CheckCase slant[] = {
        {"in range", "20", "20", true},     {"lowest", "1", "1", true},
        {"zero", "0", "3", false},          {"too big", "21", "3", false},
        {"stored itself", "3", "3", false}, {"text", "x", "3", false},
    };
    for (const CheckCase& c : slant)
        Expect(CheckWholeInRange(c.typed, 3, 1, 20), c);
    const CheckCase thresh[] = {
        {"top", "200", "200", true},
        {"too big", "201", "75", false},
        {"zero", "0", "75", false},
    };
    for (const CheckCase& c : thresh)
        Expect(CheckWholeInRange(c.typed, 75, 1, 200), c);
}

// Zero is allowed here, unlike the ranges above. Values above 255, negatives and an empty box
// restore the stored byte.
TEST(ValueEntries, SegmentOffsetAndWidthAreBytes) {
    const CheckCase cases[] = {
        {"other", "4", "4", true},   {"same", "2", "2", false},      {"zero", "0", "0", true},
        {"top", "255", "255", true}, {"too big", "256", "2", false}, {"negative", "-1", "2", false},
        {"empty", "", "2", false},
    };
    for (const CheckCase& c : cases)
        Expect(CheckByte(c.typed, 2), c);
}

// CheckPersist takes any whole number with no range. The number checks accept only a decimal
// point, so "1,5" is refused and shows 2.25 again, and an empty box with INIL stored shows the
// marker.
TEST(ValueEntries, NumbersPersistAndCalibration) {
    Expect(CheckPersist("300", 4), {"persist: any whole number", "300", "300", true});
    Expect(CheckPersist("1.5", 4), {"persist: not whole", "1.5", "4", false});
    Expect(CheckOtherNumber("12.5", 0), {"last value", "12.5", "12.5", true});
    Expect(CheckOtherNumber("12.5", 12.5), {"last value, same", "12.5", "12.5", false});
    Expect(CheckOtherNumber("1,5", 2.25), {"decimal comma", "1,5", "2.25", false});
    Expect(CheckOtherNumber("", INIL), {"empty raw reading", "", "-30000", false});
    Expect(ValidateMath("0.5", 0), {"calibration", "0.5", "0.5", true});
    Expect(ValidateMath("0", 0), {"calibration same", "0", "0", false});
    Expect(ValidateMath("x", 1.25), {"calibration refused", "x", "1.25", false});
}

// Location 3 lies beyond LocationsCnt and value 2 of location 2 beyond ValuesCnt, so slots out of
// use do not clash with a typed name.
TEST(ValueEntries, NameIsNeededAndUniqueOverEveryLocation) {
    OSMRootType root;
    InitOSMRoot(root, true);
    root.LocationsCnt = 2;
    root.OSMLocations[1].ValuesCnt = 2;
    root.OSMLocations[1].OSMValues[1].Name = "Te-A";
    root.OSMLocations[1].OSMValues[2].Name = "RH-A";
    root.OSMLocations[2].ValuesCnt = 1;
    root.OSMLocations[2].OSMValues[1].Name = "Te-B";
    root.OSMLocations[3].ValuesCnt = 0;
    root.OSMLocations[3].OSMValues[1].Name = "Gone-C"; // beyond the location count
    const CheckCase cases[] = {
        {"unchanged still counts", "Te-A", "Te-A", true},
        {"new name", "Tx-A", "Tx-A", true},
        {"name of the same location", "RH-A", "Te-A", false},
        {"name of another location", "Te-B", "Te-A", false},
        {"empty", "", "Te-A", false},
        {"a slot out of use is no value", "Gone-C", "Gone-C", true},
        {"case matters", "te-b", "te-b", true},
    };
    for (const CheckCase& c : cases)
        Expect(CheckValueName(c.typed, "Te-A", root, 1, 1), c);
}

TEST(ValueEntries, ConversionItemsAndCodes) {
    // Only exact two-letter codes map to items. Other text, including longer names, single letters
    // and lists, gives item 0.
    const std::pair<std::string, int> items[] = {
        {"", 0},    {"CtoF", 0}, {"CF", 1}, {"KM", 5},    {"MK", 6},
        {"CI", 10}, {"XX", 0},   {"F", 0},  {"CF,FC", 0}, {",", 0},
    };
    for (const auto& [code, item] : items)
        EXPECT_EQ(ConversionNo(code), item) << code;
    const std::vector<std::string> entries = ConversionEntries();
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[0], "(None)");
    EXPECT_EQ(entries[5], "KmhtoMph");
    EXPECT_EQ(entries[10], "CmtoIn");
    // ConversionCode undoes ConversionNo for items 1 to 10, and item 0 gives an empty code.
    for (int item = 1; item <= 10; ++item)
        EXPECT_EQ(ConversionNo(ConversionCode(item)), item);
    EXPECT_EQ(ConversionCode(0), "");
}

TEST(ValueEntries, FormulaListUsesTheLocationInitial) {
    // The location initial passed in is filled into each formula's value names.
    const std::vector<std::string> f = FormulaEntries("H");
    const std::vector<std::string> want = {"(None)", "CalcDewPoint(Te-H,RH-H)",
                                           "CalcHumidex(Te-H,DP-H)", "CalcWindChill(Te-H,WS-H)",
                                           "CalcCompass(WB-H)"};
    EXPECT_EQ(f, want);
}

TEST(ValueEntries, AStoredTextTheListDoesNotOfferIsKeptAsAnExtraEntry) {
    std::vector<std::string> list = FormulaEntries("A");
    EXPECT_EQ(ShowInList(list, ""), 0);
    EXPECT_EQ(ShowInList(list, "CalcHumidex(Te-A,DP-A)"), 2);
    EXPECT_EQ(list.size(), 5u);
    // An unknown text is appended to the list and its new index returned, so the list grows from 5
    // to 6 entries.
    EXPECT_EQ(ShowInList(list, "CalcDewPoint(Te-B,RH-B)"), 5);
    EXPECT_EQ(list.back(), "CalcDewPoint(Te-B,RH-B)");
}

TEST(ValueEntries, CopySourcesAreEveryNamedValueOfEveryLocation) {
    OSMRootType root;
    InitOSMRoot(root, true);
    root.LocationsCnt = 2;
    root.OSMLocations[1].ValuesCnt = 2;
    root.OSMLocations[1].OSMValues[1].Name = "Te-A";
    root.OSMLocations[2].ValuesCnt = 1;
    root.OSMLocations[2].OSMValues[1].Name = "Te-B";
    const std::vector<std::string> want = {"(None)", "Te-A", "Te-B"};
    // Value 2 of location 1 is given no name here and is absent from the list, which starts with
    // "(None)" and follows location order.
    EXPECT_EQ(CopyFromEntries(root), want);
}
