// Pictures that wait in the input folder, as the cycle meets them: a backlog after a hold is
// read oldest first by the reading time of its names, whatever order the folder lists them in,
// and a picture that its camera is still writing is read only once it is whole, or once its
// writer has been silent for a minute; the pictures behind it wait for it. A file that can never
// become a picture is set aside at once, and a picture that holds the others up for longer than
// a minute is warned of. A folder with a picture's name is passed over, and a missing input
// folder is said once.
#include "camerafixture.h"
#include "shared/permissionsapply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace cycletest;
using namespace std::chrono_literals;

namespace {

TEST_F(CycleDamage, AFolderNamedLikeAPictureIsPassedOver) {
    StoreAndLoadProfile();
    std::filesystem::create_directories(dir.Path() / "in/zqread20190504_132000EST.jpg");
    const std::string first = Drop("20190504_132400", "EST");
    const std::string second = Drop("20190504_132900", "EST");
    Tick();
    Tick();
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 2u);
    EXPECT_EQ(Count(Log(), "is not a file; passed over"), 1u) << "said once, not at every tick";
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "in/zqread20190504_132000EST.jpg"));
}

TEST_F(CycleDamage, AMissingInputFolderIsSaidOnceAndAgainWhenItIsBack) {
    StoreAndLoadProfile();
    std::filesystem::remove_all(dir.Path() / "in");
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(Count(Log(), "cannot be read ("), 1u) << Log();
    std::filesystem::create_directories(dir.Path() / "in");
    Drop("20190504_132400", "EST");
    Tick();
    Tick();
    EXPECT_EQ(Count(Log(), "can be read again"), 1u) << Log();
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u);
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

// A backlog whose names sort otherwise than their reading times: across the autumn change an
// "EDT" name of a later hour is the older picture. Each picture's temperature tells it apart.
struct Backlog {
    const char* Name;
    std::vector<std::string> Dropped;       // file names, in the order they are dropped
    std::vector<std::string> Taken;         // the order they are read in
    std::vector<std::string> SetAside = {}; // the order they are set aside in, unread
};

void PrintTo(const Backlog& b, std::ostream* os) {
    *os << b.Name;
}

class BacklogOrder : public CycleDamage, public ::testing::WithParamInterface<Backlog> {};

