// The current-format profile reader: keywords, inheritance, comment blocks, control areas,
// automatic and segment-by-segment characters, and the chooser between the two formats.
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "profilereadfixture.h"
#include "shared/filesizelimit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ReadCurrent = ProfileReadTest;

TEST_F(ReadCurrent, RootKeywordsInAnyLetterCaseWithTheirComments) {
    // Keywords match in any letter case, and the parameter is the rest of the line after the first
    // blank, so the URL keeps its inner blank.
    const auto r = LoadCurrent("# where the pictures arrive\n"
                               "inputpath ./in/\n"
                               "ReportURL http://example.invalid/a b\n"
                               "OUTPUTPATH  ./out/\n"
                               "SkyPath ./sky/\n"
                               "WGetResultPath ./w/\n"
                               "AdjustMode\n"
                               "\n"
                               "# two lines\n"
                               "DefaultThresh 40\n"
                               "LogDebugLevel 0\n"
                               "SaveGood\nSaveBad\nSaveSource\n"
                               "TreatSun 5\n"
                               "GSlant -3\n"
                               "SegOffs 4\n"
                               "SegWidth 0\n"
                               "LogAnnounce yes\n");
    ASSERT_TRUE(r.Ok());
    // All 17 lines are known keywords.
    EXPECT_EQ(r.SkippedLines, 0);
    const OSMRootType& R = OSMRoot;
    EXPECT_EQ(R.InputPath, "./in/");
    EXPECT_EQ(R.InputPathComments, "# where the pictures arrive\n");
    EXPECT_EQ(R.ReportURL, "http://example.invalid/a b");
    // Two blanks after the keyword leave one at the start of the parameter.
    EXPECT_EQ(R.OutputPath, " ./out/");
    EXPECT_EQ(R.SkyPath, "./sky/");
    EXPECT_EQ(R.WGetResultPath, "./w/");
    // Set by its keyword, although every load clears AdjustMode first, as the next test shows.
    EXPECT_TRUE(R.AdjustMode);
    EXPECT_EQ(R.DefaultThresh, 40);
    // The empty line after AdjustMode opens the comment block of DefaultThresh, which is why it
    // starts with a line feed.
    EXPECT_EQ(R.DefaultThreshComments, "\n# two lines\n");
    EXPECT_TRUE(R.SaveGood && R.SaveBad && R.SaveSource);
    EXPECT_EQ(R.TreatSun, 5);
    EXPECT_EQ(R.Slant, -3);
    EXPECT_EQ(R.SegOffs, 4);
    EXPECT_EQ(R.SegWidth, 0);
    // Only "Yes" as written switches announcements on.
    EXPECT_FALSE(R.LogAnnounce);
    EXPECT_FALSE(R.UseHistory);
}

TEST_F(ReadCurrent, AdjustModeIsClearedByEveryLoad) {
    OSMRoot.AdjustMode = true;
    ASSERT_TRUE(LoadCurrent("GSlant 0\n").Ok());
    EXPECT_FALSE(OSMRoot.AdjustMode);
}

TEST_F(ReadCurrent, EmptySlantLeavesTheSlantAsItIs) {
    // A slant keyword without a number changes nothing, so the value inherits the root's 2.
    ASSERT_TRUE(LoadCurrent("GSlant 2\nGSlant\nLocation A\nValue T-A\nVSlant\n").Ok());
    EXPECT_EQ(OSMRoot.Slant, 2);
    EXPECT_EQ(Val(1, 1).Slant, 2);
}

