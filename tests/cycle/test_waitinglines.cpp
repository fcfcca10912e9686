// Lines that wait for their file, through the whole cycle: while their file cannot be written
// they cost nothing (no step rewrites or journals them, the log says each cause once), and they
// follow their location when its output file is named anew.
#include "damagefixture.h"

#include "store/waitingformat.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace cycletest;

namespace {

// Every file under the folder as it stands: which file, how long, when last written. The log
// is looked at on its own: a step notes its own work at the debug level.
using FolderState = std::map<std::string, std::tuple<uint64_t, uint64_t, int64_t, int64_t>>;

FolderState StateOf(const std::filesystem::path& folder) {
    FolderState state;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (e.path().filename() == "debug.txt") continue;
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0) continue;
        state[e.path().lexically_relative(folder).string()] = {
            static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec), static_cast<int64_t>(st.st_mtim.tv_nsec)};
    }
    return state;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(CycleDamage, LinesWaitingForAFolderThatIsGoneCostNothingPerStep) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
    OSMRoot.OSMLocations[2].OutputDefinition = "%sTime% beach";
    StoreAndLoadProfile();
    // The output folder gone, a plain file in its place.
    std::filesystem::remove_all(dir.Path() / "out");
    WriteText(dir / "out", "not a folder\n");
    for (const char* stamp : {"20190504_132400", "20190504_132900", "20190504_133400"}) {
        Drop(stamp, "EST");
        Tick();
    }
    ASSERT_EQ(cycle.WaitingLines().size(), 6u);
    const std::string home = dir / "out/home_20190504.txt";
    const std::string beach = dir / "out/beach.txt";
    // Each file's cause once, however many pictures wait with it.
    EXPECT_EQ(Count(Log(), "cannot append to " + home + " (its folder " + (dir / "out") +
                               " is not a folder)"),
              1u)
        << Log();
    EXPECT_EQ(Count(Log(), "cannot append to " + beach), 1u) << Log();

    // Steps without a picture: not a byte written, and nothing more said of the waiting lines.
    const FolderState before = StateOf(dir.Path());
    const std::size_t logBefore = Log().size();
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(StateOf(dir.Path()), before);
    for (const char* said : {"ERROR", "WARNING", "waiting", "append"})
        EXPECT_EQ(Log().find(said, logBefore), std::string::npos) << Log().substr(logBefore);
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    EXPECT_NE(window.Status.find("6 line(s) waiting"), std::string::npos) << window.Status;

    // A save's journal holds its own lines, not those of the earlier pictures that wait.
    std::string journal;
    cycle.SetCrashPoint([&](const std::string& step) {
        if (step == "journal written") journal = Out("dalmir.journal");
    });
    // ... and the waiting file is added to, not written anew.
    const std::string waitingBefore = Out("dalmir.waiting");
    const auto inode = std::get<0>(StateOf(dir.Path()).at("dalmir.waiting"));
    Drop("20190504_133900", "EST");
    Tick();
    EXPECT_EQ(std::get<0>(StateOf(dir.Path()).at("dalmir.waiting")), inode);
    EXPECT_TRUE(Out("dalmir.waiting").starts_with(waitingBefore));
    const std::string added = Out("dalmir.waiting").substr(waitingBefore.size());
    EXPECT_NE(added.find("13:39 home"), std::string::npos) << added;
    EXPECT_EQ(added.find("13:24 home"), std::string::npos) << added;
    EXPECT_NE(journal.find("13:39 home"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("13:24 home"), std::string::npos) << journal;
    EXPECT_EQ(cycle.WaitingLines().size(), 8u);
    EXPECT_EQ(Count(Log(), "cannot append to " + home), 1u) << Log();

    // Another cause is said again: the folder is back, Home's file a folder in it.
    std::filesystem::remove(dir / "out");
    std::filesystem::create_directories(dir.Path() / "out/home_20190504.txt");
    Tick();
    EXPECT_EQ(Count(Log(), "cannot append to " + home + " (it is a folder)"), 1u) << Log();
    EXPECT_EQ(Out("out/beach.txt"), "1324 beach\n1329 beach\n1334 beach\n1339 beach\n");
    ASSERT_EQ(cycle.WaitingLines().size(), 4u);
    const FolderState waits = StateOf(dir.Path());
    Tick();
    EXPECT_EQ(StateOf(dir.Path()), waits);

    // Home's file can be written: its lines land in order, once.
    std::filesystem::remove(dir.Path() / "out/home_20190504.txt");
    Tick();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 home\n13:29 home\n13:34 home\n13:39 home\n");
    EXPECT_TRUE(cycle.WaitingLines().empty());
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
}

