/*
 * Tests how the cycle turns one picture into a location's values: characters joined into a number,
 * error correction chosen by valid-map order, weighted segments, differential readings that start
 * rain, and bounds that clamp or reject. Also covered are persistence of a last good reading,
 * copies, formulas, sky and sunshine values, conversions, debug-log warnings, hand-entered
 * precipitation, counters and rescans. The ScanTest fixture supplies location A, AddValue to
 * append a value, ShowText to set the text a value shows, ScanPicture to scan, Val(i) for value i
 * of A and Today() for its day statistics.
 */
#include "model/picture.h"
#include "scanfixture.h"
#include "support/logger.h"

#include <gtest/gtest.h>

#include <vector>

using namespace cycletest;

namespace {

using ValueScan = ScanTest;

TEST_F(ValueScan, CharactersJoinIntoTheReading) {
    OSMValueType& v = AddValue(A, "Te-A");
    // With Mul10 the reading 1.2 is kept as 1.2, SValue holds it in tenths as "12" and SDValue
    // shows one decimal.
    ShowText(v, "1.2");
    v.Mul10 = true;
    ScanPicture();
    EXPECT_DOUBLE_EQ(Val(1).RValue, 1.2);
    EXPECT_EQ(Val(1).SValue.str(), "12");
    EXPECT_EQ(Val(1).SDValue.str(), "1.2");

    // Blanks around the digits are trimmed; a text that is no number reads 0.
    ShowText(v, " -5 ");
    v.Mul10 = false;
    ScanPicture();
    EXPECT_EQ(Val(1).RValue, -5);
    EXPECT_EQ(Val(1).SValue.str(), "-5");
    // "1-2" holds only known characters, yet as a whole it is no number, so it reads 0 and not
    // nil.
    ShowText(v, "1-2");
    ScanPicture();
    EXPECT_EQ(Val(1).RValue, 0);
    EXPECT_EQ(Val(1).SValue.str(), "0");
}

TEST_F(ValueScan, AnUnknownCharacterFailsTheValueAndStopsItsMeasurement) {
    OSMValueType& v = AddValue(A, "Te-A");
    ShowText(v, "1?2");
    // Track makes the failure count against the picture: BadGlobal is set and the picture is a bad
    // image.
    v.Track = true;
    ScanPicture();
    EXPECT_EQ(Val(1).RValue, INIL);
    EXPECT_EQ(Val(1).SValue.str(), "nil");
    EXPECT_EQ(Val(1).SDValue.str(), "nil");
    EXPECT_EQ(Today().BadData, 1);
    EXPECT_EQ(Today().BadImages, 1);
    EXPECT_TRUE(cycle.BadGlobal);
}

TEST_F(ValueScan, ValidMapOrderDecidesErrorCorrection) {
    struct Case {
        std::vector<OSMValidMapType> map;
        bool showEC;
        const char* text;
        bool ec;
    };
    // Each entry pairs a pattern number with its character; the picture matches pattern 0 or the
    // wildcard 255, and the first entry that matches, in order, gives the text. Error correction
    // is flagged when that entry follows another of the same character, or is a wildcard behind
    // other entries, and the value then counts as EC data instead of good data.
    const Case cases[] = {
        {{{0, "8"}}, true, "8", false},             // the normal pattern
        {{{5, "8"}, {0, "8"}}, true, "8", true},    // a variant of the entry before it
        {{{5, "8"}, {0, "9"}}, true, "9", false},   // a different character
        {{{255, "5"}, {0, "8"}}, true, "5", false}, // a wildcard first matches everything
        {{{5, "8"}, {255, "5"}}, true, "5", true},  // a wildcard last corrects
        {{{5, "8"}, {0, "8"}}, false, "8", false},  // ShowEC off: good data
    };
    for (const Case& c : cases) {
        // Each case starts from fresh live state, so error-correction flags of the case before
        // cannot carry over.
        ResetLiveState();
        A = AddLocation("Airport");
        OSMRoot.OSMLocations[A].ShowEC = c.showEC;
        OSMValueType& v = AddValue(A, "Te-A");
        v.Measure = true;
        v.CharsCnt = 1;
        OSMCharacterType& ch = v.OSMChars[1];
        // ValidCnt gives how many entries count; the entries are numbered from 1.
        ch.ValidCnt = static_cast<uint8_t>(c.map.size());
        for (std::size_t i = 0; i < c.map.size(); ++i)
            ch.OSMValidMaps[static_cast<int>(i) + 1] = c.map[i];
        ScanPicture();
        EXPECT_EQ(Val(1).SValue.str(), c.text);
        EXPECT_EQ(cycle.ECGlobal, c.ec) << c.text;
        EXPECT_EQ(OSMRoot.OSMLocations[A].ErrorCorrection, c.ec);
        EXPECT_EQ(Today().ECData, c.ec ? 1 : 0);
        EXPECT_EQ(Today().GoodData, c.ec ? 0 : 1);
    }
}

TEST_F(ValueScan, WeightedCharacterReadsItsDarkestSegment) {
    // A grey picture with four 5-by-5 segments at x 0, 10, 20 and 30; entry s+1 maps segment s to
    // the text s*90.
    Img = MakePicture(60, 20, Rgb{200, 200, 200});
    OSMValueType& v = AddValue(A, "WB-A");
    v.Measure = true;
    v.CharsCnt = 1;
    OSMCharacterType& ch = v.OSMChars[1];
    ch.Weighted = true;
    ch.SegCnt = 4;
    for (int s = 0; s < 4; ++s) {
        OSMSegmentType& g = ch.OSMSegments[s];
        g.X1 = static_cast<int16_t>(s * 10);
        g.X2 = static_cast<int16_t>(s * 10 + 5);
        g.Y1 = 0;
        g.Y2 = 5;
    }
    ch.ValidCnt = 4;
    for (int s = 0; s < 4; ++s)
        ch.OSMValidMaps[s + 1] = OSMValidMapType{uint8_t(s), std::to_string(s * 90)};

    // All equally bright: the first segment.
    Jpg = Img;
    ScanPicture();
    EXPECT_EQ(Val(1).SValue.str(), "0");

    // Segment 2 darkest, segment 3 as dark as segment 2: the first of them.
    FillRect(Img, 20, 0, 26, 6, Rgb{50, 50, 50});
    FillRect(Img, 30, 0, 36, 6, Rgb{50, 50, 50});
    // Jpg is the canvas the scan marks, so it is refreshed from the clean Img before each scan.
    Jpg = Img;
    ScanPicture();
    // Segments 2 and 3 are darkened alike; the tie goes to the lower one, so 2*90 gives "180".
    EXPECT_EQ(Val(1).SValue.str(), "180");
    // The darkest is marked red, the others blue, on the canvas only.
    EXPECT_EQ(PixelAt(Jpg, 22, 2), Colours::Red);
    EXPECT_EQ(PixelAt(Jpg, 32, 2), Colours::Blue);
    EXPECT_EQ(PixelAt(Img, 2, 2), (Rgb{200, 200, 200}));
}

TEST_F(ValueScan, DifferentialValueReadsTheRiseAndStartsRain) {
    OSMValueType& v = AddValue(A, "Pr-A");
    v.Diff_On = true; // Diff_Last 0.0, as in a fresh profile
    v.Track = true;
    struct Step {
        const char* shown;
        double r;
        const char* s;
        const char* sd;
        bool bad;
    };
    // Each shown number minus the last raw one is the reading: 100-0=100, 105-100=5, 103-105
    // falls, 103-103=0. SValue holds tenths and SDValue one decimal. The last raw reading moves to
    // 103 even on the fall, which is why the fourth step reads 0.
    const Step steps[] = {
        {"100", 100, "1000", "100.0", false}, // the whole reading, positive: Rain
        {"105", 5, "50", "5.0", false},
        {"103", INIL, "nil", "", false}, // a fall is a missing reading, not a failure
        {"103", 0, "0", "0.0", false},
    };
    for (const Step& s : steps) {
        ShowText(v, s.shown);
        // Rain and its count are cleared before each picture, so only that picture's rise can set
        // them; a rise sets "Rain" with a count of 4.
        CurrentExtraSky.clear();
        ExtraSkyCount = 0;
        ScanPicture();
        EXPECT_EQ(Val(1).RValue, s.r) << s.shown;
        EXPECT_EQ(Val(1).SValue.str(), s.s) << s.shown;
        EXPECT_EQ(Val(1).SDValue.str(), s.sd) << s.shown;
        EXPECT_EQ(cycle.BadGlobal, s.bad) << s.shown;
        const bool rain = s.r != INIL && s.r > 0;
        EXPECT_EQ(CurrentExtraSky, rain ? "Rain" : "") << s.shown;
        EXPECT_EQ(ExtraSkyCount, rain ? 4 : 0) << s.shown;
    }
    EXPECT_DOUBLE_EQ(Val(1).Diff_Last, 103);

    // With no last raw reading the first one only starts the count, and fails.
    v.Diff_Last = INIL;
    // INIL as the last raw reading leaves nothing to subtract from.
    ShowText(v, "200");
    ScanPicture();
    EXPECT_EQ(Val(1).SValue.str(), "nil");
    EXPECT_EQ(Val(1).SDValue.str(), "nil");
    EXPECT_TRUE(cycle.BadGlobal);
    EXPECT_DOUBLE_EQ(Val(1).Diff_Last, 200);
}

TEST_F(ValueScan, ValuesScannedLaterSeeRainAtOnce) {
    OSMValueType& pr = AddValue(A, "Pr-A");
    pr.Diff_On = true;
    ShowText(pr, "4");
    // Pr-A comes first, so its rise of 4 sets Rain before Obs-A is scanned in the same picture.
    AddValue(A, "Obs-A").ExtraSky = true;
    ScanPicture();
    EXPECT_EQ(Val(2).SValue.str(), "Rain");
    EXPECT_EQ(window.SkyDuration, "20");
}

TEST_F(ValueScan, BoundsClampBeforeTheyReject) {
    struct Case {
        const char* shown;
        double floor, ceiling, minValid, maxValid;
        double r;
        const char* s;
        bool good;
    };
    // INIL leaves a bound unset. Floor and Ceiling clamp the reading, while MinValid and MaxValid
    // turn it to nil, a bad reading since the value is tracked. 5 with floor 10 and MinValid 8
    // becomes 10 before the check, so it passes.
    const Case cases[] = {
        {"5", 10, INIL, INIL, INIL, 10, "10", true},
        {"50", INIL, 40, INIL, INIL, 40, "40", true},
        {"5", INIL, INIL, 10, INIL, INIL, "nil", false},
        {"50", INIL, INIL, INIL, 40, INIL, "nil", false},
        {"5", 10, INIL, 8, INIL, 10, "10", true}, // the floor keeps MinValid from failing
        {"5", INIL, INIL, 5, 5, 5, "5", true},    // the bounds themselves are valid
    };
    for (const Case& c : cases) {
        ResetLiveState();
        A = AddLocation("Airport");
        OSMValueType& v = AddValue(A, "Te-A");
        ShowText(v, c.shown);
        v.Track = true;
        v.Floor = c.floor;
        v.Ceiling = c.ceiling;
        v.MinValid = c.minValid;
        v.MaxValid = c.maxValid;
        ScanPicture();
        EXPECT_EQ(Val(1).RValue, c.r) << c.shown;
        EXPECT_EQ(Val(1).SValue.str(), c.s) << c.shown;
        // A rejected reading leaves SDValue empty, unlike the unknown-character failure, which
        // gives "nil".
        if (!c.good) {
            EXPECT_EQ(Val(1).SDValue.str(), "");
        }
        EXPECT_EQ(cycle.BadGlobal, !c.good) << c.shown;
    }
}

TEST_F(ValueScan, PersistenceStandsInForOneMoreThanItsIterations) {
    OSMValueType& v = AddValue(A, "Te-A");
    // With 2 iterations a failure is replaced by the last good reading three times in a row, and
    // the fourth failure reads nil.
    v.PersistIterations = 2;
    v.Track = true;
    // On the first picture after start nothing is replaced.
    ShowText(v, "?");
    // The scan is called by hand while FirstScan is still set; FirstScan is then cleared so the
    // next pictures count as later ones.
    cycle.ResetInfoVars();
    cycle.ScanOSMLoc(A);
    EXPECT_EQ(Val(1).SValue.str(), "nil");
    cycle.FirstScan = false;

    ShowText(v, "7");
    ScanPicture();
    ShowText(v, "?");
    for (int i = 0; i < 3; ++i) {
        ScanPicture();
        EXPECT_EQ(Val(1).RValue, 7) << "failure " << i + 1;
        EXPECT_EQ(Val(1).SValue.str(), "7");
        EXPECT_TRUE(cycle.BadGlobal) << "a replaced tracked reading still counts as bad";
    }
    ScanPicture();
    EXPECT_EQ(Val(1).SValue.str(), "nil");
    // A good reading starts the count again.
    ShowText(v, "8");
    ScanPicture();
    ShowText(v, "?");
    ScanPicture();
    EXPECT_EQ(Val(1).SValue.str(), "8");
}

TEST_F(ValueScan, CopiesSeeThisPicturesEarlierValuesAndThePreviousPictureOfLaterOnes) {
    // Values are scanned in index order: Cp-A (1) runs before Te-A (2) and sees the previous
    // picture's 3, while Cq-A (3) sees this picture's 4.
    AddValue(A, "Cp-A").CopyFrom = "Te-A"; // scanned before Te-A
    OSMValueType& te = AddValue(A, "Te-A");
    AddValue(A, "Cq-A").CopyFrom = "Te-A"; // scanned after it
    AddValue(A, "Cn-A").CopyFrom = "Zz-A"; // no such value
    ShowText(te, "3");
    ScanPicture();
    ShowText(te, "4");
    ScanPicture();
    EXPECT_EQ(Val(1).SValue.str(), "3");
    EXPECT_EQ(Val(3).SValue.str(), "4");
    // A source that names no value is a missing input, not a reading of 0.
    EXPECT_EQ(Val(4).SValue.str(), "nil");
    EXPECT_EQ(Val(4).SDValue.str(), "nil");
    EXPECT_EQ(Val(4).RValue, INIL);
    EXPECT_EQ(Today().BadData, 0) << "an untracked copy counts as good data";
}

TEST_F(ValueScan, FormulaTable) {
    // Seven readings take indexes 1 to 7 of A; the formula value under test sits at index 8 and is
    // rebuilt for every case.
    AddReading(A, "Te-A", 30, "30");
    AddReading(A, "DP-A", 25, "25");
    AddReading(A, "RH-A", 100, "100");
    AddReading(A, "WS-A", 20, "20");
    AddReading(A, "Co-A", 247, "247");
    AddReading(A, "Cold-A", -10, "-10");
    AddReading(A, "Gone-A", INIL, "nil");
    struct Case {
        const char* formula;
        double r;
        const char* s;
        const char* sd;
        bool good;
    };
    const Case cases[] = {
        {"CalcHumidex(Te-A,DP-A)", 42, "42", "42", true},
        {"calchumidex(Te-A,DP-A)", 42, "42", "42", true}, // the name in any case
        {"CalcHumidex(Gone-A,DP-A)", INIL, "nil", "nil", true},
        {"CalcHumidex(Cold-A,DP-A)", INIL, "nil", "nil", true}, // no humidex below 20
        {"CalcDewPoint(Te-A,RH-A)", 30, "30", "30", true},
        {"CalcDewPoint(Te-A,Gone-A)", INIL, "nil", "", false},
        {"CalcWindChill(Cold-A,WS-A)", -17.86, "-18", "-18", true},
        {"CalcWindChill(Te-A,WS-A)", INIL, "nil", "nil", true},
        {"CalcCompass(Co-A)", INIL, "WSW", "WSW", true},
        {"CalcCompass(Gone-A)", INIL, "nil", "nil", true},
        // A name that matches no value, also an empty one, is a missing input.
        {"CalcDewPoint(Te-A, RH-A)", INIL, "nil", "", false}, // " RH-A" names nothing
        {"CalcDewPoint(,RH-A)", INIL, "nil", "", false},
        {"CalcDewPoint(Te-B,RH-B)", INIL, "nil", "", false},   // no location has the initial B
        {"CalcHumidex(Te-A,DP-A) ", INIL, "nil", "nil", true}, // ")" not last: "DP-A)"
        {"CalcHumidex(Te-A)", INIL, "nil", "nil", true},       // no second argument
        {"CalcWindChill(Zz-A,WS-A)", INIL, "nil", "nil", true},
        {"CalcCompass(Zz-A)", INIL, "nil", "nil", true},
        {"Nonsense(Te-A,DP-A)", INIL, "old", "nil", true},
        {"CalcHumidex", INIL, "old", "nil", true}, // no parentheses
    };
    for (const Case& c : cases) {
        OSMValueType& f = OSMRoot.OSMLocations[A].OSMValues[8];
        OSMRoot.OSMLocations[A].ValuesCnt = 8;
        f = OSMValueType{};
        f.Name = "Fx-A";
        f.Formula = c.formula;
        f.Track = true;
        // "old" shows which formulas leave SValue untouched: an unknown function name or a formula
        // without parentheses.
        f.SValue = "old";
        // ScanOSMValue is called for this one value, so no other value of A is scanned anew.
        cycle.ResetInfoVars();
        cycle.ScanOSMValue(A, 8);
        // Wind chill -17.86 is compared within 0.01 and shows as "-18"; compass results keep
        // RValue at INIL and give only text.
        if (c.r == INIL)
            EXPECT_EQ(f.RValue, INIL) << c.formula;
        else
            EXPECT_NEAR(f.RValue, c.r, 0.01) << c.formula;
        EXPECT_EQ(f.SValue.str(), c.s) << c.formula;
        EXPECT_EQ(f.SDValue.str(), c.sd) << c.formula;
        // In this table only dew point with a missing input is a bad value, with an empty SDValue;
        // the others read nil and stay good.
        EXPECT_EQ(cycle.BadVal, !c.good) << c.formula;
    }
}

TEST_F(ValueScan, SkyExtraSkyAndSunshine) {
    OSMValueType& obs = AddValue(A, "Obs-A");
    obs.Sky = true;
    obs.ExtraSky = true;
    OSMValueType& extra = AddValue(A, "Ex-A");
    extra.ExtraSky = true;
    OSMValueType& sun = AddValue(A, "SS-A");
    sun.Sunshine = true;
    // TreatSun is what the sunshine value reads while the sky is "Sunny"; with "Sunny, some cloud"
    // it reads 0.
    OSMRoot.TreatSun = 5;

    CurrentSky = "Sunny";
    CurrentExtraSky = "Fog";
    ScanPicture();
    // The sky value joins sky and extra sky with a comma, while the extra-sky-only value shows the
    // extra sky alone.
    EXPECT_EQ(Val(1).SValue.str(), "Sunny, Fog");
    EXPECT_EQ(Val(1).SDValue.str(), "Sunny, Fog");
    EXPECT_EQ(Val(2).SValue.str(), "Fog");
    EXPECT_EQ(Val(3).SValue.str(), "5");

    // The extra-sky-only value starts afresh on every picture.
    ScanPicture();
    EXPECT_EQ(Val(2).SValue.str(), "Fog");
    CurrentExtraSky.clear();
    CurrentSky = "Sunny, some cloud";
    ScanPicture();
    EXPECT_EQ(Val(2).SValue.str(), "");
    EXPECT_EQ(Val(1).SValue.str(), "Sunny, some cloud");
    EXPECT_EQ(Val(3).SValue.str(), "0");

    // An empty sky reads "No Observation" rather than an empty text.
    CurrentSky.clear();
    ScanPicture();
    EXPECT_EQ(Val(1).SValue.str(), "No Observation");
}

TEST_F(ValueScan, ConversionsAndPostCalibration) {
    OSMValueType& v = AddValue(A, "Te-A");
    // 212 converted by FC gives 100, then CalPostAdd adds 0.25 for 100.25, shown in tenths as
    // "1003" and with one decimal as "100.3". So conversion comes before post-calibration.
    ShowText(v, "212");
    v.ConversionType = "FC";
    v.Mul10 = true;
    v.CalPostAdd = 0.25;
    ScanPicture();
    EXPECT_DOUBLE_EQ(Val(1).RValue, 100.25);
    EXPECT_EQ(Val(1).SValue.str(), "1003");
    EXPECT_EQ(Val(1).SDValue.str(), "100.3");

    // An unknown code converts nothing.
    v.ConversionType = "ErFurlongs";
    v.CalPostAdd = 0;
    ScanPicture();
    EXPECT_EQ(Val(1).RValue, 212);
}

TEST_F(ValueScan, WarningsNameTheUnknownFunctionAndConversion) {
    ScratchFolder dir;
    // The logger is reset on both sides of the scan, and level 0 lets DEBUG lines into the file.
    ResetLogger();
    Attach(dir / "debug.txt", false);
    SetDebugLevel(0);
    OSMValueType& f = AddValue(A, "Fx-A");
    f.Formula = "calcFoo(Te-A,DP-A)";
    // The profile reader keeps a conversion name it does not know behind "Er".
    f.ConversionType = "ErFurlongs";
    OSMValueType& te = AddValue(A, "Te-A");
    ShowText(te, "7");
    ScanPicture();
    Detach();
    const std::string log = ReadText(dir / "debug.txt");
    ResetLogger();
    EXPECT_NE(log.find("WARNING: ScanOSMValue(); Formula error: unrecognized fn name calcFoo\n"),
              std::string::npos)
        << log;
    // The warning names the conversion without its "Er" prefix.
    EXPECT_NE(log.find("WARNING: ScanOSMValue(); Error in conversion type: Furlongs\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("DEBUG: ScanOSMValue(); Scanned value = 7\n"), std::string::npos) << log;
}

TEST_F(ValueScan, AnInputThatNamesNoValueIsWarnedAboutOnceForEachValueAndName) {
    ScratchFolder dir;
    ResetLogger();
    Attach(dir / "debug.txt", false);
    SetDebugLevel(0);
    ShowText(AddValue(A, "Te-A"), "30");
    ShowText(AddValue(A, "Co-A"), "247");
    AddValue(A, "Cp-A").CopyFrom = "Te-B";
    AddValue(A, "Cq-A").CopyFrom = "Te-B";
    AddValue(A, "DP-A").Formula = "CalcDewPoint(Te-A,)";
    AddValue(A, "Hx-A").Formula = "CalcHumidex(Te-B,Te-B)";
    AddValue(A, "Dir-A").Formula = "CalcCompass(Co-A)"; // its second argument is not used
    AddValue(A, "Fx-A").Formula = "CalcFoo(Zz-A,Zz-A)"; // nor the arguments of an unknown name
    // Three pictures, yet each pair of value and name is warned about once. Cp-A and Cq-A are each
    // warned for "Te-B", DP-A for its empty argument, and Hx-A once although it names "Te-B"
    // twice: four warnings in all.
    for (int picture = 0; picture < 3; ++picture)
        ScanPicture();
    Detach();
    const std::string log = ReadText(dir / "debug.txt");
    ResetLogger();
    const char* const once[] = {
        "WARNING: ScanOSMValue(); Cp-A: the copy source \"Te-B\" names no value; it reads nil\n",
        "WARNING: ScanOSMValue(); Cq-A: the copy source \"Te-B\" names no value; it reads nil\n",
        "WARNING: ScanOSMValue(); DP-A: the formula argument \"\" names no value; it reads nil\n",
        "WARNING: ScanOSMValue(); Hx-A: the formula argument \"Te-B\" names no value; it reads "
        "nil\n",
    };
    for (const char* w : once)
        EXPECT_EQ(Count(log, w), 1u) << w << log;
    EXPECT_EQ(Count(log, "names no value"), 4u) << log;
    // Dir-A at index 7 still reads "WSW", so the unused second argument does not stop the compass.
    EXPECT_EQ(Val(7).SValue.str(), "WSW");
}

TEST_F(ValueScan, HandEnteredPrecipitation) {
    OSMValueType& pr = AddValue(A, "Pr-A");
    pr.MPrecip = true; // a value with no other source
    OSMValueType& limited = AddValue(A, "Pq-A");
    ShowText(limited, "9");
    // Pq-A shows 9, above its MaxValid 5, so it is rejected.
    limited.MaxValid = 5;
    limited.MPrecip = true;

    // With nothing entered yet, the hand-entered value reads 0, with one decimal "0.0".
    ScanPicture();
    EXPECT_EQ(Val(1).SValue.str(), "0");
    EXPECT_EQ(Val(1).SDValue.str(), "0.0");
    EXPECT_EQ(Val(2).SValue.str(), "nil") << "a rejected reading keeps nil";

    // A pending 2.5 entered in cm is taken and its unit recorded as "c". Afterwards the pending
    // amount, unit list and entry box go back to 0, mm and "0.0".
    ManualPrecipitationPending = 2.5;
    window.UnitCm = true;
    window.PrecipEntry = "2.5";
    ScanPicture();
    EXPECT_DOUBLE_EQ(Val(1).RValue, 2.5);
    EXPECT_EQ(Val(1).SValue.str(), "3"); // 2.5 rounds as written
    EXPECT_EQ(Val(1).MPrecipUnit, "c");
    EXPECT_EQ(ManualPrecipitationPending, 0.0);
    EXPECT_FALSE(window.UnitCm) << "the unit list goes back to mm";
    EXPECT_EQ(window.PrecipEntry, "0.0");
    // Only the first precipitation value takes it.
    EXPECT_EQ(Val(2).SValue.str(), "nil");
}

TEST_F(ValueScan, CountingPerValueAndPicture) {
    OSMValueType& tracked = AddValue(A, "Te-A");
    tracked.Track = true;
    ShowText(tracked, "?");
    OSMValueType& untracked = AddValue(A, "RH-A");
    ShowText(untracked, "?");
    OSMValueType& ok = AddValue(A, "BP-A");
    ShowText(ok, "9");
    const uint8_t B = AddLocation("Beach");
    ShowText(AddValue(B, "Te-B"), "1");
    // Two pictures over three values of A give 6 data scans. The tracked failure gives the 2 bad
    // data and makes both pictures bad, while the untracked failure and "9" give the 4 good ones;
    // location B keeps its own counts.
    ScanPicture();
    ScanPicture();
    EXPECT_EQ(Today().DataScans, 6);
    EXPECT_EQ(Today().BadData, 2);
    EXPECT_EQ(Today().GoodData, 4) << "an untracked failure counts as good";
    EXPECT_EQ(Today().ImageScans, 2);
    EXPECT_EQ(Today().BadImages, 2);
    EXPECT_EQ(Today(B).GoodImages, 2);
    EXPECT_EQ(MasterStats[1].RunStats.BadData, 2);
    EXPECT_TRUE(Today().GoodImage);
}

TEST_F(ValueScan, RescanCountsAgainAndReadsNoRise) {
    OSMValueType& pr = AddValue(A, "Pr-A");
    pr.Diff_On = true;
    pr.Diff_Last = 10;
    ShowText(pr, "12");
    // With InMem set and Img and Jpg filled, ScanOSMData scans the same picture again.
    Img = Jpg = MakePicture(10, 10);
    InMem = true;
    // First scan: 12 minus the last raw 10 gives 2.
    ScanPicture();
    EXPECT_EQ(Val(1).RValue, 2);
    CurrentExtraSky.clear();
    ExtraSkyCount = 0;
    OSMRoot.OSMLocations[A].ErrorCorrection = true;
    // On both rescans the last raw reading is already 12, so the rise is 0 and no rain is set.
    // Each rescan adds an image scan, 1+2=3 in all.
    cycle.ScanOSMData();
    cycle.ScanOSMData();
    EXPECT_EQ(Val(1).RValue, 0);
    EXPECT_EQ(CurrentExtraSky, "");
    EXPECT_EQ(Today().ImageScans, 3);
    EXPECT_TRUE(OSMRoot.OSMLocations[A].ErrorCorrection) << "the rescan never clears it";
    EXPECT_EQ(window.ReadingsShown, 2);
}

} // namespace
