// How long the main window takes to answer while a timer tick runs: a second thread posts an
// event to the window's thread every 5 ms, as the window system does with input and paints, and
// each iteration (one whole tick with its one-second pause, a picture read and saved) reports
// the longest time one of them waited to be handled. Run once with the program's pause, which
// serves the window, and once with a plain sleep, as the pause was before.
//
//   demo: the demo console (one location, five measured values), SaveGood on
//   full:  4 locations x 16 values x 10 characters, history on and full
//
// The time of an iteration is that longest wait (manual time); worst_ms is the longest of all.
#include "app/cyclewait.h"
#include "app/unit1.h"
#include "app/unit1state.h"
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "model/jpegio.h"
#include "model/zqmutils.h"
#include "support/logger.h"
#include "workload/workload.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const QEvent::Type ProbeType = static_cast<QEvent::Type>(QEvent::User + 17);

struct Probe : QEvent {
    explicit Probe(Clock::time_point at) : QEvent(ProbeType), PostedAt(at) {}
    Clock::time_point PostedAt;
};

// Lives in the window's thread and keeps the longest wait of the probes it was handed.
class Answerer : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != ProbeType) return QObject::event(e);
        const auto waited = Clock::now() - static_cast<Probe*>(e)->PostedAt;
        longest = std::max(longest, waited);
        return true;
    }
    Clock::duration longest{};
};

class Poster {
public:
    explicit Poster(Answerer& to)
        : thread_([this, &to] {
              while (!stop_) {
                  QCoreApplication::postEvent(&to, new Probe(Clock::now()));
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~Poster() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void RunTicks(benchmark::State& state, void (*profile)(), PauseFn pause) {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);

    const fs::path dir =
        fs::temp_directory_path() / ("dalmir-answer-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"in", "out", "sky"})
        fs::create_directories(dir / sub);
    std::vector<uint8_t> jpeg;
    EncodeJpeg(
        camsim::DrawConsole(camsim::demo::Cells(camsim::demo::Readings{}), camsim::ConsoleLook{}),
        jpeg);
    const fs::path before = fs::current_path();
    fs::current_path(dir); // the window's cycle works in the current folder
    Unit1ModuleStart();
    SetDebugLevel(4);
    {
        TMainForm form(nullptr, std::move(pause));
        form.Timer1->stop(); // the ticks come from here, one an iteration
        form.show();
        QCoreApplication::processEvents();
        profile();
        Answerer answerer;
        Poster poster(answerer);
        int minute = 0;
        Clock::duration worst{};
        for (auto _ : state) {
            char picture[64];
            std::snprintf(picture, sizeof picture, "in/zqread20190504_%02d%02d00EST.jpg",
                          10 + minute / 60, minute % 60);
            ++minute;
            std::ofstream(picture, std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()),
                       static_cast<std::streamsize>(jpeg.size()));
            QCoreApplication::processEvents();
            answerer.longest = {};
            form.Cycle().LastTimerCheck.clear(); // a step, whatever the clock says
            form.Timer1Timer();
            // The probes posted during the tick's last stretch are answered now.
            QCoreApplication::processEvents();
            if (fs::exists(picture)) state.SkipWithError("the tick read no picture");
            state.SetIterationTime(std::chrono::duration<double>(answerer.longest).count());
            worst = std::max(worst, answerer.longest);
        }
        state.counters["worst_ms"] = std::chrono::duration<double, std::milli>(worst).count();
    }
    Unit1ModuleEnd();
    ResetLogger();
    ReleaseOSMRoot(OSMRoot);
    fs::current_path(before);
    fs::remove_all(dir);
}

const PauseFn Serving = ServingWait(std::chrono::seconds(1));

void BM_AnswerDuringTickDemo(benchmark::State& state) {
    RunTicks(
        state, [] { workload::DemoProfile(); }, Serving);
}
void BM_AnswerDuringTickFull(benchmark::State& state) {
    RunTicks(
        state, [] { workload::FullProfile(); }, Serving);
}
void BM_AnswerDuringTickDemoSleeping(benchmark::State& state) {
    RunTicks(
        state, [] { workload::DemoProfile(); }, SleepOneSecond);
}

} // namespace

BENCHMARK(BM_AnswerDuringTickDemo)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerDuringTickFull)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnswerDuringTickDemoSleeping)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
