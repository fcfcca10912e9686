// The global settings window's way to the global position adjuster, on this window's copy.
#include "editors/forms/gsettings.h"

#include "editors/forms/globalpositioner.h"
#include "editors/gsettingslogic.h"
#include "editors/navigatorcopy.h"

void TGSettingsForm::btnAGPClick() {
    GatherBoxes();
    GSettings::Changes = true;
    AdjustGlobalPositions(GSettings::ORoot, Source::GlobalSettings);
}
