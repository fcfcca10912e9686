/*
 * Installs on a memo a filter, owned by the memo, that swallows every Return and Enter key press
 * before the memo sees it.
 */
#include "editors/kit/noreturn.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class NoReturnFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Key_Enter is the keypad's Enter, so both keys are taken.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void IgnoreReturn(QWidget* memo) {
    memo->installEventFilter(new NoReturnFilter(memo));
}
