/*
 * Moves one character of a working copy of a value over the picture and, for an automatically laid
 * out character, resizes its automatic box. AdjustCharacterPosition fills the single window's
 * OOValue, location, value and character numbers, lays an automatic character out, sets the
 * sliders, and takes the movement bounds MinX..MaxY before showing the window; Opening then draws
 * it. Move and the slider handlers change the working copy, record Changes and, for a resize,
 * recompute the bounds. Save passes a copy of the character through SaveCharOffset, transfers it
 * to the navigator's or the opener's value, puts it back into OOValue and closes.
 */
#include "editors/forms/charpositioner.h"

#include "editors/boundingbox.h"
#include "editors/kit/wiring.h"
#include "editors/navigatorcopy.h"
#include "model/autocalc.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

// The one window, created by the first AdjustCharacterPosition and reused by every later call.
TCPositioner* CPositioner = nullptr;

TCPositioner::TCPositioner()
    : TPositionerForm("CPositioner", "Character Position Adjuster", "Image1",
                      {{"Shape1", "Shape2", "Shape3", "Shape4", "Shape5"}},
                      "Lose any unsaved changes?") {
    Label1 = AddLabel("Label1", "X: 0");
    Label2 = AddLabel("Label2", "Y: 0");
    Label3 = AddLabel("Label3", "H: 0");
    Label4 = AddLabel("Label4", "W: 0");
    TrackBarW = Named(new QSlider(Qt::Horizontal, this), "TrackBarW");
    // The sliders can only hand widths 3..100 and heights 3..255 to SetAutoWidth and
    // SetAutoHeight.
    TrackBarW->setRange(3, 100);
    TrackBarH = Named(new QSlider(Qt::Vertical, this), "TrackBarH");
    TrackBarH->setRange(3, 255);
    TrackBarH->setInvertedAppearance(true); // taller downwards, as the box grows
    for (QSlider* bar : {TrackBarW, TrackBarH}) {
        // A page step of 1 makes a click beside the handle change the size by one; both start at
        // the lowest size, 3.
        bar->setPageStep(1);
        bar->setValue(3);
        bar->setTracking(true);
    }
    TrackBarH->setMinimumHeight(160);
    // count() - 3 puts each slider before the last three items of the side column, the height
    // slider after the width slider.
    Side()->insertWidget(Side()->count() - 3, TrackBarW);
    Side()->insertWidget(Side()->count() - 3, TrackBarH, 0, Qt::AlignHCenter);
    Bind(this, TrackBarW, &QSlider::valueChanged, "Change", [this] { TrackBarChange(true); });
    Bind(this, TrackBarH, &QSlider::valueChanged, "Change", [this] { TrackBarChange(false); });
}

void TCPositioner::ShowCurrent() {
    // Without characters, or with a character number outside 1..MaxChars, only the picture is
    // shown, so Current() is read only for a number in range.
    if (OOValue.CharsCnt == 0 || ThisChar < 1 || ThisChar > MaxChars) {
        Picture()->ShowOverlay(Img, {});
        return;
    }
    Label1->setText(QString("X:%1").arg(Current().XO));
    Label2->setText(QString("Y:%1").arg(Current().YO));
    Label4->setText(QString("W:%1").arg(TrackBarW->value()));
    Label3->setText(QString("H:%1").arg(TrackBarH->value()));
    Picture()->ShowOverlay(Img, CharacterOverlay(OOValue, ThisChar));
}

void TCPositioner::SetTrackBars() {
    // Both blockers keep valueChanged from running TrackBarChange while the sliders are set here.
    const QSignalBlocker blockW(TrackBarW);
    const QSignalBlocker blockH(TrackBarH);
    const OSMCharacterType& C = Current();
    const bool automatic = C.AutoDefinition;
    // The box is inclusive at both ends: AutoX1 10 and AutoX2 29 give a width of 29 - 10 + 1 = 20.
    // A character not laid out automatically shows 3 on a disabled slider.
    TrackBarW->setValue(automatic ? C.AutoX2 - C.AutoX1 + 1 : 3);
    TrackBarH->setValue(automatic ? C.AutoY2 - C.AutoY1 + 1 : 3);
    TrackBarW->setEnabled(automatic);
    TrackBarH->setEnabled(automatic);
}

