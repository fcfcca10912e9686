// 200,000 lines waiting: what a step without a picture costs and writes, what a save beside them
// writes, and the memory they take; each with the lines for one file, and spread over 30 and 400
// daily files (a daily output file gives one file a day of outage), since a step looks up each
// line's file. The output folder is gone (a plain file in its place) or its disk is full (every
// append there fails with ENOSPC while the folder stands and may be written); the queue runs on
// its own, or with the gate of a profile whose location names the daily files, as the cycle runs
// it. Then the step once the folder is back, which appends them all.
#include "cycle/lineorigins.h"
#include "cycle/observationfiles.h"
#include "model/zqmutils.h"
#include "store/savejournal.h"
#include "store/savequeue.h"
#include "store/storefiles.h"
#include "support/zefdatetime.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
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

// How the output folder fails: gone (a plain file in its place), or on a full disk.
enum class Disk { Gone = 0, Full = 1 };

// The lines of an outage of `days` days, in order, each day's for its own daily file, and the
// profile a gate judges them by: the location Airport, whose output file is named by the day.
struct Outage {
    fs::path folder;
    std::string base;
    std::string obs;         // the last day's file, the one a save beside them writes to
    std::string archive;     // the save's archive, in the working folder
    int64_t saveTime = 0;    // the reading time of the saves beside them
    std::size_t ownSize = 0; // the lines' own bytes: their paths and texts
    OSMRootType tree;
    std::optional<ProfileLineFacts> facts;

    Outage(int days, Disk disk) {
        folder = fs::temp_directory_path() / ("dalmir-bench-waiting-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        base = folder.string();
        if (disk == Disk::Gone)
            std::ofstream(folder / "out") << "not a folder\n";
        else
            fs::create_directories(folder / "out");
        InitOSMRoot(tree, true);
        tree.OutputPath = "out";
        tree.InputPath = "in";
        tree.SkyPath = "sky";
        tree.LocationsCnt = 1;
        tree.OSMLocations[1].Name = "Airport";
        tree.OSMLocations[1].OutputFileName = "Airport_%sDate%.txt";
        const int64_t first = PAbsDate(2025, 11, 12); // AbsSeconds
        std::vector<FileLine> lines;
        for (int i = 0; i < WaitingLines; ++i) {
            const int day = static_cast<int>(static_cast<long long>(i) * days / WaitingLines);
            const int64_t time = first + day * 86400LL + i % 86400;
            obs = ObservationFilePath(tree, base, 1, time);
            std::string line = obs.substr(obs.size() - 12, 8) + " " + std::to_string(10000 + i) +
                               ",Mostly Cloudy,21.4,1013.2,64,12.5,270,14.2,nil,nil,0.0,m";
            ownSize += obs.size() + line.size();
            lines.push_back({obs, std::move(line), {"Airport", time, false}});
            saveTime = time;
        }
        archive = ArchiveFilePath(tree, base, 1, saveTime);
        facts.emplace(tree, base, saveTime);
        std::ofstream(folder / WaitingFileName, std::ios::binary) << WaitingText(lines, 1);
        if (disk == Disk::Full) {
            const fs::path out = folder / "out";
            StoreWriteWatch watch;
            watch.Refuse = [out](const std::string& path, bool, std::size_t) {
                return fs::path(path).parent_path() == out ? std::string(std::strerror(ENOSPC))
                                                           : std::string();
            };
            WatchStoreWrites(std::move(watch));
        }
    }
    ~Outage() {
        WatchStoreWrites({});
        facts.reset();
        ReleaseOSMRoot(tree);
        fs::remove_all(folder);
    }
    void Gate(SaveQueue& q, bool gated) const {
        if (gated) q.SetGate(&*facts);
    }
};

// The inode of the file, 0 when it is gone: a new one is a file written anew.
uint64_t InodeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
}

// Each case: the files the lines wait for, whether the gate judges them, and how the output
// folder fails.
void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"files", "gate", "full"});
    for (const int gate : {0, 1})
        for (const int full : {0, 1})
            for (const int files : {1, 30, 400})
                b->Args({files, gate, full});
}

Disk DiskOf(const benchmark::State& state) {
    return state.range(2) != 0 ? Disk::Full : Disk::Gone;
}

void BM_IdleStepsWith200000WaitingLines(benchmark::State& state) {
    Outage outage(static_cast<int>(state.range(0)), DiskOf(state));
    const long long residentBefore = ResidentKiB();
    long long journals = 0;
    SaveQueue::Hooks hooks;
    hooks.CrashPoint = [&](const std::string& step) {
        if (step == "journal written")
            journals += static_cast<long long>(fs::file_size(outage.folder / JournalFileName));
    };
    SaveQueue q(outage.base, hooks);
    outage.Gate(q, state.range(1) != 0);
    q.StartUp();
    // The first step finds the full disk: what it writes is once for the outage.
    q.Flush();
    journals = 0;
    const long long residentAfter = ResidentKiB();
    const fs::path waiting = outage.folder / WaitingFileName;
    const uint64_t inode = InodeOf(waiting);
    const long long before = BytesWritten();
    long long steps = 0;
    for (auto _ : state) {
        // As the cycle's step does: the gate's answers are kept for the step.
        q.BeginStep();
        q.Flush();
        q.EndStep();
        ++steps;
    }
    state.counters["waiting_lines"] = static_cast<double>(q.Waiting().size());
    state.counters["bytes_written_per_step"] =
        static_cast<double>(BytesWritten() - before) / static_cast<double>(steps);
    state.counters["journal_bytes_per_step"] =
        static_cast<double>(journals) / static_cast<double>(steps);
    state.counters["waiting_file_rewritten"] = InodeOf(waiting) != inode ? 1 : 0;
    state.counters["journal_left"] = fs::exists(outage.folder / JournalFileName) ? 1 : 0;
    state.counters["lines_own_MiB"] = static_cast<double>(outage.ownSize) / (1 << 20);
    state.counters["resident_growth_MiB"] =
        static_cast<double>(residentAfter - residentBefore) / 1024;
    state.counters["peak_resident_MiB"] = static_cast<double>(PeakKiB()) / 1024;
}
BENCHMARK(BM_IdleStepsWith200000WaitingLines)->Apply(Cases)->Unit(benchmark::kMicrosecond);

