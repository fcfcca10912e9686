#pragma once
// Expansion of the "%token%" templates of observation lines and file names.
// Both read the live tree and the reading time `Readings.RDate`; neither
// changes anything.
#include <cstdint>
#include <string>

// Observation line of location L (1..4) from its output definition.
std::string ConvertOutputOSM(uint8_t L);
// S with its date and time tokens expanded; every other token vanishes.
std::string Convert(const std::string& S);
// Date of AbsSeconds D as YYYYMMDD.
std::string ShDToC(int64_t D);
// Time of day of AbsSeconds T as HHMM.
std::string ShTToC(int64_t T);
