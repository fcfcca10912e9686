#pragma once
// The camera's pictures of the demo console as the cycle meets them, tick by tick: a few
// readings, the picture's bytes as the camera encodes them (with the standard Huffman tables, or
// with tables fitted to the picture, as many cameras write them), and the home location's line of
// them. The file system's clock, which the cycle compares a picture's modification time with, and
// the program's own elapsed time, which it measures its waits by, run as the test moves them.
#include "damagefixture.h"
#include "shared/optimisedjpeg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace cycletest {

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

// The Huffman tables a camera encodes its pictures with.
enum class Tables { Standard, Fitted };

inline void PrintTo(Tables t, std::ostream* os) {
    *os << (t == Tables::Fitted ? "fitted tables" : "standard tables");
}

class CameraPicture : public CycleDamage {
protected:
    // How the test begins: whether the home location's line starts with the picture's reading
    // time, and whether a whole picture of the readings is read first (its line kept in `whole`).
    struct Start {
        bool TimedLines = false;
        bool WholePictureRead = true;
    };
    CameraPicture() = default;
    explicit CameraPicture(Start start) : start_(start) {}

    void SetUp() override {
        CycleDamage::SetUp();
        cycle.SetFileClock([this] { return FileNow(); });
        cycle.SetSteadyClock([this] { return elapsed; });
        OSMRoot.OSMLocations[1].OutputDefinition =
            std::string(start_.TimedLines ? "%Time%," : "") + "%Te-H%,%RH-H%,%BP-H%,%WS-H%,%WB-H%";
        StoreAndLoadProfile();
        readings.Temperature = 21.4;
        readings.Humidity = 64;
        readings.Pressure = 1008.3;
        readings.WindSpeed = 7;
        readings.WindBearing = 135;
        if (!start_.WholePictureRead) return;
        // The line of the whole picture, read at once.
        Drop("20190504_132000", "EST", readings);
        Tick();
        whole = HomeLines();
        ASSERT_EQ(whole.size(), 1u) << Log();
        ASSERT_EQ(whole[0], start_.TimedLines ? "13:20,214,64,10083,7,135" : "214,64,10083,7,135");
    }
    // The picture of the readings as the camera encodes it.
    std::vector<uint8_t> Bytes(Tables tables = Tables::Standard) {
        const Picture picture =
            camsim::DrawConsole(camsim::demo::Cells(readings), camsim::ConsoleLook{});
        if (tables == Tables::Fitted) return jpegflaws::EncodeOptimisedJpeg(picture);
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(EncodeJpeg(picture, bytes).Ok);
        return bytes;
    }
    std::vector<std::string> HomeLines() { return Lines(Out("out/home_20190504.txt")); }
    // Three ticks in which the picture at path waits for its writer, the one behind it with it,
    // and nothing is written.
    void ExpectBothWaitThreeTicks(const std::string& path, const std::string& behind) {
        for (int tick = 1; tick <= 3; ++tick) {
            TickAfterFiveSeconds();
            EXPECT_TRUE(Exists(path)) << "tick " << tick << "\n" << Log();
            EXPECT_TRUE(Exists(behind)) << "taken before the older picture, tick " << tick;
            EXPECT_EQ(HomeLines(), std::vector<std::string>{}) << "tick " << tick;
        }
    }
    std::size_t LeftLines() { return Count(Log(), "is still being written"); }
    std::filesystem::file_time_type FileNow() { return FileSystemNow() + fileClockAhead; }
    // The timer's five seconds pass on the file system's clock and in the program's time too.
    void TickAfterFiveSeconds() {
        fileClockAhead += std::chrono::seconds(5);
        elapsed += std::chrono::seconds(5);
        Tick();
    }

    camsim::demo::Readings readings;
    std::vector<std::string> whole;
    std::chrono::seconds fileClockAhead{0};
    std::chrono::steady_clock::time_point elapsed{std::chrono::hours(1)};

private:
    Start start_;
};

} // namespace cycletest
