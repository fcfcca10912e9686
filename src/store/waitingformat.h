#pragma once
// The lines that wait for a file that cannot be written yet, dalmir.waiting: its form.
#include "store/savelines.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* WaitingFileName = "dalmir.waiting";

// The waiting file: blocks of lines, each with its origin, after a serial (a new one each time
// the file is stored); a file is written with one block, and lines that only add to it are
// appended as a block of their own, so that a save beside many waiting lines does not write
// them all again. The file's serial is its last block's; a last block cut short (a crash while
// it was appended) does not count. A file of the first kind, without origins or serial, is still
// read (serial 0, origins empty): an older version may have left one.
std::string WaitingText(const std::vector<FileLine>& lines, uint64_t serial);
// The block to append for the lines from `from` on.
std::string WaitingBlock(const std::vector<FileLine>& lines, std::size_t from, uint64_t serial);
bool ParseWaiting(const std::string& text, std::vector<FileLine>& lines, uint64_t& serial);
