// The readings of a history buffer: index 1 the newest, a new one pushed in front moves every
// other up by one and drops the one at MaxReadings, however often the ring has turned.
#include "model/zqodata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Pushes readings "1", "2", ... "n" in that order, each as the newest.
void PushNumbered(OSMHistoryReadingsRing& ring, int from, int to) {
    for (int n = from; n <= to; ++n) {
        // The returned slot is reset first, so nothing left in it from an earlier reading
        // survives.
        OSMHistoryReadingsType& r = ring.MakeRoomAtNewest();
        r = OSMHistoryReadingsType{};
        r.Temp = std::to_string(n);
        // Time equals n, so time visits can be checked against push order.
        r.Time = n;
    }
}

// What index i must hold after readings 1..pushed went in, newest first.
std::string Expected(int pushed, int i) {
    // After pushing 1 to p, index i holds p - i + 1: with 7 pushed, index 3 holds "5".
    // Never-filled indices keep an empty Temp.
    return pushed - i + 1 >= 1 ? std::to_string(pushed - i + 1) : std::string();
}

TEST(HistoryRing, NewestFirstAtEveryTurnOfTheRing) {
    OSMHistoryReadingsRing ring;
    int pushed = 0;
    // The counts cover a nearly empty ring, one just short of full, exactly full, one past full,
    // and three turns plus 7.
    for (const int upTo :
         {1, 2, MaxReadings - 1, MaxReadings, MaxReadings + 1, 3 * MaxReadings + 7}) {
        PushNumbered(ring, pushed + 1, upTo);
        pushed = upTo;
        for (int i = 1; i <= MaxReadings; ++i)
            ASSERT_EQ(ring[i].Temp, Expected(pushed, i)) << pushed << " pushed, index " << i;
    }
}

TEST(HistoryRing, AVisitTakesTheNewestInIndexOrderAtEveryTurnOfTheRing) {
    OSMHistoryReadingsRing ring;
    int pushed = 0;
    for (const int upTo : {3, MaxReadings - 2, MaxReadings + 5, 2 * MaxReadings - 1}) {
        PushNumbered(ring, pushed + 1, upTo);
        pushed = upTo;
        // Counts of 0 and of more than MaxReadings check that a visit stops at the count and never
        // goes past MaxReadings.
        for (const int count : {0, 1, 4, MaxReadings - 3, MaxReadings, MaxReadings + 9}) {
            std::vector<std::string> visited;
            ring.VisitNewest(count,
                             [&](const OSMHistoryReadingsType& r) { visited.push_back(r.Temp); });
            std::vector<std::string> expected;
            for (int i = 1; i <= std::min(count, MaxReadings); ++i)
                expected.push_back(ring[i].Temp);
            ASSERT_EQ(visited, expected) << pushed << " pushed, " << count << " visited";
        }
    }
}

TEST(HistoryRing, AVisitOfTheLinesGivesEachKeptLineWithItsIndexAtEveryTurn) {
    OSMHistoryReadingsRing ring;
    int pushed = 0;
    for (const int upTo : {3, MaxReadings - 2, MaxReadings + 5, 2 * MaxReadings - 1}) {
        PushNumbered(ring, pushed + 1, upTo);
        pushed = upTo;
        // Every odd index gets a kept line; even indices have none, and the visit reports them as
        // null, recorded as "none".
        for (int i = 1; i <= MaxReadings; i += 2)
            ring.KeepLine(i, "line of " + ring[i].Temp);
        // Writing index 5 through the mutable operator[] must drop its kept line, as the check
        // after the loop shows.
        ring[5].Temp = "changed";
        for (const int count : {0, 1, 6, MaxReadings, MaxReadings + 9}) {
            std::vector<std::string> visited, expected;
            std::vector<int> indices, expectedIndices;
            ring.VisitNewestLines(count, [&](const std::string* line, int i) {
                visited.push_back(line ? *line : "none");
                indices.push_back(i);
            });
            for (int i = 1; i <= std::min(count, MaxReadings); ++i) {
                const std::string* line = ring.KnownLine(i);
                expected.push_back(line ? *line : "none");
                expectedIndices.push_back(i);
            }
            ASSERT_EQ(visited, expected) << pushed << " pushed, " << count << " visited";
            ASSERT_EQ(indices, expectedIndices) << pushed << " pushed, " << count << " visited";
        }
        EXPECT_EQ(ring.KnownLine(5), nullptr);
        ASSERT_NE(ring.KnownLine(3), nullptr);
        // Index 3 still holds the line kept for its own reading, even after index 5 changed.
        EXPECT_EQ(*ring.KnownLine(3), "line of " + Expected(pushed, 3));
    }
}

