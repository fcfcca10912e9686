#pragma once
// A camera's JPEG as cameras and uploads leave it now and then: a few stray bytes before one of
// its markers or after its end, a header the decoder warns of, its data cut short, or a stretch of
// it still zeros. Each flaw comes with what the decoder says of it and whether the picture still
// decodes whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jpegflaws {

inline constexpr uint8_t APP0 = 0xE0, SOF = 0xC0, DHT = 0xC4, DQT = 0xDB, SOS = 0xDA, EOI = 0xD9;

// Where the first segment with the marker begins (its FF), walking the segments from the start
// marker; the end marker is the last two bytes.
inline std::size_t MarkerAt(const std::vector<uint8_t>& jpeg, uint8_t marker) {
    if (marker == EOI) {
        EXPECT_TRUE(jpeg.size() >= 4 && jpeg[jpeg.size() - 2] == 0xFF && jpeg.back() == EOI);
        return jpeg.size() - 2;
    }
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        if (jpeg[at + 1] == marker) return at;
        if (jpeg[at + 1] == SOS) break; // the data follow: no more segments to walk
        at += 2 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    ADD_FAILURE() << "no marker 0x" << std::hex << int(marker);
    return 0;
}

// Three bytes, as the camera that was seen leaves them, or as many as asked.
inline std::vector<uint8_t> StrayBefore(std::vector<uint8_t> jpeg, uint8_t marker,
                                        std::size_t count = 3) {
    const std::size_t at = MarkerAt(jpeg, marker);
    std::vector<uint8_t> stray(count, 0x20);
    if (count > 1) stray[1] = 0x00;
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), stray.begin(), stray.end());
    return jpeg;
}

inline std::vector<uint8_t> StrayAfterTheEnd(std::vector<uint8_t> jpeg) {
    jpeg.insert(jpeg.end(), {0x00, 0x0D, 0x0A});
    return jpeg;
}

// Its first three fifths, as an upload that has stopped leaves it.
inline std::vector<uint8_t> CutShort(std::vector<uint8_t> jpeg) {
    jpeg.resize(jpeg.size() * 3 / 5);
    return jpeg;
}

// Its middle half zeros, as an upload that sized the file first and filled its first and last
// quarters leaves it.
inline std::vector<uint8_t> ZerosInTheMiddle(std::vector<uint8_t> jpeg) {
    std::fill(jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 4),
              jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 3 / 4), 0);
    return jpeg;
}

// The JFIF header giving a revision the decoder does not know (it knows 1.xx and 2.xx).
inline std::vector<uint8_t> JfifRevision(std::vector<uint8_t> jpeg, uint8_t major, uint8_t minor) {
    const std::size_t at = MarkerAt(jpeg, APP0);
    // Its marker, its length and "JFIF\0", then the revision.
    EXPECT_EQ(std::string(jpeg.begin() + static_cast<std::ptrdiff_t>(at + 4),
                          jpeg.begin() + static_cast<std::ptrdiff_t>(at + 9)),
              std::string("JFIF", 5));
    jpeg[at + 9] = major;
    jpeg[at + 10] = minor;
    return jpeg;
}

// The baseline scan's header with its successive-approximation bit set, as some camera encoders
// write it: a sequential decoder reads the data as it would without it.
inline std::vector<uint8_t> ApproximationBitInTheScan(std::vector<uint8_t> jpeg) {
    const std::size_t at = MarkerAt(jpeg, SOS);
    const std::size_t length = static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
    jpeg[at + 1 + length] = 0x01; // its last byte: Ah 0, Al 1
    return jpeg;
}

// What the program is to do with the picture.
enum class Expect {
    ReadAtOnce,     // it decodes whole: read on the tick that finds it
    WaitsForItsEnd, // its data end early: waited for as one still being written
    WaitsDamaged,   // its data are broken within: waited for as well
};

struct Flaw {
    const char* Name;
    std::vector<uint8_t> (*Make)(std::vector<uint8_t> jpeg);
    const char* DecoderSays; // a complaint the decoder makes of it; empty: none
    Expect Is;
};

inline void PrintTo(const Flaw& f, std::ostream* os) {
    *os << f.Name;
}

