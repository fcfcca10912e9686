#pragma once
// A cycle over a fake window for tests that scan the live tree without files,
// and characters that read a chosen text without a picture: a character with
// no segments always has the pattern 0, so a valid map 0 -> text makes it read
// that text, and an empty valid map makes it fail.
#include "cycle/readingcycle.h"
#include "fakewindow.h"
#include "treebuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace cycletest {

// Makes the value's characters read `text`, one character each; a '?' is a
// character its valid map does not know.
inline void ShowText(OSMValueType& v, const std::string& text) {
    v.Measure = true;
    v.CharsCnt = static_cast<uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        OSMCharacterType& ch = v.OSMChars[static_cast<int>(i) + 1];
        ch.SegCnt = 0;
        if (text[i] == '?') {
            ch.ValidCnt = 1;
            ch.OSMValidMaps[1] = OSMValidMapType{1, "7"}; // pattern 1 is never met
        } else {
            ch.ValidCnt = 1;
            ch.OSMValidMaps[1] = OSMValidMapType{0, std::string(1, text[i])};
        }
    }
}

inline LocalDateTime FixedNoon() {
    LocalDateTime t;
    t.Year = 2019;
    t.Month = 5;
    t.Day = 4;
    t.Hour = 12;
    return t;
}

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLiveState();
        window.LocNoSource = &cycle.LocNo;
        A = AddLocation("Airport");
    }
    // One picture's scan of every location, as the cycle step does it.
    void ScanPicture() {
        cycle.ResetInfoVars();
        for (int L = 1; L <= OSMRoot.LocationsCnt; ++L)
            cycle.ScanOSMLoc(static_cast<uint8_t>(L));
        cycle.FirstScan = false;
    }
    const OSMValueType& Val(int V, int L = 1) { return OSMRoot.OSMLocations[L].OSMValues[V]; }
    const StatsType& Today(int L = 1) { return MasterStats[L].TodayStats; }

    FakeWindow window;
    ReadingCycle cycle{window, FixedNoon, nullptr};
    uint8_t A = 0;
};

} // namespace cycletest