// The times of readings whose file line is kept are read from beside the line: every way a
// reading can be changed after that must still show in the visit.
TEST(HistoryRing, AVisitOfTheTimesFollowsEveryChangeSinceTheLinesWereKept) {
    OSMHistoryReadingsRing ring;
    // MaxReadings + 7 pushes, so the ring has turned before any line is kept.
    PushNumbered(ring, 1, MaxReadings + 7);
    const auto keepEveryLine = [&] {
        for (int i = 1; i <= MaxReadings; ++i)
            ring.KeepLine(i, "line " + std::to_string(i));
    };
    const auto visitedMatchRing = [&](const char* after) {
        std::vector<int64_t> visited, expected;
        ring.VisitNewestTimes(MaxReadings, [&](int64_t t) { visited.push_back(t); });
        const OSMHistoryReadingsRing& view = ring;
        // The expected times are read directly through const iteration, which is independent of
        // the kept lines.
        for (const OSMHistoryReadingsType& r : view)
            expected.push_back(r.Time);
        ASSERT_EQ(visited, expected) << after;
    };
    keepEveryLine();
    visitedMatchRing("the lines were kept");
    ring[3].Time = 5;
    ring[MaxReadings].Time = -1;
    visitedMatchRing("readings were edited by index");
    keepEveryLine();
    // Edits through mutable iteration; only even times change, so a stale time would show.
    for (OSMHistoryReadingsType& r : ring)
        if (r.Time % 2 == 0) r.Time += 1000000;
    visitedMatchRing("readings were edited through the iteration");
    keepEveryLine();
    // Two pushes shift every index by two.
    PushNumbered(ring, 1, 2);
    visitedMatchRing("new readings were pushed");
    const OSMHistoryReadingsRing copy = ring;
    ring = OSMHistoryReadingsRing{};
    PushNumbered(ring, 7, 9);
    visitedMatchRing("the ring was replaced");
    ring = copy;
    visitedMatchRing("the ring was assigned a copy");
}

TEST(HistoryRing, IterationRunsInIndexOrder) {
    // Iteration starts at index 1 and yields exactly MaxReadings readings, so i ends at
    // MaxReadings + 1.
    OSMHistoryReadingsRing ring;
    PushNumbered(ring, 1, MaxReadings + 20);
    const OSMHistoryReadingsRing& view = ring;
    int i = 1;
    for (const OSMHistoryReadingsType& r : view)
        ASSERT_EQ(r.Temp, Expected(MaxReadings + 20, i++));
    EXPECT_EQ(i, MaxReadings + 1);
    // Writes made through mutable iteration are seen through operator[] at both ends.
    for (OSMHistoryReadingsType& r : ring)
        r.Sky = "reset";
    EXPECT_EQ(ring[1].Sky, "reset");
    EXPECT_EQ(ring[MaxReadings].Sky, "reset");
}

TEST(HistoryRing, ACopyKeepsItsReadingsWhenTheOriginalMovesOn) {
    OSMHistoryBuffType original;
    PushNumbered(original.Readings, 1, MaxReadings + 5);
    // The copy must hold its own readings: four more pushes and an edit to the original leave it
    // untouched, and assigning it to another buffer reproduces both ends.
    const OSMHistoryBuffType copy = original;
    PushNumbered(original.Readings, MaxReadings + 6, MaxReadings + 9);
    original.Readings[2].Temp = "changed";
    for (int i = 1; i <= MaxReadings; ++i)
        ASSERT_EQ(copy.Readings[i].Temp, Expected(MaxReadings + 5, i)) << i;
    EXPECT_EQ(original.Readings[1].Temp, Expected(MaxReadings + 9, 1));
    OSMHistoryBuffType assigned;
    assigned = copy;
    EXPECT_EQ(assigned.Readings[1].Temp, copy.Readings[1].Temp);
    EXPECT_EQ(assigned.Readings[MaxReadings].Temp, copy.Readings[MaxReadings].Temp);
}

TEST(HistoryRing, IndicesPastEitherEndAreRefusedAfterAnyTurn) {
    OSMHistoryReadingsRing ring;
    // The pushes accumulate to 0, 1 and MaxReadings + 4. Indices are 1-based: 0, -1 and
    // MaxReadings + 1 throw BoundError, while MaxReadings does not, whether the ring is empty or
    // has turned.
    for (const int pushes : {0, 1, MaxReadings + 3}) {
        PushNumbered(ring, 1, pushes);
        EXPECT_THROW(ring[0], BoundError);
        EXPECT_THROW(ring[-1], BoundError);
        EXPECT_THROW(ring[MaxReadings + 1], BoundError);
        EXPECT_NO_THROW(ring[MaxReadings]);
    }
}

} // namespace
