// One picture's worth of work for the measurement: decoding a simulated
// 640x480 console picture, measuring every segment of a full profile (4
// locations x 16 values x 10 characters, 7 segments each, every character with
// a control area) and encoding the annotated copy.
#include "camsim/console.h"
#include "camsim/simprofile.h"
#include "model/jpegio.h"
#include "model/ocrmeasure.h"
#include "model/zqmutils.h"
#include "model/zqodata.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// 640 digits in a grid of 32 columns by 20 rows, each 12x18 pixels with a
// control area just above it.
constexpr int Columns = 32;
constexpr int PitchX = 20, PitchY = 24;

struct Scene {
    std::vector<uint8_t> Jpeg; // the picture as the camera delivers it
    std::vector<uint8_t> Patterns;
    bool Ok = false;
};

camsim::CharCell CellAt(int index, uint8_t pattern) {
    camsim::CharCell c;
    const int x = 4 + (index % Columns) * PitchX;
    const int y = 4 + (index / Columns) * PitchY;
    c.Auto = camsim::Box{x, y, x + 12, y + 18};
    c.SegWidth = 2;
    c.SegOffs = 1;
    c.Slant = 1;
    c.Orientation = 'V';
    c.Pattern = pattern;
    return c;
}

// Builds the full profile in OSMRoot and the matching picture once.
const Scene& TheScene() {
    static const Scene scene = [] {
        Scene s;
        InitOSMRoot(OSMRoot, true);
        OSMRoot.LocationsCnt = MaxLocations;
        std::mt19937 rng(7);
        std::vector<camsim::CharCell> cells;
        for (int l = 1; l <= MaxLocations; ++l) {
            OSMLocationType& loc = OSMRoot.OSMLocations[l];
            loc.Name = std::string(1, static_cast<char>('A' + l - 1));
            loc.ValuesCnt = MaxValues;
            for (int v = 1; v <= MaxValues; ++v) {
                OSMValueType& val = loc.OSMValues[v];
                val.Name = "V" + std::to_string(v) + "-" + loc.Name.str();
                val.Measure = true;
                val.CharsCnt = MaxChars;
                for (int c = 1; c <= MaxChars; ++c) {
                    const int index = static_cast<int>(cells.size());
                    const uint8_t pattern = camsim::PatternOf(static_cast<char>('0' + rng() % 10));
                    cells.push_back(CellAt(index, pattern));
                    const camsim::Box& a = cells.back().Auto;
                    const camsim::Box control{a.X1 + 3, a.Y1 - 4, a.X1 + 9, a.Y1 - 2};
                    if (!camsim::DescribeCharacter(val.OSMChars[c], cells.back(), control, 75,
                                                   camsim::DemoValidMap(camsim::demo::Kind::Digit)))
                        return s;
                    s.Patterns.push_back(pattern);
                }
            }
        }
        camsim::ConsoleLook look;
        look.Panel = camsim::Box{0, 0, 639, 479};
        look.Noise = 4;
        look.Gradient = 0.1;
        s.Ok = EncodeJpeg(camsim::DrawConsole(cells, look), s.Jpeg).Ok;
        return s;
    }();
    return scene;
}

// Measures every character as the value scan does; returns how many read
// another pattern than the one drawn.
int MeasureAll(const std::vector<uint8_t>& expected) {
    int wrong = 0;
    std::size_t i = 0;
    for (int l = 1; l <= MaxLocations; ++l)
        for (int v = 1; v <= MaxValues; ++v)
            for (int c = 1; c <= MaxChars; ++c, ++i) {
                int pattern = 0;
                if (!ScanOSMControl(l, v, c)) {
                    ++wrong;
                    continue;
                }
                for (int s = 1; s <= 7; ++s)
                    pattern += ScanOSMSegment(l, v, c, s).value_or(0);
                wrong += pattern != expected[i];
            }
    return wrong;
}

void BM_DecodePicture(benchmark::State& state) {
    const Scene& scene = TheScene();
    if (!scene.Ok) {
        state.SkipWithError("scene could not be built");
        return;
    }
    for (auto _ : state) {
        Picture p;
        benchmark::DoNotOptimize(DecodeJpeg(scene.Jpeg.data(), scene.Jpeg.size(), p));
        benchmark::DoNotOptimize(p.RGB.data());
    }
}
BENCHMARK(BM_DecodePicture)->Unit(benchmark::kMicrosecond);

void BM_MeasureFullProfile(benchmark::State& state) {
    const Scene& scene = TheScene();
    if (!scene.Ok || !DecodeJpeg(scene.Jpeg.data(), scene.Jpeg.size(), Img)) {
        state.SkipWithError("scene could not be built");
        return;
    }
    Jpg = Img;
    if (const int wrong = MeasureAll(scene.Patterns); wrong != 0) {
        state.SkipWithError((std::to_string(wrong) + " characters misread").c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureAll(scene.Patterns));
    state.counters["characters"] = MaxLocations * MaxValues * MaxChars;
}
BENCHMARK(BM_MeasureFullProfile)->Unit(benchmark::kMicrosecond);

void BM_EncodeAnnotatedCopy(benchmark::State& state) {
    const Scene& scene = TheScene();
    if (!scene.Ok || !DecodeJpeg(scene.Jpeg.data(), scene.Jpeg.size(), Img)) {
        state.SkipWithError("scene could not be built");
        return;
    }
    Jpg = Img;
    MeasureAll(scene.Patterns); // the overlays the copy carries
    std::vector<uint8_t> out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeJpeg(Jpg, out));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncodeAnnotatedCopy)->Unit(benchmark::kMicrosecond);

} // namespace
