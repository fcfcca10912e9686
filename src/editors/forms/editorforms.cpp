#include "editors/forms/editorforms.h"

#include "editors/forms/commentform.h"

// Each window's unit keeps its instance pointer (GSF2, GSettingsForm, ...); this file creates
// and destroys them in one place.

void CreateEditorForms() {
    if (!CForm) CForm = new TCForm;
}

void DestroyEditorForms() {
    delete CForm;
    CForm = nullptr;
}
