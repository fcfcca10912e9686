// A camera's picture with a flaw, dropped into the input folder and met by the cycle's ticks: a
// picture that decodes whole, whatever stray bytes it carries between its parts or after its
// end and whatever its headers draw a warning for, gives its line on the tick that finds it and
// the picture behind it is read on the next; one whose data end early or are broken within is
// left for its writer, with the reason said once, and read whole once it is finished. So is one
// encoded with Huffman tables fitted to it whose data are still zeros after its first part: the
// decoder reads the zeros as empty blocks and then skips what is left before the end marker.
#include "camerafixture.h"
#include "shared/jpegflaws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace cycletest;
using namespace jpegflaws;

namespace {

class FlawedPicture : public CameraPicture, public ::testing::WithParamInterface<Flaw> {
protected:
    FlawedPicture() : CameraPicture(Start{.TimedLines = true, .WholePictureRead = false}) {}
};

// The line the clean picture of 13:24 gives, and the clean picture behind it.
const char* const WholeLine = "13:24,214,64,10083,7,135";
const char* const BehindLine = "13:29,214,64,10083,7,135";

TEST_P(FlawedPicture, IsReadAtOnceWhenWholeAndWaitedForOnlyWhileUnfinished) {
    const Flaw& f = GetParam();
    const std::vector<uint8_t> clean = Bytes();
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
    ExpectBothWaitThreeTicks(path, behind);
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
    std::filesystem::last_write_time(path, FileNow());
    TickAfterFiveSeconds();
    EXPECT_FALSE(Exists(path)) << Log();
    EXPECT_EQ(HomeLines(), std::vector<std::string>{WholeLine}) << Log();
    TickAfterFiveSeconds();
    EXPECT_EQ(HomeLines(), (std::vector<std::string>{WholeLine, BehindLine}));
    EXPECT_EQ(Count(Log(), "LoadJpg(); " + path), 0u) << "read whole: nothing to complain of";
}

INSTANTIATE_TEST_SUITE_P(Complaints, FlawedPicture, ::testing::ValuesIn(Flaws()), FlawName);

// A picture sized before it is filled, its first part and its end marker written, zeros between.
struct ZeroFill {
    const char* Name;
    Tables EncodedWith;
    double From; // the zeros stand from this share of its bytes up to its last two
    const char* DecoderSays;
};

void PrintTo(const ZeroFill& z, std::ostream* os) {
    *os << z.Name;
}

class ZeroFilledPicture : public CameraPicture, public ::testing::WithParamInterface<ZeroFill> {
protected:
    ZeroFilledPicture() : CameraPicture(Start{.TimedLines = true, .WholePictureRead = false}) {}
    // The picture with its zeros still standing, and the one behind it.
    void DropBoth() {
        clean = Bytes(GetParam().EncodedWith);
        std::vector<uint8_t> sized = clean;
        std::fill(sized.begin() + static_cast<std::ptrdiff_t>(GetParam().From *
                                                              static_cast<double>(sized.size())),
                  sized.end() - 2, 0);
        WriteBytes(path, sized);
        behind = Drop("20190504_132900", "EST", readings);
    }
    std::vector<uint8_t> clean;
    const std::string path = dir / "in/zqread20190504_132400EST.jpg";
    std::string behind;
};

TEST_P(ZeroFilledPicture, WaitsForItsWriterAndIsReadOnceWhole) {
    DropBoth();
    ExpectBothWaitThreeTicks(path, behind);
    EXPECT_FALSE(Exists(path + ".bad"));
    EXPECT_EQ(window.Status.find("Set aside"), std::string::npos) << window.Status;
    const std::vector<std::string> log = Lines(Log());
    const auto left = std::find_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("is still being written") != std::string::npos;
    });
    ASSERT_NE(left, log.end()) << Log();
    EXPECT_NE(left->find(path + " is still being written (the decoder finds it damaged: "),
              std::string::npos)
        << *left;
    EXPECT_NE(left->find(std::string(GetParam().DecoderSays) + ")"), std::string::npos) << *left;
    EXPECT_EQ(LeftLines(), 1u) << "said once, not on every tick";

    // Its writer fills it: the whole picture is read, then the one behind it.
    WriteBytes(path, clean);
    std::filesystem::last_write_time(path, FileNow());
    TickAfterFiveSeconds();
    EXPECT_FALSE(Exists(path)) << Log();
    EXPECT_EQ(HomeLines(), std::vector<std::string>{WholeLine}) << Log();
    TickAfterFiveSeconds();
    EXPECT_FALSE(Exists(behind));
    EXPECT_EQ(HomeLines(), (std::vector<std::string>{WholeLine, BehindLine}));
    EXPECT_EQ(Count(Log(), "LoadJpg(); " + path), 0u) << "read whole: nothing to complain of";
}

