/*
 * Edits one character's valid map as text in a memo, beside a seven-segment digit that shows and
 * sets a pattern code. EditValidMap copies the caller's character into the shared form's OChar,
 * and Init loads the memo from OChar's definition with its quotes removed. The buttons then move
 * pairs between the memo and the digit, value box and character box. Helpers such as FirstPair,
 * PairAtCaret and PlanAdd give offsets in UTF-8 bytes of MemoText, which SelectBytes turns into
 * QString positions. Changes tracks unsaved edits, and Save parses the memo back into OChar and
 * copies OChar to SaveTarget, which is set only while the opener's modal run lasts.
 */
#include "editors/forms/vmedit.h"

#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/kit/controls.h"
#include "editors/kit/pictureview.h"
#include "editors/vmeditrules.h"
#include "model/ocrxfer.h"
#include "model/validmap.h"
#include "model/zqmutils.h"
#include "support/zefstring.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

// The single editor window, created on the first EditValidMap and reused by later calls.
TVMForm* VMForm = nullptr;

namespace {

// Byte offsets in the memo's UTF-8 text to positions in its QString, and back.
int QtPosition(const std::string& text, std::size_t byte) {
    // Decodes the first `byte` bytes and counts their UTF-16 units, so "é=1" with byte 2 gives
    // position 1. The value of byte must not exceed text.size(), or substr throws
    // std::out_of_range.
    return static_cast<int>(QString::fromStdString(text.substr(0, byte)).size());
}

} // namespace

// The memo as UTF-8, the text that every byte offset in this form indexes.
std::string TVMForm::MemoText() const {
    return mVM->toPlainText().toStdString();
}

void TVMForm::PutMVM(const std::string& S) {
    {
        // While the guard is alive, Filling() is true, so the memo's textChanged handler does not
        // set Changes for this programmatic fill.
        const FillingBoxes filling(*this);
        mVM->setPlainText(QText(JoinLines(MemoLines(S))));
    }
    // Every fill counts as a change, so Init, which loads an unedited definition, has to clear
    // Changes afterwards.
    Changes = true;
}

// Both ends are converted separately, so multi-byte characters before or inside the range shift
// the Qt positions correctly.
void TVMForm::SelectBytes(std::size_t start, std::size_t length) {
    const std::string text = MemoText();
    QTextCursor cursor = mVM->textCursor();
    // Sets the anchor at the start, then moves the cursor with KeepAnchor so that the whole range
    // ends up selected.
    cursor.setPosition(QtPosition(text, start));
    cursor.setPosition(QtPosition(text, start + length), QTextCursor::KeepAnchor);
    mVM->setTextCursor(cursor);
}

void TVMForm::Init() {
    PutMVM(WithoutQuotes(OChar.OSMValidMapsDef));
    QTextCursor cursor = mVM->textCursor();
    // Puts the caret at position 1, or at 0 when the memo is empty, so the position never lies
    // past the end of the text.
    cursor.setPosition(std::min(1, static_cast<int>(mVM->toPlainText().size())));
    mVM->setTextCursor(cursor);
    // Selects the memo's first pair, so it is highlighted when the window opens.
    const TextRange first = FirstPair(MemoText());
    SelectBytes(first.Start, first.Length);
    // Undoes the Changes that PutMVM set, because the definition is still unedited at this point.
    Changes = false;
    ShowValue();
}

// Paints the window background colour, then each bar in red when its Bit is set in TheValue and in
// black otherwise.
void TVMForm::DrawDigit() {
    const QColor back = palette().color(QPalette::Window);
    Picture p =
        MakePicture(DigitWidth, DigitHeight,
                    Rgb{static_cast<uint8_t>(back.red()), static_cast<uint8_t>(back.green()),
                        static_cast<uint8_t>(back.blue())});
    for (const SegmentShape& s : DigitShapes()) {
        // Bar bounds are in window pixels, so subtracting the view's origin places them in the
        // picture: a bar at Left 200, Top 70 is drawn at 5, 8.
        const int x = s.Left - DigitLeft, y = s.Top - DigitTop;
        const Rgb colour = (TheValue & s.Bit) ? Rgb{255, 0, 0} : Rgb{0, 0, 0};
        FillRect(p, x, y, x + s.Width, y + s.Height, colour);
    }
    imgDigit->SetPicture(p);
}

void TVMForm::ShowValue() {
    // The digit always shows TheValue (bit 128 is no bar), so what is lit is what Add adds.
    DrawDigit();
    SetBoxText(edValue, N2S(TheValue));
    SetBoxText(edChar, std::string(1, TheChar));
}

// x and y are picture pixels, and adding the origin gives the window pixels that SegmentAt
// expects.
void TVMForm::DigitClicked(int x, int y) {
    const uint8_t bit = SegmentAt(x + DigitLeft, y + DigitTop);
    // A click off every bar yields 0 and is ignored.
    if (!bit) return;
    // XOR toggles only the clicked bar, so a second click on it turns it off again.
    TheValue ^= bit;
    DrawDigit();
    SetBoxText(edValue, N2S(TheValue));
}

