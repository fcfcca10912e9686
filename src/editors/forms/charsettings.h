#pragma once
// The character settings window: the characters of one value, one at a time, with their valid
// map, kind, threshold, automatic layout and control area, and the comments of these settings.
#include "editors/charsettingsrules.h"
#include "editors/kit/formbase.h"
#include "editors/kit/wiring.h"
#include "model/zqodata.h"

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TCSForm : public FormBase {
    Q_OBJECT
public:
    explicit TCSForm(QWidget* parent = nullptr);

    // Shows character ThisChar of OValue; clears Changes.
    void EditChar();
    // Gathers the boxes into the character shown, then shows character NC.
    void EditChar(uint8_t NC);
    // The boxes into the character C.
    void Gather(OSMCharacterType& C);
    // The value with its characters back into the navigator's copy.
    void Save();

    OSMValueType OValue; // working copy of the value whose characters are edited
    uint8_t ThisLoc = 0, ThisVal = 0;
    uint8_t ThisChar = 1;
    ControlKind LastControlType = RelativeControl;
    bool Changes = false;

    QLabel* Label1;
    QComboBox* cbCharNo;
    QLineEdit* edValid;
    QPushButton* btnEdit;
    QCheckBox* cbWeighted;
    QCheckBox* cbDecimal;
    QLineEdit* edThresh;
    QCheckBox* cbAutoH;
    QCheckBox* cbAutoV;
    QLineEdit* edSlant;
    QLineEdit* edSegOffs;
    QLineEdit* edSegWidth;
    QLineEdit* edX1;
    QLineEdit* edY1;
    QLineEdit* edX2;
    QLineEdit* edY2;
    QComboBox* cbControlType;
    QLineEdit* edArea;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label11;
    QLabel* Label12;
    QLineEdit* EdCX1;
    QLineEdit* edCY1;
    QLineEdit* edCX2;
    QLineEdit* edCY2;
    QPushButton* btnAdjust;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QPushButton* btnClear;
    QPushButton* btnReset;
    QPushButton* btnBack;
    QPushButton* btnSave;
    QPushButton *btnHashChar, *btnHashValidMap, *btnHashWeighted, *btnHashThresh, *btnHashSlant,
        *btnHashSegOffs, *btnHashSegWidth, *btnHashAuto, *btnHashX1, *btnHashX2, *btnHashControl,
        *btnHashControlX1;

protected:
    void Opening() override { EditChar(); }
    void Back() override;

private:
    void Build();
    void BuildGroups();
    void ConnectHandlers();
    void EnableGroup(int n, bool on);
    void ApplyGroups();
    CharBoxes ReadBoxes() const;
    void WriteBoxes(const CharBoxes& b);
    void ShowControlLabels(ControlKind kind);
    OSMCharacterType& Shown() { return OValue.OSMChars[ThisChar]; }
    OSMValueType& Stored();

    void CoordinateExit(QLineEdit* box, int hi, int16_t stored);
    void ByteExit(QLineEdit* box, int stored);
    void edThreshExit();
    void edValidExit();
    void ControlExit(ControlBox which);
    void cbControlTypeSelect(int index);
    void cbWeightedClick();
    void cbDecimalClick();
    void cbAutoClick(QCheckBox* box, QCheckBox* other);
    void cbCharNoSelect(int index);
    void btnAddClick();
    void btnDelClick();
    void btnClearClick();
    void btnResetClick();
    void btnSaveClick();
    void btnEditClick();
    void btnAdjustClick();
    void CommentClick(const CommentButton<OSMCharacterType>& c);
    void ControlCommentClick(const CommentButton<OSMControlType>& c);

    GroupStates groups_{};
    std::vector<std::vector<QWidget*>> groupWidgets_;
};

extern TCSForm* CSForm;

// The navigator's character "Properties": value ThisVal of location ThisLoc of the navigator's
// copy, with its characters, into the window's copy, the navigator's selection handed over, and
// the window shown modally on character ThisChar.
void OpenCharacterSettings();
