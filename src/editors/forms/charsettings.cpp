/*
 * Edits the characters of one value in a working copy, OValue, and writes them back into the
 * navigator's copy on Save. EditChar fills the boxes and group states from ShowCharacter under
 * FillingBoxes, so the handlers that check Filling() ignore that filling. Gather runs the rules'
 * Gather on the box texts and writes back what it corrects. Box-leave handlers check single boxes
 * against the character shown, and the click handlers change the group states. Changes marks
 * unsaved work: it is set by the handlers, cleared by EditChar and Save, and makes Add, Delete,
 * Clear, Reset, another character and Back ask first.
 */
#include "editors/forms/charsettings.h"

#include "editors/forms/charpositioner.h"
#include "editors/forms/commentform.h"
#include "editors/forms/vmedit.h"
#include "editors/gsettingslogic.h"
#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/navigatorcopy.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"
#include "support/zefstring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

// The one window, created by the first OpenCharacterSettings and reused by later calls.
TCSForm* CSForm = nullptr;

OSMValueType& TCSForm::Stored() {
    return Navigator::ORoot.OSMLocations[ThisLoc].OSMValues[ThisVal];
}

// groups_ keeps each group's state and groupWidgets_[n] holds the group's widgets; n runs 1..8, as
// ControlGroup numbers them.
void TCSForm::EnableGroup(int n, bool on) {
    groups_[n] = on;
    for (QWidget* w : groupWidgets_[n])
        w->setEnabled(on);
}

void TCSForm::ApplyGroups() {
    for (int n = 1; n <= 8; ++n)
        EnableGroup(n, groups_[n]);
}

namespace {

// The window's boxes and their fields, in the order the window fills them.
using F = TCSForm;
using B = CharBoxes;
constexpr BoxField<B, F> BoxFields[] = {
    TextBox(&B::Valid, &F::edValid),
    CheckBox(&B::Weighted, &F::cbWeighted),
    CheckBox(&B::Decimal, &F::cbDecimal),
    TextBox(&B::Thresh, &F::edThresh),
    TextBox(&B::Slant, &F::edSlant),
    TextBox(&B::SegOffs, &F::edSegOffs),
    TextBox(&B::SegWidth, &F::edSegWidth),
    TextBox(&B::X1, &F::edX1),
    TextBox(&B::Y1, &F::edY1),
    TextBox(&B::X2, &F::edX2),
    TextBox(&B::Y2, &F::edY2),
    CheckBox(&B::AutoH, &F::cbAutoH),
    CheckBox(&B::AutoV, &F::cbAutoV),
    TextBox(&B::CX1, &F::EdCX1),
    TextBox(&B::CY1, &F::edCY1),
    TextBox(&B::CX2, &F::edCX2),
    TextBox(&B::CY2, &F::edCY2),
    TextBox(&B::Area, &F::edArea),
};

} // namespace

CharBoxes TCSForm::ReadBoxes() const {
    CharBoxes b;
    ReadBoxFields(*this, BoxFields, b);
    // The Weighted flag's enabling comes from the group state, and the control form from
    // LastControlType, since BoxFields does not cover the combo box.
    b.WeightedEnabled = groups_[GroupWeighted];
    b.Control = LastControlType;
    return b;
}

void TCSForm::WriteBoxes(const CharBoxes& b) {
    WriteBoxFields(*this, BoxFields, b);
}

// The fourth control box is hidden for a relative area; the blocker keeps the combo box's select
// handler from converting the boxes.
void TCSForm::ShowControlLabels(ControlKind kind) {
    const ControlLabels l = LabelsFor(kind);
    Label8->setText(QString::fromStdString(l.X1));
    Label9->setText(QString::fromStdString(l.Y1));
    Label11->setText(QString::fromStdString(l.X2));
    Label12->setText(QString::fromStdString(l.Y2));
    edCY2->setVisible(l.ShowY2);
    const QSignalBlocker block(cbControlType);
    cbControlType->setCurrentIndex(kind);
}

void TCSForm::EditChar() {
    {
        // FillingBoxes marks the filling until the end of this inner block.
        const FillingBoxes filling(*this);
        // ShowCharacter may add a segment to a character in OValue that had none.
        const CharView view = ShowCharacter(OValue, ThisChar);
        groups_ = view.Groups;
        ApplyGroups();
        btnAdd->setEnabled(view.AddEnabled);
        btnAdjust->setEnabled(view.AdjustEnabled);
        {
            const QSignalBlocker block(cbCharNo);
            cbCharNo->clear();
            for (const std::string& item : view.CharItems)
                cbCharNo->addItem(QString::fromStdString(item));
            // The items start at "#1", so character n is item n - 1.
            cbCharNo->setCurrentIndex(ThisChar - 1);
        }
        WriteBoxes(view.Boxes);
        ShowControlLabels(view.Boxes.Control);
        LastControlType = view.Boxes.Control;
    }
    // Changes is cleared only after all boxes are filled.
    Changes = false;
}

