/*
 * Computes the limits, in picture pixels, of what a position adjuster moves. An Accumulator holds
 * the four limits as int, so nothing overflows while corners are added, and clamps them into
 * int16_t only when the box is taken. The global and value boxes share AddLocation and
 * AddSkippingUnplaced and differ only in their rule for control corners; the character box adds
 * every corner through AddBoth.
 */
#include "editors/boundingbox.h"

#include "editors/segmentslots.h"

#include <algorithm>
#include <functional>

namespace {

struct Corners {
    int X1, Y1, X2, Y2;
};

// The control area's two corners: relative to a segment's first corner, or absolute.
Corners ControlCorners(const OSMControlType& ctl, const OSMSegmentType& anchor) {
    // A relative area is a square of Size pixels from the anchor's first corner plus the offsets:
    // anchor (40,10), offsets (2,-1) and size 5 give (42,9) to (46,13).
    if (!ctl.IsRel) return {ctl.X1, ctl.Y1, ctl.X2, ctl.Y2};
    const int x1 = anchor.X1 + ctl.X1;
    const int y1 = anchor.Y1 + ctl.Y1;
    return {x1, y1, x1 + ctl.Size - 1, y1 + ctl.Size - 1};
}

int16_t Clamp16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

class Accumulator {
public:
    // Only the minima take the start value. The maxima start at 0, so when nothing counts the box
    // runs from the start value to 0 on both axes, and a maximum never drops below 0.
    explicit Accumulator(int start) : xMin_(start), yMin_(start) {}
    void LowerX(int v) { xMin_ = std::min(xMin_, v); }
    void LowerY(int v) { yMin_ = std::min(yMin_, v); }
    void RaiseX(int v) { xMax_ = std::max(xMax_, v); }
    void RaiseY(int v) { yMax_ = std::max(yMax_, v); }
    BoundingBox Box() const {
        return {Clamp16(xMin_), Clamp16(yMin_), Clamp16(xMax_), Clamp16(yMax_)};
    }

private:
    int xMin_, yMin_, xMax_ = 0, yMax_ = 0;
};

// The global and value boxes: segment corners when not 0, control corners when the rule says.
void AddSkippingUnplaced(Accumulator& box, const OSMCharacterType& ch,
                         const std::function<bool(int)>& controlCounts) {
    const SlotRange slots = UsedSegmentSlots(ch);
    for (int s = slots.First; s <= slots.Last; ++s) {
        const OSMSegmentType& g = ch.OSMSegments[s];
        if (g.X1 != 0) box.LowerX(g.X1);
        if (g.Y1 != 0) box.LowerY(g.Y1);
        if (g.X2 != 0) box.RaiseX(g.X2);
        if (g.Y2 != 0) box.RaiseY(g.Y2);
    }
    if (!ch.Control.IsCtrl) return;
    // Segment 1 anchors the relative area here, whatever the character's Weighted flag.
    const Corners c = ControlCorners(ch.Control, ch.OSMSegments[1]);
    if (controlCounts(c.X1)) box.LowerX(c.X1);
    if (controlCounts(c.Y1)) box.LowerY(c.Y1);
    if (controlCounts(c.X2)) box.RaiseX(c.X2);
    if (controlCounts(c.Y2)) box.RaiseY(c.Y2);
}

void AddLocation(Accumulator& box, const OSMLocationType& loc,
                 const std::function<bool(int)>& controlCounts) {
    for (int v = 1; v <= std::min<int>(loc.ValuesCnt, MaxValues); ++v) {
        const OSMValueType& val = loc.OSMValues[v];
        if (!val.Measure) continue;
        for (int c = 1; c <= std::min<int>(val.CharsCnt, MaxChars); ++c)
            AddSkippingUnplaced(box, val.OSMChars[c], controlCounts);
    }
}

void AddBoth(Accumulator& box, int x, int y) {
    box.LowerX(x);
    box.RaiseX(x);
    box.LowerY(y);
    box.RaiseY(y);
}

} // namespace

BoundingBox GlobalBoundingBox(const OSMRootType& Root) {
    Accumulator box(32767);
    for (int l = 1; l <= std::min<int>(Root.LocationsCnt, MaxLocations); ++l)
        AddLocation(box, Root.OSMLocations[l], [](int v) { return v >= 0; });
    return box.Box();
}

BoundingBox ValueBoundingBox(const OSMLocationType& Loc) {
    Accumulator box(32767);
    AddLocation(box, Loc, [](int v) { return v != 0; });
    return box.Box();
}

BoundingBox CharacterBoundingBox(const OSMCharacterType& Ch) {
    Accumulator box(30000);
    const SlotRange slots = UsedSegmentSlots(Ch);
    for (int s = slots.First; s <= slots.Last; ++s) {
        const OSMSegmentType& g = Ch.OSMSegments[s];
        AddBoth(box, g.X1, g.Y1);
        AddBoth(box, g.X2, g.Y2);
    }
    if (Ch.Control.IsCtrl) {
        // A weighted character's relative area hangs off slot 0, any other's off slot 1.
        const Corners c = ControlCorners(Ch.Control, Ch.OSMSegments[Ch.Weighted ? 0 : 1]);
        AddBoth(box, c.X1, c.Y1);
        AddBoth(box, c.X2, c.Y2);
    }
    return box.Box();
}
