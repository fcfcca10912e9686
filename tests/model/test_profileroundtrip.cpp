// A profile must mean the same after the program rewrites it and starts again: read → write
// gives the expected text, write → read → write the same text, and write → read gives a tree
// equal to the written one in every field the file stores, but for the differences the file
// format itself prescribes, each named in its case.
#include "model/autocalc.h"
#include "model/profilekeywords.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "model/validmap.h"
#include "profilenodes.h"
#include "profilereadfixture.h"
#include "storeddump.h"
#include "support/zefstring.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

namespace {

using storeddump::Differences;
using storeddump::StoredFields;

// Fixture over ProfileReadTest, which supplies the scratch folder dir; every read here fills the
// one global OSMRoot, so each read starts by resetting that tree.
class RoundTrip : public ProfileReadTest {
protected:
    // Releases and reinitialises the global tree so that nothing from an earlier case or an
    // earlier read is still in it; LoadOSMProfile fills OSMRoot and not a tree of its own.
    void ResetTree() {
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
    }
    // Reads Text as dalmir.ini into a fresh tree and gives the tree's text as the writer makes it.
    std::string ReadThenWrite(const std::string& text, int skipped = 0) {
        ResetTree();
        // The profile must lie on disk under the name the loader looks for, since LoadOSMProfile
        // takes a folder and not a text.
        dir.Write("dalmir.ini", text);
        const auto r = LoadOSMProfile(dir.Str());
        // EXPECT rather than ASSERT: the helper returns a string, and after a failed load the
        // writer's text still reaches the caller's comparison and shows what went wrong.
        EXPECT_TRUE(r.Ok());
        // Lines the reader cannot take are counted, not fatal; the second pass in the test passes
        // no count, so the writer's own text must never hold such a line.
        EXPECT_EQ(r.SkippedLines, skipped);
        // Writes the tree just loaded, so the result depends on both the reader and the writer.
        return OSMProfileText(OSMRoot);
    }
};

// ---------------------------------------------------------------------------------------------
// Text: hand-written profiles read and written again.

struct TextCase {
    // Shown through SCOPED_TRACE, so a failure names its case.
    const char* name;
    std::string input;
    std::string expected; // empty: the input itself
    int skipped = 0;      // lines the reader cannot take (warned about; the writer drops them)
};

// Written as the writer writes, with a comment before nearly every setting.
const char* const EveryKeyword = R"(V2
# where the camera drops its pictures
InputPath ./input/
# not used by the program
ReportURL http://example.invalid/report
OutputPath ./output/
SkyPath ./sky/
WGetResultPath ./wget/
AdjustMode
# in percent of the control level

DefaultThresh 40
LogDebugLevel 2
LogAnnounce No
SaveGood
SaveBad
SaveSource
TreatSun 5
UseHistory
GSlant -2
# a gap of 0 stays 0
SegOffs 0
SegWidth 4
# the airport
Location Airport
  OutputFile 'obs %Y%M.txt'
# spaces inside are kept
  Output = '%T %Te-A %RH-A'
  ShowEC
# outside temperature
  Value Te-A
    Mul10
    Mul100
    PreAdd 1.5
    PreSub 2
    PreMul 3
    PreDiv 4
    Add 0.5
    Sub 1E-5
    Mul 1E20
    Div -7
    PostAdd 1
    PostSub 2
    PostMul 3
    PostDiv 4
    MinValid -40
    MaxValid 50.5
    Persist 3
    Track
# the console shows Celsius
    Convert CtoF
    Differential
    LastValue 12.3
    Round
    VSlant 1
    VThresh 30
    Measure
    LastValid 21.5
    VSegOffs 1
    VSegWidth 2
    Ceiling 60
    Floor -60
# tens
    Character
      ValidMap 125=0,96=1,97=7
# against the background
      Control 
# three right, two up
        +3,-2,5
      Slant 0
      Thresh 45
      CSegOffs 2
      CSegWidth 5
      Auto XY1 100,200
      Auto XY2 140,280
# upright
      Auto V
      SegThresh 3 70
    Character
      ValidMap 0=.
    Character
      ValidMap '8=$,16=1'
      Control-Abs 
        10,20
        30,40
      Weighted
      Segment 0
        XY1 1,1
        XY2 2,2
      Segment 2
# the far one
        XY1 3,3
        XY2 4,4
      SegThresh 0 10
    Character
      Control 
        0,+4,6
      Auto XY1 10,20
      Auto XY2 40,80
      Auto H
    Character
      Segment 1
        XY1 10,20
        XY2 30,25
      Segment 64
        XY1 31,26
        XY2 35,45
# never lit
      SegThresh 2 0
  Value RH-A
    +CalcDewPoint(Te-A,RH-A)
    Copy Te-A
  Value Sk-A
# the sky files
    Sky
    ExtraSky
  Value Pr-A
    MPrecip
    Measure
    Character
      ValidMap 0=.
  Value SS-A
    Sunshine
Location Bay
  OutputFile ''
  Output = ''
)";

