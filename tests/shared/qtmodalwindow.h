#pragma once
// Acting inside a modal window from a test: exec() does not return until the window closes, so
// what the user would do in it has to run from inside its own event loop.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs fn once the window that window() gives is the modal window on top, from inside its modal
// loop, so fn can fill it in and leave it. window() is asked again at each look, as the window
// may only be created on the way.
inline void WhenShown(std::function<QWidget*()> window, std::function<void()> fn) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, window, fn] {
        QWidget* w = window();
        if (!w || !w->isVisible() || QApplication::activeModalWidget() != w) return;
        poll->stop();
        poll->deleteLater();
        fn();
    });
    poll->start(10);
}

// The same for a window that already exists.
inline void WhenShown(QWidget* w, std::function<void()> fn) {
    WhenShown([w] { return w; }, std::move(fn));
}