TEST_P(BacklogOrder, IsReadByTheReadingTimeOfItsNames) {
    const Backlog& b = GetParam();
    OSMRoot.OSMLocations[1].OutputFileName = "home.txt";
    OSMRoot.OSMLocations[1].OutputDefinition = "%sDate% %Time% %Te-H%";
    StoreAndLoadProfile();
    Hold = true;
    for (std::size_t i = 0; i < b.Dropped.size(); ++i) {
        const Picture p = camsim::DrawConsole(
            camsim::demo::Cells(Temperature(static_cast<double>(i + 1))), camsim::ConsoleLook{});
        ASSERT_TRUE(SaveJpegFile(p, dir / ("in/" + b.Dropped[i])).Ok);
    }
    Tick();
    Hold = false;
    std::vector<std::string> taken, setAside;
    std::set<std::string> waiting(b.Dropped.begin(), b.Dropped.end());
    for (std::size_t i = 0; i < b.Dropped.size(); ++i) {
        Tick();
        for (auto it = waiting.begin(); it != waiting.end();)
            if (Exists(dir / ("in/" + *it)))
                ++it;
            else {
                (Exists(dir / ("in/" + *it + ".bad")) ? setAside : taken).push_back(*it);
                it = waiting.erase(it);
            }
    }
    EXPECT_EQ(taken, b.Taken) << Log();
    EXPECT_EQ(setAside, b.SetAside) << Log();
    // Each picture read gave its line, in the order taken: the reading time that ordered the
    // pictures is the one their lines carry.
    const std::vector<std::string> lines = Lines(Out("out/home.txt"));
    ASSERT_EQ(lines.size(), b.Taken.size()) << Log();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto dropped = std::find(b.Dropped.begin(), b.Dropped.end(), b.Taken[i]);
        const std::string te = std::to_string(dropped - b.Dropped.begin() + 1) + "0";
        EXPECT_TRUE(lines[i].ends_with(" " + te)) << lines[i] << " of " << b.Taken[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, BacklogOrder,
    ::testing::Values(
        // 01:10, 01:30, 01:50 daylight time are 00:10, 00:30, 00:50 standard time; the clocks
        // then go back and 01:00 comes again as standard time.
        Backlog{"AcrossTheAutumnChange",
                {"zqread20191103_012000EST.jpg", "zqread20191103_013000EDT.jpg",
                 "zqread20191103_011000EST.jpg", "zqread20191103_015000EDT.jpg",
                 "zqread20191103_011000EDT.jpg", "zqread20191103_010000EST.jpg"},
                {"zqread20191103_011000EDT.jpg", "zqread20191103_013000EDT.jpg",
                 "zqread20191103_015000EDT.jpg", "zqread20191103_010000EST.jpg",
                 "zqread20191103_011000EST.jpg", "zqread20191103_012000EST.jpg"}},
        // Names of one moment, one with an "edt" that is no daylight time: in name order.
        Backlog{"EqualTimesInNameOrder",
                {"zqread20191103_020000EDT.jpg", "zqread20191103_013000edt.jpg",
                 "zqread20191103_010000EST.jpg", "zqread20191103_013000EST.jpg",
                 "zqread20191103_023000EDT.jpg"},
                {"zqread20191103_010000EST.jpg", "zqread20191103_020000EDT.jpg",
                 "zqread20191103_013000EST.jpg", "zqread20191103_013000edt.jpg",
                 "zqread20191103_023000EDT.jpg"}},
        // 00:05 daylight time is 23:05 standard time of the day before.
        Backlog{"ADaylightNameAfterMidnightAmongThePreviousDay",
                {"zqread20190505_000500EDT.jpg", "zqread20190504_231000EST.jpg",
                 "zqread20190504_230000EST.jpg"},
                {"zqread20190504_230000EST.jpg", "zqread20190505_000500EDT.jpg",
                 "zqread20190504_231000EST.jpg"}},
        // Names whose tail gives no time come after the camera's pictures, in name order, and
        // are set aside unread.
        Backlog{
            "NamesWithoutATimeLast",
            {"zqread_roof.jpg", "zqread20191103_013000EDT.jpg", "zqread2019ab03_010000EST.jpg",
             "zqread20191103_010000EST.jpg", "zqread20191303_010000EST.jpg"},
            {"zqread20191103_013000EDT.jpg", "zqread20191103_010000EST.jpg"},
            {"zqread20191303_010000EST.jpg", "zqread2019ab03_010000EST.jpg", "zqread_roof.jpg"}}),
    [](const ::testing::TestParamInfo<Backlog>& info) { return std::string(info.param.Name); });

// A name that gives no moment of its readings: read, its lines and its history reading would
// stand under a date made up, and it would take the rise of the differential values from the
// picture after it. It is set aside with a warning that names it, and the camera's next picture
// is read as if it had never been there.
class NameWithoutATime : public CycleDamage, public ::testing::WithParamInterface<const char*> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.UseHistory = true;
        OSMRoot.OSMLocations[2].OutputDefinition = "%sDate% %Time% %Pr-B%";
    }
    static camsim::demo::Readings Wind(int speed) {
        camsim::demo::Readings r;
        r.WindSpeed = speed;
        return r;
    }
    // The output folder's files and the base folder's archives.
    std::vector<std::string> WrittenFiles() {
        std::vector<std::string> names = dir.Names("out");
        for (const std::string& name : dir.Names())
            if (name.find("Observations") != std::string::npos) names.push_back(name);
        return names;
    }
};

TEST_P(NameWithoutATime, IsSetAsideAndTheNextPictureTakesItsRise) {
    const std::string name = GetParam();
    StoreAndLoadProfile();
    Drop("20190504_132000", "EST", Wind(3));
    Tick();
    ASSERT_EQ(Out("out/beach.txt"), "20190504 13:20 30\n") << Log();

    const Picture p = camsim::DrawConsole(camsim::demo::Cells(Wind(7)), camsim::ConsoleLook{});
    ASSERT_TRUE(SaveJpegFile(p, dir / ("in/" + name)).Ok);
    Tick();
    EXPECT_EQ(InputFiles(), std::vector<std::string>{name + ".bad"}) << Log();
    const std::vector<std::string> log = Lines(Log());
    const auto warning = std::find_if(log.begin(), log.end(), [&](const std::string& l) {
        return l.find("WARNING: ") != std::string::npos && l.find(name) != std::string::npos;
    });
    ASSERT_NE(warning, log.end()) << Log();
    EXPECT_NE(warning->find("holds no reading time"), std::string::npos) << *warning;
    EXPECT_NE(window.Status.find(name), std::string::npos) << window.Status;

    Drop("20190504_132500", "EST", Wind(7));
    Tick();
    EXPECT_EQ(Out("out/beach.txt"), "20190504 13:20 30\n20190504 13:25 40\n") << Log();
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 2u);
    EXPECT_EQ(WrittenFiles(), (std::vector<std::string>{"beach.txt", "home_20190504.txt",
                                                        "Beach-Observations_2019-05.txt",
                                                        "Home-Observations_2019-05.txt"}));
    for (int L = 1; L <= 2; ++L)
        EXPECT_EQ(OSMRoot.OSMLocations[L].History->EntryCnt, 2) << L;
    EXPECT_EQ(Count(ReadText(dir / "history.txt"), "1800-"), 0u);
}

