#pragma once
// The number-to-text rule of a reading and the two calibration stages.
#include "model/zqodata.h"

// Sets the output text `SValue` and the display text `SDValue` from `RValue`
// (only for a reading that is not INIL).
void FormatValueTexts(OSMValueType& V);
// Calibration of a measured reading before its floor, ceiling and validity
// checks (`CalPre*`) and after its unit conversion (`CalPost*`).
void DoOSMPreMath(OSMValueType& V);
void DoOSMPostMath(OSMValueType& V);
