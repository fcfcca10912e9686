/*
 * Tests the history file. OSMHistoryText turns each location's buffer into a block made of a name,
 * eleven T/F flag letters, eleven comma-separated indices, a reading count, and then one line per
 * reading. WriteOSMHistory stores that text, and LoadOSMHistory or ReadOSMHistory parse it back
 * into a tree. The fixture builds a root whose locations are named "A", "B" and so on, inside a
 * scratch folder, and Load writes the given text as history.txt before loading it. A load reports
 * Whole, NoFile, Empty or Damaged. A damaged file is read as far as it is whole, kept as
 * history.txt.bak if no backup exists yet, and its line is named in a debug-log warning. Blocks go
 * to locations by order, and reading lines fill Readings from index 1 in file order.
 */
#include "model/historyfile.h"

#include "model/zqmutils.h"
#include "shared/scratchfolder.h"
#include "support/logger.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr int64_t Day2019_06_02 = 80140; // day number of 2019-06-02
// Times are seconds counted on the same origin as the day number, so noon is 80140 × 86400 +
// 43200.
constexpr int64_t AtNoon = Day2019_06_02 * 86400 + 12 * 3600;

std::string Block(const std::string& name, const std::string& flags, int count,
                  const std::string& readings) {
    // The index line is always 1 to 11, and count need not match the readings given; several
    // broken-file cases rely on that mismatch.
    return name + "\n" + flags + "\n1,2,3,4,5,6,7,8,9,10,11\n" + std::to_string(count) + "\n" +
           readings;
}

std::string Readings(int n, const std::string& sky = "Sunny") {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "2019-06-02@" + std::string(i % 24 < 10 ? "0" : "") + std::to_string(i % 24) +
               ":05,21,1013,12,55,10,270,24,20,0.5,m,0," + sky + "\n";
    return out;
}

class HistoryFile : public ::testing::Test {
protected:
    // Two locations by default; NewTree replaces the whole tree so that a reload lands in fresh
    // buffers.
    void SetUp() override { NewTree(2); }
    void NewTree(int locations) {
        root = std::make_unique<OSMRootType>();
        InitOSMRoot(*root, true);
        root->LocationsCnt = static_cast<uint8_t>(locations);
        for (int l = 1; l <= locations; ++l)
            root->OSMLocations[l].Name = std::string(1, static_cast<char>('A' + l - 1));
    }
    OSMHistoryBuffType& H(int l) { return *root->OSMLocations[l].History; }

    HistoryLoadResult Load(const std::string& text) {
        // Overwrites whatever history.txt an earlier step of the same test left behind.
        dir.Write("history.txt", text);
        return LoadOSMHistory(*root, dir.Str());
    }

    std::unique_ptr<OSMRootType> root;
    ScratchFolder dir;
};

TEST(BoolStr, GivesTheFlagLetters) {
    EXPECT_EQ(BoolStr(true), "T");
    EXPECT_EQ(BoolStr(false), "F");
}

TEST_F(HistoryFile, ABlockIsWrittenAsTheFileLaysItOut) {
    OSMHistoryBuffType& h = H(1);
    h.MaTE = h.MaBP = h.MaDP = h.MaRH = true;
    h.MaSUN = true;
    h.IdxTE = 1;
    h.IdxBP = 2;
    h.IdxSUN = 16;
    h.IdxSKY = 255;
    h.EntryCnt = 2;
    OSMHistoryReadingsType& r = h.Readings[1];
    // 12:34:56 is written as 12:34.
    r.Time = AtNoon + 34 * 60 + 56; // 12:34:56: the seconds are not written
    r.Temp = "215";
    r.PR = "nil";
    r.PRU = "m";
    r.Sun = "5";
    r.Sky = "Cloudy, Rain";
    h.Readings[2].Time = -1; // never happens: written as the earliest readable time
    // Index 3 lies past EntryCnt 2, so this text must not appear in the output.
    h.Readings[3].Temp = "past the count";
    // Location 2 has no flags or readings set: it is written as all F, all-zero indices, a count
    // of 0 and no reading lines.
    root->OSMLocations[2].Name = "Bay";

    EXPECT_EQ(OSMHistoryText(*root), "A\n"
                                     "TTTTFFFFFTF\n"
                                     "1,2,0,0,0,0,0,0,0,16,255\n"
                                     "2\n"
                                     "2019-06-02@12:34,215,,,,,,,,nil,m,5,Cloudy, Rain\n"
                                     "1800-01-00@00:00,,,,,,,,,,,,\n"
                                     "Bay\n"
                                     "FFFFFFFFFFF\n"
                                     "0,0,0,0,0,0,0,0,0,0,0\n"
                                     "0\n");
}

