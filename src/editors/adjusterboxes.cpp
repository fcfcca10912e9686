/*
 * Measures the box an adjuster may move by widening limits from the corners of segments and
 * control areas. GlobalAdjustBox and ValueAdjustBox walk locations, measured values and characters
 * through AddLocation and AddValue, and differ only in which control corners count; segment
 * corners count when they are not 0. CharacterAdjustBox widens both limits of each axis from every
 * corner of one character.
 */
#include "editors/adjusterboxes.h"

#include <algorithm>

namespace {

// The limit moves only when the corner counts, so an unplaced 0 corner never pulls a minimum down
// to 0.
void Lower(int& limit, int v, bool counts) {
    if (counts) limit = std::min(limit, v);
}
void Raise(int& limit, int v, bool counts) {
    if (counts) limit = std::max(limit, v);
}

// Adds one measured value's characters. controlCounts tells which control corners count.
template <class Counts> void AddValue(AdjustBox& box, const OSMValueType& V, Counts controlCounts) {
    for (int c = 1; c <= std::min<int>(V.CharsCnt, MaxChars); ++c) {
        const OSMCharacterType& C = V.OSMChars[c];
        const OSMControlType& k = C.Control;
        if (k.IsCtrl) {
            int x1 = k.X1, y1 = k.Y1, x2 = k.X2, y2 = k.Y2;
            // A relative area is a square hanging off segment 1's first corner: a segment at
            // (100,50) with offsets (-3,2) and size 10 gives 97..106 by 52..61.
            if (k.IsRel) {
                x1 = C.OSMSegments[1].X1 + k.X1;
                y1 = C.OSMSegments[1].Y1 + k.Y1;
                x2 = x1 + k.Size - 1;
                y2 = y1 + k.Size - 1;
            }
            Lower(box.MinX, x1, controlCounts(x1));
            Lower(box.MinY, y1, controlCounts(y1));
            Raise(box.MaxX, x2, controlCounts(x2));
            Raise(box.MaxY, y2, controlCounts(y2));
        }
        // A character without segments adds only its control area.
        if (C.SegCnt == 0) continue;
        const SegmentRange used = UsedSegments(C);
        for (int s = used.First; s <= used.Last; ++s) {
            const OSMSegmentType& g = C.OSMSegments[s];
            Lower(box.MinX, g.X1, g.X1 != 0);
            Lower(box.MinY, g.Y1, g.Y1 != 0);
            Raise(box.MaxX, g.X2, g.X2 != 0);
            Raise(box.MaxY, g.Y2, g.Y2 != 0);
        }
    }
}

template <class Counts>
void AddLocation(AdjustBox& box, const OSMLocationType& L, Counts controlCounts) {
    for (int v = 1; v <= std::min<int>(L.ValuesCnt, MaxValues); ++v)
        if (L.OSMValues.Held(v) && L.OSMValues[v].Measure)
            AddValue(box, L.OSMValues[v], controlCounts);
}

} // namespace

AdjustBox GlobalAdjustBox(const OSMRootType& R) {
    AdjustBox box;
    for (int l = 1; l <= std::min<int>(R.LocationsCnt, MaxLocations); ++l)
        AddLocation(box, R.OSMLocations[l], [](int v) { return v >= 0; });
    return box;
}

AdjustBox ValueAdjustBox(const OSMLocationType& L) {
    AdjustBox box;
    AddLocation(box, L, [](int v) { return v != 0; });
    return box;
}

AdjustBox CharacterAdjustBox(const OSMCharacterType& C) {
    AdjustBox box{30000, 0, 30000, 0};
    auto widen = [&box](int x, int y) {
        box.MinX = std::min(box.MinX, x), box.MaxX = std::max(box.MaxX, x);
        box.MinY = std::min(box.MinY, y), box.MaxY = std::max(box.MaxY, y);
    };
    const SegmentRange used = UsedSegments(C);
    for (int s = used.First; s <= used.Last; ++s) {
        widen(C.OSMSegments[s].X1, C.OSMSegments[s].Y1);
        widen(C.OSMSegments[s].X2, C.OSMSegments[s].Y2);
    }
    const OSMControlType& k = C.Control;
    if (k.IsCtrl) {
        if (k.IsRel) {
            // A weighted character anchors a relative area at slot 0 and any other at slot 1,
            // unlike AddValue, which always uses slot 1.
            const OSMSegmentType& first = C.OSMSegments[C.Weighted ? 0 : 1];
            const int x = first.X1 + k.X1, y = first.Y1 + k.Y1;
            widen(x, y);
            widen(x + k.Size - 1, y + k.Size - 1);
        } else {
            widen(k.X1, k.Y1);
            widen(k.X2, k.Y2);
        }
    }
    return box;
}
