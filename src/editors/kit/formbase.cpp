/*
 * Gives every window one modal path. ShowModal clears closingFromCode_ and runs exec, and
 * CloseForm sets it and ends exec. While the flag is clear, Esc and the frame's close button run
 * FrameClose instead of closing. Opening runs, guarded, on each show event sent from code.
 */
#include "editors/kit/formbase.h"

#include "editors/kit/asker.h"
#include "support/handlerguard.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QShowEvent>

FormBase::FormBase(const char* formName, const std::string& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(formName);
    setWindowTitle(QString::fromStdString(caption));
    setModal(true);
}

void FormBase::ShowModal() {
    // Cleared on each opening, so a close from code in the previous opening does not let Esc
    // through now.
    closingFromCode_ = false;
    exec();
}

void FormBase::CloseForm() {
    closingFromCode_ = true;
    done(QDialog::Accepted);
}

bool FormBase::Guarded(const std::string& handler, const std::function<void()>& body) {
    return RunGuarded(handler, body, [](const std::string& text) { Inform(text, "Error"); });
}

void FormBase::reject() {
    // Esc, and QDialog's own close path: both are the user asking to leave.
    if (closingFromCode_) {
        QDialog::reject();
        return;
    }
    Guarded("FrameClose", [this] { FrameClose(); });
}

void FormBase::closeEvent(QCloseEvent* event) {
    if (closingFromCode_) {
        QDialog::closeEvent(event);
        return;
    }
    // Ignoring the event keeps the window open; FrameClose decides whether it closes.
    event->ignore();
    Guarded("FrameClose", [this] { FrameClose(); });
}

void FormBase::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, not from an opening, so Opening does
    // not run for them.
    if (!event->spontaneous()) {
        MakeButtonsNotDefault(this);
        Guarded("Opening", [this] { Opening(); });
    }
    QDialog::showEvent(event);
}

void MakeButtonsNotDefault(QWidget* w) {
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void SetButtonColour(QPushButton* button, const char* colour, bool bold) {
    button->setStyleSheet(
        QString("QPushButton { color: %1; %2 }").arg(colour, bold ? "font-weight: bold;" : ""));
}
