/*
 * Tests the reading cycle's timer handler. Each tick shows the clock and the history button, steps
 * the cycle box and zeroes today's counters on a new day. It also runs at most one picture search
 * per clock second. At sets the fake clock and calls Timer1Timer; the cycle reads the time through
 * a lambda over now and reports each search through a lambda that counts steps.
 */
#include "cycle/readingcycle.h"
#include "fakewindow.h"
#include "treebuilder.h"

#include <gtest/gtest.h>

using namespace cycletest;

namespace {

class Timer : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLiveState();
        window.LocNoSource = &cycle.LocNo;
    }
    // Only the time of day changes, so a new day needs now.Day set first.
    void At(int h, int m, int s) {
        now.Hour = h;
        now.Minute = m;
        now.Second = s;
        cycle.Timer1Timer();
    }

    ScratchFolder dir; // an empty working folder: every step finds nothing
    FakeWindow window;
    LocalDateTime now{2019, 5, 4, 9, 5, 0, 0};
    int steps = 0; // one pause per picture search, so one per step
    // dir is declared before cycle, so its path exists when the cycle is built.
    ReadingCycle cycle{window, [this] { return now; }, [this] { ++steps; }, dir.Str()};
};

TEST_F(Timer, AtMostOneStepPerClockSecondAndTheClockEveryTick) {
    At(9, 5, 7);
    At(9, 5, 7);
    EXPECT_EQ(steps, 1);
    // The seconds of 09:05:07 are dropped from the clock.
    EXPECT_EQ(window.Clock, "2019-05-04 @ 09:05");
    At(9, 5, 8);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(cycle.LastTimerCheck, "09:05:08");
    // A step that finds nothing puts the status line back.
    EXPECT_EQ(window.Status, "Status: Idle");
    EXPECT_EQ(window.StatusHistory,
              (std::vector<std::string>{"Status:  Checking...", "Status: Idle",
                                        "Status:  Checking...", "Status: Idle"}));
}

TEST_F(Timer, HistoryButtonFollowsTheProfileOnEveryTick) {
    At(9, 0, 0);
    EXPECT_FALSE(window.HistoryShown);
    OSMRoot.UseHistory = true;
    Hold = true;
    At(9, 0, 0);
    EXPECT_TRUE(window.HistoryShown);
}

TEST_F(Timer, CycleBoxStepsThroughTheLocationsAlsoWhileHeld) {
    AddLocation("Alpha");
    AddLocation("Bravo");
    AddLocation("Charlie");
    window.CycleTicked = true;
    Hold = true;
    for (int s = 1; s <= 4; ++s)
        At(9, 0, s);
    At(9, 0, 4); // the same second: nothing moves
    // Starting at location 1, each new second moves the box one on and wraps from 3 back to 1.
    // Hold stops the searches but not the box.
    EXPECT_EQ(window.LocationsShown, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(steps, 0);
}

TEST_F(Timer, TodaysCountersAreZeroedOnceWhenTheDayChanges) {
    MasterStats[1].TodayStats.ImageScans = 5;
    MasterStats[4].TodayStats.BadData = 2;
    MasterStats[1].RunStats.ImageScans = 5;
    At(23, 59, 59);
    EXPECT_EQ(MasterStats[1].TodayStats.ImageScans, 5);
    now.Day = 5;
    At(0, 0, 5);
    EXPECT_EQ(MasterStats[1].TodayStats.ImageScans, 0);
    EXPECT_EQ(MasterStats[4].TodayStats.BadData, 0);
    EXPECT_EQ(MasterStats[1].RunStats.ImageScans, 5);
    // What the rest of the first minute counts stays counted.
    MasterStats[2].TodayStats.DataScans = 1;
    At(0, 0, 55);
    EXPECT_EQ(MasterStats[2].TodayStats.DataScans, 1);
    At(0, 1, 0);
    EXPECT_EQ(MasterStats[2].TodayStats.DataScans, 1);
    // Also while held.
    Hold = true;
    now.Day = 6;
    At(0, 0, 1);
    EXPECT_EQ(MasterStats[2].TodayStats.DataScans, 0);
}

} // namespace
