/*
 * Keeps the two offset labels in step with the node's pending offset. Each opening, move or reset
 * rewrites the labels and then has the subclass redraw the node through ShowNode. XO and YO return
 * references into the subclass's node, so MoveOffset and Reset change the node itself, not a copy
 * held here.
 */
#include "editors/forms/offsetpositioner.h"

#include "editors/positionmoves.h"

#include <QLabel>

TOffsetPositioner::TOffsetPositioner(const char* formName, const std::string& caption,
                                     const char* imageName, const PadNames& shapes,
                                     const char* backQuestion, const char* xName, const char* xText,
                                     const char* yName, const char* yText)
    : TPositionerForm(formName, caption, imageName, shapes, backQuestion), xText_(xText),
      yText_(yText) {
    // Both labels start at zero; Opening replaces the number with the node's own offset.
    xLabel_ = AddLabel(xName, (xText_ + "0").toUtf8().constData());
    yLabel_ = AddLabel(yName, (yText_ + "0").toUtf8().constData());
}

void TOffsetPositioner::ShowX() {
    xLabel_->setText(xText_ + QString::number(XO()));
}

void TOffsetPositioner::ShowY() {
    yLabel_->setText(yText_ + QString::number(YO()));
}

void TOffsetPositioner::Opening() {
    ShowX();
    ShowY();
    ShowNode();
}

void TOffsetPositioner::Move(Arrow arrow, StepKeys keys) {
    // Changes is only ever set here, never cleared, so a zero result from MoveOffset leaves it as
    // it was.
    if (MoveOffset(arrow, keys, Limits, XO(), YO()) != 0) Changes = true;
    // Only the label of the axis the arrow moves along is rewritten.
    if (arrow == Arrow::Left || arrow == Arrow::Right)
        ShowX();
    else
        ShowY();
    ShowNode();
}

void TOffsetPositioner::btnResetClick() {
    XO() = 0;
    YO() = 0;
    Changes = false;
    ShowX();
    ShowY();
    ShowNode();
}
