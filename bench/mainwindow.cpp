// The main window's RepaintNow, which the reading cycle calls after every value: once after the
// scan has drawn on the canvas, and once with the canvas as it was (status texts, computed
// values); and ShowPicture, once per picture. Runs on the offscreen platform unless another one
// is set.
#include "app/unit1.h"
#include "app/unit1state.h"
#include "model/zqodata.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One application and one window for every benchmark, in a folder of their own.
struct WindowFixture {
    WindowFixture() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QDir::setCurrent(folder.path());
        Unit1ModuleStart();
        app = std::make_unique<QApplication>(argc, argv);
        form = std::make_unique<TMainForm>(nullptr, [] {});
        form->show();
        QCoreApplication::processEvents();
        Jpg = MakePicture(640, 480, Rgb{200, 200, 200});
        form->ShowPicture();
    }
    QTemporaryDir folder;
    int argc = 1;
    char name[8] = "bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TMainForm> form;
};

WindowFixture& Window() {
    static WindowFixture w;
    return w;
}

void BM_RepaintNowAfterDrawing(benchmark::State& state) {
    WindowFixture& w = Window();
    int i = 0;
    for (auto _ : state) {
        // As one character's segments are drawn: a few small rectangles.
        const int x = 20 + (i % 500);
        const Rgb colour = (i++ / 500) % 2 ? Colours::Red : Colours::Blue;
        DrawRectangle(Jpg, x, 100, x + 8, 140, colour, 1, colour);
        w.form->RepaintNow();
    }
}
BENCHMARK(BM_RepaintNowAfterDrawing)->Unit(benchmark::kMicrosecond);

// A new picture: the canvas shown whole, and the window painted.
void BM_ShowPictureWhole(benchmark::State& state) {
    WindowFixture& w = Window();
    for (auto _ : state) {
        w.form->ShowPicture();
        w.form->RepaintNow();
    }
}
BENCHMARK(BM_ShowPictureWhole)->Unit(benchmark::kMicrosecond);

// A picture step as the cycle makes it: the next camera picture taken into the canvas, some
// hundreds of boxes drawn over most of it (more than the canvas keeps apart), one repaint.
void BM_PictureStep(benchmark::State& state) {
    WindowFixture& w = Window();
    Picture pictures[2] = {MakePicture(640, 480, Rgb{40, 90, 160}),
                           MakePicture(640, 480, Rgb{200, 200, 200})};
    int i = 0;
    for (auto _ : state) {
        w.form->TakePicture(pictures[i++ % 2]);
        for (int box = 0; box < 400; ++box) {
            const int x = 60 + (box % 40) * 12;
            const int y = 60 + (box / 40) * 34;
            DrawRectangle(Jpg, x, y, x + 8, y + 30, Colours::Red, 1, Colours::Blue);
        }
        w.form->RepaintNow();
    }
}
BENCHMARK(BM_PictureStep)->Unit(benchmark::kMicrosecond);

void BM_RepaintNowCanvasAsItWas(benchmark::State& state) {
    WindowFixture& w = Window();
    for (auto _ : state)
        w.form->RepaintNow();
}
BENCHMARK(BM_RepaintNowCanvasAsItWas)->Unit(benchmark::kMicrosecond);

} // namespace
