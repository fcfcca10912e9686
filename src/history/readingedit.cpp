/*
 * Implements ReadingEditState. EditReading loads OReading into display texts through FormatGrid.
 * FieldExit checks each entry and, while AutoRecalc is set, calls AfterAccept, which recomputes
 * dew point, humidex and wind chill through Source and PutDerived. Save converts changed texts
 * back with CheckField. State is shared across these calls: Text, L, Err, GChanges and GErrors,
 * plus opened_, the snapshot that lets Save skip untouched fields. HRFields gives each field's
 * label, control names, reading member and value index.
 */
#include "history/readingedit.h"

#include "history/gridtext.h"
#include "model/formulas.h"
#include "model/profilenumbers.h"
#include "support/zefstring.h"

#include <cmath>

const std::array<HRFieldInfo, HRFieldCnt>& HRFields() {
    using R = OSMHistoryReadingsType;
    using H = OSMHistoryBuffType;
    // Indexed by HRField value, so the order must match the enum.
    static const std::array<HRFieldInfo, HRFieldCnt> fields{{
        {"Teperature (C):", "fTe", "ieTe", &R::Temp, &H::IdxTE},
        {"Barometric Pressure (mb):", "fBP", "ieBP", &R::BP, &H::IdxBP},
        {"Relative Humidity (%):", "fRH", "ieRH", &R::RH, &H::IdxRH},
        {"Dew Point (C):", "fDP", "ieDP", &R::DP, &H::IdxDP},
        {"Wind Velocity (km/h):", "fWV", "ieWV", &R::WV, &H::IdxWV},
        {"Wind Bearing (0..360):", "fWB", "ieWB", &R::WB, &H::IdxWB},
        {"Humidex:", "fHx", "ieHx", &R::HX, &H::IdxHX},
        {"Wind Chill Index:", "fWC", "ieWC", &R::WC, &H::IdxWC},
        {"Precipitation:", "fPr", "iePr", &R::PR, &H::IdxPR},
        {"Sky Obervation:", "fSky", "ieSky", &R::Sky, &H::IdxSKY},
        {"Sunshine (mins):", "fSun", "ieSun", &R::Sun, &H::IdxSUN},
    }};
    return fields;
}

namespace {

bool IsNumber(const std::string& T) {
    double x = 0;
    return TryStrictReal(T, x);
}

std::string WithoutTrailingPoint(const std::string& T) {
    return !T.empty() && T.back() == '.' ? T.substr(0, T.size() - 1) : T;
}

} // namespace

std::string RecalculatedText(double R, uint8_t Idx) {
    // Both the INIL marker and NaN mean no value.
    if (R == INIL || std::isnan(R)) return "nil";
    const int scale = Idx == 0 ? 1 : ValueScale(Idx);
    if (scale == 10) return AllTrim(CR2S(R, 0, 1));
    if (scale == 100) return AllTrim(CR2S(R, 0, 2));
    // Example: 12.5 gives "12" and 13.5 gives "14" under the default rounding mode.
    return N2S(static_cast<int64_t>(std::nearbyint(R)));
}

bool PrevEnabled(int Row, int Count) {
    // With one reading or fewer, neither Prev nor Next is enabled.
    return Count > 1 && Row > 1;
}

bool NextEnabled(int Row, int Count) {
    return Count > 1 && Row < Count;
}

void ReadingEditState::EditReading(const OSMHistoryBuffType& H) {
    Err.fill(false);
    GErrors = false;
    L.fill(std::string());
    GChanges = false;
    for (int f = 0; f < HRFieldCnt; ++f) {
        const HRFieldInfo& info = HRFields()[static_cast<std::size_t>(f)];
        Idx[f] = H.*info.Idx;
        // Idx 0 means the location has no value for the field, so it shows "nil" whatever is
        // stored. AllTrim removes FormatGrid's right-alignment padding.
        Text[f] = Idx[f] != 0 ? AllTrim(FormatGrid(Idx[f], OReading.*info.Field)) : "nil";
        L[f] = Text[f];
    }
    opened_ = Text;
}

void ReadingEditState::UpdateErrors() {
    GErrors = false;
    for (bool e : Err)
        GErrors = GErrors || e;
}

bool ReadingEditState::Source(HRField F, double& X) const {
    // Example: a temperature showing "12." reads as 12.
    if (Err[F] || Text[F] == "nil") return false;
    return TryStrictReal(F == TE ? WithoutTrailingPoint(Text[F]) : Text[F], X);
}

