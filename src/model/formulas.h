#pragma once
// Derived weather quantities and unit conversions of the computed values.
// Units: degrees Celsius, percent relative humidity, km/h, whole degrees of
// bearing. A missing input (INIL) always gives a missing result.
#include <cstdint>
#include <string>

// DP := the dew point of air at T with relative humidity RH; INIL when either is
// missing or RH is negative (a misread humidity has no dew point).
void CalcDewPoint(double T, double RH, double& DP);

// Environment Canada's humidex, rounded to a whole number but never below T;
// INIL below 20 degrees or without a dew point.
double CalcHumidex(double T, double DP);

// Wind chill index, reported only when it reaches -5 or below (else T when T is
// -5 or below, else INIL); INIL above 10 degrees or at 4.8 km/h or less.
double WindChillIndex(double T, double V);

// 16-point compass name of a bearing; "nil" for INIL.
std::string Compass(int16_t D);

// The conversions a value's two-letter conversion code selects.
double ConvertCelsiusToFahrenheit(double x); // "CF"
double ConvertFahrenheitToCelsius(double x); // "FC"
double ConvertInchesToMillibars(double x);   // "IB"
double ConvertMillibarsToInches(double x);   // "BI"
double ConvertMphToKmh(double x);            // "MK"
double ConvertKmhToMph(double x);            // "KM"
double ConvertInchesToMillimetres(double x); // "IM"
double ConvertMillimetresToInches(double x); // "MI"
double ConvertInchesToCentimetres(double x); // "IC"
double ConvertCentimetresToInches(double x); // "CI"

// The ten conversions by their two-letter code and the name that the profile file and the
// value settings window give them, in the order the window lists them.
struct ConversionEntry {
    const char* Code;
    const char* Name;
};
inline constexpr ConversionEntry Conversions[10] = {
    {"CF", "CtoF"},     {"FC", "FtoC"},   {"IB", "IntoMB"}, {"BI", "MBtoIn"}, {"KM", "KmhtoMph"},
    {"MK", "MphtoKmh"}, {"IM", "IntoMm"}, {"MI", "MmtoIn"}, {"IC", "IntoCm"}, {"CI", "CmtoIn"},
};
