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

struct FieldCodes {
    const char* Code;
    const char* Other; // a second code for the same field, or null
    HistoryField Field;
};

using R = OSMHistoryReadingsType;
using H = OSMHistoryBuffType;

const FieldCodes Fields[] = {
    {"Te", nullptr, {&R::Temp, &H::MaTE, &H::IdxTE}},
    {"BP", nullptr, {&R::BP, &H::MaBP, &H::IdxBP}},
    {"DP", nullptr, {&R::DP, &H::MaDP, &H::IdxDP}},
    {"RH", nullptr, {&R::RH, &H::MaRH, &H::IdxRH}},
    {"WS", "WV", {&R::WV, &H::MaWV, &H::IdxWV}},
    {"WB", "WBD", {&R::WB, &H::MaWB, &H::IdxWB}},
    {"Hx", "Hu", {&R::HX, &H::MaHX, &H::IdxHX}},
    {"WC", "WCI", {&R::WC, &H::MaWC, &H::IdxWC}},
    {"Pr", nullptr, {&R::PR, &H::MaPR, &H::IdxPR}},
    {"Sky", "Obs", {&R::Sky, &H::MaSKY, &H::IdxSKY}},
    {"SS", "Sun", {&R::Sun, &H::MaSUN, &H::IdxSUN}},
};

bool FieldFor(const std::string& code, HistoryField& f) {
    for (const FieldCodes& c : Fields)
        if (code == c.Code || (c.Other && code == c.Other)) {
            f = c.Field;
            return true;
        }
    return false;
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
