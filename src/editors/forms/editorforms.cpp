/*
 * Creates every settings window once and destroys them all; each window sits behind its own global
 * instance pointer. CreateEditorForms skips any pointer that is already set, because EditComment,
 * AdjustGlobalPositions and OpenGlobalSettings can create their window earlier on first use.
 * DestroyEditorForms deletes each window and sets its pointer back to null. A later creation on
 * first use, or a second destroy, then finds no pointer to a deleted window.
 */
#include "editors/forms/editorforms.h"

#include "editors/forms/charpositioner.h"
#include "editors/forms/charsettings.h"
#include "editors/forms/commentform.h"
#include "editors/forms/globalpositioner.h"
#include "editors/forms/gsettings.h"
#include "editors/forms/gsettings2.h"
#include "editors/forms/locationsmanager.h"
#include "editors/forms/outputdefseditor.h"
#include "editors/forms/segedit2.h"
#include "editors/forms/vmedit.h"
#include "editors/forms/vpos.h"
#include "editors/forms/vsettings.h"

// Each window's unit keeps its instance pointer (GSF2, GSettingsForm, ...); this file creates
// and destroys them in one place, in the order the program has always created them.

void CreateEditorForms() {
    if (!GSettingsForm) GSettingsForm = new TGSettingsForm;
    if (!LocationsForm) LocationsForm = new TLocationsForm;
    if (!OutputDefsForm) OutputDefsForm = new TOutputDefsForm;
    if (!GPositioner) GPositioner = new TGPositioner;
    if (!VSettingsForm) VSettingsForm = new TVSettingsForm;
    if (!VPosForm) VPosForm = new TVPosForm;
    if (!CSForm) CSForm = new TCSForm;
    if (!VMForm) VMForm = new TVMForm;
    if (!SEForm) SEForm = new TSEForm;
    if (!CPositioner) CPositioner = new TCPositioner;
    if (!GSF2) GSF2 = new TGSF2;
    if (!CForm) CForm = new TCForm;
}

void DestroyEditorForms() {
    delete GSF2; // clears GSF2 and the navigator refresh
    // The GSettingsForm destructor also clears its pointer when it points there; the reset below
    // keeps this list uniform.
    delete GSettingsForm;
    GSettingsForm = nullptr;
    delete OutputDefsForm;
    OutputDefsForm = nullptr;
    delete LocationsForm;
    LocationsForm = nullptr;
    delete GPositioner;
    GPositioner = nullptr;
    delete VSettingsForm;
    VSettingsForm = nullptr;
    delete VPosForm;
    VPosForm = nullptr;
    delete CSForm;
    CSForm = nullptr;
    delete VMForm;
    VMForm = nullptr;
    delete SEForm;
    SEForm = nullptr;
    delete CPositioner;
    CPositioner = nullptr;
    delete CForm;
    CForm = nullptr;
}
