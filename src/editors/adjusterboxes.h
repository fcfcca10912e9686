#pragma once
// The boxes the openers of the position adjusters measure before showing them: what the adjuster
// moves, in picture pixels, so that its moves keep it inside the picture.
#include "editors/positionmoves.h"
#include "model/zqodata.h"

// Every character of every measured value of every location; corners at 0 do not count, nor
// control-area corners below 0.
AdjustBox GlobalAdjustBox(const OSMRootType& R);
// Every character of every measured value of the location; corners at 0 do not count.
AdjustBox ValueAdjustBox(const OSMLocationType& L);
// One character (laid out already when automatic): both corners of every used segment and of the
// control area count, whatever their value. Starts at 30000 and 0.
AdjustBox CharacterAdjustBox(const OSMCharacterType& C);
