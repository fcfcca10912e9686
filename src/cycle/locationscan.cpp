// The scan of a location and the rescan of the loaded picture.
#include "cycle/readingcycle.h"

#include "model/profilewrite.h"
#include "support/atomicfile.h"
#include "support/logger.h"

#include <cmath>
#include <exception>
#include <utility>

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
    rescanning_ = true;
    // The last readings of the differential values move only when a picture's readings are
    // saved. A picture whose readings are saved shows its rise on a rescan, but its last
    // readings stay where the save (or the settings since) left them, so that the next saved
    // line carries the rise. A held picture's readings wait for their save, which writes the
    // last readings its rescan leaves.
    const bool saved = !HeldScanWaiting();
    // A held picture's rescan is what its save writes: it adds the amount its reading took.
    ReadWith(saved ? std::nullopt : save_.Inputs());
    LastReadings kept;
    try {
        ReloadJpg();
        if (OSMRoot.LocationsCnt > 0) {
            ResetInfoVars();
            if (saved) kept = LastReadingsOfTheTree();
            RestoreDifferentialBases();
            for (int L = 1; L <= OSMRoot.LocationsCnt; ++L) {
                const uint8_t l = static_cast<uint8_t>(L);
                CountImage(l, &StatsType::ImageScans);
                for (int V = 1; V <= OSMRoot.OSMLocations[L].ValuesCnt; ++V)
                    ScanOSMValue(l, static_cast<uint8_t>(V));
                PassLocationFlags(l);
            }
            if (saved)
                PutBack(std::exchange(kept, {}));
            else
                NoteDifferentialsLeft();
            window_.AssignOSMReadings();
        }
    } catch (const std::exception& e) {
        PutBack(kept);
        Error(std::string("ScanOSMData(); the rescan was not finished: ") + e.what());
        ShowFailure(std::string("Status: Rescan not finished: ") + e.what());
    }
    save_.ReadingAgain = save_.AmountTaken = false;
    rescanning_ = false;
}

// ---------------------------------------------------------------- differential values

namespace {

// The profile keeps a last reading to one decimal: one read back from it is the same reading.
bool SameLastReading(double a, double b) {
    if (a == INIL || b == INIL) return a == b;
    return std::fabs(a - b) < 0.05 + 1e-9;
}

} // namespace

ReadingCycle::LastReadings ReadingCycle::LastReadingsOfTheTree() {
    LastReadings readings;
    for (int L = 1; L <= OSMRoot.LocationsCnt; ++L) {
        OSMLocationType& loc = OSMRoot.OSMLocations[L];
        for (int V = 1; V <= loc.ValuesCnt; ++V)
            if (loc.OSMValues[V].Diff_On)
                readings.emplace_back(&loc.OSMValues[V], loc.OSMValues[V].Diff_Last);
    }
    return readings;
}

void ReadingCycle::PutBack(const LastReadings& readings) {
    for (const auto& [val, last] : readings)
        val->Diff_Last = last;
}

void ReadingCycle::NoteDifferentialBases() {
    differentialBases_.clear();
    for (int L = 1; L <= OSMRoot.LocationsCnt; ++L) {
        const OSMLocationType& loc = OSMRoot.OSMLocations[L];
        for (int V = 1; V <= loc.ValuesCnt; ++V) {
            const OSMValueType& val = loc.OSMValues[V];
            if (val.Measure && val.Diff_On)
                differentialBases_.push_back({static_cast<uint8_t>(L), static_cast<uint8_t>(V),
                                              val.Diff_Last, val.Diff_Last});
        }
    }
}

OSMValueType* ReadingCycle::ValueAt(int L, int V) {
    // The settings or a reload may have left fewer locations or values since.
    if (L < 1 || L > OSMRoot.LocationsCnt || V < 1 || V > OSMRoot.OSMLocations[L].ValuesCnt)
        return nullptr;
    return &OSMRoot.OSMLocations[L].OSMValues[V];
}

void ReadingCycle::NoteDifferentialsLeft() {
    for (DifferentialBase& b : differentialBases_)
        if (const OSMValueType* val = ValueAt(b.L, b.V)) b.After = val->Diff_Last;
}

std::vector<DifferentialLast> ReadingCycle::BasesBeforeThePicture() {
    std::vector<DifferentialLast> bases;
    for (const DifferentialBase& b : differentialBases_) {
        const OSMValueType* val = ValueAt(b.L, b.V);
        // A last reading the user set since (in the value's settings) is the one to rise from.
        if (val && val->Diff_On && SameLastReading(val->Diff_Last, b.After))
            bases.push_back({b.L, b.V, val->Name.str(), b.Before});
    }
    return bases;
}

ReadingCycle::LastReadings ReadingCycle::PutBases(const std::vector<DifferentialLast>& bases) {
    LastReadings replaced;
    for (const DifferentialLast& b : bases) {
        OSMValueType* val = ValueAt(b.Location, b.Value);
        if (!val || !val->Diff_On || val->Name != b.Name) continue;
        replaced.emplace_back(val, val->Diff_Last);
        val->Diff_Last = b.Last;
    }
    return replaced;
}

ReadingCycle::LastReadings ReadingCycle::RestoreDifferentialBases() {
    return PutBases(BasesBeforeThePicture());
}

void ReadingCycle::PutBackUnsavedBases(const std::vector<DifferentialLast>& bases,
                                       const std::string& finalPath) {
    bool moved = false;
    for (const auto& [val, replaced] : PutBases(bases))
        moved = moved || replaced != val->Diff_Last;
    // The save's last rewrite is the profile's own: not done, the file still carries the
    // readings the picture rose from. Done before the history, it carries the picture's: should
    // the power go again before the picture is read, it would be read from those.
    const std::string profile = InBase(ProfileFileName);
    if (!moved || finalPath == profile) return;
    if (WriteFileAtomic(profile, OSMProfileText(OSMRoot)))
        Info("recovery: " + profile +
             " carries again the last readings the unfinished save's picture rose from");
}

bool ReadingCycle::WriteProfileAsSaved(OSMRootType& Root, const std::string& Folder) {
    // The noted values are the live tree's. Whatever the write does, the live tree gets the held
    // picture's last readings back: its save is to write them.
    struct PutBackAtEnd {
        LastReadings Kept;
        ~PutBackAtEnd() { PutBack(Kept); }
    } held;
    if (HeldScanWaiting() && &Root == &OSMRoot) held.Kept = RestoreDifferentialBases();
    return WriteOSMProfile(Root, Folder);
}
