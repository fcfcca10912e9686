// The valid map editor's controls, at the window positions its digit's bars are given in.
#include "editors/forms/vmedit.h"

#include "editors/kit/numberbox.h"
#include "editors/kit/pictureview.h"
#include "editors/kit/wiring.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A null name becomes an empty object name, which is used for the fixed captions. adjustSize after
// the move sizes the label to its text and its bold font, since only the position is given.
QLabel* AddLabel(QWidget* parent, const char* name, const char* text, int x, int y,
                 bool bold = false) {
    auto* l = NamedLabel(parent, name ? name : "", text);
    if (bold) SetBold(l);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Buttons get the given position and width with a fixed height of 27 pixels.
QPushButton* AddButton(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
    auto* b = NamedButton(parent, name, text);
    b->setGeometry(x, y, w, 27);
    return b;
}

} // namespace

// The controls are built at construction. FormBase receives the object name and the window title.
TVMForm::TVMForm(QWidget* parent) : FormBase("VMForm", "ValidMap Editor", parent) {
    Build();
}

void TVMForm::Build() {
    // A fixed size keeps every absolute position valid, including the digit view's origin that the
    // bars' window-pixel bounds depend on.
    setFixedSize(564, 573);
    Label1 = AddLabel(this, "Label1", "ValidMap Editor ", 150, 14, true);
    Label1->setStyleSheet("color: blue;");
    Label2 = AddLabel(this, "Label2", "for Character #", 290, 14);
    // Leaves room for the character number that EditValidMap writes into this label.
    Label2->setMinimumWidth(160);
    btnClear = AddButton(this, "btnClear", "Clear", 20, 10, 75);
    SetButtonColour(btnClear, "red", true);
    btnReset = AddButton(this, "btnReset", "Reset", 469, 10, 75);
    SetButtonColour(btnReset, "maroon", true);
    Label3 = AddLabel(this, "Label3", "Click on Segments to illuminate/extinguish", 160, 42);

    imgDigit = Named(new PictureView(this), "imgDigit");
    // This uses the same DigitLeft and DigitTop that DrawDigit subtracts and DigitClicked adds, so
    // painted bars and click areas line up.
    imgDigit->setGeometry(DigitLeft, DigitTop, DigitWidth, DigitHeight);
    imgDigit->setCursor(Qt::PointingHandCursor);
    // The bars are the digit's buttons.
    BindNamed(this, imgDigit, &PictureView::Clicked, "btnSegmentClick", &TVMForm::DigitClicked);

    AddLabel(this, nullptr, "In each pair below, the ", 12, 110);
    AddLabel(this, nullptr, "format is: ", 12, 130);
    AddLabel(this, nullptr, "(scan code) = char", 12, 150, true);
    AddLabel(this, nullptr, "Special Characters:", 372, 110, true);
    AddLabel(this, nullptr, "0=$ - optional leading char", 372, 132);
    AddLabel(this, nullptr, "0=.   - decimal point", 372, 152);
    AddLabel(this, nullptr, "255=(c) - Null Scan Char", 372, 172);

    AddLabel(this, nullptr, "Value:", 150, 325);
    edValue = Named(new QLineEdit(this), "edValue");
    MakeNumberBox(edValue, 3);
    edValue->setGeometry(200, 320, 50, 26);
    // The value is checked and taken only when the user leaves the box, in edValueExit.
    BindExit(this, edValue, &TVMForm::edValueExit);
    AddLabel(this, nullptr, "=Char:", 258, 325);
    edChar = Named(new QLineEdit("$", this), "edChar");
    // A pair maps a code to exactly one output character.
    edChar->setMaxLength(1);
    edChar->setGeometry(308, 320, 30, 26);
    btnAdd = AddButton(this, "btnAdd", "Add to ValidMap", 350, 320, 140);
    BindClick(this, btnAdd, &TVMForm::btnAddClick);

    AddLabel(this, nullptr, "Highlight Below and ", 150, 362);
    btnShow = AddButton(this, "btnShow", "Show", 300, 357, 75);
    BindClick(this, btnShow, &TVMForm::btnShowClick);

    mVM = Named(new QPlainTextEdit(this), "mVM");
    mVM->setGeometry(10, 395, 544, 128);
    mVM->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed("Monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    mVM->setFont(fixed);
    // A placeholder matching Clear's single pair. Init replaces it each time the window opens.
    mVM->setPlainText("0=$");
    // Filling() is true inside a FillingBoxes guard, so only the user's typing marks the memo as
    // changed.
    Bind(this, mVM, &QPlainTextEdit::textChanged, "Change", [this] {
        if (!Filling()) Changes = true;
    });

    btnBack = AddButton(this, "btnBack", "Back", 370, 535, 85);
    btnSave = AddButton(this, "btnSave", "Save", 465, 535, 85);
    // Uses the overridden Back, so the button gives the same pending-changes question.
    BindClick(this, btnBack, &TVMForm::Back);
    BindClick(this, btnSave, &TVMForm::btnSaveClick);
    BindClick(this, btnClear, &TVMForm::btnClearClick);
    BindClick(this, btnReset, &TVMForm::btnResetClick);
}
