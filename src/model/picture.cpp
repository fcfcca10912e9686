#include "model/picture.h"

#include <algorithm>

void CopyPicture(const Picture& from, Picture& to) {
    if (to.RGB.capacity() > 2 * from.RGB.size()) std::vector<uint8_t>().swap(to.RGB);
    to = from;
}

Picture MakePicture(int width, int height, Rgb fill) {
    Picture p;
    if (width <= 0 || height <= 0) return p;
    p.Width = width;
    p.Height = height;
    p.RGB.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < p.RGB.size(); i += 3) {
        p.RGB[i] = fill.R;
        p.RGB[i + 1] = fill.G;
        p.RGB[i + 2] = fill.B;
    }
    return p;
}

namespace {

// Cuts the box (corners included) to the picture; false when nothing of it is left.
bool Clip(const Picture& p, int& x1, int& y1, int& x2, int& y2) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, p.Width - 1);
    y2 = std::min(y2, p.Height - 1);
    return x1 <= x2 && y1 <= y2;
}

void NoteDrawn(Picture& p, int x1, int y1, int x2, int y2) {
    if (!Clip(p, x1, y1, x2, y2)) return;
    const PixelBox box{x1, y1, x2, y2};
    if (!p.Drawn.empty()) {
        const PixelBox& last = p.Drawn.back();
        // The scan draws a character's segments inside or over its box one after the other.
        if (x1 >= last.X1 && y1 >= last.Y1 && x2 <= last.X2 && y2 <= last.Y2) return;
    }
    if (p.Drawn.size() < Picture::MaxDrawnBoxes) {
        p.Drawn.push_back(box);
        return;
    }
    PixelBox all = box;
    for (const PixelBox& b : p.Drawn) {
        all.X1 = std::min(all.X1, b.X1);
        all.Y1 = std::min(all.Y1, b.Y1);
        all.X2 = std::max(all.X2, b.X2);
        all.Y2 = std::max(all.Y2, b.Y2);
    }
    p.Drawn.assign(1, all);
}

} // namespace

void SetPixel(Picture& p, int x, int y, Rgb c) {
    if (!p.Contains(x, y)) return;
    NoteDrawn(p, x, y, x, y);
    uint8_t* px = &p.RGB[(static_cast<std::size_t>(y) * p.Width + x) * 3];
    px[0] = c.R;
    px[1] = c.G;
    px[2] = c.B;
}

bool BoxInside(const Picture& p, int x1, int y1, int x2, int y2) {
    return x1 <= x2 && y1 <= y2 && p.Contains(x1, y1) && p.Contains(x2, y2);
}

namespace {

// Paints columns x1..x2 and rows y1..y2 (both included), clipped.
void PaintInclusive(Picture& p, int x1, int y1, int x2, int y2, Rgb c) {
    // A box wholly beside the picture clips to nothing: no row start may be formed for it.
    if (!Clip(p, x1, y1, x2, y2)) return;
    for (int y = y1; y <= y2; ++y) {
        uint8_t* px = &p.RGB[(static_cast<std::size_t>(y) * p.Width + x1) * 3];
        for (int x = x1; x <= x2; ++x, px += 3) {
            px[0] = c.R;
            px[1] = c.G;
            px[2] = c.B;
        }
    }
}

} // namespace

void FillRect(Picture& p, int x1, int y1, int x2, int y2, Rgb brush) {
    if (x2 <= x1 || y2 <= y1) return;
    NoteDrawn(p, x1, y1, x2 - 1, y2 - 1);
    PaintInclusive(p, x1, y1, x2 - 1, y2 - 1, brush);
}

void DrawRectangle(Picture& p, int x1, int y1, int x2, int y2, Rgb pen, int penWidth, Rgb brush) {
    if (x2 <= x1 || y2 <= y1) return;
    const int left = x1, top = y1, right = x2 - 1, bottom = y2 - 1;
    if (penWidth < 1) penWidth = 1;
    PaintInclusive(p, left, top, right, bottom, brush);
    if (penWidth == 1 && pen == brush) {
        NoteDrawn(p, left, top, right, bottom);
        return; // the outline lies on the filled pixels
    }
    const int out = (penWidth - 1) / 2;
    const int in = penWidth / 2;
    NoteDrawn(p, left - out, top - out, right + out, bottom + out);
    PaintInclusive(p, left - out, top - out, right + out, top + in, pen);       // top edge
    PaintInclusive(p, left - out, bottom - in, right + out, bottom + out, pen); // bottom edge
    PaintInclusive(p, left - out, top - out, left + in, bottom + out, pen);     // left edge
    PaintInclusive(p, right - in, top - out, right + out, bottom + out, pen);   // right edge
}
