#include "editors/kit/boxes.h"

#include <QLineEdit>

void SetBoxText(QLineEdit* box, const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (t.size() > box->maxLength()) box->setMaxLength(static_cast<int>(t.size()));
    box->setText(t);
}

std::string BoxText(const QLineEdit* box) {
    return box->text().toStdString();
}
