/*
 * Keeps an RGB888 QImage copy of the last picture handed over and paints only the requested
 * rectangle from it. SetPicture copies whole rows. UpdateRegion copies a clipped rectangle while
 * the size is unchanged. ShowOverlay draws boxes into a reused canvas and then hands it to
 * SetPicture.
 */
#include "editors/kit/pictureview.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    // Every paint fills its whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::SetPicture(const Picture& picture) {
    if (picture.Empty()) {
        image_ = QImage();
    } else {
        // The image is reallocated only on a size change; a picture of the same size reuses its
        // memory.
        if (image_.width() != picture.Width || image_.height() != picture.Height)
            image_ = QImage(picture.Width, picture.Height, QImage::Format_RGB888);
        // The copy goes row by row because QImage pads each scan line to 4 bytes while Picture
        // rows are packed. A width of 5 gives 15 bytes there and 16 here.
        const std::size_t row = static_cast<std::size_t>(picture.Width) * 3;
        for (int y = 0; y < picture.Height; ++y)
            std::memcpy(image_.scanLine(y), &picture.RGB[y * row], row);
    }
    updateGeometry();
    update();
}

void PictureView::ShowOverlay(const Picture& base, const Overlay& boxes) {
    canvas_.Width = base.Width;
    canvas_.Height = base.Height;
    canvas_.RGB.assign(base.RGB.begin(), base.RGB.end());
    DrawOverlay(canvas_, boxes);
    SetPicture(canvas_);
}

void PictureView::UpdateRegion(const Picture& picture, int x1, int y1, int x2, int y2) {
    if (image_.width() != picture.Width || image_.height() != picture.Height) {
        SetPicture(picture);
        return;
    }
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    // Clipped to the picture: an x2 of 700 on a 640-wide picture becomes 639.
    x2 = std::min(x2, picture.Width - 1);
    y2 = std::min(y2, picture.Height - 1);
    if (x1 > x2 || y1 > y2) return;
    const std::size_t row = static_cast<std::size_t>(picture.Width) * 3;
    const std::size_t bytes = static_cast<std::size_t>(x2 - x1 + 1) * 3;
    for (int y = y1; y <= y2; ++y)
        std::memcpy(image_.scanLine(y) + x1 * 3, &picture.RGB[y * row + x1 * 3], bytes);
    update(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

QSize PictureView::sizeHint() const {
    return image_.isNull() ? QSize(640, 480) : image_.size();
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect r = event->rect();
    if (image_.isNull()) {
        painter.fillRect(r, palette().window());
        return;
    }
    // Black shows wherever the view is larger than its picture.
    painter.fillRect(r, Qt::black);
    painter.drawImage(r.topLeft(), image_, r);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        emit Clicked(p.x(), p.y());
    }
    QWidget::mousePressEvent(event);
}
