#pragma once
// Records added to a profile tree as the program makes them, for tests that build a tree by
// hand and then write it: a value takes the root's settings, as the reader gives a new value,
// and a character its value's, as the character settings window gives a new character.
#include "model/zqodata.h"

#include <string>

namespace profiletest {

inline OSMValueType& NewValue(const OSMRootType& root, OSMLocationType& loc,
                              const std::string& name) {
    OSMValueType& v = loc.OSMValues[++loc.ValuesCnt];
    v.Name = name;
    v.Thresh = root.DefaultThresh;
    v.Slant = root.Slant;
    v.SegOffs = root.SegOffs;
    v.SegWidth = root.SegWidth;
    return v;
}

inline OSMCharacterType& NewChar(OSMValueType& v) {
    v.Measure = true;
    OSMCharacterType& c = v.OSMChars[++v.CharsCnt];
    c.Thresh = v.Thresh;
    c.Slant = v.Slant;
    c.SegOffs = v.SegOffs;
    c.SegWidth = v.SegWidth;
    return c;
}

} // namespace profiletest
