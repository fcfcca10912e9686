/*
 * Filters the key presses of a number box. A printable key pressed without Control or Alt is
 * swallowed when any of its characters is neither a digit nor, where signs are allowed, a sign.
 * The filter is a child of the box, so it is deleted with it.
 */
#include "editors/kit/digitsonly.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class DigitKeys : public QObject {
public:
    DigitKeys(QObject* parent, bool signs) : QObject(parent), signs_(signs) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Editing and moving keys carry no printable text; shortcuts (copy, paste) carry a
            // modifier.
            const bool printable = !text.isEmpty() && text.at(0).isPrint();
            const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
            if (printable && !shortcut) {
                for (QChar c : text) {
                    // A sign passes at any place, not only first, because the filter sees single
                    // keys and never the box's text.
                    if (signs_ && (c == QChar('+') || c == QChar('-'))) continue;
                    // Returning true eats the whole key press, so a key whose text mixes a digit
                    // and a letter is dropped entirely.
                    if (c < QChar('0') || c > QChar('9')) return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool signs_;
};

} // namespace

void SetDigitsOnly(QLineEdit* box, bool signs) {
    box->installEventFilter(new DigitKeys(box, signs));
}