// The file is written after every picture from the lines kept of the readings that did not
// change; whatever reached a reading for changing since (a picture's push, the history window, a
// reload moving readings, a file read into the buffer), the text is the one a buffer holding the
// same readings afresh gives.
TEST_F(HistoryFile, TheTextFollowsEveryChangeSinceTheLastWrite) {
    // A full buffer: a push takes the slot of a reading whose line was written.
    ASSERT_EQ(Load(Block("A", "TTTTTTTTTTT", MaxReadings, Readings(MaxReadings)) +
                   Block("B", "TTTTTTTTTTT", 2, Readings(2))),
              HistoryLoadResult::Whole);
    // Builds a second tree that copies the names and buffer fields but rebuilds the reading ring
    // from scratch, so no line remembered from an earlier write can carry over; its text is the
    // reference.
    const auto afresh = [this] {
        OSMRootType copy;
        InitOSMRoot(copy, true);
        copy.LocationsCnt = root->LocationsCnt;
        for (int l = 1; l <= root->LocationsCnt; ++l) {
            copy.OSMLocations[l].Name = root->OSMLocations[l].Name;
            OSMHistoryBuffType& to = *copy.OSMLocations[l].History;
            const OSMHistoryBuffType& from = H(l);
            to = from;
            // The ring copied along with the buffer is discarded, and then only the first EntryCnt
            // readings are copied in; std::as_const makes them be read through the const
            // operator[].
            to.Readings = OSMHistoryReadingsRing{};
            for (int r = 1; r <= from.EntryCnt; ++r)
                to.Readings[r] = std::as_const(from.Readings)[r];
        }
        return OSMHistoryText(copy);
    };
    // Each change reaches the readings by a different route, and the changes accumulate: each one
    // runs on the state the previous ones left.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a field", [this] { H(1).Readings[2].Temp = "-3"; }},
        {"a time", [this] { H(2).Readings[1].Time += 86400; }},
        {"a push",
         [this] {
             // A holds MaxReadings readings, so this push drops the oldest, and the new reading at
             // index 1 duplicates index 2 except for its sky.
             OSMHistoryReadingsType& r = H(1).Readings.MakeRoomAtNewest();
             r = std::as_const(H(1).Readings)[2];
             r.Sky = "Fog";
         }},
        {"readings moved up",
         [this] {
             H(1).Readings[1] = std::move(H(1).Readings[2]);
             H(1).Readings[2] = OSMHistoryReadingsType{};
             H(1).Readings[2].Time = AtNoon;
         }},
        {"a copy changed",
         [this] {
             OSMHistoryBuffType copy = H(2);
             copy.Readings[2].Sun = "5";
             H(2) = copy;
         }},
        {"the file read again",
         [this] {
             ASSERT_EQ(Load(Block("A", "TTTTTTTTTTT", 1, Readings(1, "Snow")) +
                            Block("B", "TTTTTTTTTTT", 2, Readings(2, "Haze"))),
                       HistoryLoadResult::Whole);
         }},
    };
    // The text must match the rebuilt one after every change, so each route has to drop the lines
    // it made stale.
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)OSMHistoryText(*root); // the lines as written before the change
        change();
        EXPECT_EQ(OSMHistoryText(*root), afresh());
    }
}

TEST_F(HistoryFile, WritingWithoutLocationsLeavesTheFileAlone) {
    // With zero locations, WriteOSMHistory reports success, leaves the existing history.txt
    // untouched, and the text is empty.
    NewTree(0);
    dir.Write("history.txt", "an older history\n");
    EXPECT_TRUE(WriteOSMHistory(*root, dir.Str()));
    EXPECT_EQ(dir.Read("history.txt"), "an older history\n");
    EXPECT_EQ(OSMHistoryText(*root), "");
}

