// How a save's lines and the waiting ones are grouped by file: each file's waiting lines first
// and in order, files in the order they first appear, each file asked once whatever the order of
// its lines, the lines of the files that cannot be written counted or deferred in order.
#include "store/savetargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct Grouping {
    const char* name;
    std::vector<FileLine> waiting;
    std::vector<FileLine> fresh;
    std::vector<std::string> closed; // the files that cannot be written
    // Each target: its file, its lines, how many of them were waiting.
    struct Target {
        std::string path;
        std::vector<std::string> lines;
        std::size_t taken;
        bool operator==(const Target&) const = default;
    };
    std::vector<Target> targets;
    uint64_t untouched;
    std::vector<FileLine> deferred;
};

void PrintTo(const Grouping& g, std::ostream* os) {
    *os << g.name;
}

class PlanTargetsTest : public ::testing::TestWithParam<Grouping> {};

TEST_P(PlanTargetsTest, GroupsByFileInOrder) {
    const Grouping& g = GetParam();
    std::map<std::string, int> asked;
    const SavePlan plan = PlanTargets(g.waiting, g.fresh, [&](const FileLine& first) {
        ++asked[first.Path];
        return std::find(g.closed.begin(), g.closed.end(), first.Path) == g.closed.end();
    });
    std::vector<Grouping::Target> targets;
    for (const JournalTarget& t : plan.Targets) {
        targets.push_back({t.Path, t.Lines, t.Taken});
        EXPECT_EQ(t.Origins.size(), t.Lines.size()) << t.Path;
    }
    EXPECT_EQ(targets, g.targets);
    EXPECT_EQ(plan.Untouched, g.untouched);
    EXPECT_EQ(plan.Deferred, g.deferred);
    for (const auto& [path, n] : asked)
        EXPECT_EQ(n, 1) << path << " is asked once";
}

const LineOrigin Day1{"Airport", 80000LL * 86400, false};
const LineOrigin Day2{"Airport", 80001LL * 86400, false};

INSTANTIATE_TEST_SUITE_P(
    Lines, PlanTargetsTest,
    ::testing::Values(
        Grouping{"OneFile",
                 {{"a", "1", Day1}, {"a", "2", Day1}},
                 {{"a", "3", Day2}},
                 {},
                 {{"a", {"1", "2", "3"}, 2}},
                 0,
                 {}},
        Grouping{"FilesInterleaved",
                 {{"a", "1"}, {"b", "2"}, {"a", "3"}, {"c", "4"}, {"b", "5"}, {"a", "6"}},
                 {{"b", "7"}, {"a", "8"}, {"d", "9"}, {"b", "10"}, {"c", "11"}},
                 {"b"},
                 {{"a", {"1", "3", "6", "8"}, 3}, {"c", {"4", "11"}, 1}, {"d", {"9"}, 0}},
                 2,
                 {{"b", "7"}, {"b", "10"}}},
        Grouping{"DailyFilesOneAfterAnother",
                 {{"d1", "1", Day1}, {"d1", "2", Day1}, {"d2", "3", Day2}, {"d2", "4", Day2}},
                 {{"d3", "5"}},
                 {"d1"},
                 {{"d2", {"3", "4"}, 2}, {"d3", {"5"}, 0}},
                 2,
                 {}},
        Grouping{"OnlyFreshLinesOfAFileThatWaits",
                 {{"a", "1"}},
                 {{"b", "2"}, {"a", "3"}, {"b", "4"}},
                 {"a"},
                 {{"b", {"2", "4"}, 0}},
                 1,
                 {{"a", "3"}}},
        Grouping{"NothingCanBeWritten",
                 {{"a", "1"}, {"b", "2"}, {"a", "3"}},
                 {{"b", "4"}},
                 {"a", "b"},
                 {},
                 3,
                 {{"b", "4"}}}),
    [](const ::testing::TestParamInfo<Grouping>& info) { return std::string(info.param.name); });

} // namespace
