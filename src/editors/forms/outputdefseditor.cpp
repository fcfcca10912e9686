/*
 * Edits one location's output definition in a text box and hands the result back through
 * EditOutputDefinition. Fifteen token buttons insert text at the caret. The definition, location
 * name, token suffix and change flag live in the OutputDefs namespace, which this form shares with
 * the logic functions. EditOutputDefinition fills that namespace, Init copies it into the widgets,
 * and Save writes the box back into OutputDefs::OutputDef. One form is created on first use and
 * reused through the global OutputDefsForm, which the destructor clears.
 */
#include "editors/forms/outputdefseditor.h"

#include "editors/kit/asker.h"
#include "editors/kit/noreturn.h"
#include "editors/kit/wiring.h"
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

// Created by the first EditOutputDefinition call and reused by later ones; null again once that
// form is destroyed.
TOutputDefsForm* OutputDefsForm = nullptr;

namespace {

struct TokenButton {
    const char* Name;
    const char* Caption;
};

// Each Name is the button's object name and also the key that TokenText and TokenNeedsInitial
// receive; the list order fills a three-column grid row by row.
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

// Counts UTF-8 bytes, not characters: a QString holding "é" has size 1 but gives 2 here.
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
    Label1 = NamedLabel(this, "Label1", "Output Definition Editor");
    Label1->setStyleSheet("color: navy; font-weight: bold;");
    layout->addWidget(Label1);

    auto* top = new QHBoxLayout;
    Label4 = NamedLabel(this, "Label4", "for Location: ");
    edForLoc = Named(new QLineEdit(this), "edForLoc");
    edForLoc->setEnabled(false);
    btnClear = NamedButton(this, "btnClear", "Clear");
    btnClear->setStyleSheet("QPushButton { background: yellow; font-weight: bold; }");
    btnReset = NamedButton(this, "btnReset", "Reset");
    btnReset->setStyleSheet("QPushButton { background: red; color: white; font-weight: bold; }");
    top->addWidget(Label4);
    top->addWidget(edForLoc, 1);
    top->addWidget(btnClear);
    top->addWidget(btnReset);
    layout->addLayout(top);

    Label2 = NamedLabel(this, "Label2", "KVH Format:");
    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    // A disabled sample of the field layout, shown only as a reference for the format.
    Memo1->setPlainText("Date@Time,\"Obs\",Te,BP,BPTr,DP,RH,Vs,RWB,WS,WG,Hx,WC,AQHI,Pr,SS,PrU");
    Memo1->setEnabled(false);
    Memo1->setStyleSheet("color: blue;");
    Memo1->setMaximumHeight(50);
    layout->addWidget(Label2);
    layout->addWidget(Memo1);

    Label3 = NamedLabel(this, "Label3", "Current Output Definition:");
    mOutputDef = Named(new QPlainTextEdit(this), "mOutputDef");
    IgnoreReturn(mOutputDef);
    mOutputDef->setMaximumHeight(80);
    layout->addWidget(Label3);
    layout->addWidget(mOutputDef);

    auto* tokens = new QGridLayout;
    int i = 0;
    for (const TokenButton& t : TokenButtonList) {
        auto* b = NamedButton(this, t.Name, t.Caption);
        TokenButtons.push_back(b);
        // Button i goes to row i / 3, column i % 3, so the 15 tokens fill 5 rows of 3; for example
        // the fifth button (i = 4) lands at row 1, column 1.
        tokens->addWidget(b, i / 3, i % 3);
        ++i;
        // Each button passes its own object name, so one handler serves all fifteen.
        BindClick(this, b, [this, name = QString(t.Name)] { InsertToken(name); });
    }
    layout->addLayout(tokens);

    auto* buttons = new QHBoxLayout;
    btnBack = NamedButton(this, "btnBack", "Back");
    btnSave = NamedButton(this, "btnSave", "Save");
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnSave);
    layout->addLayout(buttons);
    resize(600, 420);

    BindClick(this, btnBack, &TOutputDefsForm::Back);
    BindClick(this, btnSave, &TOutputDefsForm::Save);
    BindClick(this, btnClear, &TOutputDefsForm::btnClearClick);
    BindClick(this, btnReset, &TOutputDefsForm::btnResetClick);
    // Typing counts as a change once the text differs from the definition handed in.
    Bind(this, mOutputDef, &QPlainTextEdit::textChanged, "Change", [this] {
        // Text written through SetDefinitionText is skipped, so only the user's typing reaches the
        // comparison.
        if (Filling()) return;
        // Typing the text back to the original does not clear Changes; only Init, Save and Reset
        // clear it.
        if (mOutputDef->toPlainText().toStdString() != OutputDefs::OutputDef)
            OutputDefs::Changes = true;
    });
}

