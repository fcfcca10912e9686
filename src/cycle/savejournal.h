#pragma once
// What makes saving a picture's lines safe against a crash at any moment.
//
// Before the first line of a save is appended, a journal is written (atomically, beside the
// profile): the picture and its time, the locations whose readings go into the history with how
// many readings of that minute each held before, the identity of the file whose rewrite ends the
// save (the history, or the profile without one), for every file to be appended to its size
// before and the lines going to it, and the last reading every differential value rose from. It
// is removed once the picture is gone. A journal found at start means the program stopped in
// the middle of a save:
// - the save has not gone through (with a history: history.txt lacks the picture's reading of a
//   location; without one: the profile is the file it was) and the picture is still there: every
//   file whose lines are the last thing in it is cut back to its size before, the differential
//   values get back the last readings they rose from (the profile may be rewritten already, with
//   the picture's), and the picture is read again; lines that something else was appended after
//   stay, and the picture read again does not append them a second time;
// - otherwise the save went through, or there is no picture to read again: what is missing of
//   the lines is appended, and the picture is removed.
// Either way each line stands in its file exactly once. Whether a line landed is told by its
// bytes standing at the place the journal gave them, never by which file holds the name now: a
// copied working folder, or a file another writer appended to, is judged the same; the targets
// of one file under two spellings are judged as one. The lines reach the disk before the
// picture and the journal go.
//
// Lines that cannot be appended (a full disk, a missing folder) wait in a file of their own
// beside the profile and are appended, in order, as soon as their file can be written.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* JournalFileName = "dalmir.journal";
inline constexpr const char* WaitingFileName = "dalmir.waiting";

// A file as it stood: whether it existed, which file it was and how long.
struct FileIdentity {
    bool Exists = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
};

FileIdentity IdentityOf(const std::string& path);
// The same file (device and inode), or both absent.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

// Where a line was made: its location, the reading time its file was named for, and which of the
// location's files it is for, so that the file can be named again from the location's output
// file name as it is now. An empty location: not known (a line kept by an older version).
struct LineOrigin {
    std::string Location;
    int64_t Time = 0;
    bool Archive = false;
    bool operator==(const LineOrigin&) const = default;
};

// A line for a file: the path, the line without its line feed, and where it was made.
struct FileLine {
    FileLine() = default;
    FileLine(std::string path, std::string line, LineOrigin origin = {})
        : Path(std::move(path)), Line(std::move(line)), Origin(std::move(origin)) {}
    std::string Path;
    std::string Line;
    LineOrigin Origin;
    bool operator==(const FileLine&) const = default;
};

struct JournalTarget {
    std::string Path;
    FileIdentity Before;
    std::vector<std::string> Lines;  // in the order they are appended
    std::vector<LineOrigin> Origins; // one for each line (none in an older journal)
    std::size_t Taken = 0;           // the first lines, which waited before the save
};

// The last reading a differential value rises from, with the value's place in the tree (1-based)
// and its full name, so that it is put back only into the value it was taken from.
struct DifferentialLast {
    int Location = 0;
    int Value = 0;
    std::string Name;
    double Last = 0.0;
};

// What a save did with the waiting lines, so that a start can tell what waited before it and what
// waits after it without a copy of them all. The waiting file the save stores holds first the
// Untouched lines whose files it did not try, in their order, then Deferred (the save's own lines
// for files that could not be written, not tried either), then what failed of its targets; a
// target's first Taken lines are the waiting lines it took. Which of the two the waiting file
// holds is told by its serial: WaitingSerial is the one it had before the save.
struct WaitingChange {
    uint64_t WaitingSerial = 0;
    uint64_t Untouched = 0;
    std::vector<FileLine> Deferred;
    // An older journal kept every waiting line instead, and took them all into its targets.
    bool Complete = false;
    std::vector<FileLine> Before;
};

// A location whose reading of the picture goes into the history, and how many readings of the
// picture's minute (the history keeps times to the minute) it held before the save.
struct HistoryMark {
    int Location = 0;
    int ReadingsBefore = 0;
};

// Lines of a picture that a start found standing in a file with something after them.
struct StandingLines {
    std::string Path;
    std::vector<std::string> Lines;
};

struct SaveJournal {
    std::string Picture; // removed after the save; empty when none is
    std::string FinalPath;
    FileIdentity FinalBefore; // the file whose rewrite ends the save, before it
    WaitingChange Waiting;
    std::vector<JournalTarget> Targets;
    std::vector<DifferentialLast> BasesBefore; // what the picture's readings rose from
    // Kept since the journal's fourth form; an older one is judged by FinalBefore alone.
    bool Marked = false;
    int64_t PictureTime = 0; // AbsSeconds of the picture's reading
    std::vector<HistoryMark> HistoryBefore;
    // The picture's lines that stand already: neither cut back nor appended again.
    std::vector<StandingLines> Standing;
};

std::string JournalText(const SaveJournal& j);
// False for a text that is no whole journal. Checked beyond its form: a base that is no finite
// number is left out (its value keeps the reading it has).
bool ParseJournal(const std::string& text, SaveJournal& j);
// The picture a journal names, read from its start alone: what a damaged journal still tells.
// Empty when not even that can be read.
std::string JournalPicture(const std::string& text);

// No save writes a journal larger than this: its own lines (MaxLocations locations, each a line
// of at most 255 bytes to its observation file and its archive, each with a path and origin),
// the last readings of its differential values, and the waiting lines it takes along for the
// files it appends to, which may be many after a long outage.
inline constexpr uint64_t JournalSaveBytes = 1u << 20;
inline constexpr uint64_t JournalWaitingBytes = 256u << 20;
inline constexpr uint64_t MaxJournalBytes = JournalSaveBytes + JournalWaitingBytes;

// Reads the journal at path, refusing unread one larger than MaxJournalBytes; why says what
// kept it from being read.
enum class JournalRead { Read, Missing, Unreadable, TooLarge };
JournalRead ReadJournalFile(const std::string& path, std::string& text, std::string& why);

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
