/*
 * Fills the live tree OSMRoot with one of the two benchmark workloads. BaseTree first resets the
 * tree and the master stats and sets the folders and SaveGood. Each profile then fills its
 * locations and ends each one with AllTokens, which reads the value names and so must run after
 * the values are named. The full profile spreads its characters over the console's digit cells in
 * turn and fills each location's history.
 */
#include "workload.h"

#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "camsim/simprofile.h"
#include "model/zqmutils.h"
#include "support/zefdatetime.h"

#include <vector>

namespace workload {

namespace {

void BaseTree(const Folders& folders) {
    // Releasing before initialising lets a second profile call replace the tree the first one
    // built.
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    InitOSMStats(MasterStats);
    OSMRoot.InputPath = folders.Input;
    OSMRoot.OutputPath = folders.Output;
    OSMRoot.SkyPath = folders.Sky;
    OSMRoot.SaveGood = true;
}

// Values are indexed from 1 to ValuesCnt; for values named A and B the result is "%Date%
// %Time%,%A%,%B%".
std::string AllTokens(const OSMLocationType& loc) {
    std::string def = "%Date% %Time%";
    for (int v = 1; v <= loc.ValuesCnt; ++v)
        def += ",%" + loc.OSMValues[v].Name.str() + "%";
    return def;
}

} // namespace

void DemoProfile(const Folders& folders) {
    BaseTree(folders);
    OSMRoot.LocationsCnt = 1;
    camsim::FillDemoLocation(OSMRoot, 1, "Home", 50);
    OSMLocationType& loc = OSMRoot.OSMLocations[1];
    loc.OutputFileName = "home_%sDate%.txt";
    loc.OutputDefinition = AllTokens(loc);
}

void FullProfile(const Folders& folders) {
    BaseTree(folders);
    OSMRoot.UseHistory = true;
    OSMRoot.LocationsCnt = MaxLocations;
    const std::vector<camsim::CharCell> cells = camsim::demo::Cells(camsim::demo::Readings{});
    std::vector<std::size_t> digitCells;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!cells[i].Point) digitCells.push_back(i);
    // Four names, taken as names[L - 1], so the loop below needs MaxLocations to be at most four.
    const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta"};
    std::size_t next = 0;
    for (int L = 1; L <= MaxLocations; ++L) {
        OSMLocationType& loc = OSMRoot.OSMLocations[L];
        loc.Name = names[L - 1];
        loc.OutputFileName = loc.Name.str() + "_%sDate%.txt";
        loc.ValuesCnt = MaxValues;
        for (int V = 1; V <= MaxValues; ++V) {
            OSMValueType& v = loc.OSMValues[V];
            v.Name = "V" + std::to_string(V) + "-" + loc.Name.str().substr(0, 1);
            v.Measure = true;
            v.Track = true;
            v.CharsCnt = MaxChars;
            for (int C = 1; C <= MaxChars; ++C) {
                // next runs on across all locations and values, wrapping by modulo: with three
                // digit cells, the fourth character reads digitCells[0] again.
                const std::size_t cell = digitCells[next++ % digitCells.size()];
                const camsim::demo::Position* pos = nullptr;
                std::size_t k = 0;
                // k counts positions over all fields in order, so the position picked is the one
                // whose running index equals the cell's index in cells.
                for (const camsim::demo::Field& f : camsim::demo::Fields())
                    for (const camsim::demo::Position& p : f.Positions)
                        if (k++ == cell) pos = &p;
                camsim::DescribeCharacter(v.OSMChars[C], cells[cell], pos->Control(), 50,
                                          camsim::DemoValidMap(camsim::demo::Kind::LeadingDigit));
            }
        }
        loc.OutputDefinition = AllTokens(loc);
        OSMHistoryBuffType& h = *loc.History;
        h.EntryCnt = MaxReadings;
        for (int r = 1; r <= MaxReadings; ++r) {
            OSMHistoryReadingsType& e = h.Readings[r];
            e.Time = PCtoD("2019-05-01") + r * 300;
            e.Temp = "215";
            e.BP = "10132";
            e.RH = "45";
            e.WV = "12";
            e.WB = "270";
            e.Sky = "Sunny";
        }
    }
}

} // namespace workload
