// The scan of one value: measured, copied or computed, then conversion,
// calibration, the hand-entered precipitation and the counting.
#include "cycle/readingcycle.h"

#include "cycle/sharednames.h"
#include "model/formulas.h"
#include "model/ocrmeasure.h"
#include "model/ocrxfer.h"
#include "support/logger.h"
#include "support/zefstring.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const char* const Nil = "nil";
const char* const Unknown = "!";

bool IsNil(double x) {
    return x == INIL;
}

void CountData(uint8_t L, int32_t StatsType::*counter) {
    ++(MasterStats[L].TodayStats.*counter);
    ++(MasterStats[L].RunStats.*counter);
}

// A bearing as the compass takes it: truncated towards zero into 16 bits
// (readings beyond that range are held at its ends).
int16_t BearingDegrees(double x) {
    const double t = std::trunc(x);
    return static_cast<int16_t>(std::clamp(t, -32768.0, 32767.0));
}

double ConvertUnits(const std::string& code, double x, bool& known) {
    known = true;
    if (code == "MK") return ConvertMphToKmh(x);
    if (code == "MI") return ConvertMillimetresToInches(x);
    if (code == "KM") return ConvertKmhToMph(x);
    if (code == "IM") return ConvertInchesToMillimetres(x);
    if (code == "IC") return ConvertInchesToCentimetres(x);
    if (code == "IB") return ConvertInchesToMillibars(x);
    if (code == "FC") return ConvertFahrenheitToCelsius(x);
    if (code == "CI") return ConvertCentimetresToInches(x);
    if (code == "CF") return ConvertCelsiusToFahrenheit(x);
    if (code == "BI") return ConvertMillibarsToInches(x);
    known = code.empty();
    return x;
}

// The number of a measured value that is not differential: its trimmed text.
void TakeReading(OSMValueType& val) {
    val.SValue = AllTrim(val.SValue);
    val.SDValue = val.SValue;
    val.RValue = AtoR(val.SValue);
}

// The clamps come before the validity checks; each bound only acts on a good reading.
void ApplyLimits(OSMValueType& val, bool& good) {
    auto active = [&](double bound) { return good && !IsNil(bound) && !IsNil(val.RValue); };
    auto reject = [&] {
        good = false;
        val.RValue = INIL;
        val.SValue = Nil;
        val.SDValue = "";
    };
    if (active(val.Floor) && val.RValue < val.Floor) val.RValue = val.Floor;
    if (active(val.Ceiling) && val.RValue > val.Ceiling) val.RValue = val.Ceiling;
    if (active(val.MinValid) && val.RValue < val.MinValid) reject();
    if (active(val.MaxValid) && val.RValue > val.MaxValid) reject();
}

// The last good reading stands in for a failed one; then the texts of the reading that stands.
void Persist(OSMValueType& val, bool firstScan) {
    if (IsNil(val.RValue)) {
        if (val.PersistIterations > 0 && val.PersistCnt <= val.PersistIterations && !firstScan &&
            !IsNil(val.LastRValue)) {
            val.RValue = val.LastRValue;
            ++val.PersistCnt;
        }
    } else {
        val.LastRValue = val.RValue;
        val.PersistCnt = 0;
    }
    if (!IsNil(val.RValue)) FormatValueTexts(val);
}

void ConvertValueUnits(OSMValueType& val) {
    bool known = true;
    const std::string& code = val.ConversionType;
    val.RValue = ConvertUnits(code, val.RValue, known);
    if (!known)
        Warn("ScanOSMValue(); Error in conversion type: " +
             (code.size() > 2 ? code.substr(2) : ""));
}

} // namespace

std::string ReadingCycle::OSMValidChar(uint8_t L, uint8_t V, uint8_t C, uint8_t Pattern) {
    const OSMCharacterType& ch = OSMRoot.OSMLocations[L].OSMValues[V].OSMChars[C];
    for (int i = 1; i <= ch.ValidCnt; ++i) {
        const OSMValidMapType& e = ch.OSMValidMaps[i];
        if (e.Value != Pattern && e.Value != 255) continue;
        // The normal pattern comes first and its tolerated variants after it
        // with the same text: a variant, or the wildcard at the end, is a
        // reading made by error correction.
        if (OSMRoot.OSMLocations[L].ShowEC && i > 1 &&
            (ch.OSMValidMaps[i - 1].Output == e.Output || e.Value == 255))
            ECVal = true;
        return e.Output;
    }
    return Unknown;
}

