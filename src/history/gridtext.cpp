/*
 * Converts readings between their stored text and the text the history grid and reading editor
 * show. WeatherColumns maps each grid column to a reading field, the buffer's flag for it and its
 * value index. GridCellText reads that table and passes the text through BinChoose and FormatGrid.
 * CheckField converts back through ScaleDecimalText, which works on the decimal digits as text.
 * ValueScale reads History::ThisLoc, so both directions depend on the location the history window
 * shows.
 */
#include "history/gridtext.h"

#include "history/historycopy.h"
#include "model/profilenumbers.h"
#include "support/zefdatetime.h"
#include "support/zefstring.h"

#include <algorithm>
#include <cctype>
#include <limits>

const std::array<HistoryColumn, 11>& WeatherColumns() {
    using R = OSMHistoryReadingsType;
    using H = OSMHistoryBuffType;
    // Built once, on the first call. Its order fixes grid columns 1..11.
    static const std::array<HistoryColumn, 11> columns{{
        {"Temp", 64, &R::Temp, &H::MaTE, &H::IdxTE},
        {"BP", 64, &R::BP, &H::MaBP, &H::IdxBP},
        {"DP", 64, &R::DP, &H::MaDP, &H::IdxDP},
        {"RH", 64, &R::RH, &H::MaRH, &H::IdxRH},
        {"WindVel", 64, &R::WV, &H::MaWV, &H::IdxWV},
        {"WindBrg", 64, &R::WB, &H::MaWB, &H::IdxWB},
        {"Humidex", 64, &R::HX, &H::MaHX, &H::IdxHX},
        {"WindChill", 64, &R::WC, &H::MaWC, &H::IdxWC},
        {"Precip", 64, &R::PR, &H::MaPR, &H::IdxPR},
        {"Sky", 64, &R::Sky, &H::MaSKY, &H::IdxSKY},
        {"Sun", 100, &R::Sun, &H::MaSUN, &H::IdxSUN},
    }};
    return columns;
}

int ValueScale(uint8_t Idx) {
    const int L = History::ThisLoc;
    // With no valid location shown, nothing is scaled.
    if (L < 1 || L > MaxLocations) return 1;
    const OSMLocationType& loc = OSMRoot.OSMLocations[L];
    if (Idx < 1 || Idx > MaxValues || Idx > loc.ValuesCnt || !loc.OSMValues.Held(Idx)) return 1;
    const OSMValueType& v = loc.OSMValues[Idx];
    // Mul100 is tested first, so a value with both flags set scales by 100.
    if (v.Mul100) return 100;
    if (v.Mul10) return 10;
    return 1;
}

std::string BinChoose(bool B, const std::string& S1) {
    return B ? S1 : std::string("-");
}

std::string FormatGrid(uint8_t Idx, const std::string& V) {
    std::string result = V;
    // Empty and "nil" skip scaling. They still reach the "-" test below.
    if (!V.empty() && V != "nil") {
        // Example: stored "123" at scale 10 is 123 / 10, shown as 12.3 with one decimal.
        const int scale = ValueScale(Idx);
        int64_t whole = 0;
        // Only a whole number is a scaled reading; any other text (stored before the value was
        // multiplied, say) is shown as it stands rather than as a made-up 0.
        if (scale > 1 && TryStrictWhole(V, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max(), whole))
            result = CR2S(static_cast<double>(whole) / scale, 8, scale == 100 ? 2 : 1);
    }
    // BinChoose gives "-" for a column the buffer does not carry.
    if (result == "-") result = "nil";
    return result;
}

std::string CheckField(const std::string& FV, uint8_t Idx) {
    if (FV == "nil") return FV;
    const int scale = ValueScale(Idx);
    double x = 0;
    // TryStrictReal only checks that the text is a number. The scaling itself is done on the
    // digits, not on x.
    if (scale == 1 || !TryStrictReal(FV, x)) return FV;
    return ScaleDecimalText(FV, scale == 100 ? 2 : 1);
}

