// The value settings window's commands: New Value, Delete this Value, Clear, Reset, Back, Save
// and Adjust Position.
#include "editors/forms/vsettings.h"

#include "editors/forms/vpos.h"
#include "editors/kit/asker.h"
#include "editors/navigatorcopy.h"
#include "editors/vsettingssave.h"
#include "editors/vsettingsvalues.h"
#include "model/zqmutils.h"

#include <QComboBox>
#include <QPushButton>

using namespace VSettings;

void TVSettingsForm::btnNewClick() {
    const int n = AddValue(ORoot, ThisLoc, Origins);
    if (n == 0) return;
    cbValue->addItem("#" + QString::number(n));
    EditVal(static_cast<uint8_t>(n));
    Changes = true;
    CopyChanged = true;
}

void TVSettingsForm::btnDeleteClick() {
    if (ORoot.OSMLocations[ThisLoc].ValuesCnt == 0) return;
    if (Changes && !AskYesNo("Lose your changes?", "Pending Changes")) return;
    if (!AskYesNo("Delete this value?", "Delete Value?")) return;
    // The boxes still hold the deleted value: they are not gathered.
    ThisVal = static_cast<uint8_t>(DeleteValue(ORoot, ThisLoc, ThisVal, Origins));
    FillValueList();
    EditVal();
    Changes = true;
    CopyChanged = true;
}

void TVSettingsForm::btnClearClick() {
    if (!HasShownValue()) return;
    if (Changes && !AskYesNo("Lose your Changes?", "Pending Changes")) return;
    InitOSMValue(Shown(), true);
    EditVal();
    Changes = true;
    CopyChanged = true;
}

void TVSettingsForm::btnResetClick() {
    if (Changes && !AskYesNo("Lose any unsaved Changes?", "Changes?")) return;
    switch (AskResetScope("Do you wish to reset the Current Value only, or All Values?")) {
    case ResetScope::Current:
        Changes = false;
        EditVal();
        break;
    case ResetScope::All:
        Changes = false;
        ResetLocationValues(Navigator::ORoot, ORoot, ThisLoc, Origins);
        FillValueList();
        EditVal();
        break;
    case ResetScope::Cancel:
        break;
    }
}

void TVSettingsForm::Back() {
    if ((Changes || CopyChanged) && !AskYesNo("Lose any unsaved changes?", "Pending Changes"))
        return;
    ReleaseOSMRoot(ORoot);
    Changes = false;
    CopyChanged = false;
    ThisVal = 1;
    CloseForm();
}

void TVSettingsForm::btnSaveClick() {
    if (!Changes && !CopyChanged) return;
    Gather();
    HandBackValues(ORoot, Navigator::ORoot, ThisLoc, Origins);
    Origins.Identity(ORoot.OSMLocations[ThisLoc].ValuesCnt);
    Navigator::ThisVal = ThisVal;
    if (NavigatorRefresh* n = TheNavigatorRefresh()) {
        n->UpdateValName();
        n->UpdateBelowLoc();
    }
    // Renames may have rewritten the shown value's copy source or formula: show it as saved, or
    // the next gathering would put the old names back.
    EditVal();
    Changes = false;
    CopyChanged = false;
}

void TVSettingsForm::btnAdjustClick() {
    Gather();
    Changes = true;
    CopyChanged = true;
    // The adjuster's Save writes the moved value back into this window's copy.
    AdjustValuePosition(ORoot, ThisLoc, ThisVal, Source::ValueSettings);
}
