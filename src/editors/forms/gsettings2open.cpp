// The navigator's buttons that open a level's settings window or position adjuster: each fills
// that window's working copy from the navigator's and shows it modally. The navigator is not
// refreshed on return; the windows refresh it from their Saves.
#include "editors/forms/gsettings2.h"

#include "editors/forms/charpositioner.h"
#include "editors/forms/charsettings.h"
#include "editors/forms/globalpositioner.h"
#include "editors/forms/gsettings.h"
#include "editors/forms/locationsmanager.h"
#include "editors/forms/segedit2.h"
#include "editors/forms/vpos.h"
#include "editors/forms/vsettings.h"
#include "editors/gsettingslogic.h"
#include "editors/kit/asker.h"
#include "editors/locationsmanagerlogic.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <algorithm>

void TGSF2::btnGPropClick() {
    InitOSMRoot(GSettings::ORoot, true);
    XferOSM(Navigator::ORoot, GSettings::ORoot, true);
    Navigator::Changes = true;
    if (!GSettingsForm) GSettingsForm = new TGSettingsForm;
    GSettingsForm->ShowModal();
}

void TGSF2::btnGAdjClick() {
    Navigator::Changes = true;
    AdjustGlobalPositions(Navigator::ORoot, Source::Navigator);
}

void TGSF2::btnLPropClick() {
    InitOSMRoot(Locations::LORoot, true);
    XferOSM(Navigator::ORoot, Locations::LORoot, true);
    OriginsAsPlaces(Locations::Origin, Locations::LORoot.LocationsCnt);
    Navigator::Changes = true;
    if (!LocationsForm) LocationsForm = new TLocationsForm;
    if (!Locations::Initialized) {
        LocationsForm->Init();
        Locations::Initialized = true;
    }
    Locations::ThisLoc = std::max<uint8_t>(Navigator::ThisLoc, 1);
    LocationsForm->EditLoc();
    LocationsForm->ShowModal();
}

void TGSF2::btnVPropClick() {
    HandOverValueProperties();
    VSettingsForm->ShowModal();
}

void TGSF2::btnVAdjClick() {
    Navigator::Changes = true;
    AdjustValuePosition(Navigator::ORoot, Navigator::ThisLoc, Navigator::ThisVal,
                        Source::Navigator);
}

void TGSF2::btnCPropClick() {
    OpenCharacterSettings();
    Navigator::Changes = true;
}

void TGSF2::btnCAdjClick() {
    using namespace Navigator;
    Changes = true;
    // The adjuster lays an automatic character out afresh in its own copy only.
    AdjustCharacterPosition(ORoot.OSMLocations[ThisLoc].OSMValues[ThisVal], ThisLoc, ThisVal,
                            ThisChar, Source::Navigator);
}

void TGSF2::btnSPropClick() {
    Navigator::Changes = true;
    EditSegments(Navigator::ThisLoc, Navigator::ThisVal, Navigator::ThisChar);
}
