// "Value Properties" copies the whole tree when it opens and hands the whole tree back on Save,
// after rewriting references to renamed values and carrying changed defaults down. This measures
// both on the fullest tree (4 locations x 16 values x 10 characters x 7 segments, every value
// named in the output definitions and formulas, 1500 history readings per location), with every
// value of one location renamed at once.
#include "editors/vsettingssave.h"
#include "editors/vsettingsvalues.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Name(int l, int v) {
    return "V" + std::to_string(v) + "-" + static_cast<char>('A' + l - 1);
}

void FillTree(OSMRootType& R) {
    InitOSMRoot(R, true);
    R.LocationsCnt = MaxLocations;
    for (int l = 1; l <= MaxLocations; ++l) {
        OSMLocationType& L = R.OSMLocations[l];
        L.Name = std::string(1, static_cast<char>('A' + l - 1)) + "location";
        L.ValuesCnt = MaxValues;
        for (int v = 1; v <= MaxValues; ++v) {
            L.OutputDefinition += "%" + Name(l, v) + "%,";
            OSMValueType& V = L.OSMValues[v];
            V.Name = Name(l, v);
            V.Formula =
                "CalcDewPoint(" + Name(l, v % 16 + 1) + "," + Name(l, (v + 1) % 16 + 1) + ")";
            V.CopyFrom = Name(l, v % 16 + 1);
            V.Thresh = 40;
            V.CharsCnt = MaxChars;
            for (int c = 1; c <= MaxChars; ++c) {
                OSMCharacterType& C = V.OSMChars[c];
                C.Thresh = 40;
                C.SegCnt = 7;
                for (int s = 1; s <= 7; ++s)
                    C.OSMSegments[s].SegThresh = 40;
            }
        }
        L.History->EntryCnt = MaxReadings;
        for (int r = 1; r <= MaxReadings; ++r) {
            OSMHistoryReadingsType& H = L.History->Readings[r];
            H.Time = r;
            H.Temp = H.BP = H.DP = H.RH = H.WV = H.WB = "123";
            H.Sky = "Partly Cloudy";
        }
    }
}

void BM_OpenWindowCopy(benchmark::State& state) {
    OSMRootType navigator, window;
    FillTree(navigator);
    for (auto _ : state) {
        ReleaseOSMRoot(window);
        InitOSMRoot(window, true);
        XferOSM(navigator, window, true);
        benchmark::DoNotOptimize(window.LocationsCnt);
    }
}
BENCHMARK(BM_OpenWindowCopy)->Unit(benchmark::kMillisecond);

void BM_SaveWithRenamesAndNewThreshold(benchmark::State& state) {
    OSMRootType navigator, window;
    FillTree(navigator);
    ValueOrigins origins;
    for (auto _ : state) {
        state.PauseTiming();
        FillTree(navigator);
        InitOSMRoot(window, true);
        XferOSM(navigator, window, true);
        origins.Identity(MaxValues);
        for (int v = 1; v <= MaxValues; ++v) {
            window.OSMLocations[1].OSMValues[v].Name = "N" + Name(1, v);
            window.OSMLocations[1].OSMValues[v].Thresh = 50;
        }
        state.ResumeTiming();
        HandBackValues(window, navigator, 1, origins);
        benchmark::DoNotOptimize(navigator.OSMLocations[1].OutputDefinition.data());
    }
}
BENCHMARK(BM_SaveWithRenamesAndNewThreshold)->Unit(benchmark::kMillisecond);

} // namespace
