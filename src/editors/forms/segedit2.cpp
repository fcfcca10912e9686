/*
 * Runs the segments manager on a working copy of one character. EditSegments copies the character
 * out of the navigator's tree into a fresh OSMCharacterType, Init loads it into Edit, and the form
 * shows the segment grid, the selected segment's boxes and the segments drawn over the picture.
 * Typed values stay in the boxes until the selection moves, New or Insert runs, or Save stores
 * them. Save then copies the whole working character back into the navigator's. Edit.Changes is
 * set by box edits and Clear, Edit.CopyChanged by comment edits, and Save and Back clear both.
 */
#include "editors/forms/segedit2.h"

#include "editors/forms/commentform.h"
#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/kit/digitsonly.h"
#include "editors/kit/pictureview.h"
#include "editors/kit/wiring.h"
#include "editors/navigatorcopy.h"
#include "model/autocalc.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// Created by the first EditSegments call and reused afterwards.
TSEForm* SEForm = nullptr;

namespace {

using S = OSMSegmentType;
// Each entry ties a # button to the caption shown in the comment editor and to the member of the
// selected segment that it edits.
const CommentButton<S> CommentButtons[] = {
    {"btnHashComment", "Segment>Comments", &S::Comments},
    {"btnHashThresh", "Segment>SegThreshComments", &S::SegThreshComments},
    {"btnHashXY1", "Segment>XY1Comments", &S::XY1Comments},
    {"btnHashXY2", "Segment>XY2Comments", &S::XY2Comments},
};

} // namespace

TSEForm::TSEForm() : FormBase("SEForm", "Segments Manager") {
    BuildLayout();
    WatchBoxes();
    BindClick(this, btnNew, &TSEForm::btnNewClick);
    BindClick(this, btnIns, &TSEForm::btnInsClick);
    BindClick(this, btnDel, &TSEForm::btnDelClick);
    BindClick(this, btnClear, &TSEForm::btnClearClick);
    BindClick(this, btnReset, &TSEForm::btnResetClick);
    BindClick(this, btnSave, &TSEForm::btnSaveClick);
    BindClick(this, btnBack, &TSEForm::Back);
    // Grid row 0 is data row 1, hence the + 1; a click on the column header passes 0.
    BindNamed(this, sgSegs, &QTableWidget::cellClicked, "sgSegsSelection",
              [this](int row, int) { sgSegsSelection(row + 1); });
    BindNamed(this, sgSegs->horizontalHeader(), &QHeaderView::sectionClicked, "sgSegsSelection",
              [this] { sgSegsSelection(0); });
    BindCommentButtons(this, CommentButtons, &TSEForm::CommentClick);
}

void TSEForm::WatchBoxes() {
    // The value and corner boxes accept only digits.
    for (QLineEdit* e : {edValue, edX1, edY1, edX2, edY2})
        SetDigitsOnly(e);
    // When focus leaves a box, it is checked against that box's own maximum; only the corner boxes
    // redraw the overlay on acceptance.
    BindExit(this, edValue, [this] { BoxExit(edValue, MaxBitValue, false); });
    BindExit(this, edThresh, [this] { BoxExit(edThresh, MaxSegThresh, false); });
    BindExit(this, edX1, [this] { BoxExit(edX1, MaxX, true); });
    BindExit(this, edY1, [this] { BoxExit(edY1, MaxY, true); });
    BindExit(this, edX2, [this] { BoxExit(edX2, MaxX, true); });
    BindExit(this, edY2, [this] { BoxExit(edY2, MaxY, true); });
}

void TSEForm::BoxExit(QLineEdit* box, int max, bool coordinate) {
    // An accepted value stays only in the box and counts as a change; it reaches the segment when
    // the boxes are stored.
    if (AcceptBox(BoxText(box), max)) {
        Edit.Changes = true;
        if (coordinate) ShowSegment();
        return;
    }
    // A rejected value is replaced by the selected segment's stored value, not by the last value
    // the box accepted.
    const OSMSegmentType& g = Edit.TheChar.OSMSegments[Edit.ThisSeg];
    const SegmentBoxes stored = BoxesOf(g);
    const std::string& back = box == edValue    ? stored.Value
                              : box == edThresh ? stored.Thresh
                              : box == edX1     ? stored.X1
                              : box == edY1     ? stored.Y1
                              : box == edX2     ? stored.X2
                                                : stored.Y2;
    // Marked as filling, so the restore is not taken as a new edit.
    const FillingBoxes filling(*this);
    SetBoxText(box, back);
}

