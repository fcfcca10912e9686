#pragma once
// A save's lines grouped by file, appended, found where they landed, and cut back.
#include "store/journalformat.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Groups by file the waiting lines and the new ones whose file is to be tried (writable says
// which), each file's waiting lines first, files in the order they first appear, and notes each
// file's identity now. The waiting lines of the other files are counted as untouched, the new
// ones go to deferred.
struct SavePlan {
    std::vector<JournalTarget> Targets;
    uint64_t Untouched = 0;
    std::vector<FileLine> Deferred;
};
SavePlan PlanTargets(const std::vector<FileLine>& waiting, const std::vector<FileLine>& fresh,
                     const std::function<bool(const std::string& path)>& writable);

// Appends the target's lines in order from its first line whose end is not in the file yet,
// given that `landed` bytes of them (counted from the start of the first line) are there
// already; a part of a line that is there is completed. Returns the lines that could not be
// appended (the first failure and all after it: their order is kept); `why` says why. What of
// the lines stands in the file is on the disk when it returns.
std::vector<std::string> AppendTargetFrom(const JournalTarget& t, uint64_t landed,
                                          std::string& why);

// What of the target's lines stands in its file at its size before.
struct Landed {
    bool Known = false;    // false: the file is gone or shorter than it was, or cannot be read
    uint64_t Bytes = 0;    // of the lines, counted from the start of the first
    bool Followed = false; // something that is not of the lines stands after them
};
// The bytes that stand where the lines were to go count, whatever was appended after them:
// whole lines then, or the start of one that the file ends in.
Landed LandedOf(const JournalTarget& t);
// How many of the lines the landed bytes hold whole.
std::size_t WholeLines(const JournalTarget& t, uint64_t bytes);

// Cuts the target's file back to its size before (a file that did not exist is removed).
// False with a reason when it cannot be.
bool CutBack(const JournalTarget& t, std::string& why);

// Reads a whole small file; false when it does not exist or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);
