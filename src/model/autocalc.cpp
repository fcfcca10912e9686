/*
 * Lays out a seven-segment digit from a character's automatic box, slant, segment width and
 * offset. Upright or Turned computes all seven boxes in int, chosen by the orientation. Every
 * corner is checked against the 16-bit range before anything is stored, and only then are the
 * boxes copied into slots 1..7.
 */
#include "model/autocalc.h"

#include "model/profilenumbers.h"
#include "support/logger.h"
#include "support/zefstring.h"

#include <array>

namespace {

// One segment's bit value and corners, held in int before narrowing.
struct SegmentBox {
    uint8_t SegValue;
    int X1, Y1, X2, Y2;
};

using Layout = std::array<SegmentBox, 7>;

// All arithmetic is done in int: a corner is only stored once every corner is
// known to fit, so a bad box never leaves a half-laid-out character behind.
Layout Upright(int AX1, int AY1, int AX2, int AY2, int S, int W, int O, int h, int e, int mY) {
    // The middle bar spans from mY-h to mY+h+e, exactly W thick. For example, W=5 gives h=2, e=1,
    // and rows mY-2..mY+3.
    return {{
        {1, AX1 + 2 * S + W + O, AY1, AX2 - W - O, AY1 + W},
        {2, AX1 + S + W + O, mY - h, AX2 - S - W - O, mY + h + e},
        {4, AX1 + W + O, AY2 - W, AX2 - 2 * S - W - O, AY2},
        {8, AX1 + S, AY1 + W + O, AX1 + S + W, mY - h - O},
        {16, AX1, mY + h + O, AX1 + W, AY2 - W - O},
        {32, AX2 - W, AY1 + W + O, AX2, mY - h - O},
        {64, AX2 - S - W, mY + h + O, AX2 - S, AY2 - W - O},
    }};
}

// The digit turned counter-clockwise: its top at the left, its left side at the bottom.
Layout Turned(int AX1, int AY1, int AX2, int AY2, int S, int W, int O, int h, int e, int mX) {
    // Mirrors Upright with axes swapped; the middle bar is a column around mX.
    return {{
        {1, AX1, AY1 + W + O, AX1 + W, AY2 - 2 * S - W - O},
        {2, mX - h, AY1 + S + W + O, mX + h + e, AY2 - S - W - O},
        {4, AX2 - W, AY1 + 2 * S + W + O, AX2, AY2 - W - O},
        {8, AX1 + W + O, AY2 - S - W, mX - h - O, AY2 - S},
        {16, mX + h + O, AY2 - W, AX2 - W - O, AY2},
        {32, AX1 + W + O, AY1, mX - h - O, AY1 + W},
        {64, mX + h + O, AY1 + S, AX2 - W - O, AY1 + S + W},
    }};
}

} // namespace

bool AutoCalcOSM(OSMCharacterType& C) {
    const int AX1 = C.AutoX1, AY1 = C.AutoY1, AX2 = C.AutoX2, AY2 = C.AutoY2;
    const int S = C.Slant;
    const int W = C.SegWidth;
    const int O = C.SegOffs;
    const int h = W / 2;
    const int e = W % 2;
    // Integer midpoints truncate: (0+9)/2 gives 4.
    const int mX = (AX1 + AX2) / 2;
    const int mY = (AY1 + AY2) / 2;

    const Layout boxes = C.Orientation == 'H' ? Turned(AX1, AY1, AX2, AY2, S, W, O, h, e, mX)
                                              : Upright(AX1, AY1, AX2, AY2, S, W, O, h, e, mY);
    // All 28 corners are checked before C is touched.
    for (const SegmentBox& b : boxes) {
        if (!FitsInt16(b.X1) || !FitsInt16(b.Y1) || !FitsInt16(b.X2) || !FitsInt16(b.Y2)) {
            Warn("Automatic layout refused: the box (" + N2S(AX1) + "," + N2S(AY1) + ")-(" +
                 N2S(AX2) + "," + N2S(AY2) + ") with width " + N2S(W) + ", offset " + N2S(O) +
                 " and slant " + N2S(S) + " puts a segment outside the coordinate range");
            return false;
        }
    }

    C.SegCnt = 7;
    for (int slot = 1; slot <= 7; ++slot) {
        // Slot numbers start at 1, while the layout array starts at 0.
        const SegmentBox& b = boxes[static_cast<std::size_t>(slot - 1)];
        OSMSegmentType& seg = C.OSMSegments[slot];
        seg.SegValue = b.SegValue;
        seg.X1 = static_cast<int16_t>(b.X1);
        seg.Y1 = static_cast<int16_t>(b.Y1);
        seg.X2 = static_cast<int16_t>(b.X2);
        seg.Y2 = static_cast<int16_t>(b.Y2);
    }
    return true;
}
