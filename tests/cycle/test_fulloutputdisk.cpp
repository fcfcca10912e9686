// An output folder whose disk is full: it stands and may be written, but every append to it
// fails with ENOSPC, while hundreds of lines of an earlier run wait for its files. The steps of
// the outage write no journal holding the waiting lines and leave the waiting file as it is, a
// save adds its lines to the waiting file, and once room comes every line lands once, in order,
// wherever the power goes while they are tried again.
#include "damagefixture.h"

#include "cycle/observationfiles.h"
#include "store/savejournal.h"
#include "store/storefiles.h"
#include "store/waitingformat.h"
#include "support/zefdatetime.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace cycletest;
namespace fs = std::filesystem;

namespace {

struct SimulatedCrash {};

constexpr const char* NoSpace = "No space left on device";
constexpr int WaitingEach = 150; // waiting lines of each of the two files

std::string Numbered(const char* what, int i) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %03d", what, i);
    return text;
}

uint64_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
}

class FullOutputDisk : public CycleDamage {
protected:
    void SetUp() override {
        CycleDamage::SetUp();
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
        OSMRoot.OSMLocations[2].OutputDefinition = "%sTime% beach";
        StoreAndLoadProfile();
        home = ObservationFilePath(dir.Str(), 1, TimeOf(13, 0));
        beach = ObservationFilePath(dir.Str(), 2, TimeOf(13, 0));
        // What an earlier run left waiting: the two files' lines, one after the other.
        std::vector<FileLine> lines;
        for (int i = 0; i < WaitingEach; ++i) {
            const int64_t t = TimeOf(i / 60, i % 60);
            lines.push_back({home, Numbered("old home", i), {"Home", t, false}});
            lines.push_back({beach, Numbered("old beach", i), {"Beach", t, false}});
            waiting.push_back(lines[lines.size() - 2].Line);
            waiting.push_back(lines.back().Line);
        }
        WriteText(dir / WaitingFileName, WaitingText(lines, 1));
    }
    void TearDown() override {
        WatchStoreWrites({});
        WatchFlushes({});
        CycleDamage::TearDown();
    }
    static int64_t TimeOf(int hour, int minute) {
        return PAbsDate(2019, 5, 4) + hour * 3600 + minute * 60;
    }
    // Appends to the output folder fail as on a full disk; its folder stands and may be written.
    void FillTheOutputDisk() {
        const fs::path out = fs::absolute(dir.Path() / "out").lexically_normal();
        StoreWriteWatch watch;
        watch.Refuse = [out](const std::string& path, bool, std::size_t) {
            const bool there = fs::absolute(path).lexically_normal().parent_path() == out;
            return there ? std::string(NoSpace) : std::string();
        };
        WatchStoreWrites(std::move(watch));
    }
    void FreeTheOutputDisk() { WatchStoreWrites({}); }
    // Each journal the steps write, as it stands once written.
    void WatchJournals(ReadingCycle& c) {
        c.SetCrashPoint([this](const std::string& step) {
            if (step == "journal written") journals.push_back(Out(JournalFileName));
        });
    }
    // How many of the earlier run's waiting lines the text holds.
    std::size_t WaitingLinesIn(const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& line : waiting)
            n += text.find(line + "\n") != std::string::npos ? 1 : 0;
        return n;
    }
    // The lines each file is to hold at the end, in order: the earlier run's, then the pictures'.
    void ExpectEveryLineOnceInOrder(const std::vector<std::string>& homeAfter,
                                    const std::vector<std::string>& beachAfter) {
        std::vector<std::string> h, b;
        for (int i = 0; i < WaitingEach; ++i) {
            h.push_back(Numbered("old home", i));
            b.push_back(Numbered("old beach", i));
        }
        h.insert(h.end(), homeAfter.begin(), homeAfter.end());
        b.insert(b.end(), beachAfter.begin(), beachAfter.end());
        EXPECT_EQ(Lines(ReadText(home)), h);
        EXPECT_EQ(Lines(ReadText(beach)), b);
        EXPECT_FALSE(Exists(dir / WaitingFileName));
        EXPECT_FALSE(Exists(dir / JournalFileName));
        EXPECT_TRUE(Current().WaitingLines().empty());
    }

    std::string home, beach;
    std::vector<std::string> waiting;
    std::vector<std::string> journals;
};

