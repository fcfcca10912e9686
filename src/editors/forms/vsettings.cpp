// The value settings window: showing a value, moving between values, the entry checks, gathering,
// the mode rule and the comment buttons.
#include "editors/forms/vsettings.h"

#include "editors/forms/commentform.h"
#include "editors/kit/boxes.h"
#include "editors/kit/wiring.h"
#include "editors/navigatorcopy.h"
#include "editors/vsettingsentries.h"
#include "model/ocrxfer.h"
#include "model/profilekeywords.h"
#include "model/zqmutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace VSettings {
// The working copy of the whole tree, refilled from the navigator's tree by each
// HandOverValueProperties.
OSMRootType ORoot;
// Location and value numbers start at 1, as HasShownValue requires.
uint8_t ThisLoc = 1;
uint8_t ThisVal = 1;
// The first character of the location's name, or empty when the name is empty, which EditVal
// passes to ShowValue.
std::string Suffix;
// Edits to the shown value that may not yet be gathered into ORoot.
bool Changes = false;
// Set once gathered edits or comment edits have changed the working copy ORoot.
bool CopyChanged = false;
// Reset to the identity for the location's value count by each Init.
ValueOrigins Origins;
} // namespace VSettings

using namespace VSettings;

// Created by the first HandOverValueProperties and reused afterwards.
TVSettingsForm* VSettingsForm = nullptr;

