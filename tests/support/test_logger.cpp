/*
 * Tests the debug log: how each line is laid out, the switches that hide parts of it, lines
 * buffered before the file is attached, batches, the debug level, the procedure stack and paths
 * that cannot be written. Each LogTest starts from ResetLogger, with the default file name in its
 * own scratch folder and a clock that returns the fixture's Now. A test can therefore change the
 * time between lines. TearDown puts back the system clock and the usual name. The stack test at
 * the end runs without the fixture and resets the logger itself.
 */
#include "shared/pipereader.h"
#include "shared/scratchfolder.h"
#include "shared/textfile.h"
#include "support/logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every line of the file without its line end; an empty list when the file is missing.
std::vector<std::string> readLines(const fs::path& Path) {
    return Lines(ReadText(Path));
}

// Fresh log state, a pinned clock and a temporary folder of its own for every test.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogPath = Dir.Path() / "debug.txt";
        ResetLogger();
        SetDefaultLogFileName(LogPath.string());
        Now.Year = 2019;
        Now.Month = 5;
        Now.Day = 1;
        Now.Hour = 10;
        Now.Minute = 20;
        Now.Second = 30;
        Now.Millisecond = 45;
        // The lambda reads Now each time a line is stamped, so changing Now later in a test
        // changes the lines that follow.
        SetLogClock([this] { return Now; });
    }
    void TearDown() override {
        // Puts back the usual log state, so tests that run later do not get this folder's log name
        // or the pinned clock.
        ResetLogger();
        SetLogClock(nullptr);
        SetDefaultLogFileName("debug.txt");
    }

    ScratchFolder Dir;
    fs::path LogPath;
    LocalDateTime Now;
};

TEST_F(LogTest, LinesCarryNumberTimeStampProcedureAndPrefix) {
    Attach(false);
    for (int i = 0; i < 6; ++i)
        Info("filler");
    Info("Initializing");
    Enter("LoadOSMHistory()"); // line 8
    Info("a");                 // 9
    Info("b");                 // 10
    Info("c");                 // 11
    Now.Millisecond = 50;
    Trace("File exists."); // 12
    const auto Lines = readLines(LogPath);
    ASSERT_EQ(Lines.size(), 12u);
    EXPECT_EQ(Lines[6], "(7)2019-05-01 @ 10:20:30.045 :INFO: Initializing");
    EXPECT_EQ(Lines[7], "(8)2019-05-01 @ 10:20:30.045 :LoadOSMHistory() :ANNOUNCE: Entering "
                        "procedure LoadOSMHistory()");
    EXPECT_EQ(Lines[11], "(12)2019-05-01 @ 10:20:30.050 :LoadOSMHistory() :TRACE: File exists.");
}

TEST_F(LogTest, MillisecondsAlwaysHaveThreeDigits) {
    const std::vector<std::pair<int, std::string>> Cases = {
        {0, "10:20:30.000"},   {5, "10:20:30.005"},   {45, "10:20:30.045"},
        {450, "10:20:30.450"}, {999, "10:20:30.999"},
    };
    SetHideLN(true);
    Attach(false);
    // Each case stamps one line; 5 must come out as 005 and 450 as 450, never as 45.
    for (const auto& [Ms, Time] : Cases) {
        Now.Millisecond = Ms;
        Info("x");
    }
    const auto Lines = readLines(LogPath);
    ASSERT_EQ(Lines.size(), Cases.size());
    for (std::size_t i = 0; i < Cases.size(); ++i)
        EXPECT_EQ(Lines[i], "2019-05-01 @ " + Cases[i].second + " :INFO: x");
}

TEST_F(LogTest, SingleDigitDatePartsArePadded) {
    Now = LocalDateTime{2020, 1, 2, 3, 4, 5, 6};
    SetHideLN(true);
    Attach(false);
    Warn("w");
    EXPECT_EQ(ReadText(LogPath), "2020-01-02 @ 03:04:05.006 :WARNING: w\n");
}