TEST_F(FullOutputDisk, ItsStepsWriteNoJournalOfTheWaitingLinesAndASaveAddsToTheWaitingFile) {
    FillTheOutputDisk();
    WatchJournals(cycle);
    // The first step finds the disk full, trying the lines as they come.
    Tick();
    ASSERT_EQ(cycle.WaitingLines().size(), 2u * WaitingEach);
    EXPECT_NE(Log().find(std::string("cannot append to ") + home + " (" + NoSpace + ")"),
              std::string::npos)
        << Log();

    // The steps after it: each tells by one line whether room came, journalled alone; the
    // waiting file is left as it stands, and nothing more is said.
    const uint64_t inode = InodeOf(dir / WaitingFileName);
    const std::string stored = Out(WaitingFileName);
    const std::size_t logBefore = Log().size();
    journals.clear();
    for (int i = 0; i < 4; ++i)
        Tick();
    ASSERT_EQ(journals.size(), 4u);
    for (const std::string& journal : journals) {
        EXPECT_LE(WaitingLinesIn(journal), 1u) << journal;
        EXPECT_NE(journal.find("old home 000\n"), std::string::npos) << journal;
    }
    EXPECT_EQ(InodeOf(dir / WaitingFileName), inode);
    EXPECT_EQ(Out(WaitingFileName), stored);
    EXPECT_FALSE(Exists(dir / JournalFileName));
    for (const char* said : {"ERROR", "WARNING"})
        EXPECT_EQ(Log().find(said, logBefore), std::string::npos) << Log().substr(logBefore);

    // A save: its journal holds its own lines, and its lines for the full disk are added to the
    // waiting file, which is not written anew; its archive lines land.
    journals.clear();
    Drop("20190504_132400", "EST");
    Tick();
    ASSERT_FALSE(journals.empty());
    EXPECT_EQ(WaitingLinesIn(journals.back()), 0u) << journals.back();
    EXPECT_NE(journals.back().find("13:24 home\n"), std::string::npos) << journals.back();
    EXPECT_EQ(InodeOf(dir / WaitingFileName), inode);
    const std::string after = Out(WaitingFileName);
    ASSERT_TRUE(after.starts_with(stored));
    const std::string added = after.substr(stored.size());
    EXPECT_NE(added.find("13:24 home"), std::string::npos) << added;
    EXPECT_NE(added.find("1324 beach"), std::string::npos) << added;
    EXPECT_EQ(WaitingLinesIn(added), 0u) << added;
    EXPECT_EQ(cycle.WaitingLines().size(), 2u * WaitingEach + 2);
    EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")).size(), 1u);
    EXPECT_FALSE(Exists(dir / ("in/" + camsim::PictureName("20190504_132400", "EST"))));

    // Room comes: the line tried alone lands, and every other in the same step, once, in order.
    FreeTheOutputDisk();
    Tick();
    ExpectEveryLineOnceInOrder({"13:24 home"}, {"1324 beach"});
}

// Where the power goes while the lines are tried again: during the outage, as the line tried
// alone is journalled or fails, and once room has come, at each point of the step that lands it
// and the lines behind it.
struct RetryCrash {
    const char* Name;
    const char* Step; // the crash point ("waiting file stored": once the waiting file is flushed)
    int Occurrence;   // which of the retry step's points of that name, from 1
    bool RoomFirst;   // room has come before the step the power goes in
};

