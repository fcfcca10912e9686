/*
 * Builds the window every positioner shares: a fixed 640 by 480 picture on the left and, on the
 * right, a column holding the arrow pad, a stretch and the Back and Save row. The pad's arrow and
 * reset signals and the two buttons are routed to the virtual Move, btnResetClick, btnSaveClick
 * and Back that each adjuster supplies. Subclasses add their labels through AddLabel.
 */
#include "editors/forms/positionerform.h"

#include "editors/kit/asker.h"
#include "editors/kit/wiring.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPositionerForm::TPositionerForm(const char* formName, const std::string& caption,
                                 const char* imageName, const PadNames& shapes,
                                 const char* backQuestion)
    : FormBase(formName, caption), backQuestion_(backQuestion) {
    auto* layout = new QHBoxLayout(this);
    picture_ = Named(new PictureView(this), imageName);
    picture_->setFixedSize(640, 480);
    layout->addWidget(picture_, 0, Qt::AlignTop | Qt::AlignLeft);

    side_ = new QVBoxLayout;
    auto* pad = new ArrowPad(shapes, this);
    side_->addWidget(pad, 0, Qt::AlignHCenter);
    side_->addStretch();
    btnBack = NamedButton(this, "btnBack", "Back");
    btnSave = NamedButton(this, "btnSave", "Save");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnBack);
    buttons->addWidget(btnSave);
    side_->addLayout(buttons);
    layout->addLayout(side_);

    // The pad's images are the window's arrow buttons and its reset button.
    BindNamed(this, pad, &ArrowPad::Arrowed, "btnArrowClick", &TPositionerForm::Move);
    BindNamed(this, pad, &ArrowPad::ResetClicked, "btnResetClick", &TPositionerForm::btnResetClick);
    BindClick(this, btnSave, &TPositionerForm::btnSaveClick);
    BindClick(this, btnBack, &TPositionerForm::Back);
}

QLabel* TPositionerForm::AddLabel(const char* name, const char* text) {
    auto* label = NamedLabel(this, name, text);
    // Labels go above the pad, in the order they are added.
    side_->insertWidget(side_->count() - 3, label);
    return label;
}

void TPositionerForm::Back() {
    if (Changes && !AskYesNo(backQuestion_, "Changes?")) return;
    // Changes is cleared before the working copy is released, so the next opening starts without a
    // pending question; ReleaseCopy does nothing unless a subclass overrides it.
    Changes = false;
    ReleaseCopy();
    CloseForm();
}
