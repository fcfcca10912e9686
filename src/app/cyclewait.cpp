#include "app/cyclewait.h"

#include <QEventLoop>
#include <QTimer>

PauseFn ServingWait(std::chrono::milliseconds length) {
    return [length] {
        QEventLoop loop;
        QTimer end;
        end.setSingleShot(true);
        // A precise timer: a coarse one may end the wait up to 5 % late.
        end.setTimerType(Qt::PreciseTimer);
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        end.start(length);
        loop.exec();
    };
}
