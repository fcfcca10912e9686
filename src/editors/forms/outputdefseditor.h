#pragma once
// The output definitions editor: one location's output definition, composed from token buttons
// or typed, handed back to its opener by Save.
#include "editors/kit/formbase.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TOutputDefsForm : public FormBase {
    Q_OBJECT
public:
    explicit TOutputDefsForm(QWidget* parent = nullptr);
    ~TOutputDefsForm() override;

    // Fills the window from OutputDefs::LocationName and OutputDefs::OutputDef.
    void Init();
    // A Save since Init has put the edited definition into OutputDefs::OutputDef.
    bool Saved() const { return saved_; }

    QLabel* Label1;
    QLabel* Label4;
    QLineEdit* edForLoc;
    QPushButton* btnClear;
    QPushButton* btnReset;
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QLabel* Label3;
    QPlainTextEdit* mOutputDef;
    std::vector<QPushButton*> TokenButtons;
    QPushButton* btnBack;
    QPushButton* btnSave;

protected:
    void Back() override;

private:
    void Compose();
    void InsertToken(const QString& button);
    void Save();
    void btnClearClick();
    void btnResetClick();
    void SetDefinitionText(const QString& text);

    bool saved_ = false;
};

extern TOutputDefsForm* OutputDefsForm;

// Shows the editor on the output definition Definition of the location named LocationName; when
// the user saves, Definition becomes the saved definition. True when it was saved.
bool EditOutputDefinition(const std::string& LocationName, std::string& Definition);
