#include "editors/forms/editorforms.h"

#include "editors/forms/charsettings.h"
#include "editors/forms/commentform.h"
#include "editors/forms/vmedit.h"

// Each window's unit keeps its instance pointer (GSF2, GSettingsForm, ...); this file creates
// and destroys them in one place.

void CreateEditorForms() {
    if (!CForm) CForm = new TCForm;
    if (!CSForm) CSForm = new TCSForm;
    if (!VMForm) VMForm = new TVMForm;
}

void DestroyEditorForms() {
    delete CForm;
    CForm = nullptr;
    delete CSForm;
    CSForm = nullptr;
    delete VMForm;
    VMForm = nullptr;
}
