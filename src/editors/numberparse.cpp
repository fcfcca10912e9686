/*
 * Parses box text into whole numbers: WholeNumber allows blanks around the text and a sign, while
 * WholeNumberIn takes bare digits only and checks them against a range.
 */
#include "editors/numberparse.h"

#include "support/zefstring.h"

#include <cctype>

std::optional<int> WholeNumber(const std::string& text) {
    const std::string t = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // The nine-digit cap keeps n at most 999999999, so the loop cannot overflow an int; a lone "+"
    // or "-" leaves nothing after it and is refused.
    if (i == t.size() || t.size() - i > 9) return std::nullopt;
    int n = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        n = n * 10 + (t[i] - '0');
    }
    return negative ? -n : n;
}

std::optional<int> WholeNumberIn(const std::string& text, int Lo, int Hi) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const int n = std::stoi(text);
    if (n < Lo || n > Hi) return std::nullopt;
    return n;
}
