/*
 * Tests how a valid-map text of comma-separated pattern=output entries becomes a character's table
 * of entries. It also covers the 100-entry and one-byte pattern limits with their log warnings,
 * loading into the global OSMRoot by location, value and character index, and reading
 * DefaultValidMap from the first line of a file. The limit tests send the debug log to a file in a
 * scratch folder and read it back. The default-map tests clear the global DefaultValidMap before
 * and after, so that no test sees another's map.
 */
#include "model/validmap.h"
#include "model/zqmutils.h"
#include "shared/scratchfolder.h"
#include "support/logger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<int, std::string>>;

// Only the first ValidCnt entries are read, from 1, so entries left past the count by an earlier
// load are not returned.
Entries EntriesOf(const OSMCharacterType& c) {
    Entries out;
    for (int i = 1; i <= c.ValidCnt; ++i)
        out.emplace_back(c.OSMValidMaps[i].Value, c.OSMValidMaps[i].Output);
    return out;
}

// The children flag true also resets the segments and valid maps, so each parse starts from an
// empty table.
OSMCharacterType FreshChar() {
    OSMCharacterType c;
    InitOSMChar(c, true);
    return c;
}

struct ParseCase {
    const char* Text;
    Entries Want;
};

// Lets gtest name a failing case by its text.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.Text << '"';
}

class ValidMapParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ValidMapParse, GivesTheEntriesInOrder) {
    const ParseCase& p = GetParam();
    OSMCharacterType c = FreshChar();
    // The character overload returns true and stores the text as given, quotes included, in
    // OSMValidMapsDef.
    EXPECT_TRUE(LoadOSMValidMap(c, p.Text));
    EXPECT_EQ(EntriesOf(c), p.Want) << "text: " << p.Text;
    EXPECT_EQ(c.OSMValidMapsDef, p.Text);
}

// As these cases show, outer single quotes are dropped even when only one is there, and "$" alone
// means an empty output while "$$" stays. An empty entry between commas gives {0, ""} but a
// trailing comma gives nothing, a pattern that is not a number gives 0, and an empty text gives no
// entries.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValidMapParse,
    ::testing::Values(
        ParseCase{"125=0,96=1,97=7", {{125, "0"}, {96, "1"}, {97, "7"}}},
        ParseCase{"'125=0,96=1,97=7'", {{125, "0"}, {96, "1"}, {97, "7"}}},
        ParseCase{"0=.", {{0, "."}}}, ParseCase{"'0=.'", {{0, "."}}}, ParseCase{"8=$", {{8, ""}}},
        ParseCase{"1=a,,2=b", {{1, "a"}, {0, ""}, {2, "b"}}}, ParseCase{"1=a,", {{1, "a"}}},
        ParseCase{"5 = x", {{5, " x"}}}, // blanks after "=" belong to the output
        ParseCase{"x=7", {{0, "7"}}}, ParseCase{"7", {{7, ""}}},
        ParseCase{"1=a=b", {{1, "a=b"}}}, // only the first "=" splits
        ParseCase{"  3=$$ , 4=-", {{3, "$$"}, {4, "-"}}},
        ParseCase{"255=E,0=", {{255, "E"}, {0, ""}}}, ParseCase{"'1=a", {{1, "a"}}},
        ParseCase{"1=a'", {{1, "a"}}}, ParseCase{"", {}}, ParseCase{"'", {}}, ParseCase{"''", {}}));

// The second load sets ValidCnt to 1 and leaves slot 3 holding "c", which EntriesOf no longer
// shows.
TEST(ValidMapLoad, OldEntriesPastTheNewCountStayButAreOutOfUse) {
    OSMCharacterType c = FreshChar();
    ASSERT_TRUE(LoadOSMValidMap(c, "1=a,2=b,3=c"));
    ASSERT_TRUE(LoadOSMValidMap(c, "9=z"));
    EXPECT_EQ(EntriesOf(c), (Entries{{9, "z"}}));
    EXPECT_EQ(c.OSMValidMaps[3].Output, "c");
}

