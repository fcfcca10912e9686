// The gate's part of a picture's save on the full workload (4 locations, each with its
// observation file and its monthly archive): the judgements of the picture's 8 lines as a save
// makes them (each file judged at planning and again at appending), answered afresh and within
// one step of the cycle, where the folders stay resolved.
#include "cycle/lineorigins.h"
#include "cycle/observationfiles.h"
#include "model/zqmutils.h"
#include "model/zqodata.h"
#include "store/linegate.h"
#include "store/storefiles.h"
#include "support/zefdatetime.h"
#include "workload/workload.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Line {
    std::string Path;
    LineOrigin Origin;
};

// The full workload's profile in a folder of its own, its files there, and a picture's lines.
struct Workplace {
    fs::path Dir;
    std::string Base;
    std::vector<Line> Lines;

    Workplace() {
        Dir = fs::temp_directory_path() / ("dalmir-bench-gate-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        for (const char* sub : {"in", "out", "sky"})
            fs::create_directories(Dir / sub);
        Base = Dir.string();
        workload::FullProfile();
        Readings.RDate = PAbsDate(2019, 5, 4) + PackSeconds(0, 13, 24, 0);
        for (const char* own : {"dalmir.ini", "history.txt", "debug.txt"})
            std::ofstream(Dir / own) << "x\n";
        for (int L = 1; L <= OSMRoot.LocationsCnt; ++L) {
            const uint8_t l = static_cast<uint8_t>(L);
            const std::string location = OSMRoot.OSMLocations[L].Name.str();
            for (const bool archive : {false, true}) {
                const std::string path = archive ? ArchiveFilePath(Base, l, Readings.RDate)
                                                 : ObservationFilePath(Base, l, Readings.RDate);
                std::ofstream(path) << "2019-05-04 13:19,1\n";
                Lines.push_back({path, {location, Readings.RDate, archive}});
            }
        }
    }
    ~Workplace() {
        ReleaseOSMRoot(OSMRoot);
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
};

void JudgeAPicturesLines(benchmark::State& state, bool withinAStep) {
    Workplace w;
    const ProfileLineFacts facts(w.Base, [] { return Readings.RDate; });
    LineGate gate;
    gate.SetFacts(&facts);
    for (auto _ : state) {
        if (withinAStep) facts.BeginStep();
        for (int judgement = 0; judgement < 2; ++judgement)
            for (const Line& l : w.Lines) {
                GateRefusal refusal;
                if (!gate.Admits(l.Path, l.Origin, refusal)) state.SkipWithError(l.Path.c_str());
            }
        if (withinAStep) facts.EndStep();
    }
    state.counters["judgements"] =
        benchmark::Counter(static_cast<double>(2 * w.Lines.size()), benchmark::Counter::kDefaults);
}

void BM_GateJudgesAPicturesLinesAfresh(benchmark::State& state) {
    JudgeAPicturesLines(state, false);
}
void BM_GateJudgesAPicturesLinesWithinAStep(benchmark::State& state) {
    JudgeAPicturesLines(state, true);
}

} // namespace

BENCHMARK(BM_GateJudgesAPicturesLinesAfresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GateJudgesAPicturesLinesWithinAStep)->Unit(benchmark::kMicrosecond);
