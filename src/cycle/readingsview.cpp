/*
 * Builds the plain texts of the readings display for one location from the live tree, the sky
 * values and MasterStats. ReadingsFor looks each value up by its code, formats the WB bearing with
 * BearingText and the counters with StatsFor. The two caption helpers choose which counter set to
 * ask for and flip the button.
 */
#include "cycle/readingsview.h"

#include "cycle/skyentry.h"
#include "model/formulas.h"
#include "model/ocrxfer.h"
#include "support/zefstring.h"

#include <cmath>

namespace {

std::string DisplayText(int L, const char* code) {
    return FindOSMValueByName(L, code).SDValue.str();
}

} // namespace

std::string BearingText(double reading) {
    // Compass takes a 16-bit bearing: a number outside that range is no bearing at all.
    if (!std::isfinite(reading) || reading <= -32768.0 || reading >= 32768.0 || reading == INIL)
        return "000 (" + Compass(INIL) + ")";
    const int16_t bearing = static_cast<int16_t>(std::trunc(reading));
    // A reading of 5.9 truncates to 5, and "0005" keeps its last three digits, "005".
    return Right("000" + std::to_string(bearing), 3) + " (" + Compass(bearing) + ")";
}

StatsView StatsFor(const std::string& locationName, const StatsType& stats, bool runStats) {
    StatsView v;
    v.Heading =
        "Statistics for " + locationName + " (" + (runStats ? ThisRunCaption : TodayCaption) + ")";
    v.ImagesScanned = stats.ImageScans;
    v.GoodImages = stats.GoodImages;
    v.BadImages = stats.BadImages;
    v.ValuesScanned = stats.DataScans;
    // With 100 scanned, 3 bad and 2 error-corrected, 95 count as good.
    v.GoodValues = stats.DataScans - stats.BadData - stats.ECData;
    v.ECValues = stats.ECData;
    v.BadValues = stats.BadData;
    return v;
}

ReadingsView ReadingsFor(int L, bool runStats) {
    const OSMLocationType& loc = OSMRoot.OSMLocations[L];
    ReadingsView v;
    v.LocationName = loc.Name;
    v.BP = DisplayText(L, "BP");
    v.Te = DisplayText(L, "Te");
    v.RH = DisplayText(L, "RH");
    v.DP = DisplayText(L, "DP");
    v.WS = DisplayText(L, "WS");

    const OSMValueType& wb = FindOSMValueByName(L, "WB");
    // An empty name means the location has no WB value.
    v.Bearing = wb.Name.empty() ? "- (-)" : BearingText(wb.RValue);

    const OSMValueType& pr = FindOSMValueByName(L, "Pr");
    v.Pr = pr.SDValue;
    // Only "c" gives cm; any other unit, empty included, gives mm.
    v.PrecipUnit = pr.MPrecipUnit == "c" ? "cm" : "mm";

    v.SS = DisplayText(L, "SS");
    v.Sky = SkyLabelText(CurrentSky, CurrentExtraSky);
    v.Hx = DisplayText(L, "Hx");
    v.WC = DisplayText(L, "WC");

    const RunStatsType& stats = MasterStats[L];
    v.Stats = StatsFor(loc.Name, runStats ? stats.RunStats : stats.TodayStats, runStats);
    return v;
}

bool ShowsRunStats(const std::string& buttonCaption) {
    // Any caption other than "This Run", including "Today", asks for this run's counters.
    return buttonCaption != ThisRunCaption;
}

std::string SwitchedStatsCaption(const std::string& buttonCaption) {
    return buttonCaption == TodayCaption ? ThisRunCaption : TodayCaption;
}