// Pattern i % 256 keeps every pattern within a byte, and output i shows each entry's slot:
// ManyEntries(3) is "1=1,2=2,3=3", and entry 256 would get pattern 0.
std::string ManyEntries(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += (i > 1 ? "," : "") + std::to_string(i % 256) + "=" + std::to_string(i);
    return s;
}

TEST(ValidMapLimits, HundredEntriesFit) {
    OSMCharacterType c = FreshChar();
    EXPECT_TRUE(LoadOSMValidMap(c, ManyEntries(100)));
    EXPECT_EQ(c.ValidCnt, 100);
    EXPECT_EQ(c.OSMValidMaps[100].Output, "100");
}

class ValidMapLimitLog : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLogger();
        SetDebugLevel(0);
        // The warnings are expected even with the debug level at 0.
        Attach((dir_.Path() / "debug.txt").string(), false);
    }
    void TearDown() override { ResetLogger(); }
    std::string Log() {
        // Ends logging to the file, then reads the whole file back.
        Detach();
        return dir_.Read("debug.txt");
    }
    ScratchFolder dir_;
};

// Of 103 entries the first 100 are kept, the call returns false, and the warning counts 103 - 100
// = 3 dropped.
TEST_F(ValidMapLimitLog, EntriesPastTheHundredthAreDroppedAndReported) {
    OSMCharacterType c = FreshChar();
    EXPECT_FALSE(LoadOSMValidMap(c, ManyEntries(103)));
    EXPECT_EQ(c.ValidCnt, 100);
    EXPECT_EQ(c.OSMValidMaps[100].Output, "100");
    EXPECT_EQ(c.OSMValidMapsDef, ManyEntries(103)); // the user's text is kept whole
    const std::string log = Log();
    EXPECT_NE(log.find("WARNING: "), std::string::npos) << log;
    EXPECT_NE(log.find("3 dropped"), std::string::npos) << log;
}

// Patterns 300 and 99999999999 do not fit a byte. Each is dropped with a warning quoting its
// entry, and the others keep their order.
TEST_F(ValidMapLimitLog, PatternOverByteIsDroppedAndTheRestKept) {
    OSMCharacterType c = FreshChar();
    EXPECT_FALSE(LoadOSMValidMap(c, "1=a,300=b,2=c,99999999999=d"));
    EXPECT_EQ(EntriesOf(c), (Entries{{1, "a"}, {2, "c"}}));
    const std::string log = Log();
    EXPECT_NE(log.find("WARNING: Valid map entry \"300=b\""), std::string::npos) << log;
    EXPECT_NE(log.find("99999999999=d"), std::string::npos) << log;
}

class LiveTree : public ::testing::Test {
protected:
    // The index overload of LoadOSMValidMap works on the global OSMRoot, so the global tree is
    // built and released around each test.
    void SetUp() override { InitOSMRoot(OSMRoot, true); }
    void TearDown() override { ReleaseOSMRoot(OSMRoot); }
};

TEST_F(LiveTree, LoadByIndexFillsThatCharacterOnlyAndLeavesTheDefinition) {
    OSMCharacterType& target = OSMRoot.OSMLocations[2].OSMValues[16].OSMChars[10];
    target.OSMValidMapsDef = "as the reader stored it";
    // This overload fills the entries of the one character named by location, value and character.
    // Unlike the character overload, it leaves OSMValidMapsDef as it was.
    EXPECT_TRUE(LoadOSMValidMap(2, 16, 10, "'96=1,125=0'"));
    EXPECT_EQ(EntriesOf(target), (Entries{{96, "1"}, {125, "0"}}));
    EXPECT_EQ(target.OSMValidMapsDef, "as the reader stored it");
    EXPECT_EQ(OSMRoot.OSMLocations[2].OSMValues[16].OSMChars[9].ValidCnt, 0);
    EXPECT_EQ(OSMRoot.OSMLocations[1].OSMValues[16].OSMChars[10].ValidCnt, 0);
}

