/*
 * Runs the navigator window that browses the navigator's working copy (Navigator::ORoot) by
 * location, value and character, and opens each level's properties and position windows.
 * Selections are 1-based indexes in Navigator::ThisLoc, ThisVal and ThisChar, with 0 meaning none.
 * Each Update method passes them through KeepSelection against the current count, rebuilds the
 * lists below, and enables only the buttons for levels that have entries. Save hands the copy to
 * SaveNavigatorCopy for the tree in use and reports the outcome. Back releases the copy.
 */
#include "editors/forms/gsettings2.h"

#include "editors/gsettings2logic.h"
#include "editors/kit/asker.h"
#include "editors/kit/wiring.h"
#include "editors/outputfilecheck.h"
#include "model/zqmutils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

TGSF2* GSF2 = nullptr;

namespace {

// The combo boxes show texts that are not among their items (the location's number without
// its padding, a value's name while the list is being rebuilt): editable, with a read-only
// line, so the user still only picks.
QComboBox* PickCombo(QWidget* parent, const char* name) {
    auto* c = Named(new QComboBox(parent), name);
    c->setEditable(true);
    c->lineEdit()->setReadOnly(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(200);
    return c;
}

// Signals are blocked, so refilling from code never runs the selection handlers.
void SetItems(QComboBox* combo, const QStringList& items) {
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
}

// The index is set only when in range. The edit text is then set on its own, so the box can show
// text that differs from the item.
void ShowText(QComboBox* combo, int index, const std::string& text) {
    const QSignalBlocker block(combo);
    if (index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
    combo->setEditText(QText(text));
}

void ClearText(QComboBox* combo) {
    const QSignalBlocker block(combo);
    combo->setEditText(QString());
}

// Counts are capped at the array limits, so loops over them never pass MaxValues or MaxChars
// entries. Entries are indexed from 1.
int ValueCount(const OSMLocationType& loc) {
    return std::min<int>(loc.ValuesCnt, MaxValues);
}

int CharCount(const OSMValueType& val) {
    return std::min<int>(val.CharsCnt, MaxChars);
}

} // namespace

TGSF2::TGSF2(QWidget* parent) : FormBase("GSF2", "Settings", parent) {
    Compose();
    ConnectHandlers();
    // Registers this window as the navigator refresh target; the destructor undoes this.
    SetNavigatorRefresh(this);
}

TGSF2::~TGSF2() {
    // Unregisters only if still registered to this window, and clears GSF2 itself, which
    // DestroyEditorForms relies on.
    if (TheNavigatorRefresh() == this) SetNavigatorRefresh(nullptr);
    if (GSF2 == this) GSF2 = nullptr;
}

void TGSF2::Compose() {
    auto* layout = new QVBoxLayout(this);
    Label2 = NamedLabel(this, "Label2", "Settings");
    Label2->setAlignment(Qt::AlignHCenter);
    SetTitleFont(Label2, 6);
    Label2->setStyleSheet("color: navy;");
    layout->addWidget(Label2);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto countRow = [&](QLabel*& caption, const char* captionName, const char* text,
                              QLabel*& count, const char* countName) {
        caption = NamedLabel(this, captionName, text);
        count = NamedLabel(this, countName, "0");
        grid->addWidget(caption, row, 0);
        grid->addWidget(count, row, 1);
        ++row;
    };
    const auto button = [this](const char* caption, const char* name) {
        return NamedButton(this, name, caption);
    };

    Label1 = NamedLabel(this, "Label1", "Global Settings:");
    SetBold(Label1);
    btnGProp = button("Properties", "btnGProp");
    SetButtonColour(btnGProp, "blue", true);
    btnGAdj = button("Adjust Positions", "btnGAdj");
    SetButtonColour(btnGAdj, "green", true);
    grid->addWidget(Label1, row, 0);
    grid->addWidget(btnGProp, row, 2);
    grid->addWidget(btnGAdj, row, 3);
    ++row;

    countRow(Label3, "Label3", "Locations Count:", lLocCnt, "lLocCnt");
    Label4 = NamedLabel(this, "Label4", "Location:");
    SetBold(Label4);
    cbLoc = PickCombo(this, "cbLoc");
    btnLProp = button("Properties", "btnLProp");
    grid->addWidget(Label4, row, 0);
    grid->addWidget(cbLoc, row, 1);
    grid->addWidget(btnLProp, row, 2);
    ++row;

    countRow(Label5, "Label5", "Values Count:", lValCnt, "lValCnt");
    Label6 = NamedLabel(this, "Label6", "Value:");
    SetBold(Label6);
    cbVal = PickCombo(this, "cbVal");
    btnVProp = button("Properties", "btnVProp");
    btnVAdj = button("Adjust Position", "btnVAdj");
    grid->addWidget(Label6, row, 0);
    grid->addWidget(cbVal, row, 1);
    grid->addWidget(btnVProp, row, 2);
    grid->addWidget(btnVAdj, row, 3);
    ++row;

    countRow(Label7, "Label7", "Characters Count:", lCharCnt, "lCharCnt");
    Label8 = NamedLabel(this, "Label8", "Character:");
    SetBold(Label8);
    cbChar = PickCombo(this, "cbChar");
    // Starts disabled; the Update methods switch the character row on when a value has characters.
    cbChar->setEnabled(false);
    btnCProp = button("Properties", "btnCProp");
    btnCAdj = button("Adjust Position", "btnCAdj");
    grid->addWidget(Label8, row, 0);
    grid->addWidget(cbChar, row, 1);
    grid->addWidget(btnCProp, row, 2);
    grid->addWidget(btnCAdj, row, 3);
    ++row;

    countRow(Label9, "Label9", "Segments Count:", lSegCnt, "lSegCnt");
    btnSProp = button("Segments Properties", "btnSProp");
    // The segments button spans columns 2 and 3.
    grid->addWidget(btnSProp, row, 2, 1, 2);
    ++row;
    layout->addLayout(grid);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    btnBack = button("Back", "btnBack");
    btnSave = button("Save", "btnSave");
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnSave);
    layout->addLayout(buttons);
}

void TGSF2::ConnectHandlers() {
    BindClick(this, btnGProp, &TGSF2::btnGPropClick);
    BindClick(this, btnGAdj, &TGSF2::btnGAdjClick);
    BindClick(this, btnLProp, &TGSF2::btnLPropClick);
    BindClick(this, btnVProp, &TGSF2::btnVPropClick);
    BindClick(this, btnVAdj, &TGSF2::btnVAdjClick);
    BindClick(this, btnCProp, &TGSF2::btnCPropClick);
    BindClick(this, btnCAdj, &TGSF2::btnCAdjClick);
    BindClick(this, btnSProp, &TGSF2::btnSPropClick);
    BindClick(this, btnBack, &TGSF2::Back);
    BindClick(this, btnSave, &TGSF2::btnSaveClick);
    // Only the user's pick: the lists are filled from code without running these.
    BindSelect(this, cbLoc, &TGSF2::cbLocSelectSelect);
    BindSelect(this, cbVal, &TGSF2::cbValSelect);
    BindSelect(this, cbChar, &TGSF2::cbCharSelect);
}

void TGSF2::GInit() {
    // The selections are reset only on the first opening of the run. Later openings keep the last
    // location, value and character, checked against the fresh copy below.
    if (!Navigator::Initialized) {
        Navigator::Initialized = true;
        Navigator::ThisLoc = 0;
        Navigator::ThisVal = 0;
        Navigator::ThisChar = 0;
        Navigator::Changes = false;
    }
    // Every opening shows the fresh copy: a profile reloaded since the last opening, or one
    // whose locations were edited, must not be browsed through the lists of an older one.
    UpdateLocName();
    UpdateBelowLoc();
    repaint();
}

void TGSF2::UpdateLocList() {
    const OSMRootType& R = Navigator::ORoot;
    QStringList items;
    // One item per location from 1 up to LocationsCnt, capped at MaxLocations.
    for (int i = 1; i <= std::min<int>(R.LocationsCnt, MaxLocations); ++i)
        items << QText(NavigatorListItem(i, R.OSMLocations[i].Name));
    QStringList shown;
    for (int i = 0; i < cbLoc->count(); ++i)
        shown << cbLoc->itemText(i);
    // The list is replaced only when its texts differ, so an unchanged list is not refilled.
    if (shown != items) SetItems(cbLoc, items);
    lLocCnt->setText(QString::number(items.size()));
}

void TGSF2::UpdateLocName() {
    // The locations window's Save comes here after adding, renaming or deleting locations.
    UpdateLocList();
    const OSMRootType& R = Navigator::ORoot;
    Navigator::ThisLoc =
        KeepSelection(Navigator::ThisLoc, std::min<int>(R.LocationsCnt, MaxLocations));
    const bool any = Navigator::ThisLoc != 0;
    cbLoc->setEnabled(any);
    btnLProp->setEnabled(any);
    if (!any) {
        ClearText(cbLoc);
        return;
    }
    // The item index is ThisLoc-1 because the list starts at location 1. The shown text comes from
    // LocationComboText rather than from the item.
    ShowText(cbLoc, Navigator::ThisLoc - 1,
             LocationComboText(Navigator::ThisLoc, R.OSMLocations[Navigator::ThisLoc].Name));
}

void TGSF2::UpdateValName() {
    // Shows nothing when there is no location, no value, or a value beyond the capped count.
    if (Navigator::ThisLoc == 0 || Navigator::ThisVal == 0) return;
    const OSMLocationType& loc = Navigator::ORoot.OSMLocations[Navigator::ThisLoc];
    if (Navigator::ThisVal > ValueCount(loc)) return;
    ShowText(cbVal, Navigator::ThisVal - 1,
             NavigatorListItem(Navigator::ThisVal, loc.OSMValues[Navigator::ThisVal].Name));
}

void TGSF2::UpdateCharName() {
    if (Navigator::ThisChar == 0) return;
    ShowText(cbChar, Navigator::ThisChar - 1, CharacterItem(Navigator::ThisChar));
}

void TGSF2::UpdateBelowLoc() {
    const OSMRootType& R = Navigator::ORoot;
    Navigator::ThisLoc =
        KeepSelection(Navigator::ThisLoc, std::min<int>(R.LocationsCnt, MaxLocations));
    // With no location, every lower level is switched off and emptied, and its selection is set to
    // 0.
    if (Navigator::ThisLoc == 0) {
        TurnOffVal();
        TurnOffChar();
        TurnOffSeg();
        SetItems(cbVal, {});
        ClearText(cbVal);
        SetItems(cbChar, {});
        ClearText(cbChar);
        Navigator::ThisVal = 0;
        Navigator::ThisChar = 0;
        return;
    }
    const OSMLocationType& loc = R.OSMLocations[Navigator::ThisLoc];
    const int count = ValueCount(loc);
    Navigator::ThisVal = KeepSelection(Navigator::ThisVal, count);
    lValCnt->setText(QString::number(count));
    if (count > 0) {
        TurnOnVal();
    } else {
        TurnOffVal();
        TurnOffChar();
        TurnOffSeg();
    }
    QStringList items;
    for (int v = 1; v <= count; ++v)
        items << QText(NavigatorListItem(v, loc.OSMValues[v].Name));
    SetItems(cbVal, items);
    // The text is cleared after refilling, and UpdateValName below shows the selected value again
    // when there are values.
    ClearText(cbVal);
    if (count > 0) {
        // false: also rebuild the character list.
        UpdateBelowVal(false);
        UpdateValName();
    } else {
        SetItems(cbChar, {});
        ClearText(cbChar);
        Navigator::ThisChar = 0;
    }
}

// IO true skips rebuilding the character list, so a character pick updates only counts, buttons
// and the segment label.
void TGSF2::UpdateBelowVal(bool IO) {
    if (Navigator::ThisLoc == 0) return;
    const OSMLocationType& loc = Navigator::ORoot.OSMLocations[Navigator::ThisLoc];
    Navigator::ThisVal = KeepSelection(Navigator::ThisVal, ValueCount(loc));
    if (Navigator::ThisVal == 0) return;
    const OSMValueType& val = loc.OSMValues[Navigator::ThisVal];
    const int count = CharCount(val);
    Navigator::ThisChar = KeepSelection(Navigator::ThisChar, count);
    lCharCnt->setText(QString::number(count));
    if (count > 0) {
        // The segment count shown is that of the currently selected character.
        const int segCnt = val.OSMChars[Navigator::ThisChar].SegCnt;
        lSegCnt->setText(QString::number(segCnt));
        TurnOnChar();
        if (segCnt > 0)
            TurnOnSeg();
        else
            TurnOffSeg();
    } else {
        // Without characters, the value's Adjust Position button is disabled too, while the value
        // box and its Properties button stay as they were.
        btnVAdj->setEnabled(false);
        TurnOffChar();
        TurnOffSeg();
    }
    if (IO) return;
    QStringList items;
    for (int c = 1; c <= count; ++c)
        items << QText(CharacterItem(c));
    SetItems(cbChar, items);
    if (count > 0)
        UpdateCharName();
    else
        ClearText(cbChar);
}

void TGSF2::ChangeVal(bool NC) {
    cbVal->setEnabled(NC);
    btnVProp->setEnabled(NC);
    btnVAdj->setEnabled(NC);
}

void TGSF2::TurnOffVal() {
    ChangeVal(false);
    lValCnt->setText("0");
}

void TGSF2::ChangeChar(bool NC) {
    cbChar->setEnabled(NC);
    btnCProp->setEnabled(NC);
    btnCAdj->setEnabled(NC);
    btnSProp->setEnabled(NC);
}

void TGSF2::TurnOffChar() {
    ChangeChar(false);
    lCharCnt->setText("0");
}

// ChangeChar and ChangeSeg both set btnSProp and btnCAdj. Because UpdateBelowVal applies the
// segment state after the character state, a character with 0 segments leaves both buttons off.
void TGSF2::ChangeSeg(bool NC) {
    btnSProp->setEnabled(NC);
    btnCAdj->setEnabled(NC);
}

void TGSF2::TurnOffSeg() {
    lSegCnt->setText("0");
    ChangeSeg(false);
}

void TGSF2::cbLocSelectSelect(int index) {
    // The combo index is 0-based. Picking a location moves value and character back to the first
    // entries and marks Navigator::Changes, even though only the selection moved.
    Navigator::ThisLoc = static_cast<uint8_t>(index + 1);
    Navigator::ThisVal = 1;
    Navigator::ThisChar = 1;
    UpdateLocName();
    UpdateBelowLoc();
    Navigator::Changes = true;
}

void TGSF2::cbValSelect(int index) {
    Navigator::ThisVal = static_cast<uint8_t>(index + 1);
    Navigator::ThisChar = 1;
    UpdateValName();
    // UpdateBelowLoc rather than UpdateBelowVal, so the value list and the character list are both
    // rebuilt for the new value.
    UpdateBelowLoc();
    Navigator::Changes = true;
}

void TGSF2::cbCharSelect(int index) {
    Navigator::ThisChar = static_cast<uint8_t>(index + 1);
    Navigator::Changes = true;
    // true: the character list stays as built, and only counts and buttons follow the new
    // character.
    UpdateBelowVal(true);
}

void TGSF2::btnSaveClick() {
    // Nothing is written while the copy is unchanged.
    if (Navigator::Changes) DoSave();
}

void TGSF2::DoSave() {
    // Taken before saving, because a successful save may leave the copy and OSMRoot no longer
    // different.
    const bool movesLines = ChangesWhereLinesGo(Navigator::ORoot, OSMRoot);
    const NavigatorSaveResult result = SaveNavigatorCopy(Navigator::ORoot, OSMRoot, ".");
    switch (result.Outcome) {
    case NavigatorSave::Saved:
        Navigator::Changes = false;
        // A saved result shows a message only when it carries one.
        if (!result.Message.empty()) Inform(result.Message, "Settings saved");
        break;
    case NavigatorSave::Refused:
        Inform(result.Message, "Settings not saved");
        // Refused returns before the output-file check, since nothing new was put in use.
        return;
    case NavigatorSave::NotWritten:
        // Changes stays set: the file still lacks what is in use, and Back asks before leaving.
        Inform(result.Message, "Profile not written");
        break;
    }
    // The settings just put in use save the next picture's lines.
    if (!movesLines) return;
    // Lists the locations whose output files are refused under the new settings; an empty text
    // shows nothing.
    const std::string refused = RefusedOutputFilesText(Navigator::ORoot, ".", AbsSecondsNow());
    if (!refused.empty()) Inform(refused, "Output File");
}

void TGSF2::Back() {
    // Declining keeps the window open with its changes.
    if (Navigator::Changes && !AskYesNo("Lose any unsaved changes?", "Changes?")) return;
    // Releasing the copy: a reset tree, whose records stay reachable until the next opening
    // replaces it.
    InitOSMRoot(Navigator::ORoot, true);
    Navigator::Changes = false;
    CloseForm();
}
