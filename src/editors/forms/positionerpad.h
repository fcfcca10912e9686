#pragma once
// The arrow pad the three position adjusters share: four triangles pointing up, left, right and
// down around a red square, each with a clickable image over it. A click reports the keyboard's
// modifiers at that moment, which choose the step.
#include "editors/positionmoves.h"

#include <QWidget>

class QGridLayout;

// A triangle or the square, painted; its image child takes the clicks.
class PadShape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Up, Left, Right, Down, Square };
    PadShape(Kind kind, const char* shapeName, const char* imageName, QWidget* parent);
    QWidget* Image() const { return image_; }
    QSize sizeHint() const override { return {44, 44}; }

signals:
    void Clicked(StepKeys keys);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Kind kind_;
    QWidget* image_;
};

// Names of the five shapes and of the images over them, in the order up, left, right, down,
// square; the images are btnUp, btnLeft, btnRight, btnDown and btnReset in every adjuster.
struct PadNames {
    const char* Shapes[5];
};

class ArrowPad : public QWidget {
    Q_OBJECT
public:
    ArrowPad(const PadNames& names, QWidget* parent);

signals:
    void Arrowed(Arrow arrow, StepKeys keys);
    void ResetClicked();
};
