#include "editors/forms/editorforms.h"

// Each window's unit keeps its instance pointer (GSF2, GSettingsForm, ...); this file creates
// and destroys them in one place, the navigator first.

void CreateEditorForms() {}

void DestroyEditorForms() {}
