#pragma once
// Stored readings as the history grid and the reading editor show them, and back: a value
// multiplied by 10 or 100 is stored as its scaled whole number (123) and shown with its decimals
// (12.3). Both directions look the scale up in the location the history window shows (ThisLoc).
#include "model/zqodata.h"

#include <array>
#include <cstdint>
#include <string>

// One weather column of the grid: title, width in pixels, and the stored field with its flag and
// value index in the buffer.
struct HistoryColumn {
    const char* Title;
    int Width;
    std::string OSMHistoryReadingsType::*Field;
    bool OSMHistoryBuffType::*Ma;
    uint8_t OSMHistoryBuffType::*Idx;
};

inline constexpr int HistoryGridColumns = 12;
inline constexpr const char* DateTimeTitle = "Date+Time";
inline constexpr int DateTimeWidth = 126;
inline constexpr int PrecipColumn = 9;
// Columns 1..11 (index 0 here is grid column 1).
const std::array<HistoryColumn, 11>& WeatherColumns();

// 10 or 100 when value Idx of location ThisLoc is multiplied so (100 when both flags are set),
// else 1. An index that names no value of the location (0, above 16 or above its value count)
// has no scale.
int ValueScale(uint8_t Idx);

// S1 when B is set, else "-".
std::string BinChoose(bool B, const std::string& S1);

// Stored text to displayed text for value Idx: a scaled whole number with its decimals,
// right-aligned in 8 characters; "-" (no value at this location) becomes "nil"; every other text
// is shown as it is stored.
std::string FormatGrid(uint8_t Idx, const std::string& V);

// Displayed text back to stored text: a number of a scaled value becomes its scaled whole number,
// rounded on its decimal digits (halves to the even neighbour); "nil", a field without a value
// and a text that is no number are returned unchanged.
std::string CheckField(const std::string& FV, uint8_t Idx);

// The number text T (as TryStrictReal reads it) times 10^Places, rounded to a whole number on its
// decimal digits with halves to the even neighbour: "1.005" and 2 places give "100", "1.015"
// "102". Never goes through a binary double, so no rounding of the last digit creeps in.
std::string ScaleDecimalText(const std::string& T, int Places);

// "YYYY-MM-DD@HH:MM" of an AbsSeconds time.
std::string ReadingTimeText(int64_t Time);

// The text of grid column Col (0..11) for reading R of buffer H.
std::string GridCellText(const OSMHistoryBuffType& H, const OSMHistoryReadingsType& R, int Col);

// Whether weather column Col (1..11) of row Row differs between the working copy and the live
// buffer: the stored texts compared exactly, a missing text (empty or "nil") equal to another
// missing one; a row the live buffer does not hold counts as missing there.
bool CellDiffers(const OSMHistoryBuffType& Work, const OSMHistoryBuffType* Live, int Row, int Col);
