// The camera simulator's pictures, read back through real segment boxes.
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "camsim/simprofile.h"
#include "consolereadback.h"
#include "model/jpegio.h"
#include "model/zqmutils.h"
#include "model/zqodata.h"
#include "shared/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using camsim::Box;
using camsim::CharCell;

// The picture as the camera would deliver it: through JPEG at quality 75.
Picture ThroughJpeg(const Picture& p) {
    // Encodes and decodes so the reading sees JPEG loss. On a codec failure the EXPECTs record it,
    // but whatever back holds is still returned.
    std::vector<uint8_t> data;
    EXPECT_TRUE(EncodeJpeg(p, data));
    Picture back;
    EXPECT_TRUE(DecodeJpeg(data.data(), data.size(), back));
    return back;
}

// One text per value of location 1, in order. A failed character shows as ReadValue's "<pattern at
// character c>" text.
std::vector<std::string> ReadDemoLocation() {
    std::vector<std::string> texts;
    for (int v = 1; v <= OSMRoot.OSMLocations[1].ValuesCnt; ++v)
        texts.push_back(ReadValue(1, v));
    return texts;
}

// Each test starts from a fresh tree. It ends by releasing the tree and clearing the measured
// picture, so those shared globals do not carry into the next test.
class Simulated : public ::testing::Test {
protected:
    void SetUp() override { InitOSMRoot(OSMRoot, true); }
    void TearDown() override {
        ReleaseOSMRoot(OSMRoot);
        ClearPicture();
    }
};

// Each field is found at a fixed distance from the end of the path. The date starts 22 characters
// from the end, so a folder prefix of any length does not move the fields.
TEST(PictureName, CarriesTheTimeTailAtTheFixedPositions) {
    const std::string name = camsim::PictureName("20190504_132500", "EST");
    EXPECT_EQ(name, "zqread20190504_132500EST.jpg");
    // The reading cycle counts from the end of the full path, 1-based.
    const std::string path = "/var/cam/in/" + name;
    const std::size_t L = path.size();
    EXPECT_EQ(path.substr(L - 21 - 1, 8), "20190504");
    EXPECT_EQ(path.substr(L - 12 - 1, 4), "1325");
    EXPECT_EQ(path.substr(L - 6 - 1, 3), "EST");
    EXPECT_EQ(path.substr(L - 3 - 1), ".jpg");

    // A stamp or zone with a wrong length, a wrong separator or a non-digit or non-letter
    // character must give an empty name.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"2019050_132500", "EST"}, {"20190504-132500", "EST"}, {"20190504_1325", "EST"},
        {"20190504_132500", "ES"}, {"20190504_13250x", "EDT"}, {"20190504_132500", "E1T"}};
    for (const auto& [stamp, zone] : bad)
        EXPECT_EQ(camsim::PictureName(stamp, zone), "") << stamp << " " << zone;
}

// Two patterns are used: all seven segments (127), and the top and lower-right segments alone.
// Every pixel in a margin around the cell must be black (G 0) exactly where a lit segment's box
// covers it, and background everywhere else. Segment i is lit when bit i of the pattern is set, in
// SegmentBoxes' order. The scanned range 90..190 by 190..290 covers both the upright box and the
// turned box.
TEST(Console, LitSegmentsCoverExactlyTheLayoutBoxes) {
    for (char orientation : {'V', 'H'}) {
        for (uint8_t pattern : {uint8_t{127}, uint8_t{camsim::Top | camsim::LowerRight}}) {
            CharCell cell;
            cell.Auto = orientation == 'V' ? Box{100, 200, 140, 280} : Box{100, 200, 180, 240};
            cell.SegWidth = 5;
            cell.SegOffs = 2;
            cell.Slant = 2;
            cell.Orientation = orientation;
            cell.Pattern = pattern;
            camsim::ConsoleLook look;
            look.Contrast = 1.0;
            const Picture p = camsim::DrawConsole({cell}, look);
            const std::vector<Box> boxes = camsim::SegmentBoxes(cell);
            ASSERT_EQ(boxes.size(), 7u);
            for (int y = 190; y <= 290; ++y)
                for (int x = 90; x <= 190; ++x) {
                    bool lit = false;
                    for (std::size_t i = 0; i < boxes.size(); ++i)
                        lit |= (pattern & (1u << i)) && x >= boxes[i].X1 && x <= boxes[i].X2 &&
                               y >= boxes[i].Y1 && y <= boxes[i].Y2;
                    ASSERT_EQ(PixelAt(p, x, y).G, lit ? 0 : look.Background)
                        << orientation << " pattern " << int(pattern) << " at " << x << "," << y;
                }
        }
    }
}