void ReadingEditState::PutDerived(HRField F, double R) {
    // A field with no value stays "nil" and is never recalculated.
    if (Idx[F] == 0) return;
    Text[F] = RecalculatedText(R, Idx[F]);
    // The field holds a number or "nil" now, neither of them an error.
    Err[F] = false;
    UpdateErrors();
}

void ReadingEditState::FieldExit(HRField F, const std::string& T) {
    std::string t = T;
    if (F == TE) {
        // An emptied temperature changes neither L nor GChanges.
        if (t.empty()) {
            Text[TE] = "nil";
            Err[TE] = false;
            UpdateErrors();
            return;
        }
        t = WithoutTrailingPoint(t);
    }
    Text[F] = T;
    // t is compared with its point stripped, so "12." after an accepted "12" counts as unchanged.
    // Text keeps the point as typed.
    if (t == L[F] || t == "nil") {
        // Back to what was accepted, or to "nil": whatever mark an earlier entry left goes.
        Err[F] = false;
        UpdateErrors();
        return;
    }
    // Sky takes any text; every other field needs a number.
    if (F == SKY || IsNumber(t)) {
        Err[F] = false;
        L[F] = t;
        GChanges = true;
        UpdateErrors();
        if (AutoRecalc) AfterAccept(F);
        return;
    }
    // L stays as it was, so returning to it later clears the mark.
    Err[F] = true;
    UpdateErrors();
}

void ReadingEditState::AfterAccept(HRField F) {
    double te = 0, other = 0;
    switch (F) {
    // PutDerived changes only Text. Derived values are still saved, because Save compares Text
    // with opened_.
    case TE:
        if (!Source(TE, te)) return;
        if (Source(RH, other)) {
            // If CalcDewPoint leaves dp unset, INIL makes the dew point and humidex fields show
            // "nil".
            double dp = INIL;
            CalcDewPoint(te, other, dp);
            PutDerived(DP, dp);
            PutDerived(HX, CalcHumidex(te, dp));
        }
        if (Source(WV, other)) PutDerived(WC, WindChillIndex(te, other));
        break;
    case RH:
        if (Source(TE, te) && Source(RH, other)) {
            double dp = INIL;
            CalcDewPoint(te, other, dp);
            PutDerived(DP, dp);
            PutDerived(HX, CalcHumidex(te, dp));
        }
        break;
    case DP:
        // A dew point entry recalculates only the humidex, never from humidity.
        if (Source(TE, te) && Source(DP, other)) PutDerived(HX, CalcHumidex(te, other));
        break;
    case WV:
        if (Source(TE, te) && Source(WV, other)) PutDerived(WC, WindChillIndex(te, other));
        break;
    default:
        break;
    }
}

// Does not set GChanges, so a recalculation alone does not enable Save.
void ReadingEditState::RecalcDP() {
    double te = 0, rh = 0;
    if (!Source(TE, te) || !Source(RH, rh)) return;
    double dp = INIL;
    CalcDewPoint(te, rh, dp);
    PutDerived(DP, dp);
}

void ReadingEditState::RecalcHx() {
    double te = 0, dp = 0;
    if (Source(TE, te) && Source(DP, dp)) PutDerived(HX, CalcHumidex(te, dp));
}

void ReadingEditState::RecalcWC() {
    double te = 0, wv = 0;
    if (Source(TE, te) && Source(WV, wv)) PutDerived(WC, WindChillIndex(te, wv));
}

bool ReadingEditState::Save() {
    // OReading is untouched when Save is not enabled.
    if (!SaveEnabled()) return false;
    OReading.Changed = true;
    for (int f = 0; f < HRFieldCnt; ++f) {
        std::string& stored = OReading.*HRFields()[static_cast<std::size_t>(f)].Field;
        if (Text[f] == opened_[f]) continue; // left alone: the stored text stays exactly
        // Example at scale 10: temperature "12." is stripped to "12" and stored as "120". Sky is
        // stored as typed.
        if (f == SKY)
            stored = Text[f];
        else
            stored = CheckField(f == TE ? WithoutTrailingPoint(Text[f]) : Text[f], Idx[f]);
    }
    GChanges = false;
    // A later Save compares with what was just written.
    opened_ = Text;
    return true;
}
