// A resend file in the place of a file the program keeps or reads is refused, however the name
// leads there (a link to a file not made yet included); one in the place of a named pipe is
// written in its stead, never waited on.
#include "historytreefixture.h"

#include "history/resend.h"
#include "shared/pipereader.h"
#include "shared/workfolder.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace historytest;

namespace {

namespace fs = std::filesystem;

const std::string ResendFile = "out/obs_20190504.-OV.txt";

struct RefusalCase {
    const char* name;
    std::string outputFileName;
    std::string linkTo;  // when set, the resend file is a link to this, made beforehand
    std::string refusal; // what the problem says it would write over
    std::string kept;    // a file of the working folder that must stay as it was ("" for none)
};

class ResendInTheWay : public HistoryTree {
protected:
    void SetUp() override {
        HistoryTree::SetUp();
        OSMRoot.OutputPath = "out";
        fs::create_directories(work.Path() / "out");
        h = Live();
        h.EntryCnt = 1;
        h.Readings[1] = Reading(14, 0, "140");
        h.Readings[1].Changed = true;
        Loc().OutputDefinition = "%Time%,%Te-A%";
    }
    OSMLocationType& Loc() { return OSMRoot.OSMLocations[1]; }
    WorkFolder work;
    OSMHistoryBuffType h;
};

TEST_F(ResendInTheWay, AFileOfTheProgramIsRefusedHoweverTheNameLeadsThere) {
    ASSERT_TRUE(work.Write("dalmir.ini", "V2\n"));
    const RefusalCase cases[] = {
        {"profile through a link", "obs_%sDate%.txt", "../dalmir.ini", "the profile", "dalmir.ini"},
        {"saved pictures not made yet", "obs_%sDate%.txt", "../dalmir.saved", "the saved pictures",
         "dalmir.saved"},
        {"default valid map not made yet", "obs_%sDate%.txt", "../DefaultValidMap.txt",
         "the default valid map", "DefaultValidMap.txt"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(work.Path() / ResendFile);
        Loc().OutputFileName = c.outputFileName;
        if (!c.linkTo.empty()) fs::create_symlink(c.linkTo, work.Path() / ResendFile);
        const std::string before = c.kept.empty() ? "" : work.Read(c.kept);
        const bool existed = !c.kept.empty() && work.Exists(c.kept);

        const ResendReport report = Resend(1, h);
        EXPECT_TRUE(report.Written.empty());
        ASSERT_EQ(report.Problems.size(), 1u);
        EXPECT_NE(report.Problems[0].find("not resent"), std::string::npos) << report.Problems[0];
        EXPECT_NE(report.Problems[0].find("would write over " + c.refusal), std::string::npos)
            << report.Problems[0];
        if (!c.kept.empty()) {
            EXPECT_EQ(work.Exists(c.kept), existed);
            EXPECT_EQ(work.Read(c.kept), before);
        }
    }
}

TEST_F(ResendInTheWay, APipeInItsPlaceIsReplacedNeverWaitedOn) {
    Loc().OutputFileName = "obs_%sDate%.txt";
    const std::string pipe = work / ResendFile;
    ASSERT_TRUE(MakePipe(pipe));
    PipeReader reader({pipe});
    const ResendReport report = Resend(1, h);
    EXPECT_TRUE(report.Problems.empty());
    EXPECT_EQ(report.Written, std::vector<std::string>{ResendFile});
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(pipe)));
    EXPECT_EQ(work.Read(ResendFile), "14:00,140\n");
    EXPECT_EQ(reader.Written(), std::vector<std::string>{});
}

} // namespace
