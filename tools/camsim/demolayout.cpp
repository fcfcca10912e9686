/*
 * Turns a Readings record into the demo console's cells. Fields holds the fixed positions, built
 * once by MakeFields. DisplayTexts formats each reading into a text with exactly one character per
 * position of its field. Cells walks fields and positions in that same order, giving each cell its
 * box from Position::Auto, the shared layout constants and its character's segment pattern. A
 * reading that does not fit leaves DisplayTexts empty, and then Cells returns no cells.
 */
#include "camsim/demolayout.h"

#include <cmath>
#include <cstdlib>

namespace camsim::demo {

Box Position::Auto() const {
    // Corners are inclusive, so X1 + PointSize with PointSize 5 covers a 6 by 6 dot.
    if (What == Kind::Point) return Box{X1, Y1, X1 + PointSize, Y1 + PointSize};
    return Box{X1, Y1, X1 + DigitWidth, Y1 + DigitHeight};
}

std::optional<Box> Position::Control() const {
    if (What == Kind::Point) return std::nullopt;
    // A strip of plain background above the digit; at Row1 (Y1 50) it spans y 34 to 44.
    return Box{X1 + 8, Y1 - 16, X1 + 28, Y1 - 6};
}

namespace {

constexpr int Pitch = 48; // from one digit's box to the next
constexpr int Row1 = 50, Row2 = 200, Row3 = 350;

// A point sits at the bottom of its row in the gap before the next digit.
Position PointAfter(int digitX, int row) {
    // For the temperature's units digit at x 136 on Row1, this puts the dot at (180, 117): 8
    // pixels past the digit box, with its bottom level with the digit's bottom at 50 + 72.
    return Position{Kind::Point, digitX + DigitWidth + 8, row + DigitHeight - PointSize};
}

std::vector<Field> MakeFields() {
    // The left column starts at x 40 and the right at 380; the digit after a point sits 10 pixels
    // past the dot, which is x 195 for temperature.
    const int l = 40, r = 380;
    return {
        {"Te",
         {{Kind::Sign, l, Row1},
          {Kind::LeadingDigit, l + Pitch, Row1},
          {Kind::Digit, l + 2 * Pitch, Row1},
          PointAfter(l + 2 * Pitch, Row1),
          {Kind::Digit, l + 2 * Pitch + DigitWidth + 8 + PointSize + 10, Row1}}},
        {"RH",
         {{Kind::LeadingDigit, r, Row1},
          {Kind::LeadingDigit, r + Pitch, Row1},
          {Kind::Digit, r + 2 * Pitch, Row1}}},
        {"BP",
         {{Kind::LeadingDigit, l, Row2},
          {Kind::LeadingDigit, l + Pitch, Row2},
          {Kind::LeadingDigit, l + 2 * Pitch, Row2},
          {Kind::Digit, l + 3 * Pitch, Row2},
          PointAfter(l + 3 * Pitch, Row2),
          {Kind::Digit, l + 3 * Pitch + DigitWidth + 8 + PointSize + 10, Row2}}},
        {"WS",
         {{Kind::LeadingDigit, l, Row3},
          {Kind::LeadingDigit, l + Pitch, Row3},
          {Kind::Digit, l + 2 * Pitch, Row3}}},
        {"WB",
         {{Kind::LeadingDigit, r, Row3},
          {Kind::LeadingDigit, r + Pitch, Row3},
          {Kind::Digit, r + 2 * Pitch, Row3}}},
    };
}

// Right-aligned digits of n in `width` places, leading zeros blank.
std::string Digits(long n, int width) {
    std::string s = std::to_string(n);
    // Too many digits for the places yields an empty string, which the callers treat as not
    // fitting.
    if (static_cast<int>(s.size()) > width) return {};
    return std::string(width - s.size(), ' ') + s;
}

// A reading with one decimal: whole digits in `width` places, point, tenths.
std::string OneDecimal(double v, int width) {
    // Rounding is done on the absolute tenths, so 21.46 gives 215 and the text 21.5. 99.96 rounds
    // to 1000, whose whole part 100 is too wide for two places.
    const long tenths = std::lround(std::fabs(v) * 10);
    std::string whole = Digits(tenths / 10, width);
    if (whole.empty()) return {};
    return whole + "." + std::to_string(tenths % 10);
}

} // namespace

const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = MakeFields();
    return fields;
}

std::vector<std::string> DisplayTexts(const Readings& r) {
    std::string te = OneDecimal(r.Temperature, 2);
    if (!te.empty()) {
        // The sign follows the rounded value, so -0.04 shows as 0.0 with a blank sign rather than
        // -0.0.
        const bool negative = std::lround(r.Temperature * 10) < 0;
        te = (negative ? "-" : " ") + te;
    }
    std::vector<std::string> texts{
        te,
        r.Humidity < 0 ? std::string() : Digits(r.Humidity, 3),
        r.Pressure < 0 ? std::string() : OneDecimal(r.Pressure, 4),
        r.WindSpeed < 0 ? std::string() : Digits(r.WindSpeed, 3),
        r.WindBearing < 0 ? std::string() : Digits(r.WindBearing, 3),
    };
    // One empty text empties the whole result, so Cells never sees a partial set.
    for (const std::string& t : texts)
        if (t.empty()) return {};
    return texts;
}

std::vector<CharCell> Cells(const Readings& r) {
    const std::vector<std::string> texts = DisplayTexts(r);
    std::vector<CharCell> cells;
    if (texts.empty()) return cells;
    const std::vector<Field>& fields = Fields();
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const std::vector<Position>& ps = fields[f].Positions;
        for (std::size_t i = 0; i < ps.size(); ++i) {
            CharCell c;
            c.Auto = ps[i].Auto();
            c.SegWidth = SegWidth;
            c.SegOffs = SegOffs;
            c.Slant = Slant;
            c.Orientation = Orientation;
            c.Point = ps[i].What == Kind::Point;
            // Point positions get pattern 0 whatever the text holds there. For other positions
            // texts[f][i] is in range because each text has one character per position.
            c.Pattern = c.Point ? 0 : PatternOf(texts[f][i]);
            cells.push_back(c);
        }
    }
    return cells;
}

} // namespace camsim::demo