void TVMForm::edValueExit() {
    // An accepted entry replaces TheValue and marks a change. A rejected one puts 0 in both the
    // box and TheValue without marking a change.
    if (const auto v = ValueBoxEntry(BoxText(edValue))) {
        TheValue = *v;
        Changes = true;
    } else {
        SetBoxText(edValue, "0");
        TheValue = 0;
    }
    DrawDigit();
}

// Finds the pair under the caret, selects it and loads its code and character into the digit and
// the boxes.
void TVMForm::btnShowClick() {
    const std::string text = MemoText();
    const int caret = mVM->textCursor().position();
    // Converts the caret's QString position to a byte offset, the inverse of QtPosition: with
    // "é=1" and the caret at 1, "é" is 2 bytes.
    const std::size_t byte = mVM->toPlainText().left(caret).toStdString().size();
    const TextRange pair = PairAtCaret(text, byte);
    SelectBytes(pair.Start, pair.Length);
    const ShownPair shown = ReadPair(text.substr(pair.Start, pair.Length));
    // A pair without a readable code stays selected but leaves the digit and boxes unchanged.
    if (!shown.Value) return; // no code to show
    TheValue = *shown.Value;
    TheChar = shown.Char;
    ShowValue();
}

// PlanAdd decides the outcome and builds the new memo text. Only Append and a confirmed Replace
// reach PutMVM.
void TVMForm::btnAddClick() {
    const AddPlan plan = PlanAdd(MemoText(), TheValue, BoxText(edChar));
    switch (plan.Outcome) {
    case AddOutcome::NoCharacter:
        return;
    // The existing pair is selected so that the user can see which one matches.
    case AddOutcome::AlreadyDefined:
        SelectBytes(plan.Existing.Start, plan.Existing.Length);
        Inform("That combination is already defined.");
        return;
    // MaxPairs is the most pairs a map can hold. Adding one more is refused, and the memo is left
    // unchanged.
    case AddOutcome::Full:
        Inform("A valid map holds at most " + N2S(MaxPairs) + " pairs.");
        return;
    // Cancelling the replace question leaves the memo as it was.
    case AddOutcome::Replace:
        if (!AskYesNo("Definition already exists for that value. Replace?",
                      "Definition Already Exists"))
            return;
        break;
    case AddOutcome::Append:
        break;
    }
    PutMVM(plan.Text);
    Changes = true;
}

// Asks for confirmation only when there are unsaved changes. It then leaves the lone "0=$" pair
// and puts the digit back to 0, while ShowValue rewrites the character box from TheChar unchanged.
void TVMForm::btnClearClick() {
    if (Changes && !AskYesNo("Lose Any changes?", "Changes?")) return;
    PutMVM("0=$");
    Changes = true;
    TheValue = 0;
    ShowValue();
}

// Reloads the definition that OChar holds, either as opened or as last saved, and puts the boxes
// back to 0 and "$".
void TVMForm::btnResetClick() {
    if (Changes && !AskYesNo("Lose any changes?", "Changes?")) return;
    PutMVM(WithoutQuotes(OChar.OSMValidMapsDef));
    SetBoxText(edValue, "0");
    SetBoxText(edChar, "$");
    TheValue = 0;
    DrawDigit();
    Changes = true;
}

// Does nothing without changes. It parses the memo into OChar's map and copies OChar over
// SaveTarget when one is set, and the window stays open.
void TVMForm::btnSaveClick() {
    if (!Changes) return;
    // Pairs the map cannot hold are dropped by the parser with a warning in the debug log.
    LoadOSMValidMap(OChar, DefinitionFromMemo(MemoText()));
    // The final true is passed to XferOSMChar, the same flag EditValidMap uses when it copies the
    // character in.
    if (SaveTarget) XferOSMChar(OChar, *SaveTarget, true);
    Changes = false;
}

// Declining the question keeps the window open with its edits.
void TVMForm::Back() {
    if (Changes && !AskYesNo("Lose your changes?", "Pending Changes")) return;
    Changes = false;
    CloseForm();
}

void EditValidMap(OSMCharacterType& Target, int CharNo) {
    if (!VMForm) VMForm = new TVMForm;
    // Clears OChar first, so nothing from the previous character is carried into this copy.
    InitOSMChar(VMForm->OChar, true);
    XferOSMChar(Target, VMForm->OChar, true);
    // The value and character are reset before Init, because Init's ShowValue displays them.
    VMForm->TheValue = 0;
    VMForm->TheChar = '$';
    VMForm->Label2->setText(QString::fromStdString("for character #" + N2S(CharNo)));
    // Save writes to the caller's character only during this modal run. Clearing SaveTarget after
    // ShowModal returns means later saves write nowhere.
    VMForm->SaveTarget = &Target;
    VMForm->Init();
    VMForm->ShowModal();
    VMForm->SaveTarget = nullptr;
}
