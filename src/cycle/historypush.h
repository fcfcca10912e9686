#pragma once
// The history push of a saved cycle.
#include <cstdint>

// Pushes location L's current readings as the newest reading of its history
// buffer (the oldest drops off a full buffer).
void LoadHistoryFromReadings(uint8_t L);