// The same seed must give identical pixels, and a different seed must give different ones.
TEST(Console, SameSeedSamePicture) {
    camsim::ConsoleLook look;
    look.Noise = 8;
    const auto cells = camsim::demo::Cells({});
    EXPECT_EQ(camsim::DrawConsole(cells, look).RGB, camsim::DrawConsole(cells, look).RGB);
    camsim::ConsoleLook other = look;
    other.Seed = 2;
    EXPECT_NE(camsim::DrawConsole(cells, look).RGB, camsim::DrawConsole(cells, other).RGB);
}

// Cell d shows digit d. It is described into character d+1 of value 1, with threshold 75 and the
// digit map. Example: upright digit 0 fills 40..76 by 200..272, and its control area is 22..32 by
// 208..228. The picture passes through noise, blur and JPEG before the ten characters must read
// "0123456789".
TEST_F(Simulated, EveryDigitReadsBackInBothOrientationsAndSlants) {
    for (char orientation : {'V', 'H'})
        for (int slant : {0, 3, -2}) {
            std::vector<CharCell> cells;
            OSMValueType& v = OSMRoot.OSMLocations[1].OSMValues[1];
            v.CharsCnt = 10;
            for (int d = 0; d < 10; ++d) {
                CharCell c;
                // Upright digits side by side, turned ones one above the other;
                // each control area left of its digit.
                c.Auto = orientation == 'V' ? Box{40 + d * 60, 200, 76 + d * 60, 272}
                                            : Box{300, 15 + d * 46, 372, 51 + d * 46};
                c.SegWidth = 5;
                c.SegOffs = 2;
                c.Slant = slant;
                c.Orientation = orientation;
                c.Pattern = camsim::PatternOf(static_cast<char>('0' + d));
                cells.push_back(c);
                const Box control{c.Auto.X1 - 18, c.Auto.Y1 + 8, c.Auto.X1 - 8, c.Auto.Y1 + 28};
                ASSERT_TRUE(
                    camsim::DescribeCharacter(v.OSMChars[d + 1], c, control, 75,
                                              camsim::DemoValidMap(camsim::demo::Kind::Digit)));
            }
            camsim::ConsoleLook look;
            look.Noise = 5;
            look.Blur = 1;
            ShowPicture(ThroughJpeg(camsim::DrawConsole(cells, look)));
            EXPECT_EQ(ReadValue(1, 1), "0123456789") << orientation << " slant " << slant;
        }
}

struct LookCase {
    double Contrast, Noise, Gradient;
    int Blur;
    uint32_t Seed;
};

// Three readings, one default-constructed and two set here, are each drawn under five looks of
// falling contrast and rising noise or gradient. Each must read back as its displayed text with
// the blanks removed.
TEST_F(Simulated, DemoConsoleReadsBackDigitForDigit) {
    const LookCase looks[] = {
        {0.9, 0, 0, 0, 1},    {0.7, 4, 0, 2, 2},     {0.6, 6, 0.15, 1, 3},
        {0.5, 15, 0.1, 0, 4}, {0.35, 10, 0.3, 1, 5},
    };
    camsim::demo::Readings readings[3];
    readings[1] = {-12.3, 100, 987.6, 0, 5};
    readings[2] = {-0.4, 7, 1040.0, 123, 359};
    // The demo location is filled once at threshold 75, and all fifteen combinations are read
    // against that tree.
    camsim::FillDemoLocation(OSMRoot, 1, "Airport", 75);

    for (const LookCase& l : looks)
        for (const auto& r : readings) {
            camsim::ConsoleLook look;
            look.Contrast = l.Contrast;
            look.Noise = l.Noise;
            look.Gradient = l.Gradient;
            look.Blur = l.Blur;
            look.Seed = l.Seed;
            ShowPicture(ThroughJpeg(camsim::DrawConsole(camsim::demo::Cells(r), look)));
            EXPECT_EQ(ReadDemoLocation(), WithoutBlanks(camsim::demo::DisplayTexts(r)))
                << "contrast " << l.Contrast << " noise " << l.Noise << " gradient " << l.Gradient
                << " blur " << l.Blur << " temperature " << r.Temperature;
        }
}

