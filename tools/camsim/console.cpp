/*
 * Renders a synthetic console picture on a float grey plane. The body level fills everything, the
 * shifted panel is painted at the background level, and then each cell's point box or lit segment
 * boxes are painted dark. Segment boxes come from AutoCalcOSM through SetAutoDefinition, the same
 * layout a profile's automatic definition runs, so drawn and measured segments share coordinates.
 * After painting, the plane goes through the gradient, the box blur and seeded Gaussian noise in
 * that order, and is then rounded into RGB bytes. PictureName separately builds the input file
 * name from a checked stamp and zone.
 */
#include "camsim/console.h"

#include "model/autocalc.h"
#include "model/zqodata.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>

namespace camsim {

// Each pattern is an OR of SegmentBit values, and '8' returns 127, the sum of all seven bits. For
// example '1' gives UpperRight | LowerRight = 32 + 64 = 96, the value DigitMap maps to 1.
uint8_t PatternOf(char c) {
    switch (c) {
    case '0':
        return Top | Bottom | UpperLeft | LowerLeft | UpperRight | LowerRight;
    case '1':
        return UpperRight | LowerRight;
    case '2':
        return Top | UpperRight | Middle | LowerLeft | Bottom;
    case '3':
        return Top | UpperRight | Middle | LowerRight | Bottom;
    case '4':
        return UpperLeft | Middle | UpperRight | LowerRight;
    case '5':
        return Top | UpperLeft | Middle | LowerRight | Bottom;
    case '6':
        return Top | UpperLeft | Middle | LowerLeft | LowerRight | Bottom;
    case '7':
        return Top | UpperRight | LowerRight;
    case '8':
        return 127;
    case '9':
        return Top | UpperLeft | UpperRight | Middle | LowerRight | Bottom;
    case '-':
        return Middle;
    default:
        return 0;
    }
}

// Only the automatic-definition fields are written, with narrowing casts; the record's other
// fields, such as thresholds and valid maps, keep what they held.
void SetAutoDefinition(OSMCharacterType& ch, const CharCell& cell) {
    ch.AutoDefinition = true;
    ch.AutoX1 = static_cast<int16_t>(cell.Auto.X1);
    ch.AutoY1 = static_cast<int16_t>(cell.Auto.Y1);
    ch.AutoX2 = static_cast<int16_t>(cell.Auto.X2);
    ch.AutoY2 = static_cast<int16_t>(cell.Auto.Y2);
    ch.SegWidth = static_cast<uint8_t>(cell.SegWidth);
    ch.SegOffs = static_cast<uint8_t>(cell.SegOffs);
    ch.Slant = static_cast<int8_t>(cell.Slant);
    ch.Orientation = cell.Orientation;
}

std::vector<Box> SegmentBoxes(const CharCell& cell) {
    // The boxes come from the profile's own layout routine, so what is drawn
    // and what a profile measures can never drift apart.
    OSMCharacterType ch;
    SetAutoDefinition(ch, cell);
    std::vector<Box> boxes;
    // When AutoCalcOSM rejects the box, the empty vector makes DrawConsole paint no segments for
    // that cell.
    if (!AutoCalcOSM(ch)) return boxes;
    // Slots are 1-based, so boxes[i] holds slot i + 1, which DrawConsole pairs with pattern bit i.
    for (int s = 1; s <= 7; ++s) {
        const OSMSegmentType& g = ch.OSMSegments[s];
        boxes.push_back(Box{g.X1, g.Y1, g.X2, g.Y2});
    }
    return boxes;
}

namespace {

using Plane = std::vector<float>; // one grey level per pixel, row by row

// Reversed corners are normalised with min/max and clipped to the picture, and both corners are
// painted; a box wholly outside leaves x1 > x2 or y1 > y2 and paints nothing.
void Paint(Plane& plane, const Box& b, float level) {
    const int x1 = std::max(std::min(b.X1, b.X2), 0);
    const int x2 = std::min(std::max(b.X1, b.X2), PictureWidth - 1);
    const int y1 = std::max(std::min(b.Y1, b.Y2), 0);
    const int y2 = std::min(std::max(b.Y1, b.Y2), PictureHeight - 1);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            plane[static_cast<std::size_t>(y) * PictureWidth + x] = level;
}

// Separable box blur; edges repeat the outermost pixel.
void BoxBlur(Plane& plane, int radius) {
    // Radius 0 is the sharp default and leaves the plane untouched.
    if (radius <= 0) return;
    const int w = PictureWidth, h = PictureHeight;
    // Each pass averages 2r + 1 samples: radius 1 divides a sum of three pixels by 3.
    const float n = static_cast<float>(2 * radius + 1);
    Plane tmp(plane.size());
    // The horizontal pass writes into tmp and the vertical pass writes back into plane; reading
    // plane while writing it would mix blurred and unblurred pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int d = -radius; d <= radius; ++d)
                s += plane[static_cast<std::size_t>(y) * w + std::clamp(x + d, 0, w - 1)];
            tmp[static_cast<std::size_t>(y) * w + x] = s / n;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int d = -radius; d <= radius; ++d)
                s += tmp[static_cast<std::size_t>(std::clamp(y + d, 0, h - 1)) * w + x];
            plane[static_cast<std::size_t>(y) * w + x] = s / n;
        }
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

Picture DrawConsole(const std::vector<CharCell>& cells, const ConsoleLook& look) {
    Plane plane(static_cast<std::size_t>(PictureWidth) * PictureHeight,
                static_cast<float>(look.Body));
    const float background = static_cast<float>(look.Background);
    auto shifted = [&look](Box b) {
        b.X1 += look.ShiftX, b.X2 += look.ShiftX;
        b.Y1 += look.ShiftY, b.Y2 += look.ShiftY;
        return b;
    };
    Paint(plane, shifted(look.Panel), background);

    // Contrast is clamped to 0..1, so with Background 210 and Contrast 0.7 the dark level is 210 *
    // 0.3 = 63, and Contrast 1 gives black.
    const float dark = background * static_cast<float>(1.0 - std::clamp(look.Contrast, 0.0, 1.0));
    // Cells are taken by value, so the shift below changes only the local copy and not the
    // caller's vector.
    for (CharCell cell : cells) {
        cell.Auto = shifted(cell.Auto);
        // A point is one dark rectangle over its whole shifted box and never goes through the
        // segment layout.
        if (cell.Point) {
            Paint(plane, cell.Auto, dark);
            continue;
        }
        const std::vector<Box> boxes = SegmentBoxes(cell);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (cell.Pattern & (1u << i)) Paint(plane, boxes[i], dark);
    }

    // Uneven lighting: the picture darkens from the left edge to the right.
    if (look.Gradient != 0.0)
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x)
                plane[static_cast<std::size_t>(y) * PictureWidth + x] *=
                    static_cast<float>(1.0 - look.Gradient * x / (PictureWidth - 1));

