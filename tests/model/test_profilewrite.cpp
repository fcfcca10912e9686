/*
 * Tests how OSMProfileText turns a profile tree into the file's text and how WriteOSMProfile puts
 * that text, and the history, into a folder. The ProfileWriter fixture holds a tree of its own,
 * adds locations, values and characters through the shared node helpers, and mostly compares the
 * text after the root lines. ProfileFiles adds a scratch folder and checks the files a write
 * leaves: the profile, the history only when UseHistory is set and a location exists, and the old
 * files untouched when a write fails. ProfileRewrites writes into the same folder again and again,
 * after changes or with two trees in turn, and each time expects the file to equal a freshly made
 * text.
 */
#include "model/profilewrite.h"

#include "model/historyfile.h"
#include "model/zqmutils.h"
#include "profilenodes.h"
#include "shared/workfolder.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

namespace {

// The root lines of a freshly reset tree.
const std::string FreshRootText = "V2\n"
                                  "InputPath ./\n"
                                  "OutputPath ./\n"
                                  "SkyPath ./\n"
                                  "WGetResultPath ./\n"
                                  "LogDebugLevel 0\n"
                                  "LogAnnounce Yes\n"
                                  "GSlant 0\n"
                                  "SegOffs 2\n"
                                  "SegWidth 3\n";

// The fixture's tree is separate from the global OSMRoot, so these tests touch the live tree only
// where a test sets it up itself.
class ProfileWriter : public ::testing::Test {
protected:
    void SetUp() override {
        // Also called again inside a test to start over from a fresh tree.
        root = std::make_unique<OSMRootType>();
        InitOSMRoot(*root, true);
    }

    OSMLocationType& AddLocation(const std::string& name) {
        // The count is raised first and then used as the index, so the first location is slot 1.
        OSMLocationType& L = root->OSMLocations[++root->LocationsCnt];
        L.Name = name;
        return L;
    }
    OSMValueType& AddValue(OSMLocationType& L, const std::string& name) {
        return profiletest::NewValue(*root, L, name);
    }
    OSMCharacterType& AddChar(OSMValueType& V) { return profiletest::NewChar(V); }
    // The text after the root lines (which end with "SegWidth"): the locations.
    std::string TreeText() {
        // In the expected texts here the root lines end with the SegWidth line; the leading
        // newline keeps the search off the indented VSegWidth and CSegWidth lines.
        const std::string text = OSMProfileText(*root);
        const std::size_t at = text.find('\n', text.find("\nSegWidth ") + 1);
        // Everything after the end of that line; a tree with no locations gives an empty string.
        return text.substr(at + 1);
    }

