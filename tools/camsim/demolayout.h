#pragma once
// The fixed console layout of the demo: where each displayed reading's
// characters sit on the 640x480 picture. A profile that reads the simulated
// console copies its automatic boxes, control areas and layout parameters from
// here (README.md lists the same numbers).
//
// Every digit is upright ('V'), with segment width 5, segment offset 2 and
// slant 3, in a box 36 pixels wide and 72 high (X2 = X1 + 36, Y2 = Y1 + 72).
// A digit's control area is an absolute box of plain LCD background above it:
// (X1 + 8, Y1 - 16)-(X1 + 28, Y1 - 6). A decimal point is a 6 by 6 dot; the
// profile gives it a character with no segments and the valid map "0=.".
#include "camsim/console.h"

#include <optional>
#include <string>
#include <vector>

namespace camsim::demo {

constexpr int SegWidth = 5;
constexpr int SegOffs = 2;
constexpr int Slant = 3;
constexpr char Orientation = 'V';
constexpr int DigitWidth = 36;  // AutoX2 - AutoX1
constexpr int DigitHeight = 72; // AutoY2 - AutoY1
constexpr int PointSize = 5;    // a point's X2 - X1 and Y2 - Y1

// What a character position shows, and so which valid map reads it.
enum class Kind {
    Sign,         // blank or "-"            valid map "0=$,2=-"
    LeadingDigit, // a digit, blank when a leading zero   DigitMap + ",0=$"
    Digit,        // always a digit          DigitMap
    Point,        // the fixed decimal point "0=."
};

// The valid map of the ten digits, in the profile's definition syntax.
inline constexpr const char* DigitMap = "125=0,96=1,55=2,103=3,106=4,79=5,95=6,97=7,127=8,111=9";

struct Position {
    Kind What;
    int X1, Y1; // first corner of the automatic box (of the dot for a point)

    Box Auto() const;
    // The control area (absolute); none for a point.
    std::optional<Box> Control() const;
};

// A displayed reading: its weather field code and its character positions,
// left to right, in the order the value's characters join into its text.
struct Field {
    const char* Code;
    std::vector<Position> Positions;
};

// Temperature "-12.3" (sign, tens, units, point, tenths), relative humidity
// "100", pressure "1013.2", wind speed "123", wind bearing "359", in this order.
const std::vector<Field>& Fields();

// The readings the demo console shows.
struct Readings {
    double Temperature = 21.5; // -99.9 .. 99.9
    int Humidity = 45;         // 0 .. 999
    double Pressure = 1013.2;  // 0 .. 9999.9
    int WindSpeed = 12;        // 0 .. 999
    int WindBearing = 270;     // 0 .. 999
};

// What each position shows for the readings (one text per field, one character
// per position: a digit, '-', ' ' or '.'). Empty when a reading does not fit.
std::vector<std::string> DisplayTexts(const Readings& r);

// The cells of the whole console for the readings; empty when one does not fit.
std::vector<CharCell> Cells(const Readings& r);

} // namespace camsim::demo
