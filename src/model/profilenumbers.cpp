/*
 * Strict number readers. Each trims the text and checks its grammar by hand, then lets from_chars
 * convert it, so text that does not fit the grammar is refused instead of being read as 0.
 */
#include "model/profilenumbers.h"

#include "support/zefstring.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool IsDigitChar(char C) {
    return C >= '0' && C <= '9';
}

} // namespace

bool TryStrictWhole(const std::string& S, int64_t Lo, int64_t Hi, int64_t& Out) {
    const std::string T = Trim(S);
    std::size_t From = 0;
    if (!T.empty() && (T[0] == '+' || T[0] == '-')) From = 1;
    // An empty text or a lone sign is refused.
    if (From >= T.size()) return false;
    for (std::size_t i = From; i < T.size(); ++i)
        if (!IsDigitChar(T[i])) return false;
    // from_chars takes a "-" but no "+".
    const char* Begin = T.data() + (T[0] == '+' ? 1 : 0);
    int64_t Value = 0;
    const auto Result = std::from_chars(Begin, T.data() + T.size(), Value);
    // A number beyond int64 makes from_chars report result_out_of_range, and the line is refused
    // before the Lo..Hi check.
    if (Result.ec != std::errc() || Result.ptr != T.data() + T.size()) return false;
    if (Value < Lo || Value > Hi) return false;
    Out = Value;
    return true;
}

bool TryStrictReal(const std::string& S, double& Out) {
    const std::string T = Trim(S);
    // The grammar is checked first: from_chars would also take "inf", "nan" and hex forms.
    std::size_t i = 0;
    if (i < T.size() && (T[i] == '+' || T[i] == '-')) ++i;
    // The sign is left out of the conversion and put back at the end. Example: for "-1.5e3",
    // "1.5e3" is read as 1500, which becomes -1500.
    const std::size_t NumberStart = i;
    std::size_t Digits = 0;
    while (i < T.size() && IsDigitChar(T[i]))
        ++i, ++Digits;
    if (i < T.size() && T[i] == '.') {
        ++i;
        while (i < T.size() && IsDigitChar(T[i]))
            ++i, ++Digits;
    }
    // ".5" and "5." pass, but "." alone or ".e5" does not.
    if (Digits == 0) return false;
    if (i < T.size() && (T[i] == 'e' || T[i] == 'E')) {
        ++i;
        if (i < T.size() && (T[i] == '+' || T[i] == '-')) ++i;
        // "1e" and "1e+" are refused; "1e+x" fails at the end check instead.
        if (i >= T.size()) return false;
        while (i < T.size() && IsDigitChar(T[i]))
            ++i;
    }
    if (i != T.size()) return false;
    double Value = 0;
    const auto Result = std::from_chars(T.data() + NumberStart, T.data() + T.size(), Value);
    // from_chars reports out-of-range numbers such as "1e999" with an error code, and isfinite
    // refuses any value that is not finite.
    if (Result.ec != std::errc() || Result.ptr != T.data() + T.size() || !std::isfinite(Value))
        return false;
    Out = T[0] == '-' ? -Value : Value;
    return true;
}
