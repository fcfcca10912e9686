#include "history/forms/histread.h"

#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/kit/exitcheck.h"
#include "history/forms/history.h"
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

QLabel* Label(const char* name, const char* text, QWidget* parent, const char* style = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    if (style) label->setStyleSheet(style);
    return label;
}

QPushButton* Button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

const char* const RedBold = "QLabel { color: red; font-weight: bold; }";

} // namespace

THRForm::THRForm(QWidget* parent) : FormBase("HRForm", "History Readings Set", parent) {
    auto* layout = new QVBoxLayout(this);
    Label1 =
        Label("Label1", "History Readings Set", this, "QLabel { color: navy; font-weight: bold; }");
    Label2 = Label("Label2", "Date @ Time", this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);

    auto* fields = new QGridLayout;
    for (int f = 0; f < HRFieldCnt; ++f) {
        const HRFieldInfo& info = HRFields()[static_cast<std::size_t>(f)];
        Labels[f] = new QLabel(info.Label, this);
        Labels[f]->setObjectName(QString("Label%1").arg(f + 3));
        Edits[f] = new QLineEdit(this);
        Edits[f]->setObjectName(info.Edit);
        Edits[f]->setMinimumWidth(f == SKY ? 260 : 110);
        Marks[f] = Label(info.Mark, "@", this, RedBold);
        Marks[f]->hide();
        fields->addWidget(Labels[f], f, 0);
        fields->addWidget(Edits[f], f, 1);
        fields->addWidget(Marks[f], f, 2);
        WatchExit(
            Edits[f],
            [this, f] {
                Guarded(HRFields()[static_cast<std::size_t>(f)].Edit + std::string("Exit"),
                        [this, f] { FieldExit(static_cast<HRField>(f)); });
            },
            &filling_);
    }
    // The unit list beside the precipitation is shown only: the reading's unit is not edited.
    cbPrU = new QComboBox(this);
    cbPrU->setObjectName("cbPrU");
    cbPrU->addItems({"mm (Rain)", "cm (Snow)"});
    cbPrU->setCurrentIndex(0);
    fields->addWidget(cbPrU, PR, 3);
    btnRCDP = Button("btnRCDP", "Recalc", this);
    btnRCHx = Button("btnRCHx", "Recalc", this);
    btnRCWC = Button("btnRCWC", "Recalc", this);
    fields->addWidget(btnRCDP, DP, 3);
    fields->addWidget(btnRCHx, HX, 3);
    fields->addWidget(btnRCWC, WC, 3);
    for (QPushButton* b : {btnRCDP, btnRCHx, btnRCWC})
        b->setEnabled(false);
    fields->setColumnStretch(4, 1);
    layout->addLayout(fields);

    Label14 = Label("Label14",
                    "All fields except Sky Observations require a numeric entry, or nil.", this);
    auto* legend = new QHBoxLayout;
    Label15 = Label("Label15", "@", this, RedBold);
    Label16 = Label("Label16", "indicates an error with the  value input.", this);
    legend->addWidget(Label15);
    legend->addWidget(Label16);
    legend->addStretch();
    layout->addWidget(Label14);
    layout->addLayout(legend);

    cbAuto = new QCheckBox("Always recalculate derived values when the source values change", this);
    cbAuto->setObjectName("cbAuto");
    cbAuto->setLayoutDirection(Qt::RightToLeft);
    cbAuto->setChecked(true);
    layout->addWidget(cbAuto, 0, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    btnPrev = Button("btnPrev", "< Prev", this);
    btnNext = Button("btnNext", "Next >", this);
    btnUndo = Button("btnUndo", "Undo", this);
    btnSave = Button("btnSave", "Save", this);
    btnBack = Button("btnBack", "Back", this);
    for (QPushButton* b : {btnPrev, btnNext, btnUndo, btnSave})
        b->setEnabled(false);
    buttons->addWidget(btnPrev);
    buttons->addWidget(btnNext);
    buttons->addStretch();
    for (QPushButton* b : {btnUndo, btnSave, btnBack})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    BindClick(this, btnPrev, "btnPrevClick", &THRForm::btnPrevClick);
    BindClick(this, btnNext, "btnNextClick", &THRForm::btnNextClick);
    BindClick(this, btnUndo, "btnUndoClick", &THRForm::btnUndoClick);
    BindClick(this, btnSave, "btnSaveClick", &THRForm::btnSaveClick);
    BindClick(this, btnBack, "btnBackClick", &THRForm::btnBackClick);
    BindClick(this, btnRCDP, "btnRCDPClick", &THRForm::btnRCDPClick);
    BindClick(this, btnRCHx, "btnRCHxClick", &THRForm::btnRCHxClick);
    BindClick(this, btnRCWC, "btnRCWCClick", &THRForm::btnRCWCClick);
    connect(cbAuto, &QCheckBox::clicked, this,
            [this] { Guarded("cbAutoClick", [this] { cbAutoClick(); }); });
}

void THRForm::OpenReading(const OSMHistoryReadingsType& R) {
    State.OReading = R;
    EditReading();
}

void THRForm::EditReading() {
    filling_ = true;
    static const OSMHistoryBuffType none;
    State.EditReading(OHist ? *OHist : none);
    const int64_t t = State.OReading.Time;
    Label2->setText(QString::fromStdString(PDtoC(t - t % 86400) + " @ " + PTtoC(t % 86400)));
    ShowState();
    // The Recalc buttons follow the box, whatever reading is loaded.
    for (QPushButton* b : {btnRCDP, btnRCHx, btnRCWC})
        b->setEnabled(!cbAuto->isChecked());
    const int row = HistForm ? HistForm->Row() : 0;
    const int count = OHist ? ReadingCount(*OHist) : 0;
    btnPrev->setEnabled(PrevEnabled(row, count));
    btnNext->setEnabled(NextEnabled(row, count));
    filling_ = false;
}

void THRForm::ShowState() {
    for (int f = 0; f < HRFieldCnt; ++f) {
        const QString text = QString::fromStdString(State.Text[f]);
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
    State.AutoRecalc = cbAuto->isChecked();
    for (QPushButton* b : {btnRCDP, btnRCHx, btnRCWC})
        b->setEnabled(!State.AutoRecalc);
}

void THRForm::Step(int step) {
    if (!OHist || !HistForm) return;
    const int row = HistForm->Row() + step;
    if (row < 1 || row > ReadingCount(*OHist)) return;
    if (State.GChanges && !AskYesNo(UnsavedQuestion, UnsavedCaption)) return;
    HistForm->SetRow(row);
    OpenReading(OHist->Readings[row]);
}

void THRForm::btnPrevClick() {
    Step(-1);
}

void THRForm::btnNextClick() {
    Step(+1);
}

void THRForm::btnUndoClick() {
    if (!State.GChanges || !OHist || !HistForm) return;
    if (!AskYesNo("Are you sure you wish to undo your changes to this record?", "Undo Changes?"))
        return;
    const int row = HistForm->Row();
    if (row < 1 || row > ReadingCount(*OHist)) return;
    OpenReading(OHist->Readings[row]);
}

void THRForm::btnSaveClick() {
    if (!OHist || !HistForm) return;
    const int row = HistForm->Row();
    if (row < 1 || row > ReadingCount(*OHist) || !State.Save()) return;
    OHist->Readings[row] = State.OReading;
    HistForm->RefreshView();
    ShowState();
}

void THRForm::btnBackClick() {
    if (State.GChanges && !AskYesNo(UnsavedQuestion, UnsavedCaption)) return;
    CloseForm();
}

void THRForm::FrameClose() {
    for (int f = 0; f < HRFieldCnt; ++f)
        if (Edits[f]->hasFocus()) FieldExit(static_cast<HRField>(f));
    btnBackClick();
}
