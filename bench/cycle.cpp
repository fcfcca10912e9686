// One whole cycle step (picture search, decode, scan, observation lines,
// archives, annotated copy, profile and history rewrite), without the
// one-second pause, beside the bare decode and encode of the same picture; once with a window
// that shows nothing, once with the real main window.
//
//   demo: the demo console (one location, five measured values), SaveGood on
//   full:  4 locations x 16 values x 10 characters, history on and full
#include "app/unit1.h"
#include "app/unit1state.h"
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "cycle/readingcycle.h"
#include "model/jpegio.h"
#include "model/zqmutils.h"
#include "support/logger.h"
#include "workload/workload.h"

#include <QApplication>

#include <benchmark/benchmark.h>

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

const char* const PictureName = "zqread20190504_132400EST.jpg";

struct Workplace {
    fs::path Dir;
    std::vector<uint8_t> Jpeg; // the camera picture as dropped

    Workplace() {
        Dir = fs::temp_directory_path() / ("dalmir-bench-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        for (const char* sub : {"in", "out", "sky"})
            fs::create_directories(Dir / sub);
        const Picture p = camsim::DrawConsole(camsim::demo::Cells(camsim::demo::Readings{}),
                                              camsim::ConsoleLook{});
        EncodeJpeg(p, Jpeg);
    }
    ~Workplace() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    void DropPicture() const {
        std::ofstream out(Dir / "in" / PictureName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(Jpeg.data()),
                  static_cast<std::streamsize>(Jpeg.size()));
    }
};

void RunSteps(benchmark::State& state, void (*profile)()) {
    Workplace w;
    ResetLogger();
    Attach((w.Dir / "debug.txt").string(), false);
    SetDebugLevel(4); // warnings and above, as a quiet profile would have it
    profile();
    QuietWindow window;
    ReadingCycle cycle(window, SystemLocalNow, nullptr, w.Dir.string());
    for (auto _ : state) {
        state.PauseTiming();
        w.DropPicture();
        state.ResumeTiming();
        if (!cycle.CheckOSMData()) state.SkipWithError("the step read no picture");
    }
    Detach();
    ResetLogger();
    ReleaseOSMRoot(OSMRoot);
}

void BM_DecodeEncode(benchmark::State& state) {
    Workplace w;
    w.DropPicture();
    const std::string path = (w.Dir / "in" / PictureName).string();
    const std::string copy = (w.Dir / "copy.jpg").string();
    for (auto _ : state) {
        Picture p;
        LoadJpegFile(path, p);
        SaveJpegFile(p, copy);
        benchmark::DoNotOptimize(p.RGB.data());
    }
}

void BM_CycleStepDemo(benchmark::State& state) {
    RunSteps(state, [] { workload::DemoProfile(); });
}
void BM_CycleStepFull(benchmark::State& state) {
    RunSteps(state, [] { workload::FullProfile(); });
}

// The same steps on the real main window (offscreen unless another platform is set), which
// shows every value's overlays as they are drawn, the status line and the readings.
void RunStepsInWindow(benchmark::State& state, void (*profile)()) {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    Workplace w;
    const fs::path before = fs::current_path();
    fs::current_path(w.Dir); // the window's cycle works in the current folder
    Unit1ModuleStart();
    SetDebugLevel(4);
    {
        TMainForm form(nullptr, [] {});
        form.show();
        QCoreApplication::processEvents();
        profile();
        for (auto _ : state) {
            state.PauseTiming();
            w.DropPicture();
            state.ResumeTiming();
            if (!form.Cycle().CheckOSMData()) state.SkipWithError("the step read no picture");
            QCoreApplication::processEvents(); // the paints the step leaves to the event loop
        }
    }
    Unit1ModuleEnd();
    ResetLogger();
    ReleaseOSMRoot(OSMRoot);
    fs::current_path(before);
}

void BM_CycleStepDemoInWindow(benchmark::State& state) {
    RunStepsInWindow(state, [] { workload::DemoProfile(); });
}
void BM_CycleStepFullInWindow(benchmark::State& state) {
    RunStepsInWindow(state, [] { workload::FullProfile(); });
}

} // namespace

BENCHMARK(BM_DecodeEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CycleStepDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CycleStepFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CycleStepDemoInWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CycleStepFullInWindow)->Unit(benchmark::kMillisecond);