TEST_F(ReadCurrent, NewNodesInheritAtTheirOpeningLine) {
    // Thresh, slant, offset and width are copied from the parent when a node is opened; later
    // changes to the parent do not reach nodes already opened.
    ASSERT_TRUE(LoadCurrent("DefaultThresh 30\nGSlant 3\nSegOffs 4\nSegWidth 5\n"
                            "Location Airport\n"
                            "  Value Te-A\n"
                            "DefaultThresh 50\n" // too late for Te-A
                            "    Character\n"
                            "    Character\n"
                            "      Slant 0\n"
                            "  Value RH-A\n"
                            "    VSlant 0\n"
                            "    VThresh 20\n"
                            "    VSegOffs 1\n"
                            "    VSegWidth 2\n"
                            "    Character\n"
                            "      Slant -4\n"
                            "      Thresh 60\n"
                            "      CSegOffs 7\n"
                            "      CSegWidth 8\n")
                    .Ok());
    const OSMValueType& te = Val(1, 1);
    EXPECT_EQ(te.Thresh, 30);
    EXPECT_EQ(te.Slant, 3);
    EXPECT_EQ(te.SegOffs, 4);
    EXPECT_EQ(te.SegWidth, 5);
    // The characters of Te-A take 30 from their value, although the root holds 50 by then, so the
    // chain runs root, then value, then character.
    EXPECT_EQ(Chr(1, 1, 1).Slant, 3);
    EXPECT_EQ(Chr(1, 1, 1).Thresh, 30);
    EXPECT_EQ(Chr(1, 1, 1).SegOffs, 4);
    // In this format "Slant 0" sets zero directly, without a NoSlant keyword.
    EXPECT_EQ(Chr(1, 1, 2).Slant, 0);
    const OSMValueType& rh = Val(1, 2);
    // RH-A was opened after "DefaultThresh 50" and then overrode it with VThresh 20.
    EXPECT_EQ(rh.Thresh, 20);
    EXPECT_EQ(rh.Slant, 0);
    EXPECT_EQ(rh.SegOffs, 1);
    EXPECT_EQ(rh.SegWidth, 2);
    const OSMCharacterType& c = Chr(1, 2, 1);
    EXPECT_EQ(c.Slant, -4);
    EXPECT_EQ(c.Thresh, 60);
    EXPECT_EQ(c.SegOffs, 7);
    EXPECT_EQ(c.SegWidth, 8);
    EXPECT_EQ(OSMRoot.DefaultThresh, 50);
}

TEST_F(ReadCurrent, LocationAndValueKeywords) {
    // Values in single quotes lose their quotes and keep inner blanks; Location Bay holds an
    // unquoted and an unclosed value.
    ASSERT_TRUE(LoadCurrent("Location Airport\n"
                            "  OutputFile 'Air port %Y.txt'\n"
                            "  Output = 'x'\n"
                            "  ShowEC\n"
                            "Location Bay\n"
                            "  OutputFile no quotes\n"
                            "  Output = 'unclosed\n"
                            "  Value Te-B\n"
                            "    Mul10\n    Mul100\n    Track\n    Round\n"
                            "    PreAdd 1.5\n    PreSub 0\n    PreMul x\n    PreDiv 4\n"
                            "    Add 1\n    Sub 2\n    Mul 3\n    Div 4\n"
                            "    PostAdd 5\n    PostSub 6\n    PostMul 7\n    PostDiv -2\n"
                            "    MinValid -40\n    MaxValid 1E2\n"
                            "    +CalcDewPoint(Te-B, RH-B)\n"
                            "    Persist 3\n"
                            "    Differential\n    LastValue 12.34\n"
                            "    Copy RH-B\n"
                            "    LastValid 7.5\n"
                            "    Ceiling 50\n    Floor -50.25\n")
                    .Ok());
    EXPECT_EQ(OSMRoot.LocationsCnt, 2);
    EXPECT_EQ(Loc(1).Name, "Airport");
    EXPECT_EQ(Loc(1).OutputFileName, "Air port %Y.txt");
    EXPECT_EQ(Loc(1).OutputDefinition, "x");
    EXPECT_TRUE(Loc(1).ShowEC);
    // Without both quotes the field keeps what it had.
    EXPECT_EQ(Loc(2).OutputFileName, "");
    EXPECT_EQ(Loc(2).OutputDefinition, "");
    const OSMValueType& v = Val(2, 1);
    EXPECT_EQ(Loc(2).ValuesCnt, 1);
    EXPECT_EQ(v.Name, "Te-B");
    EXPECT_TRUE(v.Mul10 && v.Mul100 && v.Track && v.RoundMe);
    EXPECT_EQ(v.CalPreAdd, 1.5);
    EXPECT_EQ(v.CalPreSub, 0.0);
    EXPECT_EQ(v.CalPreMul, 0.0); // no number reads as 0, which leaves the field
    EXPECT_EQ(v.CalPreDiv, 4.0);
    // Add, Sub, Mul and Div were given 1, 2, 3 and 4, which sum to 10.
    EXPECT_EQ(v.CalAdd + v.CalSub + v.CalMul + v.CalDiv, 10.0);
    EXPECT_EQ(v.CalPostAdd, 5.0);
    EXPECT_EQ(v.CalPostDiv, -2.0);
    EXPECT_EQ(v.MinValid, -40.0);
    EXPECT_EQ(v.MaxValid, 100.0);
    // The keyword ends at the first blank, and so does the formula.
    EXPECT_EQ(v.Formula, "CalcDewPoint(Te-B,");
    EXPECT_EQ(v.PersistIterations, 3);
    // Differential also raises the root's DiffCnt, here from 0 to 1.
    EXPECT_TRUE(v.Diff_On);
    EXPECT_EQ(OSMRoot.DiffCnt, 1);
    EXPECT_EQ(v.Diff_Last, 12.34);
    EXPECT_EQ(v.CopyFrom, "RH-B");
    EXPECT_EQ(v.LastRValue, 7.5);
    EXPECT_EQ(v.Ceiling, 50.0);
    EXPECT_EQ(v.Floor, -50.25);
}

