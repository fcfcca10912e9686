#pragma once
// The character settings window's hand-over to the character position adjuster.
#include "model/zqodata.h"

#include <cstdint>

// Shows the character position adjuster on character ThisChar of OValue (the window's working
// copy, its boxes already gathered into it), for value ThisVal of location ThisLoc. A move saved
// in the adjuster is copied over that character of OValue; returns true when one was.
bool AdjustCharacterPosition(OSMValueType& OValue, uint8_t ThisLoc, uint8_t ThisVal,
                             uint8_t ThisChar);