TEST_F(NameWithoutATime, ManyNeverHoldTheCamerasPictureBack) {
    StoreAndLoadProfile();
    const auto undated = [&](const std::string& tag) {
        std::vector<std::string> names;
        for (int i = 0; i < 11; ++i) {
            names.push_back("zqread-" + tag + std::to_string(i) + ".jpg");
            WriteText(dir / ("in/" + names.back()), "not the camera's");
        }
        return names;
    };
    // Dropped with the camera's picture, or ahead of it: set aside in the step that reads it.
    undated("roof");
    Drop("20190504_132000", "EST", Wind(3));
    Tick();
    EXPECT_EQ(Out("out/beach.txt"), "20190504 13:20 30\n") << Log();
    EXPECT_EQ(InputFiles().size(), 11u);
    for (const std::string& name : InputFiles())
        EXPECT_TRUE(name.ends_with(".bad")) << name;

    const std::vector<std::string> alone = undated("yard");
    Tick();
    for (const std::string& name : alone)
        EXPECT_TRUE(Exists(dir / ("in/" + name + ".bad"))) << name;
    undated("shed");
    Drop("20190504_132500", "EST", Wind(7));
    Tick();
    EXPECT_EQ(Out("out/beach.txt"), "20190504 13:20 30\n20190504 13:25 40\n") << Log();
    EXPECT_EQ(InputFiles().size(), 33u);
    EXPECT_EQ(Count(Log(), "holds no reading time"), 33u);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameWithoutATime,
    ::testing::Values("zqread-20191304_120000EST.jpg", // month 13
                      "zqread-20191300_120000EST.jpg", // month 0
                      "zqread-20190431_120000EST.jpg", // 31 April
                      "zqread-20190229_120000EST.jpg", // 29 February of a common year
                      "zqread-20190500_120000EST.jpg", // day 0
                      "zqread-18991231_120000EST.jpg", // before 1901
                      "zqread-20261315_250000EST.jpg", // month 13, hour 25
                      "zqread-20190504_240000EST.jpg", // hour 24
                      "zqread-20190504_126000EST.jpg", // minute 60
                      "zqread-2019O504_120000EST.jpg", // a letter among the digits
                      "zqread.jpg", "zqreadXYZ.jpg"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name;
        for (const char c : std::string(info.param))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The last moments each part of a name can give are read (guards).
TEST_F(CycleDamage, TheLastDayAndMinuteANameCanGiveAreRead) {
    OSMRoot.OSMLocations[1].OutputFileName = "home.txt";
    OSMRoot.OSMLocations[1].OutputDefinition = "%Date% %Time%";
    StoreAndLoadProfile();
    for (const char* name : {"zqread-20200229_235900EST.jpg", "zqread-19010101_000000EST.jpg",
                             "zqread-20191231_235900EST.jpg"}) {
        const Picture p = camsim::DrawConsole(camsim::demo::Cells({}), camsim::ConsoleLook{});
        ASSERT_TRUE(SaveJpegFile(p, dir / (std::string("in/") + name)).Ok);
    }
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(Out("out/home.txt"), "1901-01-01 00:00\n2019-12-31 23:59\n2020-02-29 23:59\n")
        << Log();
    EXPECT_EQ(InputFiles(), std::vector<std::string>{});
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

class UnfinishedPicture : public CameraPicture, public ::testing::WithParamInterface<Writing> {};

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
    EXPECT_EQ(LeftLines(), w.ReadOnTick > 1 ? 1u : 0u) << "one line for the picture, not a tick";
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

// An upload over a network share gives the file its whole length first, as zeros, and then
// fills it in pieces, in order or not; a piece lands before a tick or during its pause. Its
// first bytes say nothing while it changes, nor while they are still zeros. Encoded with Huffman
// tables fitted to it, the zeros between its pieces decode as empty blocks, not as broken data:
// the decoder then skips what is left of them before the end marker.
struct Fill {
    int Tick;
    bool InPause;
    double From, To; // the share of the picture's bytes that lands
};

struct Filling {
    const char* Name;
    std::vector<Fill> Fills;
    int ReadOnTick;
};

void PrintTo(const Filling& f, std::ostream* os) {
    *os << f.Name;
}

class SizedWriter {
public:
    // The file has its whole length, all zeros, from the start.
    SizedWriter(std::string path, std::vector<uint8_t> bytes)
        : path_(std::move(path)), bytes_(std::move(bytes)) {
        WriteBytes(path_, std::vector<uint8_t>(bytes_.size(), 0));
        Stamp();
    }
    void Fill(double from, double to) {
        const auto at = [&](double share) {
            return static_cast<std::size_t>(share * static_cast<double>(bytes_.size()));
        };
        std::fstream out(path_, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(at(from)));
        out.write(reinterpret_cast<const char*>(bytes_.data() + at(from)),
                  static_cast<std::streamsize>(at(to) - at(from)));
        out.close();
        Stamp();
    }

private:
    void Stamp() {
        stamp_ += std::chrono::seconds(1);
        std::filesystem::last_write_time(path_, stamp_);
    }
    std::string path_;
    std::vector<uint8_t> bytes_;
    std::filesystem::file_time_type stamp_ = std::filesystem::file_time_type::clock::now();
};

class SizedPicture : public CameraPicture,
                     public ::testing::WithParamInterface<std::tuple<Filling, Tables>> {};

TEST_P(SizedPicture, IsReadOnceFilledAndGivesTheLineOfTheWholePicture) {
    const Filling& f = std::get<0>(GetParam());
    const std::string path = (dir / "in/zqread20190504_132400EST.jpg");
    SizedWriter upload(path, Bytes(std::get<1>(GetParam())));
    int tick = 0;
    duringPause = [&] {
        for (const Fill& piece : f.Fills)
            if (piece.Tick == tick && piece.InPause) upload.Fill(piece.From, piece.To);
    };
    int readOn = 0;
    for (tick = 1; tick <= 6; ++tick) {
        for (const Fill& piece : f.Fills)
            if (piece.Tick == tick && !piece.InPause) upload.Fill(piece.From, piece.To);
        TickAfterFiveSeconds();
        if (readOn == 0 && Lines(Out("out/home_20190504.txt")).size() > 1) readOn = tick;
        if (tick < f.ReadOnTick) {
            EXPECT_TRUE(Exists(path)) << "tick " << tick << "\n" << Log();
        }
    }
    EXPECT_FALSE(Exists(path + ".bad")) << Log();
    EXPECT_EQ(readOn, f.ReadOnTick) << Log();
    const std::vector<std::string> lines = Lines(Out("out/home_20190504.txt"));
    ASSERT_EQ(lines.size(), 2u) << Log();
    EXPECT_EQ(lines[1], whole[0]);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(LeftLines(), 1u) << "one line for the picture, not a tick";
}

INSTANTIATE_TEST_SUITE_P(
    Share, SizedPicture,
    ::testing::Combine(::testing::Values(
                           // Filled from its end over eight seconds, a piece in every pause.
                           Filling{"FilledFromTheEnd",
                                   {{1, false, 0.75, 1.0},
                                    {1, true, 0.5, 0.75},
                                    {2, true, 0.25, 0.5},
                                    {3, true, 0, 0.25}},
                                   4},
                           // Its writer pauses longer than the cycle does: a tick finds it
                           // unchanged, begun with zeros.
                           Filling{"FilledFromTheEndWithLongerPauses",
                                   {{1, false, 0.5, 1.0}, {3, false, 0, 0.5}},
                                   3},
                           Filling{"FilledOutOfOrder",
                                   {{1, false, 0.4, 0.6},
                                    {1, true, 0.8, 1.0},
                                    {2, false, 0, 0.2},
                                    {2, true, 0.2, 0.4},
                                    {3, false, 0.6, 0.8}},
                                   3},
                           // Filled in order it begins as a picture and ends in zeros (a guard).
                           Filling{"FilledInOrder", {{1, false, 0, 0.5}, {2, false, 0.5, 1.0}}, 2},
                           // Its first and last bytes land first: it looks whole, and only the
                           // decoder finds the zeros between them.
                           Filling{"FirstAndLastPiecesFirst",
                                   {{1, false, 0, 0.25},
                                    {1, false, 0.75, 1.0},
                                    {2, false, 0.25, 0.5},
                                    {3, false, 0.5, 0.75}},
                                   3},
                           Filling{"FirstAndLastPiecesFirstThenTheMiddleSecondsLater",
                                   {{1, false, 0, 0.1},
                                    {1, true, 0.9, 1.0},
                                    {2, true, 0.1, 0.5},
                                    {4, false, 0.5, 0.9}},
                                   4}),
                       ::testing::Values(Tables::Standard, Tables::Fitted)),
    [](const ::testing::TestParamInfo<std::tuple<Filling, Tables>>& info) {
        return std::string(std::get<0>(info.param).Name) +
               (std::get<1>(info.param) == Tables::Fitted ? "WithFittedTables" : "");
    });

// An upload that stalls with its picture cut short of its end marker. The picture is left in
// place while its last change is less than a minute old, and the picture behind it waits; then
// it is read whole if its writer finished, or as it stands (or set aside) if it did not. A file
// that no writer can make a picture of is set aside at once.
enum class Then { TicksOn, Finishes, FinishesInThePause };
// Read whole, read as it stands (cut short, or damaged within), or set aside.
enum class Outcome { Whole, Cut, Damaged, SetAside };
// What the file holds when the cycle meets it.
enum class Holds {
    CutPicture,  // the picture's first 3/5
    CutInHeader, // its first 40 bytes, where it cannot be decoded
    Nothing,     // an empty file: an upload that has not begun
    MarkerByte,  // the start marker's first byte alone
    Png,         // a PNG under a picture's name
    RandomBytes,
    OtherByte,    // one byte that no JPEG begins with
    Zeros,        // the picture's length, all zeros: sized, never filled
    ZerosThenEnd, // sized and filled from its end, up to its last half
    ZerosBetween  // sized, its first and last quarters filled: whole to look at, not to decode
};

struct Stall {
    const char* Name;
    Holds Content;
    std::chrono::seconds Modified; // its modification time, against the file system's clock
    std::chrono::seconds PutBack;  // the file system's clock put back by this after the first tick
    int Waits;                     // ticks, five seconds apart, it is left for
    Then After;
    Outcome Is;
};

void PrintTo(const Stall& s, std::ostream* os) {
    *os << s.Name;
}

std::vector<uint8_t> Content(Holds h, const std::vector<uint8_t>& picture) {
    switch (h) {
    case Holds::CutPicture:
        return {picture.begin(),
                picture.begin() + static_cast<std::ptrdiff_t>(picture.size() * 3 / 5)};
    case Holds::CutInHeader:
        return {picture.begin(), picture.begin() + 40};
    case Holds::Nothing:
        return {};
    case Holds::MarkerByte:
        return {0xFF};
    case Holds::Png: {
        std::vector<uint8_t> png = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0,
                                    0,    0,    13,  'I', 'H',  'D',  'R',  0,    0,
                                    2,    0x80, 0,   0,   1,    0xE0, 8,    2};
        png.resize(2000, 0x5A);
        return png;
    }
    case Holds::RandomBytes: {
        // The seed's bytes begin 7D 57, not as a JPEG does.
        std::mt19937 random(20190504);
        std::vector<uint8_t> bytes(2000);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        return bytes;
    }
    case Holds::OtherByte:
        return {'G'};
    case Holds::Zeros:
        return std::vector<uint8_t>(picture.size(), 0);
    case Holds::ZerosBetween: {
        std::vector<uint8_t> bytes(picture.size(), 0);
        const auto quarter = static_cast<std::ptrdiff_t>(picture.size() / 4);
        std::copy(picture.begin(), picture.begin() + quarter, bytes.begin());
        std::copy(picture.end() - quarter, picture.end(), bytes.end() - quarter);
        return bytes;
    }
    case Holds::ZerosThenEnd: {
        std::vector<uint8_t> bytes(picture.size(), 0);
        std::copy(picture.begin() + static_cast<std::ptrdiff_t>(picture.size() / 2), picture.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(picture.size() / 2));
        return bytes;
    }
    }
    return {};
}

// The reason a file that waits is said to be left for.
std::string LeftFor(Holds h) {
    switch (h) {
    case Holds::Nothing:
        return "it is empty";
    case Holds::Zeros:
    case Holds::ZerosThenEnd:
        return "its first bytes are zeros, not yet written";
    case Holds::ZerosBetween:
        return "the decoder finds it damaged: Corrupt JPEG data: premature end of data segment";
    default:
        return "its data ends before the picture's end marker";
    }
}

class StalledPicture : public CameraPicture, public ::testing::WithParamInterface<Stall> {};

TEST_P(StalledPicture, IsWaitedForAMinuteWithThePicturesBehindIt) {
    const Stall& c = GetParam();
    const std::vector<uint8_t> bytes = Bytes();
    const std::vector<uint8_t> content = Content(c.Content, bytes);
    const std::string path = dir / "in/zqread20190504_132400EST.jpg";
    WriteBytes(path, content);
    std::filesystem::last_write_time(path, FileNow() + c.Modified);
    const std::string later = Drop("20190504_132900", "EST", readings);
    const auto finish = [&] {
        WriteBytes(path, bytes);
        std::filesystem::last_write_time(path, FileNow());
    };
    const auto lines = [&] { return Lines(Out("out/home_20190504.txt")); };
    const std::size_t linesBefore = lines().size();

    for (int tick = 1; tick <= c.Waits; ++tick) {
        TickAfterFiveSeconds();
        EXPECT_TRUE(Exists(path)) << "tick " << tick;
        EXPECT_TRUE(Exists(later)) << "taken before the older picture, tick " << tick;
        EXPECT_EQ(lines().size(), linesBefore) << "tick " << tick;
        if (tick == 1) fileClockAhead -= c.PutBack;
    }
    if (c.After == Then::Finishes) finish();
    if (c.After == Then::FinishesInThePause) {
        // Its quiet minute is over, but it changes while the cycle looks: it is still written.
        duringPause = finish;
        TickAfterFiveSeconds();
        duringPause = nullptr;
        EXPECT_TRUE(Exists(path));
        EXPECT_EQ(lines().size(), linesBefore);
    }
    EXPECT_EQ(LeftLines(), c.Waits > 0 ? 1u : 0u) << "one line for the picture, not a tick";
    if (c.Waits > 0) {
        EXPECT_EQ(Count(Log(), "is still being written (" + LeftFor(c.Content) + ")"), 1u) << Log();
    }

    TickAfterFiveSeconds();
    EXPECT_FALSE(Exists(path)) << Log();
    EXPECT_TRUE(Exists(later)) << "one picture a tick";
    EXPECT_EQ(Exists(path + ".bad"), c.Is == Outcome::SetAside);
    EXPECT_EQ(Count(Log(), "Premature end"), c.Is == Outcome::Cut ? 1u : 0u) << Log();
    EXPECT_EQ(Count(Log(), "LoadJpg(); " + path + ": Corrupt JPEG data"),
              c.Is == Outcome::Damaged ? 1u : 0u)
        << Log();
    const std::vector<std::string> read = lines();
    if (c.Is == Outcome::SetAside) {
        EXPECT_EQ(read.size(), linesBefore);
        EXPECT_NE(window.Status.find("Set aside"), std::string::npos) << window.Status;
    } else {
        ASSERT_EQ(read.size(), linesBefore + 1) << Log();
        EXPECT_EQ(read.back() == whole[0], c.Is == Outcome::Whole) << read.back();
    }

    TickAfterFiveSeconds();
    EXPECT_FALSE(Exists(later));
    EXPECT_EQ(lines().back(), whole[0]);
    EXPECT_EQ(LeftLines(), c.Waits > 0 ? 1u : 0u);
    EXPECT_EQ(Count(Log(), "has held up"), 0u) << "a minute's wait is no hold-up to warn of";
}

INSTANTIATE_TEST_SUITE_P(
    Upload, StalledPicture,
    ::testing::Values(
        // Changed at the clock's now, it is a minute old on the twelfth tick.
        Stall{"ReadAsItStandsAfterAMinute", Holds::CutPicture, 0s, 0s, 11, Then::TicksOn,
              Outcome::Cut},
        Stall{"SetAsideAfterAMinute", Holds::CutInHeader, 0s, 0s, 11, Then::TicksOn,
              Outcome::SetAside},
        Stall{"FinishedDuringTheWaitIsReadWhole", Holds::CutPicture, 0s, 0s, 6, Then::Finishes,
              Outcome::Whole},
        Stall{"FinishedAfterAMinuteWhileLookedAt", Holds::CutPicture, 0s, 0s, 11,
              Then::FinishesInThePause, Outcome::Whole},
        // Changed before the program looked: nothing to wait for.
        Stall{"AMinuteOldWhenFound", Holds::CutPicture, -61s, 0s, 0, Then::TicksOn, Outcome::Cut},
        // The clock was put back: a time an hour ahead counts from when the cycle saw it.
        Stall{"ChangedAheadOfTheClock", Holds::CutPicture, 3600s, 0s, 12, Then::TicksOn,
              Outcome::Cut},
        Stall{"SetAsideWhenChangedAheadOfTheClock", Holds::CutInHeader, 3600s, 0s, 12,
              Then::TicksOn, Outcome::SetAside},
        // The clock put back by an hour while the picture waits (a time server correcting a
        // fast clock) stretches the wait by nothing: it is measured in the program's own time.
        Stall{"ClockPutBackWhileItWaits", Holds::CutPicture, 0s, 3600s, 11, Then::TicksOn,
              Outcome::Cut},
        Stall{"SetAsideWhenTheClockIsPutBackWhileItWaits", Holds::CutInHeader, 0s, 3600s, 11,
              Then::TicksOn, Outcome::SetAside},
        // An upload that has not begun, or has only begun its start marker, may still become a
        // picture: it is waited for (guards).
        Stall{"AnEmptyFileIsWaitedFor", Holds::Nothing, 0s, 0s, 11, Then::TicksOn,
              Outcome::SetAside},
        Stall{"TheMarkersFirstByteIsWaitedFor", Holds::MarkerByte, 0s, 0s, 11, Then::TicksOn,
              Outcome::SetAside},
        // Sized before it is filled, its start not yet written: waited for, then set aside by
        // what the decoder says of it.
        Stall{"ZerosAreWaitedFor", Holds::Zeros, 0s, 0s, 11, Then::TicksOn, Outcome::SetAside},
        Stall{"ZerosBeforeItsEndAreWaitedFor", Holds::ZerosThenEnd, 0s, 0s, 11, Then::TicksOn,
              Outcome::SetAside},
        Stall{"ZerosFilledDuringTheWaitAreReadWhole", Holds::ZerosThenEnd, 0s, 0s, 6,
              Then::Finishes, Outcome::Whole},
        // Whole to look at, damaged to the decoder: waited for as a picture cut short is, and
        // read as it stands once a minute passes without a change.
        Stall{"DamagedIsReadAsItStandsAfterAMinute", Holds::ZerosBetween, 0s, 0s, 11, Then::TicksOn,
              Outcome::Damaged},
        Stall{"DamagedFilledDuringTheWaitIsReadWhole", Holds::ZerosBetween, 0s, 0s, 6,
              Then::Finishes, Outcome::Whole},
        Stall{"DamagedFinishedAfterAMinuteWhileLookedAt", Holds::ZerosBetween, 0s, 0s, 11,
              Then::FinishesInThePause, Outcome::Whole},
        Stall{"DamagedAMinuteOldWhenFoundIsReadAtOnce", Holds::ZerosBetween, -61s, 0s, 0,
              Then::TicksOn, Outcome::Damaged},
        Stall{"DamagedWhenChangedAheadOfTheClock", Holds::ZerosBetween, 3600s, 0s, 12,
              Then::TicksOn, Outcome::Damaged},
        // What does not begin as a JPEG does never becomes one: set aside at once.
        Stall{"APngIsSetAsideAtOnce", Holds::Png, 0s, 0s, 0, Then::TicksOn, Outcome::SetAside},
        Stall{"RandomBytesAreSetAsideAtOnce", Holds::RandomBytes, 0s, 0s, 0, Then::TicksOn,
              Outcome::SetAside},
        Stall{"OneOtherByteIsSetAsideAtOnce", Holds::OtherByte, 0s, 0s, 0, Then::TicksOn,
              Outcome::SetAside}),
    [](const ::testing::TestParamInfo<Stall>& info) { return std::string(info.param.Name); });

bool CanOpen(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// A picture the program may not read is set aside (or, in a folder where it cannot be renamed,
// passed over) on the tick that finds it, with the system's reason; the picture behind it is
// read on the next tick.
TEST_F(CameraPicture, APictureThatCannotBeOpenedIsSetAsideAtOnceWithTheReason) {
    for (const bool folderWritable : {true, false}) {
        SCOPED_TRACE(folderWritable ? "set aside" : "passed over");
        const std::string name =
            folderWritable ? "zqread20190504_132400EST.jpg" : "zqread20190504_132500EST.jpg";
        const std::string path = dir / ("in/" + name);
        WriteBytes(path, Bytes());
        const std::string behind = Drop("20190504_132900", "EST", readings);
        const std::size_t linesBefore = Lines(Out("out/home_20190504.txt")).size();
        std::filesystem::permissions(path, std::filesystem::perms::none);
        const PermissionsApply apply;
        if (CanOpen(path)) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
            GTEST_SKIP() << "permissions do not stop this process's reads, capabilities lowered "
                            "or not: the path is not reached";
        }
        if (!folderWritable)
            std::filesystem::permissions(dir / "in", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
        TickAfterFiveSeconds();
        std::filesystem::permissions(dir / "in", std::filesystem::perms::owner_all);
        EXPECT_EQ(Exists(path + ".bad"), folderWritable) << Log();
        EXPECT_EQ(Exists(path), !folderWritable);
        const std::string said = folderWritable ? "Set aside " : "passed over from now on";
        const std::vector<std::string> log = Lines(Log());
        const auto line = std::find_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(said) != std::string::npos && l.find(name) != std::string::npos;
        });
        ASSERT_NE(line, log.end()) << Log();
        EXPECT_NE(line->find("cannot be opened: Permission denied"), std::string::npos) << *line;
        EXPECT_NE(window.Status.find("cannot be opened"), std::string::npos) << window.Status;
        EXPECT_EQ(Count(Log(), "is still being written"), 0u) << Log();

        TickAfterFiveSeconds();
        EXPECT_FALSE(Exists(behind)) << "the picture behind it waits for nothing\n" << Log();
        EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), linesBefore + 1);
        if (!folderWritable) {
            // Passed over, it is not met again.
            Drop("20190504_133400", "EST", readings);
            TickAfterFiveSeconds();
            EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), linesBefore + 2);
            EXPECT_EQ(Count(Log(), name), 1u) << Log();
        }
        std::filesystem::permissions(path + (folderWritable ? ".bad" : ""),
                                     std::filesystem::perms::owner_all);
    }
}