void TCPositioner::TrackBarChange(bool width) {
    OSMCharacterType& C = Current();
    QSlider* bar = width ? TrackBarW : TrackBarH;
    // SetAutoWidth and SetAutoHeight report whether the new size was taken.
    const bool done = width ? SetAutoWidth(C, bar->value()) : SetAutoHeight(C, bar->value());
    if (done) {
        Changes = true;
        // The moves keep the character as it now is inside the picture.
        const BoundingBox box = CharacterExtent(C);
        // Later Move calls are bounded by the character's extent after the resize.
        MinX = box.XMin, MaxX = box.XMax, MinY = box.YMin, MaxY = box.YMax;
    } else if (C.AutoDefinition) {
        // A rejected size puts the slider back to the box's size; the blocker keeps this from
        // running TrackBarChange again.
        const QSignalBlocker block(bar); // back to the size the box has
        bar->setValue(width ? C.AutoX2 - C.AutoX1 + 1 : C.AutoY2 - C.AutoY1 + 1);
    }
    ShowCurrent();
}

void TCPositioner::Move(Arrow arrow, StepKeys keys) {
    OSMCharacterType& C = Current();
    // MoveOffset returns nonzero only when it moved the offset within the bounds, and only then is
    // there a change.
    if (MoveOffset(arrow, keys, BoundingBox{MinX, MinY, MaxX, MaxY}, C.XO, C.YO, true) != 0)
        Changes = true;
    ShowCurrent();
}

void TCPositioner::btnResetClick() {
    // Reset drops the pending offset and the change mark; the window stays open.
    Current().XO = 0;
    Current().YO = 0;
    Changes = false;
    ShowCurrent();
}

void TCPositioner::btnSaveClick() {
    // Without a change Save does nothing, and the window stays open.
    if (!Changes) return;
    // The saved form goes into a copy, so the working copy is replaced only after the transfer.
    OSMCharacterType moved = Current();
    SaveCharOffset(moved);
    OSMValueType& target =
        SaveTarget(Navigator::ORoot.OSMLocations[ThisLoc].OSMValues[ThisVal], OpenerValue);
    XferOSMChar(moved, target.OSMChars[ThisChar], true);
    // The working copy takes the saved character.
    Current() = std::move(moved);
    Changes = false;
    CloseForm();
}

void AdjustCharacterPosition(OSMValueType& value, uint8_t L, uint8_t V, uint8_t C,
                             const std::string& source) {
    // The first call creates the window; later calls reuse it with all fields set again below.
    if (!CPositioner) CPositioner = new TCPositioner;
    TCPositioner& w = *CPositioner;
    w.ThisLoc = L;
    w.ThisVal = V;
    w.ThisChar = C;
    // The copy is reset before the transfer fills it, so nothing of an earlier opening stays in
    // it.
    InitOSMValue(w.OOValue, true);
    XferOSMVal(value, w.OOValue, true);
    OSMCharacterType& ch = w.OOValue.OSMChars[C];
    // An automatic character gets seven segments and a fresh layout in the copy, and the opener's
    // value keeps its own.
    if (ch.AutoDefinition) {
        ch.SegCnt = 7;
        AutoCalcOSM(ch);
    }
    // The sliders are set after the layout so that they show the new box size.
    w.SetTrackBars();
    const BoundingBox box = CharacterBoundingBox(ch);
    w.MinX = box.XMin, w.MaxX = box.XMax, w.MinY = box.YMin, w.MaxY = box.YMax;
    // At most the first 255 characters of the opener's tag are kept.
    w.Source = source.substr(0, 255);
    w.OpenerValue = &value;
    w.ShowModal();
}