// The braced list fills SegmentBoxes in its member order, so this order must match that struct's.
SegmentBoxes TSEForm::Boxes() const {
    return {BoxText(edX1), BoxText(edY1),    BoxText(edX2),
            BoxText(edY2), BoxText(edValue), BoxText(edThresh)};
}

OSMCharacterType& TSEForm::NavigatorChar() const {
    // ThisLoc, ThisVal and ThisChar must name an existing character before this is called;
    // EditSegments sets them first.
    return Navigator::ORoot.OSMLocations[ThisLoc].OSMValues[ThisVal].OSMChars[ThisChar];
}

void TSEForm::Init(const OSMCharacterType& TheChar) {
    InitSegmentEdit(Edit, TheChar);
    // For an automatically laid out character, the value and corner boxes are disabled; the
    // threshold box stays editable either way.
    const bool byHand = !TheChar.AutoDefinition;
    for (QLineEdit* e : {edValue, edX1, edY1, edX2, edY2})
        e->setEnabled(byHand);
}

void TSEForm::Opening() {
    // Filled once per opening: a return from the comment editor or a question is no reason to
    // overwrite what the user typed.
    ShowSegments();
    ShowSegmentValues();
}

void TSEForm::ShowSegments() {
    const auto rows = GridRows(Edit.TheChar, Edit.Start);
    // SelectedRow is compared with r + 1, so it is a 1-based grid row.
    const int selected = SelectedRow(Edit);
    for (int r = 0; r < 16; ++r) {
        const bool isSelected = r + 1 == selected;
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem* item = sgSegs->item(r, c);
            // Cells are created on the first showing and reused after that.
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                sgSegs->setItem(r, c, item);
            }
            item->setText(QString::fromStdString(rows[r][c]));
            item->setForeground(isSelected ? Qt::blue : Qt::white);
            item->setBackground(isSelected ? Qt::yellow : Qt::black);
        }
    }
    // New and Insert are enabled or disabled together.
    const bool canAdd = CanAddSegment(Edit.TheChar);
    btnNew->setEnabled(canAdd);
    btnIns->setEnabled(canAdd);
    Label5->setText(QString("Segment Editor for Segment #%1").arg(Edit.ThisSeg));
}

void TSEForm::ShowSegmentValues() {
    const SegmentBoxes b = BoxesOf(Edit.TheChar.OSMSegments[Edit.ThisSeg]);
    {
        const FillingBoxes filling(*this);
        SetBoxText(edX1, b.X1);
        SetBoxText(edY1, b.Y1);
        SetBoxText(edX2, b.X2);
        SetBoxText(edY2, b.Y2);
        SetBoxText(edValue, b.Value);
        SetBoxText(edThresh, b.Thresh);
    }
    // The overlay is drawn from the box values just filled in.
    ShowSegment();
}

void TSEForm::ShowSegment() {
    Image1->ShowOverlay(Img, SegmentsOverlay(Edit, Boxes()));
}

void TSEForm::sgSegsSelection(int row) {
    // The boxes are stored into the old selection before SelectRow moves it; in the other order
    // the typing would land on the new segment or be lost.
    StoreSelected(Edit, Boxes());
    SelectRow(Edit, row);
    ShowSegments();
    ShowSegmentValues();
}

void TSEForm::btnNewClick() {
    // New and Insert move the selection, as a click on a row does: what was typed is stored.
    StoreSelected(Edit, Boxes());
    // When NewSegment refuses, nothing is redrawn and the stored boxes stay as they are.
    if (!NewSegment(Edit)) return;
    ShowSegmentValues();
    ShowSegments();
}

void TSEForm::btnInsClick() {
    StoreSelected(Edit, Boxes());
    if (!InsertSegment(Edit)) return;
    ShowSegmentValues();
    ShowSegments();
}

void TSEForm::btnDelClick() {
    // Nothing is stored first; ShowSegmentValues then reloads the boxes from the copy, dropping
    // any typing not yet stored.
    DeleteSegment(Edit);
    ShowSegmentValues();
    ShowSegments();
}

