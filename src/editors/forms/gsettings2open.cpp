// The navigator's buttons that open a level's settings window or position adjuster: each fills
// that window's working copy from the navigator's and shows it modally. The navigator is not
// refreshed on return; the windows refresh it from their Saves.
#include "editors/forms/gsettings2.h"

#include "editors/forms/charsettings.h"
#include "editors/forms/gsettings.h"
#include "editors/forms/vsettings.h"
#include "editors/gsettingslogic.h"
#include "editors/kit/asker.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

void TGSF2::btnGPropClick() {
    InitOSMRoot(GSettings::ORoot, true);
    XferOSM(Navigator::ORoot, GSettings::ORoot, true);
    Navigator::Changes = true;
    if (!GSettingsForm) GSettingsForm = new TGSettingsForm;
    GSettingsForm->ShowModal();
}

void TGSF2::btnGAdjClick() {
    Inform("Global Position Adjuster is not built yet.");
}

void TGSF2::btnLPropClick() {
    Inform("Location Properties is not built yet.");
}

void TGSF2::btnVPropClick() {
    HandOverValueProperties();
    VSettingsForm->ShowModal();
}

void TGSF2::btnVAdjClick() {
    Inform("Value Position Adjuster is not built yet.");
}

void TGSF2::btnCPropClick() {
    OpenCharacterSettings();
    Navigator::Changes = true;
}

void TGSF2::btnCAdjClick() {
    Inform("Character Position Adjuster is not built yet.");
}

void TGSF2::btnSPropClick() {
    Inform("Segments Manager is not built yet.");
}
