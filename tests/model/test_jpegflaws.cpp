// What the decoder makes of a camera's picture with a flaw: stray bytes between its parts or
// after its end, and headers it warns of, leave it whole, pixel for pixel; data cut short or
// broken within are told apart from them, whatever the picture carries besides. With Huffman
// tables fitted to the picture, zeros where its data should be decode as empty blocks, and what
// the decoder skips of them before the end marker tells them apart from a camera's stray bytes.
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "model/jpegio.h"
#include "model/picture.h"
#include "shared/jpegflaws.h"
#include "shared/optimisedjpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

using namespace jpegflaws;

namespace {

// Enough detail that its data run over many blocks, as a camera picture's do.
Picture Scene() {
    Picture p = MakePicture(320, 240);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            SetPixel(p, x, y,
                     Rgb{static_cast<uint8_t>(x * 7 ^ y), static_cast<uint8_t>(y * 3),
                         static_cast<uint8_t>((x / 8 + y / 8) % 2 ? 220 : 30)});
    return p;
}

class FlawedJpeg : public ::testing::TestWithParam<Flaw> {};

TEST_P(FlawedJpeg, IsToldWholeOrUnfinishedByWhatTheDecoderFinds) {
    const Flaw& f = GetParam();
    std::vector<uint8_t> clean;
    ASSERT_TRUE(EncodeJpeg(Scene(), clean));
    Picture whole;
    ASSERT_TRUE(DecodeJpeg(clean.data(), clean.size(), whole));

    const std::vector<uint8_t> flawed = f.Make(clean);
    Picture p;
    const JpegResult r = DecodeJpeg(flawed.data(), flawed.size(), p);
    ASSERT_TRUE(r) << r.Error;
    EXPECT_EQ(r.Warning.find(f.DecoderSays) != std::string::npos, true) << r.Warning;
    EXPECT_EQ(r.Warning.empty(), std::string(f.DecoderSays).empty()) << r.Warning;
    EXPECT_EQ(r.EndsEarly, f.Is == Expect::WaitsForItsEnd) << r.Warning;
    switch (f.Is) {
    case Expect::ReadAtOnce:
        EXPECT_EQ(r.Damage, "");
        EXPECT_EQ(p.RGB, whole.RGB) << "decoded whole";
        break;
    case Expect::WaitsForItsEnd:
        break;
    case Expect::WaitsDamaged:
        EXPECT_EQ(r.Damage, f.DecoderSays) << "the stray bytes are no damage";
        break;
    }
    EXPECT_EQ(p.Width, 320);
    EXPECT_EQ(p.Height, 240);
}

INSTANTIATE_TEST_SUITE_P(Complaints, FlawedJpeg, ::testing::ValuesIn(Flaws()), FlawName);

// A picture cut in its header cannot be decoded; that its data ran out is still told, so that a
// picture caught that early is waited for rather than set aside.
TEST(FlawedJpeg, CutInItsHeaderFailsAndSaysItsDataEndEarly) {
    std::vector<uint8_t> clean;
    ASSERT_TRUE(EncodeJpeg(Scene(), clean));
    for (const std::size_t kept : {std::size_t{1}, std::size_t{40}, MarkerAt(clean, SOS) + 4}) {
        SCOPED_TRACE(kept);
        const std::vector<uint8_t> cut(clean.begin(),
                                       clean.begin() + static_cast<std::ptrdiff_t>(kept));
        Picture p = MakePicture(3, 2, Rgb{1, 2, 3});
        const JpegResult r = DecodeJpeg(cut.data(), cut.size(), p);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.EndsEarly) << r.Error;
        EXPECT_EQ(p.Width, 3) << "left as it was";
    }
    // Not a JPEG at all: nothing ran out.
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    Picture p;
    const JpegResult r = DecodeJpeg(png.data(), png.size(), p);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.EndsEarly) << r.Error;
    EXPECT_NE(r.Error.find("not a readable JPEG picture: Not a JPEG file"), std::string::npos)
        << r.Error;
}

// Stray bytes before every part of the header, a different number before each: many
// complaints, none of damage, and the picture whole. Its data broken besides, the damage is told
// however many complaints came before it, and the complaints are kept short.
TEST(FlawedJpeg, ManyComplaintsOfStrayBytesAreNoDamage) {
    std::vector<uint8_t> clean;
    ASSERT_TRUE(EncodeJpeg(Scene(), clean));
    Picture whole;
    ASSERT_TRUE(DecodeJpeg(clean.data(), clean.size(), whole));
    std::vector<uint8_t> strays = clean;
    std::size_t segments = 0;
    for (std::size_t at = 2; strays[at + 1] != SOS; ++segments) {
        strays.insert(strays.begin() + static_cast<std::ptrdiff_t>(at), segments + 1, 0x20);
        at += segments + 1;
        at += 2 + (static_cast<std::size_t>(strays[at + 2]) << 8 | strays[at + 3]);
    }
    ASSERT_GE(segments, 8u);
    Picture p;
    JpegResult r = DecodeJpeg(strays.data(), strays.size(), p);
    ASSERT_TRUE(r) << r.Error;
    EXPECT_EQ(r.Damage, "");
    EXPECT_FALSE(r.EndsEarly);
    EXPECT_NE(r.Warning.find("further complaint(s)"), std::string::npos) << r.Warning;
    EXPECT_EQ(p.RGB, whole.RGB);

    const std::vector<uint8_t> damaged = ZerosInTheMiddle(strays);
    r = DecodeJpeg(damaged.data(), damaged.size(), p);
    ASSERT_TRUE(r) << r.Error;
    EXPECT_FALSE(r.Damage.empty()) << r.Warning;
    EXPECT_EQ(r.Damage.find("extraneous"), std::string::npos) << r.Damage;
    EXPECT_LT(r.Warning.size(), 1000u) << r.Warning;
}