TEST_F(LiveTree, LoadByIndexPastABoundIsRefused) {
    EXPECT_THROW(LoadOSMValidMap(5, 1, 1, "1=a"), BoundError);
    EXPECT_THROW(LoadOSMValidMap(1, 17, 1, "1=a"), BoundError);
    EXPECT_THROW(LoadOSMValidMap(1, 1, 11, "1=a"), BoundError);
    // Character 0 is refused as well as 11, since the characters count from 1.
    EXPECT_THROW(LoadOSMValidMap(1, 1, 0, "1=a"), BoundError);
}

class DefaultMapFile : public ::testing::Test {
protected:
    void SetUp() override { DefaultValidMap.clear(); }
    void TearDown() override { DefaultValidMap.clear(); }
    // Writes the file under DefaultValidMapFileName in the scratch folder and returns its full
    // path for ReadDefaultValidMap.
    fs::path Write(const std::string& contents) {
        dir_.Write(DefaultValidMapFileName, contents);
        return dir_.Path() / DefaultValidMapFileName;
    }
    ScratchFolder dir_;
};

// A missing file does not clear the map: it stays "" when empty and "1=a" when set.
TEST_F(DefaultMapFile, MissingFileLeavesTheMapAsItWas) {
    ReadDefaultValidMap(dir_.Path() / DefaultValidMapFileName);
    EXPECT_EQ(DefaultValidMap, "");
    DefaultValidMap = "1=a";
    ReadDefaultValidMap(dir_.Path() / DefaultValidMapFileName);
    EXPECT_EQ(DefaultValidMap, "1=a");
}

TEST_F(DefaultMapFile, FirstLineIsTakenAsItStands) {
    // Only the first line is taken, with its blanks and quotes kept; stripping them is left to the
    // parse.
    ReadDefaultValidMap(Write("  '125=0,96=1' \nsecond line\n"));
    EXPECT_EQ(DefaultValidMap, "  '125=0,96=1' ");
}

TEST_F(DefaultMapFile, LastLineWithoutLineEndAndCarriageReturns) {
    ReadDefaultValidMap(Write("96=1"));
    EXPECT_EQ(DefaultValidMap, "96=1");
    // Carriage returns before the line end are not part of the map, whether there is one or two.
    ReadDefaultValidMap(Write("125=0\r\n96=1\r\n"));
    EXPECT_EQ(DefaultValidMap, "125=0");
    ReadDefaultValidMap(Write("125=0\r\r\n"));
    EXPECT_EQ(DefaultValidMap, "125=0");
}

TEST_F(DefaultMapFile, AByteOrderMarkIsNotPartOfTheMap) {
    ReadDefaultValidMap(Write("\xEF\xBB\xBF"
                              "125=0,96=1\n"));
    EXPECT_EQ(DefaultValidMap, "125=0,96=1");
    // Only at the very start: anywhere else the bytes are the user's.
    ReadDefaultValidMap(Write("1=\xEF\xBB\xBF\n"));
    EXPECT_EQ(DefaultValidMap, "1=\xEF\xBB\xBF");
}

TEST_F(DefaultMapFile, EmptyFileGivesAnEmptyMap) {
    DefaultValidMap = "1=a";
    // An empty file that exists does clear the map, unlike a missing one.
    ReadDefaultValidMap(Write(""));
    EXPECT_EQ(DefaultValidMap, "");
}

TEST_F(DefaultMapFile, UnreadableFileLeavesTheMapAsItWas) {
    // A folder at the file's path exists but cannot be read as a file, and like a missing file it
    // leaves the map unchanged.
    fs::create_directories(dir_.Path() / DefaultValidMapFileName); // exists, but cannot be read
    DefaultValidMap = "1=a";
    ReadDefaultValidMap(dir_.Path() / DefaultValidMapFileName);
    EXPECT_EQ(DefaultValidMap, "1=a");
}

} // namespace
