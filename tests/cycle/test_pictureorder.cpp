// Pictures that wait in the input folder, as the cycle meets them: a backlog after a hold is
// read oldest first, whatever order the folder lists them in, and a picture that its camera is
// still writing is read only once it is whole.
#include "damagefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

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

void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

// The camera writes one picture into its final name in pieces. A piece lands before a tick or
// during its pause; it brings the file up to a share of its bytes, or, "touched", rewrites it as
// it stands. Every write is a second after the one before.
struct Piece {
    int Tick;
    bool InPause;
    double UpTo; // share of the picture's bytes; 0: touched
};

struct Writing {
    const char* Name;
    std::vector<Piece> Pieces;
    int ReadOnTick;
};

void PrintTo(const Writing& w, std::ostream* os) {
    *os << w.Name;
}

class PieceWriter {
public:
    PieceWriter(std::string path, std::vector<uint8_t> bytes)
        : path_(std::move(path)), bytes_(std::move(bytes)) {}
    void Write(double upTo) {
        const std::size_t n =
            upTo == 0 ? written_
                      : static_cast<std::size_t>(upTo * static_cast<double>(bytes_.size()));
        std::ofstream out(path_, std::ios::binary | (upTo == 0 ? std::ios::trunc : std::ios::app));
        const std::size_t from = upTo == 0 ? 0 : written_;
        out.write(reinterpret_cast<const char*>(bytes_.data() + from),
                  static_cast<std::streamsize>(n - from));
        out.close();
        written_ = n;
        // A second later each time, whatever the file system's clock does within a second.
        stamp_ += std::chrono::seconds(1);
        std::filesystem::last_write_time(path_, stamp_);
    }

private:
    std::string path_;
    std::vector<uint8_t> bytes_;
    std::size_t written_ = 0;
    std::filesystem::file_time_type stamp_ = std::filesystem::file_time_type::clock::now();
};

class UnfinishedPicture : public CycleDamage, public ::testing::WithParamInterface<Writing> {
protected:
    void SetUp() override {
        CycleDamage::SetUp();
        OSMRoot.OSMLocations[1].OutputDefinition = "%Te-H%,%RH-H%,%BP-H%,%WS-H%,%WB-H%";
        StoreAndLoadProfile();
        readings.Temperature = 21.4;
        readings.Humidity = 64;
        readings.Pressure = 1008.3;
        readings.WindSpeed = 7;
        readings.WindBearing = 135;
        // The line of the whole picture, read at once.
        Drop("20190504_132000", "EST", readings);
        Tick();
        whole = Lines(Out("out/home_20190504.txt"));
        ASSERT_EQ(whole.size(), 1u) << Log();
        ASSERT_EQ(whole[0], "214,64,10083,7,135");
    }
    std::vector<uint8_t> Bytes() {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(
            EncodeJpeg(camsim::DrawConsole(camsim::demo::Cells(readings), camsim::ConsoleLook{}),
                       bytes)
                .Ok);
        return bytes;
    }
    std::size_t LeftLines() { return Count(Log(), "is still being written"); }

    camsim::demo::Readings readings;
    std::vector<std::string> whole;
};

TEST_P(UnfinishedPicture, IsReadOnceWholeAndGivesTheLineOfTheWholePicture) {
    const Writing& w = GetParam();
    const std::string path = (dir / "in/zqread20190504_132400EST.jpg");
    PieceWriter camera(path, Bytes());
    int tick = 0;
    duringPause = [&] {
        for (const Piece& p : w.Pieces)
            if (p.Tick == tick && p.InPause) camera.Write(p.UpTo);
    };
    int readOn = 0;
    for (tick = 1; tick <= 6; ++tick) {
        for (const Piece& p : w.Pieces)
            if (p.Tick == tick && !p.InPause) camera.Write(p.UpTo);
        Tick();
        if (readOn == 0 && Lines(Out("out/home_20190504.txt")).size() > 1) readOn = tick;
        if (tick < w.ReadOnTick) {
            EXPECT_TRUE(Exists(path)) << "deleted under its writer";
        }
    }
    EXPECT_EQ(readOn, w.ReadOnTick) << Log();
    const std::vector<std::string> lines = Lines(Out("out/home_20190504.txt"));
    ASSERT_EQ(lines.size(), 2u) << Log();
    EXPECT_EQ(lines[1], whole[0]);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(LeftLines(), static_cast<std::size_t>(w.ReadOnTick - 1)) << "one line a tick";
    EXPECT_EQ(Count(Log(), "Premature end"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, UnfinishedPicture,
    ::testing::Values(
        Writing{"WholeBeforeTheTick", {{1, false, 1.0}}, 1},
        Writing{"RestWrittenDuringThePause", {{1, false, 0.5}, {1, true, 1.0}}, 2},
        Writing{"StallsHalfWayThenFinishes", {{1, false, 0.5}, {2, false, 1.0}}, 2},
        Writing{"PiecesOverSeveralTicks",
                {{1, false, 0.2}, {1, true, 0.4}, {2, false, 0.6}, {3, true, 0.8}, {4, false, 1.0}},
                4},
        Writing{"WholeButRewrittenDuringThePause", {{1, false, 1.0}, {1, true, 0}}, 2}),
    [](const ::testing::TestParamInfo<Writing>& info) { return std::string(info.param.Name); });

// A picture whose writer stopped for good: left once, then handled as any damaged picture.
TEST_F(CycleDamage, APictureCutShortThatStaysSoIsHandledOnTheNextTick) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Te-H%,%RH-H%,%BP-H%,%WS-H%,%WB-H%";
    StoreAndLoadProfile();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(
        EncodeJpeg(camsim::DrawConsole(camsim::demo::Cells({}), camsim::ConsoleLook{}), bytes).Ok);
    struct Cut {
        std::string stamp;
        std::size_t keep;
        bool decodes;
    };
    for (const Cut& cut :
         {Cut{"20190504_132400", bytes.size() * 3 / 5, true}, Cut{"20190504_132900", 40, false}}) {
        const std::string path = dir / ("in/" + camsim::PictureName(cut.stamp, "EST"));
        WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut.keep));
        const std::size_t linesBefore = Lines(Out("out/home_20190504.txt")).size();
        const std::size_t leftBefore = Count(Log(), "is still being written");
        Tick();
        EXPECT_TRUE(Exists(path)) << cut.stamp;
        EXPECT_EQ(Count(Log(), "is still being written"), leftBefore + 1) << cut.stamp;
        Tick();
        EXPECT_FALSE(Exists(path)) << cut.stamp;
        EXPECT_EQ(Count(Log(), "is still being written"), leftBefore + 1) << cut.stamp;
        EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), linesBefore + (cut.decodes ? 1 : 0))
            << cut.stamp;
        EXPECT_EQ(Exists(path + ".bad"), !cut.decodes) << cut.stamp;
    }
    EXPECT_EQ(Count(Log(), "Premature end"), 1u) << Log();
}

} // namespace