TEST_F(ReadCurrent, ConversionNamesAndCodes) {
    // Names match in any letter case. An unknown name gives "Er" followed by the whole parameter
    // in upper case, blanks included, so "ERROR: ErFOO" becomes "ErERROR: ERFOO".
    const std::pair<const char*, const char*> cases[] = {
        {"CtoF", "CF"},
        {"cf", "CF"},
        {"FtoC", "FC"},
        {"IntoMB", "IB"},
        {"mbtoin", "BI"},
        {"mphtokmh", "MK"},
        {"KmhToMph", "KM"},
        {"IntoMm", "IM"},
        {"MmtoIn", "MI"},
        {"IntoCm", "IC"},
        {"CmtoIn", "CI"},
        {"xyz", "ErXYZ"},
        {"ERROR: ErFOO", "ErERROR: ERFOO"},
    };
    // Each case opens its own value, all named X-A; the 13 values stay within the 16 per location,
    // and value v carries case v.
    std::string body = "Location A\n";
    for (const auto& [name, code] : cases)
        body += std::string("Value X-A\nConvert ") + name + "\n";
    ASSERT_TRUE(LoadCurrent(body).Ok());
    int v = 1;
    for (const auto& [name, code] : cases)
        EXPECT_EQ(Val(1, v++).ConversionType, code) << name;
}

TEST_F(ReadCurrent, MeasureFollowsCharactersUnlessAKeywordFixedIt) {
    ASSERT_TRUE(LoadCurrent("GSlant 3\nLocation A\n"
                            "Value Sk-A\nSky\nCharacter\n"
                            "Value Te-A\nCharacter\n"
                            "Value Me-A\nMeasure\n"
                            "Value Su-A\nCharacter\nSunshine\n"
                            "Value Pr-A\nMPrecip\nCharacter\n"
                            "Value Op-A\nOptional\n"
                            "Value Ex-A\nExtraSky\n")
                    .Ok());
    struct Expect {
        bool measure, lock;
    };
    // Per value: Sky, Sunshine, MPrecip and ExtraSky lock Measure off, even against a Character
    // read before or after them; a plain Character sets it unlocked; Measure sets and locks it;
    // Optional leaves both false.
    const Expect want[] = {{false, true}, {true, false},  {true, true}, {false, true},
                           {false, true}, {false, false}, {false, true}};
    for (int v = 1; v <= 7; ++v) {
        EXPECT_EQ(Val(1, v).Measure, want[v - 1].measure) << Val(1, v).Name.str();
        EXPECT_EQ(Val(1, v).MeasureLock, want[v - 1].lock) << Val(1, v).Name.str();
    }
    EXPECT_TRUE(Val(1, 1).Sky);
    EXPECT_TRUE(Val(1, 4).Sunshine);
    EXPECT_TRUE(Val(1, 5).MPrecip);
    EXPECT_TRUE(Val(1, 7).ExtraSky);
    // "Optional" opens a character without taking the value's slant.
    EXPECT_EQ(Val(1, 6).CharsCnt, 1);
    EXPECT_EQ(Chr(1, 6, 1).Slant, 0);
}

