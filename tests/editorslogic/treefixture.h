#pragma once
// Small profile trees for the editors' rules: a root with its records allocated, and helpers
// that add a location, a value or a character to it.
#include "model/zqmutils.h"
#include "model/zqodata.h"

#include <memory>
#include <string>

namespace editorstest {

// A tree held on the heap (it is large), reset with children so every record exists.
inline std::unique_ptr<OSMRootType> FreshTree() {
    auto root = std::make_unique<OSMRootType>();
    InitOSMRoot(*root, true);
    return root;
}

inline OSMLocationType& AddLocation(OSMRootType& R, const std::string& name,
                                    const std::string& definition = "") {
    OSMLocationType& loc = R.OSMLocations[++R.LocationsCnt];
    loc.Name = name;
    loc.OutputDefinition = definition;
    return loc;
}

inline OSMValueType& AddValue(OSMLocationType& loc, const std::string& name, bool measure = true) {
    OSMValueType& v = loc.OSMValues[++loc.ValuesCnt];
    v.Name = name;
    v.Measure = measure;
    return v;
}

inline OSMCharacterType& AddChar(OSMValueType& v) {
    return v.OSMChars[++v.CharsCnt];
}

inline OSMSegmentType& AddSegment(OSMCharacterType& c, int x1, int y1, int x2, int y2) {
    const int slot = c.Weighted ? c.SegCnt : c.SegCnt + 1;
    ++c.SegCnt;
    OSMSegmentType& s = c.OSMSegments[slot];
    s.X1 = static_cast<int16_t>(x1);
    s.Y1 = static_cast<int16_t>(y1);
    s.X2 = static_cast<int16_t>(x2);
    s.Y2 = static_cast<int16_t>(y2);
    return s;
}

} // namespace editorstest