namespace {

// A "#" opens the comment block of its setting's line, as the keyword table names it; the name's
// comment is a field of its own, apart from the block before the "Value" line.
const CommentButton<OSMValueType> CommentButtons[] = {
    {"btnHashName", "Value:NameComments", &OSMValueType::NameComments},
    {"btnHashMeasure", "Value:MeasureComments", CommentOf<OSMValueType>("Measure")},
    {"btnHashPersist", "Value:PersistComments", CommentOf<OSMValueType>("Persist")},
    {"btnHashMinValid", "Value:MinValidComments", CommentOf<OSMValueType>("MinValid")},
    {"btnHashMaxValid", "Value:MaxValidComments", CommentOf<OSMValueType>("MaxValid")},
    {"btnHashCeiling", "Value:CeilingComments", CommentOf<OSMValueType>("Ceiling")},
    {"btnHashFloor", "Value:FloorComments", CommentOf<OSMValueType>("Floor")},
    {"btnHashVSlant", "Value:SlantComments", CommentOf<OSMValueType>("VSlant")},
    {"btnHashThresh", "Value:ThreshComments", CommentOf<OSMValueType>("VThresh")},
    {"btnHashSegOffs", "Value:SegOffsComments", CommentOf<OSMValueType>("VSegOffs")},
    {"btnHashSegWidth", "Value:SegWidthComments", CommentOf<OSMValueType>("VSegWidth")},
    {"btnHashMul10", "Value:Mul10Comments", CommentOf<OSMValueType>("Mul10")},
    {"btnHashMul100", "Value:Mul100Comments", CommentOf<OSMValueType>("Mul100")},
    {"btnHashDifferential", "Value:DifferentialComments", CommentOf<OSMValueType>("Differential")},
    {"btnHashDiff_Last", "Value:Diff_LastComments", CommentOf<OSMValueType>("LastValue")},
    {"btnHashCopyFrom", "Value:CopyFromComments", CommentOf<OSMValueType>("Copy")},
    {"btnHashPreAdd", "Value:PreAddComments", CommentOf<OSMValueType>("PreAdd")},
    {"btnHashPreSub", "Value:PreSubComments", CommentOf<OSMValueType>("PreSub")},
    {"btnHashPreMul", "Value:PreMulComments", CommentOf<OSMValueType>("PreMul")},
    {"btnHashPreDiv", "Value:PreDivComments", CommentOf<OSMValueType>("PreDiv")},
    {"btnHashSky", "Value:SkyComments", CommentOf<OSMValueType>("Sky")},
    {"btnHashExtraSky", "Value:ExtraSkyComments", CommentOf<OSMValueType>("ExtraSky")},
    {"btnHashMPA", "Value:MPrecipComments", CommentOf<OSMValueType>("MPrecip")},
    {"btnHashFormula", "Value:FormulaComments", CommentOf<OSMValueType>("+")},
    {"btnHashAdd", "Value:AddComments", CommentOf<OSMValueType>("Add")},
    {"btnHashSub", "Value:SubComments", CommentOf<OSMValueType>("Sub")},
    {"btnHashMul", "Value:MulComments", CommentOf<OSMValueType>("Mul")},
    {"btnHashDiv", "Value:DivComments", CommentOf<OSMValueType>("Div")},
    {"btnHashConversion", "Value:ConversionTypeComments", CommentOf<OSMValueType>("Convert")},
    {"btnHashPostAdd", "Value:PostAddComments", CommentOf<OSMValueType>("PostAdd")},
    {"btnHashPostSub", "Value:PostSubComments", CommentOf<OSMValueType>("PostSub")},
    {"btnHashPostMul", "Value:PostMulComments", CommentOf<OSMValueType>("PostMul")},
    {"btnHashPostDiv", "Value:PostDivComments", CommentOf<OSMValueType>("PostDiv")},
    {"btnHashTrack", "Value:TrackComments", CommentOf<OSMValueType>("Track")},
};

// The text and check boxes and their fields; the lists and the calibration boxes are filled and
// read on their own.
using F = TVSettingsForm;
using B = ValueBoxes;
// WriteBoxFields and ReadBoxFields walk this table in PutBoxes and TakeBoxes, so a text or check
// box missing from it is neither shown nor gathered.
constexpr BoxField<B, F> BoxFields[] = {
    TextBox(&B::Name, &F::edValueName),     CheckBox(&B::Measure, &F::cbMeasure),
    TextBox(&B::Persist, &F::edPersist),    TextBox(&B::MinValid, &F::edMinValid),
    TextBox(&B::MaxValid, &F::edMaxValid),  TextBox(&B::Ceiling, &F::edCeiling),
    TextBox(&B::Floor, &F::edFloor),        TextBox(&B::Slant, &F::edSlant),
    TextBox(&B::Thresh, &F::edThresh),      TextBox(&B::SegOffs, &F::edSegOffs),
    TextBox(&B::SegWidth, &F::edSegWidth),  CheckBox(&B::Mul10, &F::cbMul10),
    CheckBox(&B::Mul100, &F::cbMul100),     CheckBox(&B::Differential, &F::cbDifferential),
    TextBox(&B::DiffLast, &F::edDiff_Last), CheckBox(&B::Sky, &F::cbSky),
    CheckBox(&B::ExtraSky, &F::cbExtraSky), CheckBox(&B::MPA, &F::cbMPA),
    CheckBox(&B::Track, &F::cbTrack),       TextBox(&B::LastRaw, &F::edLastRaw),
};

// Signals are blocked so that refilling a list does not run cbValueSelect or ModeClick. The
// current index is set only after all items are in.
void SetList(QComboBox* combo, const std::vector<std::string>& items, int current) {
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& item : items)
        combo->addItem(QText(item));
    combo->setCurrentIndex(current);
}

// Returns the items in list order, so TakeBoxes hands back the lists as they are shown.
std::vector<std::string> ListOf(const QComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(combo->itemText(i).toStdString());
    return items;
}

// The list's current item is the value shown, so that the arrow keys step on from it; the text
// is the value's own name, which the list may not hold yet (a new value is listed as "#n").
void ShowEntry(QComboBox* combo, int index, const QString& text) {
    // The index is zero-based, which is ThisVal - 1. An index outside the list keeps the current
    // item but still shows the text.
    const QSignalBlocker block(combo);
    if (index >= 0 && index < combo->count()) combo->setCurrentIndex(index);
    combo->setEditText(text);
}

} // namespace

// Builds the controls, then binds their handlers, then sets the starting size.
TVSettingsForm::TVSettingsForm(QWidget* parent)
    : FormBase("VSettingsForm", "Value Properties", parent) {
    BuildLayout();
    ConnectHandlers();
    resize(1100, 620);
}