TEST_F(HistoryFile, RoundTripDropsSecondsAndKeepsTheSkyText) {
    OSMHistoryBuffType& h = H(2);
    h.MaWV = h.MaSKY = true;
    h.IdxWV = 3;
    h.IdxSKY = 4;
    h.EntryCnt = 3;
    h.Readings[1].Time = AtNoon + 34 * 60 + 56;
    h.Readings[1].Sky = " Partly cloudy, light rain, fog ";
    h.Readings[1].WV = " 12 ";
    h.Readings[1].Temp = "nil";
    // A day earlier plus 59 seconds reads back as the whole minute, AtNoon - 86400.
    h.Readings[2].Time = AtNoon - 86400 + 59;
    h.Readings[2].PRU = "c";
    // Time 0 round-trips as 0.
    h.Readings[3].Time = 0;
    ASSERT_TRUE(WriteOSMHistory(*root, dir.Str()));

    // Fresh buffers, so everything checked below comes from the file.
    NewTree(2);
    EXPECT_EQ(LoadOSMHistory(*root, dir.Str()), HistoryLoadResult::Whole);
    const OSMHistoryBuffType& back = H(2);
    EXPECT_TRUE(back.MaWV);
    EXPECT_TRUE(back.MaSKY);
    EXPECT_FALSE(back.MaSUN);
    EXPECT_EQ(back.IdxWV, 3);
    EXPECT_EQ(back.IdxSKY, 4);
    ASSERT_EQ(back.EntryCnt, 3);
    EXPECT_EQ(back.Readings[1].Time, AtNoon + 34 * 60) << "12:34:56 reads back as 12:34:00";
    EXPECT_EQ(back.Readings[1].Sky, " Partly cloudy, light rain, fog ") << "kept as it was";
    EXPECT_EQ(back.Readings[1].WV, "12") << "other fields lose their blanks";
    EXPECT_EQ(back.Readings[1].Temp, "nil");
    EXPECT_EQ(back.Readings[2].Time, AtNoon - 86400);
    EXPECT_EQ(back.Readings[2].PRU, "c");
    EXPECT_EQ(back.Readings[3].Time, 0);
    EXPECT_EQ(back.Readings[4].Time, -1) << "slots past the count keep their reset value";
    EXPECT_EQ(H(1).EntryCnt, 0);
    // A whole file leaves no backup.
    EXPECT_FALSE(dir.Exists("history.txt.bak"));
}

TEST_F(HistoryFile, FieldsAreReadByPositionAndBlocksByOrder) {
    // The block name "Old name" differs from location A's name and is still read into location 1.
    // Everything after the eleventh field, commas included, is the sky text.
    const std::string text = Block("Old name", "TTTTFFFFFTF", 1,
                                   "2019-06-02@10:20,1,2,3,4,5,6,7,8,9,10,11,sky, with, commas\n") +
                             Block("whatever", "tFTx", 0, "");
    NewTree(2);
    // A flag line under eleven letters breaks the second block only.
    EXPECT_EQ(Load(text), HistoryLoadResult::Damaged);
    const OSMHistoryBuffType& h = H(1);
    EXPECT_TRUE(h.MaTE && h.MaBP && h.MaDP && h.MaRH);
    EXPECT_FALSE(h.MaWV || h.MaWB || h.MaHX || h.MaWC || h.MaPR);
    EXPECT_TRUE(h.MaSUN);
    EXPECT_FALSE(h.MaSKY);
    EXPECT_EQ(h.IdxTE, 1);
    EXPECT_EQ(h.IdxSKY, 11);
    ASSERT_EQ(h.EntryCnt, 1);
    const OSMHistoryReadingsType& r = h.Readings[1];
    EXPECT_EQ(r.Time, Day2019_06_02 * 86400 + 10 * 3600 + 20 * 60);
    EXPECT_EQ(r.Temp, "1");
    EXPECT_EQ(r.PRU, "10");
    EXPECT_EQ(r.Sun, "11");
    EXPECT_EQ(r.Sky, "sky, with, commas");
    // Location B keeps its reset flags, because its block is refused.
    EXPECT_FALSE(H(2).MaBP);
}

TEST_F(HistoryFile, EveryLineTakesItsOwnDateAndItsPartsWithoutBlanks) {
    // Lines of one day stand together, but a day may also come back after another one.
    struct Line {
        const char* text;
        int64_t day; // days after 2019-06-02
        int minutes;
        const char* temp;
        const char* sky;
    };
    // The third line has blanks around the date, the '@' and the time, and only one field; the
    // last has no fields at all. Minutes count from midnight: 23:55 gives 23 × 60 + 55 = 1435.
    const Line lines[] = {
        {"2019-06-02@10:20, 1 ,2,3,4,5,6,7,8,9,10,11, kept as written ", 0, 620, "1",
         " kept as written "},
        {"2019-06-02@10:15,,,,,,,,,,,,", 0, 615, "", ""},
        {" 2019-06-01 @ 23:55 ,7", -1, 1435, "7", ""},
        {"2019-06-02@00:05,8,,,,,,,,,,,Fog, light", 0, 5, "8", "Fog, light"},
        {"2019-06-01@12:00", -1, 720, "", ""},
    };
    std::string readings;
    for (const Line& l : lines)
        readings += std::string(l.text) + "\n";
    NewTree(1);
    ASSERT_EQ(Load(Block("A", "TTTTTTTTTTT", std::size(lines), readings)),
              HistoryLoadResult::Whole);
    ASSERT_EQ(H(1).EntryCnt, static_cast<int16_t>(std::size(lines)));
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const OSMHistoryReadingsType& r = H(1).Readings[static_cast<int>(i) + 1];
        SCOPED_TRACE(lines[i].text);
        // For the third line: (80140 - 1) × 86400 + 1435 × 60.
        EXPECT_EQ(r.Time, (Day2019_06_02 + lines[i].day) * 86400 + lines[i].minutes * 60);
        EXPECT_EQ(r.Temp, lines[i].temp);
        EXPECT_EQ(r.Sky, lines[i].sky);
    }
}

