/*
 * Edits locations on the window's own copy, LORoot. OpenLocations refills that copy from a tree at
 * each opening, pairs each location with its place in Locations::Origin, makes the window once and
 * shows it modally. EditLoc shows location ThisLoc in the boxes and rebuilds the list and grid
 * through ToteBoard, while Gather writes the boxes back into that location. Save hands the copy,
 * Navigator::ORoot and Origin to SaveLocations and then refreshes the navigator. Changes is shared
 * by every handler: it marks unsaved edits, and the user is asked before any step that would drop
 * them.
 */
#include "editors/forms/locationsmanager.h"

#include "editors/forms/commentform.h"
#include "editors/forms/outputdefseditor.h"
#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/kit/wiring.h"
#include "editors/locationsmanagerlogic.h"
#include "editors/navigatorcopy.h"
#include "editors/outputfilecheck.h"
#include "model/ocrxfer.h"
#include "model/profilekeywords.h"
#include "model/zqmutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// The one window, made at the first opening. The destructor clears this pointer only while it
// still points at that window.
TLocationsForm* LocationsForm = nullptr;

using Locations::Changes;
using Locations::LORoot;
using Locations::ThisLoc;

namespace {

// The location the boxes show. Locations are numbered from 1, so every loop here runs from 1 to
// Count().
OSMLocationType& Shown() {
    return LORoot.OSMLocations[ThisLoc];
}

// The number of locations in use, capped at MaxLocations so that no loop or grid row goes past the
// table's size.
int Count() {
    return std::min<int>(LORoot.LocationsCnt, MaxLocations);
}

// A "#" opens the comment block of its setting's line, as the keyword table names it.
using L = OSMLocationType;
// Each entry gives a button's name, the caption of its comment window and the location field
// holding that comment. BindCommentButtons routes every entry to CommentClick.
const CommentButton<L> CommentButtons[] = {
    {"btnHashLocName", "Location:NameComments", CommentOf<L>("Location")},
    {"btnHashOutputFile", "Location:OutputFileNameComments", CommentOf<L>("OutputFile")},
    {"btnHashOutputDef", "Location:OutputDefinitionComments", CommentOf<L>("Output")},
    {"btnHashEC", "Location:ShowErrorCorrectionComments", CommentOf<L>("ShowEC")},
};

} // namespace

TLocationsForm::TLocationsForm(QWidget* parent)
    : FormBase("LocationsForm", "Location Properties", parent) {
    Compose();
    ConnectHandlers();
}