void ReadingCycle::ScanOSMValue(uint8_t L, uint8_t V) {
    OSMLocationType& loc = OSMRoot.OSMLocations[L];
    OSMValueType& val = loc.OSMValues[V];

    ECVal = false;
    BadVal = false;
    bool good = true;
    bool text = false;
    CountData(L, &StatsType::DataScans);

    if (val.Measure) {
        good = MeasureValue(L, V);
        if (!IsNil(val.RValue)) {
            if (val.Diff_On)
                good = TakeDifference(val) && good;
            else
                TakeReading(val);
            DoOSMPreMath(val);
        }
        ApplyLimits(val, good);
        Persist(val, FirstScan);
    } else if (!val.CopyFrom.empty()) {
        CopyValue(val);
        Persist(val, FirstScan);
    } else {
        text = ComputeValue(val, good);
    }

    // Every value.
    ConvertValueUnits(val);
    DoOSMPostMath(val);
    if (!text && !IsNil(val.RValue)) FormatValueTexts(val);
    if (val.MPrecip) AddEnteredPrecipitation(val);

    Debug("ScanOSMValue(); Scanned value = " + val.SValue.str());
    CountValue(L, val, good);
}

// The characters one by one into the output text, then its number. False when a character is
// one its valid map does not know: the later ones are not measured.
bool ReadingCycle::MeasureValue(uint8_t L, uint8_t V) {
    OSMValueType& val = OSMRoot.OSMLocations[L].OSMValues[V];
    val.MPrecipUnit = "m";
    val.RValue = 0.0;
    val.SValue = "";
    val.SDValue = "";
    for (int C = 1; C <= val.CharsCnt; ++C) {
        const std::string t = ReadCharacter(L, V, static_cast<uint8_t>(C));
        if (t == Unknown) {
            val.RValue = INIL;
            val.SValue = Nil;
            val.SDValue = Nil;
            return false;
        }
        val.SValue = val.SValue + t;
    }
    if (val.SValue != Nil) val.RValue = AtoR(val.SValue);
    return true;
}

// A differential value reads its rise since the last picture. False when there is no last
// reading to rise from.
bool ReadingCycle::TakeDifference(OSMValueType& val) {
    bool good = true;
    if (!IsNil(val.Diff_Last)) {
        const double d = val.RValue - val.Diff_Last;
        val.Diff_Last = val.RValue;
        if (d < 0) {
            val.RValue = INIL;
            val.SValue = Nil;
        } else {
            val.RValue = d;
        }
    } else {
        val.Diff_Last = val.RValue;
        val.RValue = INIL;
        val.SValue = Nil;
        val.SDValue = Nil;
        good = false;
    }
    if (!IsNil(val.RValue) && val.RValue > 0) {
        // Rain is falling: the condition holds for this and the next three pictures unless the
        // rise goes on. A rescan finds the rise of a picture whose scan started it already; it
        // would take the condition back from what was set since (a file, a toggle).
        if (!(rescanning_ && rainStartedByPicture_)) {
            CurrentExtraSky = "Rain";
            ExtraSkyCount = 4;
            window_.SetSkyDurationText("20");
            // Its toggle is lit in place of one lit before, which is no longer in force.
            window_.LightUp(CurrentExtraSky);
        }
        rainStartedByPicture_ = true;
    }
    return good;
}

void ReadingCycle::CopyValue(OSMValueType& val) {
    val.RValue = INIL;
    if (const OSMValueType* source = Input(val, "copy source", val.CopyFrom)) {
        val.RValue = source->RValue;
        val.SValue = source->SValue;
        val.SDValue = source->SDValue;
    } else {
        val.SValue = Nil;
        val.SDValue = Nil;
    }
}