inline const std::vector<Flaw>& Flaws() {
    using B = std::vector<uint8_t>;
    static const std::vector<Flaw> flaws = {
        {"StrayBytesBeforeTheFrame", [](B j) { return StrayBefore(j, SOF); },
         "3 extraneous bytes before marker 0xc0", Expect::ReadAtOnce},
        {"StrayBytesBeforeAHuffmanTable", [](B j) { return StrayBefore(j, DHT); },
         "3 extraneous bytes before marker 0xc4", Expect::ReadAtOnce},
        {"StrayBytesBeforeAQuantTable", [](B j) { return StrayBefore(j, DQT); },
         "3 extraneous bytes before marker 0xdb", Expect::ReadAtOnce},
        {"StrayBytesBeforeTheScan", [](B j) { return StrayBefore(j, SOS); },
         "Corrupt JPEG data: 3 extraneous bytes before marker 0xda", Expect::ReadAtOnce},
        // The decoder reads the first few as the last of the data, and complains of the rest.
        {"StrayBytesBeforeTheEnd", [](B j) { return StrayBefore(j, EOI, 16); },
         "extraneous bytes before marker 0xd9", Expect::ReadAtOnce},
        {"StrayBytesAfterTheEnd", StrayAfterTheEnd, "", Expect::ReadAtOnce},
        {"StrayBytesBeforeTheScanAndAfterTheEnd",
         [](B j) { return StrayAfterTheEnd(StrayBefore(j, SOS)); },
         "3 extraneous bytes before marker 0xda", Expect::ReadAtOnce},
        {"CutShort", CutShort, "Premature end of JPEG file", Expect::WaitsForItsEnd},
        {"OnlyItsEndMarkerMissing", [](B j) { return B(j.begin(), j.end() - 2); },
         "Premature end of JPEG file", Expect::WaitsForItsEnd},
        {"StrayBytesBeforeTheScanAndCutShort", [](B j) { return CutShort(StrayBefore(j, SOS)); },
         "Premature end of JPEG file", Expect::WaitsForItsEnd},
        {"ZerosInTheMiddle", ZerosInTheMiddle, "Corrupt JPEG data: premature end of data segment",
         Expect::WaitsDamaged},
        {"StrayBytesBeforeTheScanAndZerosInTheMiddle",
         [](B j) { return ZerosInTheMiddle(StrayBefore(j, SOS)); },
         "Corrupt JPEG data: premature end of data segment", Expect::WaitsDamaged},
        // Warnings of its headers over data that decode whole.
        {"AnUnknownJfifRevision", [](B j) { return JfifRevision(j, 3, 1); },
         "Warning: unknown JFIF revision number 3.01", Expect::ReadAtOnce},
        {"AnApproximationBitInTheBaselineScan", ApproximationBitInTheScan,
         "Invalid SOS parameters for sequential JPEG", Expect::ReadAtOnce},
        {"AnUnknownJfifRevisionAndStrayBytesBeforeTheScan",
         [](B j) { return StrayBefore(JfifRevision(j, 3, 1), SOS); },
         "3 extraneous bytes before marker 0xda", Expect::ReadAtOnce},
        // ... and over data that do not: only the data's complaint is damage.
        {"AnUnknownJfifRevisionAndZerosInTheMiddle",
         [](B j) { return ZerosInTheMiddle(JfifRevision(j, 3, 1)); },
         "Corrupt JPEG data: premature end of data segment", Expect::WaitsDamaged},
        {"AnApproximationBitInTheBaselineScanAndZerosInTheMiddle",
         [](B j) { return ZerosInTheMiddle(ApproximationBitInTheScan(j)); },
         "Corrupt JPEG data: premature end of data segment", Expect::WaitsDamaged},
        {"AnApproximationBitInTheBaselineScanAndCutShort",
         [](B j) { return CutShort(ApproximationBitInTheScan(j)); }, "Premature end of JPEG file",
         Expect::WaitsForItsEnd},
    };
    return flaws;
}

inline std::string FlawName(const ::testing::TestParamInfo<Flaw>& info) {
    return info.param.Name;
}

} // namespace jpegflaws
