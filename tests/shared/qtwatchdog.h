#pragma once
// Running the program's event loop from a test until the program ends it (its exit, the last
// window closed), with a watchdog so a test whose program never ends fails instead of hanging.
#include <QCoreApplication>
#include <QTimer>

#include <chrono>

// The code the loop ended with; 99 when the watchdog ended it after giveUp.
inline int RunLoopWithWatchdog(std::chrono::milliseconds giveUp = std::chrono::seconds(5)) {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(giveUp);
    return QCoreApplication::exec();
}
