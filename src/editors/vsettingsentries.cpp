/*
 * Checks each value-settings box as the user leaves it, returning the text the box should show and
 * whether the window is now changed. It also builds the conversion, copy-source and formula lists.
 * Every refusal returns the stored value's text. The checks differ in whether an entry equal to
 * the stored value is refused or accepted as no change. Item 0 of the conversion list is "(None)",
 * so each conversion's item is its index in Conversions plus one.
 */
#include "editors/vsettingsentries.h"

#include "model/formulas.h"
#include "model/profilenumbers.h"
#include "support/numberformat.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t Int32Lo = std::numeric_limits<int32_t>::min();
constexpr int64_t Int32Hi = std::numeric_limits<int32_t>::max();

bool Whole(const std::string& text, int64_t& n) {
    // Accepts any whole number that a 32-bit signed integer holds.
    return TryStrictWhole(text, Int32Lo, Int32Hi, n);
}

} // namespace

std::string LimitText(double limit) {
    return limit == INIL ? std::string() : NumberText(limit);
}

EntryResult CheckValueName(const std::string& text, const std::string& stored,
                           const OSMRootType& Root, int Loc, int Val) {
    // Refused: an empty name, or one that any other value in any location already carries.
    // Locations and values are counted from 1.
    if (text.empty()) return {stored, false};
    for (int l = 1; l <= Root.LocationsCnt; ++l) {
        const OSMLocationType& loc = Root.OSMLocations[l];
        for (int v = 1; v <= loc.ValuesCnt; ++v)
            if (!(l == Loc && v == Val) && loc.OSMValues[v].Name == text) return {stored, false};
    }
    return {text, true};
}

EntryResult CheckLimit(const std::string& text, double stored) {
    // An empty box marks a change only when a limit was stored, that is, when stored is not INIL.
    if (text.empty()) return {text, stored != INIL};
    int64_t n = 0;
    // Re-entering the stored limit is refused, so an accepted entry always marks a change.
    if (!Whole(text, n) || static_cast<double>(n) == stored) return {NumberText(stored), false};
    return {text, true};
}

EntryResult CheckWholeInRange(const std::string& text, int stored, int Lo, int Hi) {
    int64_t n = 0;
    if (!TryStrictWhole(text, Lo, Hi, n) || n == stored) return {std::to_string(stored), false};
    return {text, true};
}

EntryResult CheckByte(const std::string& text, int stored) {
    int64_t n = 0;
    if (!TryStrictWhole(text, 0, 255, n)) return {std::to_string(stored), false};
    // Unlike CheckWholeInRange, this check accepts the stored number but marks no change for it.
    return {text, n != stored};
}

EntryResult CheckPersist(const std::string& text, int32_t stored) {
    int64_t n = 0;
    if (!Whole(text, n)) return {std::to_string(stored), false};
    return {text, true};
}

EntryResult CheckOtherNumber(const std::string& text, double stored) {
    double x = 0;
    if (!TryStrictReal(text, x) || x == stored) return {NumberText(stored), false};
    return {text, true};
}

EntryResult ValidateMath(const std::string& text, double Orig) {
    double x = 0;
    if (!TryStrictReal(text, x)) return {NumberText(Orig), false};
    return {text, x != Orig};
}

std::vector<std::string> ConversionEntries() {
    std::vector<std::string> entries{NoEntry};
    for (const ConversionEntry& c : Conversions)
        entries.emplace_back(c.Name);
    return entries;
}

uint8_t ConversionNo(const std::string& ConversionName) {
    for (std::size_t i = 0; i < std::size(Conversions); ++i)
        if (ConversionName == Conversions[i].Code) return static_cast<uint8_t>(i + 1);
    return 0;
}

std::string ConversionCode(int item) {
    if (item < 1 || item > static_cast<int>(std::size(Conversions))) return {};
    return Conversions[item - 1].Code;
}

std::vector<std::string> CopyFromEntries(const OSMRootType& Root) {
    std::vector<std::string> entries{NoEntry};
    for (int l = 1; l <= Root.LocationsCnt; ++l) {
        const OSMLocationType& loc = Root.OSMLocations[l];
        for (int v = 1; v <= loc.ValuesCnt; ++v)
            if (!loc.OSMValues[v].Name.empty()) entries.push_back(loc.OSMValues[v].Name);
    }
    return entries;
}

std::vector<std::string> FormulaEntries(const std::string& Suffix) {
    const std::string& S = Suffix;
    // With Suffix "A", the second entry reads "CalcDewPoint(Te-A,RH-A)".
    return {NoEntry, "CalcDewPoint(Te-" + S + ",RH-" + S + ")",
            "CalcHumidex(Te-" + S + ",DP-" + S + ")", "CalcWindChill(Te-" + S + ",WS-" + S + ")",
            "CalcCompass(WB-" + S + ")"};
}

int ShowInList(std::vector<std::string>& entries, const std::string& stored) {
    if (stored.empty()) return 0;
    // The search skips item 0, the "(None)" entry; an empty stored text has already returned 0
    // above.
    const auto found = std::find(entries.begin() + 1, entries.end(), stored);
    if (found != entries.end()) return static_cast<int>(found - entries.begin());
    entries.push_back(stored);
    return static_cast<int>(entries.size()) - 1;
}
