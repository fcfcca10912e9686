// What the decoder makes of a camera's picture with a flaw: stray bytes between its parts or
// after its end leave it whole, pixel for pixel; data cut short or broken within are told apart
// from them, whatever stray bytes the picture carries besides.
#include "model/jpegio.h"
#include "model/picture.h"
#include "shared/jpegflaws.h"

#include <gtest/gtest.h>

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

} // namespace