// A picture's save while they wait: its line for the failing folder waits too, its archive line
// lands. The journal holds the save's own lines; the waiting file takes the new one.
void BM_SaveBeside200000WaitingLines(benchmark::State& state) {
    Outage outage(static_cast<int>(state.range(0)), DiskOf(state));
    SaveQueue q(outage.base, {});
    outage.Gate(q, state.range(1) != 0);
    q.StartUp();
    // The step before the first save finds the full disk.
    q.Flush();
    const fs::path waiting = outage.folder / WaitingFileName;
    long long journal = 0, rewrites = 0, waitingGrowth = 0;
    long long saves = 0;
    const long long before = BytesWritten();
    for (auto _ : state) {
        const std::string line = "20251231 " + std::to_string(saves) + ",21.4,1013.2";
        std::string why;
        std::vector<std::string> failures;
        const uint64_t inode = InodeOf(waiting);
        const auto sizeBefore = static_cast<long long>(fs::file_size(waiting));
        q.BeginStep();
        q.Begin("", (outage.folder / "history.txt").string(),
                {{outage.obs, line, {"Airport", outage.saveTime, false}},
                 {outage.archive, line, {"Airport", outage.saveTime, true}}},
                {}, why);
        journal += static_cast<long long>(fs::file_size(outage.folder / JournalFileName));
        q.AppendLines(failures);
        q.Close();
        q.EndStep();
        if (InodeOf(waiting) != inode) ++rewrites;
        waitingGrowth += static_cast<long long>(fs::file_size(waiting)) - sizeBefore;
        ++saves;
    }
    state.counters["journal_bytes_per_save"] =
        static_cast<double>(journal) / static_cast<double>(saves);
    state.counters["bytes_written_per_save"] =
        static_cast<double>(BytesWritten() - before) / static_cast<double>(saves);
    state.counters["waiting_file_rewrites"] = static_cast<double>(rewrites);
    state.counters["waiting_file_growth_per_save"] =
        static_cast<double>(waitingGrowth) / static_cast<double>(saves);
    state.counters["peak_resident_MiB"] = static_cast<double>(PeakKiB()) / 1024;
}
BENCHMARK(BM_SaveBeside200000WaitingLines)
    ->Apply(Cases)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A step with a picture, as the cycle takes it: the waiting lines are tried, then the picture's
// save; with the gate's answers kept within the step (as the cycle keeps them), or asked again by
// the save.
void BM_StepWithASaveBeside200000WaitingLines(benchmark::State& state) {
    Outage outage(static_cast<int>(state.range(0)), DiskOf(state));
    SaveQueue q(outage.base, {});
    outage.Gate(q, true);
    q.StartUp();
    q.Flush();
    const bool kept = state.range(1) != 0;
    long long steps = 0;
    const long long before = BytesWritten();
    for (auto _ : state) {
        const std::string line = "20251231 " + std::to_string(steps) + ",21.4,1013.2";
        std::string why;
        std::vector<std::string> failures;
        if (kept) q.BeginStep();
        q.Flush();
        q.Begin("", (outage.folder / "history.txt").string(),
                {{outage.obs, line, {"Airport", outage.saveTime, false}},
                 {outage.archive, line, {"Airport", outage.saveTime, true}}},
                {}, why);
        q.AppendLines(failures);
        q.Close();
        if (kept) q.EndStep();
        ++steps;
    }
    state.counters["bytes_written_per_step"] =
        static_cast<double>(BytesWritten() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_StepWithASaveBeside200000WaitingLines)
    ->ArgNames({"files", "kept", "full"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({400, 0, 0})
    ->Args({400, 1, 0})
    ->Args({400, 0, 1})
    ->Args({400, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The output folder is back: the first step appends every waiting line to its file and empties
// the waiting file; the time of that one step (seconds: each line is appended on its own).
void BM_StepAppending200000WaitingLines(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Outage> outage(std::in_place, static_cast<int>(state.range(0)),
                                     DiskOf(state));
        std::optional<SaveQueue> q(std::in_place, outage->base, SaveQueue::Hooks{});
        outage->Gate(*q, state.range(1) != 0);
        q->StartUp();
        q->Flush();
        WatchStoreWrites({});
        fs::remove(outage->folder / "out");
        fs::create_directories(outage->folder / "out");
        state.ResumeTiming();
        q->Flush();
        // A full disk's file is tried with its first line first: the rest goes at the step after.
        q->Flush();
        state.PauseTiming();
        if (!q->Waiting().empty()) state.SkipWithError("lines still wait");
        q.reset();
        outage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepAppending200000WaitingLines)
    ->Apply(Cases)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
