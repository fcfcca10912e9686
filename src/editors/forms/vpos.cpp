#include "editors/forms/vpos.h"

#include "editors/boundingbox.h"
#include "editors/navigatorcopy.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <QLabel>

TVPosForm* VPosForm = nullptr;

TVPosForm::TVPosForm()
    : TPositionerForm("VPosForm", "Value Position Adjuster", "imgJpg",
                      {{"ShapeUp", "ShapeLeft", "ShapeRight", "ShapeDown", "ShapeCentre"}},
                      "Lose your unsaved changes?") {
    lX = AddLabel("lX", "XO: 0");
    LabelY = AddLabel("LabelY", "YO: 0");
}

void TVPosForm::Opening() {
    lX->setText(QString("XO: %1").arg(Value().XO));
    LabelY->setText(QString("YO: %1").arg(Value().YO));
    ShowVal();
}

void TVPosForm::ShowVal() {
    Picture()->ShowOverlay(Img, ValueOverlay(Value()));
}

void TVPosForm::Move(Arrow arrow, StepKeys keys) {
    OSMValueType& v = Value();
    if (MoveOffset(arrow, keys, BoundingBox{XMin, YMin, XMax, YMax}, v.XO, v.YO) != 0)
        Changes = true;
    if (arrow == Arrow::Left || arrow == Arrow::Right)
        lX->setText(QString("XO: %1").arg(v.XO));
    else
        LabelY->setText(QString("YO: %1").arg(v.YO));
    ShowVal();
}

void TVPosForm::btnResetClick() {
    Value().XO = 0;
    Value().YO = 0;
    Changes = false;
    lX->setText("XO: 0");
    LabelY->setText("YO: 0");
    ShowVal();
}

void TVPosForm::btnSaveClick() {
    if (!Changes) return;
    OSMRootType& target = SaveTarget(Navigator::ORoot, OpenerTree);
    OSMValueType moved = Value();
    SaveValueOffset(moved);
    XferOSMVal(moved, target.OSMLocations[ThisLoc].OSMValues[ThisVal], true);
    Value() = std::move(moved);
    Changes = false;
    CloseForm();
}

void TVPosForm::ReleaseCopy() {
    InitOSMLocation(OLoc, true);
}

void AdjustValuePosition(OSMRootType& tree, uint8_t L, uint8_t V, const std::string& source) {
    if (!VPosForm) VPosForm = new TVPosForm;
    TVPosForm& w = *VPosForm;
    w.ThisLoc = L;
    w.ThisVal = V;
    const BoundingBox box = ValueBoundingBox(tree.OSMLocations[L]);
    w.XMin = box.XMin, w.XMax = box.XMax, w.YMin = box.YMin, w.YMax = box.YMax;
    InitOSMLocation(w.OLoc, true);
    XferOSMLoc(tree.OSMLocations[L], w.OLoc, true);
    w.Source = source;
    w.OpenerTree = &tree;
    w.ShowModal();
}
