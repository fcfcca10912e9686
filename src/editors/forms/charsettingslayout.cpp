// The character settings window's controls and what each one runs.
#include "editors/forms/charsettings.h"

#include "editors/kit/boxes.h"
#include "editors/kit/exitcheck.h"
#include "editors/kit/numberbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* NumberBox(QWidget* parent, const char* name, int digits, bool signs = false) {
    auto* box = Named(new QLineEdit(parent), name);
    MakeNumberBox(box, digits, signs);
    box->setFixedWidth(70);
    return box;
}

QPushButton* HashButton(QWidget* parent, const char* name) {
    auto* b = Named(new QPushButton("#", parent), name);
    b->setFixedWidth(28);
    return b;
}

QLabel* Caption(QWidget* parent, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TCSForm::TCSForm(QWidget* parent) : FormBase("CSForm", "Character Properties", parent) {
    Build();
    BuildGroups();
    ConnectHandlers();
}

void TCSForm::Build() {
    auto* outer = new QVBoxLayout(this);
    Label1 = Named(new QLabel("Character Properties", this), "Label1");
    QFont title = Label1->font();
    title.setBold(true);
    title.setPointSize(title.pointSize() + 4);
    Label1->setFont(title);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet("color: navy;");
    outer->addWidget(Label1);

    auto* g = new QGridLayout;
    outer->addLayout(g);
    int row = 0;
    // Three label-box-"#" column triples per row.
    auto put = [g](int r, int triple, QWidget* label, QWidget* box, QWidget* hash) {
        if (label) g->addWidget(label, r, triple * 3);
        if (box) g->addWidget(box, r, triple * 3 + 1);
        if (hash) g->addWidget(hash, r, triple * 3 + 2);
    };

    cbCharNo = Named(new QComboBox(this), "cbCharNo");
    btnHashChar = HashButton(this, "btnHashChar");
    put(row++, 0, Caption(this, "Character No:"), cbCharNo, btnHashChar);

    edValid = Named(new QLineEdit(this), "edValid");
    edValid->setEnabled(false);
    btnHashValidMap = HashButton(this, "btnHashValidMap");
    btnEdit = Named(new QPushButton("Edit", this), "btnEdit");
    g->addWidget(Caption(this, "ValidMap:"), row, 0);
    g->addWidget(edValid, row, 1, 1, 6);
    g->addWidget(btnHashValidMap, row, 7);
    g->addWidget(btnEdit, row++, 8);

    cbWeighted = Named(new QCheckBox("Weighted:", this), "cbWeighted");
    cbWeighted->setLayoutDirection(Qt::RightToLeft);
    btnHashWeighted = HashButton(this, "btnHashWeighted");
    cbDecimal = Named(new QCheckBox("Decimal Point:", this), "cbDecimal");
    cbDecimal->setLayoutDirection(Qt::RightToLeft);
    put(row, 0, nullptr, cbWeighted, btnHashWeighted);
    put(row++, 1, nullptr, cbDecimal, nullptr);

    edThresh = NumberBox(this, "edThresh", 3);
    btnHashThresh = HashButton(this, "btnHashThresh");
    put(row++, 0, Caption(this, "Thresh:"), edThresh, btnHashThresh);

    cbAutoH = Named(new QCheckBox("Auto Character Definition: H", this), "cbAutoH");
    cbAutoH->setLayoutDirection(Qt::RightToLeft);
    cbAutoV = Named(new QCheckBox("Auto V:", this), "cbAutoV");
    cbAutoV->setLayoutDirection(Qt::RightToLeft);
    btnHashAuto = HashButton(this, "btnHashAuto");
    g->addWidget(cbAutoH, row, 0, 1, 2, Qt::AlignRight);
    put(row++, 1, nullptr, cbAutoV, btnHashAuto);

    edSlant = NumberBox(this, "edSlant", 2);
    edSegOffs = NumberBox(this, "edSegOffs", 2);
    edSegWidth = NumberBox(this, "edSegWidth", 2);
    btnHashSlant = HashButton(this, "btnHashSlant");
    btnHashSegOffs = HashButton(this, "btnHashSegOffs");
    btnHashSegWidth = HashButton(this, "btnHashSegWidth");
    put(row, 0, Caption(this, "Slant:"), edSlant, btnHashSlant);
    put(row, 1, Caption(this, "SegOffs:"), edSegOffs, btnHashSegOffs);
    put(row++, 2, Caption(this, "SegWidth:"), edSegWidth, btnHashSegWidth);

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
    cbControlType->setCurrentIndex(RelativeControl);
    btnHashControl = HashButton(this, "btnHashControl");
    edArea = NumberBox(this, "edArea", 10);
    edArea->setReadOnly(true);
    edArea->setEnabled(false);
    put(row, 0, Caption(this, "Control Type:"), cbControlType, btnHashControl);
    put(row++, 1, Caption(this, "Area:"), edArea, nullptr);

    Label8 = Named(Caption(this, "Control X1 Abs:"), "Label8");
    Label9 = Named(Caption(this, "Control Y1 Abs:"), "Label9");
    Label11 = Named(Caption(this, "Control X2 Abs:"), "Label11");
    Label12 = Named(Caption(this, "Control Y2 Abs:"), "Label12");
    EdCX1 = NumberBox(this, "EdCX1", 4, true);
    edCY1 = NumberBox(this, "edCY1", 4, true);
    edCX2 = NumberBox(this, "edCX2", 4, true);
    edCY2 = NumberBox(this, "edCY2", 4, true);
    btnHashControlX1 = HashButton(this, "btnHashControlX1");
    put(row, 0, Label8, EdCX1, btnHashControlX1);
    put(row++, 1, Label9, edCY1, nullptr);
    put(row, 0, Label11, edCX2, nullptr);
    put(row++, 1, Label12, edCY2, nullptr);

    btnAdjust = Named(new QPushButton("Adjust Position", this), "btnAdjust");
    SetButtonColour(btnAdjust, "green", true);
    g->addWidget(btnAdjust, row++, 1, 1, 2);

    auto* chars = new QHBoxLayout;
    btnAdd = Named(new QPushButton("Add Character", this), "btnAdd");
    btnDel = Named(new QPushButton("Delete this Character", this), "btnDel");
    btnClear = Named(new QPushButton("Clear", this), "btnClear");
    SetButtonColour(btnClear, "red", true);
    btnReset = Named(new QPushButton("Reset", this), "btnReset");
    SetButtonColour(btnReset, "maroon", true);
    for (QPushButton* b : {btnAdd, btnDel, btnClear, btnReset})
        chars->addWidget(b);
    outer->addLayout(chars);

    auto* leave = new QHBoxLayout;
    btnBack = Named(new QPushButton("Back", this), "btnBack");
    btnSave = Named(new QPushButton("Save", this), "btnSave");
    leave->addStretch();
    leave->addWidget(btnBack);
    leave->addWidget(btnSave);
    outer->addLayout(leave);
}

void TCSForm::BuildGroups() {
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

void TCSForm::ConnectHandlers() {
    auto onClick = [this](QAbstractButton* b, const char* name, auto body) {
        connect(b, &QAbstractButton::clicked, this, [this, name, body] { Guarded(name, body); });
    };
    auto onExit = [this](QLineEdit* box, const char* name, auto body) {
        WatchExit(
            box, [this, name, body] { Guarded(name, body); }, &Ignore);
    };
    onExit(edX1, "edX1Exit", [this] { CoordinateExit(edX1, 639, Shown().AutoX1); });
    onExit(edX2, "edX2Exit", [this] { CoordinateExit(edX2, 639, Shown().AutoX2); });
    onExit(edY1, "edY1Exit", [this] { CoordinateExit(edY1, 479, Shown().AutoY1); });
    onExit(edY2, "edY2Exit", [this] { CoordinateExit(edY2, 479, Shown().AutoY2); });
    onExit(edSlant, "edSlantExit", [this] { ByteExit(edSlant, Shown().Slant); });
    onExit(edSegOffs, "edSegOffsExit", [this] { ByteExit(edSegOffs, Shown().SegOffs); });
    onExit(edSegWidth, "edSegWidthExit", [this] { ByteExit(edSegWidth, Shown().SegWidth); });
    onExit(edThresh, "edThreshExit", [this] { edThreshExit(); });
    onExit(EdCX1, "EdCX1Exit", [this] { ControlExit(ControlBox::CX1); });
    onExit(edCY1, "edCY1Exit", [this] { ControlExit(ControlBox::CY1); });
    onExit(edCX2, "edCX2Exit", [this] { ControlExit(ControlBox::CX2); });
    onExit(edCY2, "edCY2Exit", [this] { ControlExit(ControlBox::CY2); });

    connect(cbCharNo, &QComboBox::activated, this,
            [this](int i) { Guarded("cbCharNoSelect", [this, i] { cbCharNoSelect(i); }); });
    connect(cbControlType, &QComboBox::activated, this, [this](int i) {
        Guarded("cbControlTypeSelect", [this, i] { cbControlTypeSelect(i); });
    });
    onClick(cbWeighted, "cbWeightedClick", [this] { cbWeightedClick(); });
    onClick(cbDecimal, "cbDecimalClick", [this] { cbDecimalClick(); });
    onClick(cbAutoH, "cbAutoHClick", [this] { cbAutoClick(cbAutoH, cbAutoV); });
    onClick(cbAutoV, "cbAutoVClick", [this] { cbAutoClick(cbAutoV, cbAutoH); });

    onClick(btnEdit, "btnEditClick", [this] { btnEditClick(); });
    onClick(btnAdjust, "btnAdjustClick", [this] { btnAdjustClick(); });
    onClick(btnAdd, "btnAddClick", [this] { btnAddClick(); });
    onClick(btnDel, "btnDelClick", [this] { btnDelClick(); });
    onClick(btnClear, "btnClearClick", [this] { btnClearClick(); });
    onClick(btnReset, "btnResetClick", [this] { btnResetClick(); });
    onClick(btnSave, "btnSaveClick", [this] { btnSaveClick(); });
    onClick(btnBack, "btnBackClick", [this] { Back(); });

    using C = OSMCharacterType;
    const struct {
        QPushButton* Button;
        const char* Caption;
        std::string C::*Field;
    } comments[] = {
        {btnHashChar, "Character>Comments", &C::Comments},
        {btnHashValidMap, "Character>ValidMapComments", &C::OSMValidMapsComments},
        {btnHashWeighted, "Character>WeightedComments", &C::WeightedComments},
        {btnHashThresh, "Character>ThreshComments", &C::ThreshComments},
        {btnHashSlant, "Character>SlantComments", &C::SlantComments},
        {btnHashSegOffs, "Character>SegOffsComments", &C::SegOffsComments},
        {btnHashSegWidth, "Character>SegWidthComments", &C::SegWidthComments},
        {btnHashAuto, "Character>AutoDefinitionComments", &C::AutoDefinitionComments},
        {btnHashX1, "Character>AutoXY1Comments", &C::AutoXY1Comments},
        {btnHashX2, "Character>AutoXY2Comments", &C::AutoXY2Comments},
    };
    for (const auto& c : comments)
        onClick(c.Button, "btnHashClick",
                [this, caption = c.Caption, field = c.Field] { CommentClick(caption, field); });
    onClick(btnHashControl, "btnHashControlClick", [this] {
        ControlCommentClick("Character>Control>Comments", &OSMControlType::Comments);
    });
    onClick(btnHashControlX1, "btnHashControlX1Click", [this] {
        ControlCommentClick("Character>Control>Comments", &OSMControlType::XY1Comments);
    });
}
