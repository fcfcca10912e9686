/*
 * Holds the fixed table of the twelve sky toggles, indexed 1..SkyToggleCount, each with its
 * control name, caption and recognised text. It looks entries up by number or by recognised text.
 */
#include "app/skytoggles.h"

#include "model/bounded.h"

namespace {
const BArray<SkyToggleInfo, 1, SkyToggleCount> Toggles = [] {
    BArray<SkyToggleInfo, 1, SkyToggleCount> t;
    const SkyToggleInfo rows[SkyToggleCount] = {
        {"tbLtRn", "Light Rain", "Light Rain"},
        {"tbRn", "Rain", "Rain"},
        {"tbHvyRn", "Heavy Rain", "Heavy Rain"},
        {"tbLtSnow", "Light Snow", "Light Snow"},
        {"tbSnow", "Snow", "Snow"},
        {"tbHvySnow", "Heavy Snow", "Heavy Snow"},
        {"tbFog", "Fog", "Fog"},
        {"tbTStorm", "Thunderstorm", "Thunderstorm"},
        {"tbHail", "Hail", "Hail"},
        {"tbFrzRn", "Freezing Rain", "Freezing Rain"},
        {"tbDriz", "Drizzle", "Drizzle"},
        {"tbIP", "Ice/Snow Pellets", "Snow/Ice Pellets"},
    };
    // Row i becomes entry i + 1, so tbLtRn is toggle 1 and tbIP toggle 12.
    for (int i = 0; i < SkyToggleCount; ++i)
        t[i + 1] = rows[i];
    return t;
}();
} // namespace

const SkyToggleInfo& SkyToggle(int n) {
    return Toggles[n];
}

// Matches exactly on the recognised text, not the caption: "Ice/Snow Pellets" gives 0, "Snow/Ice
// Pellets" gives 12.
int SkyToggleFor(const std::string& text) {
    for (int n = 1; n <= SkyToggleCount; ++n)
        if (text == Toggles[n].Recognised) return n;
    return 0;
}