// Each case gives an input, the text one read-then-write must give, and the lines the reader must
// skip; the third case turns older forms such as Optional into their current lines and leaves out
// settings equal to what they inherit.
std::vector<TextCase> TextCases() {
    return {
        {"every keyword, written as the writer writes", EveryKeyword, ""},
        {"odd letter case, indentation, unknown keywords (skipped) and trailing comments",
         "V2\n"
         "inputpath ./in/\n"
         "   # an indented hash: an unknown setting line, dropped with its comment\n"
         "# dropped too\n"
         "NoSuchKeyword 5\n"
         "gslant 3\n"
         "LOCATION Bay\n"
         "output = 'x y'\n"
         "outputfile 'f.txt'\n"
         "          value Te-B\n"
         "character\n"
         "   # indented again\n"
         "validmap 0=.\n"
         "# trailing comment, belongs to nothing\n",
         "V2\n"
         "InputPath ./in/\n"
         "OutputPath ./\n"
         "SkyPath ./\n"
         "WGetResultPath ./\n"
         "LogDebugLevel 0\n"
         "LogAnnounce Yes\n"
         "GSlant 3\n"
         "SegOffs 2\n"
         "SegWidth 3\n"
         "Location Bay\n"
         "  OutputFile 'f.txt'\n"
         "  Output = 'x y'\n"
         "  Value Te-B\n"
         "    Measure\n"
         "    Character\n"
         "      ValidMap 0=.\n",
         3},
        {"inherited settings written where they differ, older keywords normalised",
         "V2\nDefaultThresh 30\nLocation A\nValue T-A\nVThresh 30\nCharacter\nOptional\n"
         "Thresh 30\nSlant 0\nCSegOffs 2\nCSegWidth 3\nSegment 1\nXY1 1,2\nXY2 3,4\n",
         "V2\nInputPath ./\nOutputPath ./\nSkyPath ./\nWGetResultPath ./\nDefaultThresh 30\n"
         "LogDebugLevel 0\nLogAnnounce Yes\nGSlant 0\nSegOffs 2\nSegWidth 3\n"
         "Location A\n  OutputFile ''\n  Output = ''\n  Value T-A\n    Measure\n"
         "    Character\n    Character\n      Segment 1\n        XY1 1,2\n        XY2 3,4\n"},
        {"automatic character whose segments carry its threshold",
         "V2\nInputPath ./\nOutputPath ./\nSkyPath ./\nWGetResultPath ./\nDefaultThresh 30\n"
         "LogDebugLevel 0\nLogAnnounce Yes\nGSlant 0\nSegOffs 2\nSegWidth 3\n"
         "Location A\n  OutputFile ''\n  Output = ''\n  Value T-A\n    Measure\n"
         "    Character\n      ValidMap 125=0,96=1\n      Auto XY1 10,20\n      Auto XY2 40,80\n"
         "      Auto V\n",
         ""},
        {"orientation other than H and V keeps its character",
         "V2\nLocation A\nValue T-A\nMeasure\nCharacter\nAuto XY1 10,20\nAuto XY2 40,80\n"
         "Auto small h\n",
         "V2\nInputPath ./\nOutputPath ./\nSkyPath ./\nWGetResultPath ./\n"
         "LogDebugLevel 0\nLogAnnounce Yes\nGSlant 0\nSegOffs 2\nSegWidth 3\n"
         "Location A\n  OutputFile ''\n  Output = ''\n  Value T-A\n    Measure\n"
         "    Character\n      Auto XY1 10,20\n      Auto XY2 40,80\n      Auto SMALL h\n"},
    };
}