TEST_F(ReadCurrent, CommentBlocksGoToTheSettingThatFollowsThem) {
    // The indented hash line is a setting line nobody knows, so it is dropped together with the
    // comment block before it, while Mul10 gets no comment.
    ASSERT_TRUE(LoadCurrent("# about the place\n"
                            "Location A\n"
                            "# the temperature\n"
                            "  Value Te-A\n"
                            "# dropped with the line below\n"
                            "    # indented: a setting line nobody knows\n"
                            "    Mul10\n"
                            "#first\n#second\n"
                            "    Character\n"
                            "# map\n"
                            "      ValidMap 125=0,96=1\n"
                            "# seg\n"
                            "      Segment 1\n"
                            "# c1\n"
                            "        XY1 1,2\n"
                            "# c2\n"
                            "        XY2 3,4\n"
                            "# t\n"
                            "      SegThresh 1 50\n"
                            "# at the end: belongs to nothing\n")
                    .Ok());
    EXPECT_EQ(Loc(1).NameComments, "# about the place\n");
    EXPECT_EQ(Val(1, 1).Comments, "# the temperature\n");
    EXPECT_EQ(Val(1, 1).Mul10Comments, "");
    EXPECT_TRUE(Val(1, 1).Mul10);
    const OSMCharacterType& c = Chr(1, 1, 1);
    // A block of several comment lines goes whole to the next setting.
    EXPECT_EQ(c.Comments, "#first\n#second\n");
    EXPECT_EQ(c.OSMValidMapsComments, "# map\n");
    EXPECT_EQ(c.OSMValidMapsDef, "125=0,96=1");
    // The map text is kept as written and split into two entries, numbered from 1 in file order.
    EXPECT_EQ(c.ValidCnt, 2);
    EXPECT_EQ(c.OSMValidMaps[2].Value, 96);
    const OSMSegmentType& s = c.OSMSegments[1];
    EXPECT_EQ(s.Comments, "# seg\n");
    EXPECT_EQ(s.XY1Comments, "# c1\n");
    EXPECT_EQ(s.XY2Comments, "# c2\n");
    EXPECT_EQ(s.SegThreshComments, "# t\n");
    EXPECT_EQ(s.SegThresh, 50);
}

TEST_F(ReadCurrent, PlainSegmentsFillSlotsInFileOrderAndThreshFillsTheUnsetOnes) {
    // Without Weighted the Segment number is stored as SegValue, and the slot comes from file
    // order.
    ASSERT_TRUE(LoadCurrent("Location A\nValue T-A\nVThresh 30\nCharacter\n"
                            "Segment 64\nXY1 10,20\nXY2 12,-5\n"
                            "Segment 1\nXY1 1,1\nXY2 2,2\n"
                            "SegThresh 2 55\n"
                            "SegThresh 5 0\n"
                            "Thresh 40\n")
                    .Ok());
    const OSMCharacterType& c = Chr(1, 1, 1);
    // "Segment 64" takes slot 1 and "Segment 1" takes slot 2, so SegCnt is 2.
    EXPECT_EQ(c.SegCnt, 2);
    EXPECT_EQ(c.OSMSegments[1].SegValue, 64);
    EXPECT_EQ(c.OSMSegments[1].X1, 10);
    EXPECT_EQ(c.OSMSegments[1].Y2, -5);
    EXPECT_EQ(c.OSMSegments[2].SegValue, 1);
    EXPECT_EQ(c.Thresh, 40);
    // A segment takes the character's threshold when it is added; "Thresh" then fills only the
    // slots still at 0.
    EXPECT_EQ(c.OSMSegments[1].SegThresh, 30);
    EXPECT_EQ(c.OSMSegments[2].SegThresh, 55);
    // Slots 0, 5 and 15 were still 0 when "Thresh 40" was read. Slot 5 was set to 0 by SegThresh,
    // so it counts as unset and is filled as well.
    EXPECT_EQ(c.OSMSegments[0].SegThresh, 40);
    EXPECT_EQ(c.OSMSegments[5].SegThresh, 40);
    EXPECT_EQ(c.OSMSegments[15].SegThresh, 40);
}

