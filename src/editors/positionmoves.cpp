/*
 * Carries out the position adjusters' moves on the tree. MoveOffset steps only a pending offset,
 * keeping the shifted box inside the 640 by 480 picture. The Save functions add that offset to the
 * stored coordinates through ApplyOffset and then zero it. Every coordinate change goes through
 * Shifted, and each Save builds its result on a copy, so a BoundError leaves the tree untouched.
 * SetAutoWidth and SetAutoHeight resize the automatic box and lay it out again, and the Overlay
 * builders list the boxes each adjuster draws.
 */
#include "editors/positionmoves.h"

#include "editors/segmentslots.h"
#include "model/autocalc.h"

#include <algorithm>
#include <limits>
#include <string>

bool BoxEmpty(const BoundingBox& box) {
    return box.XMin > box.XMax || box.YMin > box.YMax;
}

namespace {

// Tests the box's edge on the arrow's side after the offset and the step: with YMin 3 and YO 0, a
// step of 10 Up gives -7 and does not fit, so the caller tries 1 next.
bool Fits(Arrow arrow, int step, const BoundingBox& box, int XO, int YO) {
    switch (arrow) {
    case Arrow::Up:
        return box.YMin + YO - step >= 0;
    case Arrow::Down:
        return box.YMax + YO + step < PictureHeight;
    case Arrow::Left:
        return box.XMin + XO - step >= 0;
    case Arrow::Right:
        return box.XMax + XO + step < PictureWidth;
    }
    return false;
}

// The sum is formed in int first, so the range check sees the true value before the cast to
// int16_t.
int16_t Shifted(int v, int by) {
    const int r = v + by;
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        throw BoundError("coordinate " + std::to_string(v) + " moved by " + std::to_string(by) +
                         " leaves the 16-bit range");
    return static_cast<int16_t>(r);
}

} // namespace

int MoveOffset(Arrow arrow, StepKeys keys, const BoundingBox& box, int16_t& XO, int16_t& YO,
               bool ctrlRightNeedsShiftForTen) {
    if (BoxEmpty(box)) return 0;
    // steps holds up to three sizes, tried largest first, and a 0 marks an unused slot. Plain keys
    // give 1; Shift gives 10 then 1; Ctrl gives 50, 10, 1; with skipTen, Ctrl without Shift on
    // Right gives 50 then 1.
    int steps[3] = {1, 0, 0};
    if (keys.Ctrl) {
        const bool skipTen = ctrlRightNeedsShiftForTen && arrow == Arrow::Right && !keys.Shift;
        if (skipTen) {
            steps[0] = 50, steps[1] = 1;
        } else {
            steps[0] = 50, steps[1] = 10, steps[2] = 1;
        }
    } else if (keys.Shift) {
        steps[0] = 10, steps[1] = 1;
    }
    for (int step : steps) {
        if (step == 0 || !Fits(arrow, step, box, XO, YO)) continue;
        switch (arrow) {
        case Arrow::Up:
            YO = Shifted(YO, -step);
            break;
        case Arrow::Down:
            YO = Shifted(YO, step);
            break;
        case Arrow::Left:
            XO = Shifted(XO, -step);
            break;
        case Arrow::Right:
            XO = Shifted(XO, step);
            break;
        }
        // The first step that fits is taken and returned, so one click moves the offset once.
        return step;
    }
    return 0;
}

void ApplyOffset(OSMCharacterType& C, int a, int b) {
    OSMCharacterType moved = C; // every coordinate checked before C changes
    const SlotRange used = UsedSegmentSlots(C);
    for (int s = used.First; s <= used.Last; ++s) {
        OSMSegmentType& g = moved.OSMSegments[s];
        g.X1 = Shifted(g.X1, a), g.X2 = Shifted(g.X2, a);
        g.Y1 = Shifted(g.Y1, b), g.Y2 = Shifted(g.Y2, b);
    }
    // Only an absolute control area (IsCtrl and not IsRel) is shifted; a relative one keeps its
    // numbers.
    if (moved.Control.IsCtrl && !moved.Control.IsRel) {
        OSMControlType& k = moved.Control;
        k.X1 = Shifted(k.X1, a), k.X2 = Shifted(k.X2, a);
        k.Y1 = Shifted(k.Y1, b), k.Y2 = Shifted(k.Y2, b);
    }
    if (moved.AutoDefinition) {
        moved.AutoX1 = Shifted(moved.AutoX1, a), moved.AutoX2 = Shifted(moved.AutoX2, a);
        moved.AutoY1 = Shifted(moved.AutoY1, b), moved.AutoY2 = Shifted(moved.AutoY2, b);
    }
    C = std::move(moved);
}

bool SaveGlobalOffset(OSMRootType& adjusted, OSMRootType& target) {
    // Returning here leaves adjusted untouched, so its XO and YO stay pending.
    if (target.LocationsCnt == 0) return false;
    const int a = adjusted.XO, b = adjusted.YO;
    OSMRootType* const t = &target;
    // Check the whole tree first, so that a refused coordinate leaves every location as it was.
    struct Moved {
        OSMCharacterType* Where;
        OSMCharacterType Result;
    };
    std::vector<Moved> moves;
    // Only characters of measured values are collected. A BoundError from any of them ends the
    // function before the offset is zeroed, so adjusted also keeps its pending XO and YO.
    for (int l = 1; l <= std::min<int>(t->LocationsCnt, MaxLocations); ++l) {
        OSMLocationType& loc = t->OSMLocations[l];
        for (int v = 1; v <= std::min<int>(loc.ValuesCnt, MaxValues); ++v) {
            OSMValueType& val = loc.OSMValues[v];
            if (!val.Measure) continue;
            for (int c = 1; c <= std::min<int>(val.CharsCnt, MaxChars); ++c) {
                OSMCharacterType moved = val.OSMChars[c];
                ApplyOffset(moved, a, b);
                moves.push_back({&val.OSMChars[c], std::move(moved)});
            }
        }
    }
    adjusted.XO = 0;
    adjusted.YO = 0;
    for (Moved& m : moves)
        *m.Where = std::move(m.Result);
    return true;
}

