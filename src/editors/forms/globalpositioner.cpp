/*
 * Adapts the shared offset positioner to the whole tree. It works on its own copy (ORoot), draws
 * the global overlay over the current picture, and on Save moves the target tree by the pending
 * root offset. AdjustGlobalPositions refills the copy from the caller's tree, computes its limits,
 * and records the tree and source tag before showing the window.
 */
#include "editors/forms/globalpositioner.h"

#include "editors/boundingbox.h"
#include "editors/navigatorcopy.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <QLabel>

TGPositioner* GPositioner = nullptr;

TGPositioner::TGPositioner()
    : TOffsetPositioner("GPositioner", "Global Position Adjuster", "Image1",
                        {{"Shape1", "Shape2", "Shape3", "Shape4", "Shape5"}},
                        "Lose any unsaved changes?", "Label1", "X: ", "Label2", "Y: ") {
    Label1 = XLabel();
    Label2 = YLabel();
}

void TGPositioner::ReloadJpg() {
    Picture()->SetPicture(Img);
}

void TGPositioner::ShowNode() {
    Picture()->ShowOverlay(Img, GlobalOverlay(ORoot));
}

void TGPositioner::Save(OSMRootType& ORT) {
    // On failure the labels and Changes stay as they are, so the pending offset is kept.
    if (!SaveGlobalOffset(ORoot, ORT)) return;
    Label1->setText("X: 0");
    Label2->setText("Y: 0");
    Changes = false;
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
    g.Limits = GlobalBoundingBox(g.ORoot);
    g.Source = source;
    g.OpenerTree = &tree;
    g.ShowModal();
}
