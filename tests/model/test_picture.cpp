/*
 * Tests the picture model and its JPEG reading and writing. Widen8To16 and Green16 turn an 8-bit
 * green level into a 16-bit number. FillRect, DrawRectangle and SetPixel are checked pixel by
 * pixel: PaintedIn lists the pixels of one colour and Span builds the expected list, both in the
 * same row-major order so the lists compare with ==. Every drawing must also record boxes in
 * Picture::Drawn that cover each pixel it changed. The JPEG tests use ScratchFolder for files and
 * cover a round trip, the default quality, bad and huge input, truncated data and empty pictures.
 */
#include "model/jpegio.h"
#include "model/picture.h"
#include "shared/scratchfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The table pins exact outputs for both ends and several levels between, so any change to the
// curve fails here even when the rules of the next test still hold.
TEST(GreenWidening, KnownLevels) {
    struct Case {
        uint8_t In;
        uint16_t Out;
    };
    const Case cases[] = {{0, 0},       {1, 256},     {31, 7936},   {32, 8228},  {127, 32621},
                          {128, 32914}, {200, 51419}, {254, 65279}, {255, 65535}};
    for (const Case& c : cases)
        EXPECT_EQ(Widen8To16(c.In), c.Out) << "level " << int(c.In);
}

// Checks all 256 levels: the high byte must give back the input (8228 >> 8 is 32), and each output
// must be strictly above the one before.
TEST(GreenWidening, HighByteIsTheLevelAndOrderIsKept) {
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(Widen8To16(static_cast<uint8_t>(v)) >> 8, v);
        if (v > 0) {
            EXPECT_GT(Widen8To16(static_cast<uint8_t>(v)), Widen8To16(static_cast<uint8_t>(v - 1)));
        }
    }
}

// The two pixels share green 128 but swap red and blue, and both give 32914, the widened value of
// 128 in the table above.
TEST(GreenWidening, OnlyGreenCounts) {
    Picture p = MakePicture(2, 1);
    SetPixel(p, 0, 0, Rgb{255, 128, 0});
    SetPixel(p, 1, 0, Rgb{0, 128, 255});
    EXPECT_EQ(Green16(p, 0, 0), 32914);
    EXPECT_EQ(Green16(p, 1, 0), 32914);
}

// The pixels of a picture painted in `c`, as a set of "x,y" positions.
std::vector<std::pair<int, int>> PaintedIn(const Picture& p, Rgb c) {
    // Rows run in the outer loop, so positions come out row by row, in the order Span produces.
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            if (PixelAt(p, x, y) == c) out.emplace_back(x, y);
    return out;
}

// Both corners are inclusive, unlike FillRect's second corner. Span(2, 3, 4, 6) gives 3 columns by
// 4 rows, 12 positions in row-major order.
std::vector<std::pair<int, int>> Span(int x1, int y1, int x2, int y2) {
    std::vector<std::pair<int, int>> out;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            out.emplace_back(x, y);
    return out;
}

// Corners (2,3)-(5,7) paint columns 2..4 and rows 3..6. Parts outside the 10x10 picture are
// clipped, so (-3,-3)-(2,2) paints only 0..1 in each direction.
TEST(FillRect, CoversUpToButNotIncludingTheSecondCorner) {
    struct Case {
        int X1, Y1, X2, Y2;
        std::vector<std::pair<int, int>> Painted;
    };
    const Case cases[] = {
        {2, 3, 5, 7, Span(2, 3, 4, 6)},
        {1, 1, 2, 2, Span(1, 1, 1, 1)},
        {4, 4, 4, 9, {}}, // no width: nothing
        {5, 5, 2, 2, {}}, // reversed corners: nothing
        {-3, -3, 2, 2, Span(0, 0, 1, 1)},
        {8, 7, 20, 20, Span(8, 7, 9, 9)},
        {12, 2, 20, 11, {}}, // wholly right of the picture: nothing, and nothing read past it
        {-9, 2, -2, 11, {}}, // wholly left of it
    };
    for (const Case& c : cases) {
        // A fresh picture per case, with a background unlike Purple, so only what this FillRect
        // paints is counted.
        Picture p = MakePicture(10, 10, Rgb{9, 9, 9});
        FillRect(p, c.X1, c.Y1, c.X2, c.Y2, Colours::Purple);
        EXPECT_EQ(PaintedIn(p, Colours::Purple), c.Painted)
            << c.X1 << "," << c.Y1 << "-" << c.X2 << "," << c.Y2;
    }
}

