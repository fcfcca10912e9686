/*
 * Checks the weather formulas against reference values: dew point against a Magnus-Tetens
 * reimplementation, humidex and wind chill against tabulated cases, compass sectors at each
 * boundary, and unit conversions against their exact factors. Nil input, and input outside a
 * formula's range, are expected to come back as the nil marker INIL. The parameterised suites
 * define PrintTo overloads so that gtest names a failing case by its inputs.
 */
#include "model/formulas.h"
#include "model/zqodata.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kNil = INIL;

// DP starts at a value that no test expects, so a CalcDewPoint that left its output untouched
// would fail rather than pass by chance.
double DewPoint(double T, double RH) {
    double DP = 12345;
    CalcDewPoint(T, RH, DP);
    return DP;
}

// Magnus-Tetens dew point with the Sonntag constants, the usual reference.
double MagnusDewPoint(double T, double RH) {
    // At RH 100 the log term is 0, so g = bT/(c+T) and c*g/(b-g) reduces to T exactly; at RH 0 the
    // log is minus infinity, which is why the agreement test starts at RH 10.
    const double b = 17.62, c = 243.12;
    const double g = std::log(RH / 100.0) + b * T / (c + T);
    return c * g / (b - g);
}

TEST(DewPoint, SaturatedAirIsAtItsDewPoint) {
    EXPECT_NEAR(DewPoint(20, 100), 20, 1e-9);
    EXPECT_NEAR(DewPoint(-5, 100), -5, 1e-9);
}

TEST(DewPoint, DryAirFollowsTheZeroPower) {
    // With no humidity the dew point is expected to follow 0.1*T - 112: for 20 °C that is 2 - 112
    // = -110.
    EXPECT_NEAR(DewPoint(20, 0), 0.1 * 20 - 112, 1e-9);
}

TEST(DewPoint, MissingOrNegativeInputGivesNil) {
    EXPECT_EQ(DewPoint(20, kNil), kNil);
    EXPECT_EQ(DewPoint(kNil, 50), kNil);
    // A misread humidity must not yield NaN.
    EXPECT_EQ(DewPoint(20, -1), kNil);
    // Even a humidity just below zero is refused, so the check is on the sign and not on a rounded
    // value.
    EXPECT_EQ(DewPoint(20, -0.01), kNil);
}

TEST(DewPoint, AgreesWithMagnusAcrossTheWeatherRange) {
    // Temperatures from -10 to 40 in steps of 5 and humidities from 10 to 100 in steps of 10 give
    // 11 × 10 = 110 pairs, each within half a degree.
    for (int T = -10; T <= 40; T += 5)
        for (int RH = 10; RH <= 100; RH += 10) {
            SCOPED_TRACE("T " + std::to_string(T) + " RH " + std::to_string(RH));
            EXPECT_NEAR(DewPoint(T, RH), MagnusDewPoint(T, RH), 0.5);
        }
}

// Want is compared with EXPECT_DOUBLE_EQ, so cases such as 42 require CalcHumidex to do the
// rounding itself, while cases that give back the temperature, such as 25.3, keep its fraction.
struct HumidexCase {
    double T, DP, Want;
};

void PrintTo(const HumidexCase& c, std::ostream* os) {
    *os << "T " << c.T << " DP " << c.DP;
}

class Humidex : public ::testing::TestWithParam<HumidexCase> {};

TEST_P(Humidex, MatchesTheReference) {
    const HumidexCase& c = GetParam();
    EXPECT_DOUBLE_EQ(CalcHumidex(c.T, c.DP), c.Want) << "T " << c.T << " DP " << c.DP;
}