void SaveValueOffset(OSMValueType& V) {
    OSMValueType moved = V;
    // The offset is read from V, not from moved, so every character gets the same shift; a throw
    // leaves V as it was.
    for (int c = 1; c <= std::min<int>(V.CharsCnt, MaxChars); ++c)
        ApplyOffset(moved.OSMChars[c], V.XO, V.YO);
    moved.XO = 0;
    moved.YO = 0;
    V = std::move(moved);
}

void SaveCharOffset(OSMCharacterType& C) {
    // Zeroing comes after ApplyOffset, so a BoundError leaves both the coordinates and the pending
    // offset as they were.
    ApplyOffset(C, C.XO, C.YO);
    C.XO = 0;
    C.YO = 0;
}

namespace {

bool SetAutoSize(OSMCharacterType& C, int size, bool width) {
    // last is first + size - 1, so size 1 gives a one-pixel box. For AutoX1 600, XO 0 and size 50,
    // last is 649, which reaches 640 and is refused.
    if (!C.AutoDefinition || size < 1) return false;
    OSMCharacterType sized = C;
    const int first = width ? sized.AutoX1 : sized.AutoY1;
    const int offset = width ? sized.XO : sized.YO;
    const int limit = width ? PictureWidth : PictureHeight;
    const int last = first + size - 1;
    if (first + offset < 0 || last + offset >= limit) return false;
    (width ? sized.AutoX2 : sized.AutoY2) = static_cast<int16_t>(last);
    // The layout runs on the copy; if AutoCalcOSM fails, C keeps its old box and segments.
    if (!AutoCalcOSM(sized)) return false;
    C = std::move(sized);
    return true;
}

void Widen(BoundingBox& box, int16_t x, int16_t y) {
    box.XMin = std::min(box.XMin, x), box.XMax = std::max(box.XMax, x);
    box.YMin = std::min(box.YMin, y), box.YMax = std::max(box.YMax, y);
}

void AddBox(Overlay& out, const OSMSegmentType& g, int dx, int dy, Rgb colour) {
    out.push_back({g.X1 + dx, g.Y1 + dy, g.X2 + dx, g.Y2 + dy, colour});
}

void AddSegments(Overlay& out, const OSMCharacterType& C, int dx, int dy, Rgb colour) {
    if (C.SegCnt == 0) return;
    const SlotRange used = UsedSegmentSlots(C);
    for (int s = used.First; s <= used.Last; ++s)
        AddBox(out, C.OSMSegments[s], dx, dy, colour);
}

void AddValue(Overlay& out, const OSMValueType& V, int dx, int dy) {
    for (int c = 1; c <= std::min<int>(V.CharsCnt, MaxChars); ++c)
        AddSegments(out, V.OSMChars[c], dx, dy, Colours::Red);
}

} // namespace

bool SetAutoWidth(OSMCharacterType& C, int size) {
    return SetAutoSize(C, size, true);
}

bool SetAutoHeight(OSMCharacterType& C, int size) {
    return SetAutoSize(C, size, false);
}

BoundingBox CharacterExtent(const OSMCharacterType& C) {
    BoundingBox box = CharacterBoundingBox(C);
    if (C.AutoDefinition) {
        Widen(box, C.AutoX1, C.AutoY1);
        Widen(box, C.AutoX2, C.AutoY2);
    }
    return box;
}

Overlay GlobalOverlay(const OSMRootType& R) {
    Overlay out;
    for (int l = 1; l <= std::min<int>(R.LocationsCnt, MaxLocations); ++l) {
        const OSMLocationType& loc = R.OSMLocations[l];
        for (int v = 1; v <= std::min<int>(loc.ValuesCnt, MaxValues); ++v)
            if (loc.OSMValues.Held(v) && loc.OSMValues[v].Measure)
                AddValue(out, loc.OSMValues[v], R.XO, R.YO);
    }
    return out;
}

Overlay ValueOverlay(const OSMValueType& V) {
    Overlay out;
    if (V.Measure) AddValue(out, V, V.XO, V.YO);
    return out;
}

Overlay CharacterOverlay(const OSMValueType& V, int ThisChar) {
    Overlay out;
    for (int c = 1; c <= std::min<int>(V.CharsCnt, MaxChars); ++c) {
        const OSMCharacterType& C = V.OSMChars[c];
        if (C.OSMValidMapsDef == "'0=.'" || C.SegCnt == 0 || C.SegCnt > 16) continue;
        // ThisChar 0 matches no character, so every drawn character is red.
        if (c == ThisChar)
            AddSegments(out, C, C.XO, C.YO, Colours::Blue);
        else
            AddSegments(out, C, 0, 0, Colours::Red);
    }
    return out;
}
