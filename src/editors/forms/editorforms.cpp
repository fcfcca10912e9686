#include "editors/forms/editorforms.h"

#include "editors/forms/charsettings.h"
#include "editors/forms/commentform.h"
#include "editors/forms/gsettings.h"
#include "editors/forms/gsettings2.h"
#include "editors/forms/vmedit.h"
#include "editors/forms/vsettings.h"

// Each window's unit keeps its instance pointer (GSF2, GSettingsForm, ...); this file creates
// and destroys them in one place.

void CreateEditorForms() {
    if (!CForm) CForm = new TCForm;
    if (!GSF2) GSF2 = new TGSF2;
    if (!GSettingsForm) GSettingsForm = new TGSettingsForm;
    if (!VSettingsForm) VSettingsForm = new TVSettingsForm;
    if (!CSForm) CSForm = new TCSForm;
    if (!VMForm) VMForm = new TVMForm;
}

void DestroyEditorForms() {
    delete GSF2; // clears GSF2 and the navigator refresh
    delete GSettingsForm;
    GSettingsForm = nullptr;
    delete VSettingsForm;
    VSettingsForm = nullptr;
    delete CForm;
    CForm = nullptr;
    delete CSForm;
    CSForm = nullptr;
    delete VMForm;
    VMForm = nullptr;
}
