// Home and Beach share one file, and so does another writer: it appends between the two lines
// of one save (Home's and Beach's), then the power goes before the save ends. The start finds the
// save's lines past the other writer's, appends only what had not landed, and keeps the other
// writer's line as it stands.
#include "damagefixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cycletest;

namespace {

struct SimulatedCrash {};

struct BetweenCase {
    const char* Name;
    const char* Stands; // what Home's file holds when the power goes
};

const BetweenCase BetweenCases[] = {
    {"BothLinesLanded", "13:24 home\nother writer\n1324 beach\n"},
    {"TheSecondLineCutShort", "13:24 home\nother writer\n132"},
    {"TheSecondLineNotYetLanded", "13:24 home\nother writer\n"},
};

class ForeignLineBetween : public CycleDamage, public ::testing::WithParamInterface<BetweenCase> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
        OSMRoot.OSMLocations[2].OutputDefinition = "%sTime% beach";
        OSMRoot.OSMLocations[2].OutputFileName = OSMRoot.OSMLocations[1].OutputFileName;
    }
};

TEST_P(ForeignLineBetween, TheStartDoublesNothingAndLosesNothing) {
    StoreAndLoadProfile();
    const std::string shared = dir / "out/home_20190504.txt";
    Drop("20190504_132400", "EST");
    cycle.SetCrashPoint([&](const std::string& at) {
        if (at == "appended to " + shared) throw SimulatedCrash{};
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    cycle.SetCrashPoint({});
    ASSERT_EQ(Out("out/home_20190504.txt"), "13:24 home\n1324 beach\n");
    WriteText(shared, GetParam().Stands);

    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 home\nother writer\n1324 beach\n");
    Drop("20190504_132900", "EST");
    TickCurrent();
    EXPECT_EQ(Out("out/home_20190504.txt"),
              "13:24 home\nother writer\n1324 beach\n13:29 home\n1329 beach\n");
    EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")).size(), 2u);
    EXPECT_EQ(Lines(Out("Beach-Observations_2019-05.txt")).size(), 2u);
    EXPECT_TRUE(Current().WaitingLines().empty());
}

INSTANTIATE_TEST_SUITE_P(PowerCutAfterIt, ForeignLineBetween, ::testing::ValuesIn(BetweenCases),
                         [](const ::testing::TestParamInfo<BetweenCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
