#pragma once
// Boxes drawn over the console picture by the windows that position segments: the adjusters'
// segments and the segments manager's list. Each box covers the columns X1..X2-1 and the rows
// Y1..Y2-1, as the display canvas has always filled rectangles.
#include "model/picture.h"

#include <vector>

struct OverlayBox {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Rgb Colour;
    friend bool operator==(const OverlayBox&, const OverlayBox&) = default;
};

using Overlay = std::vector<OverlayBox>;

// The picture with the boxes drawn over it, in order (later boxes cover earlier ones).
void DrawOverlay(Picture& canvas, const Overlay& boxes);
