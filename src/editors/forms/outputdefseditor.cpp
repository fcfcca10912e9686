#include "editors/forms/outputdefseditor.h"

#include "editors/forms/locationsmanager.h"
#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/kit/noreturn.h"
#include "editors/outputdefslogic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TOutputDefsForm* OutputDefsForm = nullptr;

namespace {

struct TokenButton {
    const char* Name;
    const char* Caption;
};

const TokenButton TokenButtonList[] = {
    {"btnDate", "Date"},
    {"btnTime", "Time"},
    {"btnObs", "Obs - Observations"},
    {"btnTe", "Te - Temperature"},
    {"btnBP", "BP - Barometric Pressure"},
    {"btnDP", "DP - Dew Point"},
    {"btnRH", "RH - Relative Humidity"},
    {"btnWS", "WS - Wind Speed"},
    {"btnRWB", "RWB - Raw Wind Bearing"},
    {"btnTWB", "TWB - Text Wind Bearing"},
    {"btnPr", "Pr - Precipitation"},
    {"btnPrU", "PrU - Precip Unit"},
    {"btnWC", "WC - Wind Chill Index"},
    {"btnHx", "Hx - Humidex"},
    {"btnSS", "SS - Sunshine"},
};

int Utf8Length(const QString& s) {
    return static_cast<int>(s.toUtf8().size());
}

} // namespace

TOutputDefsForm::TOutputDefsForm(QWidget* parent)
    : FormBase("OutputDefsForm", "Output Definitions Editor", parent) {
    Compose();
}

void TOutputDefsForm::Compose() {
    auto* layout = new QVBoxLayout(this);
    Label1 = Named(new QLabel("Output Definition Editor", this), "Label1");
    Label1->setStyleSheet("color: navy; font-weight: bold;");
    layout->addWidget(Label1);

    auto* top = new QHBoxLayout;
    Label4 = Named(new QLabel("for Location: ", this), "Label4");
    edForLoc = Named(new QLineEdit(this), "edForLoc");
    edForLoc->setEnabled(false);
    btnClear = Named(new QPushButton("Clear", this), "btnClear");
    btnClear->setStyleSheet("QPushButton { background: yellow; font-weight: bold; }");
    btnReset = Named(new QPushButton("Reset", this), "btnReset");
    btnReset->setStyleSheet("QPushButton { background: red; color: white; font-weight: bold; }");
    top->addWidget(Label4);
    top->addWidget(edForLoc, 1);
    top->addWidget(btnClear);
    top->addWidget(btnReset);
    layout->addLayout(top);

    Label2 = Named(new QLabel("KVH Format:", this), "Label2");
    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo1->setPlainText("Date@Time,\"Obs\",Te,BP,BPTr,DP,RH,Vs,RWB,WS,WG,Hx,WC,AQHI,Pr,SS,PrU");
    Memo1->setEnabled(false);
    Memo1->setStyleSheet("color: blue;");
    Memo1->setMaximumHeight(50);
    layout->addWidget(Label2);
    layout->addWidget(Memo1);

    Label3 = Named(new QLabel("Current Output Definition:", this), "Label3");
    mOutputDef = Named(new QPlainTextEdit(this), "mOutputDef");
    IgnoreReturn(mOutputDef);
    mOutputDef->setMaximumHeight(80);
    layout->addWidget(Label3);
    layout->addWidget(mOutputDef);

    auto* tokens = new QGridLayout;
    int i = 0;
    for (const TokenButton& t : TokenButtonList) {
        auto* b = Named(new QPushButton(t.Caption, this), t.Name);
        TokenButtons.push_back(b);
        tokens->addWidget(b, i / 3, i % 3);
        ++i;
        const QString name = t.Name;
        connect(b, &QPushButton::clicked, this, [this, name] {
            Guarded((name + "Click").toStdString(), [this, name] { InsertToken(name); });
        });
    }
    layout->addLayout(tokens);

    auto* buttons = new QHBoxLayout;
    btnBack = Named(new QPushButton("Back", this), "btnBack");
    btnSave = Named(new QPushButton("Save", this), "btnSave");
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnSave);
    layout->addLayout(buttons);
    resize(600, 420);

    connect(btnBack, &QPushButton::clicked, this,
            [this] { Guarded("btnBackClick", [this] { Back(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded("Save", [this] { Save(); }); });
    connect(btnClear, &QPushButton::clicked, this,
            [this] { Guarded("btnClearClick", [this] { btnClearClick(); }); });
    connect(btnReset, &QPushButton::clicked, this,
            [this] { Guarded("btnResetClick", [this] { btnResetClick(); }); });
    // Typing counts as a change once the text differs from the definition handed in.
    connect(mOutputDef, &QPlainTextEdit::textChanged, this, [this] {
        if (filling_) return;
        if (mOutputDef->toPlainText().toStdString() != OutputDefs::OutputDef)
            OutputDefs::Changes = true;
    });
}

void TOutputDefsForm::SetDefinitionText(const QString& text) {
    filling_ = true;
    mOutputDef->setPlainText(text);
    filling_ = false;
}

void TOutputDefsForm::Init() {
    using namespace OutputDefs;
    edForLoc->setText(QString::fromStdString(LocationName));
    Suffix = LocationName.empty() ? ' ' : LocationName[0];
    SetDefinitionText(QString::fromStdString(OutputDef));
    // Without a name there is no initial to end a value's token with.
    for (QPushButton* b : TokenButtons)
        b->setEnabled(!LocationName.empty() || !TokenNeedsInitial(b->objectName().toStdString()));
    Changes = false;
}

void TOutputDefsForm::InsertToken(const QString& button) {
    const std::string token = TokenText(button.toStdString(), OutputDefs::Suffix);
    const QString text = mOutputDef->toPlainText();
    const QTextCursor cursor = mOutputDef->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // The insertion works on the text's bytes; the box counts characters.
    const Insertion ins = InsertString(token, text.toStdString(), Utf8Length(text.left(start)),
                                       Utf8Length(text.mid(start, end - start)));
    SetDefinitionText(QString::fromStdString(ins.Text));
    QTextCursor caret = mOutputDef->textCursor();
    caret.setPosition(
        static_cast<int>(QString::fromStdString(ins.Text.substr(0, ins.Caret)).size()));
    mOutputDef->setTextCursor(caret);
    mOutputDef->setFocus();
    OutputDefs::Changes = true;
}

void TOutputDefsForm::Save() {
    using namespace OutputDefs;
    if (!Changes) return;
    OutputDef = DefinitionFromBox(mOutputDef->toPlainText().toStdString());
    if (LocationsForm) SetBoxText(LocationsForm->edOutputDef, OutputDef);
    Changes = false;
}

void TOutputDefsForm::btnClearClick() {
    using namespace OutputDefs;
    if (Changes && !AskYesNo("Lose your Changes?", "Pending Changes")) return;
    SetDefinitionText(QString());
    if (!OutputDef.empty()) Changes = true;
}

void TOutputDefsForm::btnResetClick() {
    using namespace OutputDefs;
    if (!Changes) return;
    if (!AskYesNo("Lose any unsaved Changes?", "Changes?")) return;
    SetDefinitionText(QString::fromStdString(OutputDef));
    Changes = false;
}

void TOutputDefsForm::Back() {
    if (OutputDefs::Changes && !AskYesNo("Lose any changes?", "Changes?")) return;
    CloseForm();
}

TOutputDefsForm::~TOutputDefsForm() {
    if (OutputDefsForm == this) OutputDefsForm = nullptr;
}