// Performs no checks itself; callers test HasShownValue first.
OSMValueType& TVSettingsForm::Shown() {
    return ORoot.OSMLocations[ThisLoc].OSMValues[ThisVal];
}

// Requires ThisLoc in 1..MaxLocations, ThisVal in 1..ValuesCnt, and a held slot. For example,
// ThisVal 3 with ValuesCnt 2 fails, so BoxExit, Gather and CommentClick then do nothing.
bool TVSettingsForm::HasShownValue() const {
    return ThisLoc >= 1 && ThisLoc <= MaxLocations && ThisVal >= 1 &&
           ThisVal <= ORoot.OSMLocations[ThisLoc].ValuesCnt &&
           ORoot.OSMLocations[ThisLoc].OSMValues.Held(ThisVal);
}

void TVSettingsForm::ConnectHandlers() {
    BindClick(this, btnNew, &TVSettingsForm::btnNewClick);
    BindClick(this, btnDelete, &TVSettingsForm::btnDeleteClick);
    BindClick(this, btnClear, &TVSettingsForm::btnClearClick);
    BindClick(this, btnReset, &TVSettingsForm::btnResetClick);
    BindClick(this, btnBack, &TVSettingsForm::Back);
    BindClick(this, btnSave, &TVSettingsForm::btnSaveClick);
    BindClick(this, btnAdjust, &TVSettingsForm::btnAdjustClick);
    // The seed button only marks the value as changed.
    BindClick(this, btnSeed, [] { Changes = true; });
    BindSelect(this, cbValue, &TVSettingsForm::cbValueSelect);

    // The mode controls: the user's clicks and picks only, never the window's own filling.
    for (QCheckBox* cb : {cbMeasure, cbDifferential, cbSky, cbExtraSky, cbMPA, cbTrack})
        BindClick(this, cb, &TVSettingsForm::ModeClick);
    // Changing a mode list reruns ScreenState through ModeClick, the same as the mode check boxes
    // do.
    for (QComboBox* cb : {cbCopyFrom, cbFormula, cbConversion})
        BindSelect(this, cb, &TVSettingsForm::ModeClick);
    // These boxes mark a change but leave which groups are enabled unchanged.
    for (QCheckBox* cb : {cbMul10, cbMul100})
        BindClick(this, cb, [this] {
            if (!Filling()) Changes = true;
        });

    for (QLineEdit* box : {edValueName, edPersist, edMinValid, edMaxValid, edCeiling, edFloor,
                           edSlant, edThresh, edSegOffs, edSegWidth, edDiff_Last, edLastRaw})
        BindExit(this, box, [this, box] { BoxExit(box); });
    for (QLineEdit* box : edCal)
        BindExit(this, box, [this, box] { BoxExit(box); });

    BindCommentButtons(this, CommentButtons, &TVSettingsForm::CommentClick);
}

// The box is rewritten only when the checked text differs. Changes is set only when the check
// reports that the stored setting changed.
void TVSettingsForm::ApplyCheck(QLineEdit* box, const EntryResult& result) {
    if (BoxText(box) != result.Text) SetBoxText(box, result.Text);
    if (result.Changed) Changes = true;
}

