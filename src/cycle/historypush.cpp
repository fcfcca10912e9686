#include "cycle/historypush.h"

#include "model/zqodata.h"
#include "support/zefstring.h"

#include <utility>

namespace {

// The history field a weather field code feeds, with its flag and index.
struct HistoryField {
    std::string OSMHistoryReadingsType::*Text;
    bool OSMHistoryBuffType::*Flag;
    uint8_t OSMHistoryBuffType::*Index;
};

bool FieldFor(const std::string& code, HistoryField& f) {
    using R = OSMHistoryReadingsType;
    using H = OSMHistoryBuffType;
    if (code == "Te")
        f = {&R::Temp, &H::MaTE, &H::IdxTE};
    else if (code == "BP")
        f = {&R::BP, &H::MaBP, &H::IdxBP};
    else if (code == "DP")
        f = {&R::DP, &H::MaDP, &H::IdxDP};
    else if (code == "RH")
        f = {&R::RH, &H::MaRH, &H::IdxRH};
    else if (code == "WS" || code == "WV")
        f = {&R::WV, &H::MaWV, &H::IdxWV};
    else if (code == "WB" || code == "WBD")
        f = {&R::WB, &H::MaWB, &H::IdxWB};
    else if (code == "Hx" || code == "Hu")
        f = {&R::HX, &H::MaHX, &H::IdxHX};
    else if (code == "WC" || code == "WCI")
        f = {&R::WC, &H::MaWC, &H::IdxWC};
    else if (code == "Pr")
        f = {&R::PR, &H::MaPR, &H::IdxPR};
    else if (code == "Sky" || code == "Obs")
        f = {&R::Sky, &H::MaSKY, &H::IdxSKY};
    else if (code == "SS" || code == "Sun")
        f = {&R::Sun, &H::MaSUN, &H::IdxSUN};
    else
        return false;
    return true;
}

} // namespace

void LoadHistoryFromReadings(uint8_t L) {
    OSMLocationType& loc = OSMRoot.OSMLocations[L];
    if (loc.ValuesCnt == 0) return;
    OSMHistoryBuffType& h = *loc.History;

    OSMHistoryReadingsType reading;
    reading.Changed = false;
    reading.Time = Readings.RDate;
    for (int v = 1; v <= loc.ValuesCnt; ++v) {
        const OSMValueType& value = loc.OSMValues[v];
        std::string name = value.Name;
        HistoryField f;
        if (!FieldFor(SToken('-', name), f)) continue;
        h.*f.Flag = true;
        h.*f.Index = static_cast<uint8_t>(v);
        reading.*f.Text = value.SValue;
        if (f.Text == &OSMHistoryReadingsType::PR)
            reading.PRU = value.MPrecipUnit == "c" ? "c" : "m";
    }

    if (h.EntryCnt < MaxReadings) ++h.EntryCnt;
    // A count read from a damaged history file may lie outside 1..1500: with
    // room for less than two readings the newest is only replaced.
    if (h.EntryCnt >= 2)
        h.Readings.MakeRoomAtNewest() = std::move(reading);
    else
        h.Readings[1] = std::move(reading);
}
