// A working folder whose disk is nearly full, or full, while waiting lines are flushed and while a
// picture that cannot be deleted is remembered, or fills part way through an append; a waiting
// file put back by hand, and one whose last block a crash cut short: every line lands once, and a
// save's journal goes only once the waiting file and dalmir.saved hold what the save changed, on
// the disk.
#include "damagefixture.h"
#include "shared/readonlyshare.h"

#include "store/savejournal.h"
#include "store/storefiles.h"
#include "store/waitingformat.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace cycletest;
using readonlyshare::ReadOnlyFolder;
namespace fs = std::filesystem;

namespace {

struct SimulatedCrash {};

constexpr const char* NoSpace = "No space left on device";

// The working folder's disk: a file of the folder itself cannot be written whole (its new copy
// does not fit beside the old one), and an append fits while it takes no more than `room` bytes.
// The output folder is on a disk of its own.
class FullWorkingFolder : public CycleDamage {
protected:
    void SetUp() override {
        CycleDamage::SetUp();
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
        OSMRoot.OSMLocations[2].OutputDefinition = "%sTime% beach";
    }
    void TearDown() override {
        WatchStoreWrites({});
        WatchFlushes({});
        CycleDamage::TearDown();
    }
    void FillTheDisk(std::size_t room) {
        const fs::path folder = fs::absolute(dir.Path()).lexically_normal();
        StoreWriteWatch watch;
        watch.Refuse = [folder, room](const std::string& path, bool whole, std::size_t bytes) {
            const fs::path in = fs::absolute(path).lexically_normal().parent_path();
            if (in != folder || (!whole && bytes <= room)) return std::string();
            return std::string(NoSpace);
        };
        WatchStoreWrites(std::move(watch));
        WatchFlushes([this](const std::string& path) {
            flushed.push_back({fs::path(path).filename().string(), Exists(Journal())});
        });
    }
    void FreeTheDisk() {
        WatchStoreWrites({});
        WatchFlushes({});
    }
    std::string Journal() { return dir / JournalFileName; }
    // Whether the file was flushed while a journal still stood, each time it was.
    std::vector<bool> FlushedWithJournal(const std::string& name) {
        std::vector<bool> with;
        for (const auto& [file, journal] : flushed)
            if (file == name) with.push_back(journal);
        return with;
    }
    std::vector<std::string> OwnLines(const std::string& file) { return Lines(Out(file)); }

