// Pictures that wait in the input folder, as the cycle meets them: a backlog after a hold is
// read oldest first, whatever order the folder lists them in.
#include "damagefixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cycletest;

namespace {

camsim::demo::Readings Temperature(double te) {
    camsim::demo::Readings r;
    r.Temperature = te;
    return r;
}

TEST_F(CycleDamage, ABacklogIsReadOldestFirst) {
    OSMRoot.UseHistory = true;
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time% %Te-H%";
    StoreAndLoadProfile();
    Hold = true;
    // Dropped out of order, as a folder may list them: the folder lists by its own hash, or
    // newest first.
    for (const int minute : {33, 39, 38, 37, 40, 36})
        Drop("20190504_15" + std::to_string(minute) + "00", "EST", Temperature(minute - 30));
    // What sorts before them is passed over as before: a picture set aside, a folder.
    WriteText(dir / "in/zqread20190504_150000EST.jpg.bad", "not read");
    std::filesystem::create_directories(dir.Path() / "in/zqread20190504_150100EST.jpg");
    Tick();
    EXPECT_EQ(Out("out/home_20190504.txt"), "") << "held: nothing is read";

    Hold = false;
    for (int i = 0; i < 6; ++i)
        Tick();
    const std::string expected = "15:33 30\n15:36 60\n15:37 70\n15:38 80\n15:39 90\n15:40 100\n";
    EXPECT_EQ(Out("out/home_20190504.txt"), expected) << Log();
    EXPECT_EQ(Out("Home-Observations_2019-05.txt"), expected);
    // The history is newest first.
    const OSMHistoryBuffType& h = *OSMRoot.OSMLocations[1].History;
    ASSERT_EQ(h.EntryCnt, 6);
    for (int i = 1; i < 6; ++i)
        EXPECT_GT(h.Readings[i].Time, h.Readings[i + 1].Time) << i;
    EXPECT_EQ(InputFiles(), (std::vector<std::string>{"zqread20190504_150000EST.jpg.bad",
                                                      "zqread20190504_150100EST.jpg"}));
}

} // namespace
