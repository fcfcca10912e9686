#pragma once
// Where a waiting line goes now: its location's files are named again from the location's output
// file name as it is now, so that lines that waited for a file no location names any more (a
// name corrected, a folder that was wrong) go to the file their location names instead.
#include "store/savejournal.h"

#include <cstdint>
#include <string>

// The file the origin's location names now for the origin's reading time (its observation file
// or its archive); empty when no location has that name.
std::string CurrentFileOf(const std::string& base, const LineOrigin& origin);

// For a line an older version kept without its origin: the location whose observation file or
// archive path is, for a reading time on one of the days up to a year and a month before
// `latest`, with that time. False when no location names it so.
bool OriginOfPath(const std::string& base, const std::string& path, int64_t latest,
                  LineOrigin& origin);

// What the two above depend on: the working folder, the output folder and each location's name
// and output file name.
std::string FileNaming(const std::string& base);
