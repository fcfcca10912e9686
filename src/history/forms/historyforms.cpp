#include "history/forms/historyforms.h"

#include "history/forms/history.h"
#include "history/forms/histread.h"

void CreateHistoryForms() {
    if (!HistForm) HistForm = new THistForm;
    if (!HRForm) HRForm = new THRForm;
}

void DestroyHistoryForms() {
    delete HRForm;
    HRForm = nullptr;
    delete HistForm;
    HistForm = nullptr;
}
