#include "editors/forms/editorforms.h"

#include "editors/forms/commentform.h"
#include "editors/forms/vsettings.h"

// Each window's unit keeps its instance pointer (GSF2, GSettingsForm, ...); this file creates
// and destroys them in one place.

void CreateEditorForms() {
    if (!CForm) CForm = new TCForm;
    if (!VSettingsForm) VSettingsForm = new TVSettingsForm;
}

void DestroyEditorForms() {
    delete VSettingsForm;
    VSettingsForm = nullptr;
    delete CForm;
    CForm = nullptr;
}
