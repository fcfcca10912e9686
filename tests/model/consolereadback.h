#pragma once
// Reads a picture of the simulated console back through the live tree's characters, the way
// the value scan measures them, for the tests that check the simulator and the demo profile
// against each other.
#include "model/ocrmeasure.h"
#include "model/picture.h"
#include "model/zqodata.h"

#include <algorithm>
#include <string>
#include <vector>

// Makes the picture the one the scan measures.
inline void ShowPicture(const Picture& p) {
    Img = p;
    Jpg = p;
    Avg = 0;
}

inline void ClearPicture() {
    ShowPicture(Picture{});
}

// The lit pattern of character C as the value scan measures it; -1 when it cannot be measured.
inline int MeasurePattern(int L, int V, int C) {
    const OSMCharacterType& ch = OSMRoot.OSMLocations[L].OSMValues[V].OSMChars[C];
    if (!ScanOSMControl(L, V, C)) return -1;
    int pattern = 0;
    for (int s = 1; s <= ch.SegCnt; ++s) {
        const auto lit = ScanOSMSegment(L, V, C, s);
        if (!lit) return -1;
        pattern += *lit;
    }
    return pattern;
}

// The value's text: each character's pattern looked up in its valid map; a pattern that cannot
// be measured or is not in the map reads as "<pattern at character c>".
inline std::string ReadValue(int L, int V) {
    const OSMValueType& v = OSMRoot.OSMLocations[L].OSMValues[V];
    std::string text;
    for (int c = 1; c <= v.CharsCnt; ++c) {
        const int pattern = MeasurePattern(L, V, c);
        const OSMCharacterType& ch = v.OSMChars[c];
        int i = 1;
        while (i <= ch.ValidCnt && ch.OSMValidMaps[i].Value != pattern)
            ++i;
        if (pattern < 0 || i > ch.ValidCnt)
            return "<" + std::to_string(pattern) + " at character " + std::to_string(c) + ">";
        text += ch.OSMValidMaps[i].Output;
    }
    return text;
}

// The texts without their blanks: a blank position reads as an empty output.
inline std::vector<std::string> WithoutBlanks(std::vector<std::string> texts) {
    for (std::string& t : texts)
        t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    return texts;
}
