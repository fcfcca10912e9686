/*
 * Shows one Inform message and returns false, so no move is reported saved.
 */
#include "editors/forms/charsettingsadjust.h"

#include "editors/kit/asker.h"

bool AdjustCharacterPosition(OSMValueType&, uint8_t, uint8_t, uint8_t) {
    Inform("The character position adjuster is not built yet.");
    return false;
}
