#pragma once
// Boxes that show stored values. QLineEdit::setText cuts a text to the box's maxLength: a stored
// number must never be cut by the box that shows it (a stored 1234 in a box of 3 would become 123
// on Save), so the box grows to hold it.
#include <cstddef>
#include <string>

class QCheckBox;
class QLineEdit;

void SetBoxText(QLineEdit* box, const std::string& text);
std::string BoxText(const QLineEdit* box);
// Checked or not without the box's signals: the window's own filling runs no handler.
void SetBoxChecked(QCheckBox* box, bool on);
bool BoxChecked(const QCheckBox* box);

// One box of a window (Form) and its field of the window's box texts (Boxes): a text box or a
// check box. A window lists its boxes once, and reads and fills them by walking the list.
template <class Boxes, class Form> struct BoxField {
    std::string Boxes::*Text = nullptr;
    QLineEdit* Form::*Edit = nullptr;
    bool Boxes::*Check = nullptr;
    QCheckBox* Form::*Box = nullptr;
};

template <class Boxes, class Form>
constexpr BoxField<Boxes, Form> TextBox(std::string Boxes::*field, QLineEdit* Form::*box) {
    return {.Text = field, .Edit = box};
}

template <class Boxes, class Form>
constexpr BoxField<Boxes, Form> CheckBox(bool Boxes::*field, QCheckBox* Form::*box) {
    return {.Check = field, .Box = box};
}

template <class Boxes, class Form, std::size_t N>
void ReadBoxFields(const Form& form, const BoxField<Boxes, Form> (&fields)[N], Boxes& b) {
    for (const BoxField<Boxes, Form>& f : fields)
        if (f.Text)
            b.*f.Text = BoxText(form.*f.Edit);
        else
            b.*f.Check = BoxChecked(form.*f.Box);
}

// In the order of the list.
template <class Boxes, class Form, std::size_t N>
void WriteBoxFields(Form& form, const BoxField<Boxes, Form> (&fields)[N], const Boxes& b) {
    for (const BoxField<Boxes, Form>& f : fields)
        if (f.Text)
            SetBoxText(form.*f.Edit, b.*f.Text);
        else
            SetBoxChecked(form.*f.Box, b.*f.Check);
}
