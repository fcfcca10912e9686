/*
 * Keeps one shared comment editor window and the EditComment entry point that fills it, shows it
 * modally and reads the memo back. The Back and Save handlers only set the global Saved flag and
 * close the window. EditComment clears Saved before showing, so its result reflects only the
 * current showing. The comment passes through CommentMemoText on the way in and CommentFromMemo on
 * the way out.
 */
#include "editors/forms/commentform.h"

#include "editors/commenttext.h"
#include "editors/kit/noreturn.h"
#include "editors/kit/wiring.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCForm* CForm = nullptr;
bool Saved = false;

TCForm::TCForm(QWidget* parent) : FormBase("CForm", "Comment Editor", parent) {
    auto* layout = new QVBoxLayout(this);
    Label1 = NamedLabel(this, "Label1",
                        "Here is the comment currently associated with the following field:");
    lFieldName = NamedLabel(this, "lFieldName", "lFieldName");
    SetBold(lFieldName);
    Label3 = NamedLabel(this, "Label3",
                        "Edit the comment as you wish, then select either Save or Back.");
    mFieldVal = Named(new QPlainTextEdit(this), "mFieldVal");
    IgnoreReturn(mFieldVal);
    btnBack = NamedButton(this, "btnBack", "Back");
    btnSave = NamedButton(this, "btnSave", "Save");
    layout->addWidget(Label1);
    layout->addWidget(lFieldName);
    layout->addWidget(Label3);
    layout->addWidget(mFieldVal, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnSave);
    layout->addLayout(buttons);
    resize(520, 300);
    BindClick(this, btnBack, &TCForm::Back);
    BindClick(this, btnSave, &TCForm::btnSaveClick);
}

void TCForm::Back() {
    Saved = false;
    CloseForm();
}

void TCForm::btnSaveClick() {
    Saved = true;
    CloseForm();
}

bool EditComment(const std::string& Name, std::string& C) {
    // Created on first use, so EditComment works even before CreateEditorForms has run; later
    // calls reuse the same window.
    if (!CForm) CForm = new TCForm;
    CForm->lFieldName->setText(QText(Name));
    CForm->mFieldVal->clear();
    // Cleared before showing, so only a Save pressed during this showing makes the call return
    // true.
    Saved = false;
    CForm->mFieldVal->setPlainText(QText(CommentMemoText(C)));
    CForm->ShowModal();
    // On Back, C keeps its original text.
    if (Saved) C = CommentFromMemo(CForm->mFieldVal->toPlainText().toStdString());
    return Saved;
}