TEST_F(ReadCurrent, WeightedSegmentsLandInTheirNumberedSlots) {
    // The writer leaves out a slot without a box, so slot 1 has no lines here.
    ASSERT_TRUE(LoadCurrent("Location A\nValue T-A\nCharacter\nWeighted\n"
                            "Segment 0\nXY1 1,1\nXY2 2,2\n"
                            "Segment 2\nXY1 5,5\nXY2 6,6\n")
                    .Ok());
    const OSMCharacterType& c = Chr(1, 1, 1);
    EXPECT_TRUE(c.Weighted);
    EXPECT_EQ(c.SegCnt, 3);
    EXPECT_EQ(c.OSMSegments[0].X2, 2);
    // Slot 1 was never given coordinates and stays at 0.
    EXPECT_EQ(c.OSMSegments[1].X1, 0);
    EXPECT_EQ(c.OSMSegments[2].X1, 5);
    EXPECT_EQ(c.OSMSegments[2].SegValue, 2);
}

TEST_F(ReadCurrent, ControlAreasTakeTheirNumbersFromTheFollowingLines) {
    // Each number line after Control or Control-Abs is read as coordinates, and the comment block
    // before each line is stored with it.
    ASSERT_TRUE(LoadCurrent("Location A\nValue T-A\n"
                            "Character\n"
                            "# rel\n"
                            "      Control\n"
                            "# offsets\n"
                            "        +3,-2,5\n"
                            "Character\n"
                            "      Control-Abs\n"
                            "        10,20\n"
                            "# second corner\n"
                            "        30,40\n")
                    .Ok());
    // "+3,-2,5" would otherwise be a formula line.
    EXPECT_EQ(Val(1, 1).Formula, "");
    const OSMControlType& rel = Chr(1, 1, 1).Control;
    EXPECT_TRUE(rel.IsCtrl);
    EXPECT_TRUE(rel.IsRel);
    EXPECT_EQ(rel.Comments, "# rel\n");
    EXPECT_EQ(rel.XY1Comments, "# offsets\n");
    EXPECT_EQ(rel.X1, 3);
    EXPECT_EQ(rel.Y1, -2);
    EXPECT_EQ(rel.Size, 5);
    // Worked from "+3,-2,5": X2 = 3 + 5 - 1 = 7, Y2 = -2 + 5 - 1 = 2, and Area = 5 * 5 = 25.
    EXPECT_EQ(rel.X2, 7);
    EXPECT_EQ(rel.Y2, 2);
    EXPECT_EQ(rel.Area, 25);
    const OSMControlType& abs = Chr(1, 1, 2).Control;
    EXPECT_TRUE(abs.IsCtrl);
    EXPECT_FALSE(abs.IsRel);
    EXPECT_EQ(abs.X1, 10);
    EXPECT_EQ(abs.Y2, 40);
    EXPECT_EQ(abs.XY2Comments, "# second corner\n");
    // The corners (10,20) and (30,40) include both ends: (30 - 10 + 1) * (40 - 20 + 1) = 21 * 21.
    EXPECT_EQ(abs.Area, 21 * 21);
}

TEST_F(ReadCurrent, AutomaticCharacterIsLaidOutAtItsOrientationLine) {
    // Slant, CSegOffs and CSegWidth stand before the orientation line in both characters, in
    // differing order, since the layout is made at that line.
    ASSERT_TRUE(LoadCurrent("Location A\nValue T-A\nVThresh 30\nCharacter\n"
                            "Slant 2\nCSegOffs 2\nCSegWidth 5\n"
                            "Auto XY1 100,200\n"
                            "Auto XY2 140,280\n"
                            "# how it stands\n"
                            "Auto V\n"
                            "SegThresh 3 70\n"
                            "Character\nCSegOffs 2\nCSegWidth 5\nSlant 2\n"
                            "Auto XY1 100,200\nAuto XY2 140,280\nAuto H\n")
                    .Ok());
    const OSMCharacterType& up = Chr(1, 1, 1);
    EXPECT_TRUE(up.AutoDefinition);
    EXPECT_EQ(up.Orientation, 'V');
    EXPECT_EQ(up.LCDCharType, 'L');
    EXPECT_EQ(up.AutoDefinitionComments, "# how it stands\n");
    EXPECT_EQ(up.SegCnt, 7);
    const OSMSegmentType& top = up.OSMSegments[1];
    EXPECT_EQ(std::vector<int>({top.X1, top.Y1, top.X2, top.Y2}),
              std::vector<int>({111, 200, 133, 205}));
    const OSMSegmentType& lr = up.OSMSegments[7];
    EXPECT_EQ(std::vector<int>({lr.X1, lr.Y1, lr.X2, lr.Y2}),
              std::vector<int>({133, 244, 138, 273}));
    // Laid-out segments take the character's threshold (no "Thresh" line was needed for it);
    // a "SegThresh" line after the layout still sets its slot.
    for (int s = 1; s <= 7; ++s)
        EXPECT_EQ(up.OSMSegments[s].SegThresh, s == 3 ? 70 : 30) << "slot " << s;
    const OSMSegmentType& turnedTop = Chr(1, 1, 2).OSMSegments[1];
    EXPECT_EQ(std::vector<int>({turnedTop.X1, turnedTop.Y1, turnedTop.X2, turnedTop.Y2}),
              std::vector<int>({100, 207, 105, 269}));
}