void TLocationsForm::Compose() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* title = new QLabel("Location Properties", this);
    title->setStyleSheet("font-weight: bold; color: navy;");
    left->addWidget(title);

    auto* grid = new QGridLayout;
    cbLocation = Named(new QComboBox(this), "cbLocation");
    // The read-only edit text lets ShowLocationText show the location's name even when ThisLoc has
    // no entry in the list.
    cbLocation->setEditable(true);
    cbLocation->lineEdit()->setReadOnly(true);
    cbLocation->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(new QLabel("Location:", this), 0, 0);
    grid->addWidget(cbLocation, 0, 1);

    edLocName = Named(new QLineEdit(this), "edLocName");
    edLocName->setMaxLength(255);
    btnHashLocName = HashButton(this, "btnHashLocName");
    grid->addWidget(new QLabel("Location Name:", this), 1, 0);
    grid->addWidget(edLocName, 1, 1);
    grid->addWidget(btnHashLocName, 1, 3);

    edOutputFile = Named(new QLineEdit(this), "edOutputFile");
    edOutputFile->setMaxLength(255);
    btnHashOutputFile = HashButton(this, "btnHashOutputFile");
    grid->addWidget(new QLabel("Output File:", this), 2, 0);
    grid->addWidget(edOutputFile, 2, 1);
    grid->addWidget(btnHashOutputFile, 2, 3);

    edOutputDef = Named(new QLineEdit(this), "edOutputDef");
    edOutputDef->setMaxLength(255);
    btnEdit = NamedButton(this, "btnEdit", "Edit");
    btnHashOutputDef = HashButton(this, "btnHashOutputDef");
    grid->addWidget(new QLabel("Output Def:", this), 3, 0);
    grid->addWidget(edOutputDef, 3, 1);
    grid->addWidget(btnEdit, 3, 2);
    grid->addWidget(btnHashOutputDef, 3, 3);

    cbCGIBIN = NamedCheck(this, "cbCGIBIN", "Report via CGI-BIN:");
    btnHashCGIBIN = HashButton(this, "btnHashCGIBIN");
    grid->addWidget(cbCGIBIN, 4, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(btnHashCGIBIN, 4, 3);

    cbEC = NamedCheck(this, "cbEC", "Indicate when Error Correction is Used:");
    btnHashEC = HashButton(this, "btnHashEC");
    grid->addWidget(cbEC, 5, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(btnHashEC, 5, 3);
    grid->setColumnStretch(1, 1);
    left->addLayout(grid);
    left->addStretch();

    auto* commands = new QHBoxLayout;
    btnClear = NamedButton(this, "btnClear", "Clear");
    SetButtonColour(btnClear, "red", true);
    btnReset = NamedButton(this, "btnReset", "RESET");
    SetButtonColour(btnReset, "maroon", true);
    btnNew = NamedButton(this, "btnNew", "New");
    btnDelete = NamedButton(this, "btnDelete", "Delete");
    btnBack = NamedButton(this, "btnBack", "Back");
    btnSave = NamedButton(this, "btnSave", "Save");
    for (QPushButton* b : {btnClear, btnReset, btnNew, btnDelete})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(btnBack);
    commands->addWidget(btnSave);
    left->addLayout(commands);
    layout->addLayout(left, 1);

    // One row for every possible location, filled by ToteBoard; it is only for viewing.
    sgLocs = Named(new QTableWidget(MaxLocations, 2, this), "sgLocs");
    sgLocs->setHorizontalHeaderLabels({"Locations:", ""});
    sgLocs->verticalHeader()->hide();
    sgLocs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgLocs->setSelectionMode(QAbstractItemView::NoSelection);
    sgLocs->setFocusPolicy(Qt::NoFocus);
    sgLocs->setColumnWidth(0, 90);
    sgLocs->horizontalHeader()->setStretchLastSection(true);
    sgLocs->setStyleSheet("QTableWidget { background: #202020; color: white; }"
                          "QHeaderView::section { background: blue; color: yellow;"
                          " font-weight: bold; }");
    sgLocs->setMinimumWidth(240);
    layout->addWidget(sgLocs);
    resize(760, 300);
}

void TLocationsForm::ConnectHandlers() {
    BindClick(this, btnSave, &TLocationsForm::Save);
    BindClick(this, btnBack, &TLocationsForm::Back);
    BindClick(this, btnEdit, &TLocationsForm::btnEditClick);
    BindClick(this, btnNew, &TLocationsForm::btnNewClick);
    BindClick(this, btnDelete, &TLocationsForm::btnDeleteClick);
    BindClick(this, btnClear, &TLocationsForm::btnClearClick);
    BindClick(this, btnReset, &TLocationsForm::btnResetClick);
    BindSelect(this, cbLocation, &TLocationsForm::cbLocationSelect);
    BindExit(this, edLocName, &TLocationsForm::edLocNameExit);
    BindExit(this, edOutputFile, &TLocationsForm::edOutputFileExit);
    // A definition typed into its box and a ticked box are changes as much as a new name.
    Bind(this, edOutputDef, &QLineEdit::textEdited, "Change", [] { Changes = true; });
    BindClick(this, cbEC, [] { Changes = true; });
    BindCommentButtons(this, CommentButtons, &TLocationsForm::CommentClick);
}

// Moves to location 1 and makes sure the navigator tree's first location counts at least one value
// before showing it.
void TLocationsForm::Init() {
    Changes = false;
    ThisLoc = 1;
    ToteBoard();
    OSMLocationType& first = Navigator::ORoot.OSMLocations[1];
    if (first.ValuesCnt == 0) first.ValuesCnt = 1;
    EditLoc();
}

void TLocationsForm::ToteBoard() {
    // Rebuilt at every showing: a location made or deleted here must be reachable in the list
    // and shown in the grid at once.
    const QSignalBlocker block(cbLocation);
    cbLocation->clear();
    // All MaxLocations rows are written, so rows past Count() are blanked. For example, after
    // deleting the third of three locations, row 3 comes out empty.
    for (int i = 1; i <= MaxLocations; ++i) {
        const bool used = i <= Count();
        const QString name = used ? QText(LORoot.OSMLocations[i].Name) : QString();
        if (used) cbLocation->addItem(name);
        sgLocs->setItem(i - 1, 0, new QTableWidgetItem(used ? "#" + QString::number(i) : ""));
        sgLocs->setItem(i - 1, 1, new QTableWidgetItem(name));
    }
}

void TLocationsForm::ShowLocationText() {
    // Setting the index and the text must not reach cbLocationSelect, which would ask about
    // changes and switch locations.
    const QSignalBlocker block(cbLocation);
    // The list is 0-based and locations are 1-based, so location 2 is entry 1.
    if (ThisLoc >= 1 && ThisLoc <= cbLocation->count()) cbLocation->setCurrentIndex(ThisLoc - 1);
    cbLocation->setEditText(QText(Shown().Name));
}

void TLocationsForm::EditLoc() {
    const FillingBoxes filling(*this);
    ToteBoard();
    const OSMLocationType& loc = Shown();
    SetBoxText(edLocName, loc.Name);
    SetBoxText(edOutputFile, loc.OutputFileName);
    SetBoxText(edOutputDef, loc.OutputDefinition);
    edOutputDef->setCursorPosition(0); // a long definition shows from its start
    ShowLocationText();
    cbEC->setChecked(loc.ShowEC);
    // New is offered only while there is room for another location.
    btnNew->setEnabled(Count() < MaxLocations);
    // The boxes now match the copy, so nothing is pending.
    Changes = false;
}

// Gathers first, so the shown location's edits reach LORoot before the switch. LN is clamped to
// 1..MaxLocations, so 0 shows location 1. The new location then counts at least one value, and the
// navigator is moved to it.
void TLocationsForm::EditLoc(int LN) {
    Gather();
    ThisLoc = static_cast<uint8_t>(std::clamp(LN, 1, MaxLocations));
    EditLoc();
    if (Shown().ValuesCnt == 0) Shown().ValuesCnt = 1;
    Changes = false;
    Navigator::ThisLoc = ThisLoc;
    if (auto* n = TheNavigatorRefresh()) n->UpdateLocName();
}

void TLocationsForm::Gather() {
    OSMLocationType& loc = Shown();
    loc.Name = BoxText(edLocName);
    loc.OutputFileName = BoxText(edOutputFile);
    loc.OutputDefinition = BoxText(edOutputDef);
    loc.ShowEC = cbEC->isChecked();
}

// An empty box over an empty stored name is left alone. A name CheckLocationName refuses is
// replaced by the stored one. An accepted name goes only to the grid here; it reaches LORoot at
// the next Gather.
void TLocationsForm::edLocNameExit() {
    const std::string name = BoxText(edLocName);
    const std::string stored = Shown().Name;
    if (name.empty() && stored.empty()) return; // a new location not named yet
    const NameCheck check = CheckLocationName(LORoot, ThisLoc, name);
    if (!check.Accepted) {
        SetBoxText(edLocName, stored);
        if (!check.Message.empty()) Inform(check.Message, "Location Name");
        return;
    }
    if (QTableWidgetItem* cell = sgLocs->item(ThisLoc - 1, 1)) cell->setText(QText(name));
    Changes = true;
}

// An emptied output file box silently gets the stored file name back.
void TLocationsForm::edOutputFileExit() {
    if (BoxText(edOutputFile).empty()) {
        SetBoxText(edOutputFile, Shown().OutputFileName);
        return;
    }
    Changes = true;
}

// Changes is set even if the editor is cancelled. The box takes the edited definition only when
// EditOutputDefinition returns true.
void TLocationsForm::btnEditClick() {
    Gather();
    std::string definition = BoxText(edOutputDef);
    Changes = true;
    if (EditOutputDefinition(BoxText(edLocName), definition)) SetBoxText(edOutputDef, definition);
}

// Does nothing while Changes is false, so an unchanged window writes nothing.
void TLocationsForm::Save() {
    if (!Changes) return;
    Gather();
    // Every location needs an initial: its values' names, and every reference to them, end
    // with it.
    for (int i = 1; i <= Count(); ++i)
        if (LORoot.OSMLocations[i].Name.empty()) {
            Inform("Location #" + std::to_string(i) +
                       " has no name: give it one before saving (its first letter ends the "
                       "names of its values).",
                   "Location Name");
            return;
        }
    const std::vector<std::string> readElsewhere =
        SaveLocations(LORoot, Navigator::ORoot, Locations::Origin);
    // The boxes show what was saved: left with the old references, they would bring them back
    // at the next Gather.
    EditLoc();
    Changes = false;
    Navigator::ThisLoc = ThisLoc;
    if (auto* n = TheNavigatorRefresh()) {
        n->UpdateLocName();
        n->UpdateBelowLoc();
    }
    // The texts SaveLocations returns are shown together in one message, separated by blank lines.
    if (!readElsewhere.empty()) {
        std::string text = readElsewhere.front();
        for (std::size_t i = 1; i < readElsewhere.size(); ++i)
            text += "\n\n" + readElsewhere[i];
        Inform(text, "Value Names");
    }
    // Output file names in the saved tree are checked against the current directory and the
    // present time. The resulting text is shown only if it is non-empty.
    const std::string refused = RefusedOutputFilesText(Navigator::ORoot, ".", AbsSecondsNow());
    if (!refused.empty()) Inform(refused, "Output File");
}

// The new location is appended at LocationsCnt + 1 with 0 recorded as its origin. EditLoc(int)
// gathers the shown location first and then clears Changes. Restoring the earlier value keeps
// those edits marked as unsaved.
void TLocationsForm::btnNewClick() {
    if (Count() >= MaxLocations) return;
    // Unsaved entries of the shown location stay unsaved: the new location does not drop them.
    const bool pending = Changes;
    ++LORoot.LocationsCnt;
    Locations::Origin[LORoot.LocationsCnt] = 0;
    EditLoc(LORoot.LocationsCnt);
    Changes = pending;
}

void TLocationsForm::btnDeleteClick() {
    if (Changes && !AskYesNo("Lose any unsaved changes?", "Changes?")) return;
    if (!AskYesNo("Delete this location?", "Delete?")) return;
    DeleteLocation(LORoot, Locations::Origin, ThisLoc);
    // When ThisLoc is now past the end, the last location is shown, or 1 when none remain. For
    // example, deleting location 3 of 3 shows location 2. The deletion itself is an unsaved
    // change.
    if (Count() < ThisLoc) ThisLoc = static_cast<uint8_t>(std::max(Count(), 1));
    EditLoc();
    Changes = true;
}

// Clears the shown location only, after the user agrees to lose any pending edits.
void TLocationsForm::btnClearClick() {
    if (Changes && !AskYesNo("Lose any unsaved changes?", "Changes?")) return;
    Changes = false;
    ClearLocation(LORoot, ThisLoc);
    EditLoc();
}

void TLocationsForm::btnResetClick() {
    if (Changes && !AskYesNo("Lose Your Changes?", "Pending Changes")) return;
    // After All, ThisLoc is clamped, since the reset may leave fewer locations. Cancel changes
    // nothing, though EditLoc still re-shows the boxes.
    switch (AskResetScope("Do you wish to reset the Current Location only, or All Locations?")) {
    case ResetScope::All:
        Changes = false;
        ResetAllLocations(LORoot, Navigator::ORoot, Locations::Origin);
        ThisLoc = static_cast<uint8_t>(std::clamp<int>(ThisLoc, 1, std::max(Count(), 1)));
        break;
    case ResetScope::Current:
        Changes = false;
        ResetCurrentLocation(LORoot, Navigator::ORoot, Locations::Origin, ThisLoc);
        break;
    case ResetScope::Cancel:
        break;
    }
    EditLoc();
}

// When the user keeps the pending edits, the list goes back to the shown location's name rather
// than the refused choice.
void TLocationsForm::cbLocationSelect(int index) {
    if (Changes && !AskYesNo("Lose Your Changes?", "Pending Changes")) {
        ShowLocationText();
        return;
    }
    Changes = false;
    EditLoc(index + 1);
}

// Leaving clears LORoot, so nothing edited here reaches the tree without Save.
void TLocationsForm::Back() {
    if (Changes && !AskYesNo("Lose your changes?", "Pending Changes")) return;
    Changes = false;
    InitOSMRoot(LORoot, true); // the copy is released; the next opening fills it again
    CloseForm();
}

// c.Field is a pointer to a member, so the comment is edited in place in the shown location of
// LORoot.
void TLocationsForm::CommentClick(const CommentButton<OSMLocationType>& c) {
    // Opening the comment marks the window changed, and so does its Save.
    Changes = true;
    if (EditComment(c.Caption, Shown().*c.Field)) Changes = true;
}

TLocationsForm::~TLocationsForm() {
    if (LocationsForm == this) LocationsForm = nullptr;
}

// The copy is made afresh at every opening. Init runs only at the first opening of a run. A loc of
// 0 shows location 1.
void OpenLocations(const OSMRootType& tree, uint8_t loc) {
    InitOSMRoot(LORoot, true);
    XferOSM(tree, LORoot, true);
    OriginsAsPlaces(Locations::Origin, LORoot.LocationsCnt);
    if (!LocationsForm) LocationsForm = new TLocationsForm;
    if (!Locations::Initialized) {
        LocationsForm->Init();
        Locations::Initialized = true;
    }
    ThisLoc = std::max<uint8_t>(loc, 1);
    LocationsForm->EditLoc();
    LocationsForm->ShowModal();
}