TEST_F(LogTest, AYearBeforeTheThousandsHasFourDigits) {
    // The year is padded to four digits like the other parts: 987 is written as 0987.
    Now = LocalDateTime{987, 11, 12, 13, 14, 15, 999};
    SetHideLN(true);
    Attach(false);
    Warn("w");
    EXPECT_EQ(ReadText(LogPath), "0987-11-12 @ 13:14:15.999 :WARNING: w\n");
}

TEST_F(LogTest, HideSwitchesLeaveTheirPartsOut) {
    // Each switch acts from the next line on: HideMS removes the milliseconds, HideDT and HideLN
    // the date and the number, HidePR the procedure, and HideAT the level prefix.
    Attach(false);
    SetHideMS(true);
    Info("no ms");
    SetHideMS(false);
    SetHideDT(true);
    SetHideLN(true);
    Info("bare");
    Enter("Proc()");
    SetHidePR(true);
    Info("no proc");
    SetHideAT(true);
    Info("no prefix");
    const auto Lines = readLines(LogPath);
    ASSERT_EQ(Lines.size(), 5u);
    EXPECT_EQ(Lines[0], "(1)2019-05-01 @ 10:20:30 :INFO: no ms");
    EXPECT_EQ(std::string("2019-05-01 @ 10:20:30").size(), 21u);
    EXPECT_EQ(Lines[1], "INFO: bare");
    EXPECT_EQ(Lines[2], "Proc() :ANNOUNCE: Entering procedure Proc()");
    EXPECT_EQ(Lines[3], "INFO: no proc");
    EXPECT_EQ(Lines[4], "no prefix");
    // With procedures hidden, CurrentProcedure reports nothing, although Proc() was entered and
    // never left.
    EXPECT_EQ(CurrentProcedure(), "");
    EXPECT_EQ(::Test("INFO: "), ""); // plain Test names the fixture base here
}

TEST_F(LogTest, BufferedLinesAreCountedAndWrittenOnAttach) {
    // Lines logged before Attach are held and numbered in order, and Attach writes them out. A
    // Trace passes at the starting level but not at level 2, and the dropped line takes no number.
    SetHideDT(true);
    Info("one");
    Trace("dropped at level 2"); // level 1 still writes trace
    SetDebugLevel(2);
    Trace("really dropped");
    Info("two");
    EXPECT_FALSE(fs::exists(LogPath));
    Attach(false);
    Info("three");
    // The buffered block is followed by one line end of its own, hence the blank line.
    EXPECT_EQ(ReadText(LogPath),
              "(1)INFO: one\n(2)TRACE: dropped at level 2\n(3)INFO: two\n\n(4)INFO: three\n");
}

TEST_F(LogTest, AttachWithoutBufferedLinesWritesNothing) {
    Attach(false);
    EXPECT_EQ(ReadText(LogPath), "");
}

TEST_F(LogTest, AttachOnlyWorksOnceAndTheFirstNameStays) {
    SetHideDT(true);
    const fs::path Other = Dir.Path() / "other.txt";
    Attach(false);
    Info("a");
    // This Attach is ignored, and so is the one after Detach: all four lines go to the first file,
    // and other.txt is never made.
    Attach(Other.string(), false);
    Info("b");
    Detach();
    Attach(Other.string(), false);
    Info("c");
    Detach(); // a second Detach does nothing
    Info("d");
    EXPECT_FALSE(fs::exists(Other));
    EXPECT_EQ(ReadText(LogPath), "(1)INFO: a\n(2)INFO: b\n(3)INFO: c\n(4)INFO: d\n");
}

TEST_F(LogTest, AppendKeepsTheFileAndFreshEmptiesIt) {
    {
        std::ofstream Out(LogPath);
        Out << "old line\n";
    }
    SetHideDT(true);
    Attach(LogPath.string(), true);
    Info("new");
    Detach();
    EXPECT_EQ(ReadText(LogPath), "old line\n(1)INFO: new\n");

    // The reset is needed because a second Attach would otherwise be ignored; false then empties
    // what was there.
    ResetLogger();
    SetHideDT(true);
    Attach(LogPath.string(), false);
    Info("fresh");
    EXPECT_EQ(ReadText(LogPath), "(1)INFO: fresh\n");
}

