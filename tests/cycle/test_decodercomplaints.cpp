// A camera's picture with a flaw, dropped into the input folder and met by the cycle's ticks: a
// picture that decodes whole, whatever stray bytes it carries between its parts or after its
// end, gives its line on the tick that finds it and the picture behind it is read on the next;
// one whose data end early or are broken within is left for its writer, with the reason said
// once, and read whole once it is finished.
#include "damagefixture.h"
#include "shared/jpegflaws.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

using namespace cycletest;
using namespace jpegflaws;
using namespace std::chrono_literals;

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

class FlawedPicture : public CycleDamage, public ::testing::WithParamInterface<Flaw> {
protected:
    void SetUp() override {
        CycleDamage::SetUp();
        // The waits are measured by clocks the test moves: five seconds a tick.
        cycle.SetFileClock(
            [this] { return std::filesystem::file_time_type::clock::now() + ahead; });
        cycle.SetSteadyClock([this] { return elapsed; });
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time%,%Te-H%,%RH-H%,%BP-H%,%WS-H%,%WB-H%";
        StoreAndLoadProfile();
        readings.Temperature = 21.4;
        readings.Humidity = 64;
        readings.Pressure = 1008.3;
        readings.WindSpeed = 7;
        readings.WindBearing = 135;
    }
    std::vector<uint8_t> CameraBytes() {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(
            EncodeJpeg(camsim::DrawConsole(camsim::demo::Cells(readings), camsim::ConsoleLook{}),
                       bytes)
                .Ok);
        return bytes;
    }
    void TickAfterFiveSeconds() {
        ahead += 5s;
        elapsed += 5s;
        Tick();
    }
    std::vector<std::string> HomeLines() { return Lines(Out("out/home_20190504.txt")); }

    camsim::demo::Readings readings;
    std::chrono::seconds ahead{0};
    std::chrono::steady_clock::time_point elapsed{std::chrono::hours(1)};
};

// The line the clean picture of 13:24 gives, and the clean picture behind it.
const char* const WholeLine = "13:24,214,64,10083,7,135";
const char* const BehindLine = "13:29,214,64,10083,7,135";

TEST_P(FlawedPicture, IsReadAtOnceWhenWholeAndWaitedForOnlyWhileUnfinished) {
    const Flaw& f = GetParam();
    const std::vector<uint8_t> clean = CameraBytes();
    const std::string path = dir / "in/zqread20190504_132400EST.jpg";
    WriteBytes(path, f.Make(clean));
    const std::string behind = Drop("20190504_132900", "EST", readings);

    if (f.Is == Expect::ReadAtOnce) {
        TickAfterFiveSeconds();
        EXPECT_FALSE(Exists(path)) << Log();
        EXPECT_FALSE(Exists(path + ".bad"));
        EXPECT_EQ(HomeLines(), std::vector<std::string>{WholeLine}) << Log();
        EXPECT_EQ(window.Status.find("Set aside"), std::string::npos) << window.Status;
        EXPECT_EQ(Count(Log(), "is still being written"), 0u) << Log();
        if (*f.DecoderSays) {
            // The camera's oddity is in the log, as information: nothing was lost by it.
            const std::vector<std::string> log = Lines(Log());
            const auto said = std::find_if(log.begin(), log.end(), [&](const std::string& l) {
                return l.find(f.DecoderSays) != std::string::npos;
            });
            ASSERT_NE(said, log.end()) << Log();
            EXPECT_NE(said->find("INFO: LoadJpg(); " + path + " is read whole; the decoder says"),
                      std::string::npos)
                << *said;
        }
        TickAfterFiveSeconds();
        EXPECT_FALSE(Exists(behind)) << "the picture behind it does not queue";
        EXPECT_EQ(HomeLines(), (std::vector<std::string>{WholeLine, BehindLine}));
        return;
    }

    const std::string reason = f.Is == Expect::WaitsForItsEnd
                                   ? std::string("its data ends before the picture's end marker")
                                   : "the decoder finds it damaged: " + std::string(f.DecoderSays);
    for (int tick = 1; tick <= 3; ++tick) {
        TickAfterFiveSeconds();
        EXPECT_TRUE(Exists(path)) << "tick " << tick << "\n" << Log();
        EXPECT_TRUE(Exists(behind)) << "taken before the older picture, tick " << tick;
        EXPECT_EQ(HomeLines(), std::vector<std::string>{}) << "tick " << tick;
    }
    EXPECT_FALSE(Exists(path + ".bad"));
    const std::vector<std::string> log = Lines(Log());
    const auto left = std::find_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("is still being written") != std::string::npos;
    });
    ASSERT_NE(left, log.end()) << Log();
    EXPECT_NE(left->find(path + " is still being written (" + reason + ")"), std::string::npos)
        << *left;
    EXPECT_EQ(left->find("extraneous"), std::string::npos) << "the stray bytes are not its fault";
    EXPECT_EQ(Count(Log(), "is still being written"), 1u) << "said once, not on every tick";

    // Its writer finishes it: the whole picture is read, then the one behind it.
    WriteBytes(path, clean);
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + ahead);
    TickAfterFiveSeconds();
    EXPECT_FALSE(Exists(path)) << Log();
    EXPECT_EQ(HomeLines(), std::vector<std::string>{WholeLine}) << Log();
    TickAfterFiveSeconds();
    EXPECT_EQ(HomeLines(), (std::vector<std::string>{WholeLine, BehindLine}));
    EXPECT_EQ(Count(Log(), "LoadJpg(); " + path), 0u) << "read whole: nothing to complain of";
}

INSTANTIATE_TEST_SUITE_P(Complaints, FlawedPicture, ::testing::ValuesIn(Flaws()), FlawName);

} // namespace