    struct Flush {
        std::string File;
        bool WithJournal;
    };
    std::vector<Flush> flushed;
    const std::vector<std::string> stamps{"20190504_132400", "20190504_132900", "20190504_133400"};
};

// What the disk leaves room for while the waiting lines are flushed, and where the power goes.
struct FlushCase {
    const char* Name;
    std::size_t Room;  // bytes an append of the working folder may take (0: none fits)
    const char* Crash; // the step of the flush the power goes at (null: it goes after it)
};

const FlushCase FlushCases[] = {
    {"AnAppendFits", 4096, nullptr},
    {"AnAppendFitsAndThePowerGoesAsHomesLineLands", 4096, "appended to home"},
    {"NothingFits", 0, nullptr},
    {"NothingFitsAndThePowerGoesAsHomesLineLands", 0, "appended to home"},
    {"NothingFitsAndThePowerGoesAsTheJournalIsWritten", 0, "journal written"},
};

class FlushOnAFullDisk : public FullWorkingFolder,
                         public ::testing::WithParamInterface<FlushCase> {};

TEST_P(FlushOnAFullDisk, EachLineLandsOnceAndTheJournalOutlastsWhatTheWaitingFileLists) {
    const FlushCase& c = GetParam();
    StoreAndLoadProfile();
    // The output folder is away: both pictures' lines wait.
    fs::rename(dir.Path() / "out", dir.Path() / "out.away");
    for (int i = 0; i < 2; ++i) {
        Drop(stamps[static_cast<std::size_t>(i)], "EST");
        Tick();
    }
    ASSERT_EQ(cycle.WaitingLines().size(), 4u);
    // It comes back with beach.txt a folder: Home's lines can land, Beach's go on waiting.
    fs::rename(dir.Path() / "out.away", dir.Path() / "out");
    fs::create_directories(dir.Path() / "out/beach.txt");
    FillTheDisk(c.Room);
    bool crashed = false;
    if (c.Crash) {
        const std::string step = c.Crash;
        cycle.SetCrashPoint([&](const std::string& at) {
            const bool home = step == "appended to home" && at.starts_with("appended to ") &&
                              at.ends_with("out/home_20190504.txt");
            if (at == step || home) throw SimulatedCrash{};
        });
        try {
            Tick();
        } catch (const SimulatedCrash&) {
            crashed = true;
        }
        cycle.SetCrashPoint({});
        ASSERT_TRUE(crashed);
    } else {
        Tick();
    }
    if (!crashed) {
        EXPECT_EQ(OwnLines("out/home_20190504.txt"),
                  (std::vector<std::string>{"13:24 home", "13:29 home"}));
        if (c.Room > 0) {
            EXPECT_FALSE(Exists(Journal()));
            EXPECT_EQ(FlushedWithJournal("dalmir.waiting"), std::vector<bool>{true});
            EXPECT_NE(Log().find("the waiting lines cannot be written anew to"), std::string::npos)
                << Log();
        } else {
            // Nothing can be written: the journal stands, the next picture waits, and the
            // status line says what holds them.
            EXPECT_TRUE(Exists(Journal()));
            const std::string third = Drop(stamps[2], "EST");
            Tick();
            Tick();
            EXPECT_TRUE(Exists(third));
            EXPECT_EQ(window.Status, std::string("Status: Pictures wait: dalmir.waiting cannot be "
                                                 "written (") +
                                         NoSpace + "): make room on its disk");
            EXPECT_EQ(Count(Log(), "its journal stands and no picture is read until then"), 1u)
                << Log();
        }
    }
    // The power goes; the start finds the disk as it was, then room is made.
    Restart();
    TickCurrent();
    TickCurrent();
    FreeTheDisk();
    fs::remove_all(dir.Path() / "out/beach.txt");
    if (!Exists(dir / ("in/" + camsim::PictureName(stamps[2], "EST")))) Drop(stamps[2], "EST");
    for (int i = 0; i < 4; ++i)
        TickCurrent();
    EXPECT_FALSE(Exists(Journal()));
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    EXPECT_FALSE(Exists(dir / "dalmir.waiting.bad"));
    EXPECT_EQ(OwnLines("out/home_20190504.txt"),
              (std::vector<std::string>{"13:24 home", "13:29 home", "13:34 home"}));
    EXPECT_EQ(OwnLines("out/beach.txt"),
              (std::vector<std::string>{"1324 beach", "1329 beach", "1334 beach"}));
    EXPECT_EQ(OwnLines("Home-Observations_2019-05.txt").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(WhileWaitingLinesAreFlushed, FlushOnAFullDisk,
                         ::testing::ValuesIn(FlushCases),
                         [](const ::testing::TestParamInfo<FlushCase>& info) {
                             return std::string(info.param.Name);
                         });

// The input folder cannot be changed, and dalmir.saved holds so many spent lines that it is due to
// be written whole when the next picture is remembered; the disk has room only for a line.
TEST_F(FullWorkingFolder, APictureThatCannotBeDeletedIsRememberedByAnAppendBeforeItsJournalGoes) {
    StoreAndLoadProfile();
    cycle.SetInputFolderChanges(ReadOnlyFolder());
    const std::string first = Drop(stamps[0], "EST");
    Tick();
    ASSERT_TRUE(Exists(first));
    std::string list = Out("dalmir.saved");
    const std::string header = list.substr(0, list.find('\n') + 1);
    std::string spent = header;
    for (int i = 0; i < 100; ++i)
        spent += list.substr(header.size());
    WriteText(dir / "dalmir.saved", spent);
    Restart();
    Current().SetInputFolderChanges(ReadOnlyFolder());
    FillTheDisk(256);
    const std::string second = Drop(stamps[1], "EST");
    TickCurrent();
    TickCurrent();
    ASSERT_TRUE(Exists(second));
    EXPECT_FALSE(Exists(Journal()));
    EXPECT_EQ(FlushedWithJournal("dalmir.saved"), std::vector<bool>{true});
    EXPECT_NE(Log().find("kept in " + (dir / "dalmir.saved")), std::string::npos) << Log();

    // The power goes: both pictures are passed over, their lines stand once.
    FreeTheDisk();
    Restart();
    Current().SetInputFolderChanges(ReadOnlyFolder());
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_EQ(OwnLines("out/home_20190504.txt"),
              (std::vector<std::string>{"13:24 home", "13:29 home"}));
    EXPECT_EQ(OwnLines("Beach-Observations_2019-05.txt").size(), 2u);
}

// A crash cut the waiting file's last block short; the lines that wait after the start are
// appended after what stood whole before it, and the file reads whole at every start.
TEST_F(FullWorkingFolder, ATornLastBlockIsCutAwayBeforeTheNextBlockIsAppended) {
    StoreAndLoadProfile();
    fs::rename(dir.Path() / "out", dir.Path() / "out.away");
    Drop(stamps[0], "EST");
    Tick();
    const std::string whole = Out("dalmir.waiting");
    const std::string second = Drop(stamps[1], "EST");
    cycle.SetCrashPoint([](const std::string& at) {
        if (at == "waiting lines stored") throw SimulatedCrash{};
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    cycle.SetCrashPoint({});
    // The power went while the second block was being written: part of it stands.
    const std::string appended = Out("dalmir.waiting");
    ASSERT_GT(appended.size(), whole.size() + 10);
    WriteText(dir / "dalmir.waiting", appended.substr(0, whole.size() + 10));

    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second)) << "read again, its lines wait again";
    EXPECT_NE(Log().find("ends in a block cut short by a crash"), std::string::npos) << Log();
    // The power goes again: the file the start added to reads whole.
    Restart();
    TickCurrent();
    EXPECT_FALSE(Exists(dir / "dalmir.waiting.bad"));
    EXPECT_EQ(Current().WaitingLines().size(), 4u);
    fs::rename(dir.Path() / "out.away", dir.Path() / "out");
    Drop(stamps[2], "EST");
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    EXPECT_EQ(OwnLines("out/home_20190504.txt"),
              (std::vector<std::string>{"13:24 home", "13:29 home", "13:34 home"}));
    EXPECT_EQ(OwnLines("out/beach.txt"),
              (std::vector<std::string>{"1324 beach", "1329 beach", "1334 beach"}));
}

// Someone put back an older copy of the waiting file after this run wrote it, and the disk is too
// full for it to be written whole: the block that keeps what the file holds of the lines is not
// appended to a file this run did not leave. The save waits until the file can be written whole,
// and then every line lands once.
TEST_F(FullWorkingFolder, TheKeptBlockGoesOnlyToTheWaitingFileAsThisRunLeftIt) {
    StoreAndLoadProfile();
    fs::rename(dir.Path() / "out", dir.Path() / "out.away");
    Drop(stamps[0], "EST");
    Tick();
    const std::string older = Out("dalmir.waiting");
    Drop(stamps[1], "EST");
    Tick();
    ASSERT_EQ(cycle.WaitingLines().size(), 4u);
    WriteText(dir / "dalmir.waiting", older);
    // Home's lines can land, Beach's go on waiting: what the file lists changes.
    fs::rename(dir.Path() / "out.away", dir.Path() / "out");
    fs::create_directories(dir.Path() / "out/beach.txt");
    FillTheDisk(4096);
    Tick();
    Tick();
    EXPECT_EQ(Out("dalmir.waiting"), older);
    EXPECT_EQ(Log().find("what changed is appended to it"), std::string::npos) << Log();
    EXPECT_TRUE(Exists(Journal()));
    EXPECT_EQ(window.Status, std::string("Status: Pictures wait: dalmir.waiting cannot be "
                                         "written (") +
                                 NoSpace + "): make room on its disk");

    FreeTheDisk();
    fs::remove_all(dir.Path() / "out/beach.txt");
    for (int i = 0; i < 3; ++i)
        Tick();
    Restart();
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_FALSE(Exists(Journal()));
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    EXPECT_FALSE(Exists(dir / "dalmir.waiting.bad"));
    EXPECT_EQ(OwnLines("out/home_20190504.txt"),
              (std::vector<std::string>{"13:24 home", "13:29 home"}));
    EXPECT_EQ(OwnLines("out/beach.txt"), (std::vector<std::string>{"1324 beach", "1329 beach"}));
}

// The disk fills part way through a block appended to the waiting file (here: the file may grow
// only a few bytes): what landed of the block is cut back, so the file stays as the run left it
// and reads whole at the next start; every line lands once when there is room.
TEST_F(FullWorkingFolder, AWaitingAppendThatFailsPartWayIsCutBack) {
    StoreAndLoadProfile();
    // Many lines for a file no location names wait from an earlier run: the waiting file is the
    // largest the save writes to.
    std::vector<FileLine> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back({dir / "nowhere/x.txt", "line " + std::to_string(i)});
    WriteText(dir / "dalmir.waiting", WaitingText(many, 1));
    Restart();
    TickCurrent();
    fs::rename(dir.Path() / "out", dir.Path() / "out.away");
    const std::string before = Out("dalmir.waiting");
    Drop(stamps[0], "EST");
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit limit = oldLimit;
    limit.rlim_cur = before.size() + 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    TickCurrent();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Out("dalmir.waiting"), before);
    EXPECT_NE(Log().find("cannot store the waiting lines in " + (dir / "dalmir.waiting")),
              std::string::npos)
        << Log();

    for (int i = 0; i < 2; ++i)
        TickCurrent();
    Restart();
    TickCurrent();
    EXPECT_FALSE(Exists(dir / "dalmir.waiting.bad"));
    EXPECT_EQ(Current().WaitingLines().size(), many.size() + 2);
    fs::rename(dir.Path() / "out.away", dir.Path() / "out");
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_EQ(OwnLines("out/home_20190504.txt"), (std::vector<std::string>{"13:24 home"}));
    EXPECT_EQ(OwnLines("out/beach.txt"), (std::vector<std::string>{"1324 beach"}));
    EXPECT_EQ(Current().WaitingLines().size(), many.size());
}

// A block appended to the waiting file is on the disk while the journal that counts on it
// stands: a power cut after the journal went would otherwise find neither.
TEST_F(FullWorkingFolder, AnAppendedWaitingBlockIsOnTheDiskBeforeTheJournalGoes) {
    StoreAndLoadProfile();
    fs::rename(dir.Path() / "out", dir.Path() / "out.away");
    Drop(stamps[0], "EST");
    Tick();
    const std::string first = Out("dalmir.waiting");
    std::vector<std::string> flushes;
    WatchFlushes([&](const std::string& path) {
        if (fs::path(path).filename() != "dalmir.waiting") return;
        flushes.push_back(std::string(Exists(Journal()) ? "journal" : "no journal") + "," +
                          (Out("dalmir.waiting").find("13:29 home") != std::string::npos
                               ? "with 13:29"
                               : "without"));
    });
    Drop(stamps[1], "EST");
    Tick();
    WatchFlushes({});
    ASSERT_TRUE(Out("dalmir.waiting").starts_with(first)) << "appended to, not written anew";
    EXPECT_FALSE(Exists(Journal()));
    EXPECT_EQ(flushes, std::vector<std::string>{"journal,with 13:29"});
}

// A waiting file whose last block is cut short and no journal beside it (a copy made by hand or
// put back, a journal set aside): the start cuts the torn block away, so the block appended next
// follows what stood whole and the file reads whole at every start.
TEST_F(FullWorkingFolder, ATornLastBlockWithoutAJournalIsCutAwayAtTheStart) {
    StoreAndLoadProfile();
    const std::string home = dir / "out/home_20190503.txt";
    const int64_t day = PAbsDate(2019, 5, 3);
    const std::vector<FileLine> earlier{
        {home, "23:50 home", {"Home", day + PackSeconds(0, 23, 50, 0), false}}};
    const std::string torn = WaitingBlock(
        {earlier[0], {home, "23:55 home", {"Home", day + PackSeconds(0, 23, 55, 0), false}}}, 1, 2);
    const std::string whole = WaitingText(earlier, 1);
    WriteText(dir / "dalmir.waiting", whole + torn.substr(0, torn.size() - 5));
    fs::rename(dir.Path() / "out", dir.Path() / "out.away");
    Restart();
    TickCurrent();
    EXPECT_NE(Log().find("ends in a block cut short by a crash; its " +
                         std::to_string(torn.size() - 5) + " byte(s) are cut away"),
              std::string::npos)
        << Log();
    EXPECT_EQ(Out("dalmir.waiting"), whole);
    Drop(stamps[0], "EST");
    TickCurrent();
    TickCurrent();
    Restart();
    TickCurrent();
    EXPECT_FALSE(Exists(dir / "dalmir.waiting.bad"));
    EXPECT_EQ(Current().WaitingLines().size(), 3u);
    fs::rename(dir.Path() / "out.away", dir.Path() / "out");
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    EXPECT_EQ(Out("out/home_20190503.txt"), "23:50 home\n");
    EXPECT_EQ(OwnLines("out/home_20190504.txt"), (std::vector<std::string>{"13:24 home"}));
    EXPECT_EQ(OwnLines("out/beach.txt"), (std::vector<std::string>{"1324 beach"}));
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
}

} // namespace
