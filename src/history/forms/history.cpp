/*
 * Runs the history window over a working copy of one location's history. The constructor lays out
 * the combo, grid and buttons and binds them, and RefreshView refills the grid from the working
 * copy; the reading editor drives the same grid through Row, SetRow and RefreshView. The Changes
 * flag decides whether switching location, Undo, Back and Save ask first or act. Save checks for a
 * refusal, copies the readings for resending, writes the working copy and resends only after that
 * succeeds. Switching location and Undo drop edits by copying the live history over, and Back
 * releases the copy.
 */
#include "history/forms/history.h"

#include "editors/kit/asker.h"
#include "editors/kit/wiring.h"
#include "history/forms/historygrid.h"
#include "history/gridtext.h"
#include "history/historycopy.h"
#include "history/resend.h"
#include "model/profilewrite.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>
#include <string>

// This is set and cleared by CreateHistoryForms and DestroyHistoryForms.
THistForm* HistForm = nullptr;

using namespace History;

namespace {

const char* const NavyBold = "QLabel { color: navy; font-weight: bold; }";

// Tells the user what a resend could not write; a resend that wrote everything says nothing.
void ReportResend(const ResendReport& report) {
    if (report.Problems.empty()) return;
    std::string text = "Some corrected readings could not be resent:";
    for (const std::string& p : report.Problems)
        text += "\n" + p;
    Inform(text, "Resend");
}

} // namespace

THistForm::THistForm(QWidget* parent) : FormBase("HistForm", "History", parent) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label1 = NamedLabel(this, "Label1", "History/Edit for Location: ", NavyBold);
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox1->setMinimumWidth(180);
    Label2 = NamedLabel(this, "Label2", "All times are Standard Time (*ST)", NavyBold);
    top->addWidget(Label1);
    top->addWidget(ComboBox1);
    top->addStretch();
    top->addWidget(Label2);
    layout->addLayout(top);

    StringGrid1 = Named(new QTableView(this), "StringGrid1");
    grid_ = new HistoryGridModel(StringGrid1);
    StringGrid1->setModel(grid_);
    StringGrid1->setItemDelegate(new HistoryGridDelegate(StringGrid1));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    // A point smaller than the window's text, so that a bold time fits its 126 pixels.
    QFont cells = StringGrid1->font();
    cells.setPointSizeF(cells.pointSizeF() - 1);
    StringGrid1->setFont(cells);
    // The model hands out this same font for its cells and bolds it where needed, so model and
    // view keep the smaller size.
    grid_->SetCellFont(cells);
    StringGrid1->verticalHeader()->setDefaultSectionSize(22);
    StringGrid1->horizontalHeader()->setStyleSheet(
        "QHeaderView::section { background-color: rgb(255, 0, 0); border: 0px;"
        " border-right: 1px solid rgb(128, 0, 0); border-bottom: 1px solid rgb(128, 0, 0);"
        " padding: 2px; }");
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    // Column 0 holds the time. Columns 1 onwards take their widths from WeatherColumns, in the
    // order the model takes its header titles.
    StringGrid1->setColumnWidth(0, DateTimeWidth);
    for (int c = 1; c < HistoryGridColumns; ++c)
        StringGrid1->setColumnWidth(c, WeatherColumns()[static_cast<std::size_t>(c - 1)].Width);
    layout->addWidget(StringGrid1, 1);

    auto* buttons = new QHBoxLayout;
    btnUndo = NamedButton(this, "btnUndo", "Undo");
    btnResend = NamedButton(this, "btnResend", "Resend");
    btnSave = NamedButton(this, "btnSave", "Save");
    btnBack = NamedButton(this, "btnBack", "Back");
    buttons->addStretch();
    for (QPushButton* b : {btnUndo, btnResend, btnSave, btnBack})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    resize(930, 560);

    BindClick(this, btnUndo, &THistForm::btnUndoClick);
    BindClick(this, btnResend, &THistForm::btnResendClick);
    BindClick(this, btnSave, &THistForm::btnSaveClick);
    BindClick(this, btnBack, &THistForm::btnBackClick);
    Bind(this, StringGrid1, &QTableView::doubleClicked, "DblClick",
         &THistForm::StringGrid1DblClick);
    BindSelect(this, ComboBox1, &THistForm::ComboBox1Select);
}

void THistForm::FillLocations() {
    // Blocking the signals keeps the refill from running ComboBox1Select, which would ask about
    // changes and copy the live history over.
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    for (int L = 1; L <= OSMRoot.LocationsCnt; ++L)
        ComboBox1->addItem(QString::fromStdString(OSMRoot.OSMLocations[L].Name));
    // The combo's index counts from 0, while locations count from 1.
    ComboBox1->setCurrentIndex(ThisLoc - 1);
}