    // Blur follows the gradient so the lighting change is smoothed too, and it precedes the noise
    // so the noise stays per pixel.
    BoxBlur(plane, look.Blur);

    if (look.Noise > 0.0) {
        // The generator is seeded from look.Seed, so equal seeds and settings give identical
        // pixels.
        std::mt19937 rng(look.Seed);
        std::normal_distribution<float> noise(0.0f, static_cast<float>(look.Noise));
        for (float& v : plane)
            v += noise(rng);
    }

    // A greenish grey LCD: red and blue follow the green level at their own
    // strengths (the measurement reads green alone).
    Picture p = MakePicture(PictureWidth, PictureHeight);
    for (std::size_t i = 0; i < plane.size(); ++i) {
        // Pixel i of the plane becomes bytes 3i..3i+2; a plane value of 200 gives red 184, green
        // 200 and blue 160.
        p.RGB[i * 3] = ToByte(plane[i] * 0.92f);
        p.RGB[i * 3 + 1] = ToByte(plane[i]);
        p.RGB[i * 3 + 2] = ToByte(plane[i] * 0.80f);
    }
    return p;
}

// The size test runs first so the digit checks never index past the stamp. A stamp shaped
// yyyymmdd_hhmmss with zone EST yields zqread + stamp + EST.jpg. Only character classes are
// checked, not whether the date or time exists.
std::string PictureName(const std::string& stamp, const std::string& zone) {
    auto digits = [&](std::size_t from, std::size_t n) {
        for (std::size_t i = from; i < from + n; ++i)
            if (!std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
        return true;
    };
    if (stamp.size() != 15 || stamp[8] != '_' || !digits(0, 8) || !digits(9, 6)) return {};
    if (zone.size() != 3 || !std::all_of(zone.begin(), zone.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c));
        }))
        return {};
    return "zqread" + stamp + zone + ".jpg";
}

} // namespace camsim
