/*
 * Runs a box's exit check from an event filter on the box, both when the box loses the focus and
 * on Return or Enter. The check is skipped while the window's filling flag is set. The filter is
 * owned by the box.
 */
#include "editors/kit/exitcheck.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace {

class ExitWatch : public QObject {
public:
    ExitWatch(QWidget* box, std::function<void()> onExit, const bool* filling)
        : QObject(box), onExit_(std::move(onExit)), filling_(filling) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Any other reason, such as Tab or a click on another control, counts as leaving the
            // box.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Run();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Run();
                return true; // Return presses no button and adds no line
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Run() {
        // A null flag means the check always runs. The flag is read at each event, so a
        // FillingBoxes created after the watch still counts.
        if (filling_ && *filling_) return;
        onExit_();
    }

    std::function<void()> onExit_;
    const bool* filling_;
};

} // namespace

void WatchExit(QWidget* box, std::function<void()> onExit, const bool* filling) {
    box->installEventFilter(new ExitWatch(box, std::move(onExit), filling));
}