// Its writer stops: a minute after its last change it is read as it stands, with the decoder's
// complaint, as any damaged picture is.
TEST_P(ZeroFilledPicture, IsReadAsItStandsAMinuteAfterItsWriterStopped) {
    DropBoth();
    for (int tick = 1; tick <= 11; ++tick) {
        TickAfterFiveSeconds();
        EXPECT_TRUE(Exists(path)) << "tick " << tick;
    }
    TickAfterFiveSeconds();
    EXPECT_FALSE(Exists(path)) << Log();
    EXPECT_FALSE(Exists(path + ".bad"));
    EXPECT_TRUE(Exists(behind)) << "one picture a tick";
    const std::vector<std::string> lines = HomeLines();
    ASSERT_EQ(lines.size(), 1u) << Log();
    EXPECT_TRUE(lines[0].starts_with("13:24,")) << lines[0];
    const std::vector<std::string> log = Lines(Log());
    const auto said = std::find_if(log.begin(), log.end(), [&](const std::string& l) {
        return l.find("LoadJpg(); " + path + ": Corrupt JPEG data") != std::string::npos;
    });
    ASSERT_NE(said, log.end()) << Log();
    EXPECT_NE(said->find("WARNING: "), std::string::npos) << *said;
    EXPECT_NE(said->find(GetParam().DecoderSays), std::string::npos) << *said;
    TickAfterFiveSeconds();
    EXPECT_EQ(HomeLines(), (std::vector<std::string>{lines[0], BehindLine}));
}

INSTANTIATE_TEST_SUITE_P(
    Upload, ZeroFilledPicture,
    ::testing::Values(
        // Fitted tables: the zeros are read as empty blocks, up to the picture's last; the rest
        // of them the decoder skips before the end marker -- thousands of bytes, or, with only its
        // last bytes still zeros, fewer than a camera's strays, but zeros all the same.
        ZeroFill{"FittedTablesFromItsFirstQuarter", Tables::Fitted, 0.25,
                 "extraneous bytes before marker 0xd9"},
        ZeroFill{"FittedTablesFromItsMiddle", Tables::Fitted, 0.5,
                 "extraneous bytes before marker 0xd9"},
        ZeroFill{"FittedTablesFromNineTenths", Tables::Fitted, 0.9,
                 "extraneous bytes before marker 0xd9"},
        ZeroFill{"FittedTablesInItsLastThousandth", Tables::Fitted, 0.999,
                 "extraneous bytes before marker 0xd9"},
        // Standard tables: the zeros break the data off (guards).
        ZeroFill{"StandardTablesFromItsFirstQuarter", Tables::Standard, 0.25,
                 "Corrupt JPEG data: premature end of data segment"},
        ZeroFill{"StandardTablesInItsLastThousandth", Tables::Standard, 0.999,
                 "Corrupt JPEG data: premature end of data segment"}),
    [](const ::testing::TestParamInfo<ZeroFill>& info) { return std::string(info.param.Name); });

} // namespace
