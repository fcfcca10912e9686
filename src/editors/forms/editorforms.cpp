#include "editors/forms/editorforms.h"

#include "editors/forms/charpositioner.h"
#include "editors/forms/commentform.h"
#include "editors/forms/globalpositioner.h"
#include "editors/forms/gsettings.h"
#include "editors/forms/gsettings2.h"
#include "editors/forms/segedit2.h"
#include "editors/forms/vpos.h"

// Each window's unit keeps its instance pointer (GSF2, GSettingsForm, ...); this file creates
// and destroys them in one place.

void CreateEditorForms() {
    if (!GSettingsForm) GSettingsForm = new TGSettingsForm;
    if (!GPositioner) GPositioner = new TGPositioner;
    if (!VPosForm) VPosForm = new TVPosForm;
    if (!SEForm) SEForm = new TSEForm;
    if (!CPositioner) CPositioner = new TCPositioner;
    if (!GSF2) GSF2 = new TGSF2;
    if (!CForm) CForm = new TCForm;
}

void DestroyEditorForms() {
    delete GSF2; // clears GSF2 and the navigator refresh
    delete GSettingsForm;
    GSettingsForm = nullptr;
    delete GPositioner;
    GPositioner = nullptr;
    delete VPosForm;
    VPosForm = nullptr;
    delete SEForm;
    SEForm = nullptr;
    delete CPositioner;
    CPositioner = nullptr;
    delete CForm;
    CForm = nullptr;
}
