#pragma once
// The one way a window wires its controls. Every handler runs through FormBase::Guarded, so an
// error ends only that handler, and logs under one name per kind of control event: the control's
// object name followed by "Click" (buttons and check boxes, the user's clicks only), "Select"
// (the user's pick in a combo box, not a change made by code), "Exit" (leaving a box, or Return
// in it; skipped while the window fills its boxes) and "btnHashClick" for every "#" button.
#include "editors/kit/controls.h"
#include "editors/kit/exitcheck.h"
#include "editors/kit/formbase.h"

#include <QAbstractButton>
#include <QComboBox>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace wiring {

// Calls a handler given as a member function of the form or as anything callable, with the
// signal's arguments when it takes them.
template <class Form, class Handler, class... Args>
void Call(Form* form, const Handler& handler, Args&&... args) {
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<Handler, Form*, Args...>)
            std::invoke(handler, form, std::forward<Args>(args)...);
        else
            std::invoke(handler, form);
    } else if constexpr (std::is_invocable_v<Handler, Args...>) {
        handler(std::forward<Args>(args)...);
    } else {
        handler();
    }
}

} // namespace wiring

// Runs handler, guarded under name, whenever sender emits signal.
template <class Form, class Sender, class Signal, class Handler>
void BindNamed(Form* form, Sender* sender, Signal signal, std::string name, Handler handler) {
    QObject::connect(sender, signal, form,
                     [form, label = std::move(name), handler](const auto&... args) {
                         FormBase::Guarded(label, [&] { wiring::Call(form, handler, args...); });
                     });
}

// Runs handler, guarded under the control's name followed by kind, whenever it emits signal.
template <class Form, class Sender, class Signal, class Handler>
void Bind(Form* form, Sender* control, Signal signal, const char* kind, Handler handler) {
    BindNamed(form, control, signal, control->objectName().toStdString() + kind,
              std::move(handler));
}

// The user's clicks of a button or check box.
template <class Form, class Handler>
void BindClick(Form* form, QAbstractButton* button, Handler handler) {
    Bind(form, button, &QAbstractButton::clicked, "Click", std::move(handler));
}

// The user's picks in a combo box; the handler may take the picked index.
template <class Form, class Handler>
void BindSelect(Form* form, QComboBox* combo, Handler handler) {
    Bind(form, combo, &QComboBox::activated, "Select", std::move(handler));
}

// The box's check, run when the user leaves the box or presses Return in it, except while the
// window fills its boxes.
template <class Form, class Handler> void BindExit(Form* form, QWidget* box, Handler handler) {
    const std::string name = box->objectName().toStdString() + "Exit";
    WatchExit(
        box,
        [form, name, handler] { FormBase::Guarded(name, [&] { wiring::Call(form, handler); }); },
        form->FillingFlag());
}

// One "#" button of a window: its object name, the caption the comment editor shows, and the
// comment of Record it opens.
template <class Record> struct CommentButton {
    const char* Button;
    const char* Caption;
    std::string Record::*Field;
};

// Every "#" button of the table, found by its object name, runs handler(entry).
template <class Form, class Record, std::size_t N, class Handler>
void BindCommentButtons(Form* form, const CommentButton<Record> (&table)[N], Handler handler) {
    for (const CommentButton<Record>& entry : table)
        BindNamed(form, Control<QAbstractButton>(form, entry.Button), &QAbstractButton::clicked,
                  "btnHashClick", [form, handler, entry] { wiring::Call(form, handler, entry); });
}
