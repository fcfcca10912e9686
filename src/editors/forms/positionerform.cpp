#include "editors/forms/positionerform.h"

#include "editors/kit/asker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPositionerForm::TPositionerForm(const char* formName, const std::string& caption,
                                 const char* imageName, const PadNames& shapes,
                                 const char* backQuestion)
    : FormBase(formName, caption), backQuestion_(backQuestion) {
    auto* layout = new QHBoxLayout(this);
    picture_ = new PictureView(this);
    picture_->setObjectName(imageName);
    picture_->setFixedSize(640, 480);
    layout->addWidget(picture_, 0, Qt::AlignTop | Qt::AlignLeft);

    side_ = new QVBoxLayout;
    auto* pad = new ArrowPad(shapes, this);
    side_->addWidget(pad, 0, Qt::AlignHCenter);
    side_->addStretch();
    btnBack = new QPushButton("Back", this);
    btnBack->setObjectName("btnBack");
    btnSave = new QPushButton("Save", this);
    btnSave->setObjectName("btnSave");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnBack);
    buttons->addWidget(btnSave);
    side_->addLayout(buttons);
    layout->addLayout(side_);

    connect(pad, &ArrowPad::Arrowed, this, [this](Arrow arrow, StepKeys keys) {
        Guarded("btnArrowClick", [&] { Move(arrow, keys); });
    });
    connect(pad, &ArrowPad::ResetClicked, this,
            [this] { Guarded("btnResetClick", [this] { btnResetClick(); }); });
    connect(btnSave, &QPushButton::clicked, this,
            [this] { Guarded("btnSaveClick", [this] { btnSaveClick(); }); });
    connect(btnBack, &QPushButton::clicked, this,
            [this] { Guarded("btnBackClick", [this] { Back(); }); });
}

QLabel* TPositionerForm::AddLabel(const char* name, const char* text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    // Labels go above the pad, in the order they are added.
    side_->insertWidget(side_->count() - 3, label);
    return label;
}

void TPositionerForm::Back() {
    if (Changes && !AskYesNo(backQuestion_, "Changes?")) return;
    Changes = false;
    ReleaseCopy();
    CloseForm();
}