// A sparse file named like a picture that begins and ends as a JPEG does: it takes no room on
// the disk, whatever its size.
void WriteSparsePicture(const std::string& path, std::uintmax_t size) {
    WriteBytes(path, {0xFF, 0xD8});
    std::filesystem::resize_file(path, size);
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(size - 2));
    out.write("\xFF\xD9", 2);
}

struct HugeFile {
    const char* Name;
    std::uintmax_t Size;
    bool TooLarge;
};

void PrintTo(const HugeFile& h, std::ostream* os) {
    *os << h.Name;
}

class HugePicture : public CameraPicture, public ::testing::WithParamInterface<HugeFile> {};

// A file far larger than any picture is set aside by its size, unread, on the tick that finds
// it; the picture behind it is read on the next.
TEST_P(HugePicture, IsSetAsideByItsSizeUnread) {
    const HugeFile& h = GetParam();
    const std::string name = "zqread20190504_132400EST.jpg";
    const std::string path = dir / ("in/" + name);
    WriteSparsePicture(path, h.Size);
    std::filesystem::last_write_time(path, FileNow() - 120s);
    const std::string behind = Drop("20190504_132900", "EST", readings);

    TickAfterFiveSeconds();
    EXPECT_TRUE(Exists(path + ".bad")) << Log();
    EXPECT_TRUE(Exists(behind));
    const std::vector<std::string> log = Lines(Log());
    const auto line = std::find_if(log.begin(), log.end(), [&](const std::string& l) {
        return l.find("Set aside ") != std::string::npos && l.find(name) != std::string::npos;
    });
    ASSERT_NE(line, log.end()) << Log();
    EXPECT_NE(line->find("WARNING: "), std::string::npos) << *line;
    const std::string bySize = "it is " + std::to_string(h.Size) + " bytes";
    EXPECT_EQ(line->find(bySize) != std::string::npos, h.TooLarge) << *line;
    EXPECT_EQ(line->find("not a readable picture") != std::string::npos, !h.TooLarge) << *line;

    TickAfterFiveSeconds();
    EXPECT_FALSE(Exists(behind)) << Log();
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")), std::vector<std::string>(2, whole[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HugePicture,
    ::testing::Values(HugeFile{"SixGigabytes", 6ull << 30, true},
                      HugeFile{"OneByteTooMany", MaxJpegFileBytes + 1, true},
                      // The largest file read is read, and what it holds judged (a guard).
                      HugeFile{"TheLargestRead", MaxJpegFileBytes, false}),
    [](const ::testing::TestParamInfo<HugeFile>& info) { return std::string(info.param.Name); });

