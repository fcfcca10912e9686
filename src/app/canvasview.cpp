#include "app/canvasview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtEndian>

#include <cstring>
#include <utility>

CanvasView::CanvasView(QWidget* parent) : QWidget(parent) {}

void CanvasView::Convert(const Picture& canvas, const PixelBox& box) {
    for (int y = box.Y1; y <= box.Y2; ++y) {
        const uint8_t* src = &canvas.RGB[(static_cast<std::size_t>(y) * canvas.Width + box.X1) * 3];
        auto* dst = reinterpret_cast<QRgb*>(display_.scanLine(y)) + box.X1;
        // Four bytes at a time hold a pixel and the next one's first byte: swapped end for end
        // and shifted, they give the pixel in the screen's order. The last pixel of the row may
        // end the picture's buffer, so it is taken byte by byte.
        for (int x = box.X1; x < box.X2; ++x, src += 3) {
            uint32_t word;
            std::memcpy(&word, src, sizeof word);
            *dst++ = 0xFF000000u | (qFromBigEndian(word) >> 8);
        }
        *dst = qRgb(src[0], src[1], src[2]);
    }
}

void CanvasView::Reserve(int width, int height) {
    if (width <= 0 || height <= 0) return;
    reserved_ = QImage(width, height, QImage::Format_RGB32);
    reserved_.fill(Qt::black);
}

void CanvasView::ShowWhole(Picture& canvas) {
    canvas.Drawn.clear();
    const std::size_t needed = static_cast<std::size_t>(std::max(canvas.Width, 0)) *
                               static_cast<std::size_t>(std::max(canvas.Height, 0)) * 3;
    if (canvas.Empty() || canvas.RGB.size() < needed) {
        if (!display_.isNull()) {
            display_ = QImage();
            update();
        }
        return;
    }
    if (display_.width() != canvas.Width || display_.height() != canvas.Height) {
        if (reserved_.width() == canvas.Width && reserved_.height() == canvas.Height)
            display_ = std::exchange(reserved_, QImage());
        else
            display_ = QImage(canvas.Width, canvas.Height, QImage::Format_RGB32);
    }
    Convert(canvas, PixelBox{0, 0, canvas.Width - 1, canvas.Height - 1});
    update(0, 0, canvas.Width, canvas.Height);
}

void CanvasView::ShowDrawn(Picture& canvas) {
    if (canvas.Width != display_.width() || canvas.Height != display_.height() ||
        canvas.RGB.size() < static_cast<std::size_t>(canvas.Width) * canvas.Height * 3) {
        ShowWhole(canvas);
        return;
    }
    for (const PixelBox& b : canvas.Drawn) {
        Convert(canvas, b);
        update(b.X1, b.Y1, b.X2 - b.X1 + 1, b.Y2 - b.Y1 + 1);
    }
    canvas.Drawn.clear(); // keeps its room for the next value's boxes
}

void CanvasView::paintEvent(QPaintEvent* event) {
    if (display_.isNull()) return;
    QPainter painter(this);
    for (const QRect& r : event->region())
        painter.drawImage(r.topLeft(), display_, r);
}
