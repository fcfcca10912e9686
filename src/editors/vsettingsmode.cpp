#include "editors/vsettingsmode.h"

#include <initializer_list>

namespace {

void Set(ScreenGroups& g, std::initializer_list<int> groups, bool on) {
    for (int n : groups)
        g[n] = on;
}

} // namespace

// Each step overrides the earlier ones for the groups it names: the base mode first (measured or
// not, then a copy source), then whatever the extra modes take away or add.
ScreenGroups ScreenState(const ValueMode& m) {
    ScreenGroups g;
    if (m.Measure) {
        Set(g, {1, 2, 3, 4, 5, 6, 7, 12, 16, 17}, true);
    } else {
        Set(g, {1, 9, 10, 11, 12, 14}, true);
        if (m.CopyFrom) {
            Set(g, {1, 10, 11, 14}, false);
            Set(g, {5, 6}, true);
        }
    }
    if (m.Differential) Set(g, {7, 8}, true);
    if (m.MPrecip) Set(g, {1, 9, 11, 12, 14}, false);
    if (m.Sky) Set(g, {1, 9, 10, 12, 14}, false);
    if (m.Conversion) {
        Set(g, {10, 11, 14}, false);
        Set(g, {13}, true);
    }
    if (m.Formula) {
        Set(g, {1, 9, 10, 11}, false);
        Set(g, {15, 16, 17}, true);
    }
    return g;
}