TEST_F(HistoryFile, AFirstLineWithoutADateIsRefused) {
    NewTree(1);
    // The second line is well formed, yet because the first has no date the block yields no
    // readings.
    EXPECT_EQ(Load(Block("A", "TTTTTTTTTTT", 2, "@10:20,1\n2019-06-02@10:15,2\n")),
              HistoryLoadResult::Damaged);
    EXPECT_EQ(H(1).EntryCnt, 0);
}

TEST_F(HistoryFile, NoFileAndMissingBlocksLeaveEmptyBuffers) {
    EXPECT_EQ(LoadOSMHistory(*root, dir.Str()), HistoryLoadResult::NoFile);
    EXPECT_EQ(H(1).EntryCnt, 0);
    // The profile gained a location since the file was written: nothing is lost.
    EXPECT_EQ(Load(Block("A", "TFFFFFFFFFF", 2, Readings(2))), HistoryLoadResult::Whole);
    EXPECT_EQ(H(1).EntryCnt, 2);
    EXPECT_EQ(H(2).EntryCnt, 0);
    EXPECT_FALSE(dir.Exists("history.txt.bak"));
}

// A file emptied, or left with only its byte order mark, is told from one written for fewer
// locations: whoever holds a history must not take nothing for it. Nothing is set aside.
TEST_F(HistoryFile, AFileThatHoldsNothingIsEmpty) {
    for (const char* text : {"", "\xEF\xBB\xBF"}) {
        NewTree(2);
        EXPECT_EQ(Load(text), HistoryLoadResult::Empty);
        EXPECT_EQ(H(1).EntryCnt, 0);
        EXPECT_EQ(H(2).EntryCnt, 0);
    }
    EXPECT_FALSE(dir.Exists("history.txt.bak"));
    // A lone newline is Damaged, not Empty.
    EXPECT_EQ(Load("\n"), HistoryLoadResult::Damaged) << "a blank name with no block after it";
}

TEST_F(HistoryFile, CountsOfZeroOrLessReadNoReadings) {
    // The count -3 is kept in EntryCnt and no readings are read; B's flags are still read, so
    // MaSKY is true.
    EXPECT_EQ(Load(Block("A", "FFFFFFFFFFF", -3, "") + Block("B", "TTTTTTTTTTT", 0, "")),
              HistoryLoadResult::Whole);
    EXPECT_EQ(H(1).EntryCnt, -3);
    EXPECT_EQ(H(2).EntryCnt, 0);
    EXPECT_TRUE(H(2).MaSKY);
}

// Files that break the limits of the format: what is whole is read, the rest stays empty,
// the original is kept as history.txt.bak and the debug log names the line.
struct BrokenFile {
    const char* name;
    std::string text;
    int16_t entriesA, entriesB; // what the buffers hold afterwards
    const char* logged;         // a part of the warning
};

void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

// Combines the fixture with the BrokenFile parameter.
class BrokenHistory : public HistoryFile, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenHistory, ReadsWhatIsWholeWarnsAndKeepsABackup) {
    const BrokenFile& c = GetParam();
    // The logger is attached to debug.txt only around the load and is reset afterwards, so no
    // other test writes into this log.
    ResetLogger();
    SetHideDT(true);
    Attach(dir.File("debug.txt"), false);
    const HistoryLoadResult result = Load(c.text);
    Detach();

    EXPECT_EQ(result, HistoryLoadResult::Damaged);
    EXPECT_EQ(H(1).EntryCnt, c.entriesA);
    EXPECT_EQ(H(2).EntryCnt, c.entriesB);
    // The backup holds exactly the damaged text.
    EXPECT_EQ(dir.Read("history.txt.bak"), c.text);
    const std::string log = dir.Read("debug.txt");
    EXPECT_NE(log.find("WARNING: "), std::string::npos) << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    ResetLogger();
}

const std::string WholeA = Block("A", "TTTTTTTTTTT", 2, Readings(2));

