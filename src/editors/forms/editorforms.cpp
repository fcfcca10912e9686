#include "editors/forms/editorforms.h"

#include "editors/forms/commentform.h"
#include "editors/forms/gsettings.h"
#include "editors/forms/gsettings2.h"

// Each window's unit keeps its instance pointer (GSF2, GSettingsForm, ...); this file creates
// and destroys them in one place.

void CreateEditorForms() {
    if (!CForm) CForm = new TCForm;
    if (!GSF2) GSF2 = new TGSF2;
    if (!GSettingsForm) GSettingsForm = new TGSettingsForm;
}

void DestroyEditorForms() {
    delete GSF2; // clears GSF2 and the navigator refresh
    delete GSettingsForm;
    GSettingsForm = nullptr;
    delete CForm;
    CForm = nullptr;
}
