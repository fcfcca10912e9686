/*
 * Registers the carried resources once, through a function-local static whose initialiser runs
 * only on the first call, and sets the window icon from them.
 */
#include "app/appresources.h"

#include <QApplication>
#include <QIcon>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitResourcesOnce() {
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)done;
}

void LoadAppResources() {
    InitResourcesOnce();
}

void RegisterWindowIcon() {
    LoadAppResources();
    QApplication::setWindowIcon(QIcon(":/app/mainicon.png"));
}
