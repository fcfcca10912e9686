#pragma once
// A save's lines grouped by file, appended, found where they landed, and cut back.
#include "store/journalformat.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Groups by file the waiting lines and the new ones whose file is to be tried (writable says
// which, asked once for each file with its first line), each file's waiting lines first, files in
// the order they first appear, and notes each file's identity now. The waiting lines of the other
// files are counted as untouched, the new ones go to deferred.
struct SavePlan {
    std::vector<JournalTarget> Targets;
    uint64_t Untouched = 0;
    std::vector<FileLine> Deferred;
};
SavePlan PlanTargets(const std::vector<FileLine>& waiting, const std::vector<FileLine>& fresh,
                     const std::function<bool(const FileLine& first)>& writable);
// The same, where writable may tell the file's identity as it found it (seen): a file to be
// tried is then not looked at once more.
SavePlan PlanTargets(
    const std::vector<FileLine>& waiting, const std::vector<FileLine>& fresh,
    const std::function<bool(const FileLine& first, std::optional<FileIdentity>& seen)>& writable);

// Appends the target's lines in order from its first line whose end is not in the file yet,
// given that `landed` bytes of them (counted from the start of the first line) are there
// already; a part of a line that is there is completed. Returns the lines that could not be
// appended (the first failure and all after it: their order is kept); `why` says why. The start
// of a line that is there ends the file. What of the lines stands in the file is on the disk
// when it returns; when the disk does not take the flush, none of them has landed: all are
// returned, unflushed is set, and what was written is cut back off the file (a later try writes
// it again; where the cut fails too, it stays for that try to find).
// With judged (nothing of the target in the file yet), the lines go only into the file the gate
// judged for them: the one it was then, or a new one where none stood; anything else put in its
// place meanwhile takes none of them, and replaced is set.
std::vector<std::string> AppendTargetFrom(const JournalTarget& t, uint64_t landed, std::string& why,
                                          bool* unflushed = nullptr,
                                          const FileIdentity* judged = nullptr,
                                          bool* replaced = nullptr);
// The bytes of the target's first `count` lines, with their line feeds.
uint64_t LinesBytes(const JournalTarget& t, std::size_t count);
// How many of `lines` the file holds as whole lines, each line of the file counted once: what
// stands there, found in its bytes. Read only; 0 for a file that cannot be read.
std::size_t LinesStandingIn(const std::string& path, std::vector<std::string>& lines);

// What of the target's lines stands in its file, looked for from its size before to its end.
struct Landed {
    bool Known = false; // false: the file is gone or shorter than it was, or cannot be read
    // Of the lines, counted from the start of the first: the lines found whole, and the start
    // of the next one when the file ends in it.
    uint64_t Bytes = 0;
    // The first lines found whole with something that is not of the lines after them: another
    // writer's, which a cut would take too.
    std::size_t Followed = 0;
    // Where the save's own bytes that end the file begin (the lines found after Followed, and a
    // line's start): a cut there takes away only what is the save's. The file's size when
    // nothing of the save ends it.
    uint64_t OwnEnd = 0;
    uint64_t Size = 0; // the file's size as it was looked at
};
// The lines are looked for whole and in order, whatever another writer appended before, between
// or after them; a start of the next line counts only where the file ends in it.
Landed LandedOf(const JournalTarget& t);
// How many of the lines the landed bytes hold whole.
std::size_t WholeLines(const JournalTarget& t, uint64_t bytes);

// Cuts the target's file back to `size` (a file that did not exist and is cut to nothing is
// removed). False with a reason when it cannot be.
bool CutBack(const JournalTarget& t, uint64_t size, std::string& why);

// Reads a whole small file; false when it does not exist or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);
