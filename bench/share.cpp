// The input share that cannot be changed (a camera's share mounted read-only), where every
// picture read stays and is remembered as saved: a tick that finds no new picture, and a step
// that reads, saves and remembers one, with 100,000 remembered pictures in the folder, beside
// the same in a folder of as many files that are no remembered pictures (pictures set aside
// before), and in an empty one. The listing of the folder grows with its files; nothing else
// should grow with the number remembered.
//
//   bench_share --benchmark_filter=Tick     # the ticks only
//
// The arguments: the files in the folder, and whether they are remembered pictures.
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "cycle/readingcycle.h"
#include "model/jpegio.h"
#include "model/zqmutils.h"
#include "shared/readonlyshare.h"
#include "store/storefiles.h"
#include "support/logger.h"
#include "workload/workload.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class QuietWindow : public CycleWindow {
public:
    std::string StatusText() const override { return status_; }
    void SetStatusText(const std::string& text) override { status_ = text; }
    void SetClockText(const std::string&) override {}
    void SetHistoryButtonShown(bool) override {}
    void EnablePictureCommands() override {}
    bool CycleBoxTicked() const override { return false; }
    void SetSkyDurationText(const std::string&) override {}
    void TurnOffAll(int) override {}
    void LightUp(const std::string&) override {}
    bool PrecipUnitIsCm() const override { return false; }
    void ResetPrecipUnit() override {}
    void SetPrecipEntryText(const std::string&) override {}
    void ShowPicture() override {}
    void GetOSMStats() override {}
    void PopulateLocsList() override {}
    void AssignOSMReadings() override {}
    void RepaintNow() override {}
    void ProgramExit() override {}

private:
    std::string status_ = "Status: Idle";
};

// The camera's name of the picture taken `minute` minutes into 2019 (a 365-day year; the
// pictures behind are earlier than any the benchmark drops).
std::string CameraName(int year, long minute) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    long day = minute / (24 * 60) % 365;
    int month = 0;
    while (day >= days[month])
        day -= days[month++];
    char name[64];
    std::snprintf(name, sizeof name, "zqread%04d%02d%02ld_%02ld%02ld00EST.jpg", year, month + 1,
                  day + 1, minute / 60 % 24, minute % 60);
    return name;
}

// A working folder whose input folder holds `files` files: pictures saved before, each in the
// list of saved pictures as the version before wrote it (which this one reads as well), or
// pictures set aside before, which the list does not hold.
struct Share {
    fs::path Dir;
    std::vector<uint8_t> Jpeg;
    long Dropped = 0;

    Share(long files, bool remembered) {
        Dir = fs::temp_directory_path() / ("dalmir-bench-share-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        for (const char* sub : {"in", "out", "sky"})
            fs::create_directories(Dir / sub);
        EncodeJpeg(camsim::DrawConsole(camsim::demo::Cells(camsim::demo::Readings{}),
                                       camsim::ConsoleLook{}),
                   Jpeg);
        const std::string folder = FolderInBase(Dir.string(), "in") + "/";
        std::string list = readonlyshare::PreviousVersionListHeader;
        for (long i = 0; i < files; ++i) {
            const std::string path = folder + CameraName(2019, i) + (remembered ? "" : ".bad");
            std::ofstream(path, std::ios::binary).write("\xFF\xD8\xFF\xD9", 4);
            list += readonlyshare::PreviousVersionListLine(path, *StampOf(path));
        }
        if (remembered) std::ofstream(Dir / "dalmir.saved", std::ios::binary) << list;
    }
    ~Share() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    // The camera's next picture, later than every one before.
    void DropPicture() {
        std::ofstream out(Dir / "in" / CameraName(2020, Dropped++), std::ios::binary);
        out.write(reinterpret_cast<const char*>(Jpeg.data()),
                  static_cast<std::streamsize>(Jpeg.size()));
    }
};

template <typename Step> void RunOnShare(benchmark::State& state, Step step) {
    Share share(state.range(0), state.range(1) != 0);
    ResetLogger();
    Attach((share.Dir / "debug.txt").string(), false);
    SetDebugLevel(4);
    workload::DemoProfile();
    QuietWindow window;
    ReadingCycle cycle(window, SystemLocalNow, nullptr, share.Dir.string());
    cycle.SetInputFolderChanges(readonlyshare::ReadOnlyFolder());
    cycle.CheckOSMData(); // the list is read at the first step of a start
    step(state, share, cycle);
    state.counters["files"] = static_cast<double>(state.range(0));
    state.counters["remembered"] = static_cast<double>(state.range(1) ? state.range(0) : 0);
    Detach();
    ResetLogger();
    ReleaseOSMRoot(OSMRoot);
}

void BM_ShareTick(benchmark::State& state) {
    RunOnShare(state, [](benchmark::State& s, Share&, ReadingCycle& cycle) {
        for (auto _ : s)
            if (cycle.CheckOSMData()) s.SkipWithError("a remembered picture was read again");
    });
}

void BM_ShareSave(benchmark::State& state) {
    RunOnShare(state, [](benchmark::State& s, Share& share, ReadingCycle& cycle) {
        // The first picture remembered writes the list of the version before anew, once.
        share.DropPicture();
        cycle.CheckOSMData();
        for (auto _ : s) {
            s.PauseTiming();
            share.DropPicture();
            s.ResumeTiming();
            if (!cycle.CheckOSMData()) s.SkipWithError("the step read no picture");
        }
    });
}

} // namespace

BENCHMARK(BM_ShareTick)
    ->Args({0, 0})
    ->Args({100'000, 0})
    ->Args({10'000, 1})
    ->Args({100'000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShareSave)
    ->Args({0, 0})
    ->Args({100'000, 0})
    ->Args({10'000, 1})
    ->Args({100'000, 1})
    ->Unit(benchmark::kMillisecond);
