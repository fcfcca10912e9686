/*
 * Moves one value of a location by its XO and YO offsets, through the shared TOffsetPositioner
 * window, while working on a copy of the whole location in OLoc. AdjustValuePosition sets the
 * indices, bounds and copy before the modal run. Save applies the offset to a copy of the value,
 * transfers it into the tree that SaveTarget picks and then closes the window.
 */
#include "editors/forms/vpos.h"

#include "editors/boundingbox.h"
#include "editors/navigatorcopy.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <QLabel>

TVPosForm* VPosForm = nullptr;

TVPosForm::TVPosForm()
    : TOffsetPositioner("VPosForm", "Value Position Adjuster", "imgJpg",
                        {{"ShapeUp", "ShapeLeft", "ShapeRight", "ShapeDown", "ShapeCentre"}},
                        "Lose your unsaved changes?", "lX", "XO: ", "LabelY", "YO: ") {
    lX = XLabel();
    LabelY = YLabel();
}

void TVPosForm::ShowNode() {
    Picture()->ShowOverlay(Img, ValueOverlay(Value()));
}

void TVPosForm::btnSaveClick() {
    if (!Changes) return;
    OSMRootType& target = SaveTarget(Navigator::ORoot, OpenerTree);
    OSMValueType moved = Value();
    // The offset is applied to a copy, so the working value changes only after the transfer has
    // run.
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
    // Limits is derived from the bounding box of the location's values.
    w.Limits = ValueBoundingBox(tree.OSMLocations[L]);
    InitOSMLocation(w.OLoc, true);
    XferOSMLoc(tree.OSMLocations[L], w.OLoc, true);
    w.Source = source;
    w.OpenerTree = &tree;
    w.ShowModal();
}