// Example: "12.35" with 1 place gives digits "1235" and exponent -2+1 = -1. Cut 1 and keep "123".
// Dropped "5" is an exact half and 3 is odd, so the result rounds up to "124".
std::string ScaleDecimalText(const std::string& T, int Places) {
    const std::string s = Trim(T);
    std::size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // The number is digits x 10^exponent.
    std::string digits;
    long exponent = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
        digits += s[i];
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
            digits += s[i];
            --exponent;
        }
    // Example: "1.5e2" gives digits "15" and exponent -1+2 = 1.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) exponent += AtoI(s.substr(i + 1));
    exponent += Places;

    std::string whole;
    bool roundUp = false;
    if (exponent >= 0) {
        whole = digits + std::string(static_cast<std::size_t>(exponent), '0');
    } else {
        const std::size_t cut = static_cast<std::size_t>(-exponent);
        // When more digits are cut than exist, keep is 0. The dropped part is then padded with
        // leading zeros to the full cut, so "5" cut by 3 becomes "005" and does not round.
        const std::size_t keep = digits.size() > cut ? digits.size() - cut : 0;
        whole = digits.substr(0, keep);
        std::string dropped = digits.substr(keep);
        dropped.insert(0, cut - dropped.size(), '0');
        const bool moreThanHalf =
            dropped[0] > '5' ||
            (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos);
        const bool half = dropped[0] == '5' && !moreThanHalf;
        // With nothing kept, an exact half counts as even and rounds down to 0.
        const bool lastOdd = !whole.empty() && (whole.back() - '0') % 2 == 1;
        roundUp = moreThanHalf || (half && lastOdd);
    }
    // Covers text without digits and numbers whose every digit was dropped.
    if (whole.empty()) whole = "0";
    if (roundUp) {
        std::size_t k = whole.size();
        // The carry runs left through nines: "199" becomes "200". When every digit was 9, a 1 is
        // prefixed, so "99" becomes "100".
        while (k > 0 && whole[k - 1] == '9')
            whole[--k] = '0';
        if (k == 0)
            whole.insert(0, 1, '1');
        else
            ++whole[k - 1];
    }
    // Strips leading zeros but always keeps one character: for "000", find_first_not_of gives npos
    // and the minimum keeps the last "0".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    // A negative number that rounds to zero gives "0", not "-0".
    return (negative && whole != "0" ? "-" : "") + whole;
}

std::string ReadingTimeText(int64_t Time) {
    // Splits Time into the start of its day and the seconds within that day.
    const int64_t seconds = Time % 86400;
    return PDtoC(Time - seconds) + "@" + PTtoC(seconds);
}

std::string GridCellText(const OSMHistoryBuffType& H, const OSMHistoryReadingsType& R, int Col) {
    // Column 0 is the date and time. The weather columns sit at Col-1, and at() throws for any Col
    // outside 0..11.
    if (Col == 0) return ReadingTimeText(R.Time);
    const HistoryColumn& c = WeatherColumns().at(static_cast<std::size_t>(Col - 1));
    std::string text = FormatGrid(H.*c.Idx, BinChoose(H.*c.Ma, R.*c.Field));
    // The precipitation cell carries its unit after the value.
    if (Col == PrecipColumn) text += " " + R.PRU;
    return text;
}

namespace {
bool Missing(const std::string& t) {
    return t.empty() || t == "nil";
}
} // namespace

bool CellDiffers(const OSMHistoryBuffType& Work, const OSMHistoryBuffType* Live, int Row, int Col) {
    const HistoryColumn& c = WeatherColumns().at(static_cast<std::size_t>(Col - 1));
    const std::string& mine = Work.Readings[Row].*c.Field;
    static const std::string none;
    // With no live buffer, or a row beyond its count, the cell is compared with an empty text,
    // which counts as missing.
    const std::string& theirs =
        Live && Row <= ReadingCount(*Live) ? Live->Readings[Row].*c.Field : none;
    // So "" and "nil" are treated as equal.
    if (Missing(mine) && Missing(theirs)) return false;
    return mine != theirs;
}