TEST_F(ReadCurrent, OrientationWords) {
    ASSERT_TRUE(LoadCurrent("Location A\nValue T-A\nCharacter\n"
                            "Auto XY1 100,200\nAuto XY2 140,280\nAuto h\n"
                            "Character\nAuto XY1 100,200\nAuto XY2 140,280\nAuto LCD v\n"
                            "Character\nAuto XY1 100,200\nAuto XY2 140,280\nAuto small H\n"
                            "Character\nAuto XY1 100,200\nAuto XY2 140,280\nAuto nonsense\n")
                    .Ok());
    // The short form is a keyword word: any letter case, stored as the upper-case letter.
    EXPECT_EQ(Chr(1, 1, 1).Orientation, 'H');
    EXPECT_EQ(Chr(1, 1, 1).SegCnt, 7);
    EXPECT_EQ(Chr(1, 1, 1).OSMSegments[1].X1, 100); // turned: the top bar at the left
    // The long forms keep the orientation character as written: a lower-case "v" is upright.
    EXPECT_EQ(Chr(1, 1, 2).Orientation, 'v');
    EXPECT_EQ(Chr(1, 1, 2).LCDCharType, 'L');
    // Upright layout puts the top bar at the corner's Y, 200.
    EXPECT_EQ(Chr(1, 1, 2).OSMSegments[1].Y1, 200);
    EXPECT_EQ(Chr(1, 1, 3).Orientation, 'H');
    // The layout word matches in any letter case; "small" gives type 'S', as "LCD" gives 'L'.
    EXPECT_EQ(Chr(1, 1, 3).LCDCharType, 'S');
    // An unknown word does nothing; the corners alone mark the character automatic.
    EXPECT_TRUE(Chr(1, 1, 4).AutoDefinition);
    EXPECT_EQ(Chr(1, 1, 4).SegCnt, 0);
}

TEST_F(ReadCurrent, HistoryIsReadOnlyWhenTheProfileAsksForIt) {
    const std::string history = "A\nTFFFFFFFFFF\n1,0,0,0,0,0,0,0,0,0,0\n1\n"
                                "2019-06-02@10:20,21.5,,,,,,,,,,,\n";
    // The history file exists in both runs below, so only the UseHistory keyword decides whether
    // it is read.
    dir.Write("history.txt", history);
    auto r = LoadCurrent("Location A\nValue Te-A\n");
    ASSERT_TRUE(r.Ok());
    // The history buffers exist even without the keyword; they just stay empty.
    EXPECT_EQ(Loc(1).History->EntryCnt, 0);

    // The tree is rebuilt so the second load starts from defaults.
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    r = LoadCurrent("UseHistory\nLocation A\nValue Te-A\n");
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.History, HistoryLoadResult::Whole);
    EXPECT_EQ(Loc(1).History->EntryCnt, 1);
    // Readings are numbered from 1, and the temperature is kept as the text from the file.
    EXPECT_EQ(Loc(1).History->Readings[1].Temp, "21.5");
    EXPECT_NE(Log().find("TRACE: dalmir profile specifies to use the history module."),
              std::string::npos);
}

TEST_F(ReadCurrent, UseHistoryWithoutAHistoryFileLoadsWithEmptyBuffers) {
    // A missing history file is reported through History, yet the load still succeeds.
    const auto r = LoadCurrent("UseHistory\nLocation A\n");
    ASSERT_TRUE(r.Ok());
    EXPECT_TRUE(OSMRoot.UseHistory);
    EXPECT_EQ(r.History, HistoryLoadResult::NoFile);
    EXPECT_EQ(Loc(1).History->EntryCnt, 0);
}

