#pragma once
// The picture type the measurement reads and the overlays are drawn on: plain
// 8-bit RGB in memory, with the pixel access and the two rectangle operations
// the reading cycle and the editors need. No toolkit behind it.
#include <cstdint>
#include <vector>

// A box of pixels, columns X1..X2 and rows Y1..Y2, both included.
struct PixelBox {
    int X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// A decoded camera picture: 8-bit RGB, rows top to bottom, no padding.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> RGB;
    // The boxes SetPixel, FillRect and DrawRectangle have drawn on since a display last took
    // them (and emptied the list), clipped to the picture: a display converts and repaints only
    // those instead of the whole picture after every few rectangles. Past MaxDrawnBoxes they merge
    // into the one box around them all, so a picture that nothing shows never grows the list.
    std::vector<PixelBox> Drawn;
    static constexpr std::size_t MaxDrawnBoxes = 256;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
};

struct Rgb {
    uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Colours as the profile's windows name them: numbers written $BBGGRR, blue in
// the high byte.
constexpr Rgb ColourFromNumber(uint32_t bbggrr) {
    return Rgb{static_cast<uint8_t>(bbggrr & 0xFF), static_cast<uint8_t>((bbggrr >> 8) & 0xFF),
               static_cast<uint8_t>((bbggrr >> 16) & 0xFF)};
}

namespace Colours {
inline constexpr Rgb Red = ColourFromNumber(0x0000FF);
inline constexpr Rgb Blue = ColourFromNumber(0xFF0000);
inline constexpr Rgb Fuchsia = ColourFromNumber(0xFF00FF);
inline constexpr Rgb Green = ColourFromNumber(0x008000);
inline constexpr Rgb Purple = ColourFromNumber(0x800080);
} // namespace Colours

// A blank picture of the given size, every pixel the given colour.
Picture MakePicture(int width, int height, Rgb fill = Rgb{});

// Copies a picture's pixels into another one, as the canvas takes the picture as measured: into
// the buffer it has, unless that is far larger than the picture (one unusually large picture
// before), whose memory is given back then.
void CopyPicture(const Picture& from, Picture& to);

// Colour of a pixel inside the picture (the caller keeps to the picture).
inline Rgb PixelAt(const Picture& p, int x, int y) {
    const uint8_t* px = &p.RGB[(static_cast<std::size_t>(y) * p.Width + x) * 3];
    return Rgb{px[0], px[1], px[2]};
}
// Sets a pixel; positions outside the picture are ignored.
void SetPixel(Picture& p, int x, int y, Rgb c);

// An 8-bit colour component widened to 16 bits the way the camera pictures
// have always been read: the component in the high byte and its top three bits
// repeated in the low byte, so 0 stays 0, 128 gives 32914 and 255 gives 65535.
constexpr uint16_t Widen8To16(uint8_t v) {
    const unsigned h = v >> 5;
    return static_cast<uint16_t>((unsigned{v} << 8) | (h * 32 + h * 4 + h / 2));
}

// Brightness of a pixel as the measurement sees it: the widened green component.
// Only positions inside the picture may be asked for.
inline uint16_t Green16(const Picture& p, int x, int y) {
    return Widen8To16(p.RGB[(static_cast<std::size_t>(y) * p.Width + x) * 3 + 1]);
}

// True when the box (x1,y1)-(x2,y2), both corners included, has its second
// corner right of and below its first and lies wholly inside the picture.
bool BoxInside(const Picture& p, int x1, int y1, int x2, int y2);

// Fills the rectangle the way the display canvas always has: columns x1..x2-1
// and rows y1..y2-1, so a rectangle whose second corner is not right of and
// below its first fills nothing. Drawing is clipped to the picture.
void FillRect(Picture& p, int x1, int y1, int x2, int y2, Rgb brush);

// A rectangle outlined with the pen and filled with the brush, over the same
// columns x1..x2-1 and rows y1..y2-1 as FillRect. The outline runs along the
// outermost columns and rows; a pen wider than one pixel is centred on them,
// so it reaches (width-1)/2 pixels outside and width/2 pixels inside.
void DrawRectangle(Picture& p, int x1, int y1, int x2, int y2, Rgb pen, int penWidth, Rgb brush);
