#include "editors/forms/commentform.h"

#include "editors/commenttext.h"
#include "editors/kit/noreturn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCForm* CForm = nullptr;
bool Saved = false;

TCForm::TCForm(QWidget* parent) : FormBase("CForm", "Comment Editor", parent) {
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel("Here is the comment currently associated with the following field:", this);
    Label1->setObjectName("Label1");
    lFieldName = new QLabel("lFieldName", this);
    lFieldName->setObjectName("lFieldName");
    QFont bold = lFieldName->font();
    bold.setBold(true);
    lFieldName->setFont(bold);
    Label3 = new QLabel("Edit the comment as you wish, then select either Save or Back.", this);
    Label3->setObjectName("Label3");
    mFieldVal = new QPlainTextEdit(this);
    mFieldVal->setObjectName("mFieldVal");
    IgnoreReturn(mFieldVal);
    btnBack = new QPushButton("Back", this);
    btnBack->setObjectName("btnBack");
    btnSave = new QPushButton("Save", this);
    btnSave->setObjectName("btnSave");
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
    connect(btnBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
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
    if (!CForm) CForm = new TCForm;
    CForm->lFieldName->setText(QString::fromStdString(Name));
    CForm->mFieldVal->clear();
    Saved = false;
    CForm->mFieldVal->setPlainText(QString::fromStdString(CommentMemoText(C)));
    CForm->ShowModal();
    if (Saved) C = CommentFromMemo(CForm->mFieldVal->toPlainText().toStdString());
    return Saved;
}
