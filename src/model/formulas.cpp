#include "model/formulas.h"

#include "model/zqodata.h"

#include <cmath>

namespace {

constexpr double kNil = INIL;

bool Missing(double x) {
    return x == kNil;
}

} // namespace

void CalcDewPoint(double T, double RH, double& DP) {
    // The 0.125th power of a negative humidity has no real value; a misread
    // humidity must not turn into a NaN dew point that later formulas pass on.
    if (Missing(T) || Missing(RH) || RH < 0) {
        DP = kNil;
        return;
    }
    DP = std::pow(RH / 100.0, 0.125) * (0.9 * T + 112.0) + 0.1 * T - 112.0;
}

double CalcHumidex(double T, double DP) {
    if (T < 20 || Missing(DP)) return kNil;
    const double x = 1.0 / 273.16 - 1.0 / (DP + 273.16);
    const double e = 6.11 * std::exp(5417.753 * x); // vapour pressure in hPa
    const double H = T + 0.5555 * (e - 10.0);
    // nearbyint rounds halves to the even number under the default rounding mode.
    const double rounded = std::nearbyint(H);
    return rounded > T ? rounded : T;
}

double WindChillIndex(double T, double V) {
    if (Missing(T) || Missing(V) || T > 10 || V <= 4.8) return kNil;
    const double v16 = std::pow(V, 0.16);
    const double WC = 13.12 + 0.6215 * T - 11.37 * v16 + 0.3965 * T * v16;
    if (WC <= -5) return WC;
    if (T <= -5) return T;
    return kNil;
}

std::string Compass(int16_t D) {
    if (D == INIL) return "nil";
    struct Sector {
        int16_t Below; // first bearing of the next sector
        const char* Name;
    };
    static constexpr Sector kSectors[] = {
        {11, "N"},   {34, "NNE"},  {56, "NE"},  {79, "ENE"},  {101, "E"},  {124, "ESE"},
        {146, "SE"}, {169, "SSE"}, {191, "S"},  {214, "SSW"}, {236, "SW"}, {259, "WSW"},
        {281, "W"},  {304, "WNW"}, {326, "NW"}, {349, "NNW"},
    };
    for (const Sector& s : kSectors)
        if (D < s.Below) return s.Name;
    return "N";
}

double ConvertCelsiusToFahrenheit(double x) {
    return Missing(x) ? kNil : x * 9.0 / 5.0 + 32.0;
}
double ConvertFahrenheitToCelsius(double x) {
    return Missing(x) ? kNil : (x - 32.0) * 5.0 / 9.0;
}
double ConvertInchesToMillibars(double x) {
    return Missing(x) ? kNil : x * 33.860294117647;
}
// 1 mb is 0.02953 inHg: near the inverse of ConvertInchesToMillibars, as the speed pair are.
double ConvertMillibarsToInches(double x) {
    return Missing(x) ? kNil : x * 0.02953116178;
}
double ConvertMphToKmh(double x) {
    return Missing(x) ? kNil : x * 1.6093;
}
double ConvertKmhToMph(double x) {
    return Missing(x) ? kNil : x * 0.6214;
}
double ConvertInchesToMillimetres(double x) {
    return Missing(x) ? kNil : x * 25.4;
}
double ConvertMillimetresToInches(double x) {
    return Missing(x) ? kNil : x / 25.4;
}
double ConvertInchesToCentimetres(double x) {
    return Missing(x) ? kNil : x * 2.54;
}
double ConvertCentimetresToInches(double x) {
    return Missing(x) ? kNil : x / 2.54;
}
