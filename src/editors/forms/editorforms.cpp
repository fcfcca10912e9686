#include "editors/forms/editorforms.h"

#include "editors/forms/charpositioner.h"
#include "editors/forms/commentform.h"
#include "editors/forms/globalpositioner.h"
#include "editors/forms/segedit2.h"
#include "editors/forms/vpos.h"

// Each window's unit keeps its instance pointer (GSF2, GSettingsForm, ...); this file creates
// and destroys them in one place.

void CreateEditorForms() {
    if (!GPositioner) GPositioner = new TGPositioner;
    if (!VPosForm) VPosForm = new TVPosForm;
    if (!SEForm) SEForm = new TSEForm;
    if (!CPositioner) CPositioner = new TCPositioner;
    if (!CForm) CForm = new TCForm;
}

void DestroyEditorForms() {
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