    std::unique_ptr<OSMRootType> root;
};

// A reset tree writes only the settings that are always written.
TEST_F(ProfileWriter, AFreshTreeGivesTheRootLinesOnly) {
    EXPECT_EQ(OSMProfileText(*root), FreshRootText);
}

TEST_F(ProfileWriter, EveryRootKeywordWithItsComment) {
    OSMRootType& R = *root;
    // The leading blank is kept, so the line reads "InputPath" and two blanks before "/in".
    R.InputPath = " /in";
    R.InputPathComments = "# where the camera drops pictures\n";
    R.ReportURL = "http://example.invalid/r";
    R.ReportURLComments = "#url\n";
    R.OutputPath = "/out";
    R.OutputPathComments = "#o\n";
    // An empty path writes no line, and its comment goes with it.
    R.SkyPath = "";
    R.SkyPathComments = "#dropped with its empty setting\n";
    R.WGetResultPath = "/w";
    R.WGetResultPathComments = "#w\n";
    R.AdjustMode = true;
    R.AdjustModeComments = "#a\n";
    R.DefaultThresh = 55;
    R.DefaultThreshComments = "#t\n";
    R.LogDebugLevel = 2;
    R.LogDebugLevelComments = "#l\n";
    R.LogAnnounce = false;
    R.LogAnnounceComments = "#n\n";
    R.SaveGood = R.SaveBad = R.SaveSource = true;
    R.SaveGoodComments = "#g\n";
    R.SaveBadComments = "#b\n";
    R.SaveSourceComments = "#s\n";
    R.TreatSun = 5;
    R.TreatSunComments = "#sun\n";
    R.UseHistory = true;
    R.UseHistoryComments = "#h\n";
    R.Slant = -3;
    R.SlantComments = "#slant\n";
    R.SegOffs = 0;
    R.SegOffsComments = "#so\n";
    R.SegWidth = 4;
    R.SegWidthComments = "#sw\n";
    // Not stored in the file.
    R.Comments = "#root comment\n";
    // Fields the file does not store, given values and comments: none may show up in the text.
    R.NullObservation = "nothing";
    R.NullObservationComments = "#null\n";
    R.XO = R.YO = 7;
    R.DiffCnt = 3;

    EXPECT_EQ(OSMProfileText(R), "V2\n"
                                 "# where the camera drops pictures\n"
                                 "InputPath  /in\n"
                                 "#url\n"
                                 "ReportURL http://example.invalid/r\n"
                                 "#o\n"
                                 "OutputPath /out\n"
                                 "#w\n"
                                 "WGetResultPath /w\n"
                                 "#a\n"
                                 "AdjustMode\n"
                                 "#t\n"
                                 "DefaultThresh 55\n"
                                 "#l\n"
                                 "LogDebugLevel 2\n"
                                 "#n\n"
                                 "LogAnnounce No\n"
                                 "#g\n"
                                 "SaveGood\n"
                                 "#b\n"
                                 "SaveBad\n"
                                 "#s\n"
                                 "SaveSource\n"
                                 "#sun\n"
                                 "TreatSun 5\n"
                                 "#h\n"
                                 "UseHistory\n"
                                 "#slant\n"
                                 "GSlant -3\n"
                                 "#so\n"
                                 "SegOffs 0\n"
                                 "#sw\n"
                                 "SegWidth 4\n");
}

TEST_F(ProfileWriter, LocationLinesAreWrittenEvenWhenEmpty) {
    OSMLocationType& L = AddLocation("Airport");
    // Comments stand flush left above their line, even above indented keywords.
    L.NameComments = "# the first location\n";
    L.OutputFileNameComments = "#file\n";
    L.OutputDefinitionComments = "#def\n";
    // A location's own Comments field is not written; only NameComments stands above the Location
    // line.
    L.Comments = "#not stored\n";
    OSMLocationType& M = AddLocation("Marina");
    // Written in single quotes as it stands, with "$Y" untouched.
    M.OutputFileName = "obs $Y.txt";
    M.OutputDefinition = "T";
    // ShowEC is written only when set, after the two output lines.
    M.ShowEC = true;
    M.ShowECComments = "#ec\n";

    EXPECT_EQ(TreeText(), "# the first location\n"
                          "Location Airport\n"
                          "#file\n"
                          "  OutputFile ''\n"
                          "#def\n"
                          "  Output = ''\n"
                          "Location Marina\n"
                          "  OutputFile 'obs $Y.txt'\n"
                          "  Output = 'T'\n"
                          "#ec\n"
                          "  ShowEC\n");
}

TEST_F(ProfileWriter, EveryValueKeywordInTableOrderWithItsComment) {
    // Root settings the value differs from, so that its VSlant and VThresh lines are written.
    root->DefaultThresh = 40;
    root->Slant = 2;
    OSMLocationType& L = AddLocation("A");
    OSMValueType& V = AddValue(L, "Te-A");
    V.Comments = "#value\n";
    V.Mul10 = true;
    V.Mul10Comments = "#m10\n";
    V.Mul100 = true;
    V.Mul100Comments = "#m100\n";
    // The twelve calibration steps are written in table order: the Pre group, then the plain one,
    // then the Post group, each as add, sub, mul and div.
    V.CalPreAdd = 0.5;
    V.CalPreAddComments = "#pa\n";
    V.CalPreSub = 1;
    V.CalPreMul = 2;
    V.CalPreDiv = 3;
    V.CalAdd = -4;
    V.CalSub = 5;
    V.CalMul = 6;
    V.CalDiv = 7;
    V.CalPostAdd = 8;
    V.CalPostSub = 9;
    V.CalPostMul = 10;
    V.CalPostDiv = 11;
    V.CalPostDivComments = "#pd\n";
    V.MinValid = -40;
    V.MinValidComments = "#min\n";
    V.MaxValid = 50.25;
    V.MaxValidComments = "#max\n";
    V.Formula = "CalcDewPoint(Te-A,RH-A)";
    V.FormulaComments = "#f\n";
    V.PersistIterations = 3;
    V.PersistIterationsComments = "#p\n";
    V.Track = true;
    V.TrackComments = "#tr\n";
    // Stored as a two-letter code and written by name: "CF" gives "Convert CtoF".
    V.ConversionType = "CF";
    V.ConversionTypeComments = "#conv\n";
    V.Diff_On = true;
    V.Diff_OnComments = "#diff\n";
    // Written with one decimal: 12.34 gives "LastValue 12.3".
    V.Diff_Last = 12.34;
    V.Diff_LastComments = "#last\n";
    V.CopyFrom = "Te-B";
    V.CopyFromComments = "#copy\n";
    V.RoundMe = true;
    V.RoundMeComments = "#round\n";
    // Written although 0, because the root's slant is 2; VThresh 60 is written against the root's
    // 40 for the same reason.
    V.Slant = 0;
    V.SlantComments = "#vs\n";
    V.Thresh = 60;
    V.ThreshComments = "#vt\n";
    V.MPrecip = true;
    V.MPrecipComments = "#mp\n";
    V.MeasureComments = "#measure\n";
    // Written as "LastValid 21.5" right after the Measure line.
    V.LastRValue = 21.5;
    V.SegOffs = 1;
    V.SegOffsComments = "#vso\n";
    V.SegWidth = 5;
    V.SegWidthComments = "#vsw\n";
    V.Ceiling = 45;
    V.CeilingComments = "#ceil\n";
    V.Floor = -45;
    V.FloorComments = "#floor\n";
    AddChar(V); // sets Measure; MPrecip leaves it alone
    // Not stored in the file.
    V.NameComments = "#name\n";
    // More fields the file does not store; none appears in the expected text.
    V.XY1Comments = "#xy1\n";
    V.X1 = 5;
    V.MPrecipUnit = "c";
    V.SValue = "215";

    EXPECT_EQ(TreeText(), "Location A\n"
                          "  OutputFile ''\n"
                          "  Output = ''\n"
                          "#value\n"
                          "  Value Te-A\n"
                          "#m10\n"
                          "    Mul10\n"
                          "#m100\n"
                          "    Mul100\n"
                          "#pa\n"
                          "    PreAdd 0.5\n"
                          "    PreSub 1\n"
                          "    PreMul 2\n"
                          "    PreDiv 3\n"
                          "    Add -4\n"
                          "    Sub 5\n"
                          "    Mul 6\n"
                          "    Div 7\n"
                          "    PostAdd 8\n"
                          "    PostSub 9\n"
                          "    PostMul 10\n"
                          "#pd\n"
                          "    PostDiv 11\n"
                          "#min\n"
                          "    MinValid -40\n"
                          "#max\n"
                          "    MaxValid 50.25\n"
                          "#f\n"
                          "    +CalcDewPoint(Te-A,RH-A)\n"
                          "#p\n"
                          "    Persist 3\n"
                          "#tr\n"
                          "    Track\n"
                          "#conv\n"
                          "    Convert CtoF\n"
                          "#diff\n"
                          "    Differential\n"
                          "#last\n"
                          "    LastValue 12.3\n"
                          "#copy\n"
                          "    Copy Te-B\n"
                          "#round\n"
                          "    Round\n"
                          "#vs\n"
                          "    VSlant 0\n"
                          "#vt\n"
                          "    VThresh 60\n"
                          "#mp\n"
                          "    MPrecip\n"
                          "#measure\n"
                          "    Measure\n"
                          "    LastValid 21.5\n"
                          "#vso\n"
                          "    VSegOffs 1\n"
                          "#vsw\n"
                          "    VSegWidth 5\n"
                          "#ceil\n"
                          "    Ceiling 45\n"
                          "#floor\n"
                          "    Floor -45\n"
                          "    Character\n");
}

TEST_F(ProfileWriter, InheritedAndDefaultValueSettingsAreLeftOut) {
    root->DefaultThresh = 40;
    root->Slant = -2;
    root->SegOffs = 1;
    root->SegWidth = 4;
    OSMLocationType& L = AddLocation("A");
    OSMValueType& V = AddValue(L, "RH-A");
    // A count of -1 writes no Persist line.
    V.PersistIterations = -1;
    // A comment goes with its line; with the Sky flag unset neither is written.
    V.SkyComments = "#comment of an unset flag is not written\n";
    // The value's settings equal the root's, so only the Value line itself is written.
    EXPECT_EQ(TreeText(), "Location A\n"
                          "  OutputFile ''\n"
                          "  Output = ''\n"
                          "  Value RH-A\n");
}

TEST_F(ProfileWriter, RealNumbersUseTheGeneralFormat) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {0.5, "0.5"},
        {-12, "-12"},
        {0.1 + 0.2, "0.3"},
        {1e-5, "1E-5"},
        {0.0001, "0.0001"},
        {1.5e20, "1.5E20"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {-0.000123, "-0.000123"},
    };
    OSMValueType& V = AddValue(AddLocation("A"), "BP-A");
    for (const Case& c : cases) {
        V.CalMul = c.x;
        // The whole text is made again for each number, so each case checks a fresh Mul line.
        const std::string text = TreeText();
        EXPECT_NE(text.find("\n    Mul " + std::string(c.text) + "\n"), std::string::npos)
            << c.text << " in\n"
            << text;
    }
}

