#pragma once
// Driving the settings windows from a test as a user does: typing into a box and leaving it,
// and acting inside a modal window once it is up (WhenShown).
#include "shared/qtmodalwindow.h"

#include <QLineEdit>
#include <QtTest>

// Types into the box and presses Return, which runs the box's check as leaving it does.
inline void Enter(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Puts the text into the box at once, as a paste does, and presses Return in it.
inline void SetAndLeave(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::OtherFocusReason);
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}
