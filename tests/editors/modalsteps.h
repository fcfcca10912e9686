#pragma once
// Driving a modal window from a test: the steps run inside the window's own event loop, and
// clicks on the adjusters' arrow images carry the modifiers the user holds.
#include "editors/kit/formbase.h"

#include <QTimer>
#include <QtTest>

#include <functional>

// Runs `steps` once `form` is shown modally, then makes sure the window is closed.
inline void WhileShown(FormBase* form, const std::function<void()>& steps) {
    QTimer::singleShot(0, form, [form, steps] {
        steps();
        if (form->isVisible()) form->done(0);
    });
}

// A left click on the child named `image` with these keys held.
inline void Click(QWidget* form, const char* image, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QWidget* w = form->findChild<QWidget*>(image);
    QVERIFY2(w, image);
    QTest::mouseClick(w, Qt::LeftButton, keys, w->rect().center());
}