TEST_F(Simulated, TooLittleContrastFailsToLightTheSegments) {
    // The check above is not vacuous: at 10% contrast nothing reaches a 75%
    // threshold, so the units digits read as unknown patterns.
    camsim::FillDemoLocation(OSMRoot, 1, "Airport", 75);
    camsim::ConsoleLook look;
    look.Contrast = 0.1;
    ShowPicture(camsim::DrawConsole(camsim::demo::Cells({}), look));
    // ReadValue stops at the first character whose pattern is not in its map. Characters 1 and 2
    // therefore read as entries of their maps, while character 3 measures pattern 0.
    EXPECT_EQ(ReadValue(1, 2), "<0 at character 3>");
}

// Temperature 100 or pressure 10000 gives no cells. The default readings display with leading
// blanks that pad each field to its width.
TEST(DemoLayout, ReadingsThatDoNotFitGiveNoCells) {
    camsim::demo::Readings hot;
    hot.Temperature = 100.0;
    EXPECT_TRUE(camsim::demo::Cells(hot).empty());
    camsim::demo::Readings high;
    high.Pressure = 10000.0;
    EXPECT_TRUE(camsim::demo::Cells(high).empty());
    EXPECT_EQ(camsim::demo::DisplayTexts({}),
              (std::vector<std::string>{" 21.5", " 45", "1013.2", " 12", "270"}));
}

// Runs the built camsim program. It must exit 0, print the full path of the picture it wrote as
// its only line, and leave only that picture next to out.txt. The 640x480 picture must then read
// back as the readings given on the command line.
TEST_F(Simulated, ProgramWritesANamedPictureThatReadsBack) {
    ScratchFolder dir;
    const std::string camsim = std::string(DALMIR_BINARY_DIR) + "/camsim";
    const std::string cmd = camsim + " --out " + dir.Str() +
                            " --time 20190504_132500 --zone EDT --temp -3.4 --hum 88"
                            " --press 1001.5 --wind 7 --bearing 45 --noise 4 --gradient 0.1"
                            " > " +
                            dir.File("out.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(dir.Read("out.txt"), dir.File("zqread20190504_132500EDT.jpg") + "\n");
    EXPECT_EQ(dir.EntryCount(), 2u);

    Picture p;
    ASSERT_TRUE(LoadJpegFile(dir.File("zqread20190504_132500EDT.jpg"), p));
    EXPECT_EQ(p.Width, 640);
    EXPECT_EQ(p.Height, 480);
    camsim::FillDemoLocation(OSMRoot, 1, "Airport", 75);
    ShowPicture(p);
    EXPECT_EQ(ReadDemoLocation(), (std::vector<std::string>{"-3.4", "88", "1001.5", "7", "45"}));
}

// Away from a 20-pixel border, each pixel must equal the still picture's pixel moved by (7,-4).
// The whole buffers must still differ, which shows the shift took effect.
TEST(Console, AMovedCameraShiftsTheWholeConsole) {
    const auto cells = camsim::demo::Cells({});
    const Picture still = camsim::DrawConsole(cells, {});
    camsim::ConsoleLook moved;
    moved.ShiftX = 7;
    moved.ShiftY = -4;
    const Picture shifted = camsim::DrawConsole(cells, moved);
    int differing = 0;
    for (int y = 20; y < 460; ++y)
        for (int x = 20; x < 620; ++x)
            if (!(PixelAt(still, x, y) == PixelAt(shifted, x + 7, y - 4))) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_NE(still.RGB, shifted.RGB);
}

// Each bad argument list must make camsim exit non-zero. The shell creates err.txt for the
// redirect, so a count of 1 means the program wrote no picture.
TEST(CamsimProgram, RefusesBadArgumentsAndWritesNothing) {
    ScratchFolder dir;
    const std::string camsim = std::string(DALMIR_BINARY_DIR) + "/camsim";
    for (const char* args : {" --temp 150", " --time 2019-05-04", " --contrast 2", " --colour red",
                             " --hum", " --shift 5", " --shift 5,x", " --shift 101,0"}) {
        const std::string cmd =
            camsim + " --out " + dir.Str() + args + " > /dev/null 2> " + dir.File("err.txt");
        EXPECT_NE(std::system(cmd.c_str()), 0) << args;
        EXPECT_EQ(dir.EntryCount(), 1u) << args; // only err.txt
    }
}

} // namespace
