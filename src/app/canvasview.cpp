#include "app/canvasview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QtEndian>

#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <utility>

CanvasView::CanvasView(QWidget* parent) : QWidget(parent) {
    // The box paints every pixel it covers itself: the window's background is not painted
    // under the picture first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// The pixels of a row, three bytes each, in the screen's order (0xFFRRGGBB). Four bytes at a
// time hold a pixel and the next one's first byte: swapped end for end and shifted, they give
// the pixel. The last pixel may end the picture's buffer, so it is taken byte by byte.
void ConvertRowPlain(const uint8_t* src, QRgb* dst, int count) {
    for (int i = 0; i + 1 < count; ++i, src += 3) {
        uint32_t word;
        std::memcpy(&word, src, sizeof word);
        *dst++ = 0xFF000000u | (qFromBigEndian(word) >> 8);
    }
    if (count > 0) *dst = qRgb(src[0], src[1], src[2]);
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels per step, the bytes put in place by one shuffle: the whole picture is taken once
// per picture, and this takes about a fifth of the plain loop's work. A step reads sixteen bytes
// for the twelve it takes, so it stops while six pixels are left and the plain loop ends the row.
__attribute__((target("ssse3"))) void ConvertRowShuffled(const uint8_t* src, QRgb* dst, int count) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; count - i >= 6; i += 4, src += 12, dst += 4) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                         _mm_or_si128(_mm_shuffle_epi8(in, order), opaque));
    }
    ConvertRowPlain(src, dst, count - i);
}

// Eight pixels per step, four in each half of the register (the shuffle keeps to its half): a
// step reads sixteen bytes from its twelfth, so it stops while ten pixels are left and the
// four-pixel loop ends the row.
__attribute__((target("avx2"))) void ConvertRowShuffledWide(const uint8_t* src, QRgb* dst,
                                                            int count) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1, 2,
                                           1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; count - i >= 10; i += 8, src += 24, dst += 8) {
        const __m256i in = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(src + 12),
                                               reinterpret_cast<const __m128i*>(src));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                            _mm256_or_si256(_mm256_shuffle_epi8(in, order), opaque));
    }
    ConvertRowShuffled(src, dst, count - i);
}

void ConvertRow(const uint8_t* src, QRgb* dst, int count) {
    static const int width = __builtin_cpu_supports("avx2")    ? 8
                             : __builtin_cpu_supports("ssse3") ? 4
                                                               : 1;
    if (width == 8)
        ConvertRowShuffledWide(src, dst, count);
    else if (width == 4)
        ConvertRowShuffled(src, dst, count);
    else
        ConvertRowPlain(src, dst, count);
}
#else
void ConvertRow(const uint8_t* src, QRgb* dst, int count) {
    ConvertRowPlain(src, dst, count);
}
#endif

} // namespace

void CanvasView::Convert(const Picture& canvas, const PixelBox& box) {
    for (int y = box.Y1; y <= box.Y2; ++y) {
        const uint8_t* src = &canvas.RGB[(static_cast<std::size_t>(y) * canvas.Width + box.X1) * 3];
        ConvertRow(src, reinterpret_cast<QRgb*>(display_.scanLine(y)) + box.X1,
                   box.X2 - box.X1 + 1);
    }
}

void CanvasView::Reserve(int width, int height) {
    if (width <= 0 || height <= 0) return;
    reserved_ = QImage(width, height, QImage::Format_RGB32);
    reserved_.fill(Qt::black);
}

bool CanvasView::FitsTheDisplay(const Picture& canvas) const {
    return canvas.Width == display_.width() && canvas.Height == display_.height() &&
           canvas.RGB.size() >= static_cast<std::size_t>(canvas.Width) * canvas.Height * 3;
}

void CanvasView::TakePending() {
    Picture* canvas = std::exchange(pending_, nullptr);
    if (!canvas) return;
    if (!FitsTheDisplay(*canvas)) {
        ShowWhole(*canvas);
        return;
    }
    Convert(*canvas, PixelBox{0, 0, canvas->Width - 1, canvas->Height - 1});
    canvas->Drawn.clear();
}

void CanvasView::ShowWhole(Picture& canvas) {
    pending_ = nullptr;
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

void CanvasView::ShowCopy(const Picture& picture, Picture& canvas) {
    const std::size_t bytes = picture.RGB.size();
    // Only the common case, the next camera picture into a canvas and a display image of its
    // size, waits to be taken into the display image; anything else (the first picture, a new
    // size) is copied and shown at once.
    const bool ofTheShownSize =
        !picture.Empty() && bytes == static_cast<std::size_t>(picture.Width) * picture.Height * 3 &&
        canvas.RGB.size() == bytes && canvas.RGB.capacity() <= 2 * bytes &&
        display_.width() == picture.Width && display_.height() == picture.Height;
    if (!ofTheShownSize) {
        CopyPicture(picture, canvas);
        ShowWhole(canvas);
        return;
    }
    canvas.Width = picture.Width;
    canvas.Height = picture.Height;
    canvas.Drawn.clear();
    // Row by row: rows of a picture's width are copied by the vector loop, where one copy of
    // the whole buffer takes the string move or stores that may pass the caches, and the scan
    // reads the canvas next.
    const std::size_t rowBytes = static_cast<std::size_t>(picture.Width) * 3;
    for (int y = 0; y < picture.Height; ++y)
        std::memcpy(canvas.RGB.data() + y * rowBytes, picture.RGB.data() + y * rowBytes, rowBytes);
    pending_ = &canvas;
    update(0, 0, picture.Width, picture.Height);
}

void CanvasView::ShowDrawn(Picture& canvas) {
    // Taken whole, it takes in every box drawn since the copy; the whole was asked to be
    // painted then.
    const bool pendingHere = pending_ == &canvas;
    TakePending();
    if (pendingHere) return;
    if (!FitsTheDisplay(canvas)) {
        ShowWhole(canvas);
        return;
    }
    // One rectangle around all the boxes of a value: each request, and each rectangle painted,
    // costs more than the pixels between the boxes, which the display image holds as shown.
    QRect drawn;
    for (const PixelBox& b : canvas.Drawn) {
        Convert(canvas, b);
        drawn |= QRect(b.X1, b.Y1, b.X2 - b.X1 + 1, b.Y2 - b.Y1 + 1);
    }
    if (!drawn.isEmpty()) update(drawn);
    canvas.Drawn.clear(); // keeps its room for the next value's boxes
}

void CanvasView::paintEvent(QPaintEvent* event) {
    TakePending();
    QPainter painter(this);
    // Rectangle by rectangle: drawn over a region of many, the picture would be clipped span
    // by span, work the painter hands to threads of its own. Where no picture is, the
    // window's background shows.
    const QRegion picture(display_.rect());
    for (const QRect& r : event->region() & picture)
        painter.drawImage(r.topLeft(), display_, r);
    for (const QRect& r : event->region() - picture)
        painter.fillRect(r, palette().brush(backgroundRole()));
}
