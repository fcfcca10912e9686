// A named pipe where the cycle reads a file: in the input folder, in the sky folder, or in the
// working folder at a restart. It is never waited on: it is set aside or passed over with a
// warning that names it, and the pictures are read on as before.
#include "damagefixture.h"

#include "model/historyfile.h"
#include "shared/pipewatchdog.h"
#include "store/savejournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace cycletest;

namespace {

namespace fs = std::filesystem;

bool IsPipe(const std::string& path) {
    std::error_code ec;
    return fs::is_fifo(fs::symlink_status(path, ec));
}

struct PipeCase {
    const char* name;
    // Where the pipe stands, in the test's folder.
    const char* file;
    // Set aside under the name with ".bad", or else passed over where it stands.
    bool setAside;
};

void PrintTo(const PipeCase& c, std::ostream* os) {
    *os << c.name;
}

class PipeInTheCycle : public CycleDamage, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(PipeInTheCycle, IsNeverWaitedOnAndThePicturesAreReadOn) {
    const PipeCase& c = GetParam();
    OSMRoot.UseHistory = true;
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time%,%Obs-B%";
    StoreAndLoadProfile();
    Drop("20190504_131900", "EST");
    Tick();
    ASSERT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u);

    const std::string pipe = dir / c.file;
    fs::remove(pipe);
    ASSERT_TRUE(MakePipe(pipe));
    {
        PipeWatchdog watchdog({pipe});
        StartAgain();
        CurrentSky = "Clear";
        Drop("20190504_132400", "EST");
        // One tick for a control file, one for the picture behind it.
        TickCurrent();
        TickCurrent();
        EXPECT_EQ(watchdog.Opened(), std::vector<std::string>{})
            << "the cycle waited on the pipe until the watchdog wrote to it";
    }
    const std::vector<std::string> lines = Lines(Out("out/home_20190504.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "13:24,Clear") << "the sky in force stays";
    if (c.setAside) {
        EXPECT_TRUE(IsPipe(pipe + ".bad"));
        EXPECT_FALSE(IsPipe(pipe));
    } else {
        EXPECT_FALSE(IsPipe(pipe + ".bad"));
    }
    EXPECT_NE(Log().find(pipe), std::string::npos) << Log();
    EXPECT_NE(Log().find("it is a named pipe"), std::string::npos) << Log();

    // Nothing keeps the cycle from the files that come next.
    WriteText(dir / "in/SHUTDOWN", "");
    TickCurrent();
    EXPECT_EQ(CurrentWindow().ExitCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, PipeInTheCycle,
                         ::testing::Values(PipeCase{"ExtraSky", "in/ExtraSky.txt", true},
                                           // The sky file that the picture of 13:24 looks for.
                                           PipeCase{"SkyFile", "sky/sky_2019-05-04_1322.txt", true},
                                           PipeCase{"Journal", JournalFileName, true},
                                           PipeCase{"Waiting", WaitingFileName, true},
                                           PipeCase{"History", HistoryFileName, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A history that is a pipe holds nothing a rewrite could lose: the next save writes the history
// file in its place, with what the buffers gathered since the start.
TEST_F(CycleDamage, AHistoryThatIsAPipeIsReplacedByTheNextSave) {
    OSMRoot.UseHistory = true;
    StoreAndLoadProfile();
    const std::string history = dir / HistoryFileName;
    fs::remove(history);
    ASSERT_TRUE(MakePipe(history));
    {
        PipeWatchdog watchdog({history});
        StartAgain();
        EXPECT_TRUE(watchdog.Opened().empty());
    }
    EXPECT_NE(Log().find(history + " is passed over: it is a named pipe"), std::string::npos)
        << Log();
    EXPECT_EQ(OSMRoot.OSMLocations[1].History->EntryCnt, 0);
    Drop("20190504_132400", "EST");
    TickCurrent();
    ASSERT_FALSE(IsPipe(history));
    EXPECT_NE(ReadText(history).find("2019-05-04@13:24,"), std::string::npos) << ReadText(history);
}

} // namespace
