// The demo's hand-written profile: it is read whole, the program's rewrite leaves it exactly as
// written, and it reads the camera simulator's console.
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "consolereadback.h"
#include "model/jpegio.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "profilereadfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The profile is copied from the source tree into each test's scratch folder, so the rewrite in
// the first test only ever changes the copy.
const std::string DemoProfile = std::string(DALMIR_SOURCE_DIR) + "/demo/dalmir.ini";

class DemoProfileTest : public ProfileReadTest {
protected:
    void SetUp() override {
        ProfileReadTest::SetUp();
        // With default options std::filesystem::copy_file throws if the target already exists, so
        // this relies on the fixture's folder not yet holding dalmir.ini.
        std::filesystem::copy_file(DemoProfile, dir.File("dalmir.ini"));
        // The text read here is the baseline that the rewrite must reproduce byte for byte; an
        // empty read would make that comparison prove nothing, hence the assertion below.
        original = dir.Read("dalmir.ini");
        ASSERT_FALSE(original.empty());
    }
    void TearDown() override {
        // Clears any picture a test showed before the base fixture tears down.
        ClearPicture();
        ProfileReadTest::TearDown();
    }
    std::string original;
};

TEST_F(DemoProfileTest, IsReadWholeAndRewrittenUnchanged) {
    const auto r = LoadOSMProfile(dir.Str());
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.SkippedLines, 0);
    EXPECT_TRUE(r.Message.empty()) << r.Message;
    // Writing the profile back also writes history.txt, checked just below.
    ASSERT_TRUE(WriteOSMProfile(OSMRoot, dir.Str()));
    EXPECT_EQ(dir.Read("dalmir.ini"), original);
    EXPECT_TRUE(dir.Exists("history.txt"));

    EXPECT_EQ(OSMRoot.InputPath, "./input/");
    EXPECT_EQ(OSMRoot.OutputPath, "./output/");
    EXPECT_EQ(OSMRoot.SkyPath, "./sky/");
    ASSERT_EQ(OSMRoot.LocationsCnt, 1);
    std::vector<std::string> names;
    // Values are numbered from 1 up to ValuesCnt inclusive.
    for (int v = 1; v <= Loc(1).ValuesCnt; ++v)
        names.push_back(Val(1, v).Name.str());
    EXPECT_EQ(names, std::vector<std::string>({"Te-A", "RH-A", "BP-A", "WS-A", "WB-A", "DP-A",
                                               "Hx-A", "WC-A", "Obs-A"}));
    EXPECT_TRUE(Val(1, 9).Sky);
}

TEST_F(DemoProfileTest, ReadsTheSimulatedConsole) {
    ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
    // A default Readings and two hand-picked sets; each is drawn, JPEG-encoded with lowered
    // contrast and added noise, then decoded and shown, so the reader works on a lossy picture
    // rather than the exact drawing.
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
        ShowPicture(picture);

        // Blank display texts are dropped, so the five values read must equal the nonblank texts,
        // in order.
        const std::vector<std::string> shown = WithoutBlanks(camsim::demo::DisplayTexts(r));
        std::vector<std::string> read;
        for (int v = 1; v <= 5; ++v)
            read.push_back(ReadValue(1, v));
        EXPECT_EQ(read, shown) << "temperature " << r.Temperature;
    }
}

} // namespace
