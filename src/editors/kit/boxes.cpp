/*
 * Moves stored texts and flags into a window's boxes and back, without cutting a text or firing a
 * check box's handlers.
 */
#include "editors/kit/boxes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

void SetBoxText(QLineEdit* box, const std::string& text) {
    const QString t = QString::fromStdString(text);
    // maxLength grows first, so a 4-character text in a box of 3 stays whole.
    if (t.size() > box->maxLength()) box->setMaxLength(static_cast<int>(t.size()));
    box->setText(t);
}

std::string BoxText(const QLineEdit* box) {
    return box->text().toStdString();
}

void SetBoxChecked(QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
}

bool BoxChecked(const QCheckBox* box) {
    return box->isChecked();
}
