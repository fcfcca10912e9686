/*
 * Reads parameter text into fields of the live tree OSMRoot. Records are found by index, and each
 * level's bounds are checked in turn. Every setter returns false without writing when a record is
 * missing or the text cannot be read into the field.
 */
#include "model/profilesetters.h"

#include "model/profilenumbers.h"
#include "model/zqodata.h"
#include "support/zefstring.h"

#include <cstdint>

namespace {

// The location index is checked against the array's range. The value slot must also be held, so a
// released value record gives nullptr.
OSMValueType* ValueAt(int L, int V) {
    if (!OSMRoot.OSMLocations.InRange(L)) return nullptr;
    OSMLocationType& loc = OSMRoot.OSMLocations[L];
    if (!loc.OSMValues.Held(V)) return nullptr;
    return &loc.OSMValues[V];
}

// The indexes are checked in the order location, value, character, segment, and the first one that
// fails gives nullptr.
OSMSegmentType* SegmentAt(int L, int V, int C, int S) {
    OSMValueType* value = ValueAt(L, V);
    if (!value || !value->OSMChars.InRange(C)) return nullptr;
    OSMCharacterType& ch = value->OSMChars[C];
    if (!ch.OSMSegments.InRange(S)) return nullptr;
    return &ch.OSMSegments[S];
}

} // namespace

bool ReadOSMPoint(const std::string& S, int16_t& X, int16_t& Y) {
    std::string rest = S;
    const int32_t x = AtoL(SToken(',', rest));
    const int32_t y = AtoL(rest);
    // Both coordinates are checked before either is stored. For "40000,3", x is out of range, the
    // function returns false, and X and Y stay as they were.
    if (!FitsInt16(x) || !FitsInt16(y)) return false;
    X = static_cast<int16_t>(x);
    Y = static_cast<int16_t>(y);
    return true;
}

bool SetOSMMinValid(int L, int V, const std::string& S) {
    OSMValueType* value = ValueAt(L, V);
    return value && TryStrictReal(S, value->MinValid);
}

bool SetOSMMaxValid(int L, int V, const std::string& S) {
    OSMValueType* value = ValueAt(L, V);
    return value && TryStrictReal(S, value->MaxValid);
}

bool SetOSMXY1(int L, int V, int C, int S, const std::string& S1) {
    OSMSegmentType* seg = SegmentAt(L, V, C, S);
    return seg && ReadOSMPoint(S1, seg->X1, seg->Y1);
}

bool SetOSMXY2(int L, int V, int C, int S, const std::string& S1) {
    OSMSegmentType* seg = SegmentAt(L, V, C, S);
    return seg && ReadOSMPoint(S1, seg->X2, seg->Y2);
}
