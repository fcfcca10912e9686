// The history window's work on a full buffer of 1500 readings: the grid texts a refresh computes,
// the comparison every painted cell makes with the live history, and resending every reading.
#include "history/gridtext.h"
#include "history/historycopy.h"
#include "history/resend.h"
#include "model/zqmutils.h"
#include "model/zqodata.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// One location whose values feed every field, temperature and dew point multiplied by 10, with a
// full history and a working copy of it.
void FillTree() {
    // The tree is built once per process: each of the three benchmarks calls this, and only the
    // first call fills it.
    static bool done = false;
    if (done) return;
    done = true;
    InitOSMRoot(OSMRoot, true);
    OSMRoot.LocationsCnt = 1;
    OSMLocationType& loc = OSMRoot.OSMLocations[1];
    loc.Name = "Airport";
    loc.OutputFileName = "obs_%sDate%.txt";
    loc.OutputDefinition = "%Date% %Time%,%Obs-A%,%Te-A%,%RH-A%,%DP-A%,%Hx-A%,%BP-A%,%WS-A%";
    // Values are numbered from 1 in this order, so the Idx fields below point into it: Te-A is 1
    // and DP-A is 3 (the two Mul10 ones), and IdxSKY 10 is Obs-A.
    const char* names[] = {"Te-A", "BP-A", "DP-A", "RH-A",  "WS-A", "WB-A",
                           "Hx-A", "WC-A", "Pr-A", "Obs-A", "SS-A"};
    for (const char* n : names)
        loc.OSMValues[++loc.ValuesCnt].Name = n;
    loc.OSMValues[1].Mul10 = loc.OSMValues[3].Mul10 = true;
    OSMHistoryBuffType& h = *loc.History;
    h.MaTE = h.MaBP = h.MaDP = h.MaRH = h.MaWV = h.MaWB = h.MaHX = h.MaWC = h.MaPR = h.MaSKY =
        h.MaSUN = true;
    h.IdxTE = 1, h.IdxBP = 2, h.IdxDP = 3, h.IdxRH = 4, h.IdxWV = 5, h.IdxWB = 6, h.IdxHX = 7;
    h.IdxWC = 8, h.IdxPR = 9, h.IdxSKY = 10, h.IdxSUN = 11;
    h.EntryCnt = MaxReadings;
    for (int i = 1; i <= MaxReadings; ++i) {
        OSMHistoryReadingsType& r = h.Readings[i];
        // Reading 1 gets the latest time and each next one is 300 s earlier, so reading
        // MaxReadings lands exactly on 80000 * 86400.
        r.Time = 80000LL * 86400 + (MaxReadings - i) * 300;
        // Temperatures run 100..299 and dew points 50..139, so the cells are not all the same
        // text.
        r.Temp = std::to_string(100 + i % 200);
        r.BP = "1013";
        r.DP = std::to_string(50 + i % 90);
        r.RH = "60";
        r.WV = "12";
        r.WB = "270";
        r.HX = "nil";
        r.WC = "nil";
        r.PR = "0";
        r.PRU = "m";
        r.Sky = "Mostly Cloudy";
        r.Sun = "0";
    }
    History::ThisLoc = 1;
    // ThisLoc is set first, then the live history of location 1 is copied; the benchmarks read
    // that copy through History::OHist.
    CopyLiveOver(1);
}

void BM_GridTextsOfAFullHistory(benchmark::State& state) {
    FillTree();
    const OSMHistoryBuffType& h = *History::OHist;
    for (auto _ : state)
        for (int n = 1; n <= MaxReadings; ++n)
            for (int c = 0; c < HistoryGridColumns; ++c)
                benchmark::DoNotOptimize(GridCellText(h, h.Readings[n], c));
}
BENCHMARK(BM_GridTextsOfAFullHistory)->Unit(benchmark::kMillisecond);

void BM_CellComparisonsOfAFullHistory(benchmark::State& state) {
    FillTree();
    // The live buffer is looked up once, outside the timing; columns start at 1 here, while the
    // grid texts also cover column 0.
    const OSMHistoryBuffType* live = LiveBuffer(1);
    for (auto _ : state)
        for (int n = 1; n <= MaxReadings; ++n)
            for (int c = 1; c < HistoryGridColumns; ++c)
                benchmark::DoNotOptimize(CellDiffers(*History::OHist, live, n, c));
}
BENCHMARK(BM_CellComparisonsOfAFullHistory)->Unit(benchmark::kMillisecond);

void BM_ResendEveryReading(benchmark::State& state) {
    FillTree();
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "dalmir-bench-resend";
    std::filesystem::create_directories(out);
    OSMRoot.OutputPath = out.string();
    // A private copy with every reading marked Changed, so each Resend call goes over all of them
    // and writes into the temporary OutputPath, removed afterwards.
    OSMHistoryBuffType work = *History::OHist;
    for (int i = 1; i <= MaxReadings; ++i)
        work.Readings[i].Changed = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(Resend(1, work));
    std::filesystem::remove_all(out);
}
BENCHMARK(BM_ResendEveryReading)->Unit(benchmark::kMillisecond);

} // namespace