void THistForm::RefreshView() {
    // The row is read before Refill resets the model and loses the current index, and it is then
    // clamped to the new count. Example: row 40 with 25 readings now selects row 25, and with no
    // readings nothing is selected.
    const int row = Row();
    // An empty working copy shows no rows, not what an earlier location left in the grid.
    static const OSMHistoryBuffType none;
    grid_->Refill(OHist ? *OHist : none);
    const int count = grid_->rowCount();
    if (count > 0) SetRow(std::clamp(row, 1, count));
}

int THistForm::Row() const {
    const QModelIndex current = StringGrid1->currentIndex();
    // Grid rows count from 1, as readings do.
    return current.isValid() ? current.row() + 1 : 0;
}

void THistForm::SetRow(int row) {
    if (row < 1 || row > grid_->rowCount()) return;
    // The current column is kept, or column 0 is used when there is no current cell (column -1).
    const QModelIndex cell =
        grid_->index(row - 1, std::max(0, StringGrid1->currentIndex().column()));
    StringGrid1->setCurrentIndex(cell);
    StringGrid1->scrollTo(cell);
}

void THistForm::StringGrid1DblClick() {
    const int row = Row();
    // With no working copy, or a row past its readings, nothing opens.
    if (!OHist || row < 1 || row > ReadingCount(*OHist)) return;
    HRForm->OpenReading(OHist->Readings[row]);
    // Changes is set on opening, whether or not the reading is then edited, so Save, Back and
    // switching treat the copy as changed.
    Changes = true;
    HRForm->ShowModal();
}

void THistForm::ComboBox1Select() {
    const int index = ComboBox1->currentIndex();
    if (index < 0) return;
    // If the user declines to save, the copy below drops the edits. Only a save that was asked for
    // and failed keeps the old location.
    if (Changes && AskYesNo("Save your changes to this loctation first?", "Pending Changes") &&
        !DoSave(ThisLoc)) {
        // Nothing was saved: the edits stay, and so does the location they belong to.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(ThisLoc - 1);
        return;
    }
    ThisLoc = static_cast<uint8_t>(index + 1);
    // The new location's live history replaces the working copy.
    CopyLiveOver(ThisLoc);
    Changes = false;
    RefreshView();
}

void THistForm::btnUndoClick() {
    if (AskYesNo("Undo changes since last save?", "Undo All?")) {
        CopyLiveOver(ThisLoc);
        Changes = false;
    }
    // The grid is refreshed even when Undo is declined.
    RefreshView();
}

void THistForm::btnResendClick() {
    // The resend reads the working copy as it stands, unsaved. Without changes, nothing is sent.
    if (Changes && OHist) ReportResend(Resend(ThisLoc, *OHist));
}

void THistForm::btnSaveClick() {
    if (Changes) DoSave(ThisLoc);
    RefreshView();
}

bool THistForm::DoSave(uint8_t TL) {
    // With nothing changed or no working copy, the save counts as done, so the callers go on.
    if (!Changes || !OHist) return true;
    const std::string keptNow = RetryCopiesOfDamagedFiles(OSMRoot, ".");
    // The message about damaged files, if any, is added to every later message of this save,
    // whatever its outcome.
    const std::string kept = keptNow.empty() ? std::string() : " " + keptNow + ".";
    // A refusal stops the save before anything is written or any question about resending is
    // asked.
    if (const std::string refusal = SaveRefusal(); !refusal.empty()) {
        Inform(refusal + kept, "Save");
        return false;
    }
    // The corrections go out only with the save that keeps them: resent before a save that then
    // failed, they would stand in files for readings the history does not hold, and a retry
    // would send them again. The save clears their marks, so the resend reads them from a copy.
    std::unique_ptr<OSMHistoryBuffType> toResend;
    if (AskYesNo("Resend changes?", "Resend?"))
        toResend = std::make_unique<OSMHistoryBuffType>(*OHist);
    if (!SaveWorkingCopy(TL)) {
        Inform(std::string(toResend ? "Nothing was saved and nothing was resent"
                                    : "Nothing was saved") +
                   ": the profile or the history file could not be written (the reason is in "
                   "debug.txt). The corrections are still here, unsaved; save again once the "
                   "disk has room." +
                   kept,
               "Save");
        return false;
    }
    // On success, the damaged-file message is shown on its own.
    if (!keptNow.empty()) Inform(keptNow + ".", "Save");
    if (toResend) ReportResend(Resend(TL, *toResend));
    return true;
}

void THistForm::btnBackClick() {
    // Declining keeps the window open with its edits.
    if (Changes && !AskYesNo("Lose any unsaved changes?", "Changes?")) return;
    Changes = false;
    // The copy is released here, so the next opening allocates a fresh one.
    ReleaseWorkingCopy();
    CloseForm();
}
