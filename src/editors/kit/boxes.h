#pragma once
// Boxes that show stored values. QLineEdit::setText cuts a text to the box's maxLength: a stored
// number must never be cut by the box that shows it (a stored 1234 in a box of 3 would become 123
// on Save), so the box grows to hold it.
#include <string>

class QLineEdit;
class QWidget;

void SetBoxText(QLineEdit* box, const std::string& text);
std::string BoxText(const QLineEdit* box);

// The child of w with this object name and type; throws when there is none (a window built
// without one of its controls is a programming error, not a user's).
template <class W> W* Control(QWidget* w, const char* name);

// A control given its object name, as the windows create them: Named(new QLineEdit(this), "edX").
template <class W> W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

#include <QString>
#include <QWidget>

#include <stdexcept>

template <class W> W* Control(QWidget* w, const char* name) {
    if (W* c = w->findChild<W*>(QString::fromLatin1(name))) return c;
    throw std::logic_error(std::string("no control ") + name + " in " +
                           w->objectName().toStdString());
}