// A formula, the sky texts or the sunshine minutes. True when the value's texts are words, which
// no number may replace.
bool ReadingCycle::ComputeValue(OSMValueType& val, bool& good) {
    bool text = false;
    val.RValue = INIL;
    val.SDValue = Nil;
    // A value that only carries the extra condition starts every picture
    // afresh; otherwise its text would grow by the condition each time.
    if (val.ExtraSky && !val.Sky) val.SValue = "";
    if (!val.Formula.empty()) good = EvaluateFormula(val) && good;
    if (val.Sky) {
        val.SValue = !CurrentSky.empty() ? CurrentSky : OSMRoot.NullObservation.str();
        val.SDValue = val.SValue;
        text = true;
    }
    if (val.ExtraSky && !CurrentExtraSky.empty()) {
        std::string s = val.SValue;
        if (!s.empty()) s += ", ";
        val.SValue = s + CurrentExtraSky;
        val.SDValue = val.SValue;
        text = true;
    }
    if (val.Sunshine) val.RValue = CurrentSky == "Sunny" ? OSMRoot.TreatSun : 0.0;
    if (!text && !IsNil(val.RValue)) FormatValueTexts(val);
    return text;
}

void ReadingCycle::ReadWith(const std::optional<ReadingInputs>& firstReading) {
    save_.ReadingAgain = firstReading.has_value();
    save_.ReadInputs = firstReading ? *firstReading : ReadingInputs{CurrentSky};
    save_.AmountTaken = false;
}

bool ReadingCycle::TakeEnteredPrecipitation() {
    if (save_.AmountTaken) return false;
    if (save_.ReadingAgain) {
        if (!(save_.ReadInputs.EnteredPrecipitation > 0)) return false;
    } else {
        if (!(ManualPrecipitationPending > 0)) return false;
        save_.ReadInputs.EnteredPrecipitation = ManualPrecipitationPending;
        ManualPrecipitationPending = 0.0;
        save_.ReadInputs.PrecipitationInCm = window_.PrecipUnitIsCm();
        if (save_.ReadInputs.PrecipitationInCm) window_.ResetPrecipUnit();
        window_.SetPrecipEntryText("0.0");
    }
    save_.AmountTaken = true;
    return true;
}

void ReadingCycle::AddEnteredPrecipitation(OSMValueType& val) {
    if (TakeEnteredPrecipitation()) {
        val.RValue = (IsNil(val.RValue) ? 0.0 : val.RValue) + save_.ReadInputs.EnteredPrecipitation;
        val.MPrecipUnit = save_.ReadInputs.PrecipitationInCm ? "c" : "m";
        FormatValueTexts(val);
    } else if (val.SDValue == Nil) {
        // No rain entered counts as none.
        val.SDValue = "0.0";
        val.SValue = "0";
    }
}

// The value in the statistics: bad, error-corrected or good, exactly one of them.
void ReadingCycle::CountValue(uint8_t L, const OSMValueType& val, bool good) {
    if (val.Track && !good) BadVal = true;
    if (BadVal) {
        CountData(L, &StatsType::BadData);
        BadLoc = true;
    } else if (ECVal) {
        ECLoc = true;
        OSMRoot.OSMLocations[L].ErrorCorrection = true;
        CountData(L, &StatsType::ECData);
    } else {
        CountData(L, &StatsType::GoodData);
    }
}

std::string ReadingCycle::ReadCharacter(uint8_t L, uint8_t V, uint8_t C) {
    OSMCharacterType& ch = OSMRoot.OSMLocations[L].OSMValues[V].OSMChars[C];
    // A character whose boxes the picture cannot answer for is not read.
    if (!ScanOSMControl(L, V, C)) return Unknown;
    uint8_t pattern = 0;
    if (ch.SegCnt > 0) {
        if (!ch.Weighted) {
            for (int S = 1; S <= ch.SegCnt; ++S) {
                const std::optional<uint8_t> bit = ScanOSMSegment(L, V, C, S);
                if (!bit) return Unknown;
                pattern = static_cast<uint8_t>(pattern + *bit);
            }
        } else {
            int32_t darkestLevel = 1000000000;
            int darkest = 0;
            for (int S = 0; S < ch.SegCnt; ++S) {
                const std::optional<int32_t> b = OSMSegmentBrightness(L, V, C, S);
                if (!b) return Unknown;
                if (*b < darkestLevel) {
                    darkestLevel = *b;
                    darkest = S;
                }
            }
            for (int S = 0; S < ch.SegCnt; ++S) {
                const OSMSegmentType& g = ch.OSMSegments[S];
                const Rgb colour = S == darkest ? Colours::Red : Colours::Blue;
                DrawRectangle(Jpg, g.X1, g.Y1, g.X2, g.Y2, colour, 1, colour);
            }
            pattern = static_cast<uint8_t>(darkest);
        }
    }
    return OSMValidChar(L, V, C, pattern);
}

