// Program entry: the module start, the application object and the main window, the event
// loop, and the module end. No command-line options, no environment variables.
#include "app/appresources.h"
#include "app/handlerguard.h"
#include "app/unit1.h"
#include "app/unit1state.h"

#include <QApplication>

int main(int argc, char** argv) {
    RunGuarded(
        "module start", [] { Unit1ModuleStart(); }, nullptr);

    QApplication app(argc, argv);
    RegisterWindowIcon();
    {
        TMainForm form;
        MainForm = &form;
        // The settings, positioner, history and editor windows are created here, after the
        // main window, as they come.
        form.show();
        app.exec();
    }
    RunGuarded(
        "module end", [] { Unit1ModuleEnd(); }, nullptr);
    return 0;
}
