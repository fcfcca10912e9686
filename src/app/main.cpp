// Program entry: the working folder's lock, the module start, the application object and the
// main window, the event loop, and the module end. No command-line options, no environment
// variables.
#include "app/appresources.h"
#include "app/onecopy.h"
#include "app/unit1.h"
#include "app/unit1state.h"
#include "app/warmup.h"
#include "editors/forms/editorforms.h"
#include "history/forms/historyforms.h"
#include "support/folderlock.h"
#include "support/handlerguard.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before anything is written in the working folder; held until the program has ended.
    const FolderLock workingFolder = FolderLock::Take(".");
    if (workingFolder.HeldElsewhere()) {
        QApplication app(argc, argv);
        RegisterWindowIcon();
        RefuseSecondCopy();
        return 1;
    }

    RunGuarded(
        "module start", [] { Unit1ModuleStart(); }, nullptr);
    NoteUnlockedFolder(workingFolder);

    QApplication app(argc, argv);
    RegisterWindowIcon();
    {
        TMainForm form;
        MainForm = &form;
        CreateEditorForms();
        CreateHistoryForms();
        form.show();
        WarmUpForPictures(form);
        app.exec();
        DestroyHistoryForms();
        DestroyEditorForms();
    }
    RunGuarded(
        "module end", [] { Unit1ModuleEnd(); }, nullptr);
    return 0;
}