// Home's output file name, wrong at first, then corrected: as the navigator's Save puts it into
// use in the same run, or in the profile the next start reads.
struct RenameCase {
    std::string wrong; // refused as one of the program's own files, or in a folder that is not
    bool restart;
};

void PrintTo(const RenameCase& c, std::ostream* os) {
    *os << c.wrong << (c.restart ? " then a restart" : "");
}

class WaitingLinesFollowTheirLocation : public CycleDamage,
                                        public ::testing::WithParamInterface<RenameCase> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
        OSMRoot.OSMLocations[1].OutputFileName = GetParam().wrong;
    }
};

TEST_P(WaitingLinesFollowTheirLocation, InOrderAndOnceToTheFileItNamesNow) {
    StoreAndLoadProfile();
    const std::string profileBefore = Out("dalmir.ini");
    Drop("20190504_132400", "EST");
    Tick();
    Drop("20190504_132900", "EST");
    Tick();
    ASSERT_EQ(cycle.WaitingLines().size(), 2u);
    EXPECT_EQ(cycle.WaitingLines()[0].Origin,
              (LineOrigin{"Home", cycle.WaitingLines()[0].Origin.Time, false}));

    OSMRoot.OSMLocations[1].OutputFileName = "home_%sDate%.txt";
    if (GetParam().restart) {
        ASSERT_TRUE(WriteOSMProfile(OSMRoot, dir.Str()));
        Restart();
    }
    TickCurrent();
    TickCurrent();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 home\n13:29 home\n");
    EXPECT_TRUE(Current().WaitingLines().empty());
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    if (GetParam().restart) {
        EXPECT_EQ(CurrentWindow().Status.find("waiting"), std::string::npos)
            << CurrentWindow().Status;
    }
    EXPECT_NE(Log().find("2 waiting line(s) now go to " + (dir / "out/home_20190504.txt") +
                         ", the file their location names now"),
              std::string::npos)
        << Log();
    EXPECT_EQ(Out("dalmir.ini").find("13:24 home"), std::string::npos);
    // The next picture's line comes after them.
    Drop("20190504_133400", "EST");
    TickCurrent();
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 home\n13:29 home\n13:34 home\n");
    EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(EachWrongName, WaitingLinesFollowTheirLocation,
                         ::testing::Values(RenameCase{"../dalmir.ini", false},
                                           RenameCase{"../dalmir.ini", true},
                                           RenameCase{"typo/home_%sDate%.txt", false},
                                           RenameCase{"typo/home_%sDate%.txt", true}),
                         [](const ::testing::TestParamInfo<RenameCase>& info) {
                             return CaseName(info.index, info.param.wrong);
                         });

// The waiting file of the version before, whose lines kept no location: a line whose file a
// location still names follows that location from then on; one whose file no location names
// waits addressed as it is. The file is written anew in the present kind.
TEST_F(CycleDamage, WaitingLinesOfTheVersionBeforeFindTheirLocationByTheirFile) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
    OSMRoot.OSMLocations[1].OutputFileName = "typo/home_%sDate%.txt";
    StoreAndLoadProfile();
    const std::string typo = dir / "out/typo/home_20190503.txt";
    const std::string nowhere = dir / "nowhere/x.txt";
    const auto field = [](const std::string& s) {
        return std::to_string(s.size()) + ":" + s + "\n";
    };
    WriteText(dir / "dalmir.waiting", "dalmir waiting lines 1\n" + field("3") + field(typo) +
                                          field("23:50 home") + field(nowhere) + field("x") +
                                          field(typo) + field("23:55 home") + field("end"));
    Restart();
    TickCurrent();
    ASSERT_EQ(Current().WaitingLines().size(), 3u);
    EXPECT_EQ(Current().WaitingLines()[0].Origin.Location, "Home");
    EXPECT_EQ(Current().WaitingLines()[1].Origin.Location, "");
    EXPECT_TRUE(Out("dalmir.waiting").starts_with("dalmir waiting lines 2\n"))
        << Out("dalmir.waiting");

    OSMRoot.OSMLocations[1].OutputFileName = "home_%sDate%.txt";
    TickCurrent();
    EXPECT_EQ(Out("out/home_20190503.txt"), "23:50 home\n23:55 home\n");
    ASSERT_EQ(Current().WaitingLines().size(), 1u);
    EXPECT_EQ(Current().WaitingLines()[0].Path, nowhere);
}

