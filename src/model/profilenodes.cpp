#include "model/profilenodes.h"

#include "model/zqmutils.h"
#include "model/zqodata.h"
#include "support/zefstring.h"

uint8_t NewOSMLocation(const std::string& S) {
    if (OSMRoot.LocationsCnt >= MaxLocations) return 0;
    const uint8_t L = ++OSMRoot.LocationsCnt;
    OSMRoot.OSMLocations[L].Name = S;
    return L;
}

uint8_t NewOSMValue(uint8_t L, const std::string& S) {
    if (L < 1 || L > OSMRoot.LocationsCnt || L > MaxLocations) return 0;
    OSMLocationType& Loc = OSMRoot.OSMLocations[L];
    if (Loc.ValuesCnt >= MaxValues) return 0;
    const uint8_t V = Loc.ValuesCnt + 1;
    // A tree is reset with its children before it is read; a slot without its record would be
    // a caller's slip, and gets a fresh record rather than a crash.
    if (!Loc.OSMValues.Held(V)) {
        Loc.OSMValues.Renew(V);
        InitOSMValue(Loc.OSMValues[V], true);
    }
    Loc.ValuesCnt = V;
    OSMValueType& Val = Loc.OSMValues[V];
    Val.Name = S;
    Val.Thresh = OSMRoot.DefaultThresh;
    Val.SegOffs = OSMRoot.SegOffs;
    Val.SegWidth = OSMRoot.SegWidth;
    return V;
}

uint8_t NewOSMChar(uint8_t L, uint8_t V) {
    if (L < 1 || L > OSMRoot.LocationsCnt || L > MaxLocations) return 0;
    OSMLocationType& Loc = OSMRoot.OSMLocations[L];
    if (V < 1 || V > Loc.ValuesCnt || !Loc.OSMValues.Held(V)) return 0;
    OSMValueType& Val = Loc.OSMValues[V];
    if (Val.CharsCnt >= MaxChars) return 0;
    const uint8_t C = ++Val.CharsCnt;
    OSMCharacterType& Ch = Val.OSMChars[C];
    Ch.Thresh = Val.Thresh;
    Ch.SegOffs = Val.SegOffs;
    Ch.SegWidth = Val.SegWidth;
    return C;
}

uint8_t NewOSMSegment(uint8_t L, uint8_t V, uint8_t C, const std::string& S,
                      const std::string& PC) {
    if (L < 1 || L > OSMRoot.LocationsCnt || L > MaxLocations) return NoSegmentSlot;
    OSMLocationType& Loc = OSMRoot.OSMLocations[L];
    if (V < 1 || V > Loc.ValuesCnt || !Loc.OSMValues.Held(V)) return NoSegmentSlot;
    OSMValueType& Val = Loc.OSMValues[V];
    if (C < 1 || C > Val.CharsCnt || C > MaxChars) return NoSegmentSlot;
    OSMCharacterType& Ch = Val.OSMChars[C];
    uint8_t N = 0;
    if (!TryAtoB(S, N)) return NoSegmentSlot;
    uint8_t Slot = 0;
    if (Ch.Weighted) {
        // The number is the slot: the writer leaves out slots that have no box, so the corners
        // belong to the numbered slot, and the count covers it as it did when it was written.
        if (N > MaxSegSlot) return NoSegmentSlot;
        Slot = N;
        // Slots the count now covers without a line of their own get the character's threshold,
        // as a numbered one does; the writer gives a "SegThresh" line to any that had another.
        for (int Gap = Ch.SegCnt; Gap < N; ++Gap)
            Ch.OSMSegments[Gap].SegThresh = Ch.Thresh;
        if (Ch.SegCnt < N + 1) Ch.SegCnt = N + 1;
    } else {
        if (Ch.SegCnt >= MaxSegSlot) return NoSegmentSlot;
        Slot = ++Ch.SegCnt;
    }
    OSMSegmentType& Seg = Ch.OSMSegments[Slot];
    Seg.SegValue = N;
    Seg.Comments = PC;
    Seg.SegThresh = Ch.Thresh;
    return Slot;
}
