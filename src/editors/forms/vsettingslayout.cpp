// The value settings window's controls, their places and their groups.
#include "editors/forms/vsettings.h"

#include "editors/kit/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Three columns of rows: label, box, "#" button.
struct Column {
    // The grid of one column: label in grid column 0, box in 1, "#" button in 2.
    QGridLayout* grid;
    // The next free row; Row advances it, and BuildLayout gives the row after the last its
    // stretch.
    int row = 0;
};

// A named combo sized to at least 22 characters whatever its items hold, so a column keeps its
// width when the items change.
QComboBox* MakeCombo(QWidget* parent, const char* name) {
    auto* c = Named(new QComboBox(parent), name);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(22);
    return c;
}

// Places one row and moves to the next. Without a label the box spans grid columns 0 and 1, as the
// check boxes and Seed do; without a "#" button column 2 stays empty.
void Row(Column& c, QWidget* label, QWidget* box, QWidget* hash) {
    if (label) c.grid->addWidget(label, c.row, 0);
    c.grid->addWidget(box, c.row, label ? 1 : 0, 1, label ? 1 : 2);
    if (hash) c.grid->addWidget(hash, c.row, 2);
    ++c.row;
}

} // namespace

// A named line edit. A positive maxLength both limits the text and is recorded with the box in
// layoutLengths_; 0, as edPersist uses, sets no limit and records nothing.
QLineEdit* TVSettingsForm::AddBox(const char* name, int maxLength, bool numbersOnly) {
    auto* e = Named(new QLineEdit(this), name);
    if (maxLength > 0) {
        e->setMaxLength(maxLength);
        layoutLengths_.emplace_back(e, maxLength);
    }
    if (numbersOnly) e->setAlignment(Qt::AlignRight);
    return e;
}

