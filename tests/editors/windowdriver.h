#pragma once
// Driving the settings windows from a test as a user does: typing into a box and leaving it,
// and acting inside a modal window once it is up.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

// Types into the box and presses Return, which runs the box's check as leaving it does.
inline void Enter(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->del();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Runs f once the window that window() gives (it may be created on the way) is the modal window
// on top: from inside its modal loop, so f can fill it in and leave it.
inline void WhenShown(std::function<QWidget*()> window, std::function<void()> f) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, window, f] {
        QWidget* w = window();
        if (!w || !w->isVisible() || QApplication::activeModalWidget() != w) return;
        poll->stop();
        poll->deleteLater();
        f();
    });
    poll->start();
}
