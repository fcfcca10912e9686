#include "editors/forms/globalpositioner.h"

#include "editors/boundingbox.h"
#include "editors/navigatorcopy.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <QLabel>

TGPositioner* GPositioner = nullptr;

TGPositioner::TGPositioner()
    : TPositionerForm("GPositioner", "Global Position Adjuster", "Image1",
                      {{"Shape1", "Shape2", "Shape3", "Shape4", "Shape5"}},
                      "Lose any unsaved changes?") {
    Label1 = AddLabel("Label1", "X: 0");
    Label2 = AddLabel("Label2", "Y: 0");
}

void TGPositioner::ReloadJpg() {
    Picture()->SetPicture(Img);
}

void TGPositioner::ShowAllFields() {
    Picture()->ShowOverlay(Img, GlobalOverlay(ORoot));
}

void TGPositioner::Opening() {
    // A fresh copy has no pending offset; the labels must not show the last opening's.
    Label1->setText(QString("X: %1").arg(ORoot.XO));
    Label2->setText(QString("Y: %1").arg(ORoot.YO));
    ShowAllFields();
}

void TGPositioner::Save(OSMRootType& ORT) {
    if (!SaveGlobalOffset(ORoot, ORT)) return;
    Label1->setText("X: 0");
    Label2->setText("Y: 0");
    Changes = false;
}

void TGPositioner::Move(Arrow arrow, StepKeys keys) {
    const BoundingBox box{XMin, YMin, XMax, YMax};
    if (MoveOffset(arrow, keys, box, ORoot.XO, ORoot.YO) != 0) Changes = true;
    if (arrow == Arrow::Left || arrow == Arrow::Right)
        Label1->setText(QString("X: %1").arg(ORoot.XO));
    else
        Label2->setText(QString("Y: %1").arg(ORoot.YO));
    ShowAllFields();
}

void TGPositioner::btnResetClick() {
    ORoot.XO = 0;
    ORoot.YO = 0;
    Changes = false;
    Label1->setText("X: 0");
    Label2->setText("Y: 0");
    ShowAllFields();
}

void TGPositioner::btnSaveClick() {
    if (Changes) Save(SaveTarget(Navigator::ORoot, OpenerTree));
    CloseForm();
}

void TGPositioner::ReleaseCopy() {
    InitOSMRoot(ORoot, true);
}

void AdjustGlobalPositions(OSMRootType& tree, const std::string& source) {
    if (!GPositioner) GPositioner = new TGPositioner;
    TGPositioner& g = *GPositioner;
    InitOSMRoot(g.ORoot, true);
    XferOSM(tree, g.ORoot, true);
    const BoundingBox box = GlobalBoundingBox(g.ORoot);
    g.XMin = box.XMin, g.XMax = box.XMax, g.YMin = box.YMin, g.YMax = box.YMax;
    g.Source = source;
    g.OpenerTree = &tree;
    g.ShowModal();
}