// The last three cases show that 19.9 °C, just under the 20 °C case above it, gives nil, as does
// nil in either input.
INSTANTIATE_TEST_SUITE_P(
    Cases, Humidex,
    ::testing::Values(HumidexCase{30, 25, 42},    // H is about 42.35 before rounding
                      HumidexCase{30, 15, 34},    // Environment Canada's worked example
                      HumidexCase{35, 25, 47},    // 47.35
                      HumidexCase{30, 20, 38},    // 37.58 rounds up
                      HumidexCase{25.3, 0, 25.3}, // dry air: never below the temperature
                      HumidexCase{20, -10, 20},   // exactly at the lower limit
                      HumidexCase{19.9, 15, kNil}, HumidexCase{30, kNil, kNil},
                      HumidexCase{kNil, 15, kNil}));

struct WindChillCase {
    double T, V, Want;
};

void PrintTo(const WindChillCase& c, std::ostream* os) {
    *os << "T " << c.T << " V " << c.V;
}

class WindChill : public ::testing::TestWithParam<WindChillCase> {};

// The Environment Canada wind chill chart gives the index rounded to a whole number.
TEST_P(WindChill, RoundsToThePublishedChart) {
    const WindChillCase& c = GetParam();
    // Only the rounded index is compared here; IsNotRounded below checks the raw value.
    EXPECT_EQ(std::round(WindChillIndex(c.T, c.V)), c.Want) << "T " << c.T << " V " << c.V;
}

INSTANTIATE_TEST_SUITE_P(Chart, WindChill,
                         ::testing::Values(WindChillCase{-20, 30, -33}, WindChillCase{-10, 20, -18},
                                           WindChillCase{-5, 5, -7}, WindChillCase{-30, 50, -49}));

TEST(WindChillIndex, IsNotRounded) {
    // -17.86 ± 0.005 shows that the function returns the unrounded index; the chart case for the
    // same inputs expects -18.
    EXPECT_NEAR(WindChillIndex(-10, 20), -17.86, 0.005);
}

TEST(WindChillIndex, OutsideItsRangeGivesNil) {
    // Nil is returned for a temperature above 10, for a wind at or below 4.8, and for an index
    // that would come out above -5; 10 °C at 20 is nil as well.
    EXPECT_EQ(WindChillIndex(10.5, 20), kNil); // too warm
    EXPECT_EQ(WindChillIndex(-10, 4.8), kNil); // too calm
    EXPECT_EQ(WindChillIndex(0, 10), kNil);    // about -3.3: above -5, not reported
    EXPECT_EQ(WindChillIndex(10, 20), kNil);
    EXPECT_EQ(WindChillIndex(kNil, 20), kNil);
    EXPECT_EQ(WindChillIndex(-10, kNil), kNil);
}

TEST(WindChillIndex, JustAboveTheCalmLimitIsReported) {
    // 4.81 is the smallest step above the 4.8 that is refused; the result must be reported and
    // must be no higher than -5.
    EXPECT_NE(WindChillIndex(-10, 4.81), kNil);
    EXPECT_LE(WindChillIndex(-10, 4.81), -5);
}

TEST(Compass, EachSectorStartsWhereThePreviousEnds) {
    struct Edge {
        int16_t Last, First;
        const char *Before, *After;
    };
    // Each pair is the last bearing of one sector and the first of the next, giving sixteen
    // sectors of 22 or 23 whole degrees; N takes 349 to 359 and 0 to 10.
    const Edge edges[] = {
        {10, 11, "N", "NNE"},    {33, 34, "NNE", "NE"},   {55, 56, "NE", "ENE"},
        {78, 79, "ENE", "E"},    {100, 101, "E", "ESE"},  {123, 124, "ESE", "SE"},
        {145, 146, "SE", "SSE"}, {168, 169, "SSE", "S"},  {190, 191, "S", "SSW"},
        {213, 214, "SSW", "SW"}, {235, 236, "SW", "WSW"}, {258, 259, "WSW", "W"},
        {280, 281, "W", "WNW"},  {303, 304, "WNW", "NW"}, {325, 326, "NW", "NNW"},
        {348, 349, "NNW", "N"},
    };
    for (const Edge& e : edges) {
        EXPECT_EQ(Compass(e.Last), e.Before) << e.Last;
        EXPECT_EQ(Compass(e.First), e.After) << e.First;
    }
}