void TOutputDefsForm::SetDefinitionText(const QString& text) {
    // The guard lasts for this scope, so the textChanged signal raised by setPlainText is seen as
    // filling.
    const FillingBoxes filling(*this);
    mOutputDef->setPlainText(text);
}

void TOutputDefsForm::Init() {
    using namespace OutputDefs;
    edForLoc->setText(QString::fromStdString(LocationName));
    // The suffix is the location name's first character, for example "Base" gives 'B'; with no
    // name it is a space.
    Suffix = LocationName.empty() ? ' ' : LocationName[0];
    SetDefinitionText(QString::fromStdString(OutputDef));
    // Without a name there is no initial to end a value's token with.
    for (QPushButton* b : TokenButtons)
        b->setEnabled(!LocationName.empty() || !TokenNeedsInitial(b->objectName().toStdString()));
    Changes = false;
    saved_ = false;
}

void TOutputDefsForm::InsertToken(const QString& button) {
    const std::string token = TokenText(button.toStdString(), OutputDefs::Suffix);
    const QString text = mOutputDef->toPlainText();
    const QTextCursor cursor = mOutputDef->textCursor();
    // With no selection, start and end are equal and the token is inserted without replacing
    // anything. Example: in "aéb" with the caret after é, start is 2 characters but 3 bytes, so
    // InsertString gets offset 3 and length 0.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // The insertion works on the text's bytes; the box counts characters.
    const Insertion ins = InsertString(token, text.toStdString(), Utf8Length(text.left(start)),
                                       Utf8Length(text.mid(start, end - start)));
    SetDefinitionText(QString::fromStdString(ins.Text));
    // ins.Caret is a byte offset into ins.Text; turning that prefix back into a QString and taking
    // its size gives the position the box counts in.
    QTextCursor caret = mOutputDef->textCursor();
    caret.setPosition(
        static_cast<int>(QString::fromStdString(ins.Text.substr(0, ins.Caret)).size()));
    mOutputDef->setTextCursor(caret);
    mOutputDef->setFocus();
    // An insertion always counts as a change, even when the result equals the stored definition.
    OutputDefs::Changes = true;
}

void TOutputDefsForm::Save() {
    using namespace OutputDefs;
    // Without Changes, Save does nothing and saved_ keeps its value from Init, so
    // EditOutputDefinition then reports no save. Save does not close the window.
    if (!Changes) return;
    OutputDef = DefinitionFromBox(mOutputDef->toPlainText().toStdString());
    saved_ = true;
    Changes = false;
}

void TOutputDefsForm::btnClearClick() {
    using namespace OutputDefs;
    // The question is asked only while there are unsaved changes; a No leaves the box untouched.
    if (Changes && !AskYesNo("Lose your Changes?", "Pending Changes")) return;
    SetDefinitionText(QString());
    // Clearing counts as a change only when the stored definition is non-empty; clearing an empty
    // one leaves Changes as it was.
    if (!OutputDef.empty()) Changes = true;
}

void TOutputDefsForm::btnResetClick() {
    using namespace OutputDefs;
    // Reset needs pending changes and a Yes, and restores OutputDef, which is the definition
    // handed in or the last one saved.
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
    // The global is cleared only when it points at this form, so the next EditOutputDefinition
    // builds a new one.
    if (OutputDefsForm == this) OutputDefsForm = nullptr;
}

bool EditOutputDefinition(const std::string& LocationName, std::string& Definition) {
    if (!OutputDefsForm) OutputDefsForm = new TOutputDefsForm;
    OutputDefs::LocationName = LocationName;
    OutputDefs::OutputDef = Definition;
    OutputDefsForm->Init();
    // Saved is read only after ShowModal returns.
    OutputDefsForm->ShowModal();
    if (!OutputDefsForm->Saved()) return false;
    // The caller receives OutputDef, the last saved text, not any unsaved edits left in the box.
    Definition = OutputDefs::OutputDef;
    return true;
}