// With a 1-pixel pen the outline is the outermost ring of the area FillRect would cover, and the
// brush fills only what lies inside that ring.
TEST(DrawRectangle, OutlineOnTheOutermostColumnsAndRowsInsideTheFill) {
    Picture p = MakePicture(12, 12);
    DrawRectangle(p, 2, 3, 8, 9, Colours::Red, 1, Colours::Blue);
    // Covers columns 2..7 and rows 3..8: outline on them, brush within.
    std::vector<std::pair<int, int>> outline;
    // Keeps only the border ring of the area, still in row-major order, to match PaintedIn.
    for (auto xy : Span(2, 3, 7, 8))
        if (xy.first == 2 || xy.first == 7 || xy.second == 3 || xy.second == 8)
            outline.push_back(xy);
    EXPECT_EQ(PaintedIn(p, Colours::Red), outline);
    EXPECT_EQ(PaintedIn(p, Colours::Blue), Span(3, 4, 6, 7));
}

// When pen and brush are the same colour, the whole RGB buffer must equal that of a FillRect with
// the same corners. This shows the outline stays inside the fill area.
TEST(DrawRectangle, SamePenAndBrushShowsAsTheFillArea) {
    Picture a = MakePicture(12, 12);
    Picture b = MakePicture(12, 12);
    DrawRectangle(a, 2, 3, 8, 9, Colours::Blue, 1, Colours::Blue);
    FillRect(b, 2, 3, 8, 9, Colours::Blue);
    EXPECT_EQ(a.RGB, b.RGB);
}

// A 3-pixel pen is centred on outline columns 4 and 9, reaching one pixel past each side. The
// green brush shrinks to the 2x2 square left between the pens.
TEST(DrawRectangle, WidePenIsCentredOnTheOutline) {
    Picture p = MakePicture(14, 14);
    DrawRectangle(p, 4, 4, 10, 10, Colours::Purple, 3, Colours::Green);
    // Outline columns/rows 4 and 9; a 3-pixel pen covers 3..5 and 8..10.
    EXPECT_EQ(PixelAt(p, 3, 6), Colours::Purple);
    EXPECT_EQ(PixelAt(p, 5, 6), Colours::Purple);
    EXPECT_EQ(PixelAt(p, 10, 6), Colours::Purple);
    // Columns 2 and 11, just beyond the pen, keep the picture's starting colour Rgb{}.
    EXPECT_EQ(PixelAt(p, 2, 6), Rgb{});
    EXPECT_EQ(PixelAt(p, 11, 6), Rgb{});
    EXPECT_EQ(PixelAt(p, 6, 6), Colours::Green);
    EXPECT_EQ(PaintedIn(p, Colours::Green), Span(6, 6, 7, 7));
}

// Box corners are inclusive on both ends, so a box with X1 == X2 still holds one column.
bool InAnyBox(const std::vector<PixelBox>& boxes, int x, int y) {
    for (const PixelBox& b : boxes)
        if (x >= b.X1 && x <= b.X2 && y >= b.Y1 && y <= b.Y2) return true;
    return false;
}

// A display repaints only the boxes a picture lists as drawn: every pixel a drawing changes must
// lie in one of them, and no box may reach outside the picture.
TEST(DrawnBoxes, CoverEveryPixelADrawingChanges) {
    struct Case {
        const char* What;
        void (*Draw)(Picture&);
    };
    const Case cases[] = {
        {"fill", [](Picture& p) { FillRect(p, 2, 3, 9, 8, Colours::Red); }},
        {"fill over the edges", [](Picture& p) { FillRect(p, -4, 10, 30, 25, Colours::Red); }},
        {"thin outline",
         [](Picture& p) { DrawRectangle(p, 1, 1, 6, 6, Colours::Red, 1, Colours::Blue); }},
        {"wide pen past the corner",
         [](Picture& p) { DrawRectangle(p, 0, 0, 5, 5, Colours::Purple, 5, Colours::Green); }},
        {"same pen and brush",
         [](Picture& p) { DrawRectangle(p, 7, 2, 12, 9, Colours::Blue, 1, Colours::Blue); }},
        {"pixels",
         [](Picture& p) {
             SetPixel(p, 0, 0, Colours::Red);
             SetPixel(p, 19, 19, Colours::Red);
             SetPixel(p, 20, 5, Colours::Red); // outside: neither drawn nor listed
         }},
        {"a character: control, then segments inside its box",
         [](Picture& p) {
             FillRect(p, 4, 0, 10, 3, Colours::Purple);
             DrawRectangle(p, 3, 4, 12, 18, Colours::Blue, 1, Colours::Blue);
             FillRect(p, 5, 5, 10, 7, Colours::Red);
         }},
    };
    for (const Case& c : cases) {
        Picture p = MakePicture(20, 20, Rgb{9, 9, 9});
        // A copy taken before drawing, so each changed pixel can be found by comparison.
        const Picture before = p;
        c.Draw(p);
        // Each box must lie wholly inside the 20x20 picture and must not have its corners
        // reversed.
        for (const PixelBox& b : p.Drawn) {
            EXPECT_TRUE(b.X1 >= 0 && b.Y1 >= 0 && b.X2 < 20 && b.Y2 < 20 && b.X1 <= b.X2 &&
                        b.Y1 <= b.Y2)
                << c.What;
        }
        // Only pixels whose colour changed must be inside a box. Boxes may cover unchanged pixels
        // too.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (!(PixelAt(p, x, y) == PixelAt(before, x, y))) {
                    EXPECT_TRUE(InAnyBox(p.Drawn, x, y)) << c.What << ": " << x << "," << y;
                }
    }
}

