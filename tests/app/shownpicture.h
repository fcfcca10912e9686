#pragma once
// Whether a picture box shows the canvas as it holds it.
#include "model/picture.h"

#include <QImage>
#include <QString>

#include <cstddef>

// The first pixel shown otherwise than the canvas holds it, if any.
inline QString FirstWrongPixel(const Picture& canvas, const QImage& shown) {
    if (shown.size() != QSize(canvas.Width, canvas.Height)) return "the size differs";
    for (int y = 0; y < canvas.Height; ++y)
        for (int x = 0; x < canvas.Width; ++x) {
            const uint8_t* p = &canvas.RGB[(static_cast<std::size_t>(y) * canvas.Width + x) * 3];
            if (shown.pixel(x, y) != qRgb(p[0], p[1], p[2]))
                return QString("pixel %1,%2").arg(x).arg(y);
        }
    return {};
}
