#pragma once
// The valid map editor: a seven-segment digit whose bars the user lights with the mouse to form
// a pattern's code, paired with an output character and added to the character's list of pairs.
#include "editors/kit/formbase.h"
#include "model/zqodata.h"

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class PictureView;

class TVMForm : public FormBase {
    Q_OBJECT
public:
    explicit TVMForm(QWidget* parent = nullptr);

    // Prepares the window for OChar, as the opener set it up (Init).
    void Init();
    // The digit and the boxes from TheValue and TheChar (ShowValue).
    void ShowValue();

    OSMCharacterType OChar; // the character whose valid map is edited
    uint8_t TheValue = 0;   // the code in the diagram and the value box
    char TheChar = '$';     // the output character in the character box
    bool Changes = false;
    OSMCharacterType* SaveTarget = nullptr; // where Save copies OChar

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* btnClear;
    QPushButton* btnReset;
    PictureView* imgDigit; // the seven bars and their click areas
    QLineEdit* edValue;
    QLineEdit* edChar;
    QPushButton* btnAdd;
    QPushButton* btnShow;
    QPlainTextEdit* mVM;
    QPushButton* btnBack;
    QPushButton* btnSave;

    // Origin of the digit view in window pixels: the bars' bounds are given in window pixels.
    static constexpr int DigitLeft = 195, DigitTop = 62, DigitWidth = 167, DigitHeight = 246;

protected:
    void Opening() override { ShowValue(); }
    void Back() override;

private:
    void Build();
    void PutMVM(const std::string& S);
    void SelectBytes(std::size_t start, std::size_t length);
    std::string MemoText() const;
    void DrawDigit();
    void DigitClicked(int x, int y);
    void edValueExit();
    void btnShowClick();
    void btnAddClick();
    void btnClearClick();
    void btnResetClick();
    void btnSaveClick();
};

extern TVMForm* VMForm;

// Opens the editor on a copy of Target, character number CharNo of the caller's working copy.
// Each Save in the editor copies the edited character with its segments over Target.
void EditValidMap(OSMCharacterType& Target, int CharNo);
