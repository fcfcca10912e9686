// The demo's hand-written profile: it is read whole, the program's rewrite leaves it exactly as
// written, and it reads the camera simulator's console.
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "model/jpegio.h"
#include "model/ocrmeasure.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "profilereadfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string DemoProfile = std::string(DALMIR_SOURCE_DIR) + "/demo/dalmir.ini";

class DemoProfileTest : public ProfileReadTest {
protected:
    void SetUp() override {
        ProfileReadTest::SetUp();
        std::filesystem::copy_file(DemoProfile, dir.File("dalmir.ini"));
        original = dir.Read("dalmir.ini");
        ASSERT_FALSE(original.empty());
    }
    void TearDown() override {
        Img = Picture{};
        Jpg = Picture{};
        Avg = 0;
        ProfileReadTest::TearDown();
    }
    std::string original;
};

TEST_F(DemoProfileTest, IsReadWholeAndRewrittenUnchanged) {
    const auto r = LoadOSMProfile(dir.Str());
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.SkippedLines, 0);
    EXPECT_TRUE(r.Message.empty()) << r.Message;
    ASSERT_TRUE(WriteOSMProfile(OSMRoot, dir.Str()));
    EXPECT_EQ(dir.Read("dalmir.ini"), original);
    EXPECT_TRUE(dir.Exists("history.txt"));

    EXPECT_EQ(OSMRoot.InputPath, "./input/");
    EXPECT_EQ(OSMRoot.OutputPath, "./output/");
    EXPECT_EQ(OSMRoot.SkyPath, "./sky/");
    ASSERT_EQ(OSMRoot.LocationsCnt, 1);
    std::vector<std::string> names;
    for (int v = 1; v <= Loc(1).ValuesCnt; ++v)
        names.push_back(Val(1, v).Name.str());
    EXPECT_EQ(names, std::vector<std::string>({"Te-A", "RH-A", "BP-A", "WS-A", "WB-A", "DP-A",
                                               "Hx-A", "WC-A", "Obs-A"}));
    EXPECT_TRUE(Val(1, 9).Sky);
}

// The lit pattern of a character as the value scan measures it; -1 when it cannot be measured.
int MeasurePattern(int L, int V, int C) {
    const OSMCharacterType& ch = OSMRoot.OSMLocations[L].OSMValues[V].OSMChars[C];
    if (!ScanOSMControl(L, V, C)) return -1;
    int pattern = 0;
    for (int s = 1; s <= ch.SegCnt; ++s) {
        const auto lit = ScanOSMSegment(L, V, C, s);
        if (!lit) return -1;
        pattern += *lit;
    }
    return pattern;
}

std::string ReadValue(int L, int V) {
    const OSMValueType& v = OSMRoot.OSMLocations[L].OSMValues[V];
    std::string text;
    for (int c = 1; c <= v.CharsCnt; ++c) {
        const int pattern = MeasurePattern(L, V, c);
        const OSMCharacterType& ch = v.OSMChars[c];
        int i = 1;
        while (i <= ch.ValidCnt && ch.OSMValidMaps[i].Value != pattern)
            ++i;
        if (pattern < 0 || i > ch.ValidCnt)
            return "<pattern " + std::to_string(pattern) + " at character " + std::to_string(c) +
                   ">";
        text += ch.OSMValidMaps[i].Output;
    }
    return text;
}

TEST_F(DemoProfileTest, ReadsTheSimulatedConsole) {
    ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
    const camsim::demo::Readings readings[] = {
        {}, {-12.3, 100, 987.6, 0, 5}, {-0.4, 7, 1040.0, 123, 359}};
    for (const auto& r : readings) {
        camsim::ConsoleLook look;
        look.Contrast = 0.5;
        look.Noise = 6;
        std::vector<uint8_t> jpeg;
        ASSERT_TRUE(EncodeJpeg(camsim::DrawConsole(camsim::demo::Cells(r), look), jpeg));
        Picture picture;
        ASSERT_TRUE(DecodeJpeg(jpeg.data(), jpeg.size(), picture));
        Img = picture;
        Jpg = picture;
        Avg = 0;

        std::vector<std::string> shown = camsim::demo::DisplayTexts(r);
        for (std::string& t : shown)
            t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
        std::vector<std::string> read;
        for (int v = 1; v <= 5; ++v)
            read.push_back(ReadValue(1, v));
        EXPECT_EQ(read, shown) << "temperature " << r.Temperature;
    }
}

} // namespace