// The value that a copy source or formula argument names, or null when the name (also an empty
// one) matches no value: the input is then missing, as a failed reading is, rather than a number
// no sensor gave. Most often a location was renamed and its values were not yet, so the debug
// log says it once for each value and name, not on every picture.
const OSMValueType* ReadingCycle::Input(const OSMValueType& val, const char* role,
                                        const std::string& name) {
    const OSMValueType& found = FindOSMValueByFullName(name);
    // A value that is found has the whole name that was asked for, so never an empty one.
    if (!found.Name.empty()) return &found;
    // Said once for the name, wherever it stands: each reference to it reads nil alike.
    if (const std::string shared = SharedNameText(name); !shared.empty()) {
        if (unknownInputs_.insert("shared name\n" + name).second)
            Warn("ScanOSMValue(); " + val.Name.str() + ": the " + role + " " + shared +
                 "; it reads nil");
        return nullptr;
    }
    if (unknownInputs_.insert(val.Name.str() + '\n' + role + '\n' + name).second)
        Warn("ScanOSMValue(); " + val.Name.str() + ": the " + role + " \"" + name +
             "\" names no value; it reads nil");
    return nullptr;
}

// The formula "Name(a1,a2)" of a computed value. False when the reading
// counts as failed (a dew point without its inputs).
bool ReadingCycle::EvaluateFormula(OSMValueType& val) {
    const std::string& f = val.Formula;
    const std::size_t p1 = f.find('(');
    const std::size_t p2 = f.find(')');
    if (p1 == std::string::npos || p2 == std::string::npos) return true;
    const std::string name = f.substr(0, p1);
    // The arguments run up to the last character, which closes them.
    std::string args = f.size() > p1 + 2 ? f.substr(p1 + 1, f.size() - p1 - 2) : std::string();
    const std::string a1 = SToken(',', args);
    const std::string& a2 = args; // an empty one names no value, as an empty first one
    const std::string fn = Upper(name);
    // Only the arguments that the function uses are looked up, and so warned about.
    auto reading = [&](const std::string& a) {
        const OSMValueType* v = Input(val, "formula argument", a);
        return v ? v->RValue : INIL;
    };

    if (fn == "CALCHUMIDEX" || fn == "CALCWINDCHILL" || fn == "CALCDEWPOINT") {
        const double n1 = reading(a1);
        const double n2 = reading(a2);
        const bool both = !IsNil(n1) && !IsNil(n2);
        if (fn == "CALCDEWPOINT") {
            if (both) {
                double dp = INIL;
                CalcDewPoint(n1, n2, dp);
                val.RValue = dp;
            }
            if (IsNil(val.RValue)) {
                val.SValue = Nil;
                val.SDValue = "";
            }
            return both;
        }
        if (both) val.RValue = fn == "CALCHUMIDEX" ? CalcHumidex(n1, n2) : WindChillIndex(n1, n2);
        if (IsNil(val.RValue)) {
            val.SValue = Nil;
            val.SDValue = Nil;
        }
        return true;
    }
    if (fn == "CALCCOMPASS") {
        const double n1 = reading(a1);
        if (!IsNil(n1)) {
            val.SValue = Compass(BearingDegrees(n1));
            val.SDValue = val.SValue;
        } else {
            val.SValue = Nil;
        }
        return true;
    }
    Warn("ScanOSMValue(); Formula error: unrecognized fn name " + name);
    return true;
}