TEST_F(ProfileWriter, LastValueHasOneDecimal) {
    struct Case {
        double last;
        const char* text;
    };
    // Rounded to one decimal: 2.25 gives "2.3", -7.96 gives "-8.0", and -0.04 gives "0.0" without
    // a minus sign.
    const Case cases[] = {{5, "5.0"},     {12.34, "12.3"}, {2.25, "2.3"},
                          {-0.04, "0.0"}, {-7.96, "-8.0"}, {0, "0.0"}};
    OSMValueType& V = AddValue(AddLocation("A"), "Pr-A");
    // LastValue is written only for a differential value, directly after its Differential line.
    V.Diff_On = true;
    for (const Case& c : cases) {
        V.Diff_Last = c.last;
        EXPECT_NE(TreeText().find("    Differential\n    LastValue " + std::string(c.text) + "\n"),
                  std::string::npos)
            << c.text;
    }
}

// Known codes are written by name; a code starting with "Er" is written after "ERROR: " with a
// five-blank indent; any other code, a lower-case known one included, writes its comment and no
// line.
TEST_F(ProfileWriter, ConversionCodesAreWrittenByName) {
    struct Case {
        const char* code;
        const char* lines; // after the value line
    };
    const Case cases[] = {
        {"CF", "#c\n    Convert CtoF\n"},
        {"FC", "#c\n    Convert FtoC\n"},
        {"IB", "#c\n    Convert IntoMB\n"},
        {"BI", "#c\n    Convert MBtoIn\n"},
        {"MK", "#c\n    Convert MphtoKmh\n"},
        {"KM", "#c\n    Convert KmhtoMph\n"},
        {"IM", "#c\n    Convert IntoMm\n"},
        {"MI", "#c\n    Convert MmtoIn\n"},
        {"IC", "#c\n    Convert IntoCm\n"},
        {"CI", "#c\n    Convert CmtoIn\n"},
        {"ErFOO", "#c\n     Convert ERROR: ErFOO\n"},
        {"ErERROR: ERFOO", "#c\n     Convert ERROR: ErERROR: ERFOO\n"},
        {"cf", "#c\n"}, // unknown code: its comment survives, no line
        {"XY", "#c\n"},
        {"", ""}, // no code: nothing at all
    };
    OSMValueType& V = AddValue(AddLocation("A"), "Te-A");
    // One comment for every case, so the expected lines show when it survives alone.
    V.ConversionTypeComments = "#c\n";
    const std::string head = "Location A\n  OutputFile ''\n  Output = ''\n  Value Te-A\n";
    for (const Case& c : cases) {
        V.ConversionType = c.code;
        EXPECT_EQ(TreeText(), head + c.lines) << c.code;
    }
}

// Every stored comment line is written so it reads back as a comment: a line not starting with "#"
// gets one, even after blanks or a tab; empty and blank-only lines pass as they are, and a missing
// final newline is added.
TEST_F(ProfileWriter, CommentBlocksAlwaysReadBackAsComments) {
    struct Case {
        const char* stored;
        const char* written;
    };
    const Case cases[] = {
        {"#Note", "#Note\n"},
        {"#first\nsecond", "#first\n#second\n"},
        {"plain words\n", "#plain words\n"},
        {"  # blanks before the hash\n", "#  # blanks before the hash\n"},
        {"\n   \n#x\n", "\n   \n#x\n"},
        {"\tTab\n", "#\tTab\n"},
        {"", ""},
    };
    OSMValueType& V = AddValue(AddLocation("A"), "Te-A");
    V.Mul10 = true;
    const std::string head = "Location A\n  OutputFile ''\n  Output = ''\n  Value Te-A\n";
    for (const Case& c : cases) {
        V.Mul10Comments = c.stored;
        EXPECT_EQ(TreeText(), head + c.written + "    Mul10\n") << c.stored;
    }
}

