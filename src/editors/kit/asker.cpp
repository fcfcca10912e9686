/*
 * Routes every question through one replaceable Asker: dialogs by default, or a ScriptedAsker that
 * answers from queues and records each question. AskYesNo, AskResetScope and Inform all call
 * whichever asker SetAsker last installed, and SetAsker with null goes back to the dialogs.
 */
#include "editors/kit/asker.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Dialogs sit on the active modal window when there is one, so they stay above it; otherwise on
// the active window, which may be null.
QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The scope question as a dialog of its own: a message box would reorder the three buttons by
// their roles on some styles, and the order is part of the question.
ResetScope ScopeDialog(const std::string& text) {
    QDialog dialog(DialogParent());
    dialog.setObjectName("ResetScope");
    dialog.setWindowTitle("Reset Scope");
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(&dialog);
    const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(size));
    row->addWidget(icon);
    row->addWidget(new QLabel(Q(text), &dialog), 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Stays Cancel unless a button sets it; closing the dialog by Esc or its frame rejects it and
    // also gives Cancel.
    ResetScope answer = ResetScope::Cancel;
    for (auto [caption, scope] :
         {std::pair{"Current", ResetScope::Current}, std::pair{"All", ResetScope::All},
          std::pair{"Cancel", ResetScope::Cancel}}) {
        auto* b = new QPushButton(caption, &dialog);
        b->setObjectName(caption);
        // None of the buttons becomes the default when it takes focus.
        b->setAutoDefault(false);
        // Each handler holds its own copy of scope; answer and dialog are taken by reference,
        // which holds because exec returns before either leaves scope.
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &answer, scope = scope] {
            answer = scope;
            dialog.accept();
        });
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    if (dialog.exec() != QDialog::Accepted) return ResetScope::Cancel;
    return answer;
}

class DialogAsker : public Asker {
public:
    bool YesNo(const std::string& text, const std::string& caption) override {
        // No is the default button, so Enter declines.
        return QMessageBox::question(DialogParent(), Q(caption), Q(text),
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }
    ResetScope AskResetScope(const std::string& text) override { return ScopeDialog(text); }
    void Inform(const std::string& text, const std::string& caption) override {
        QMessageBox::information(DialogParent(), Q(caption), Q(text));
    }
};

DialogAsker dialogs;
Asker* current = &dialogs;

} // namespace

Asker& CurrentAsker() {
    return *current;
}

void SetAsker(Asker* asker) {
    current = asker ? asker : &dialogs;
}

bool AskYesNo(const std::string& text, const std::string& caption) {
    return CurrentAsker().YesNo(text, caption);
}

ResetScope AskResetScope(const std::string& text) {
    return CurrentAsker().AskResetScope(text);
}

void Inform(const std::string& text, const std::string& caption) {
    CurrentAsker().Inform(text, caption);
}

bool ScriptedAsker::YesNo(const std::string& text, const std::string& caption) {
    Asked.push_back({"YesNo", text, caption});
    // A question with no answer queued is counted in Unanswered and gets the cautious answer:
    // false here, Cancel for the scope.
    if (yesNo_.empty()) {
        ++Unanswered;
        return false;
    }
    const bool answer = yesNo_.front();
    yesNo_.pop_front();
    return answer;
}

ResetScope ScriptedAsker::AskResetScope(const std::string& text) {
    Asked.push_back({"ResetScope", text, "Reset Scope"});
    if (scopes_.empty()) {
        ++Unanswered;
        return ResetScope::Cancel;
    }
    const ResetScope answer = scopes_.front();
    scopes_.pop_front();
    return answer;
}

// Inform needs no answer, so it is only recorded.
void ScriptedAsker::Inform(const std::string& text, const std::string& caption) {
    Asked.push_back({"Inform", text, caption});
}
