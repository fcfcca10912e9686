/*
 * Starts each number box showing 0, capped at maxChars characters, with the digits-only key
 * filter.
 */
#include "editors/kit/numberbox.h"

#include "editors/kit/digitsonly.h"

#include <QLineEdit>

void MakeNumberBox(QLineEdit* box, int maxChars, bool signs) {
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(maxChars);
    box->setText("0");
    SetDigitsOnly(box, signs);
}
