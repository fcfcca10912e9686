#pragma once
// Drawing of a simulated weather-station console: a light LCD panel in a dark
// body, with dark seven-segment characters. Each character sits in an
// automatic box exactly as a profile's automatic definition describes it, and
// its lit segments cover exactly the segment boxes the automatic layout computes
// for that box, so a profile built from the same numbers reads it back.
#include "model/picture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct OSMCharacterType;

namespace camsim {

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

// Segment bit values of a plain character, as the valid maps use them.
enum SegmentBit : uint8_t {
    Top = 1,
    Middle = 2,
    Bottom = 4,
    UpperLeft = 8,
    LowerLeft = 16,
    UpperRight = 32,
    LowerRight = 64,
};

// The lit-segment pattern of a displayed character: '0'..'9', '-' (the middle
// bar) and ' ' (nothing lit). Any other character shows nothing.
uint8_t PatternOf(char c);

struct Box {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // both corners included
};

// One character position on the console.
struct CharCell {
    Box Auto;         // the automatic box (AutoX1, AutoY1)-(AutoX2, AutoY2)
    int SegWidth = 3; // SegWidth of the automatic layout
    int SegOffs = 2;  // SegOffs of the automatic layout
    int Slant = 0;    // Slant of the automatic layout
    char Orientation = 'V';
    bool Point = false;  // a fixed decimal point: the whole box is one dark dot
    uint8_t Pattern = 0; // lit segments (ignored for a point)
};

// Gives the character record the cell's automatic definition: its box, segment width and
// offset, slant and orientation, with AutoDefinition set.
void SetAutoDefinition(OSMCharacterType& ch, const CharCell& cell);

// The seven segment boxes (slots 1..7 of the automatic layout, in slot order)
// of a character cell. Empty when the layout refuses the box.
std::vector<Box> SegmentBoxes(const CharCell& cell);

// How the picture looks. Levels are 8-bit grey levels of the green channel.
struct ConsoleLook {
    int Background = 210; // LCD background
    int Body = 45;        // console body around the LCD panel
    Box Panel{12, 12, 627, 467};
    double Contrast = 0.7; // a lit segment is Background * (1 - Contrast)
    double Gradient = 0.0; // brightness falls by this fraction from left edge to right edge
    double Noise = 0.0;    // standard deviation of the added noise, in grey levels
    int Blur = 0;          // radius of the box blur, in pixels (0: sharp)
    uint32_t Seed = 1;     // noise seed: the same seed gives the same picture
    // The camera moved: the whole console is drawn this many pixels right and down (negative:
    // left and up) of where the layout puts it.
    int ShiftX = 0, ShiftY = 0;
};

// Draws a 640x480 console picture showing the cells.
Picture DrawConsole(const std::vector<CharCell>& cells, const ConsoleLook& look);

// The input picture name for a time stamp "yyyymmdd_hhmmss" and a three-letter
// zone: "zqread" + stamp + zone + ".jpg", which the reading cycle takes the
// reading time from. Empty when the stamp or the zone has the wrong form.
std::string PictureName(const std::string& stamp, const std::string& zone);

} // namespace camsim
