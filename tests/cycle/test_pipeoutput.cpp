// A named pipe where the cycle writes a file: an observation file or a monthly archive. The
// save never waits on it, read or not: its lines wait as for a missing folder, the status line
// says why, the cycle goes on (SHUTDOWN ends it, a start after a kill comes up), and once a file
// stands in the pipe's place again the lines are appended there in order.
#include "damagefixture.h"

#include "shared/pipereader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

namespace fs = std::filesystem;

// A crash at a named step of the save: no handler of the cycle takes it.
struct SimulatedCrash {};

struct PipeCase {
    const char* name;
    const char* file; // where the pipe stands, in the test's folder
    // Someone holds the pipe open for reading from the start: the open for writing does not
    // fail then, and only what it opened shows that it is no file.
    bool read;
};

void PrintTo(const PipeCase& c, std::ostream* os) {
    *os << c.name;
}

class PipeAsOutput : public CycleDamage, public ::testing::WithParamInterface<PipeCase> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time%,%Te-H%";
    }
    std::string Pipe() { return dir / GetParam().file; }
    // Home's lines as they should stand in the file, one per picture time.
    void ExpectHomeLines(const std::vector<std::string>& times) {
        const std::vector<std::string> lines = Lines(Out(GetParam().file));
        ASSERT_EQ(lines.size(), times.size()) << Out(GetParam().file);
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_TRUE(lines[i].starts_with(times[i] + ",")) << lines[i];
    }
    std::size_t LinesWaitingFor(const ReadingCycle& c, const std::string& path) {
        std::size_t n = 0;
        for (const FileLine& l : c.WaitingLines())
            n += l.Path == path ? 1 : 0;
        return n;
    }
};

TEST_P(PipeAsOutput, ItsLinesWaitWithTheReasonAndLandOnceAFileStandsThere) {
    StoreAndLoadProfile();
    const std::string pipe = Pipe();
    ASSERT_TRUE(MakePipe(pipe));
    PipeReader reader({pipe},
                      GetParam().read ? std::chrono::milliseconds(0) : std::chrono::seconds(3));
    if (GetParam().read) reader.WaitUntilReading();

    Drop("20190504_132400", "EST");
    Tick();
    EXPECT_EQ(reader.Written(), std::vector<std::string>{})
        << "the save opened the pipe and wrote to it";
    EXPECT_EQ(LinesWaitingFor(cycle, pipe), 1u);
    EXPECT_NE(window.Status.find(pipe + " (it is a named pipe)"), std::string::npos)
        << window.Status;
    EXPECT_NE(Log().find("cannot append to " + pipe + " (it is a named pipe); 1 line(s) wait"),
              std::string::npos)
        << Log();
    // The picture's other files are written as ever, and the picture is gone.
    EXPECT_EQ(Lines(Out("out/beach.txt")).size(), 1u);
    EXPECT_EQ(Lines(Out("Beach-Observations_2019-05.txt")).size(), 1u);
    EXPECT_EQ(InputFiles(), std::vector<std::string>{});

    // The next picture is read and saved; its line waits behind the first one.
    Drop("20190504_132900", "EST");
    Tick();
    EXPECT_EQ(LinesWaitingFor(cycle, pipe), 2u);
    EXPECT_EQ(Lines(Out("out/beach.txt")).size(), 2u);

    // The cycle still answers its requests.
    WriteText(dir / "in/SHUTDOWN", "");
    Tick();
    EXPECT_EQ(window.ExitCalls, 1);

    // A start after the program was stopped takes the waiting lines up and waits on nothing.
    StartAgain();
    TickCurrent();
    EXPECT_EQ(LinesWaitingFor(Current(), pipe), 2u);
    ASSERT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));

    fs::remove(pipe);
    TickCurrent();
    EXPECT_EQ(Current().WaitingLines(), std::vector<FileLine>{});
    ExpectHomeLines({"13:24", "13:29"});
    EXPECT_EQ(reader.Written(), std::vector<std::string>{});
}

// A run killed in the middle of a save to the pipe: the next start settles the save from its
// journal and reads the picture again, waiting on nothing.
TEST_P(PipeAsOutput, AStartAfterAKillInTheSaveWaitsOnNothing) {
    StoreAndLoadProfile();
    const std::string pipe = Pipe();
    ASSERT_TRUE(MakePipe(pipe));
    PipeReader reader({pipe},
                      GetParam().read ? std::chrono::milliseconds(0) : std::chrono::seconds(3));
    if (GetParam().read) reader.WaitUntilReading();

    Drop("20190504_132400", "EST");
    cycle.SetCrashPoint([](const std::string& step) {
        if (step == "waiting lines stored") throw SimulatedCrash{};
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    cycle.SetCrashPoint({});

    StartAgain();
    TickCurrent();
    EXPECT_EQ(LinesWaitingFor(Current(), pipe), 1u);
    EXPECT_EQ(InputFiles(), std::vector<std::string>{});
    EXPECT_EQ(Lines(Out("out/beach.txt")).size(), 1u);

    fs::remove(pipe);
    TickCurrent();
    ExpectHomeLines({"13:24"});
    EXPECT_EQ(reader.Written(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, PipeAsOutput,
    ::testing::Values(PipeCase{"ObservationFile", "out/home_20190504.txt", false},
                      PipeCase{"ObservationFileBeingRead", "out/home_20190504.txt", true},
                      PipeCase{"Archive", "Home-Observations_2019-05.txt", false},
                      PipeCase{"ArchiveBeingRead", "Home-Observations_2019-05.txt", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture copy is written whole beside its name and renamed over what stood there: a pipe in
// its place is replaced, never opened.
TEST_F(CycleDamage, APictureCopyTakesThePlaceOfAPipe) {
    OSMRoot.SaveGood = true;
    StoreAndLoadProfile();
    const std::string copy = dir / "Home_Good-20190504_1324.jpg";
    ASSERT_TRUE(MakePipe(copy));
    PipeReader reader({copy});
    Drop("20190504_132400", "EST");
    Tick();
    EXPECT_EQ(reader.Written(), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy)));
    EXPECT_EQ(Out("Home_Good-20190504_1324.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u);
}

} // namespace