TEST_F(LogTest, AppendToAMissingFileCreatesIt) {
    SetHideDT(true);
    Attach(true);
    Info("x");
    EXPECT_EQ(ReadText(LogPath), "(1)INFO: x\n");
}

TEST_F(LogTest, AfterDetachLinesAreAppendedToTheSameFile) {
    SetHideDT(true);
    Attach(false);
    Info("Shutting down");
    Detach();
    Info("late");
    // Even when someone else removed the file meanwhile.
    fs::remove(LogPath);
    Info("later");
    EXPECT_EQ(ReadText(LogPath), "(3)INFO: later\n");
}

// A step's lines go to the file together when its batch ends, the inner batch's with the outer
// one's; an error is on the file at once, with every line before it, so a crash right after it
// leaves the log ending with it.
TEST_F(LogTest, ABatchWritesItsLinesAtItsEndAndAnErrorAtOnce) {
    SetHideDT(true);
    Attach(false);
    {
        // The outer batch also holds the inner batch's line. Nothing reaches the disk until Error,
        // which writes a, b and itself at once.
        const LogBatch step;
        Info("a");
        {
            const LogBatch inner;
            Warn("b");
        }
        EXPECT_EQ(ReadText(LogPath), "");
        Error("c");
        EXPECT_EQ(ReadText(LogPath), "(1)INFO: a\n(2)WARNING: b\n(3)ERROR: c\n");
        // After the error the batch buffers again, so d waits until the outer batch ends.
        Info("d");
        EXPECT_EQ(readLines(LogPath).size(), 3u);
    }
    EXPECT_EQ(readLines(LogPath).back(), "(4)INFO: d");
    // Without a batch every line is on the file at once, as before.
    Info("e");
    EXPECT_EQ(readLines(LogPath).back(), "(5)INFO: e");
}

