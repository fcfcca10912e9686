#pragma once
// Automatic layout of a seven-segment digit from a character's automatic box,
// segment width, gap, slant and orientation.
#include "model/zqodata.h"

// Lays the seven segments of a standard digit into slots 1..7 (bit values 1 top,
// 2 middle, 4 bottom, 8 upper left, 16 lower left, 32 upper right, 64 lower
// right) and sets SegCnt to 7. Orientation 'H' turns the digit a quarter turn
// counter-clockwise; any other orientation lays it out upright. Thresholds,
// comments and the other slots keep their contents.
//
// A box whose corners would put a segment corner outside the 16-bit coordinate
// range changes nothing: a warning goes to the debug log and the result is false.
bool AutoCalcOSM(OSMCharacterType& C);