TEST_F(RoundTrip, ReadThenWriteGivesTheExpectedTextAndWriteReadWriteIsStable) {
    for (const TextCase& tc : TextCases()) {
        SCOPED_TRACE(tc.name);
        // An empty expected field means the input itself must come back byte for byte, as
        // EveryKeyword must.
        const std::string expected = tc.expected.empty() ? tc.input : tc.expected;
        const std::string once = ReadThenWrite(tc.input, tc.skipped);
        EXPECT_EQ(once, expected);
        // The second pass reads the writer's own output, so it must skip nothing and give the very
        // same text; a difference means reader and writer disagree on a line the writer produced.
        EXPECT_EQ(ReadThenWrite(once), once);
    }
}

// The text above goes through read -> write unchanged; it must hold a line of every keyword the
// writer writes, so that a row added to the keyword table is round-tripped as well.
TEST(RoundTripCoverage, EveryWrittenKeywordOfTheTableHasALineInTheRoundTrippedText) {
    // Upper-cased first words of every setting line in EveryKeyword, with "+" standing for a
    // formula line.
    std::set<std::string> present;
    std::istringstream in(EveryKeyword);
    for (std::string line; std::getline(in, line);) {
        // Indentation is trimmed, so nested keywords and flush-left comments are both recognised
        // by their first character.
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        // "+" and a name is a formula; "+" and a digit a control's numbers.
        if (line[0] == '+') {
            if (line.size() > 1 && std::isalpha(static_cast<unsigned char>(line[1])))
                present.insert("+");
            continue;
        }
        // Compared upper-cased, as the reader ignores letter case (the second text case reads
        // "inputpath" and "LOCATION").
        present.insert(Upper(SToken(' ', line)));
    }
    // Checks every row the writer emits, except rows read only from older files; a failure message
    // names the keyword with no line in EveryKeyword.
    auto expectAll = [&](auto rows) {
        for (const auto& K : rows)
            if (K.Written && K.In != KeywordFormats::OlderOnly) {
                EXPECT_TRUE(present.contains(Upper(K.Keyword))) << K.Keyword;
            }
    };
    // One table per tree level: root, location, value and character.
    expectAll(RootKeywords());
    expectAll(LocationKeywords());
    expectAll(ValueKeywords());
    expectAll(CharKeywords());
}

// Blanks at the end of a cut text must not survive: a text that stored them would be trimmed at
// the next read and change at each restart.
TEST_F(RoundTrip, TextsCutTo255CharactersReadBackAsTheyAreWritten) {
    // Blanks just before the cut would stand at the end of the stored text, and the next read
    // would trim them off: a name, and the archive named after it, would change at a restart.
    const std::string cut = std::string(249, 'n') + "      ";
    // A text of 259 characters: 249 letters, six blanks, then "tail".
    const std::string text = cut + "tail";
    const std::string once =
        ReadThenWrite("V2\nLocation " + text + "\nValue " + text + "\nCopy " + text + "\n");
    // Cut to 255 characters the text ends in the six blanks; the stored name has dropped them and
    // holds only the 249 letters, so its written line reads back unchanged.
    EXPECT_EQ(OSMRoot.OSMLocations[1].Name.str(), std::string(249, 'n'));
    EXPECT_EQ(OSMRoot.OSMLocations[1].OSMValues[1].Name.str(), std::string(249, 'n'));
    EXPECT_EQ(OSMRoot.OSMLocations[1].OSMValues[1].CopyFrom.str(), std::string(249, 'n'));
    // The cut, trimmed text must now be stable through another round.
    EXPECT_EQ(ReadThenWrite(once), once);
}

// The expected texts show how an unknown code fares: "xyz" is stored as "ErXYZ" and written after
// "ERROR: "; read back, the whole "ERROR: ErXYZ" becomes the code, upper-cased and marked again as
// "ErERROR: ERXYZ".
TEST_F(RoundTrip, AnUnknownConversionGrowsByItsErrorMarkAtEachRestart) {
    const std::string once = ReadThenWrite("V2\nLocation A\nValue T-A\nConvert xyz\n");
    // The match includes the five-blank indent this line gets, one more than other value lines.
    EXPECT_NE(once.find("\n     Convert ERROR: ErXYZ\n"), std::string::npos) << once;
    const std::string twice = ReadThenWrite(once);
    EXPECT_NE(twice.find("\n     Convert ERROR: ErERROR: ERXYZ\n"), std::string::npos) << twice;
}

