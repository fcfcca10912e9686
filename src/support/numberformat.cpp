/*
 * Writes the number with std::to_chars, whose output ignores the locale, then rewrites any
 * exponent: "1e-05" and "1e+20" become "1E-5" and "1E20" once the exponent is read back as a
 * number.
 */
#include "support/numberformat.h"

#include <charconv>
#include <string_view>
#include <system_error>

std::string NumberText(double x) {
    if (x == 0.0) return "0"; // also for -0
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    if (ec != std::errc()) return "0";
    std::string s(buf, end);
    const std::size_t e = s.find('e');
    if (e != std::string::npos) {
        int exponent = 0;
        std::string_view digits(s.data() + e + 1, s.size() - e - 1);
        if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        s = s.substr(0, e) + "E" + std::to_string(exponent);
    }
    return s;
}
