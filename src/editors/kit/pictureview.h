#pragma once
// The picture-and-overlay view of the windows that show the console picture (the adjusters, the
// segments manager, the character and value windows) and of the valid map editor's digit. It
// shows a copy of one of the program's own pictures, converted once when the picture is handed
// over (never on each paint), at its own size, and reports clicks in picture pixels.
#include "editors/overlay.h"
#include "model/picture.h"

#include <QImage>
#include <QWidget>

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // Shows this picture from now on (the view keeps its own converted copy).
    void SetPicture(const Picture& picture);
    // Shows only the part (x1,y1)-(x2,y2) of the picture handed over last, picture pixels, both
    // corners included: the cheap path for a change that touched only that part.
    void UpdateRegion(const Picture& picture, int x1, int y1, int x2, int y2);
    // Shows a copy of base with the boxes drawn over it: the windows that move segments redraw
    // this way after every change, and the view reuses its canvas so no change allocates.
    void ShowOverlay(const Picture& base, const Overlay& boxes);
    const QImage& Shown() const { return image_; }

    QSize sizeHint() const override;

signals:
    // A press of the left button at picture pixel (x, y).
    void Clicked(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage image_;
    Picture canvas_;
};