// ---------------------------------------------------------------------------------------------
// Trees: write → read gives the tree that was written, in every field the file stores.

OSMValueType& AddValue(int l, const std::string& name) {
    // Adds a value to location slot l of the global tree through the shared test helper.
    return profiletest::NewValue(OSMRoot, OSMRoot.OSMLocations[l], name);
}

// Takes the next location slot, counting from 1; the output definition comes from the name's first
// letter, so "Airport" gives "%Te-A" and no location writes an empty Output line.
int AddLocation(const std::string& name) {
    const int l = ++OSMRoot.LocationsCnt;
    OSMRoot.OSMLocations[l].Name = name;
    OSMRoot.OSMLocations[l].OutputDefinition = "%Te-" + name.substr(0, 1);
    return l;
}

// A new character as the character settings window makes it: the value's settings, a map.
OSMCharacterType& AddChar(OSMValueType& v, const std::string& map = "125=0,96=1") {
    // Then LoadOSMValidMap fills the character's valid map from the definition text.
    OSMCharacterType& c = profiletest::NewChar(v);
    LoadOSMValidMap(c, map);
    return c;
}

// Laid out automatically; segments without a threshold of their own take the character's, as
// the character settings window gives them.
OSMCharacterType& AddAutoChar(OSMValueType& v, char orientation, int x1, int y1) {
    OSMCharacterType& c = AddChar(v);
    // The box is 30 wide and 60 high: x1 100 and y1 200 give the corners 100,200 and 130,260.
    c.AutoDefinition = true;
    c.Orientation = orientation;
    c.AutoX1 = x1;
    c.AutoY1 = y1;
    c.AutoX2 = x1 + 30;
    c.AutoY2 = y1 + 60;
    // AutoCalcOSM lays the segments out from the box; if it fails, the case's tree is not one the
    // program would build.
    EXPECT_TRUE(AutoCalcOSM(c));
    // Slots 1 to 7 are the segments; only those still at threshold 0 take the character's.
    for (int s = 1; s <= 7; ++s)
        if (c.OSMSegments[s].SegThresh == 0) c.OSMSegments[s].SegThresh = c.Thresh;
    return c;
}

// Each box is 4 wide and 9 high from its first corner, so x 10, y 20 gives 10,20 to 14,29.
void SetSegment(OSMCharacterType& c, int slot, int value, int x, int y, int thresh) {
    OSMSegmentType& s = c.OSMSegments[slot];
    s.SegValue = value;
    s.X1 = x;
    s.Y1 = y;
    s.X2 = x + 4;
    s.Y2 = y + 9;
    s.SegThresh = thresh;
}

struct TreeCase {
    const char* name;
    // Fills the global tree, which the test has just reset.
    std::function<void()> build;
    // Paths (or path prefixes ending in ".") where the read tree differs from the written one
    // because the format says so.
    std::vector<std::string> prescribed = {};
};