void TCSForm::EditChar(uint8_t NC) {
    // The boxes of the character being left go into OValue first, so typed text is kept in the
    // working copy.
    Gather(Shown());
    ThisChar = NC;
    EditChar();
}

void TCSForm::Gather(OSMCharacterType& C) {
    // The rules' Gather stores what fits and replaces, in b, each box text it could not store.
    CharBoxes b = ReadBoxes();
    ::Gather(b, C);
    // Boxes whose text could not be stored show the stored value again.
    const FillingBoxes filling(*this);
    WriteBoxes(b);
}

void TCSForm::Save() {
    // ThresholdFollowUp runs before the transfer, because it compares each stored threshold with
    // the edited one, and after XferOSMVal they would be equal.
    Gather(Shown());
    OSMValueType& stored = Stored();
    ThresholdFollowUp(stored, OValue);
    XferOSMVal(OValue, stored, true);
    // The navigator's selection follows the character last shown here.
    Navigator::ThisChar = ThisChar;
    // The navigator is refreshed only when TheNavigatorRefresh returns one.
    if (auto* n = TheNavigatorRefresh()) {
        n->UpdateCharName();
        n->UpdateBelowVal(false);
    }
    Changes = false;
}

void TCSForm::CoordinateExit(QLineEdit* box, int hi, int16_t stored) {
    // A corner must be 0..hi; an unset stored corner is offered back as 0.
    const BoxExit r = LeaveNumberBox(NumberBoxRule{0, hi}, BoxText(box), ShownCorner(stored));
    SetBoxText(box, r.BoxText);
    if (r.SetChanges) Changes = true;
}

void TCSForm::ByteExit(QLineEdit* box, int stored) {
    const BoxExit r = LeaveNumberBox(NumberBoxRule{0, 255}, BoxText(box), stored);
    SetBoxText(box, r.BoxText);
    if (r.SetChanges) Changes = true;
}

void TCSForm::edThreshExit() {
    // CheckThresh may move the segments at the old threshold in the character shown.
    const CharEntryResult r = CheckThresh(BoxText(edThresh), Shown());
    SetBoxText(edThresh, r.Box);
    if (r.Changes) Changes = true;
}

void TCSForm::edValidExit() {
    // Leaving the valid map box only marks a change; the box text is left as typed.
    if (ValidMapEdited(BoxText(edValid), Shown())) Changes = true;
}

void TCSForm::ControlExit(ControlBox which) {
    // All four control texts are read because the area is computed from them.
    const CharEntryResult r = CheckControlBox(which, LastControlType, ReadBoxes(), Shown());
    QLineEdit* box = which == ControlBox::CX1   ? EdCX1
                     : which == ControlBox::CY1 ? edCY1
                     : which == ControlBox::CX2 ? edCX2
                                                : edCY2;
    SetBoxText(box, r.Box);
    if (r.Area) SetBoxText(edArea, *r.Area);
    // A control box entry that sets the control area marks the character as having one.
    if (r.SetsControl) Shown().Control.IsCtrl = true;
    if (r.Changes) Changes = true;
}

void TCSForm::cbControlTypeSelect(int index) {
    // The combo box reports -1 when it is emptied.
    if (Filling() || index < 0) return;
    const auto kind = static_cast<ControlKind>(index);
    if (kind == LastControlType) return;
    // Offsets count from slot 1 as the boxes would lay the character out now.
    OSMCharacterType asTyped = Shown();
    // The typed boxes go into a copy, so switching the form stores nothing in the character yet; a
    // second ReadBoxes is taken because the rules' Gather may rewrite the texts in typed.
    CharBoxes typed = ReadBoxes();
    ::Gather(typed, asTyped);
    CharBoxes b = ReadBoxes();
    ConvertControlBoxes(b, kind, ControlOrigin(asTyped));
    // The new form is recorded before the labels, so later control box exits check against it.
    LastControlType = kind;
    SetBoxText(EdCX1, b.CX1);
    SetBoxText(edCY1, b.CY1);
    SetBoxText(edCX2, b.CX2);
    SetBoxText(edCY2, b.CY2);
    ShowControlLabels(kind);
    Changes = true;
}

void TCSForm::cbWeightedClick() {
    if (Filling()) return;
    // Only the group states change; the returned valid map text is not shown.
    WeightedClicked(cbWeighted->isChecked(), groups_);
    ApplyGroups();
    Changes = true;
}

