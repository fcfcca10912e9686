// The character settings window's controls and what each one runs.
#include "editors/forms/charsettings.h"

#include "editors/kit/boxes.h"
#include "editors/kit/numberbox.h"
#include "editors/kit/wiring.h"
#include "model/profilekeywords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A box for a number of at most `digits` digits, with a sign when `signs`, and a fixed width of
// 70.
QLineEdit* NumberBox(QWidget* parent, const char* name, int digits, bool signs = false) {
    auto* box = Named(new QLineEdit(parent), name);
    MakeNumberBox(box, digits, signs);
    box->setFixedWidth(70);
    return box;
}

// Captions are right-aligned so they sit against the box to their right.
QLabel* Caption(QWidget* parent, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// BuildGroups needs the widgets Build creates, and ConnectHandlers needs both.
TCSForm::TCSForm(QWidget* parent) : FormBase("CSForm", "Character Properties", parent) {
    Build();
    BuildGroups();
    ConnectHandlers();
}

void TCSForm::Build() {
    auto* outer = new QVBoxLayout(this);
    Label1 = NamedLabel(this, "Label1", "Character Properties");
    SetTitleFont(Label1, 4);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet("color: navy;");
    outer->addWidget(Label1);

    // The grid has three label, box, "#" column triples, columns 0..8.
    auto* g = new QGridLayout;
    outer->addLayout(g);
    int row = 0;
    // Three label-box-"#" column triples per row.
    auto put = [g](int r, int triple, QWidget* label, QWidget* box, QWidget* hash) {
        // A null label, box or button leaves its cell empty.
        if (label) g->addWidget(label, r, triple * 3);
        if (box) g->addWidget(box, r, triple * 3 + 1);
        if (hash) g->addWidget(hash, r, triple * 3 + 2);
    };

    cbCharNo = Named(new QComboBox(this), "cbCharNo");
    btnHashChar = HashButton(this, "btnHashChar");
    put(row++, 0, Caption(this, "Character No:"), cbCharNo, btnHashChar);

    edValid = Named(new QLineEdit(this), "edValid");
    // The valid map is changed through btnEdit; the box spans columns 1..6, with the "#" in 7 and
    // Edit in 8.
    edValid->setEnabled(false);
    btnHashValidMap = HashButton(this, "btnHashValidMap");
    btnEdit = NamedButton(this, "btnEdit", "Edit");
    g->addWidget(Caption(this, "ValidMap:"), row, 0);
    g->addWidget(edValid, row, 1, 1, 6);
    g->addWidget(btnHashValidMap, row, 7);
    g->addWidget(btnEdit, row++, 8);

    cbWeighted = NamedCheck(this, "cbWeighted", "Weighted:");
    btnHashWeighted = HashButton(this, "btnHashWeighted");
    cbDecimal = NamedCheck(this, "cbDecimal", "Decimal Point:");
    put(row, 0, nullptr, cbWeighted, btnHashWeighted);
    put(row++, 1, nullptr, cbDecimal, nullptr);

    // A threshold takes at most three digits.
    edThresh = NumberBox(this, "edThresh", 3);
    btnHashThresh = HashButton(this, "btnHashThresh");
    put(row++, 0, Caption(this, "Thresh:"), edThresh, btnHashThresh);

    cbAutoH = NamedCheck(this, "cbAutoH", "Auto Character Definition: H");
    cbAutoV = NamedCheck(this, "cbAutoV", "Auto V:");
    btnHashAuto = HashButton(this, "btnHashAuto");
    // The long H caption spans the first triple's label and box columns.
    g->addWidget(cbAutoH, row, 0, 1, 2, Qt::AlignRight);
    put(row++, 1, nullptr, cbAutoV, btnHashAuto);

    // Slant, segment offset and width take two digits each; the box-leave rule checks them against
    // 0..255.
    edSlant = NumberBox(this, "edSlant", 2);
    edSegOffs = NumberBox(this, "edSegOffs", 2);
    edSegWidth = NumberBox(this, "edSegWidth", 2);
    btnHashSlant = HashButton(this, "btnHashSlant");
    btnHashSegOffs = HashButton(this, "btnHashSegOffs");
    btnHashSegWidth = HashButton(this, "btnHashSegWidth");
    put(row, 0, Caption(this, "Slant:"), edSlant, btnHashSlant);
    put(row, 1, Caption(this, "SegOffs:"), edSegOffs, btnHashSegOffs);
    put(row++, 2, Caption(this, "SegWidth:"), edSegWidth, btnHashSegWidth);

    // The automatic box corners take three digits; their exits check X against 0..639 and Y
    // against 0..479.
    edX1 = NumberBox(this, "edX1", 3);
    edY1 = NumberBox(this, "edY1", 3);
    edX2 = NumberBox(this, "edX2", 3);
    edY2 = NumberBox(this, "edY2", 3);
    btnHashX1 = HashButton(this, "btnHashX1");
    btnHashX2 = HashButton(this, "btnHashX2");
    put(row, 0, Caption(this, "X1:"), edX1, nullptr);
    put(row++, 1, Caption(this, "Y1:"), edY1, btnHashX1);
    put(row, 0, Caption(this, "X2:"), edX2, nullptr);
    put(row++, 1, Caption(this, "Y2:"), edY2, btnHashX2);

    cbControlType = Named(new QComboBox(this), "cbControlType");
    cbControlType->addItems({"Absolute", "Relative"});
    // The combo box starts on Relative, as LastControlType does; the items follow ControlKind,
    // Absolute 0, Relative 1.
    cbControlType->setCurrentIndex(RelativeControl);
    btnHashControl = HashButton(this, "btnHashControl");
    // The area is never typed: only filling and control box exits write it.
    edArea = NumberBox(this, "edArea", 10);
    edArea->setReadOnly(true);
    edArea->setEnabled(false);
    put(row, 0, Caption(this, "Control Type:"), cbControlType, btnHashControl);
    put(row++, 1, Caption(this, "Area:"), edArea, nullptr);

    // These captions start in the absolute form; ShowControlLabels replaces them for each
    // character.
    Label8 = Named(Caption(this, "Control X1 Abs:"), "Label8");
    Label9 = Named(Caption(this, "Control Y1 Abs:"), "Label9");
    Label11 = Named(Caption(this, "Control X2 Abs:"), "Label11");
    Label12 = Named(Caption(this, "Control Y2 Abs:"), "Label12");
    // Control boxes take four digits and a sign, as relative offsets can be negative.
    EdCX1 = NumberBox(this, "EdCX1", 4, true);
    edCY1 = NumberBox(this, "edCY1", 4, true);
    edCX2 = NumberBox(this, "edCX2", 4, true);
    edCY2 = NumberBox(this, "edCY2", 4, true);
    btnHashControlX1 = HashButton(this, "btnHashControlX1");
    put(row, 0, Label8, EdCX1, btnHashControlX1);
    put(row++, 1, Label9, edCY1, nullptr);
    put(row, 0, Label11, edCX2, nullptr);
    put(row++, 1, Label12, edCY2, nullptr);

    btnAdjust = NamedButton(this, "btnAdjust", "Adjust Position");
    SetButtonColour(btnAdjust, "green", true);
    // btnAdjust spans columns 1 and 2.
    g->addWidget(btnAdjust, row++, 1, 1, 2);

    auto* chars = new QHBoxLayout;
    btnAdd = NamedButton(this, "btnAdd", "Add Character");
    btnDel = NamedButton(this, "btnDel", "Delete this Character");
    btnClear = NamedButton(this, "btnClear", "Clear");
    SetButtonColour(btnClear, "red", true);
    btnReset = NamedButton(this, "btnReset", "Reset");
    SetButtonColour(btnReset, "maroon", true);
    for (QPushButton* b : {btnAdd, btnDel, btnClear, btnReset})
        chars->addWidget(b);
    outer->addLayout(chars);

    auto* leave = new QHBoxLayout;
    btnBack = NamedButton(this, "btnBack", "Back");
    btnSave = NamedButton(this, "btnSave", "Save");
    leave->addStretch();
    leave->addWidget(btnBack);
    leave->addWidget(btnSave);
    outer->addLayout(leave);
}

void TCSForm::BuildGroups() {
    // Entry 0 is empty so that entry n holds the widgets of ControlGroup n; the entries must
    // follow the enum's order. The add, delete, adjust and leaving buttons are in no group.
    groupWidgets_ = {
        {},
        {edValid, btnHashValidMap, btnEdit},
        {cbWeighted, btnHashWeighted},
        {cbDecimal},
        {edThresh, btnHashThresh},
        {edX1, edY1, edX2, edY2, btnHashX1, btnHashX2},
        {cbAutoH, cbAutoV, btnHashAuto},
        {cbControlType, btnHashControl, EdCX1, edCY1, edCX2, edCY2, btnHashControlX1},
        {edSlant, edSegOffs, edSegWidth, btnHashSlant, btnHashSegOffs, btnHashSegWidth},
    };
}

namespace {

// A "#" opens the comment block of its setting's line, as the keyword table names it; the
// automatic box's corner lines share their keywords (XY1, XY2) with the segments' corners, so
// their comments are named here.
using C = OSMCharacterType;
// Each entry holds the button's name, the caption the comment editor shows, and the character
// member holding the comment.
const CommentButton<C> CommentButtons[] = {
    {"btnHashChar", "Character>Comments", CommentOf<C>("Character")},
    {"btnHashValidMap", "Character>ValidMapComments", CommentOf<C>("ValidMap")},
    {"btnHashWeighted", "Character>WeightedComments", CommentOf<C>("Weighted")},
    {"btnHashThresh", "Character>ThreshComments", CommentOf<C>("Thresh")},
    {"btnHashSlant", "Character>SlantComments", CommentOf<C>("Slant")},
    {"btnHashSegOffs", "Character>SegOffsComments", CommentOf<C>("CSegOffs")},
    {"btnHashSegWidth", "Character>SegWidthComments", CommentOf<C>("CSegWidth")},
    {"btnHashAuto", "Character>AutoDefinitionComments", CommentOf<C>("Auto")},
    {"btnHashX1", "Character>AutoXY1Comments", &C::AutoXY1Comments},
    {"btnHashX2", "Character>AutoXY2Comments", &C::AutoXY2Comments},
};
// Both control buttons show the same caption.
const CommentButton<OSMControlType> ControlCommentButtons[] = {
    {"btnHashControl", "Character>Control>Comments", &OSMControlType::Comments},
    {"btnHashControlX1", "Character>Control>Comments", &OSMControlType::XY1Comments},
};

} // namespace

void TCSForm::ConnectHandlers() {
    // The stored corner is read when the box is left, so it is the corner of the character shown
    // then.
    BindExit(this, edX1, [this] { CoordinateExit(edX1, 639, Shown().AutoX1); });
    BindExit(this, edX2, [this] { CoordinateExit(edX2, 639, Shown().AutoX2); });
    BindExit(this, edY1, [this] { CoordinateExit(edY1, 479, Shown().AutoY1); });
    BindExit(this, edY2, [this] { CoordinateExit(edY2, 479, Shown().AutoY2); });
    // Slant, segment offset and width are checked as bytes against the character shown.
    BindExit(this, edSlant, [this] { ByteExit(edSlant, Shown().Slant); });
    BindExit(this, edSegOffs, [this] { ByteExit(edSegOffs, Shown().SegOffs); });
    BindExit(this, edSegWidth, [this] { ByteExit(edSegWidth, Shown().SegWidth); });
    // Threshold and valid map exits need no arguments and bind their member functions directly.
    BindExit(this, edThresh, &TCSForm::edThreshExit);
    BindExit(this, edValid, &TCSForm::edValidExit);
    // All four control boxes share ControlExit, told apart by the ControlBox value.
    BindExit(this, EdCX1, [this] { ControlExit(ControlBox::CX1); });
    BindExit(this, edCY1, [this] { ControlExit(ControlBox::CY1); });
    BindExit(this, edCX2, [this] { ControlExit(ControlBox::CX2); });
    BindExit(this, edCY2, [this] { ControlExit(ControlBox::CY2); });

    BindSelect(this, cbCharNo, &TCSForm::cbCharNoSelect);
    BindSelect(this, cbControlType, &TCSForm::cbControlTypeSelect);
    BindClick(this, cbWeighted, &TCSForm::cbWeightedClick);
    BindClick(this, cbDecimal, &TCSForm::cbDecimalClick);
    // Each auto box passes the other one, so ticking either unticks the other.
    BindClick(this, cbAutoH, [this] { cbAutoClick(cbAutoH, cbAutoV); });
    BindClick(this, cbAutoV, [this] { cbAutoClick(cbAutoV, cbAutoH); });

    BindClick(this, btnEdit, &TCSForm::btnEditClick);
    BindClick(this, btnAdjust, &TCSForm::btnAdjustClick);
    BindClick(this, btnAdd, &TCSForm::btnAddClick);
    BindClick(this, btnDel, &TCSForm::btnDelClick);
    BindClick(this, btnClear, &TCSForm::btnClearClick);
    BindClick(this, btnReset, &TCSForm::btnResetClick);
    BindClick(this, btnSave, &TCSForm::btnSaveClick);
    BindClick(this, btnBack, &TCSForm::Back);

    // Each button is bound to the handler with its own table entry, which selects the comment to
    // edit.
    BindCommentButtons(this, CommentButtons, &TCSForm::CommentClick);
    BindCommentButtons(this, ControlCommentButtons, &TCSForm::ControlCommentClick);
}