TEST_F(ProfileWriter, SkyExtraSkyAndSunshineValuesAreNeverMeasured) {
    struct Case {
        const char* name;
        // A pointer to the flag member, so one loop sets each flag in turn.
        bool OSMValueType::*flag;
        const char* line;
    };
    const Case cases[] = {{"Sky", &OSMValueType::Sky, "    Sky\n"},
                          {"ExtraSky", &OSMValueType::ExtraSky, "    ExtraSky\n"},
                          {"Sunshine", &OSMValueType::Sunshine, "    Sunshine\n"}};
    for (const Case& c : cases) {
        // A fresh tree for each flag, so the flags of earlier cases do not add up.
        SetUp();
        OSMValueType& V = AddValue(AddLocation("A"), "Obs-A");
        // A character with a map, which would otherwise leave the value measured.
        AddChar(V).OSMValidMapsDef = "1=a";
        // Measure's comment must vanish with its line.
        V.MeasureComments = "#measure\n";
        V.*c.flag = true;
        EXPECT_EQ(TreeText(), std::string("Location A\n  OutputFile ''\n  Output = ''\n"
                                          "  Value Obs-A\n") +
                                  c.line)
            << c.name;
        // Writing changes the tree as well as the text: Measure is cleared and MeasureLock set.
        EXPECT_FALSE(V.Measure) << c.name;
        EXPECT_TRUE(V.MeasureLock) << c.name;
    }
}

// MPrecip alone leaves a measured value measured and unlocked; its line comes before Measure.
TEST_F(ProfileWriter, ManualPrecipitationLeavesMeasurementAlone) {
    OSMValueType& V = AddValue(AddLocation("A"), "Pr-A");
    AddChar(V);
    V.MPrecip = true;
    EXPECT_EQ(TreeText(), "Location A\n  OutputFile ''\n  Output = ''\n  Value Pr-A\n"
                          "    MPrecip\n    Measure\n    Character\n");
    EXPECT_TRUE(V.Measure);
    EXPECT_FALSE(V.MeasureLock);
}

TEST_F(ProfileWriter, CharacterSettingsControlAreasAndSegmentThresholds) {
    OSMValueType& V = AddValue(AddLocation("A"), "Te-A");
    V.Thresh = 50;
    V.Slant = 1;
    OSMCharacterType& C = AddChar(V);
    C.Comments = "#char\n";
    // A quoted definition is written with its quotes.
    C.OSMValidMapsDef = "'125=0,96=1'";
    C.OSMValidMapsComments = "#map\n";
    C.Control.IsCtrl = true;
    C.Control.Comments = "#ctrl\n";
    // A relative control area: offsets and size under "Control", whose line ends in a blank.
    C.Control.X1 = 3;
    C.Control.Y1 = -2;
    C.Control.Size = 5;
    C.Control.XY1Comments = "#ctrlxy\n";
    C.Slant = -1;
    C.SlantComments = "#slant\n";
    C.Thresh = 45;
    C.ThreshComments = "#thresh\n";
    C.SegOffs = 7;
    C.SegOffsComments = "#so\n";
    C.SegWidth = 8;
    C.SegWidthComments = "#sw\n";
    // Slot n gets the bit 1 << (n - 1), so slots 1 to 7 hold 1, 2, 4 up to 64 and are written as
    // "Segment 1" to "Segment 64"; each box runs from n,10 to n+2,12.
    for (int slot = 1; slot <= 7; ++slot) {
        OSMSegmentType& S = C.OSMSegments[slot];
        S.SegValue = static_cast<uint8_t>(1 << (slot - 1));
        S.X1 = static_cast<int16_t>(slot);
        S.Y1 = 10;
        S.X2 = static_cast<int16_t>(slot + 2);
        S.Y2 = 12;
        // Equal to the character's threshold, so no SegThresh line is written for these slots.
        S.SegThresh = C.Thresh;
    }
    C.SegCnt = 7;
    C.OSMSegments[1].Comments = "#top\n";
    C.OSMSegments[1].XY1Comments = "#c1\n";
    C.OSMSegments[1].XY2Comments = "#c2\n";
    // Only slot 3 differs, written as "SegThresh 3 70" after all the segments.
    C.OSMSegments[3].SegThresh = 70;
    C.OSMSegments[3].SegThreshComments = "#st\n";
    C.OSMSegments[0].SegThresh = 99; // slot 0 is no segment of a plain character

    OSMCharacterType& D = AddChar(V);
    D.Control.IsCtrl = true;
    // Zero is written without a sign and positive numbers with one: "0,+4,6".
    D.Control.X1 = 0;
    D.Control.Y1 = 4;
    D.Control.Size = 6;
    D.Thresh = 0; // not written: a character threshold of 0 takes the value's

    OSMCharacterType& E = AddChar(V);
    E.Control.IsCtrl = true;
    // An absolute area writes "Control-Abs" and one line per corner, each with its own comment.
    E.Control.IsRel = false;
    E.Control.X1 = 10;
    E.Control.Y1 = 20;
    E.Control.X2 = 30;
    E.Control.Y2 = 40;
    E.Control.XY2Comments = "#corner2\n";
    // Weighted comes after the control area.
    E.Weighted = true;
    E.WeightedComments = "#w\n";

    const std::string text = TreeText();
    const std::string expected = "#char\n"
                                 "    Character\n"
                                 "#map\n"
                                 "      ValidMap '125=0,96=1'\n"
                                 "#ctrl\n"
                                 "      Control \n"
                                 "#ctrlxy\n"
                                 "        +3,-2,5\n"
                                 "#slant\n"
                                 "      Slant -1\n"
                                 "#thresh\n"
                                 "      Thresh 45\n"
                                 "#so\n"
                                 "      CSegOffs 7\n"
                                 "#sw\n"
                                 "      CSegWidth 8\n"
                                 "#top\n"
                                 "      Segment 1\n"
                                 "#c1\n"
                                 "        XY1 1,10\n"
                                 "#c2\n"
                                 "        XY2 3,12\n"
                                 "      Segment 2\n"
                                 "        XY1 2,10\n"
                                 "        XY2 4,12\n"
                                 "      Segment 4\n"
                                 "        XY1 3,10\n"
                                 "        XY2 5,12\n"
                                 "      Segment 8\n"
                                 "        XY1 4,10\n"
                                 "        XY2 6,12\n"
                                 "      Segment 16\n"
                                 "        XY1 5,10\n"
                                 "        XY2 7,12\n"
                                 "      Segment 32\n"
                                 "        XY1 6,10\n"
                                 "        XY2 8,12\n"
                                 "      Segment 64\n"
                                 "        XY1 7,10\n"
                                 "        XY2 9,12\n"
                                 "#st\n"
                                 "      SegThresh 3 70\n"
                                 "    Character\n"
                                 "      Control \n"
                                 "        0,+4,6\n"
                                 "    Character\n"
                                 "      Control-Abs \n"
                                 "        10,20\n"
                                 "#corner2\n"
                                 "        30,40\n"
                                 "#w\n"
                                 "      Weighted\n";
    // Backs up six characters, the length of "#char\n", so the compared text starts with the first
    // character's comment.
    EXPECT_EQ(text.substr(text.find("    Character\n") - 6), expected);
}