TEST_F(ReadCurrent, LogLevelAndAnnouncementsTakeEffectAsTheyAreRead) {
    // The first UseHistory comes before the level is raised and the second after it, so one trace
    // line shows that the level takes effect from its own line on.
    ASSERT_TRUE(LoadCurrent("UseHistory\nLogDebugLevel 5\nUseHistory\nLogAnnounce No\n"
                            "LogAnnounce Yes\n")
                    .Ok());
    const std::string log = Log();
    const std::string trace = "TRACE: dalmir profile specifies to use the history module.";
    const auto first = log.find(trace);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(trace, first + 1), std::string::npos);
    EXPECT_NE(log.find("LoadOSMProfileNew() :ANNOUNCE: Entering procedure LoadOSMProfileNew()"),
              std::string::npos);
    // The entry and exit announcements are logged once LogAnnounce reads "Yes" as written.
    EXPECT_NE(log.find("ANNOUNCE: Exiting procedure LoadOSMProfileNew()"), std::string::npos);
    EXPECT_EQ(OSMRoot.LogDebugLevel, 5);
    EXPECT_TRUE(OSMRoot.LogAnnounce);
}

TEST_F(ReadCurrent, LocationNamesThatCannotStandAreKeptAndWarnedOfOnce) {
    struct Case {
        bool older;
        std::string body;
    };
    // The same three locations are tried in both formats, and only the second and third names hold
    // a slash or a tab.
    const Case cases[] = {
        {false, "Location Home\nLocation Home/Roof\nLocation A\tB\n"},
        {true, "nil\nnil\nnil\nnil\nnil\nLocation Home\nLocation Home/Roof\nLocation A\tB\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.older ? "older format" : "current format");
        // Tree and logger are reset, and the log goes to a fresh debug.txt, so Log() holds only
        // this iteration's lines.
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        ResetLogger();
        dir.Write("debug.txt", "");
        Attach(dir.File("debug.txt"), false);
        const auto r = c.older ? LoadOlder(c.body) : LoadCurrent(c.body);
        ASSERT_TRUE(r.Ok());
        ASSERT_EQ(OSMRoot.LocationsCnt, 3);
        // The names are kept exactly as written; they are not skipped and cause no backup.
        EXPECT_EQ(Loc(2).Name.str(), "Home/Roof");
        EXPECT_EQ(Loc(3).Name.str(), "A\tB");
        EXPECT_EQ(r.SkippedLines, 0);
        EXPECT_TRUE(r.BackupName.empty());
        // The message names each location by its position and leaves out the one whose name
        // stands.
        EXPECT_EQ(r.Message.find("location 1"), std::string::npos) << r.Message;
        EXPECT_NE(r.Message.find("location 2"), std::string::npos) << r.Message;
        EXPECT_NE(r.Message.find("location 3"), std::string::npos) << r.Message;
        const std::string log = Log();
        const std::string warning = "WARNING: profile " + r.FileName + ": location 2 \"Home/Roof\"";
        const auto first = log.find(warning);
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(warning, first + 1), std::string::npos);
        // The warning shows the name with its slash turned into an underscore.
        EXPECT_NE(log.find("named \"Home_Roof...\""), std::string::npos) << log;
        // The profile file of this format is removed so the next iteration starts without it.
        std::filesystem::remove(dir.File(c.older ? "korvex.ini" : "dalmir.ini"));
    }
    // A profile whose names all stand says nothing.
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    EXPECT_EQ(LoadCurrent("Location Home\nLocation Beach\n").Message, "");
}

// Same fixture, but LoadOSMProfile picks the file itself from the directory.
class ChooseProfile : public ProfileReadTest {};

TEST_F(ChooseProfile, CurrentFileWithWindowsLineEndsIsTheCurrentFormat) {
    // The carriage return is dropped before the first line is compared, so "V2\r" still counts as
    // V2.
    dir.Write("dalmir.ini", "V2\r\nInputPath ./in/\r\nLocation A\r\n");
    ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
    EXPECT_EQ(OSMRoot.InputPath, "./in/");
    EXPECT_EQ(Loc(1).Name, "A");
}

