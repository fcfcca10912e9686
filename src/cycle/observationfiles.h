#pragma once
// The names of the files the reading cycle appends a location's observation lines to. The cycle
// names them when it saves a picture's results; the history's resend names them too, so that it
// never writes over one of them.
#include <cstdint>
#include <string>

// Location L's observation file for a reading of the moment t (AbsSeconds): the output folder,
// "/" and the location's output file name with its date and time tokens expanded from t. The
// base folder stands for the working folder as in InBaseFolder.
std::string ObservationFilePath(const std::string& base, uint8_t L, int64_t t);

// Location L's monthly archive for a reading of the moment t, in the working folder:
// "<location>-Observations_YYYY-MM.txt".
std::string ArchiveFilePath(const std::string& base, uint8_t L, int64_t t);