// The camera's picture of the console: flat stretches between its digits, whose blocks fitted
// tables code as zero bits.
Picture Console() {
    return camsim::DrawConsole(camsim::demo::Cells({}), camsim::ConsoleLook{});
}

// Its bytes with zeros from the given share of them up to its last two, the end marker.
std::vector<uint8_t> ZerosFrom(std::vector<uint8_t> jpeg, double share) {
    std::fill(jpeg.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(jpeg.size())),
              jpeg.end() - 2, 0);
    return jpeg;
}

// The longest run of zero bytes in the data of its scan.
std::size_t LongestZeroRun(const std::vector<uint8_t>& jpeg) {
    const std::size_t header = MarkerAt(jpeg, SOS);
    const std::size_t data =
        header + 2 + (static_cast<std::size_t>(jpeg[header + 2]) << 8 | jpeg[header + 3]);
    std::size_t longest = 0, run = 0;
    for (std::size_t i = data; i + 2 < jpeg.size(); ++i) {
        run = jpeg[i] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Sized first and filled from its start, with its end marker written: wherever the zeros begin
// they are damage, told by what the decoder skipped before the end marker -- thousands of bytes
// when they begin early, a few zeros when only its last bytes are missing.
TEST(FittedTablesJpeg, ZerosBeforeItsEndMarkerAreDamageWhereverTheyBegin) {
    const std::vector<uint8_t> clean = EncodeOptimisedJpeg(Console());
    for (const double share : {0.25, 0.5, 0.75, 0.9, 0.99, 0.999}) {
        SCOPED_TRACE(share);
        const std::vector<uint8_t> sized = ZerosFrom(clean, share);
        Picture p;
        const JpegResult r = DecodeJpeg(sized.data(), sized.size(), p);
        ASSERT_TRUE(r) << r.Error;
        EXPECT_FALSE(r.EndsEarly);
        EXPECT_NE(r.Damage.find("extraneous bytes before marker 0xd9"), std::string::npos)
            << r.Warning;
        EXPECT_EQ(r.Damage, r.Warning);
    }
}

// A camera's stray bytes in a picture of fitted tables are strays as in any other, and the long
// runs of zeros its flat stretches hold in its data are data. Zeros between its header's parts,
// before its data begin, are judged as any stray bytes are.
TEST(FittedTablesJpeg, StrayBytesAndFlatStretchesAreNoDamage) {
    const Picture flat = MakePicture(320, 240, Rgb{40, 40, 40});
    const std::vector<uint8_t> flatBytes = EncodeOptimisedJpeg(flat);
    EXPECT_GT(LongestZeroRun(flatBytes), 100u) << "an empty block codes as zero bits";
    Picture p;
    JpegResult r = DecodeJpeg(flatBytes.data(), flatBytes.size(), p);
    ASSERT_TRUE(r) << r.Error;
    EXPECT_EQ(r.Warning, "");

    const std::vector<uint8_t> clean = EncodeOptimisedJpeg(Console());
    EXPECT_GT(LongestZeroRun(clean), 16u) << "more zeros in its data than a camera's strays";
    Picture whole;
    ASSERT_TRUE(DecodeJpeg(clean.data(), clean.size(), whole));
    const auto zerosBefore = [](std::vector<uint8_t> jpeg, uint8_t marker) {
        jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(MarkerAt(jpeg, marker)), 3, 0);
        return jpeg;
    };
    for (const auto& [name, flawed] : std::vector<std::pair<std::string, std::vector<uint8_t>>>{
             {"before the scan", StrayBefore(clean, SOS)},
             {"before the end", StrayBefore(clean, EOI, 16)},
             {"after the end", StrayAfterTheEnd(clean)},
             {"zeros before a quantisation table", zerosBefore(clean, DQT)},
             {"zeros before the scan", zerosBefore(clean, SOS)}}) {
        SCOPED_TRACE(name);
        r = DecodeJpeg(flawed.data(), flawed.size(), p);
        ASSERT_TRUE(r) << r.Error;
        EXPECT_EQ(r.Damage, "") << r.Warning;
        EXPECT_FALSE(r.EndsEarly);
        EXPECT_EQ(p.RGB, whole.RGB) << "decoded whole";
    }
}

} // namespace