const RetryCrash RetryCrashes[] = {
    {"FullAsTheLineTriedAloneIsJournalled", "journal written", 1, false},
    {"FullAsTheLineTriedAloneFails", "appended to home", 1, false},
    {"RoomAsTheLineTriedAloneIsJournalled", "journal written", 1, true},
    {"RoomAsTheLineTriedAloneLands", "appended to home", 1, true},
    {"RoomAsTheWaitingFileIsStoredWithoutIt", "waiting file stored", 1, true},
    {"RoomAsTheLinesBehindItAreJournalled", "journal written", 2, true},
    {"RoomAsTheLinesBehindItLandInHome", "appended to home", 2, true},
    {"RoomAsTheLinesBehindItLandInBeach", "appended to beach", 1, true},
    {"RoomAsTheWaitingFileGoes", "waiting file stored", 2, true},
};

class RetryOnAFullOutputDisk : public FullOutputDisk,
                               public ::testing::WithParamInterface<RetryCrash> {};

TEST_P(RetryOnAFullOutputDisk, ACrashAtEachPointSettlesToEachLineOnce) {
    const RetryCrash& c = GetParam();
    FillTheOutputDisk();
    Tick();
    Drop("20190504_132400", "EST");
    Tick();
    ASSERT_EQ(cycle.WaitingLines().size(), 2u * WaitingEach + 2);
    if (c.RoomFirst) FreeTheOutputDisk();
    const std::string step = c.Step;
    int seen = 0;
    const auto at = [&](const std::string& point) {
        if (point == step) return true;
        const bool appended = point.starts_with("appended to ");
        if (step == "appended to home") return appended && point.ends_with(home);
        if (step == "appended to beach") return appended && point.ends_with(beach);
        return false;
    };
    const auto crashAt = [&](const std::string& point) {
        if (at(point) && ++seen == c.Occurrence) throw SimulatedCrash{};
    };
    cycle.SetCrashPoint(crashAt);
    // The waiting file written anew is flushed, or its removal with its folder.
    WatchFlushes([&](const std::string& path) {
        const bool removed = fs::path(path) == dir.Path() && !Exists(dir / WaitingFileName);
        if (fs::path(path).filename() == WaitingFileName || removed) crashAt("waiting file stored");
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    cycle.SetCrashPoint({});
    WatchFlushes({});

    // The power goes; the start finds the disk as it was, then room is made.
    Restart();
    TickCurrent();
    TickCurrent();
    FreeTheOutputDisk();
    for (int i = 0; i < 3; ++i)
        TickCurrent();
    ExpectEveryLineOnceInOrder({"13:24 home"}, {"1324 beach"});
}

INSTANTIATE_TEST_SUITE_P(WhileTheLinesAreTriedAgain, RetryOnAFullOutputDisk,
                         ::testing::ValuesIn(RetryCrashes),
                         [](const ::testing::TestParamInfo<RetryCrash>& info) {
                             return std::string(info.param.Name);
                         });

// The journal of the line tried alone counts the lines behind it in a form of its own; a journal
// without such lines is written in the form before, as it always was.
TEST_F(FullOutputDisk, TheJournalOfTheLineTriedAloneCountsTheLinesBehindIt) {
    FillTheOutputDisk();
    Tick();
    std::string journal;
    cycle.SetCrashPoint([&](const std::string& point) {
        if (point == "journal written") {
            journal = Out(JournalFileName);
            throw SimulatedCrash{};
        }
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    cycle.SetCrashPoint({});
    ASSERT_TRUE(journal.starts_with("dalmir journal 6\n")) << journal;
    SaveJournal j;
    ASSERT_TRUE(ParseJournal(journal, j));
    ASSERT_EQ(j.Targets.size(), 1u);
    EXPECT_EQ(j.Targets[0].Path, home);
    EXPECT_EQ(j.Targets[0].Lines, std::vector<std::string>{"old home 000"});
    EXPECT_EQ(j.Targets[0].Behind, static_cast<std::size_t>(WaitingEach - 1));
    SaveJournal back;
    ASSERT_TRUE(ParseJournal(JournalText(j), back));
    EXPECT_EQ(back.Targets[0].Behind, j.Targets[0].Behind);
    j.Targets[0].Behind = 0;
    EXPECT_TRUE(JournalText(j).starts_with("dalmir journal 5\n"));
}

} // namespace
