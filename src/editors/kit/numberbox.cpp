#include "editors/kit/numberbox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class DigitKeys : public QObject {
public:
    DigitKeys(QObject* parent, bool signs) : QObject(parent), signs_(signs) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            for (QChar c : text) {
                if (c.isDigit() || c.category() == QChar::Other_Control) continue;
                if (signs_ && (c == '+' || c == '-')) continue;
                return true; // the key types nothing
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool signs_;
};

} // namespace

void MakeNumberBox(QLineEdit* box, int maxChars, bool signs) {
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(maxChars);
    box->setText("0");
    box->installEventFilter(new DigitKeys(box, signs));
}
