// The navigator's buttons that open a level's settings window or position adjuster: each hands
// the navigator's copy (and its selection) to that window's opening function, which makes the
// window's own working copy and shows it modally. The navigator is not refreshed on return; the
// windows refresh it from their Saves.
#include "editors/forms/gsettings2.h"

#include "editors/forms/charpositioner.h"
#include "editors/forms/charsettings.h"
#include "editors/forms/globalpositioner.h"
#include "editors/forms/gsettings.h"
#include "editors/forms/locationsmanager.h"
#include "editors/forms/segedit2.h"
#include "editors/forms/vpos.h"
#include "editors/forms/vsettings.h"

void TGSF2::btnGPropClick() {
    Navigator::Changes = true;
    OpenGlobalSettings(Navigator::ORoot);
}

void TGSF2::btnGAdjClick() {
    Navigator::Changes = true;
    AdjustGlobalPositions(Navigator::ORoot, Source::Navigator);
}

void TGSF2::btnLPropClick() {
    Navigator::Changes = true;
    OpenLocations(Navigator::ORoot, Navigator::ThisLoc);
}

void TGSF2::btnVPropClick() {
    OpenValueSettings();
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
