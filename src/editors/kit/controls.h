#pragma once
// Building a window's controls: every control carries its object name (tests and users' scripts
// find controls by it), and the few kinds every window has are made one way.
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

// A text of the program's own (UTF-8) as Qt shows it.
QString QText(const std::string& s);

// A control given its object name, as the windows create them: Named(new QLineEdit(this), "edX").
template <class W> W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// The child of w with this object name and type; throws when there is none (a window built
// without one of its controls is a programming error, not a user's).
template <class W> W* Control(QWidget* w, const char* name) {
    if (W* c = w->findChild<W*>(QString::fromLatin1(name))) return c;
    throw std::logic_error(std::string("no control ") + name + " in " +
                           w->objectName().toStdString());
}

// A label with its name and text, and a style sheet when one is given.
QLabel* NamedLabel(QWidget* parent, const char* name, const char* text,
                   const char* style = nullptr);
// A push button with its name and caption.
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption);
// A check box whose caption stands to the left of its box, as in every settings window.
QCheckBox* NamedCheck(QWidget* parent, const char* name, const char* caption);
// The control's font made bold.
void SetBold(QWidget* w);
// A window's title line: bold, Larger points above the window's font.
void SetTitleFont(QWidget* w, int larger);
// The "#" button beside a box that opens the comment of the box's setting.
QPushButton* HashButton(QWidget* parent, const char* name, int width = 28);