// Something other than a file where the log goes is passed over, read or not: nothing waits on
// it, nothing is written to it, the reason is there for the window to show, and once the log is
// detached the next line still waits on nothing.
TEST_F(LogTest, ALogThatIsNoFileIsPassedOverAndSaidWhy) {
    ASSERT_TRUE(MakePipe(Dir / "pipe"));
    ASSERT_TRUE(MakePipe(Dir / "read pipe"));
    fs::create_directories(Dir.Path() / "folder");
    // pipe has no reader of its own, while read pipe has a reader already waiting, so a named pipe
    // is tried both ways. Written() then shows that neither received any bytes.
    PipeReader watchdog({Dir / "pipe"});
    PipeReader reading({Dir / "read pipe"}, std::chrono::milliseconds(0));
    reading.WaitUntilReading();
    struct Case {
        std::string Name;
        bool Append;
        std::string Why;
    };
    const Case Cases[] = {{"pipe", false, "it is a named pipe"},
                          {"pipe", true, "it is a named pipe"},
                          {"read pipe", false, "it is a named pipe"},
                          {"folder", false, "it is a folder"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case starts from a fresh logger with one line already buffered, so there is
        // something to write when Attach finds the path unusable.
        ResetLogger();
        Info("before the log is attached");
        EXPECT_EQ(LogFileProblem(), "");
        Attach(Dir / C.Name, C.Append);
        EXPECT_EQ(LogFileProblem(), Dir / C.Name + " cannot be written (" + C.Why +
                                        "): the debug log is passed over");
        Info("attached");
        // Detach and the line after it show that logging past the passed-over path goes on without
        // waiting or writing.
        Detach();
        Info("detached");
    }
    EXPECT_TRUE(fs::is_fifo(Dir.Path() / "pipe"));
    EXPECT_EQ(watchdog.Written(), std::vector<std::string>{});
    EXPECT_EQ(reading.Written(), std::vector<std::string>{});

    // A file where the log goes is no problem.
    ResetLogger();
    Attach(false);
    EXPECT_EQ(LogFileProblem(), "");
}

struct LevelCase {
    int Level;
    std::string Written; // initials of the level routines that write: T D I W E A
};

TEST_F(LogTest, LevelDecidesWhichLinesAreWritten) {
    // Every level up to 1 writes all six routines, each level from 2 to 5 drops one more from the
    // front, and above 5 only Error and Announce write. The separator is an Info, so it appears
    // only at levels up to 3.
    const std::vector<LevelCase> Cases = {
        {-128, "TDIWEA"}, {-1, "TDIWEA"}, {0, "TDIWEA"}, {1, "TDIWEA"}, {2, "DIWEA"},
        {3, "IWEA"},      {4, "WEA"},     {5, "EA"},     {127, "EA"},
    };
    SetHideDT(true);
    SetHideLN(true);
    SetHideAT(true);
    Attach(false);
    for (const auto& C : Cases) {
        SetDebugLevel(static_cast<int8_t>(C.Level));
        Trace("T");
        Debug("D");
        Info("I");
        Warn("W");
        Error("E");
        Announce("A");
        Info("|");
    }
    std::string Expected;
    for (const auto& C : Cases) {
        for (char Ch : C.Written)
            Expected += std::string(1, Ch) + "\n";
        if (C.Level <= 3) Expected += "|\n";
    }
    EXPECT_EQ(ReadText(LogPath), Expected);
}

TEST_F(LogTest, DroppedLinesDoNotAdvanceTheLineNumber) {
    SetHideDT(true);
    SetDebugLevel(5);
    Attach(false);
    Trace("t");
    Debug("d");
    Info("i");
    Warn("w");
    Error("e");
    Announce("a");
    EXPECT_EQ(ReadText(LogPath), "(1)ERROR: e\n(2)ANNOUNCE: a\n");
}

TEST_F(LogTest, EnterAndPopAnnounceWithTheInnermostName) {
    SetHideDT(true);
    SetHideLN(true);
    Attach(false);
    Pop(); // on an empty stack: nothing
    Enter("Outer()");
    Enter("Inner()");
    Info("inside");
    // Pop announces the exit under the name being left; the next line carries the outer name
    // again.
    Pop();
    Info("back");
    Pop();
    Info("out");
    EXPECT_EQ(ReadText(LogPath), "Outer() :ANNOUNCE: Entering procedure Outer()\n"
                                 "Inner() :ANNOUNCE: Entering procedure Inner()\n"
                                 "Inner() :INFO: inside\n"
                                 "Inner() :ANNOUNCE: Exiting procedure Inner()\n"
                                 "Outer() :INFO: back\n"
                                 "Outer() :ANNOUNCE: Exiting procedure Outer()\n"
                                 "INFO: out\n");
}

TEST_F(LogTest, AnnouncementsOffSilencesEnterAndPopButKeepsTheName) {
    SetHideDT(true);
    SetHideLN(true);
    SetAnnouncements(false);
    Attach(false);
    Enter("P()");
    Info("x");
    Pop();
    EXPECT_EQ(ReadText(LogPath), "P() :INFO: x\n");
}

TEST_F(LogTest, EnterOnAFullStackIsRefusedAndPairingStays) {
    SetHideDT(true);
    SetHideLN(true);
    SetAnnouncements(false);
    Attach(false);
    // The stack holds 100 names. P101 and P102 are refused with an error line under P100, yet each
    // still takes one Pop, so two Pops bring it back to P100.
    for (int i = 1; i <= 100; ++i)
        Enter("P" + std::to_string(i));
    Enter("P101");
    Enter("P102");
    Info("deep");
    Pop(); // pairs with P102
    Pop(); // pairs with P101
    Info("still 100");
    Pop();
    Info("now 99");
    // These 99 Pops empty the stack, and the last Pop on the empty stack writes nothing.
    for (int i = 0; i < 99; ++i)
        Pop();
    Info("empty");
    Pop();
    EXPECT_EQ(ReadText(LogPath), "P100 :ERROR: Procedure stack full, not entering P101\n"
                                 "P100 :ERROR: Procedure stack full, not entering P102\n"
                                 "P100 :INFO: deep\n"
                                 "P100 :INFO: still 100\n"
                                 "P99 :INFO: now 99\n"
                                 "INFO: empty\n");
}

TEST_F(LogTest, ProcedureAndPrefixAreCutTo255ButTheTextIsNot) {
    SetHideDT(true);
    SetHideLN(true);
    SetAnnouncements(false);
    Attach(false);
    // A 300-character name is cut to 255. The prefix, which is the name plus " :INFO: ", is also
    // cut to 255, so that full name leaves no room and the line is the name followed by the text.
    // A 250-character name leaves room for " :INF", which is 5 characters. The 400-character text
    // is never cut.
    const std::string Name(300, 'n');
    Enter(Name);
    EXPECT_EQ(CurrentProcedure(), std::string(255, 'n'));
    const std::string Text(400, 't');
    Info(Text);
    Pop();
    Enter(std::string(250, 'n'));
    Info(Text);
    const auto Lines = readLines(LogPath);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0], std::string(255, 'n') + Text);
    EXPECT_EQ(Lines[1], std::string(250, 'n') + " :INF" + Text);
}

