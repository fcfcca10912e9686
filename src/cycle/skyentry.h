#pragma once
// The hand entries of the main window, read without a window: the duration of the extra sky
// condition, the precipitation amount, and the sky label that joins the two sky texts.
#include <cstdint>
#include <optional>
#include <string>

// One picture stands for five minutes.
inline constexpr int MinutesPerPicture = 5;
// Pictures a condition can stay in force (the count is one byte).
inline constexpr int MaxSkyCount = 255;

// The picture count for a duration field's text: the whole number of minutes divided by five,
// rounded down; 0 for a text that is no whole number. A duration whose count does not fit
// 0..255 (negative, or 1280 minutes and more) is taken as 0 or 255 and logged as a warning.
uint8_t SkyCountFromDuration(const std::string& minutesText);

// A count of pictures written as text ("auxsettings.ini"): a whole number, blanks around it
// allowed. Fits: the number. NotANumber: missing or no whole number, taken as 0. Capped: a
// number outside 0..255, taken as the nearer end.
enum class CountReading { Fits, NotANumber, Capped };
CountReading ReadSkyCount(const std::string& text, uint8_t& count);

// The hand-entered precipitation: a text IsPrecipEntryText takes (digits with at most one ".",
// at most MaxPrecipEntryLength characters). Empty: nothing entered, leave everything as it is.
// Refused: the field is put back to "0.0" and the pending amount stays. Otherwise the amount,
// "." the decimal point.
enum class PrecipEntryKind { Empty, Refused, Amount };
struct PrecipEntry {
    PrecipEntryKind Kind = PrecipEntryKind::Empty;
    double Value = 0.0;
};
PrecipEntry ReadPrecipEntry(const std::string& text);

// The sky label: the sky observation, then the separator and the extra condition when one is
// in force.
std::string SkyLabelText(const std::string& sky, const std::string& extraSky,
                         const std::string& separator = ", ");