// Each case builds its tree directly in the global OSMRoot; only the last three name fields that
// the format changes on the way back.
std::vector<TreeCase> TreeCases() {
    std::vector<TreeCase> c;
    c.push_back({"automatic characters whose threshold equals their value's", [] {
                     OSMRoot.DefaultThresh = 30;
                     OSMValueType& v = AddValue(AddLocation("Airport"), "Te-A");
                     // Both characters keep the threshold their value gives them, so their
                     // segments end up with that threshold too.
                     AddAutoChar(v, 'V', 100, 200);
                     AddAutoChar(v, 'H', 140, 200);
                 }});
    c.push_back({"automatic character with its own threshold and one segment of its own", [] {
                     OSMRoot.DefaultThresh = 30;
                     OSMValueType& v = AddValue(AddLocation("Airport"), "Te-A");
                     OSMCharacterType& ch = AddChar(v);
                     ch.Thresh = 50;
                     ch.Slant = 2;
                     ch.SegWidth = 5;
                     ch.AutoDefinition = true;
                     ch.Orientation = 'V';
                     // A box 40 wide and 80 high.
                     ch.AutoX1 = 100, ch.AutoY1 = 200, ch.AutoX2 = 140, ch.AutoY2 = 280;
                     ASSERT_TRUE(AutoCalcOSM(ch));
                     // Segment 4 gets 20 and all others the character's 50, so exactly one segment
                     // threshold must be stored apart from the character's.
                     for (int s = 1; s <= 7; ++s)
                         ch.OSMSegments[s].SegThresh = s == 4 ? 20 : 50;
                     // A relative control area: offsets 3 and -2 with size 5, the form written as
                     // "+3,-2,5".
                     ch.Control.IsCtrl = true;
                     ch.Control.X1 = 3, ch.Control.Y1 = -2, ch.Control.Size = 5;
                 }});
    c.push_back({"segment-by-segment characters, thresholds equal to and apart from theirs", [] {
                     OSMRoot.DefaultThresh = 30;
                     OSMValueType& v = AddValue(AddLocation("Airport"), "Te-A");
                     OSMCharacterType& ch = AddChar(v);
                     // Seven segments placed by hand, each with one bit value; odd slots take
                     // threshold 30 and even slots 44, so slot 3 is value 4 at x 30 with 30, and
                     // slot 4 is value 8 at x 40 with 44.
                     ch.SegCnt = 7;
                     const int bits[] = {1, 2, 4, 8, 16, 32, 64};
                     for (int s = 1; s <= 7; ++s)
                         SetSegment(ch, s, bits[s - 1], 10 * s, 20, s % 2 ? 30 : 44);
                     // A comment on one segment must come back on that segment.
                     ch.OSMSegments[3].Comments = "# bottom\n";
                     ch.Control.IsCtrl = true;
                     // An absolute control area is stored by its two corners rather than by
                     // offsets and size.
                     ch.Control.IsRel = false;
                     ch.Control.X1 = 1, ch.Control.Y1 = 2, ch.Control.X2 = 9, ch.Control.Y2 = 8;
                     OSMCharacterType& dp = AddChar(v, "0=.");
                     dp.Thresh = 0; // a decimal point stores nothing but its map
                 }});
    c.push_back({"weighted characters, one with a slot that has no box", [] {
                     OSMValueType& v = AddValue(AddLocation("Airport"), "WB-A");
                     // Weighted characters use slots from 0: slots 0 to 3 hold values 0 to 3,
                     // boxes at x 5, 15, 25 and 35, thresholds 20 to 23.
                     OSMCharacterType& w = AddChar(v, "0=N,1=E,2=S,3=W");
                     w.Weighted = true;
                     w.SegCnt = 4;
                     for (int s = 0; s < 4; ++s)
                         SetSegment(w, s, s, 10 * s + 5, 5, 20 + s);
                     // SegCnt 3 with slot 1 never set leaves a boxless slot inside the count; it
                     // must still read back the same.
                     OSMCharacterType& gap = AddChar(v, "0=N,2=S");
                     gap.Weighted = true;
                     gap.SegCnt = 3;
                     SetSegment(gap, 0, 0, 5, 5, 0);
                     SetSegment(gap, 2, 2, 25, 5, 0);
                 }});
    c.push_back({"a weighted automatic character, slot 0 included", [] {
                     OSMRoot.DefaultThresh = 30;
                     OSMValueType& v = AddValue(AddLocation("Airport"), "WB-A");
                     OSMCharacterType& w = AddAutoChar(v, 'V', 100, 200);
                     // Made weighted after the layout, so slot 0 is counted too and gets the same
                     // threshold as the rest.
                     w.Weighted = true;
                     w.OSMSegments[0].SegThresh = w.Thresh;
                 }});
    c.push_back({"a weighted character's last slot without a box is not stored",
                 [] {
                     OSMValueType& v = AddValue(AddLocation("Airport"), "WB-A");
                     OSMCharacterType& w = AddChar(v, "0=N,1=E");
                     w.Weighted = true;
                     // The count covers slot 2, which has no box and is not written; read back,
                     // SegCnt and slot 2 differ, as the two prescribed paths say.
                     w.SegCnt = 3;
                     SetSegment(w, 0, 0, 5, 5, 0);
                     SetSegment(w, 1, 1, 15, 5, 0);
                 },
                 {"L1.V1.C1.SegCnt", "L1.V1.C1.S2."}});
    c.push_back({"values whose settings equal and differ from the root's", [] {
                     // Root settings the values inherit.
                     OSMRoot.DefaultThresh = 25;
                     OSMRoot.Slant = -1;
                     OSMRoot.SegOffs = 0;
                     OSMRoot.SegWidth = 4;
                     const int l = AddLocation("Bay");
                     // This value keeps every root setting, so none of them should be written for
                     // it.
                     OSMValueType& same = AddValue(l, "Te-B");
                     AddAutoChar(same, 'V', 10, 10);
                     OSMValueType& own = AddValue(l, "RH-B");
                     // Settings apart from the root's, zeros included: they must be written and
                     // read back as they are, not taken as inherited.
                     own.Thresh = 0;
                     own.Slant = 3;
                     own.SegOffs = 2;
                     own.SegWidth = 0;
                     own.Mul10 = true;
                     own.MinValid = 0;
                     own.CalPostMul = 0.1;
                     OSMCharacterType& ch = AddAutoChar(own, 'H', 60, 10);
                     ch.Slant = 0;
                     ch.SegWidth = 3;
                     // Laid out again after the slant and width change, so the segments in the
                     // tree match the new settings.
                     ASSERT_TRUE(AutoCalcOSM(ch));
                 }});
    c.push_back({"a character threshold of 0 reads back as its value's",
                 [] {
                     OSMRoot.DefaultThresh = 30;
                     OSMValueType& v = AddValue(AddLocation("Airport"), "Te-A");
                     OSMCharacterType& ch = AddChar(v);
                     // A character threshold of 0 is not written, so on reading the character
                     // takes its value's threshold and Thresh differs.
                     ch.Thresh = 0;
                     ch.SegCnt = 1;
                     SetSegment(ch, 1, 1, 5, 5, 25);
                 },
                 {"L1.V1.C1.Thresh"}});
    c.push_back({"the last raw reading of a differential value keeps one decimal",
                 [] {
                     OSMValueType& v = AddValue(AddLocation("Airport"), "Pr-A");
                     v.Diff_On = true;
                     // Written as "LastValue 12.3", so the read value differs from the written
                     // 12.34.
                     v.Diff_Last = 12.34;
                     v.Diff_LastComments = "# raw\n";
                 },
                 {"L1.V1.Diff_Last"}});
    return c;
}