// Each call below changes no pixel: no width, wholly beside the picture, reversed corners even
// with a 3-pixel pen, and a negative position. So none may add a box.
TEST(DrawnBoxes, NothingDrawnListsNothing) {
    Picture p = MakePicture(10, 10);
    FillRect(p, 5, 5, 5, 9, Colours::Red);   // no width
    FillRect(p, 12, 0, 20, 5, Colours::Red); // beside the picture
    DrawRectangle(p, 8, 8, 2, 2, Colours::Red, 3, Colours::Red);
    SetPixel(p, -1, 0, Colours::Red);
    EXPECT_TRUE(p.Drawn.empty());
}

// Draws MaxDrawnBoxes + 5 single pixels at odd columns 1, 3, 5, …, so no two touch. The list must
// stay within its limit and still cover every pixel.
TEST(DrawnBoxes, TooManyMergeIntoOneAroundThemAll) {
    Picture p = MakePicture(600, 10);
    for (int x = 0; x < static_cast<int>(Picture::MaxDrawnBoxes) + 5; ++x)
        SetPixel(p, 2 * x + 1, x % 10, Colours::Red);
    ASSERT_LE(p.Drawn.size(), Picture::MaxDrawnBoxes);
    // The last pixel has index MaxDrawnBoxes + 4. Its column is odd, so last / 2 rounds back down
    // to that index: column 41 would give 20.
    const int last = 2 * (static_cast<int>(Picture::MaxDrawnBoxes) + 4) + 1;
    EXPECT_TRUE(InAnyBox(p.Drawn, 1, 0));
    EXPECT_TRUE(InAnyBox(p.Drawn, last, (last / 2) % 10));
    for (int x = 0; x < static_cast<int>(Picture::MaxDrawnBoxes) + 5; ++x)
        EXPECT_TRUE(InAnyBox(p.Drawn, 2 * x + 1, x % 10)) << x;
}

// Pins each named colour's red, green and blue channels.
TEST(Colours, NumbersHoldBlueInTheHighByte) {
    EXPECT_EQ(Colours::Red, (Rgb{255, 0, 0}));
    EXPECT_EQ(Colours::Blue, (Rgb{0, 0, 255}));
    EXPECT_EQ(Colours::Purple, (Rgb{128, 0, 128}));
    EXPECT_EQ(Colours::Green, (Rgb{0, 128, 0}));
    EXPECT_EQ(Colours::Fuchsia, (Rgb{255, 0, 255}));
}

// Every channel varies across the picture and none wraps: x*4 reaches 252, 200 - y*2 falls to 106,
// and (x+y)*2 reaches 220.
Picture TestPattern() {
    Picture p = MakePicture(64, 48);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            SetPixel(p, x, y,
                     Rgb{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(200 - y * 2),
                         static_cast<uint8_t>((x + y) * 2)});
    return p;
}

// Averages over every byte of the RGB buffer. Callers assert that both pictures have the same
// width and height first.
double MeanAbsDifference(const Picture& a, const Picture& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.RGB.size(); ++i)
        sum += std::abs(int(a.RGB[i]) - int(b.RGB[i]));
    return sum / a.RGB.size();
}

TEST(Jpeg, FileRoundTripKeepsSizeAndLooks) {
    ScratchFolder dir;
    const Picture original = TestPattern();
    const JpegResult saved = SaveJpegFile(original, dir.File("copy.jpg"));
    ASSERT_TRUE(saved) << saved.Error;
    // Exactly one entry after saving, so the saved file is the only thing written to the folder.
    EXPECT_EQ(dir.EntryCount(), 1u); // no temporary file left behind

    Picture back;
    const JpegResult loaded = LoadJpegFile(dir.File("copy.jpg"), back);
    ASSERT_TRUE(loaded) << loaded.Error;
    // A complete file decodes without a warning, unlike the truncated data tested below.
    EXPECT_TRUE(loaded.Warning.empty());
    ASSERT_EQ(back.Width, 64);
    ASSERT_EQ(back.Height, 48);
    // JPEG is lossy, so the test allows a mean per-channel difference below 4 rather than
    // demanding equal bytes.
    EXPECT_LT(MeanAbsDifference(original, back), 4.0);
}

