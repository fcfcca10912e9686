#include "history/forms/historyforms.h"

void CreateHistoryForms() {}

void DestroyHistoryForms() {}
