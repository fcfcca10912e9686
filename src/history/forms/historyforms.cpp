/*
 * Creates the two history windows once and links the reading editor to the history window's rows.
 * Each opening then builds a fresh working copy of ThisLoc and fills the window from it.
 */
#include "history/forms/historyforms.h"

#include "history/forms/history.h"
#include "history/forms/histread.h"
#include "history/historycopy.h"

using namespace History;

void CreateHistoryForms() {
    if (!HistForm) HistForm = new THistForm;
    if (!HRForm) HRForm = new THRForm;
    HRForm->SetRows(HistForm);
}

void DestroyHistoryForms() {
    delete HRForm;
    HRForm = nullptr;
    delete HistForm;
    HistForm = nullptr;
}

void PrepareHistoryWindow() {
    CreateHistoryForms();
    AllocateWorkingCopy();
    KeepThisLocInProfile();
    CopyLiveOver(ThisLoc);
    HistForm->FillLocations();
    HistForm->RefreshView();
}

void OpenHistoryWindow() {
    PrepareHistoryWindow();
    HistForm->ShowModal();
}
