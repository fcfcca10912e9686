// One click in the global position adjuster over the fullest profile (4 locations x 16 values x
// 10 characters, 7 segments each): the step, the list of boxes and the redraw over a copy of the
// picture, as every arrow click runs them; and the Save that moves the whole tree.
#include "camsim/simprofile.h"
#include "editors/overlay.h"
#include "editors/positionmoves.h"
#include "model/zqmutils.h"

#include <benchmark/benchmark.h>

namespace {

void FillFullTree(OSMRootType& t) {
    InitOSMRoot(t, true);
    t.LocationsCnt = MaxLocations;
    for (int l = 1; l <= MaxLocations; ++l) {
        OSMLocationType& loc = t.OSMLocations[l];
        loc.ValuesCnt = MaxValues;
        for (int v = 1; v <= MaxValues; ++v) {
            OSMValueType& val = loc.OSMValues[v];
            val.Measure = true;
            val.CharsCnt = MaxChars;
            for (int c = 1; c <= MaxChars; ++c) {
                camsim::CharCell cell;
                const int x = 20 + c * 50, y = 20 + v * 25;
                cell.Auto = {x, y, x + 12, y + 18};
                camsim::DescribeCharacter(val.OSMChars[c], cell,
                                          camsim::Box{x, y - 6, x + 8, y - 2}, 75, {});
            }
        }
    }
}

void BM_GlobalArrowClick(benchmark::State& state) {
    OSMRootType tree;
    FillFullTree(tree);
    const BoundingBox box{20, 14, 620, 450};
    const Picture picture = MakePicture(640, 480, Rgb{200, 200, 200});
    Picture canvas;
    bool right = true;
    for (auto _ : state) {
        if (MoveOffset(right ? Arrow::Right : Arrow::Left, {}, box, tree.XO, tree.YO) == 0)
            right = !right;
        canvas.Width = picture.Width;
        canvas.Height = picture.Height;
        canvas.RGB.assign(picture.RGB.begin(), picture.RGB.end());
        DrawOverlay(canvas, GlobalOverlay(tree));
        benchmark::DoNotOptimize(canvas.RGB.data());
    }
    ReleaseOSMRoot(tree);
}
BENCHMARK(BM_GlobalArrowClick);

void BM_GlobalSave(benchmark::State& state) {
    OSMRootType tree, adjusted;
    FillFullTree(tree);
    InitOSMRoot(adjusted, true);
    int sign = 1;
    for (auto _ : state) {
        adjusted.XO = static_cast<int16_t>(sign);
        SaveGlobalOffset(adjusted, tree);
        sign = -sign;
    }
    ReleaseOSMRoot(tree);
    ReleaseOSMRoot(adjusted);
}
BENCHMARK(BM_GlobalSave);

} // namespace
