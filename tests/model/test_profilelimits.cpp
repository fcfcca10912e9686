// Profile lines that break a limit of the format: each is skipped with a warning naming its
// line, the rest of the file is read, and the file as it was is kept before any rewrite.
#include "model/profileread.h"
#include "profilereadfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

namespace {

// check defaults to empty and is run only when set.
struct LimitCase {
    const char* name;
    std::string body;                      // after the "V2" line
    std::vector<std::string> refused;      // the lines that must be skipped, as written
    std::function<void()> check = nullptr; // what must hold of the tree afterwards
};

// Adds the line n times, each ending in a newline. With numbered, every '#' becomes the count
// 1..n, so Repeat("Segment #\nXY1 #,0", 2, true) gives "Segment 1\nXY1 1,0\nSegment 2\nXY1 2,0\n".
std::string Repeat(const std::string& line, int n, bool numbered = false) {
    std::string s;
    for (int i = 1; i <= n; ++i) {
        std::string l = line;
        if (numbered)
            for (auto at = l.find('#'); at != std::string::npos; at = l.find('#'))
                l.replace(at, 1, std::to_string(i));
        s += l + "\n";
    }
    return s;
}

// Line numbers of the file "V2\n" + body at which each text stands (first match after the
// previous one).
std::vector<int> LineNumbers(const std::string& body, const std::vector<std::string>& lines) {
    std::vector<std::string> file{"V2"};
    std::istringstream in(body);
    for (std::string l; std::getline(in, l);)
        file.push_back(l);
    std::vector<int> numbers;
    std::size_t from = 0;
    for (const std::string& want : lines) {
        // The search starts after the previous match, so repeated texts map to successive lines. A
        // text not found adds no number, which the caller's size check catches.
        for (std::size_t i = from; i < file.size(); ++i)
            if (file[i] == want) {
                numbers.push_back(static_cast<int>(i) + 1);
                from = i + 1;
                break;
            }
    }
    return numbers;
}

// Location, value and character entries are counted from 1, as the first case's OSMLocations[4]
// with LocationsCnt 4 shows. So [1] is the first of each.
OSMValueType& V11() {
    return OSMRoot.OSMLocations[1].OSMValues[1];
}
OSMCharacterType& C111() {
    return V11().OSMChars[1];
}

// Opens one location, one value and one character, so character keywords that follow have a node
// to go to.
const std::string LVC = "Location A\nValue T-A\nCharacter\n";

std::vector<LimitCase> Cases() {
    std::vector<LimitCase> c;
    // Four locations are kept. The fifth is refused, and so are its value and Mul10, since no node
    // for them is open.
    c.push_back({"fifth location and what belongs to it",
                 Repeat("Location #", 4, true) + "Location E\n  Value T-E\n    Mul10\n",
                 {"Location E", "  Value T-E", "    Mul10"},
                 [] {
                     EXPECT_EQ(OSMRoot.LocationsCnt, 4);
                     EXPECT_EQ(OSMRoot.OSMLocations[4].ValuesCnt, 0);
                 }});
    // Sixteen values are kept. The seventeenth and its Mul10 and Character lines are refused, and
    // value 16 keeps its own settings.
    c.push_back({"seventeenth value and its settings",
                 "Location A\n" + Repeat("Value V#-A", 17, true) + "Mul10\nCharacter\n",
                 {"Value V17-A", "Mul10", "Character"},
                 [] {
                     EXPECT_EQ(OSMRoot.OSMLocations[1].ValuesCnt, 16);
                     EXPECT_FALSE(OSMRoot.OSMLocations[1].OSMValues[16].Mul10);
                     EXPECT_EQ(OSMRoot.OSMLocations[1].OSMValues[16].CharsCnt, 0);
                 }});
    c.push_back({"eleventh character and its settings",
                 "Location A\nValue T-A\n" + Repeat("Character", 10) + "Optional\nValidMap 0=.\n",
                 {"Optional", "ValidMap 0=."},
                 [] {
                     EXPECT_EQ(V11().CharsCnt, 10);
                     EXPECT_EQ(V11().OSMChars[10].OSMValidMapsDef, "");
                 }});
    // Fifteen segment and corner pairs are read; the sixteenth pair is refused, and segment 15
    // keeps X1 from "XY1 15,0".
    c.push_back({"sixteenth plain segment and its corners",
                 LVC + Repeat("Segment #\nXY1 #,0", 16, true),
                 {"Segment 16", "XY1 16,0"},
                 [] {
                     EXPECT_EQ(C111().SegCnt, 15);
                     EXPECT_EQ(C111().OSMSegments[15].X1, 15);
                 }});
    // Under Weighted, segment 16 is refused, and its corners are refused too because no segment is
    // open for them.
    c.push_back({"weighted segment number over 15",
                 LVC + "Weighted\nSegment 16\nXY1 9,9\n",
                 {"Segment 16", "XY1 9,9"},
                 [] {
                     EXPECT_EQ(C111().SegCnt, 0);
                     EXPECT_EQ(C111().OSMSegments[0].X1, 0);
                 }});
    c.push_back({"segment number over a byte", LVC + "Segment 300\n", {"Segment 300"}, [] {
                     EXPECT_EQ(C111().SegCnt, 0);
                 }});
    c.push_back({"corners before any segment", LVC + "XY1 1,1\n", {"XY1 1,1"}});
    // Numbers outside their field's range.
    c.push_back({"default threshold over 255", "DefaultThresh 300\n", {"DefaultThresh 300"}, [] {
                     EXPECT_EQ(OSMRoot.DefaultThresh, 0);
                 }});
    c.push_back({"log level over 127", "LogDebugLevel 128\n", {"LogDebugLevel 128"}});
    c.push_back({"negative sunshine minutes", "TreatSun -1\n", {"TreatSun -1"}});
    c.push_back({"root slant over 127", "GSlant 128\n", {"GSlant 128"}, [] {
                     EXPECT_EQ(OSMRoot.Slant, 0);
                 }});
    c.push_back({"segment offset over 255", "SegOffs 256\n", {"SegOffs 256"}, [] {
                     EXPECT_EQ(OSMRoot.SegOffs, 2);
                 }});
    c.push_back(
        {"value threshold over 255", "Location A\nValue T-A\nVThresh 256\n", {"VThresh 256"}});
    c.push_back({"value segment width over 255",
                 "Location A\nValue T-A\nVSegWidth 999\n",
                 {"VSegWidth 999"}});
    // 99999999999 is above 4294967295, the largest unsigned 32-bit value.
    c.push_back({"persistence beyond 32 bits",
                 "Location A\nValue T-A\nPersist 99999999999\n",
                 {"Persist 99999999999"}});
    c.push_back({"character threshold over 255", LVC + "Thresh 256\n", {"Thresh 256"}});
    c.push_back({"negative character threshold", LVC + "Thresh -1\n", {"Thresh -1"}});
    c.push_back({"character slant below -128", LVC + "Slant -129\n", {"Slant -129"}});
    c.push_back({"character segment width over 255", LVC + "CSegWidth 300\n", {"CSegWidth 300"}});
    c.push_back({"segment threshold slot over 15", LVC + "SegThresh 16 5\n", {"SegThresh 16 5"}});
    c.push_back({"segment threshold over 255", LVC + "SegThresh 1 256\n", {"SegThresh 1 256"}});
    // 40000 is above 32767, while -32768 is accepted below, so corners hold signed 16-bit numbers.
    c.push_back(
        {"segment corner beyond 16 bits", LVC + "Segment 1\nXY1 40000,1\n", {"XY1 40000,1"}, [] {
             EXPECT_EQ(C111().OSMSegments[1].X1, 0);
         }});
    c.push_back(
        {"automatic corner beyond 16 bits", LVC + "Auto XY1 99999,0\n", {"Auto XY1 99999,0"}, [] {
             EXPECT_FALSE(C111().AutoDefinition);
         }});
    // Every number here is in range on its own, but the layout built from them is not. So the
    // refused line is "Auto V", and no segments or orientation are set.
    c.push_back({"automatic layout beyond 16 bits",
                 LVC + "CSegWidth 255\nCSegOffs 255\nAuto XY1 -32768,-32768\n"
                       "Auto XY2 -32768,-32768\nAuto V\n",
                 {"Auto V"},
                 [] {
                     EXPECT_EQ(C111().SegCnt, 0);
                     EXPECT_EQ(C111().Orientation, 'H');
                 }});
    // The numbers line after Control is taken with it. Only "Control" is counted as skipped, and
    // no control area is set.
    c.push_back({"control size over 255 with its numbers line",
                 LVC + "Control\n0,0,256\n",
                 {"Control"},
                 [] { EXPECT_FALSE(C111().Control.IsCtrl); }});
    c.push_back(
        {"relative control reaching past 16 bits", LVC + "Control\n32767,0,5\n", {"Control"}, [] {
             EXPECT_FALSE(C111().Control.IsCtrl);
         }});
    c.push_back({"absolute control corner past 16 bits",
                 LVC + "Control-Abs\n0,0\n70000,5\n",
                 {"Control-Abs"},
                 [] { EXPECT_FALSE(C111().Control.IsCtrl); }});
    // Strict numbers that cannot be read.
    c.push_back({"threshold that is no number", "DefaultThresh abc\n", {"DefaultThresh abc"}});
    // A strict number that cannot be read leaves the field at INIL.
    c.push_back({"lowest valid reading that is no number",
                 "Location A\nValue T-A\nMinValid x\n",
                 {"MinValid x"},
                 [] { EXPECT_EQ(V11().MinValid, INIL); }});
    c.push_back({"highest valid reading with a comma",
                 "Location A\nValue T-A\nMaxValid 1,5\n",
                 {"MaxValid 1,5"}});
    c.push_back(
        {"persistence with decimals", "Location A\nValue T-A\nPersist 1.5\n", {"Persist 1.5"}});
    c.push_back({"ceiling without a number", "Location A\nValue T-A\nCeiling\n", {"Ceiling"}, [] {
                     EXPECT_EQ(V11().Ceiling, INIL);
                 }});
    c.push_back({"floor with a cut exponent", "Location A\nValue T-A\nFloor 1e\n", {"Floor 1e"}});
    c.push_back(
        {"last valid reading nan", "Location A\nValue T-A\nLastValid nan\n", {"LastValid nan"}});
    c.push_back(
        {"value slant that is no number", "Location A\nValue T-A\nVSlant x\n", {"VSlant x"}});
    c.push_back(
        {"segment threshold without its threshold", LVC + "SegThresh 1\n", {"SegThresh 1"}});
    c.push_back({"orientation missing after LCD", LVC + "Auto LCD\n", {"Auto LCD"}, [] {
                     EXPECT_EQ(C111().SegCnt, 0);
                 }});
    // Keywords of a level whose node is not open.
    c.push_back({"location keyword before any location",
                 "OutputFile 'x'\nValue T-A\n",
                 {"OutputFile 'x'", "Value T-A"}});
    c.push_back({"value keyword before the first value",
                 "Location A\nMul10\n+Calc(a,b)\n",
                 {"Mul10", "+Calc(a,b)"}});
    c.push_back({"character keyword before the first character",
                 "Location A\nValue T-A\nWeighted\nSegment 1\n",
                 {"Weighted", "Segment 1"}});
    c.push_back({"character before any value", "Location A\nCharacter\n", {"Character"}});
    // After Location B opens, Mul10 belongs to B, which has no value yet. It is refused and must
    // not reach value 1 of Location A.
    c.push_back({"value keywords of a new location before its first value",
                 "Location A\nValue T-A\nLocation B\nMul10\n",
                 {"Mul10"},
                 [] { EXPECT_FALSE(V11().Mul10); }});
    // Control without a character is refused together with its numbers line, so "+3,-2,5" is never
    // read as a formula.
    c.push_back({"control area without a character, numbers taken with it",
                 "Location A\nValue T-A\nControl\n+3,-2,5\n",
                 {"Control"},
                 [] { EXPECT_EQ(V11().Formula, ""); }});
    return c;
}

class ProfileLimits : public ProfileReadTest {};

TEST_F(ProfileLimits, EachBrokenLimitIsSkippedWarnedAndTheRestRead) {
    // Each case starts from a reset logger at debug level 0, a new log file, no backup and a
    // freshly set-up root. This keeps one case's tree and warnings out of the next.
    for (const LimitCase& lc : Cases()) {
        SCOPED_TRACE(lc.name);
        ResetLogger();
        SetDebugLevel(0);
        std::filesystem::remove(dir.File("debug.txt"));
        std::filesystem::remove(dir.File("dalmir.ini.bak"));
        Attach(dir.File("debug.txt"), false);
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);

        // The appended line shows that reading goes on past the refused lines.
        const std::string body = lc.body + "TreatSun 7\n";
        const auto r = LoadCurrent(body);
        ASSERT_TRUE(r.Ok());
        EXPECT_EQ(r.SkippedLines, static_cast<int>(lc.refused.size()));
        EXPECT_EQ(OSMRoot.TreatSun, 7) << "the rest of the file is read";
        const std::string log = Log();
        const std::vector<int> numbers = LineNumbers(body, lc.refused);
        ASSERT_EQ(numbers.size(), lc.refused.size());
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const std::string text = std::string(lc.refused[i]);
            // Leading spaces are dropped before searching the log: "    Mul10" is looked for as
            // "Mul10".
            const auto trimmed = text.substr(text.find_first_not_of(' '));
            const std::string want = "line " + std::to_string(numbers[i]) + " skipped";
            const auto at = log.find(want);
            ASSERT_NE(at, std::string::npos) << want << "\n" << log;
            // The refused text is searched for only in the log line that starts with "line N
            // skipped".
            const auto end = log.find('\n', at);
            EXPECT_NE(log.substr(at, end - at).find(trimmed), std::string::npos)
                << log.substr(at, end - at);
            // A "WARNING: " must appear at or before that line's text in the log.
            EXPECT_NE(log.rfind("WARNING: ", at), std::string::npos);
        }
        // The backup holds the file exactly as it was before any rewrite.
        EXPECT_EQ(dir.Read("dalmir.ini.bak"), "V2\n" + body);
        EXPECT_EQ(r.BackupName, dir.File("dalmir.ini.bak"));
        EXPECT_FALSE(r.Message.empty());
        if (lc.check) lc.check();
    }
}

