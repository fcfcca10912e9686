#include "model/ocrmeasure.h"

#include "model/picture.h"
#include "model/zqodata.h"
#include "support/logger.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace {

// The character at (L, V, C), or null after a warning when an index passes the
// tree's bounds or the value record has been released.
OSMCharacterType* CharacterAt(const char* routine, int L, int V, int C) {
    if (L < 1 || L > MaxLocations || V < 1 || V > MaxValues || C < 1 || C > MaxChars ||
        !OSMRoot.OSMLocations[L].OSMValues.Held(V)) {
        Warn(std::string(routine) + "; no character " + std::to_string(C) + " of value " +
             std::to_string(V) + " of location " + std::to_string(L) +
             "; the character is not read");
        return nullptr;
    }
    return &OSMRoot.OSMLocations[L].OSMValues[V].OSMChars[C];
}

const std::string& ValueName(int L, int V) {
    return OSMRoot.OSMLocations[L].OSMValues[V].Name;
}

std::string Box(int x1, int y1, int x2, int y2) {
    return "(" + std::to_string(x1) + "," + std::to_string(y1) + ")-(" + std::to_string(x2) + "," +
           std::to_string(y2) + ")";
}

void Refuse(const char* routine, int L, int V, int C, const std::string& what,
            const std::string& why) {
    Warn(std::string(routine) + "; " + what + " of value " + ValueName(L, V) + " character " +
         std::to_string(C) + " " + why + "; the character is not read");
}

// Segment slot S of the character at (L, V, C), or null after a warning when there is no such
// character or slot.
OSMSegmentType* SegmentAt(const char* routine, int L, int V, int C, int S) {
    OSMCharacterType* ch = CharacterAt(routine, L, V, C);
    if (!ch) return nullptr;
    if (S < 0 || S > MaxSegSlot) {
        Refuse(routine, L, V, C, "segment " + std::to_string(S), "does not exist");
        return nullptr;
    }
    return &ch->OSMSegments[S];
}

// The widened brightness of every green value: a lookup costs less than the widening, and
// every segment of every character is summed at each picture.
constexpr std::array<uint16_t, 256> WidenedGreen = [] {
    std::array<uint16_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v)
        table[v] = Widen8To16(static_cast<uint8_t>(v));
    return table;
}();

// Sum of the brightness over a box that lies inside the picture. Rows are walked
// in memory order; the order of the additions does not change a whole-number sum.
int64_t BoxSum(const Picture& p, int x1, int y1, int x2, int y2) {
    int64_t sum = 0;
    const std::size_t stride = static_cast<std::size_t>(p.Width) * 3;
    const uint8_t* row = p.RGB.data() + static_cast<std::size_t>(y1) * stride + x1 * 3 + 1;
    const int width = x2 - x1 + 1;
    for (int y = y1; y <= y2; ++y, row += stride) {
        // A row holds at most 65,535 pixels (the widest picture a JPEG holds), whose sum stays
        // below 2^32.
        uint32_t rowSum = 0;
        for (int i = 0; i < width; ++i)
            rowSum += WidenedGreen[row[3 * i]];
        sum += rowSum;
    }
    return sum;
}

} // namespace

bool ScanOSMControl(int L, int V, int C) {
    OSMCharacterType* ch = CharacterAt("ScanOSMControl()", L, V, C);
    if (!ch) return false;
    const OSMControlType& k = ch->Control;
    if (!k.IsCtrl) return true;

    int x1, y1, x2, y2;
    if (k.IsRel) {
        const OSMSegmentType& first = ch->OSMSegments[1];
        x1 = first.X1 + k.X1;
        y1 = first.Y1 + k.Y1;
        x2 = x1 + k.Size;
        y2 = y1 + k.Size;
    } else {
        x1 = k.X1;
        y1 = k.Y1;
        x2 = k.X2;
        y2 = k.Y2;
    }
    // An absolute box left at 0,0-0,0 means "no area": the level stays.
    if (x1 + y1 + x2 + y2 <= 0) return true;

    if (x2 < x1 || y2 < y1) {
        Refuse("ScanOSMControl()", L, V, C, "control area " + Box(x1, y1, x2, y2),
               "has its corners reversed");
        return false;
    }
    if (!BoxInside(Img, x1, y1, x2, y2)) {
        Refuse("ScanOSMControl()", L, V, C, "control area " + Box(x1, y1, x2, y2),
               "reaches outside the picture");
        return false;
    }

    const int64_t count = int64_t{x2 - x1 + 1} * (y2 - y1 + 1);
    const int64_t sum = BoxSum(Img, x1, y1, x2, y2);
    FillRect(Jpg, x1, y1, x2, y2, Colours::Purple);
    Avg = static_cast<int32_t>(sum / count);
    return true;
}

std::optional<uint8_t> ScanOSMSegment(int L, int V, int C, int S) {
    OSMSegmentType* segment = SegmentAt("ScanOSMSegment()", L, V, C, S);
    if (!segment) return std::nullopt;
    OSMSegmentType& g = *segment;
    const int64_t threshold = int64_t{Avg} * g.SegThresh / 100;

    // The tree keeps the corners in order, so a later save writes them so.
    if (g.X2 < g.X1) std::swap(g.X1, g.X2);
    if (g.Y2 < g.Y1) std::swap(g.Y1, g.Y2);
    const int x1 = g.X1, y1 = g.Y1, x2 = g.X2, y2 = g.Y2;
    if (!BoxInside(Img, x1, y1, x2, y2)) {
        Refuse("ScanOSMSegment()", L, V, C,
               "segment " + std::to_string(S) + " " + Box(x1, y1, x2, y2),
               "reaches outside the picture");
        return std::nullopt;
    }

    const int64_t count = int64_t{x2 - x1 + 1} * (y2 - y1 + 1);
    const int64_t mean = BoxSum(Img, x1, y1, x2, y2) / count;
    const uint8_t result = mean < threshold ? g.SegValue : 0;
    if (result != 0)
        FillRect(Jpg, x1, y1, x2, y2, Colours::Red);
    else
        DrawRectangle(Jpg, x1, y1, x2, y2, Colours::Blue, 1, Colours::Blue);
    return result;
}

std::optional<int32_t> OSMSegmentBrightness(int L, int V, int C, int S) {
    const OSMSegmentType* segment = SegmentAt("OSMSegmentBrightness()", L, V, C, S);
    if (!segment) return std::nullopt;
    const OSMSegmentType& g = *segment;
    const int x1 = g.X1, y1 = g.Y1, x2 = g.X2, y2 = g.Y2;
    const int64_t area = int64_t{x2 - x1 + 1} * (y2 - y1 + 1);
    if (area == 0) {
        Refuse("OSMSegmentBrightness()", L, V, C,
               "segment " + std::to_string(S) + " " + Box(x1, y1, x2, y2), "has no pixels");
        return std::nullopt;
    }
    // Corners reversed by more than one pixel leave nothing to sum: brightness 0.
    int64_t sum = 0;
    if (x1 <= x2 && y1 <= y2) {
        if (!BoxInside(Img, x1, y1, x2, y2)) {
            Refuse("OSMSegmentBrightness()", L, V, C,
                   "segment " + std::to_string(S) + " " + Box(x1, y1, x2, y2),
                   "reaches outside the picture");
            return std::nullopt;
        }
        sum = BoxSum(Img, x1, y1, x2, y2);
    }
    int64_t b = sum / area;
    if (g.SegThresh != 0) b = b * g.SegThresh / 100;
    return static_cast<int32_t>(b);
}
