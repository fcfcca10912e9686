/*
 * Draws the pad's five shapes and turns left-button releases on them into signals. Each PadShape
 * paints its own triangle or red square and keeps an image child that covers it. An event filter
 * on that child emits Clicked with the Ctrl and Shift state. ArrowPad places the shapes in a 3 by
 * 3 grid and forwards a triangle's click as Arrowed with its direction, and the square's click as
 * ResetClicked.
 */
#include "editors/forms/positionerpad.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

PadShape::PadShape(Kind kind, const char* shapeName, const char* imageName, QWidget* parent)
    : QWidget(parent), kind_(kind), image_(new QWidget(this)) {
    setObjectName(shapeName);
    image_->setObjectName(imageName);
    image_->setCursor(Qt::PointingHandCursor);
    // The shape filters its image's events itself, so the image can stay a plain named QWidget.
    image_->installEventFilter(this);
    // With the 44 by 44 size hint, the grid never squeezes a shape smaller than that.
    setMinimumSize(sizeHint());
}

void PadShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is inset by 3 pixels on each side; at 44 by 44 it fits a 38 by 38 box.
    const QRect r = rect().adjusted(3, 3, -3, -3);
    if (kind_ == Kind::Square) {
        p.fillRect(r, Qt::red);
        return;
    }
    QPolygon tri;
    switch (kind_) {
    case Kind::Up:
        // Up has its apex at the top centre and its base along the bottom edge; the other cases
        // turn the same triangle.
        tri << QPoint(r.center().x(), r.top()) << r.bottomLeft() << r.bottomRight();
        break;
    case Kind::Down:
        tri << r.topLeft() << r.topRight() << QPoint(r.center().x(), r.bottom());
        break;
    case Kind::Left:
        tri << QPoint(r.left(), r.center().y()) << r.topRight() << r.bottomRight();
        break;
    case Kind::Right:
        tri << r.topLeft() << QPoint(r.right(), r.center().y()) << r.bottomLeft();
        break;
    // Square has already returned above; the case keeps the switch covering every Kind.
    case Kind::Square:
        break;
    }
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(tri);
}

void PadShape::resizeEvent(QResizeEvent* event) {
    // The image always covers the whole shape, so a click anywhere on the shape lands on the
    // image.
    image_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

bool PadShape::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image_ && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        // A release counts only when it is still inside the image, so pressing and then dragging
        // off cancels the click.
        if (e->button() == Qt::LeftButton && image_->rect().contains(e->position().toPoint())) {
            const Qt::KeyboardModifiers m = e->modifiers();
            emit Clicked({m.testFlag(Qt::ControlModifier), m.testFlag(Qt::ShiftModifier)});
            // A handled click is consumed and goes no further.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

ArrowPad::ArrowPad(const PadNames& names, QWidget* parent) : QWidget(parent) {
    setObjectName("ArrowPad");
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(0, 0, 0, 0);
    struct Place {
        PadShape::Kind Kind;
        const char* Image;
        int Row, Column;
        Arrow Way;
    };
    // The order must match PadNames::Shapes: up, left, right, down, square. The square's Way is
    // never read, because its click goes to ResetClicked.
    const Place places[5] = {{PadShape::Kind::Up, "btnUp", 0, 1, Arrow::Up},
                             {PadShape::Kind::Left, "btnLeft", 1, 0, Arrow::Left},
                             {PadShape::Kind::Right, "btnRight", 1, 2, Arrow::Right},
                             {PadShape::Kind::Down, "btnDown", 2, 1, Arrow::Down},
                             {PadShape::Kind::Square, "btnReset", 1, 1, Arrow::Up}};
    for (int i = 0; i < 5; ++i) {
        const Place& pl = places[i];
        auto* shape = new PadShape(pl.Kind, names.Shapes[i], pl.Image, this);
        grid->addWidget(shape, pl.Row, pl.Column);
        // Reset takes no step, so the square drops the modifiers.
        if (pl.Kind == PadShape::Kind::Square)
            connect(shape, &PadShape::Clicked, this, [this](StepKeys) { emit ResetClicked(); });
        else
            connect(shape, &PadShape::Clicked, this,
                    [this, way = pl.Way](StepKeys keys) { emit Arrowed(way, keys); });
    }
}
