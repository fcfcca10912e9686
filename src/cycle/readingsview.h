#pragma once
// What the readings display of the main window shows for one location: the latest reading of
// each weather value, the bearing with its compass point, the precipitation unit, the sky
// text and the scan statistics. Plain texts, so the window only copies them into its labels.
#include "model/zqodata.h"

#include <cstdint>
#include <string>

// The statistics button's caption names the counters it switches to: while it reads
// "This Run" today's counters are shown.
inline const std::string TodayCaption = "Today";
inline const std::string ThisRunCaption = "This Run";

struct StatsView {
    std::string Heading; // "Statistics for <name> (Today)" or "... (This Run)"
    int32_t ImagesScanned = 0;
    int32_t GoodImages = 0;
    int32_t BadImages = 0;
    int32_t ValuesScanned = 0;
    int32_t GoodValues = 0; // computed: scanned less bad less error-corrected
    int32_t ECValues = 0;
    int32_t BadValues = 0;
};

struct ReadingsView {
    std::string LocationName;
    // Display texts of the values coded BP, Te, RH, DP, WS, Pr, SS, Hx and WC; empty when the
    // location has no such value.
    std::string BP, Te, RH, DP, WS, Pr, SS, Hx, WC;
    std::string Bearing;    // "247 (WSW)"; "- (-)" without a WB value
    std::string PrecipUnit; // "cm" or "mm"
    std::string Sky;        // the sky observation with the extra condition
    StatsView Stats;
};

// The display of location L (1..4; others are refused with BoundError) from the live tree,
// the sky texts and MasterStats. runStats: this run's counters instead of today's.
ReadingsView ReadingsFor(int L, bool runStats);

// The bearing text of a WB value: its reading truncated towards zero, as three digits (the
// last three of "000" and the number), and its 16-point compass name in brackets. A failed
// reading, or one too far out to be a bearing, shows "000 (nil)".
std::string BearingText(double reading);

// The statistics of one set of counters under the location's name.
StatsView StatsFor(const std::string& locationName, const StatsType& stats, bool runStats);

// Whether the statistics button's caption asks for this run's counters.
bool ShowsRunStats(const std::string& buttonCaption);
// The caption the statistics button takes when pressed.
std::string SwitchedStatsCaption(const std::string& buttonCaption);