QPushButton* TVSettingsForm::AddHash(const char* name) {
    auto* b = HashButton(this, name, 26);
    // Click focus only: Tab passes from box to box without stopping on the "#" buttons, yet a
    // click still focuses them.
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

// Builds the window top to bottom: title row, the value's identity, three columns of settings,
// then the command buttons. Each setting's control and its "#" button are filed together in
// groups_ under the group passed for them.
void TVSettingsForm::BuildLayout() {
    auto* top = new QVBoxLayout(this);

    auto* title = new QHBoxLayout;
    Label1 = NamedLabel(this, "Label1", "Value Properties");
    Label1->setStyleSheet("QLabel { color: navy; font-weight: bold; font-size: 14pt; }");
    Label27 = NamedLabel(this, "Label27", "ValuesCnt: 1");
    btnClear = NamedButton(this, "btnClear", "Clear");
    SetButtonColour(btnClear, "red", true);
    btnReset = NamedButton(this, "btnReset", "Reset");
    SetButtonColour(btnReset, "maroon", true);
    title->addWidget(Label1);
    title->addSpacing(20);
    title->addWidget(Label27);
    title->addStretch();
    title->addWidget(btnClear);
    title->addWidget(btnReset);
    top->addLayout(title);

    // The value's identity: which value, its name, whether it is measured, its persistence.
    auto* head = new QGridLayout;
    cbValue = MakeCombo(this, "cbValue");
    cbValue->setEditable(true); // it shows a value's name also while the list has "#" items
    // Read-only, so the user can pick from the list but never type a name into it.
    cbValue->lineEdit()->setReadOnly(true);
    edValueName = AddBox("edValueName", 200, false);
    cbMeasure = NamedCheck(this, "cbMeasure", "Measure This Value:");
    // With no length limit the persistence box is kept narrow by its maximum width of 60 instead.
    edPersist = AddBox("edPersist", 0, false);
    edPersist->setText("0");
    edPersist->setMaximumWidth(60);
    QPushButton* hName = AddHash("btnHashName");
    QPushButton* hMeasure = AddHash("btnHashMeasure");
    QPushButton* hPersist = AddHash("btnHashPersist");
    // Row 0 holds the value combo, then the name label, box and "#" from column 3; row 1 holds
    // Measure in column 1 with its "#" in 2, and the persistence line in column 4 with its "#" in
    // 5.
    head->addWidget(NamedLabel(this, "Label2", "Value:"), 0, 0);
    head->addWidget(cbValue, 0, 1);
    head->addWidget(NamedLabel(this, "Label3", "Value Name:"), 0, 3);
    head->addWidget(edValueName, 0, 4);
    head->addWidget(hName, 0, 5);
    head->addWidget(cbMeasure, 1, 1);
    head->addWidget(hMeasure, 1, 2);
    auto* persist = new QHBoxLayout;
    persist->addWidget(NamedLabel(this, "Label28", "Persist Value for "));
    persist->addWidget(edPersist);
    persist->addWidget(NamedLabel(this, "Label29", "Iterations"));
    persist->addStretch();
    head->addLayout(persist, 1, 4);
    head->addWidget(hPersist, 1, 5);
    top->addLayout(head);

    auto* columns = new QHBoxLayout;
    // Stretch on each grid's box column gives spare width to the boxes, not to labels or "#"
    // buttons; a 16-pixel gap follows every column, the last included.
    Column a{new QGridLayout}, b{new QGridLayout}, c{new QGridLayout};
    for (Column* col : {&a, &b, &c}) {
        col->grid->setColumnStretch(1, 1);
        columns->addLayout(col->grid);
        columns->addSpacing(16);
    }
    top->addLayout(columns);

    // Column a: what a measured value is held to.
    auto box = [&](Column& col, const char* label, const char* labelText, QLineEdit*& e,
                   const char* name, int len, const char* hash, int group, const char* def) {
        // A right-aligned number box with its limit and default text, its label and "#" button on
        // one row, both box and button filed under the group.
        e = AddBox(name, len, true);
        e->setText(def);
        QPushButton* h = AddHash(hash);
        Row(col, NamedLabel(this, label, labelText), e, h);
        groups_[group].push_back(e);
        groups_[group].push_back(h);
    };
    // Column a: validity limits of up to 10 characters, ceiling and floor of up to 7, then the
    // geometry boxes of 2 or 3, all starting at "0".
    box(a, "Label4", "MinValid", edMinValid, "edMinValid", 10, "btnHashMinValid", GroupLimits, "0");
    box(a, "Label5", "MaxValid", edMaxValid, "edMaxValid", 10, "btnHashMaxValid", GroupLimits, "0");
    box(a, "Label32", "Ceiling:", edCeiling, "edCeiling", 7, "btnHashCeiling", GroupLimits, "0");
    box(a, "Label33", "Floor:", edFloor, "edFloor", 7, "btnHashFloor", GroupLimits, "0");
    box(a, "Label8", "Slant:", edSlant, "edSlant", 2, "btnHashVSlant", GroupGeometry, "0");
    box(a, "Label9", "Thresh:", edThresh, "edThresh", 3, "btnHashThresh", GroupGeometry, "0");
    box(a, "Label30", "Seg Offs (Px):", edSegOffs, "edSegOffs", 2, "btnHashSegOffs", GroupGeometry,
        "0");
    box(a, "Label31", "Seg Width (Px):", edSegWidth, "edSegWidth", 2, "btnHashSegWidth",
        GroupGeometry, "0");
    // A check box on a label-less row, so its caption spans the label and box columns, with its
    // "#" button beside it.
    auto check = [&](Column& col, QCheckBox*& cb, const char* name, const char* caption,
                     const char* hash, int group) {
        cb = NamedCheck(this, name, caption);
        QPushButton* h = AddHash(hash);
        Row(col, nullptr, cb, h);
        groups_[group].push_back(cb);
        groups_[group].push_back(h);
    };
    check(a, cbMul10, "cbMul10", "Multiply by 10 for Output:", "btnHashMul10", GroupMultiply);
    check(a, cbMul100, "cbMul100", "Multiply by 100 for Output:", "btnHashMul100", GroupMultiply);
    check(a, cbDifferential, "cbDifferential", "Differential:          ", "btnHashDifferential",
          GroupDifferential);
    // The last value starts empty, unlike every other number box, which starts at "0" or "0.0".
    box(a, "Label7", "Last Value:", edDiff_Last, "edDiff_Last", 10, "btnHashDiff_Last",
        GroupLastValue, "");
    // Seed has no "#" button; it is filed with edDiff_Last under GroupLastValue.
    btnSeed = NamedButton(this, "btnSeed", "Seed");
    Row(a, nullptr, btnSeed, nullptr);
    groups_[GroupLastValue].push_back(btnSeed);
    // The row after the last takes the spare height, keeping the rows at the top.
    a.grid->setRowStretch(a.row, 1);

    // Column b: where a value that is not measured comes from, and its first calibration.
    auto combo = [&](Column& col, const char* label, const char* labelText, QComboBox*& cb,
                     const char* name, const char* hash, int group) {
        cb = MakeCombo(this, name);
        // Each combo starts with "(None)" as its only item.
        cb->addItem("(None)");
        QPushButton* h = AddHash(hash);
        Row(col, NamedLabel(this, label, labelText), cb, h);
        groups_[group].push_back(cb);
        groups_[group].push_back(h);
    };
    combo(b, "Label26", "CopyFrom:", cbCopyFrom, "cbCopyFrom", "btnHashCopyFrom", GroupCopyFrom);
    // Parallel tables indexed by calibration box, the same index as edCal: object name, label
    // text, "#" button name and label object name for each box.
    const char* calNames[CalibrationBoxCount] = {
        "edPreAdd", "edPreSub", "edPreMul",  "edPreDiv",  "edAdd",     "edSub",
        "edMul",    "edDiv",    "edPostAdd", "edPostSub", "edPostMul", "edPostDiv"};
    const char* calLabels[CalibrationBoxCount] = {
        "PreAdd:", "PreSub:", "PreMul:",  "PreDiv:",  "Add:", "Sub:",
        "Mul:",    "Div:",    "PostAdd:", "PostSub:", "Mul:", "PostDiv:"};
    const char* calHashes[CalibrationBoxCount] = {
        "btnHashPreAdd",  "btnHashPreSub",  "btnHashPreMul",  "btnHashPreDiv",
        "btnHashAdd",     "btnHashSub",     "btnHashMul",     "btnHashDiv",
        "btnHashPostAdd", "btnHashPostSub", "btnHashPostMul", "btnHashPostDiv"};
    // Label14 and Label19 are missing here; the Formula and Conversion combos take those names.
    const std::string labelNames[CalibrationBoxCount] = {
        "Label10", "Label11", "Label12", "Label13", "Label15", "Label16",
        "Label17", "Label18", "Label20", "Label21", "Label22", "Label23"};
    // Adds four consecutive calibration boxes from index from, each up to 6 characters and
    // starting at "0.0", all under one group.
    auto calibration = [&](Column& col, int from, int group) {
        for (int i = from; i < from + 4; ++i)
            box(col, labelNames[i].c_str(), calLabels[i], edCal[i], calNames[i], 6, calHashes[i],
                group, "0.0");
    };
    // Column b: CopyFrom, the four boxes from PreAdd, then the sky and precipitation checks.
    calibration(b, PreAdd, GroupPreCalibration);
    check(b, cbSky, "cbSky", "Sky:", "btnHashSky", GroupSky);
    check(b, cbExtraSky, "cbExtraSky", "Extra Sky:", "btnHashExtraSky", GroupSky);
    check(b, cbMPA, "cbMPA", "Manual Precipitation Amounts (MPrecip):", "btnHashMPA", GroupMPrecip);
    b.grid->setRowStretch(b.row, 1);

    // Column c: a computed value, the unit conversion and what follows it.
    combo(c, "Label14", "Formula:", cbFormula, "cbFormula", "btnHashFormula", GroupFormula);
    // Column c pairs each combo with four calibration boxes: the formula with those from Add, the
    // conversion with those from PostAdd.
    calibration(c, Add, GroupFormulaCalibration);
    combo(c, "Label19", "Conversion:", cbConversion, "cbConversion", "btnHashConversion",
          GroupConversion);
    calibration(c, PostAdd, GroupPostCalibration);
    check(c, cbTrack, "cbTrack", "Track this value (good/bad):", "btnHashTrack", GroupTrack);
    box(c, "Label25", "Last Raw Reading:", edLastRaw, "edLastRaw", 10, "btnHashLastRaw",
        GroupLastRaw, "0");
    c.grid->setRowStretch(c.row, 1);
    // Measure and persistence were placed in the head grid, not by the helpers, so their groups
    // are filled here.
    groups_[GroupMeasure] = {cbMeasure, hMeasure};
    groups_[GroupPersist] = {edPersist, hPersist};

    auto* buttons = new QHBoxLayout;
    btnNew = NamedButton(this, "btnNew", "New Value");
    btnDelete = NamedButton(this, "btnDelete", "Delete this Value");
    btnAdjust = NamedButton(this, "btnAdjust", "Adjust Position");
    SetButtonColour(btnAdjust, "green", true);
    // Adjust Position starts disabled; nothing in this function enables it.
    btnAdjust->setEnabled(false);
    btnBack = NamedButton(this, "btnBack", "Back");
    btnSave = NamedButton(this, "btnSave", "Save");
    for (QPushButton* btn : {btnNew, btnDelete, btnAdjust})
        buttons->addWidget(btn);
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnSave);
    top->addLayout(buttons);
}
