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
// them all again. Where lines of the file have landed and the whole file cannot be written (a
// nearly full disk), a block that keeps runs of the lines before it, in a new order, and adds
// lines of its own is appended instead. The file's serial is its last block's; a last block
// cut short (a crash while it was appended) does not count. A file of the first kind, without
// origins or serial, is still read (serial 0, origins empty): an older version may have left one.
std::string WaitingText(const std::vector<FileLine>& lines, uint64_t serial);
// The block to append for the lines from `from` on.
std::string WaitingBlock(const std::vector<FileLine>& lines, std::size_t from, uint64_t serial);

// A piece of the waiting lines as a block that keeps lines gives them: a run of the lines the
// file held before it, or lines of its own.
struct WaitingPiece {
    uint64_t From = 0, Count = 0; // the run, when Lines is empty
    std::vector<FileLine> Lines;
};
std::string WaitingKeptBlock(const std::vector<WaitingPiece>& pieces, uint64_t serial);
// The lines the pieces make of the lines before them; false when a run reaches past them.
bool ApplyWaitingPieces(const std::vector<WaitingPiece>& pieces, std::vector<FileLine>& lines);

// A whole block holding a line with a control character in it is damaged: no save writes one.
// wholeEnd, when given, is where the last whole block ends: what follows it is a block cut
// short, to be cut away before anything is appended.
bool ParseWaiting(const std::string& text, std::vector<FileLine>& lines, uint64_t& serial,
                  std::size_t* wholeEnd = nullptr);