TEST(Jpeg, EncodesAtQuality75ByDefault) {
    // Quality decides the size: the default must give what quality 75 gives.
    const Picture p = TestPattern();
    std::vector<uint8_t> byDefault, at75, at95;
    ASSERT_TRUE(EncodeJpeg(p, byDefault));
    ASSERT_TRUE(EncodeJpeg(p, at75, 75));
    ASSERT_TRUE(EncodeJpeg(p, at95, 95));
    // The default output must be byte-identical to quality 75 and must differ from quality 95.
    EXPECT_EQ(byDefault, at75);
    EXPECT_NE(byDefault, at95);
}

// A file holding "old" is replaced; the folder still holds one entry, and that entry loads as a
// JPEG.
TEST(Jpeg, SavingReplacesAnOlderFile) {
    ScratchFolder dir;
    dir.Write("copy.jpg", "old");
    ASSERT_TRUE(SaveJpegFile(TestPattern(), dir.File("copy.jpg")));
    Picture back;
    EXPECT_TRUE(LoadJpegFile(dir.File("copy.jpg"), back));
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(Jpeg, BadInputGivesAnErrorAndLeavesThePicture) {
    ScratchFolder dir;
    std::vector<uint8_t> good;
    ASSERT_TRUE(EncodeJpeg(TestPattern(), good));
    dir.Write("text.jpg", "this is not a picture");
    dir.Write("empty.jpg", "");
    // The first 40 bytes of a real encoding: a valid start that ends before the picture data.
    dir.Write("header.jpg", std::string(good.begin(), good.begin() + 40));

    // Each failure must set an error and leave the 3x2 picture as it was, in both size and pixels.
    for (const char* name : {"text.jpg", "empty.jpg", "header.jpg", "missing.jpg"}) {
        Picture p = MakePicture(3, 2, Rgb{1, 2, 3});
        const JpegResult r = LoadJpegFile(dir.File(name), p);
        EXPECT_FALSE(r) << name;
        EXPECT_FALSE(r.Error.empty()) << name;
        EXPECT_EQ(p.Width, 3) << name;
        EXPECT_EQ(PixelAt(p, 2, 1), (Rgb{1, 2, 3})) << name;
    }
}

// A file far larger than any picture is refused before it is read: read, it would take memory
// the machine may not have.
TEST(Jpeg, AFileLargerThanAnyPictureIsRefusedUnread) {
    ScratchFolder dir;
    const std::string path = dir.File("huge.jpg");
    {
        std::ofstream out(path, std::ios::binary);
        // Writes only the JPEG start-of-image marker, then grows the file to 6 GiB.
        out.write("\xFF\xD8", 2);
    }
    std::filesystem::resize_file(path, 6ull << 30); // sparse: no room taken on the disk
    Picture p = MakePicture(4, 4, Rgb{1, 2, 3});
    const JpegResult r = LoadJpegFile(path, p);
    EXPECT_FALSE(r);
    // 6ull << 30 is 6442450944, the size the error text must quote.
    EXPECT_NE(r.Error.find("too large (6442450944 bytes"), std::string::npos) << r.Error;
    EXPECT_EQ(p.Width, 4);
}

TEST(Jpeg, TruncatedDataStillGivesAWholePictureWithAWarning) {
    std::vector<uint8_t> data;
    ASSERT_TRUE(EncodeJpeg(TestPattern(), data));
    // Cut halfway into the scan data, past every table the decoder needs.
    std::size_t scan = 0;
    // Finds the start-of-scan marker 0xFF 0xDA; the tables come before it.
    while (scan + 1 < data.size() && !(data[scan] == 0xFF && data[scan + 1] == 0xDA))
        ++scan;
    ASSERT_LT(scan + 1, data.size());
    // Keeps the marker and half of what follows it. With the marker at 600 in 2000 bytes, the new
    // size is 600 + 700 = 1300.
    data.resize(scan + (data.size() - scan) / 2);
    Picture p;
    const JpegResult r = DecodeJpeg(data.data(), data.size(), p);
    // Decoding still succeeds with the full 64x48 size and reports the cut only as a warning.
    ASSERT_TRUE(r) << r.Error;
    EXPECT_FALSE(r.Warning.empty());
    EXPECT_EQ(p.Width, 64);
    EXPECT_EQ(p.Height, 48);
}

// An empty Picture{} is refused by both calls, and the failed save leaves the folder empty. A path
// through folders that do not exist also fails.
TEST(Jpeg, NothingToEncodeIsAnError) {
    std::vector<uint8_t> out;
    EXPECT_FALSE(EncodeJpeg(Picture{}, out));
    ScratchFolder dir;
    EXPECT_FALSE(SaveJpegFile(Picture{}, dir.File("x.jpg")));
    EXPECT_EQ(dir.EntryCount(), 0u);
    EXPECT_FALSE(SaveJpegFile(TestPattern(), dir.File("no/such/folder/x.jpg")));
}

} // namespace