void TCSForm::cbDecimalClick() {
    if (Filling()) return;
    // Ticking or unticking the decimal point may replace the valid map text.
    if (const auto valid = DecimalClicked(cbDecimal->isChecked(), groups_))
        SetBoxText(edValid, *valid);
    ApplyGroups();
    Changes = true;
}

void TCSForm::cbAutoClick(QCheckBox* box, QCheckBox* other) {
    if (Filling()) return;
    // H and V exclude each other: ticking one unticks the other without running its handler.
    if (box->isChecked()) {
        const QSignalBlocker block(other);
        other->setChecked(false);
    }
    if (const auto valid = AutoClicked(box->isChecked(), groups_)) SetBoxText(edValid, *valid);
    ApplyGroups();
    Changes = true;
}

void TCSForm::cbCharNoSelect(int index) {
    if (index < 0) return;
    // Refusing puts the combo box back on the shown character.
    if (Changes && !AskYesNo("Lose your changes?", "Pending Changes")) {
        const QSignalBlocker block(cbCharNo);
        cbCharNo->setCurrentIndex(ThisChar - 1);
        return;
    }
    EditChar(static_cast<uint8_t>(index + 1));
    Changes = true; // the left character's entries went into the working copy
}

void TCSForm::btnAddClick() {
    if (Changes && !AskYesNo("Lose your changes?", "Pending Changes")) return;
    const uint8_t n = AddCharacter(OValue);
    // 0 means the value already has 10 characters, and nothing is shown or marked.
    if (n == 0) return;
    EditChar(n);
    Changes = true;
}

void TCSForm::btnDelClick() {
    if (Changes && !AskYesNo("Lose your changes?", "Pending Changes")) return;
    // The boxes still hold the deleted character: the next one is shown without them.
    ThisChar = DeleteCharacter(OValue, ThisChar);
    EditChar();
    Changes = true;
}

void TCSForm::btnClearClick() {
    if (Changes && !AskYesNo("Lose your changes?", "Pending Changes")) return;
    // Clear resets only the character shown, in the working copy.
    InitOSMChar(Shown(), true);
    EditChar();
    Changes = true;
}

void TCSForm::btnResetClick() {
    if (Changes && !AskYesNo("Lose Any Changes since Last Save?", "Changes?")) return;
    // Current shows the character from OValue again, which also clears Changes; All restores every
    // character from the navigator's copy.
    switch (AskResetScope("Do you wish to reset the Current Character only, or All Characters?")) {
    case ResetScope::All:
        ThisChar = ResetAllCharacters(Stored(), OValue, ThisChar);
        EditChar();
        break;
    case ResetScope::Current:
        EditChar();
        break;
    case ResetScope::Cancel:
        break;
    }
}

void TCSForm::btnSaveClick() {
    // Save writes nothing when nothing changed, and the window stays open.
    if (Changes) Save();
}

void TCSForm::btnEditClick() {
    // What was typed goes with the character into the editor, and so comes back with it.
    Gather(Shown());
    Changes = true;
    // The editor changes the character's valid map directly, and the box then shows its
    // definition.
    EditValidMap(Shown(), ThisChar);
    SetBoxText(edValid, Shown().OSMValidMapsDef);
}

void TCSForm::btnAdjustClick() {
    Gather(Shown());
    // The adjuster's Save copies the moved character over this window's copy of it.
    AdjustCharacterPosition(OValue, ThisLoc, ThisVal, ThisChar, Source::CharacterSettings);
    // The moved character, if saved in the adjuster, is shown from OValue.
    EditChar();
    Changes = true;
}

void TCSForm::CommentClick(const CommentButton<OSMCharacterType>& c) {
    // c.Field selects which comment string of the character the editor changes.
    if (EditComment(c.Caption, Shown().*c.Field)) Changes = true;
}

void TCSForm::ControlCommentClick(const CommentButton<OSMControlType>& c) {
    if (EditComment(c.Caption, Shown().Control.*c.Field)) Changes = true;
}

void TCSForm::Back() {
    // Leaving saves nothing; accepted unsaved changes are dropped with the change mark.
    if (Changes && !AskYesNo("Lose any unsaved changes?", "Changes?")) return;
    Changes = false;
    CloseForm();
}

void OpenCharacterSettings() {
    if (!CSForm) CSForm = new TCSForm;
    // The window edits a copy; the navigator's value changes only on Save.
    XferOSMVal(Navigator::ORoot.OSMLocations[Navigator::ThisLoc].OSMValues[Navigator::ThisVal],
               CSForm->OValue, true);
    CSForm->ThisLoc = Navigator::ThisLoc;
    CSForm->ThisVal = Navigator::ThisVal;
    CSForm->ThisChar = Navigator::ThisChar;
    CSForm->EditChar();
    CSForm->ShowModal();
}
