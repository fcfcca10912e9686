#pragma once
// Boxes that show stored values. QLineEdit::setText cuts a text to the box's maxLength: a stored
// number must never be cut by the box that shows it (a stored 1234 in a box of 3 would become 123
// on Save), so the box grows to hold it.
#include <string>

class QLineEdit;

void SetBoxText(QLineEdit* box, const std::string& text);
std::string BoxText(const QLineEdit* box);
