#pragma once
// "Value Properties": every setting of one location's values, one value at a time, on a working
// copy of the whole tree of its own. Each box is checked when the user leaves it; only the boxes
// that matter for the value's mode are enabled; Save hands the copy back to the navigator with
// references to renamed values rewritten and changed defaults carried down.
#include "editors/kit/formbase.h"
#include "editors/kit/wiring.h"
#include "editors/vsettingsboxes.h"
#include "editors/vsettingsentries.h"
#include "editors/vsettingsmode.h"
#include "editors/vsettingsvalues.h"
#include "model/zqodata.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace VSettings {
extern OSMRootType ORoot;  // the window's working copy; value records held between opening and Back
extern uint8_t ThisLoc;    // location of the shown value, 1..4
extern uint8_t ThisVal;    // the shown value, 1..16
extern std::string Suffix; // initial of location ThisLoc, for the formula list
// The boxes hold edits not yet gathered, or (with CopyChanged) gathered but not yet handed on.
extern bool Changes;
// The working copy holds edits that Save has not handed on: edits gathered when another value
// was shown, New Value, Delete this Value, Clear, a saved comment, Adjust Position.
extern bool CopyChanged;
// Which value of the navigator's copy each slot of location ThisLoc holds.
extern ValueOrigins Origins;
} // namespace VSettings

class TVSettingsForm : public FormBase {
    Q_OBJECT
public:
    explicit TVSettingsForm(QWidget* parent = nullptr);

    // Fills the value list of location ThisLoc and shows value ThisVal.
    void Init();
    // Shows value ThisVal of location ThisLoc.
    void EditVal();
    // Gathers the shown value, then shows value VN.
    void EditVal(uint8_t VN);
    // Copies the boxes into the shown value.
    void Gather();
    // Enables the control groups for the mode the boxes show.
    void ScreenState();

    void btnNewClick();
    void btnDeleteClick();
    void btnClearClick();
    void btnResetClick();
    void btnSaveClick();
    void btnAdjustClick();
    void cbValueSelect(int index);

    QLabel *Label1, *Label27;
    QPushButton *btnClear, *btnReset;
    QComboBox* cbValue;
    QLineEdit* edValueName;
    QCheckBox* cbMeasure;
    QLineEdit *edPersist, *edMinValid, *edMaxValid, *edCeiling, *edFloor;
    QLineEdit *edSlant, *edThresh, *edSegOffs, *edSegWidth;
    QCheckBox *cbMul10, *cbMul100, *cbDifferential;
    QLineEdit* edDiff_Last;
    QPushButton* btnSeed;
    QComboBox* cbCopyFrom;
    QCheckBox *cbSky, *cbExtraSky, *cbMPA;
    QComboBox *cbFormula, *cbConversion;
    std::array<QLineEdit*, CalibrationBoxCount> edCal{}; // edPreAdd .. edPostDiv
    QCheckBox* cbTrack;
    QLineEdit* edLastRaw;
    QPushButton *btnNew, *btnDelete, *btnAdjust, *btnBack, *btnSave;

protected:
    // btnBackClick; Esc and the frame's close ask the same question.
    void Back() override;

private:
    // vsettingslayout.cpp
    void BuildLayout();
    QLineEdit* AddBox(const char* name, int maxLength, bool numbersOnly);
    QPushButton* AddHash(const char* name);
    void ConnectHandlers();

    OSMValueType& Shown();
    bool HasShownValue() const;
    void PutBoxes(const ValueBoxes& boxes);
    ValueBoxes TakeBoxes() const;
    void FillValueList();
    void ShowCount();
    void ModeClick();
    void CommentClick(const CommentButton<OSMValueType>& c);
    void ApplyCheck(QLineEdit* box, const EntryResult& result);
    void BoxExit(QLineEdit* box);

    std::array<std::vector<QWidget*>, ValueGroupCount + 1> groups_; // controls and "#" buttons
    ScreenGroups enabled_;
    std::vector<std::pair<QLineEdit*, int>> layoutLengths_;
};

extern TVSettingsForm* VSettingsForm;

// The navigator's value "Properties" before it shows the window: a fresh copy of the navigator's
// tree and its selection, the value list filled and the value shown, the navigator marked changed.
void HandOverValueProperties();
// The navigator's value "Properties": HandOverValueProperties, then the window shown modally.
void OpenValueSettings();
