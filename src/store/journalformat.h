#pragma once
// The journal of the save in progress, dalmir.journal: its form and its reading.
#include "store/savelines.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* JournalFileName = "dalmir.journal";

struct JournalTarget {
    std::string Path;
    FileIdentity Before;
    std::vector<std::string> Lines;  // in the order they are appended
    std::vector<LineOrigin> Origins; // one for each line (none in an older journal)
    std::size_t Taken = 0;           // the first lines, which waited before the save
    // The file's waiting lines after its own that the journal does not list (a file tried with
    // its first waiting line alone): they stay in the waiting file, behind the target's lines.
    // Kept since the journal's sixth form, which is written only for a journal that has them.
    std::size_t Behind = 0;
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

// What the reading of the picture took that no file keeps once the picture is read: the sky
// observation it was read with (its sky file goes) and a precipitation amount typed by hand that
// its scan added. The picture read again takes these, so that its lines, wherever they stand
// already, and its history reading carry one reading.
struct ReadingInputs {
    std::string Sky;
    double EnteredPrecipitation = 0.0; // none added when 0
    bool PrecipitationInCm = false;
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
    // Kept since the journal's fifth form; the picture of an older one is read again with what
    // it finds.
    bool WithInputs = false;
    ReadingInputs Inputs;
};

std::string JournalText(const SaveJournal& j);
// False for a text that is no whole journal, and for one that holds what no save writes: a line
// with a control character in it, a sky text that no sky file gives or an entered amount that
// the precipitation entry cannot give (handentries.h). Checked beyond its form: a base that is
// no finite number is left out (its value keeps the reading it has).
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