// Dispatches on which box was left and passes the check the stored field of the shown value.
void TVSettingsForm::BoxExit(QLineEdit* box) {
    if (!HasShownValue()) return;
    const OSMValueType& V = Shown();
    const std::string text = BoxText(box);
    // The name check also receives the tree and both indices, so it can compare this name with the
    // other values' names.
    if (box == edValueName)
        return ApplyCheck(box, CheckValueName(text, V.Name, ORoot, ThisLoc, ThisVal));
    if (box == edMinValid) return ApplyCheck(box, CheckLimit(text, V.MinValid));
    if (box == edMaxValid) return ApplyCheck(box, CheckLimit(text, V.MaxValid));
    if (box == edCeiling) return ApplyCheck(box, CheckLimit(text, V.Ceiling));
    if (box == edFloor) return ApplyCheck(box, CheckLimit(text, V.Floor));
    // Slant must be a whole number from 1 to 20, and Thresh from 1 to 200.
    if (box == edSlant) return ApplyCheck(box, CheckWholeInRange(text, V.Slant, 1, 20));
    if (box == edThresh) return ApplyCheck(box, CheckWholeInRange(text, V.Thresh, 1, 200));
    if (box == edSegOffs) return ApplyCheck(box, CheckByte(text, V.SegOffs));
    if (box == edSegWidth) return ApplyCheck(box, CheckByte(text, V.SegWidth));
    if (box == edPersist) return ApplyCheck(box, CheckPersist(text, V.PersistIterations));
    if (box == edDiff_Last) return ApplyCheck(box, CheckOtherNumber(text, V.Diff_Last));
    if (box == edLastRaw) return ApplyCheck(box, CheckOtherNumber(text, V.LastRValue));
    for (int i = 0; i < CalibrationBoxCount; ++i)
        if (box == edCal[i]) return ApplyCheck(box, ValidateMath(text, Calibration(V, i)));
}

// The member pointer in the button entry selects which comment field of the shown value is edited
// in place.
void TVSettingsForm::CommentClick(const CommentButton<OSMValueType>& c) {
    if (!HasShownValue()) return;
    if (EditComment(c.Caption, Shown().*c.Field)) {
        Changes = true;
        CopyChanged = true; // the comment is in the working copy already
    }
}

void TVSettingsForm::PutBoxes(const ValueBoxes& b) {
    // Maximum lengths are set before the text, because a QLineEdit cuts text that is longer than
    // its maximum length.
    for (auto [box, length] : layoutLengths_)
        box->setMaxLength(length);
    WriteBoxFields(*this, BoxFields, b);
    SetList(cbCopyFrom, b.CopyFromList, b.CopyFrom);
    SetList(cbFormula, b.FormulaList, b.Formula);
    // The conversion list comes from ConversionEntries, not from the boxes, and b.Conversion
    // selects an item in it.
    SetList(cbConversion, ConversionEntries(), b.Conversion);
    for (int i = 0; i < CalibrationBoxCount; ++i)
        SetBoxText(edCal[i], b.Cal[i]);
}

// Reads every box back in the same form that PutBoxes writes.
ValueBoxes TVSettingsForm::TakeBoxes() const {
    ValueBoxes b;
    ReadBoxFields(*this, BoxFields, b);
    b.CopyFromList = ListOf(cbCopyFrom);
    b.CopyFrom = cbCopyFrom->currentIndex();
    b.FormulaList = ListOf(cbFormula);
    b.Formula = cbFormula->currentIndex();
    b.Conversion = cbConversion->currentIndex();
    for (int i = 0; i < CalibrationBoxCount; ++i)
        b.Cal[i] = BoxText(edCal[i]);
    return b;
}

// Lists values 1 to ValuesCnt, so list item i is value i + 1. Signals are blocked so clearing the
// list does not run cbValueSelect.
void TVSettingsForm::FillValueList() {
    const OSMLocationType& L = ORoot.OSMLocations[ThisLoc];
    const QSignalBlocker block(cbValue);
    cbValue->clear();
    for (int v = 1; v <= L.ValuesCnt; ++v)
        cbValue->addItem(QText(L.OSMValues[v].Name));
}

void TVSettingsForm::ShowCount() {
    const int count = ORoot.OSMLocations[ThisLoc].ValuesCnt;
    Label27->setText("ValuesCnt: " + QString::number(count));
    // New is disabled once the location holds MaxValues values.
    btnNew->setEnabled(count < MaxValues);
}

void TVSettingsForm::Init() {
    Changes = false;
    CopyChanged = false;
    // Origins starts as the identity for this location's current value count.
    Origins.Identity(ORoot.OSMLocations[ThisLoc].ValuesCnt);
    FillValueList();
    if (HasShownValue()) ShowEntry(cbValue, ThisVal - 1, QText(Shown().Name));
    EditVal();
}

