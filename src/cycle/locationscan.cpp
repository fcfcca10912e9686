// The scan of a location and the rescan of the loaded picture.
#include "cycle/readingcycle.h"

#include "support/logger.h"

#include <exception>

namespace {

void CountImage(uint8_t L, int32_t StatsType::*counter) {
    ++(MasterStats[L].TodayStats.*counter);
    ++(MasterStats[L].RunStats.*counter);
}

} // namespace

void ReadingCycle::ScanOSMLoc(uint8_t L) {
    ECLoc = false;
    BadLoc = false;
    CountImage(L, &StatsType::ImageScans);
    MasterStats[L].TodayStats.GoodImage = true;
    OSMLocationType& loc = OSMRoot.OSMLocations[L];
    loc.ErrorCorrection = false;
    for (int V = 1; V <= loc.ValuesCnt; ++V)
        ScanOSMValue(L, static_cast<uint8_t>(V));
    PassLocationFlags(L);
}

void ReadingCycle::PassLocationFlags(uint8_t L) {
    if (ECLoc) {
        ECLoc = false;
        ECGlobal = true;
    }
    if (BadLoc) {
        BadLoc = false;
        BadGlobal = true;
        CountImage(L, &StatsType::BadImages);
    } else {
        CountImage(L, &StatsType::GoodImages);
    }
}

void ReadingCycle::ScanOSMData() {
    try {
        ReloadJpg();
        if (OSMRoot.LocationsCnt == 0) return;
        ResetInfoVars();
        for (int L = 1; L <= OSMRoot.LocationsCnt; ++L) {
            const uint8_t l = static_cast<uint8_t>(L);
            CountImage(l, &StatsType::ImageScans);
            for (int V = 1; V <= OSMRoot.OSMLocations[L].ValuesCnt; ++V)
                ScanOSMValue(l, static_cast<uint8_t>(V));
            PassLocationFlags(l);
        }
        window_.AssignOSMReadings();
    } catch (const std::exception& e) {
        Error(std::string("ScanOSMData(); the rescan was not finished: ") + e.what());
        ShowFailure(std::string("Status: Rescan not finished: ") + e.what());
    }
}