TEST(Compass, OutOfCircleBearingsAndNil) {
    // Bearings below 0 or at 360 and above fall into N instead of wrapping (400 wrapped would be
    // 40, which is NE), while INIL gives the text "nil".
    EXPECT_EQ(Compass(-1), "N");
    EXPECT_EQ(Compass(-29999), "N");
    EXPECT_EQ(Compass(360), "N");
    EXPECT_EQ(Compass(400), "N");
    EXPECT_EQ(Compass(INIL), "nil");
}

TEST(Conversions, UseTheirFactorsExactly) {
    EXPECT_DOUBLE_EQ(ConvertCelsiusToFahrenheit(100), 212);
    EXPECT_DOUBLE_EQ(ConvertCelsiusToFahrenheit(-40), -40);
    EXPECT_DOUBLE_EQ(ConvertFahrenheitToCelsius(212), 100);
    EXPECT_DOUBLE_EQ(ConvertFahrenheitToCelsius(-40), -40);
    // EXPECT_EQ rather than EXPECT_DOUBLE_EQ: each result must be the literal factor, bit for bit.
    EXPECT_EQ(ConvertInchesToMillibars(1), 33.860294117647);
    EXPECT_EQ(ConvertMillibarsToInches(1), 0.02953116178);
    EXPECT_EQ(ConvertMphToKmh(1), 1.6093);
    EXPECT_EQ(ConvertKmhToMph(1), 0.6214);
    EXPECT_EQ(ConvertInchesToMillimetres(1), 25.4);
    EXPECT_DOUBLE_EQ(ConvertMillimetresToInches(25.4), 1);
    EXPECT_EQ(ConvertInchesToCentimetres(1), 2.54);
    EXPECT_DOUBLE_EQ(ConvertCentimetresToInches(2.54), 1);
}

TEST(Conversions, SpeedThereAndBackIsNotExact) {
    // 1.6093 × 0.6214 = 1.00001902, so 100 mph goes back as about 100.0019: not equal, but within
    // 0.01.
    EXPECT_NE(ConvertKmhToMph(ConvertMphToKmh(100)), 100);
    EXPECT_NEAR(ConvertKmhToMph(ConvertMphToKmh(100)), 100, 0.01);
}

// The pair's factors multiply to 0.99993: within a tenth of a millibar, as the speed pair are.
TEST(Conversions, PressureThereAndBackIsNearlyTheReading) {
    EXPECT_NE(ConvertInchesToMillibars(ConvertMillibarsToInches(1016.2)), 1016.2);
    // 1016.2 × 0.99993 is about 1016.13, off by 0.07; 30.01 is off by about 0.002, inside the
    // 0.003 allowed.
    EXPECT_NEAR(ConvertInchesToMillibars(ConvertMillibarsToInches(1016.2)), 1016.2, 0.1);
    EXPECT_NEAR(ConvertMillibarsToInches(ConvertInchesToMillibars(30.01)), 30.01, 0.003);
}

TEST(Conversions, NilStaysNil) {
    using Conversion = double (*)(double);
    // Each of the ten conversions is applied to kNil.
    const Conversion all[] = {ConvertCelsiusToFahrenheit,
                              ConvertFahrenheitToCelsius,
                              ConvertInchesToMillibars,
                              ConvertMillibarsToInches,
                              ConvertMphToKmh,
                              ConvertKmhToMph,
                              ConvertInchesToMillimetres,
                              ConvertMillimetresToInches,
                              ConvertInchesToCentimetres,
                              ConvertCentimetresToInches};
    for (Conversion f : all)
        EXPECT_EQ(f(kNil), kNil);
}

} // namespace