TEST_F(ProfileWriter, WeightedCharactersWriteTheirPositionedSlotsByNumber) {
    OSMValueType& V = AddValue(AddLocation("A"), "WB-A");
    OSMCharacterType& C = AddChar(V);
    C.Weighted = true;
    // Equal to the value's threshold, so no Thresh line is written.
    C.Thresh = V.Thresh;
    for (int slot : {0, 1, 2}) {
        // Only the second corners are set: XY1 stays 0,0 and the boxes end at 1,9, 2,9 and 3,9.
        C.OSMSegments[slot].X2 = static_cast<int16_t>(slot + 1);
        C.OSMSegments[slot].Y2 = 9;
        C.OSMSegments[slot].SegValue = 77; // a weighted segment is known by its slot
    }
    C.OSMSegments[5].SegValue = 5; // no box: not written
    C.SegCnt = 3;
    // Slot 0's threshold is written as "SegThresh 0 33".
    C.OSMSegments[0].SegThresh = 33;
    C.OSMSegments[3].SegThresh = 44; // past SegCnt: not written

    const std::string text = TreeText();
    EXPECT_EQ(text.substr(text.find("    Character\n")), "    Character\n"
                                                         "      Weighted\n"
                                                         "      Segment 0\n"
                                                         "        XY1 0,0\n"
                                                         "        XY2 1,9\n"
                                                         "      Segment 1\n"
                                                         "        XY1 0,0\n"
                                                         "        XY2 2,9\n"
                                                         "      Segment 2\n"
                                                         "        XY1 0,0\n"
                                                         "        XY2 3,9\n"
                                                         "      SegThresh 0 33\n");
}

// An automatic character writes its slant, box, orientation and the segment thresholds apart from
// its own, never its laid-out segments; 'V' and 'H' are written plainly whatever LCDCharType
// holds, while 'h' with 'L' gives "Auto LCD h" and 'x' with 'S' gives "Auto SMALL x".
TEST_F(ProfileWriter, AutomaticCharactersStoreTheirBoxNotTheirSegments) {
    struct Case {
        char orientation;
        char lcdType;
        const char* line;
    };
    const Case cases[] = {
        {'V', 'L', "      Auto V\n"},
        {'H', 'S', "      Auto H\n"},
        // Forms that only "Auto LCD c" / "Auto SMALL c" give back unchanged.
        {'h', 'L', "      Auto LCD h\n"},
        {'x', 'S', "      Auto SMALL x\n"},
        // A blank lays the digit out upright.
        {' ', 'L', "      Auto V\n"},
    };
    OSMValueType& V = AddValue(AddLocation("A"), "Te-A");
    OSMCharacterType& C = AddChar(V);
    C.AutoDefinition = true;
    C.AutoX1 = 10;
    C.AutoY1 = 20;
    C.AutoX2 = 40;
    C.AutoY2 = 80;
    C.AutoXY1Comments = "#box1\n";
    C.AutoXY2Comments = "#box2\n";
    C.AutoDefinitionComments = "#auto\n";
    C.Slant = 3;
    C.SegCnt = 7;
    // Segments with a corner and the character's threshold: none of them may be written.
    for (int slot = 1; slot <= 7; ++slot) {
        C.OSMSegments[slot].X1 = 1;
        C.OSMSegments[slot].SegThresh = C.Thresh;
    }
    // Slot 2's own threshold is the one segment line still written.
    C.OSMSegments[2].SegThresh = 15;
    for (const Case& c : cases) {
        C.Orientation = c.orientation;
        C.LCDCharType = c.lcdType;
        const std::string text = TreeText();
        EXPECT_EQ(text.substr(text.find("    Character\n")), std::string("    Character\n"
                                                                         "      Slant 3\n"
                                                                         "#box1\n"
                                                                         "      Auto XY1 10,20\n"
                                                                         "#box2\n"
                                                                         "      Auto XY2 40,80\n"
                                                                         "#auto\n") +
                                                                 c.line + "      SegThresh 2 15\n")
            << c.orientation;
    }
}

TEST_F(ProfileWriter, ADecimalPointNeedsOnlyItsValidMap) {
    OSMValueType& V = AddValue(AddLocation("A"), "Te-A");
    // Each pass adds a new character to the same value.
    for (const char* def : {"0=.", "'0=.'"}) {
        OSMCharacterType& C = AddChar(V);
        C.OSMValidMapsDef = def;
        C.Weighted = true;
        C.Control.IsCtrl = true;
        C.Slant = 4;
        C.SegCnt = 1;
        C.OSMSegments[0].X1 = 3;
        C.OSMSegments[0].SegThresh = 9;
    }
    const std::string text = TreeText();
    // Only the unquoted "0=." writes nothing but its map; the quoted form writes every other
    // setting too, slot 0 included since the character is weighted.
    EXPECT_EQ(text.substr(text.find("    Character\n")), "    Character\n"
                                                         "      ValidMap 0=.\n"
                                                         "    Character\n"
                                                         "      ValidMap '0=.'\n"
                                                         "      Control \n"
                                                         "        0,0,0\n"
                                                         "      Weighted\n"
                                                         "      Slant 4\n"
                                                         "      Segment 0\n"
                                                         "        XY1 3,0\n"
                                                         "        XY2 0,0\n"
                                                         "      SegThresh 0 9\n");
}