TEST_F(RoundTrip, WriteThenReadGivesTheWrittenTreeInEveryStoredField) {
    for (const TreeCase& tc : TreeCases()) {
        SCOPED_TRACE(tc.name);
        ResetTree();
        tc.build();
        const std::string written = OSMProfileText(OSMRoot);
        // The stored fields of the written tree, keyed by paths such as "L1.V1.C1.Thresh".
        const auto before = StoredFields(OSMRoot);

        // A first read of the written text, then a second round from the text that read gives.
        const std::string again = ReadThenWrite(written);
        const auto first = StoredFields(OSMRoot);
        const std::string third = ReadThenWrite(again);
        const auto second = StoredFields(OSMRoot);

        // read → write → read: the very same tree and text.
        EXPECT_TRUE(Differences(first, second).empty());
        // The text must settle after a single round.
        EXPECT_EQ(again, third);

        // write → read: the written tree, less what the format prescribes.
        std::vector<bool> seen(tc.prescribed.size(), false);
        // Each difference between the written and the first read tree must be covered by a
        // prescribed path.
        for (const std::string& path : Differences(before, first)) {
            bool expected = false;
            for (std::size_t i = 0; i < tc.prescribed.size(); ++i) {
                const std::string& p = tc.prescribed[i];
                // An entry ending in "." covers every path that starts with it, such as
                // "L1.V1.C1.S2."; any other entry must match the path exactly.
                if (path == p || (p.back() == '.' && path.starts_with(p)))
                    expected = seen[i] = true;
            }
            // A path may exist on one side only; the message then shows "(none)" for the other and
            // adds the written text.
            const auto b = before.find(path), a = first.find(path);
            EXPECT_TRUE(expected) << path << ": written "
                                  << (b == before.end() ? "(none)" : b->second) << ", read "
                                  << (a == first.end() ? "(none)" : a->second) << "\n"
                                  << written;
        }
        // A prescribed path that no longer differs is reported too, so the list cannot go stale.
        for (std::size_t i = 0; i < tc.prescribed.size(); ++i)
            EXPECT_TRUE(seen[i]) << "no longer differs: " << tc.prescribed[i];
    }
}

} // namespace