TEST_F(ProfileLimits, AnExistingBackupIsNeverOverwritten) {
    // 999 is over 255, so a line is skipped, yet the backup already present keeps its text.
    dir.Write("dalmir.ini.bak", "the oldest original\n");
    const auto r = LoadCurrent("DefaultThresh 999\n");
    EXPECT_EQ(r.SkippedLines, 1);
    EXPECT_EQ(dir.Read("dalmir.ini.bak"), "the oldest original\n");
}

TEST_F(ProfileLimits, AWholeFileLeavesNoBackup) {
    // Nothing is skipped, so there is no message, no backup name and no backup file.
    const auto r = LoadCurrent("Location A\nValue T-A\nCharacter\nValidMap 0=.\n");
    EXPECT_EQ(r.SkippedLines, 0);
    EXPECT_TRUE(r.Message.empty());
    EXPECT_TRUE(r.BackupName.empty());
    EXPECT_FALSE(dir.Exists("dalmir.ini.bak"));
}

TEST_F(ProfileLimits, AValidMapCutToItsLimitKeepsTheFile) {
    std::string map;
    // 101 pairs, 0=x to 100=x, with a comma before each pair but the first.
    for (int i = 0; i < 101; ++i)
        map += (i ? "," : "") + std::to_string(i) + "=x";
    const std::string body = LVC + "ValidMap " + map + "\nTreatSun 7\n";
    const auto r = LoadCurrent(body);
    // Only 100 entries are counted, yet the map text is kept whole. A backup and a message are
    // still produced.
    EXPECT_EQ(C111().ValidCnt, 100);
    EXPECT_EQ(C111().OSMValidMapsDef, map);
    EXPECT_EQ(OSMRoot.TreatSun, 7);
    EXPECT_EQ(dir.Read("dalmir.ini.bak"), "V2\n" + body);
    EXPECT_FALSE(r.Message.empty());
}

TEST_F(ProfileLimits, NoiseLinesNeverThrow) {
    // Keywords with odd or missing parameters that are not limits: read leniently. Skipped are
    // only "XY2" before any segment, and "Output" and "OutputFile" without a quoted text, which
    // would set nothing.
    const auto r = LoadCurrent(LVC + "Auto\nAuto XY1\nAuto XY2 ,\nThresh\nXY2\nOutput\n"
                                     "OutputFile\nConvert\nLastValue x\nControl-Abs\n");
    EXPECT_TRUE(r.Ok());
    // The three skipped lines are XY2, Output and OutputFile; the other noise lines are accepted.
    EXPECT_EQ(r.SkippedLines, 3);
}

} // namespace