TEST_F(ProfileWriter, CountsPastTheTreeBoundsAreHeldToThem) {
    // A plain character cannot hold a 16th segment (slot 16 does not exist); counts past
    // the arrays write what the arrays hold instead of failing.
    root->LocationsCnt = 200;
    // Filled by hand with its own count of 1.
    OSMLocationType& L = root->OSMLocations[1];
    L.Name = "A";
    L.ValuesCnt = 1;
    OSMValueType& V = L.OSMValues[1];
    V.Name = "Te-A";
    // These equal what the character's settings are compared with, so no offset or width lines are
    // written.
    V.SegOffs = 2;
    V.SegWidth = 3;
    OSMCharacterType& C = AddChar(V);
    C.SegOffs = 2;
    C.SegWidth = 3;
    // Sixteen segments are asked for; the text must hold "Segment 15" and no "Segment 16".
    C.SegCnt = 16;
    // Each slot's value is its own number, so "Segment 15" names slot 15.
    for (int slot = 1; slot <= MaxSegSlot; ++slot)
        C.OSMSegments[slot].SegValue = static_cast<uint8_t>(slot);
    // A count of 250 though only one character was added; the write must still succeed.
    V.CharsCnt = 250;
    const std::string text = OSMProfileText(*root);
    EXPECT_NE(text.find("      Segment 15\n"), std::string::npos);
    EXPECT_EQ(text.find("      Segment 16\n"), std::string::npos);
    std::size_t locations = 0;
    for (std::size_t at = text.find("\nLocation "); at != std::string::npos;
         at = text.find("\nLocation ", at + 1))
        ++locations;
    // Four Location lines for a count of 200: the writer stops where the locations array ends.
    EXPECT_EQ(locations, 4u);
}

// Folder-level behaviour: the files the writer leaves behind.
TEST_F(ProfileWriter, WholeNumbersOfEveryWidthAndSign) {
    // The numbers are written digit by digit up to three digits: each width and sign, and the
    // widths past that, must come out as the reader reads them back.
    OSMValueType& V = AddValue(AddLocation("A"), "Te-A");
    OSMCharacterType& C = AddChar(V);
    C.SegCnt = 1;
    // A set value, so the segment is written.
    C.OSMSegments[1].SegValue = 1;
    // A relative control area whose size stays 0.
    C.Control.IsCtrl = true;
    // Numbers on each side of one, two and three digits, a wider one, both signs and the int16_t
    // limits.
    const int16_t corners[] = {0,    1,     9,  10, 11,  42,  99,   100,  101,   255,  999,   1000,
                               1234, 32767, -1, -9, -10, -99, -100, -999, -1000, INIL, -32768};
    for (const int16_t x : corners) {
        // y is the negation, so each line mixes signs; -32768 has no positive counterpart in
        // int16_t, so 32767 stands in its place.
        const int16_t y = static_cast<int16_t>(x == -32768 ? 32767 : -x);
        C.OSMSegments[1].X1 = x;
        C.OSMSegments[1].Y1 = y;
        C.Control.X1 = x;
        C.Control.Y1 = y;
        // Relative offsets carry "+" when positive and no sign at zero: 42 gives "+42" and 0 gives
        // "0".
        const auto signedText = [](int n) { return (n > 0 ? "+" : "") + std::to_string(n); };
        const std::string text = TreeText();
        EXPECT_NE(text.find("\n        XY1 " + std::to_string(x) + "," + std::to_string(y) + "\n"),
                  std::string::npos)
            << x << "\n"
            << text;
        // The control's size, 0, ends the line.
        EXPECT_NE(text.find("\n        " + signedText(x) + "," + signedText(y) + ",0\n"),
                  std::string::npos)
            << "the control's offsets, " << x << "\n"
            << text;
    }
    // Persist counts up to the int32_t maximum.
    for (const int32_t persist : {1, 9, 10, 99, 100, 999, 1000, 99999, 2147483647}) {
        V.PersistIterations = persist;
        EXPECT_NE(TreeText().find("\n    Persist " + std::to_string(persist) + "\n"),
                  std::string::npos)
            << persist;
    }
}

class ProfileFiles : public ProfileWriter {
protected:
    // Folder the files of each test are written to.
    ScratchFolder dir;
};

TEST_F(ProfileFiles, WritesTheProfileAndTheHistoryWhenItIsOn) {
    OSMLocationType& L = AddLocation("A");
    // One reading, so the history holds something.
    L.History->EntryCnt = 1;
    L.History->Readings[1].Time = 79988LL * 86400 + 3600;
    ASSERT_TRUE(WriteOSMProfile(*root, dir.Str()));
    EXPECT_EQ(dir.Read("dalmir.ini"), OSMProfileText(*root));
    // With UseHistory off there is no history file, even for a location with readings.
    EXPECT_FALSE(dir.Exists("history.txt")) << "the history is off";

    root->UseHistory = true;
    ASSERT_TRUE(WriteOSMProfile(*root, dir.Str()));
    EXPECT_EQ(dir.Read("history.txt"), OSMHistoryText(*root));
    // The profile and the history only, with no other file left behind.
    EXPECT_EQ(dir.EntryCount(), 2u);
}