TEST_F(LogTest, UnwritableFileDropsLinesAndSaysSoOnce) {
    // The folder does not exist, so the log cannot be made. The buffered line and the later lines
    // are dropped, and the complaint on stderr must appear once: its first and last match are at
    // the same place.
    const fs::path Missing = Dir.Path() / "no-such-folder" / "debug.txt";
    Info("buffered");
    testing::internal::CaptureStderr();
    Attach(Missing.string(), false);
    Info("dropped");
    Detach();
    Info("dropped too");
    const std::string Err = testing::internal::GetCapturedStderr();
    EXPECT_NE(Err.find("cannot be written"), std::string::npos) << Err;
    EXPECT_EQ(Err.find("cannot be written"), Err.rfind("cannot be written")) << Err;
    EXPECT_FALSE(fs::exists(Missing));
}

TEST_F(LogTest, SystemClockStampHasTheRightShape) {
    // Without the pinned clock the exact time is unknown, so only the shape of the line is
    // checked.
    SetLogClock(nullptr);
    SetHideLN(true);
    Attach(false);
    Info("x");
    const auto Lines = readLines(LogPath);
    ASSERT_EQ(Lines.size(), 1u);
    // "YYYY-MM-DD @ HH:MM:SS.mmm :INFO: x"
    ASSERT_EQ(Lines[0].size(), 25u + 2 + 7);
    EXPECT_EQ(Lines[0].substr(10, 3), " @ ");
    EXPECT_EQ(Lines[0][21], '.');
    EXPECT_EQ(Lines[0].substr(25), " :INFO: x");
}

} // namespace

// PopToDepth unwinds to a depth taken earlier, including the Enters refused past the full stack,
// and a negative depth empties the stack. CurrentProcedure shows the name followed by " :".
TEST(LogStack, AnOperationEndedEarlyGoesBackToItsDepth) {
    ResetLogger();
    SetAnnouncements(false);
    Enter("Outer");
    const int depth = ProcedureDepth();
    for (int i = 0; i < 105; ++i) // past the full stack, so refused Enters are unwound too
        Enter("Inner" + std::to_string(i));
    PopToDepth(depth);
    EXPECT_EQ(ProcedureDepth(), depth);
    EXPECT_EQ(CurrentProcedure(), "Outer :");
    PopToDepth(-3);
    EXPECT_EQ(ProcedureDepth(), 0);
    // Leaves the logger reset for the tests that follow, because this test has no fixture
    // TearDown.
    ResetLogger();
}
