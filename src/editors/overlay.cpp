/*
 * Fills each box onto the canvas in list order.
 */
#include "editors/overlay.h"

void DrawOverlay(Picture& canvas, const Overlay& boxes) {
    for (const OverlayBox& b : boxes)
        FillRect(canvas, b.X1, b.Y1, b.X2, b.Y2, b.Colour);
}
