/*
 * Turns hand-entered texts into the cycle's values: picture counts from durations or count texts,
 * the precipitation entry, and the sky label. ReadWhole parses a signed whole number for both
 * count readers. Each reader then fits that number into the one-byte range 0..MaxSkyCount. The
 * duration reader warns when it caps a value, and the count reader reports Capped.
 */
#include "cycle/skyentry.h"

#include "model/handentries.h"
#include "support/logger.h"
#include "support/zefstring.h"

#include <algorithm>

namespace {

enum class Whole { Number, NotANumber };

// A whole number with an optional sign, blanks around it allowed. However many digits it has,
// the number is kept within a few thousand either way, enough to tell where it stands against
// the byte's range without overflowing.
Whole ReadWhole(const std::string& text, int64_t& n) {
    const std::string t = Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    n = 0;
    // An empty text, or a sign with no digits after it, is no number.
    if (i == t.size()) return Whole::NotANumber;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') {
            // n goes back to 0, so a failed read never leaves part of a number behind.
            n = 0;
            return Whole::NotANumber;
        }
        // Capping at 100000 keeps long digit strings from overflowing. "9999999" reads as 100000,
        // which is still above 255, so callers cap it.
        n = std::min<int64_t>(n * 10 + (t[i] - '0'), 100000);
    }
    if (negative) n = -n;
    return Whole::Number;
}

} // namespace

uint8_t SkyCountFromDuration(const std::string& minutesText) {
    int64_t minutes = 0;
    if (ReadWhole(minutesText, minutes) == Whole::NotANumber) return 0;
    if (minutes < 0) {
        Warn("Sky duration of " + Trim(minutesText) + " minutes is negative; taken as 0 pictures");
        return 0;
    }
    // Integer division rounds down: 14 minutes gives 2 pictures, and 1280 minutes gives 256, which
    // is then capped to 255.
    const int64_t count = minutes / MinutesPerPicture;
    if (count > MaxSkyCount) {
        Warn("Sky duration of " + Trim(minutesText) + " minutes is more than " +
             std::to_string(MaxSkyCount) + " pictures; taken as " + std::to_string(MaxSkyCount));
        return MaxSkyCount;
    }
    return static_cast<uint8_t>(count);
}

CountReading ReadSkyCount(const std::string& text, uint8_t& count) {
    int64_t n = 0;
    if (ReadWhole(text, n) == Whole::NotANumber) {
        count = 0;
        return CountReading::NotANumber;
    }
    count = static_cast<uint8_t>(std::clamp<int64_t>(n, 0, MaxSkyCount));
    // Comparing the clamped byte with n shows whether the clamp acted: -3 becomes 0 and reads
    // Capped, while 42 stays 42 and reads Fits.
    return n == count ? CountReading::Fits : CountReading::Capped;
}

PrecipEntry ReadPrecipEntry(const std::string& text) {
    PrecipEntry entry;
    if (text.empty()) return entry;
    // Any text that is not empty is Refused unless IsPrecipEntryText accepts it.
    entry.Kind = PrecipEntryKind::Refused;
    if (!IsPrecipEntryText(text)) return entry;
    entry.Kind = PrecipEntryKind::Amount;
    entry.Value = AtoR(text);
    return entry;
}

std::string SkyLabelText(const std::string& sky, const std::string& extraSky,
                         const std::string& separator) {
    // With no extra condition the label is the sky text alone, with no separator added.
    return extraSky.empty() ? sky : sky + separator + extraSky;
}
