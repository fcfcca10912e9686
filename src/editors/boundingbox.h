#pragma once
// The box, in picture pixels, around what a position adjuster moves. The adjuster keeps every
// move inside the picture with it. The three levels count their corners differently: the global
// and value boxes skip coordinates that are 0 (a segment or control area not placed yet), the
// character box counts every corner of the one character it moves.
#include "model/zqodata.h"

#include <cstdint>

struct BoundingBox {
    int16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    friend bool operator==(const BoundingBox&, const BoundingBox&) = default;
};

// Every character of every measured value of every location of Root. Starts at 32767 for the
// minima and 0 for the maxima; a segment corner counts when it is not 0, a control-area corner
// when it is 0 or more.
BoundingBox GlobalBoundingBox(const OSMRootType& Root);

// Every character of every measured value of the location (not only the one being moved: the
// adjuster moves the value among them). Starts as the global box; segment and control-area
// corners count when they are not 0.
BoundingBox ValueBoundingBox(const OSMLocationType& Loc);

// The character alone, after its automatic layout. Starts at 30000 for the minima and 0 for the
// maxima; both corners of each segment and of the control area may lower or raise both limits of
// their axis, whatever their value.
BoundingBox CharacterBoundingBox(const OSMCharacterType& Ch);