// Waiting files damaged by hand: a line holding a line feed or another control character is no
// line a save waits with, and its block is damaged: a start sets the file aside, as any damaged
// file, and appends none of its lines, nor the made-up one. Good lines beside it are kept as
// the reader keeps them: none of a damaged file, and those before a last block cut short by a
// crash.
struct DamagedWaiting {
    const char* Name;
    std::string (*Text)(const std::string& home);
    bool SetAside;
    const char* Landed; // what Home's file holds after the start
};

std::vector<FileLine> GoodLines(const std::string& home) {
    return {{home, "23:50 home"}};
}

std::vector<FileLine> LinesWith(const std::string& home, const std::string& line) {
    return {{home, "23:55 home"}, {home, line}};
}

const DamagedWaiting DamagedWaitingFiles[] = {
    {"LineFeedInALine",
     [](const std::string& home) { return WaitingText(LinesWith(home, "23:59 home\nmade up"), 1); },
     true, ""},
    {"ControlCharacterInALaterBlock",
     [](const std::string& home) {
         return WaitingText(GoodLines(home), 1) +
                WaitingBlock(LinesWith(home, "23:59 made up\x01"), 0, 2);
     },
     true, ""},
    {"CarriageReturnInAKeptBlock",
     [](const std::string& home) {
         return WaitingText(GoodLines(home), 1) +
                WaitingKeptBlock({{0, 1, {}}, {0, 0, LinesWith(home, "23:59 made up\r")}}, 2);
     },
     true, ""},
    {"LineFeedInAnOlderFile",
     [](const std::string& home) {
         const auto field = [](const std::string& s) {
             return std::to_string(s.size()) + ":" + s + "\n";
         };
         return "dalmir waiting lines 1\n" + field("1") + field(home) +
                field("23:59 home\nmade up") + field("end");
     },
     true, ""},
    {"LineFeedInALastBlockCutShort",
     [](const std::string& home) {
         const std::string torn = WaitingBlock(LinesWith(home, "23:59 home\nmade up"), 0, 2);
         return WaitingText(GoodLines(home), 1) + torn.substr(0, torn.size() - 4);
     },
     false, "23:50 home\n"},
};

class DamagedWaitingFile : public CycleDamage,
                           public ::testing::WithParamInterface<DamagedWaiting> {};

TEST_P(DamagedWaitingFile, MakesUpNoLine) {
    const DamagedWaiting& c = GetParam();
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
    StoreAndLoadProfile();
    const std::string home = dir / "out/home_20190503.txt";
    WriteText(dir / WaitingFileName, c.Text(home));
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_EQ(Exists(dir / (std::string(WaitingFileName) + ".bad")), c.SetAside);
    if (c.SetAside) {
        EXPECT_NE(Log().find("the waiting lines cannot be read"), std::string::npos) << Log();
    }
    EXPECT_EQ(Exists(home) ? Out("out/home_20190503.txt") : std::string(), c.Landed);
    EXPECT_TRUE(Current().WaitingLines().empty());
    EXPECT_FALSE(Exists(dir / WaitingFileName));
}

INSTANTIATE_TEST_SUITE_P(ByHand, DamagedWaitingFile, ::testing::ValuesIn(DamagedWaitingFiles),
                         [](const ::testing::TestParamInfo<DamagedWaiting>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
