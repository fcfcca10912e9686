/*
 * Builds the controls every window has. Each control is created with its parent, which owns it,
 * and gets its object name through Named. Captions given as C strings are read as UTF-8.
 */
#include "editors/kit/controls.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>

QString QText(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* NamedLabel(QWidget* parent, const char* name, const char* text, const char* style) {
    auto* l = Named(new QLabel(QString::fromUtf8(text), parent), name);
    if (style) l->setStyleSheet(style);
    return l;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
    return Named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

QCheckBox* NamedCheck(QWidget* parent, const char* name, const char* caption) {
    auto* c = Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
    // The right-to-left layout puts the caption to the left of the box.
    c->setLayoutDirection(Qt::RightToLeft);
    return c;
}

void SetBold(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

void SetTitleFont(QWidget* w, int larger) {
    QFont f = w->font();
    // Adds to the current point size, so a 9-point font with larger 3 becomes 12 points.
    f.setPointSize(f.pointSize() + larger);
    f.setBold(true);
    w->setFont(f);
}

QPushButton* HashButton(QWidget* parent, const char* name, int width) {
    auto* b = NamedButton(parent, name, "#");
    b->setFixedWidth(width);
    return b;
}