// Among the cases: 300 does not fit in a byte and 40000 does not fit in a 16-bit count; an
// unreadable time keeps only the reading before it; five announced readings with three given keeps
// three; 1502 readings keep 1500 and still read B; and a third block for a two-location tree is
// skipped after B has been read.
INSTANTIATE_TEST_SUITE_P(
    Limits, BrokenHistory,
    ::testing::Values(
        BrokenFile{"ShortFlagLine", WholeA + Block("B", "TTTT", 1, Readings(1)), 2, 0,
                   "line 8 \"TTTT\""},
        BrokenFile{"IndexOverAByte", WholeA + "B\nTTTTTTTTTTT\n1,2,300,4,5,6,7,8,9,10,11\n0\n", 2,
                   0, "line 9 \"1,2,300,4,5,6,7,8,9,10,11\""},
        BrokenFile{"CountNoNumber", WholeA + "B\nTTTTTTTTTTT\n1\nmany\n", 2, 0, "line 10 \"many\""},
        BrokenFile{"CountPastSixteenBits", WholeA + "B\nTTTTTTTTTTT\n1\n40000\n", 2, 0,
                   "line 10 \"40000\""},
        BrokenFile{
            "UnreadableTime",
            Block("A", "TTTTTTTTTTT", 3,
                  Readings(1) + "2019-13-02@10:00,1,2,3,4,5,6,7,8,9,10,11,x\n" + Readings(1)) +
                Block("B", "TTTTTTTTTTT", 1, Readings(1)),
            1, 0, "line 6 \"2019-13-02@10:00"},
        BrokenFile{"NegativeHour",
                   Block("A", "TTTTTTTTTTT", 2, Readings(1) + "2019-06-02@-1:00,x\n"), 1, 0,
                   "line 6"},
        BrokenFile{"NoDate", Block("A", "TTTTTTTTTTT", 1, "hello world\n"), 0, 0,
                   "line 5 \"hello world\""},
        BrokenFile{"CutShort", Block("A", "TTTTTTTTTTT", 5, Readings(3)), 3, 0,
                   "ends early, after line 7"},
        BrokenFile{"CutInTheHeader", WholeA + "B\nTTTTTTTTTTT\n", 2, 0, "ends early, after line 8"},
        BrokenFile{"MoreThan1500Readings",
                   Block("A", "TTTTTTTTTTT", 1502, Readings(1502)) +
                       Block("B", "TTTTTTTTTTT", 2, Readings(2)),
                   1500, 2, "line 4 \"1502\""},
        BrokenFile{"BlockOfAnUnknownLocation",
                   WholeA + Block("B", "TTTTTTTTTTT", 1, Readings(1)) +
                       Block("C", "TTTTTTTTTTT", 1, Readings(1)),
                   2, 1,
                   "line 12 \"C\": more blocks than the profile has locations; they are not "
                   "read\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryFile, AnOlderBackupIsNeverOverwritten) {
    dir.Write("history.txt.bak", "the first damaged history\n");
    // The flag line "TT" is too short, so the load is Damaged, but the existing backup is kept.
    EXPECT_EQ(Load(Block("A", "TT", 0, "")), HistoryLoadResult::Damaged);
    EXPECT_EQ(dir.Read("history.txt.bak"), "the first damaged history\n");
}

TEST_F(HistoryFile, TheNewestReadingsOfAnOverfullBlockAreKept) {
    NewTree(1);
    std::string readings;
    // Temp is the line's position, 0 to 1599.
    for (int i = 0; i < 1600; ++i)
        readings += "2019-06-02@12:00," + std::to_string(i) + ",,,,,,,,,,,\n";
    EXPECT_EQ(Load(Block("A", "TTTTTTTTTTT", 1600, readings)), HistoryLoadResult::Damaged);
    ASSERT_EQ(H(1).EntryCnt, MaxReadings);
    EXPECT_EQ(H(1).Readings[1].Temp, "0");
    // The first 1500 lines fill indices 1 to MaxReadings, and the last 100 are dropped.
    EXPECT_EQ(H(1).Readings[MaxReadings].Temp, "1499");
}

TEST_F(HistoryFile, ParsesFromAnyStreamForTheFuzzer) {
    // The index line holds non-ASCII bytes and the only reading line is "@," with no date; the
    // load must fail as Damaged with no readings.
    std::istringstream f("A\nTTTTTTTTTTT\n\xff,\x80\n1\n@,\n");
    NewTree(1);
    EXPECT_EQ(ReadOSMHistory(*root, f), HistoryLoadResult::Damaged);
    EXPECT_EQ(H(1).EntryCnt, 0);
}

} // namespace
