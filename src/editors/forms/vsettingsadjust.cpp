/*
 * Adjust Position only tells the user the adjuster is not built.
 */
#include "editors/forms/vsettingsadjust.h"

#include "editors/kit/asker.h"

void AdjustValuePosition() {
    Inform("Value Position Adjuster is not built yet.");
}