// The texts are written over what the rewrite before left: a shorter one must end the file
// where it ends, and a longer one must not be cut to the room of the time before.
TEST_F(ProfileFiles, EachRewriteHoldsExactlyItsOwnTexts) {
    root->UseHistory = true;
    OSMLocationType& L = AddLocation("A");
    // Replaces the values, whose count is reset to 0, and the readings; each value has a
    // 300-character comment and each reading a sky text as long as the reading count, so 16 values
    // and 1500 readings give large texts and 0 and 0 almost none.
    const auto fill = [&](int values, int readings) {
        L.ValuesCnt = 0;
        for (int v = 0; v < values; ++v)
            AddValue(L, "Value-" + std::to_string(v)).Comments = std::string(300, '#') + "\n";
        L.History->EntryCnt = static_cast<int16_t>(readings);
        for (int r = 1; r <= readings; ++r) {
            L.History->Readings[r].Time = 79988LL * 86400 + 60 * r;
            L.History->Readings[r].Sky = std::string(static_cast<std::size_t>(readings), 's');
        }
    };
    // Small, large, smaller, empty, large: each write follows one of another length.
    for (const auto& [values, readings] :
         std::vector<std::pair<int, int>>{{2, 3}, {16, 1500}, {1, 2}, {0, 0}, {16, 1500}}) {
        fill(values, readings);
        ASSERT_TRUE(WriteOSMProfile(*root, dir.Str()));
        EXPECT_EQ(dir.Read("dalmir.ini"), OSMProfileText(*root)) << values << " values";
        EXPECT_EQ(dir.Read("history.txt"), OSMHistoryText(*root)) << readings << " readings";
    }
    EXPECT_EQ(dir.EntryCount(), 2u);
}

// UseHistory is on, but with no location the old history file must stay as it was.
TEST_F(ProfileFiles, NoLocationsWriteNoHistory) {
    root->UseHistory = true;
    dir.Write("history.txt", "left as it was\n");
    ASSERT_TRUE(WriteOSMProfile(*root, dir.Str()));
    // UseHistory is written between LogAnnounce and GSlant.
    EXPECT_EQ(dir.Read("dalmir.ini"), "V2\n"
                                      "InputPath ./\n"
                                      "OutputPath ./\n"
                                      "SkyPath ./\n"
                                      "WGetResultPath ./\n"
                                      "LogDebugLevel 0\n"
                                      "LogAnnounce Yes\n"
                                      "UseHistory\n"
                                      "GSlant 0\n"
                                      "SegOffs 2\n"
                                      "SegWidth 3\n");
    EXPECT_EQ(dir.Read("history.txt"), "left as it was\n");
}

TEST_F(ProfileFiles, AFailedWriteKeepsBothOldFiles) {
    root->UseHistory = true;
    // No readings: the size of the profile alone makes the write fail.
    AddLocation("A").History->EntryCnt = 0;
    // Sixteen values with 200-character comments make a profile far above the 512-byte limit set
    // below.
    for (int v = 0; v < 16; ++v)
        AddValue(root->OSMLocations[1], "Value-with-a-long-name-" + std::to_string(v)).Comments =
            std::string(200, '#') + "\n";
    dir.Write("dalmir.ini", "V2\n# the user's own profile\n");
    dir.Write("history.txt", "the history\n");
    {
        // The disk fills up under the profile: the writer must give up cleanly.
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // SIGXFSZ is ignored, so passing the file-size limit makes the write return an error
        // instead of ending the test process.
        auto handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Lowers the soft limit only, so the saved limits can be set back.
        small.rlim_cur = 512;
        ::setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_FALSE(WriteOSMProfile(*root, dir.Str()));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The limit and the handler are restored before the checks, so a failing check cannot
        // leave them behind.
        std::signal(SIGXFSZ, handler);
    }
    // Both old files are unchanged and no other file is left.
    EXPECT_EQ(dir.Read("dalmir.ini"), "V2\n# the user's own profile\n");
    EXPECT_EQ(dir.Read("history.txt"), "the history\n");
    EXPECT_EQ(dir.EntryCount(), 2u);
}