void TSEForm::btnClearClick() {
    {
        const FillingBoxes filling(*this);
        // Clear zeroes the corners and the value, but puts back the segment's stored threshold
        // rather than 0.
        for (QLineEdit* e : {edX1, edY1, edX2, edY2, edValue})
            SetBoxText(e, "0");
        SetBoxText(edThresh, std::to_string(Edit.TheChar.OSMSegments[Edit.ThisSeg].SegThresh));
    }
    // Only the boxes change; the segment keeps its values until they are stored.
    Edit.Changes = true;
    ShowSegments();
    ShowSegment();
}

void TSEForm::btnResetClick() {
    if (Edit.Pending() && !AskYesNo("Lose Your Changes?", "Pending Changes")) return;
    switch (AskResetScope("Do you wish to reset the Current Segment only, or All Segments?")) {
    case ResetScope::Current:
        // Current reloads the boxes from the working copy, dropping typing not yet stored; earlier
        // stored edits and the other segments stay.
        ShowSegmentValues();
        ShowSegments();
        Edit.Changes = false;
        break;
    case ResetScope::All: {
        const uint8_t selected = Edit.ThisSeg;
        // All rebuilds the working copy from the navigator's character, dropping every edit made
        // since the last Save.
        InitSegmentEdit(Edit, NavigatorChar());
        // The selection stays where it was while the reset list still has it.
        if (selected <= Edit.Start + Edit.TheChar.SegCnt - 1) Edit.ThisSeg = selected;
        ShowSegmentValues();
        ShowSegments();
        break;
    }
    case ResetScope::Cancel:
        break;
    }
}

void TSEForm::btnSaveClick() {
    if (Edit.Pending()) {
        // Only the selected segment's boxes need storing; the other segments were stored when the
        // selection left them.
        StoreBoxes(Boxes(), Edit.TheChar.OSMSegments[Edit.ThisSeg]);
        // The whole working character, comments included, is copied over the navigator's.
        XferOSMChar(Edit.TheChar, NavigatorChar(), true);
        Edit.Changes = false;
        Edit.CopyChanged = false;
    }
    // Save closes the window even when nothing was pending.
    CloseForm();
}

void TSEForm::Back() {
    if (Edit.Pending() && !AskYesNo("Lose any unsaved changes?", "Changes?")) return;
    Edit.Changes = false;
    Edit.CopyChanged = false;
    CloseForm();
}

void TSEForm::CommentClick(const CommentButton<OSMSegmentType>& c) {
    // The comment is edited in place in the working copy; a true result marks CopyChanged rather
    // than Changes, since no box changed.
    if (EditComment(c.Caption, Edit.TheChar.OSMSegments[Edit.ThisSeg].*c.Field))
        Edit.CopyChanged = true;
}

void EditSegments(uint8_t L, uint8_t V, uint8_t C) {
    if (!SEForm) SEForm = new TSEForm;
    TSEForm& w = *SEForm;
    w.ThisLoc = L;
    w.ThisVal = V;
    w.ThisChar = C;
    // inCopy refers into the navigator's tree, so the automatic layout below is written there at
    // once, before any Save.
    OSMCharacterType& inCopy = w.NavigatorChar();
    OSMCharacterType ch;
    // ch is initialised first and then receives the navigator's character.
    InitOSMChar(ch, true);
    XferOSMChar(inCopy, ch, true);
    if (ch.AutoDefinition) {
        // An automatically laid out character is always given 7 segments before AutoCalcOSM lays
        // them out.
        ch.SegCnt = 7;
        AutoCalcOSM(ch);
        XferOSMChar(ch, inCopy, true);
    }
    w.Init(ch);
    w.Label2->setText(QString("for Char #%1").arg(C));
    w.Label3->setText(QString("Char Thresh: %1").arg(ch.Thresh));
    w.Label4->setText(QString("SegCnt: %1").arg(ch.SegCnt));
    // The first segment is numbered 0 for a weighted character and 1 otherwise.
    w.Label5->setText(QString("Segment Editor for Segment #%1").arg(ch.Weighted ? 0 : 1));
    w.ShowModal();
}