// Clears Changes and fills the boxes under a FillingBoxes guard. Without a shown value, the boxes
// keep their old text and only the count and Suffix are updated.
void TVSettingsForm::EditVal() {
    Changes = false;
    ShowCount();
    {
        const FillingBoxes filling(*this);
        const std::string& locName = ORoot.OSMLocations[ThisLoc].Name;
        // substr(0, 1) yields an empty Suffix for an empty location name.
        Suffix = locName.substr(0, 1);
        if (HasShownValue()) {
            PutBoxes(ShowValue(Shown(), ORoot, Suffix));
            ShowEntry(cbValue, ThisVal - 1, QText(Shown().Name));
        }
    }
    // Runs after the guard ends, and ScreenState holds its own guard.
    ScreenState();
}

// Gather has to run before ThisVal changes; otherwise the boxes' edits would be stored into the
// newly selected value.
void TVSettingsForm::EditVal(uint8_t VN) {
    Gather();
    ThisVal = VN;
    if (HasShownValue()) ShowEntry(cbValue, ThisVal - 1, QText(Shown().Name));
    EditVal();
}

void TVSettingsForm::Gather() {
    if (!HasShownValue()) return;
    const FillingBoxes filling(*this);
    ValueBoxes boxes = TakeBoxes();
    // enabled_ from the last ScreenState goes with the boxes into GatherValue.
    GatherValue(boxes, enabled_, Shown());
    // Boxes that could not be taken show the stored setting again.
    for (auto [box, text] : {std::pair{edPersist, &boxes.Persist},
                             {edMinValid, &boxes.MinValid},
                             {edMaxValid, &boxes.MaxValid},
                             {edCeiling, &boxes.Ceiling},
                             {edFloor, &boxes.Floor},
                             {edSlant, &boxes.Slant},
                             {edThresh, &boxes.Thresh},
                             {edSegOffs, &boxes.SegOffs},
                             {edSegWidth, &boxes.SegWidth},
                             {edLastRaw, &boxes.LastRaw}})
        if (BoxText(box) != *text) SetBoxText(box, *text);
    for (int i = 0; i < CalibrationBoxCount; ++i)
        if (BoxText(edCal[i]) != boxes.Cal[i]) SetBoxText(edCal[i], boxes.Cal[i]);
    // Marks the working copy as changed once edits have been gathered into it.
    if (Changes) CopyChanged = true;
}

// Takes the current boxes, derives the mode, and enables each widget group 1..ValueGroupCount from
// enabled_.
void TVSettingsForm::ScreenState() {
    const FillingBoxes filling(*this);
    const ValueBoxes boxes = TakeBoxes();
    enabled_ = ::ScreenState(ModeOf(boxes));
    for (int g = 1; g <= ValueGroupCount; ++g)
        for (QWidget* w : groups_[g])
            w->setEnabled(enabled_[g]);
    // Only a measured value has a place on the picture to adjust.
    btnAdjust->setEnabled(boxes.Measure);
}

// Ignores fills by the window itself, so showing a value never marks it as changed.
void TVSettingsForm::ModeClick() {
    if (Filling()) return;
    Changes = true;
    ScreenState();
}

// Gathers pending edits before switching values, then steps to the picked item, which is value
// index + 1, so the third item is value 3.
void TVSettingsForm::cbValueSelect(int index) {
    if (Changes) {
        Gather();
        Changes = false;
    }
    EditVal(static_cast<uint8_t>(index + 1));
}

// Releases and reinitialises ORoot before copying the navigator's tree, so nothing from an earlier
// session remains. It then takes the navigator's location and value numbers.
void HandOverValueProperties() {
    if (!VSettingsForm) VSettingsForm = new TVSettingsForm;
    ReleaseOSMRoot(ORoot);
    InitOSMRoot(ORoot, true);
    XferOSM(Navigator::ORoot, ORoot, true);
    ThisLoc = Navigator::ThisLoc;
    ThisVal = Navigator::ThisVal;
    VSettingsForm->Init();
    // Each handover marks the navigator's data as changed.
    Navigator::Changes = true;
}

// Takes over the navigator's tree and position, then shows the window modally.
void OpenValueSettings() {
    HandOverValueProperties();
    VSettingsForm->ShowModal();
}
