#include "app/togglebox.h"

#include <utility>

ToggleBox::ToggleBox(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setCheckable(true);
    setAutoDefault(false);
    SetCaptionColour(Qt::black);
    // QAbstractButton::setChecked signals "toggled" only when the state really changes, for a
    // click and for a call from code alike, and at once, before setChecked returns: exactly
    // the moment the handler must run.
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (onChange_) onChange_();
    });
}

void ToggleBox::SetOnChange(std::function<void()> handler) {
    onChange_ = std::move(handler);
}

void ToggleBox::SetCaptionColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, colour);
    setPalette(p);
}

QColor ToggleBox::CaptionColour() const {
    return palette().color(QPalette::ButtonText);
}
