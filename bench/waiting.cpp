// 200,000 lines waiting for an output folder that is gone (a plain file in its place): what a
// step without a picture costs and writes, what a save beside them writes, and the memory they
// take; each with the lines for one file, and spread over 30 and 400 daily files (a daily output
// file gives one file a day of outage), since a step looks up each line's file. Then the step
// once the folder is back, which appends them all.
#include "store/savejournal.h"
#include "store/savequeue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int WaitingLines = 200000;

// A figure of /proc/self: the value after `key` in the file.
long long ProcFigure(const char* file, const std::string& key) {
    std::ifstream in(file);
    std::string word;
    while (in >> word)
        if (word == key) {
            long long n = 0;
            in >> n;
            return n;
        }
    return -1;
}
// Bytes handed to write() so far (every file, the log included).
long long BytesWritten() {
    return ProcFigure("/proc/self/io", "wchar:");
}
long long PeakKiB() {
    return ProcFigure("/proc/self/status", "VmHWM:");
}
long long ResidentKiB() {
    return ProcFigure("/proc/self/status", "VmRSS:");
}

// "2025-11-12" and the days after it.
std::string DateText(int day) {
    using namespace std::chrono;
    const year_month_day d{sys_days{2025y / November / 12} + days{day}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return text;
}

// The lines of an outage of `days` days, in order, each day's for its own daily file.
struct Outage {
    fs::path folder;
    std::string obs;         // the last day's file, the one a save beside them writes to
    std::size_t ownSize = 0; // the lines' own bytes: their paths and texts

    explicit Outage(int days) {
        folder = fs::temp_directory_path() / ("dalmir-bench-waiting-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "out") << "not a folder\n";
        std::vector<FileLine> lines;
        for (int i = 0; i < WaitingLines; ++i) {
            const int day = static_cast<int>(static_cast<long long>(i) * days / WaitingLines);
            const std::string date = DateText(day);
            obs = (folder / ("out/Airport_" + date.substr(0, 4) + date.substr(5, 2) +
                             date.substr(8, 2) + ".txt"))
                      .string();
            std::string line = date + " " + std::to_string(10000 + i) +
                               ",Mostly Cloudy,21.4,1013.2,64,12.5,270,14.2,nil,nil,0.0,m";
            ownSize += obs.size() + line.size();
            lines.push_back(
                {obs, std::move(line), {"Airport", (80000LL + day) * 86400 + i % 86400, false}});
        }
        std::ofstream(folder / WaitingFileName, std::ios::binary) << WaitingText(lines, 1);
    }
    ~Outage() { fs::remove_all(folder); }
};

void BM_IdleStepsWith200000WaitingLines(benchmark::State& state) {
    Outage outage(static_cast<int>(state.range(0)));
    const long long residentBefore = ResidentKiB();
    SaveQueue q(outage.folder.string(), {});
    q.StartUp();
    const long long residentAfter = ResidentKiB();
    const auto waitingFile = fs::last_write_time(outage.folder / WaitingFileName);
    const long long before = BytesWritten();
    long long steps = 0;
    for (auto _ : state) {
        q.Flush();
        ++steps;
    }
    state.counters["waiting_lines"] = static_cast<double>(q.Waiting().size());
    state.counters["bytes_written_per_step"] =
        static_cast<double>(BytesWritten() - before) / static_cast<double>(steps);
    state.counters["waiting_file_rewritten"] =
        fs::last_write_time(outage.folder / WaitingFileName) != waitingFile ? 1 : 0;
    state.counters["journal_left"] = fs::exists(outage.folder / JournalFileName) ? 1 : 0;
    state.counters["lines_own_MiB"] = static_cast<double>(outage.ownSize) / (1 << 20);
    state.counters["resident_growth_MiB"] =
        static_cast<double>(residentAfter - residentBefore) / 1024;
    state.counters["peak_resident_MiB"] = static_cast<double>(PeakKiB()) / 1024;
}
BENCHMARK(BM_IdleStepsWith200000WaitingLines)
    ->ArgName("files")
    ->Arg(1)
    ->Arg(30)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

// A picture's save while they wait: its line for the folder that is gone waits too, its archive
// line lands. The journal holds the save's own lines; the waiting file takes the new one.
void BM_SaveBeside200000WaitingLines(benchmark::State& state) {
    Outage outage(static_cast<int>(state.range(0)));
    SaveQueue q(outage.folder.string(), {});
    q.StartUp();
    const std::string archive = (outage.folder / "Airport-Observations_2026-12.txt").string();
    long long journal = 0;
    long long saves = 0;
    const long long before = BytesWritten();
    for (auto _ : state) {
        const std::string line = "2026-12-16 " + std::to_string(saves) + ",21.4,1013.2";
        std::string why;
        std::vector<std::string> failures;
        q.Begin("", (outage.folder / "history.txt").string(),
                {{outage.obs, line, {"Airport", 80001LL * 86400, false}},
                 {archive, line, {"Airport", 80001LL * 86400, true}}},
                {}, why);
        journal += static_cast<long long>(fs::file_size(outage.folder / JournalFileName));
        q.AppendLines(failures);
        q.Close();
        ++saves;
    }
    state.counters["journal_bytes_per_save"] =
        static_cast<double>(journal) / static_cast<double>(saves);
    state.counters["bytes_written_per_save"] =
        static_cast<double>(BytesWritten() - before) / static_cast<double>(saves);
    state.counters["peak_resident_MiB"] = static_cast<double>(PeakKiB()) / 1024;
}
BENCHMARK(BM_SaveBeside200000WaitingLines)
    ->ArgName("files")
    ->Arg(1)
    ->Arg(30)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The output folder is back: the first step appends every waiting line to its file and empties
// the waiting file; the time of that one step (seconds: each line is appended on its own).
void BM_StepAppending200000WaitingLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Outage> outage(std::in_place, static_cast<int>(state.range(0)));
        std::optional<SaveQueue> q(std::in_place, outage->folder.string(), SaveQueue::Hooks{});
        q->StartUp();
        fs::remove(outage->folder / "out");
        fs::create_directories(outage->folder / "out");
        state.ResumeTiming();
        q->Flush();
        state.PauseTiming();
        if (!q->Waiting().empty()) state.SkipWithError("lines still wait");
        q.reset();
        outage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepAppending200000WaitingLines)
    ->ArgName("files")
    ->Arg(1)
    ->Arg(30)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
