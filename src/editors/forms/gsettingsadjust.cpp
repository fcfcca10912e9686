// The global settings window's way to the global position adjuster, on this window's copy.
#include "editors/forms/gsettings.h"

#include "editors/kit/asker.h"

void TGSettingsForm::btnAGPClick() {
    Inform("Global Position Adjuster is not built yet.");
}
