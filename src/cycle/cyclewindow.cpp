/*
 * Copies the measured picture into Jpg, then shows it.
 */
#include "cycle/cyclewindow.h"

#include "model/picture.h"
#include "model/zqodata.h"

void CycleWindow::TakePicture(const Picture& measured) {
    CopyPicture(measured, Jpg);
    ShowPicture();
}
