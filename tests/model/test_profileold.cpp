// The older profile format "korvex.ini": folders by position, its own slant keywords, the
// keywords it lacks, and the automatic layout only through "LCD" and "SMALL".
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "profilereadfixture.h"

#include <gtest/gtest.h>

namespace {

using ReadOlder = ProfileReadTest;

TEST_F(ReadOlder, FoldersStandFirstByPositionAndNilKeepsTheDefault) {
    // The first five setting lines are, in order, the input folder, report URL, output, sky and
    // wget-result folders; a comment block before one of them is stored with that folder.
    ASSERT_TRUE(LoadOlder("# pictures\n"
                          "nil\n"
                          "http://example.invalid/r\n"
                          " ./out/ \n"
                          "./sky/\n"
                          "# last of the five\n"
                          "nil\n"
                          "Location A\n")
                    .Ok());
    // "nil" keeps the default "./" but still takes the comment block read before it.
    EXPECT_EQ(OSMRoot.InputPath, "./");
    EXPECT_EQ(OSMRoot.InputPathComments, "# pictures\n");
    EXPECT_EQ(OSMRoot.ReportURL, "http://example.invalid/r");
    // Taken as read: the blanks around the folder stay.
    EXPECT_EQ(OSMRoot.OutputPath, " ./out/ ");
    EXPECT_EQ(OSMRoot.SkyPath, "./sky/");
    EXPECT_EQ(OSMRoot.WGetResultPath, "./");
    EXPECT_EQ(OSMRoot.WGetResultPathComments, "# last of the five\n");
    // Keyword lines such as Location are read only after the five positional lines.
    EXPECT_EQ(Loc(1).Name, "A");
    // The older reader announces nothing.
    EXPECT_EQ(Log().find("LoadOSMProfileNew"), std::string::npos);
}

// A folder line that is missing stores an empty string, unlike "nil", which keeps the default.
TEST_F(ReadOlder, AShortFileStoresEmptyFolders) {
    ASSERT_TRUE(LoadOlder("./in/\n").Ok());
    EXPECT_EQ(OSMRoot.InputPath, "./in/");
    EXPECT_EQ(OSMRoot.OutputPath, "");
    EXPECT_EQ(OSMRoot.WGetResultPath, "");
}

TEST_F(ReadOlder, ZeroSlantsHaveKeywordsOfTheirOwn) {
    // In this format Val(1, 2) keeps the inherited 4 after its two VSlant lines, and "Slant 0"
    // leaves Chr(1, 2, 1) at 3; NoSlant, VNoSlant and GNoSlant are what set zero.
    ASSERT_TRUE(LoadOlder("nil\nnil\nnil\nnil\nnil\n"
                          "GSlant 4\n"
                          "Location A\n"
                          "Value P-A\n" // takes 4
                          "Value Q-A\nVSlant 0\nVSlant -2\nCharacter\nSlant 3\nSlant 0\n"
                          "Character\nSlant 2\n# none\nNoSlant\n"
                          "Value R-A\nVNoSlant\n"
                          "GSlant 0\nGSlant\n" // leave the root's 4
                          "Value S-A\n"
                          "GNoSlant\n")
                    .Ok());
    EXPECT_EQ(Val(1, 1).Slant, 4);
    EXPECT_EQ(Val(1, 2).Slant, 4);
    EXPECT_EQ(Chr(1, 2, 1).Slant, 3);
    EXPECT_EQ(Chr(1, 2, 2).Slant, 0);
    // The comment before NoSlant goes to SlantComments, and NoSlant overrides the earlier "Slant
    // 2".
    EXPECT_EQ(Chr(1, 2, 2).SlantComments, "# none\n");
    EXPECT_EQ(Val(1, 3).Slant, 0);
    // S-A was opened while the root still had 4, so the GNoSlant read after it changes only the
    // root.
    EXPECT_EQ(Val(1, 4).Slant, 4);
    EXPECT_EQ(OSMRoot.Slant, 0);
}

TEST_F(ReadOlder, KeywordsOfTheCurrentFormatOnlyAreIgnored) {
    // UseHistory, InputPath, the SegOffs and SegWidth keywords, Ceiling and Floor are not read
    // here, so each field keeps its reset value (root SegOffs 2, SegWidth 3, INIL bounds).
    ASSERT_TRUE(LoadOlder("nil\nnil\nnil\nnil\nnil\n"
                          "UseHistory\nInputPath ./x/\nSegOffs 9\nSegWidth 9\n"
                          "Location A\nValue T-A\nVSegOffs 1\nVSegWidth 1\nCeiling 5\nFloor 1\n"
                          "Character\nCSegOffs 7\nCSegWidth 7\n")
                    .Ok());
    EXPECT_FALSE(OSMRoot.UseHistory);
    EXPECT_EQ(OSMRoot.InputPath, "./");
    EXPECT_EQ(OSMRoot.SegOffs, 2);
    EXPECT_EQ(OSMRoot.SegWidth, 3);
    EXPECT_EQ(Val(1, 1).SegOffs, 2);
    EXPECT_EQ(Val(1, 1).SegWidth, 3);
    EXPECT_EQ(Val(1, 1).Ceiling, INIL);
    EXPECT_EQ(Val(1, 1).Floor, INIL);
    EXPECT_EQ(Chr(1, 1, 1).SegOffs, 2);
    EXPECT_EQ(Chr(1, 1, 1).SegWidth, 3);
}

TEST_F(ReadOlder, AutomaticLayoutOnlyThroughLcdOrSmall) {
    ASSERT_TRUE(LoadOlder("nil\nnil\nnil\nnil\nnil\n"
                          "Location A\nValue T-A\nVThresh 35\n"
                          "Character\nAuto XY1 100,200\nAuto XY2 140,280\nAuto H\n"
                          "Character\nAuto XY1 100,200\nAuto XY2 140,280\nAuto LCD H\n"
                          "SegThresh 2 9\n")
                    .Ok());
    const OSMCharacterType& bare = Chr(1, 1, 1);
    EXPECT_TRUE(bare.AutoDefinition); // from the corners
    // The corners alone set AutoDefinition; with no LCD or SMALL word nothing is laid out.
    EXPECT_EQ(bare.SegCnt, 0);
    const OSMCharacterType& lcd = Chr(1, 1, 2);
    EXPECT_EQ(lcd.SegCnt, 7);
    EXPECT_EQ(lcd.Orientation, 'H');
    EXPECT_EQ(lcd.LCDCharType, 'L');
    // Root reset values: width 3, offset 2. Turned top bar: (AX1, AY1+W+O)-(AX1+W, ...).
    EXPECT_EQ(lcd.OSMSegments[1].X1, 100);
    // Worked: Y1 = 200 + 3 + 2 = 205 and X2 = 100 + 3 = 103.
    EXPECT_EQ(lcd.OSMSegments[1].Y1, 205);
    EXPECT_EQ(lcd.OSMSegments[1].X2, 103);
    // The seven laid-out segments take 35 from VThresh through the character, and the later
    // SegThresh line changes only slot 2.
    for (int s = 1; s <= 7; ++s)
        EXPECT_EQ(lcd.OSMSegments[s].SegThresh, s == 2 ? 9 : 35) << "slot " << s;
}

TEST_F(ReadOlder, LimitsAreSkippedButKorvexNeedsNoBackup) {
    const auto r = LoadOlder("nil\nnil\nnil\nnil\nnil\nLocation A\nMul10\nTreatSun 7\n");
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.SkippedLines, 1);
    EXPECT_EQ(OSMRoot.TreatSun, 7);
    EXPECT_NE(Log().find("korvex.ini line 7 skipped"), std::string::npos);
    EXPECT_FALSE(dir.Exists("korvex.ini.bak"));
}

TEST_F(ReadOlder, TheNextWriteMakesACurrentProfileThatIsPreferredFromThenOn) {
    // Only the older file exists, so LoadOSMProfile reads it, and the write then produces the
    // current format.
    dir.Write("korvex.ini", "./in/\nnil\nnil\nnil\nnil\nLocation A\n");
    ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
    ASSERT_TRUE(WriteOSMProfile(OSMRoot, dir.Str()));
    // The older file is changed and the tree rebuilt, so InputPath "./in/" can only have come from
    // the current profile written above.
    dir.Write("korvex.ini", "./changed/\n");
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
    EXPECT_EQ(OSMRoot.InputPath, "./in/");
    EXPECT_EQ(Loc(1).Name, "A");
}

} // namespace
