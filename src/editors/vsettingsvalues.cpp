/*
 * Edits one location's values in the window's copy of the tree while keeping ValueOrigins in step,
 * so that each slot still names the navigator value it came from. Adding marks the new slot 0, and
 * deleting shifts the origins exactly as the values shift. Resetting restores the navigator's
 * values slot by slot, with the origins set back to identity.
 */
#include "editors/vsettingsvalues.h"

#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <algorithm>

void ValueOrigins::Identity(int count) {
    Slot.fill(0);
    for (int v = 1; v <= std::min(count, MaxValues); ++v)
        Slot[v] = static_cast<uint8_t>(v);
}

void ValueOrigins::Deleted(int Val) {
    // The origins shift the way DeleteValue shifts the values, and the freed last slot becomes 0.
    for (int v = Val; v < MaxValues; ++v)
        Slot[v] = Slot[v + 1];
    Slot[MaxValues] = 0;
}

void FreshValue(OSMValueType& V, const OSMRootType& Root) {
    InitOSMValue(V, true);
    V.Thresh = Root.DefaultThresh;
    V.SegOffs = Root.SegOffs;
    V.SegWidth = Root.SegWidth;
    V.Slant = Root.Slant;
}

int AddValue(OSMRootType& Root, int Loc, ValueOrigins& origins) {
    OSMLocationType& L = Root.OSMLocations[Loc];
    if (L.ValuesCnt >= MaxValues) return 0;
    const int n = ++L.ValuesCnt;
    FreshValue(L.OSMValues[n], Root);
    origins.Slot[n] = 0;
    return n;
}

int DeleteValue(OSMRootType& Root, int Loc, int Val, ValueOrigins& origins) {
    OSMLocationType& L = Root.OSMLocations[Loc];
    if (L.ValuesCnt == 0) return Val;
    if (L.ValuesCnt == 1) {
        FreshValue(L.OSMValues[1], Root);
        origins.Slot[1] = 0;
        return 1;
    }
    // The values are shifted through slot MaxValues, not just through ValuesCnt, and the freed
    // last slot is then reset.
    for (int v = Val; v < MaxValues; ++v)
        L.OSMValues[v] = L.OSMValues[v + 1];
    InitOSMValue(L.OSMValues[MaxValues], true);
    origins.Deleted(Val);
    --L.ValuesCnt;
    // Example: deleting value 3 of 3 leaves 2 values and returns 2.
    return std::min(Val, static_cast<int>(L.ValuesCnt));
}

void ResetLocationValues(const OSMRootType& Navigator, OSMRootType& Window, int Loc,
                         ValueOrigins& origins) {
    const OSMLocationType& from = Navigator.OSMLocations[Loc];
    OSMLocationType& to = Window.OSMLocations[Loc];
    for (int v = 1; v <= to.ValuesCnt; ++v) {
        InitOSMValue(to.OSMValues[v], true);
        if (v <= from.ValuesCnt) XferOSMVal(from.OSMValues[v], to.OSMValues[v], true);
    }
    // Slots past the navigator's count now hold reset values, so Identity leaves their origin at
    // 0.
    origins.Identity(std::min(to.ValuesCnt, from.ValuesCnt));
}
