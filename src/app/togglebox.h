#pragma once
// A toggle button whose handler runs on every change of its state, whether the user clicked it
// or the program set it (setChecked); setting the state it already has runs nothing. The sky
// toggles rely on this: turning one toggle on turns the others off from code, and each of
// those must clear what it had set. The handler may itself change this or other toggles.
#include <QColor>
#include <QPushButton>

#include <functional>

class ToggleBox : public QPushButton {
public:
    ToggleBox(const QString& caption, QWidget* parent);

    // The handler, run after the state has changed (isChecked() tells the new one).
    void SetOnChange(std::function<void()> handler);

    // The caption's colour (black at first).
    void SetCaptionColour(const QColor& colour);
    QColor CaptionColour() const;

private:
    std::function<void()> onChange_;
};