TEST_F(ProfileFiles, ATreeThatCannotBeWalkedCostsNoFile) {
    OSMLocationType& L = AddLocation("A");
    AddValue(L, "Te-A");
    // After the release the counted value can no longer be walked, and the write fails before
    // anything reaches the folder.
    L.OSMValues.Release(1);
    dir.Write("dalmir.ini", "V2\n# the user's own profile\n");
    EXPECT_FALSE(WriteOSMProfile(*root, dir.Str()));
    EXPECT_EQ(dir.Read("dalmir.ini"), "V2\n# the user's own profile\n");
    // Only the old profile is in the folder; the failed write left no other file.
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST_F(ProfileFiles, AMissingFolderIsReportedNotThrown) {
    // File("gone") names a path in the scratch folder that does not exist; the write returns false
    // instead of throwing.
    EXPECT_FALSE(WriteOSMProfile(*root, dir.File("gone")));
}

TEST_F(ProfileFiles, TheLiveTreeGoesToTheWorkingFolder) {
    bool written = false;
    {
        // Makes the scratch folder the working folder for this block only, so the call without
        // arguments writes there.
        const CurrentFolder here(dir.Path());
        // The live global tree, set up by the test itself.
        InitOSMRoot(OSMRoot, true);
        OSMRoot.LocationsCnt = 1;
        OSMRoot.OSMLocations[1].Name = "Home";
        OSMRoot.UseHistory = true;
        written = WriteOSMProfile();
    }
    ASSERT_TRUE(written);
    EXPECT_NE(dir.Read("dalmir.ini").find("\nLocation Home\n"), std::string::npos);
    // The history a single location with no readings writes.
    EXPECT_EQ(dir.Read("history.txt"), "Home\nFFFFFFFFFFF\n0,0,0,0,0,0,0,0,0,0,0\n0\n");
    // Releases the global tree this test set up.
    ReleaseOSMRoot(OSMRoot);
}

// The file is built in the room the rewrite before left; what it held must never show through,
// whatever the tree became since or whichever tree was written last.
class ProfileRewrites : public ProfileFiles {
protected:
    // A tree larger than any first room for its text, with a little of everything the
    // characters' lines are made of.
    void FillTree(OSMRootType& R) {
        // Two locations of four values of three characters each; every character has a quoted map,
        // a relative control area and three segments.
        for (int l = 1; l <= 2; ++l) {
            OSMLocationType& L = R.OSMLocations[++R.LocationsCnt];
            L.Name = "Loc" + std::to_string(l);
            for (int v = 1; v <= 4; ++v) {
                OSMValueType& V = profiletest::NewValue(R, L, "V" + std::to_string(v));
                V.Thresh = 50;
                V.Diff_On = true;
                V.Comments = "# value " + std::to_string(v) + "\n";
                for (int c = 1; c <= 3; ++c) {
                    OSMCharacterType& C = profiletest::NewChar(V);
                    C.Comments = "# character " + std::to_string(c) + "\n";
                    C.OSMValidMapsDef = "'125=0,96=1'";
                    C.Control.IsCtrl = true;
                    C.Control.X1 = -4;
                    C.Control.Size = 6;
                    C.SegCnt = 3;
                    for (int s = 1; s <= 3; ++s) {
                        OSMSegmentType& S = C.OSMSegments[s];
                        S.SegValue = static_cast<uint8_t>(1 << (s - 1));
                        // Boxes follow character c and slot s: c 2 and s 3 give 23,5 to 26,9.
                        S.X1 = static_cast<int16_t>(10 * c + s);
                        S.Y1 = 5;
                        S.X2 = static_cast<int16_t>(10 * c + s + 3);
                        S.Y2 = 9;
                        // Equal to the character's threshold, so no SegThresh lines are written.
                        S.SegThresh = C.Thresh;
                    }
                }
            }
        }
    }

    // Rewrites the file from Tree and compares it with the text a new string gets.
    void ExpectRewriteIsFresh(OSMRootType& Tree, const std::string& after) {
        // ASSERT inside a void helper returns only from the helper, and the text names the step.
        ASSERT_TRUE(WriteOSMProfile(Tree, dir.Str())) << after;
        // The file must equal a text made anew from the tree, whatever the folder held before.
        EXPECT_EQ(dir.Read("dalmir.ini"), OSMProfileText(Tree)) << "after " << after;
    }
};

// Location and value indexes count from 1.
OSMValueType& Value(OSMRootType& R, int l, int v) {
    return R.OSMLocations[l].OSMValues[v];
}
OSMCharacterType& Char(OSMRootType& R, int l, int v, int c) {
    return Value(R, l, v).OSMChars[c];
}

TEST_F(ProfileRewrites, EachRewriteIsTheTreeAsItIsNow) {
    FillTree(*root);
    ExpectRewriteIsFresh(*root, "the first write");
    // Each change adds to the ones before it and is followed by a rewrite; the text grows (a
    // 9000-character comment) and shrinks (the comment gone, fewer characters, down to no
    // locations).
    const struct {
        const char* what;
        std::function<void(OSMRootType&)> change;
    } changes[] = {
        {"a new last reading", [](OSMRootType& R) { Value(R, 1, 1).Diff_Last = 12.5; }},
        {"a segment corner", [](OSMRootType& R) { Char(R, 1, 2, 3).OSMSegments[2].X2 = 1234; }},
        {"a segment threshold",
         [](OSMRootType& R) { Char(R, 2, 1, 1).OSMSegments[1].SegThresh = 80; }},
        {"a character threshold", [](OSMRootType& R) { Char(R, 1, 1, 2).Thresh = 61; }},
        {"the value's threshold", [](OSMRootType& R) { Value(R, 1, 1).Thresh = 61; }},
        {"a long comment",
         [](OSMRootType& R) { Char(R, 1, 3, 1).Comments = std::string(9000, '#') + "\n"; }},
        {"the long comment gone", [](OSMRootType& R) { Char(R, 1, 3, 1).Comments.clear(); }},
        {"a valid map", [](OSMRootType& R) { Char(R, 2, 4, 3).OSMValidMapsDef = "0=."; }},
        {"fewer characters", [](OSMRootType& R) { Value(R, 2, 2).CharsCnt = 1; }},
        {"a character turned automatic",
         [](OSMRootType& R) {
             OSMCharacterType& C = Char(R, 1, 4, 1);
             C.AutoDefinition = true;
             C.AutoX1 = C.AutoY1 = 3;
             C.AutoX2 = C.AutoY2 = 40;
         }},
        {"measuring off", [](OSMRootType& R) { Value(R, 1, 2).Measure = false; }},
        {"a location fewer", [](OSMRootType& R) { R.LocationsCnt = 1; }},
        {"the location back", [](OSMRootType& R) { R.LocationsCnt = 2; }},
        {"no locations", [](OSMRootType& R) { R.LocationsCnt = 0; }},
    };
    // Every change is written and compared before the next one.
    for (const auto& c : changes) {
        c.change(*root);
        ExpectRewriteIsFresh(*root, c.what);
    }
}

TEST_F(ProfileRewrites, TwoTreesWrittenInTurnEachGetTheirOwnText) {
    // As a settings window writes its copy of the tree between the cycle's rewrites of the live
    // one: the larger and the smaller text alternate in the same room.
    FillTree(*root);
    OSMRootType other;
    InitOSMRoot(other, true);
    // The new slot is location 1; it gets its name after the value is added.
    profiletest::NewValue(other, *&other.OSMLocations[++other.LocationsCnt], "Other");
    other.OSMLocations[1].Name = "Elsewhere";
    // Two turns, so each tree is written after the other, and the larger one after a smaller text.
    for (int turn = 0; turn < 2; ++turn) {
        ExpectRewriteIsFresh(*root, "the larger tree");
        ExpectRewriteIsFresh(other, "the smaller tree");
    }
    // Releases the second tree, which the fixture does not own.
    ReleaseOSMRoot(other);
}

TEST_F(ProfileRewrites, AWalkCutShortLeavesNothingForTheNextRewrite) {
    FillTree(*root);
    ExpectRewriteIsFresh(*root, "the first write");
    const std::string before = dir.Read("dalmir.ini");
    // Releasing value 3 of location 2 cuts the walk short; the failed write must leave the
    // previous file as it was.
    root->OSMLocations[2].OSMValues.Release(3);
    EXPECT_FALSE(WriteOSMProfile(*root, dir.Str()));
    EXPECT_EQ(dir.Read("dalmir.ini"), before);
    // The lowered count keeps the released slot out of the walk; the next write must hold only the
    // tree as it is now.
    root->OSMLocations[2].ValuesCnt = 2;
    ExpectRewriteIsFresh(*root, "the released value left out");
}

} // namespace
