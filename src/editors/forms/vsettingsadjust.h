#pragma once
// The value settings window's hand-over to the value position adjuster: location ThisLoc of the
// window's copy, which the adjuster's Save writes back into that copy.
void AdjustValuePosition();
