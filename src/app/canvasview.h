#pragma once
// The picture box: shows the canvas the reading cycle draws on. It keeps one display image for
// the whole run, in the form the screen takes, and brings it up to date only where the canvas
// was drawn on, so showing every value's overlays as it is read costs what was drawn, not the
// whole picture.
#include "model/picture.h"

#include <QImage>
#include <QWidget>

class CanvasView : public QWidget {
    Q_OBJECT

public:
    explicit CanvasView(QWidget* parent = nullptr);

    // Takes the whole picture: a new or redrawn canvas, or none (an empty picture shows nothing).
    // What was drawn on it so far counts as shown.
    void ShowWhole(Picture& canvas);
    // Takes only the boxes drawn on the canvas since it was last shown; a canvas of another size
    // than the one shown is taken whole.
    void ShowDrawn(Picture& canvas);
    // The canvas takes a copy of the picture (CopyPicture) and is shown whole. The cycle draws
    // its overlays over most of the picture before it is painted: the display image takes the
    // canvas at the next ShowDrawn, or at whatever paints or reads it first, so that each pixel
    // is converted once per picture.
    void ShowCopy(const Picture& picture, Picture& canvas);

    // Takes the display image for pictures of this size ahead of the first one (it shows nothing
    // until then): the first picture then finds its memory ready.
    void Reserve(int width, int height);

    // The picture as the box shows it (null when it shows none).
    const QImage& Shown() {
        TakePending();
        return display_;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Convert(const Picture& canvas, const PixelBox& box);
    // Whether the canvas is of the display image's size and holds all its pixels: only then can
    // a part of it be taken in.
    bool FitsTheDisplay(const Picture& canvas) const;
    // Takes the canvas copied in by ShowCopy, as it stands, if the display image has not yet.
    void TakePending();

    QImage display_;
    QImage reserved_; // the display image taken ahead, until a picture of its size needs it
    Picture* pending_ = nullptr; // the canvas given a new picture and not taken whole since
};
