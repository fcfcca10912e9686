#include "app/unit1state.h"

#include "model/validmap.h"
#include "model/zqmutils.h"
#include "model/zqodata.h"
#include "support/logger.h"

void Unit1ModuleStart() {
    // The window's layout is composed in code when it is created: nothing to register here.
    Attach(false);
    Info("Initializing");
    SetDebugLevel(2);

    CurrentSky = "Not Observed";
    CurrentExtraSky.clear();
    ExtraSkyCount = 0;

    InitOSMRoot(OSMRoot, true);

    Readings.RDate = 0;

    DefaultValidMap.clear();
    ReadDefaultValidMap();

    InMem = false;
    ManualPrecipitationPending = 0.0;
    Hold = false;

    InitOSMStats(MasterStats);
}

void Unit1ModuleEnd() {
    if (InMem) {
        Jpg = Picture{};
        InMem = false;
    }
    Info("Shutting down");
    Detach();
}
