#pragma once
// Strict number readers of the profile files. Unlike the Ato* routines, which read a text that
// is no number as 0, these refuse it, so a reader can tell "0" from "unreadable" and skip the
// line instead of storing a made-up 0.
#include <cstdint>
#include <string>

// The text, without blanks at either end, as a decimal whole number with an optional sign, within
// Lo..Hi. False (Out untouched) for an empty text, any other character, or a number outside Lo..Hi.
bool TryStrictWhole(const std::string& S, int64_t Lo, int64_t Hi, int64_t& Out);

// The text, without blanks at either end, as a decimal real number: optional sign, digits with an
// optional ".", an optional exponent. False for anything else and for numbers beyond a double.
bool TryStrictReal(const std::string& S, double& Out);

// Whether N fits the profile tree's 16-bit coordinates.
constexpr bool FitsInt16(int64_t N) {
    return N >= -32768 && N <= 32767;
}