TEST_F(ChooseProfile, FirstLineOtherThanV2SendsTheOlderReaderToKorvexAndKeepsDalmir) {
    // A trailing blank makes the first line differ from "V2", so the older file is read instead.
    dir.Write("dalmir.ini", "V2 \nInputPath ./mine/\n");
    dir.Write("korvex.ini", "./old/\nnil\nnil\nnil\nnil\n");
    const auto r = LoadOSMProfile(dir.Str());
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(OSMRoot.InputPath, "./old/");
    // The next rewrite replaces dalmir.ini, so it is kept first.
    EXPECT_EQ(dir.Read("dalmir.ini.bak"), "V2 \nInputPath ./mine/\n");
    EXPECT_FALSE(r.Message.empty());
}

// Each dalmir.ini that the older reader stands in for is kept under a name of its own before
// the next write replaces it; one that cannot be kept (the disk is full) is not replaced.
TEST_F(ChooseProfile, EachDalmirWithoutV2IsKeptUnderItsOwnNameOrNotReplaced) {
    // An existing .bak is never overwritten; the next free name, .bak1, is used.
    dir.Write("dalmir.ini.bak", "an earlier damaged profile\n");
    dir.Write("dalmir.ini", "V2 \nInputPath ./mine/\n");
    dir.Write("korvex.ini", "./old/\nnil\nnil\nnil\nnil\n");
    auto r = LoadOSMProfile(dir.Str());
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(dir.Read("dalmir.ini.bak"), "an earlier damaged profile\n");
    EXPECT_EQ(r.BackupName, dir.File("dalmir.ini.bak1"));
    EXPECT_EQ(dir.Read("dalmir.ini.bak1"), "V2 \nInputPath ./mine/\n");
    EXPECT_NE(r.Message.find("kept as " + dir.File("dalmir.ini.bak1")), std::string::npos)
        << r.Message;

    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    dir.Write("dalmir.ini", "V2 \nInputPath ./mine/\n# and more of the user's own\n");
    {
        // The limit only holds inside this scope. Since .bak1 exists, the copy would go to .bak2,
        // and it fails.
        FileSizeLimit full(8);
        r = LoadOSMProfile(dir.Str());
    }
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.BackupName, "");
    EXPECT_FALSE(dir.Exists("dalmir.ini.bak2"));
    EXPECT_NE(r.Message.find("no copy of it could be kept, so it is not rewritten"),
              std::string::npos)
        << r.Message;
    // The write runs after the limit is gone and is still refused, so the refusal comes from the
    // failed copy recorded at load time.
    EXPECT_FALSE(WriteOSMProfile(OSMRoot, dir.Str()));
    EXPECT_EQ(dir.Read("dalmir.ini"), "V2 \nInputPath ./mine/\n# and more of the user's own\n");
}

TEST_F(ChooseProfile, KorvexIsReadWhenThereIsNoDalmir) {
    // The older file alone makes no backup of either file.
    dir.Write("korvex.ini", "./old/\n");
    const auto r = LoadOSMProfile(dir.Str());
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(OSMRoot.InputPath, "./old/");
    EXPECT_FALSE(dir.Exists("dalmir.ini.bak"));
    EXPECT_FALSE(dir.Exists("korvex.ini.bak"));
}

TEST_F(ChooseProfile, NoProfileIsLoggedAndLeavesTheDefaults) {
    // An empty directory gives Missing and a warning in the log, and every default stays.
    const auto r = LoadOSMProfile(dir.Str());
    EXPECT_EQ(r.Status, ProfileLoadStatus::Missing);
    EXPECT_FALSE(r.Message.empty());
    EXPECT_EQ(OSMRoot.LocationsCnt, 0);
    EXPECT_EQ(OSMRoot.InputPath, "./");
    EXPECT_NE(Log().find("WARNING: no profile"), std::string::npos);
}

TEST_F(ChooseProfile, DalmirWithoutV2AndNoKorvexIsKeptAndReportedMissing) {
    // No V2 line and no older file: the current file is still copied to .bak, and none of its
    // lines are read.
    dir.Write("dalmir.ini", "InputPath ./mine/\n");
    const auto r = LoadOSMProfile(dir.Str());
    EXPECT_EQ(r.Status, ProfileLoadStatus::Missing);
    EXPECT_EQ(dir.Read("dalmir.ini.bak"), "InputPath ./mine/\n");
    EXPECT_EQ(OSMRoot.InputPath, "./");
}

} // namespace
