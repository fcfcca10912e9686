#pragma once
// A live tree with one location whose values feed every history field, some of them multiplied
// by 10 or 100, and a working copy of its history, for the history module's rules.
#include "cycle/treebuilder.h"
#include "history/historycopy.h"
#include "model/zqodata.h"

#include <gtest/gtest.h>

#include <string>

namespace historytest {

// Value numbers of the location's values, as the buffer's indices name them.
enum ValueNo : uint8_t { vTe = 1, vBP, vRH, vDP, vWS, vWB, vHx, vWC, vPr, vObs, vSS };

class HistoryTree : public ::testing::Test {
protected:
    void SetUp() override {
        cycletest::ResetLiveState();
        History::ThisLoc = 1;
        History::Changes = false;
        ReleaseWorkingCopy();
        const uint8_t L = cycletest::AddLocation("Airport", "", "obs_%sDate%.txt");
        for (const char* name : {"Te-A", "BP-A", "RH-A", "DP-A", "WS-A", "WB-A", "Hx-A", "WC-A",
                                 "Pr-A", "Obs-A", "SS-A"})
            cycletest::AddValue(L, name);
        Value(vTe).Mul10 = true;
        Value(vDP).Mul10 = true;
        Value(vPr).Mul100 = true;
        OSMHistoryBuffType& h = Live();
        h.MaTE = h.MaBP = h.MaDP = h.MaRH = h.MaWV = h.MaWB = h.MaHX = h.MaWC = h.MaPR = h.MaSKY =
            h.MaSUN = true;
        h.IdxTE = vTe;
        h.IdxBP = vBP;
        h.IdxRH = vRH;
        h.IdxDP = vDP;
        h.IdxWV = vWS;
        h.IdxWB = vWB;
        h.IdxHX = vHx;
        h.IdxWC = vWC;
        h.IdxPR = vPr;
        h.IdxSKY = vObs;
        h.IdxSUN = vSS;
    }
    void TearDown() override { ReleaseWorkingCopy(); }

    static OSMValueType& Value(uint8_t v) { return OSMRoot.OSMLocations[1].OSMValues[v]; }
    static OSMHistoryBuffType& Live() { return *OSMRoot.OSMLocations[1].History; }

    // A reading of 4 May 2019 at hh:mm in stored form.
    static OSMHistoryReadingsType Reading(int hh, int mm, const std::string& te,
                                          const std::string& rh = "50",
                                          const std::string& wv = "20") {
        OSMHistoryReadingsType r;
        r.Time = AbsSecondsOf(2019, 5, 4, hh, mm);
        r.Temp = te;
        r.BP = "1013";
        r.DP = "140";
        r.RH = rh;
        r.WV = wv;
        r.WB = "270";
        r.HX = "nil";
        r.WC = "nil";
        r.PR = "125";
        r.PRU = "m";
        r.Sky = "Cloudy, Rain";
        r.Sun = "0";
        return r;
    }
    static int64_t AbsSecondsOf(int y, int mo, int d, int hh, int mm);

    // Pushes readings into the live buffer, newest first as given.
    static void Store(std::initializer_list<OSMHistoryReadingsType> readings) {
        OSMHistoryBuffType& h = Live();
        h.EntryCnt = 0;
        for (const OSMHistoryReadingsType& r : readings)
            h.Readings[++h.EntryCnt] = r;
    }
};

} // namespace historytest

#include "support/zefdatetime.h"

inline int64_t historytest::HistoryTree::AbsSecondsOf(int y, int mo, int d, int hh, int mm) {
    return PAbsDate(static_cast<uint16_t>(y), static_cast<uint16_t>(mo), static_cast<uint16_t>(d)) +
           hh * 3600 + mm * 60;
}