// A picture its writer keeps changing is waited for as long as it changes; once it has held up
// the pictures behind it for a minute the log says so, once.
TEST_F(CameraPicture, APictureThatKeepsChangingIsWarnedOfOnceAfterAMinute) {
    const std::string name = "zqread20190504_132400EST.jpg";
    const std::string path = dir / ("in/" + name);
    PieceWriter camera(path, Bytes());
    const std::string behind[] = {Drop("20190504_132900", "EST", readings),
                                  Drop("20190504_133400", "EST", readings)};
    const auto warnings = [&] { return Count(Log(), "has held up the pictures behind it"); };
    const auto lines = [&] { return Lines(Out("out/home_20190504.txt")); };
    // A twentieth more of it lands in every pause: it changes on every tick.
    int tick = 0;
    camera.Write(0.05);
    duringPause = [&] { camera.Write(0.05 * (tick + 1)); };
    for (tick = 1; tick <= 16; ++tick) {
        TickAfterFiveSeconds();
        EXPECT_TRUE(Exists(path)) << "tick " << tick;
        for (const std::string& b : behind)
            EXPECT_TRUE(Exists(b)) << "tick " << tick;
        // Seen first on the first tick, it has held them up for a minute on the thirteenth.
        EXPECT_EQ(warnings(), tick < 13 ? 0u : 1u) << "tick " << tick << "\n" << Log();
    }
    EXPECT_EQ(lines().size(), 1u);
    const std::vector<std::string> log = Lines(Log());
    const auto warning = std::find_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("has held up the pictures behind it") != std::string::npos;
    });
    ASSERT_NE(warning, log.end());
    EXPECT_NE(warning->find("WARNING: "), std::string::npos) << *warning;
    EXPECT_NE(warning->find(name), std::string::npos) << *warning;
    EXPECT_NE(warning->find("2 pictures wait behind it"), std::string::npos) << *warning;
    EXPECT_EQ(LeftLines(), 1u) << "one debug line for the picture, not a tick";

    duringPause = nullptr;
    camera.Write(1.0);
    for (int i = 0; i < 3; ++i)
        TickAfterFiveSeconds();
    EXPECT_EQ(lines(), std::vector<std::string>(4, whole[0])) << Log();
    EXPECT_EQ(InputFiles(), std::vector<std::string>{});
    EXPECT_EQ(warnings(), 1u);
}

} // namespace
