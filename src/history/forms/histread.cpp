/*
 * Runs the reading editor: one reading of the working copy is shown as a column of edit boxes with
 * error marks, over State, which holds the reading, field texts, errors and change flags. Each
 * box's exit hands its text to State, and ShowState repaints the boxes, marks and buttons from it.
 * The Recalc buttons and the auto box drive State's recalculations. Prev, Next, Undo and Save go
 * through rows_, the history window's grid, so its current row is the reading being edited. Save
 * writes State's reading into the working copy and refreshes the grid.
 */
#include "history/forms/histread.h"

#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/kit/wiring.h"
#include "history/historycopy.h"
#include "support/zefdatetime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

THRForm* HRForm = nullptr;

using namespace History;

namespace {

const char* const UnsavedQuestion = "You have unsaved changes. Do you wish to abandon them?";
const char* const UnsavedCaption = "Unsaved Changes";

const char* const RedBold = "QLabel { color: red; font-weight: bold; }";

} // namespace

THRForm::THRForm(QWidget* parent) : FormBase("HRForm", "History Readings Set", parent) {
    auto* layout = new QVBoxLayout(this);
    Label1 = NamedLabel(this, "Label1", "History Readings Set",
                        "QLabel { color: navy; font-weight: bold; }");
    Label2 = NamedLabel(this, "Label2", "Date @ Time");
    layout->addWidget(Label1);
    layout->addWidget(Label2);

    auto* fields = new QGridLayout;
    // The fields follow HRFields order and each field's grid row is its index, so the unit list
    // and the Recalc buttons sit on rows PR, DP, HX and WC.
    for (int f = 0; f < HRFieldCnt; ++f) {
        const HRFieldInfo& info = HRFields()[static_cast<std::size_t>(f)];
        Labels[f] = NamedLabel(this, ("Label" + std::to_string(f + 3)).c_str(), info.Label);
        Edits[f] = Named(new QLineEdit(this), info.Edit);
        // The sky box is wider because it is the one field that takes text, not a number.
        Edits[f]->setMinimumWidth(f == SKY ? 260 : 110);
        Marks[f] = NamedLabel(this, info.Mark, "@", RedBold);
        Marks[f]->hide();
        fields->addWidget(Labels[f], f, 0);
        fields->addWidget(Edits[f], f, 1);
        fields->addWidget(Marks[f], f, 2);
        // State learns of a box's text only when the user leaves the box.
        BindExit(this, Edits[f], [this, f] { FieldExit(static_cast<HRField>(f)); });
    }
    // The unit list beside the precipitation is shown only: the reading's unit is not edited.
    cbPrU = Named(new QComboBox(this), "cbPrU");
    cbPrU->addItems({"mm (Rain)", "cm (Snow)"});
    cbPrU->setCurrentIndex(0);
    fields->addWidget(cbPrU, PR, 3);
    btnRCDP = NamedButton(this, "btnRCDP", "Recalc");
    btnRCHx = NamedButton(this, "btnRCHx", "Recalc");
    btnRCWC = NamedButton(this, "btnRCWC", "Recalc");
    fields->addWidget(btnRCDP, DP, 3);
    fields->addWidget(btnRCHx, HX, 3);
    fields->addWidget(btnRCWC, WC, 3);
    // The Recalc buttons start disabled because the auto box starts ticked. EditReading and
    // cbAutoClick keep the buttons the opposite of the box.
    for (QPushButton* b : {btnRCDP, btnRCHx, btnRCWC})
        b->setEnabled(false);
    fields->setColumnStretch(4, 1);
    layout->addLayout(fields);

    Label14 = NamedLabel(this, "Label14",
                         "All fields except Sky Observations require a numeric entry, or nil.");
    auto* legend = new QHBoxLayout;
    Label15 = NamedLabel(this, "Label15", "@", RedBold);
    Label16 = NamedLabel(this, "Label16", "indicates an error with the  value input.");
    legend->addWidget(Label15);
    legend->addWidget(Label16);
    legend->addStretch();
    layout->addWidget(Label14);
    layout->addLayout(legend);

    cbAuto = NamedCheck(this, "cbAuto",
                        "Always recalculate derived values when the source values change");
    cbAuto->setChecked(true);
    layout->addWidget(cbAuto, 0, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    btnPrev = NamedButton(this, "btnPrev", "< Prev");
    btnNext = NamedButton(this, "btnNext", "Next >");
    btnUndo = NamedButton(this, "btnUndo", "Undo");
    btnSave = NamedButton(this, "btnSave", "Save");
    btnBack = NamedButton(this, "btnBack", "Back");
    // Navigation, Undo and Save stay disabled until a reading is loaded.
    for (QPushButton* b : {btnPrev, btnNext, btnUndo, btnSave})
        b->setEnabled(false);
    buttons->addWidget(btnPrev);
    buttons->addWidget(btnNext);
    buttons->addStretch();
    for (QPushButton* b : {btnUndo, btnSave, btnBack})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    BindClick(this, btnPrev, &THRForm::btnPrevClick);
    BindClick(this, btnNext, &THRForm::btnNextClick);
    BindClick(this, btnUndo, &THRForm::btnUndoClick);
    BindClick(this, btnSave, &THRForm::btnSaveClick);
    BindClick(this, btnBack, &THRForm::btnBackClick);
    BindClick(this, btnRCDP, &THRForm::btnRCDPClick);
    BindClick(this, btnRCHx, &THRForm::btnRCHxClick);
    BindClick(this, btnRCWC, &THRForm::btnRCWCClick);
    BindClick(this, cbAuto, &THRForm::cbAutoClick);
}

void THRForm::OpenReading(const OSMHistoryReadingsType& R) {
    State.OReading = R;
    EditReading();
}

void THRForm::EditReading() {
    const FillingBoxes filling(*this);
    // With no working copy, State reads an empty history instead.
    static const OSMHistoryBuffType none;
    State.EditReading(OHist ? *OHist : none);
    const int64_t t = State.OReading.Time;
    // The time is split into a whole day and seconds into the day. Example: t = 90000 gives the
    // day at 86400 and the time 3600.
    Label2->setText(QText(PDtoC(t - t % 86400) + " @ " + PTtoC(t % 86400)));
    ShowState();
    // The Recalc buttons follow the box, whatever reading is loaded.
    for (QPushButton* b : {btnRCDP, btnRCHx, btnRCWC})
        b->setEnabled(!cbAuto->isChecked());
    const int row = rows_ ? rows_->Row() : 0;
    const int count = OHist ? ReadingCount(*OHist) : 0;
    // Prev and Next are worked out from the grid's current row and the working copy's count.
    btnPrev->setEnabled(PrevEnabled(row, count));
    btnNext->setEnabled(NextEnabled(row, count));
}

void THRForm::ShowState() {
    for (int f = 0; f < HRFieldCnt; ++f) {
        const QString text = QText(State.Text[f]);
        // Only boxes whose text differs are rewritten.
        if (Edits[f]->text() != text) SetBoxText(Edits[f], State.Text[f]);
        Marks[f]->setVisible(State.Err[f]);
    }
    btnSave->setEnabled(State.SaveEnabled());
    btnUndo->setEnabled(State.UndoEnabled());
}

void THRForm::FieldExit(HRField F) {
    State.FieldExit(F, BoxText(Edits[F]));
    ShowState();
}

void THRForm::btnRCDPClick() {
    State.RecalcDP();
    ShowState();
}

void THRForm::btnRCHxClick() {
    State.RecalcHx();
    ShowState();
}

void THRForm::btnRCWCClick() {
    State.RecalcWC();
    ShowState();
}

void THRForm::cbAutoClick() {
    // The Recalc buttons are usable only while automatic recalculation is off.
    State.AutoRecalc = cbAuto->isChecked();
    for (QPushButton* b : {btnRCDP, btnRCHx, btnRCWC})
        b->setEnabled(!State.AutoRecalc);
}

void THRForm::Step(int step) {
    if (!OHist || !rows_) return;
    // Example: on row 1, Prev asks for row 0, which is out of range, so nothing happens.
    const int row = rows_->Row() + step;
    if (row < 1 || row > ReadingCount(*OHist)) return;
    if (State.GChanges && !AskYesNo(UnsavedQuestion, UnsavedCaption)) return;
    // The grid row moves before the reading loads, so EditReading works out Prev and Next from the
    // new row.
    rows_->SetRow(row);
    OpenReading(OHist->Readings[row]);
}

void THRForm::btnPrevClick() {
    Step(-1);
}

void THRForm::btnNextClick() {
    Step(+1);
}

void THRForm::btnUndoClick() {
    if (!State.GChanges || !OHist || !rows_) return;
    if (!AskYesNo("Are you sure you wish to undo your changes to this record?", "Undo Changes?"))
        return;
    const int row = rows_->Row();
    if (row < 1 || row > ReadingCount(*OHist)) return;
    // The reading is reloaded from the working copy's current row, which drops State's edits.
    OpenReading(OHist->Readings[row]);
}

void THRForm::btnSaveClick() {
    if (!OHist || !rows_) return;
    const int row = rows_->Row();
    // State.Save decides whether the reading can be written, and a refusal leaves the working copy
    // untouched.
    if (row < 1 || row > ReadingCount(*OHist) || !State.Save()) return;
    // The reading goes into the working copy only; the live history changes on the history
    // window's Save.
    OHist->Readings[row] = State.OReading;
    // Refreshing the grid recolours the cells against the live history.
    rows_->RefreshView();
    ShowState();
}

void THRForm::btnBackClick() {
    if (State.GChanges && !AskYesNo(UnsavedQuestion, UnsavedCaption)) return;
    CloseForm();
}

void THRForm::FrameClose() {
    // A box that still has focus has not had its exit yet. Its text is handed to State first, so
    // the unsaved-changes check below sees it.
    for (int f = 0; f < HRFieldCnt; ++f)
        if (Edits[f]->hasFocus()) FieldExit(static_cast<HRField>(f));
    btnBackClick();
}
