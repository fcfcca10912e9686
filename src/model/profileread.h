#pragma once
// Reading the profile "dalmir.ini" (or the older "korvex.ini") into the live tree OSMRoot.
//
// The readers never clear the tree: callers reset OSMRoot with its children first, and every
// setting the file leaves out keeps its reset value. A line that breaks a limit of the format is
// skipped with a warning in the debug log naming its line number, and the rest of the file is
// read; when anything was skipped the file is first kept as "<name>.bak" (an existing backup is
// never overwritten), so the next rewrite of the profile cannot destroy what the user wrote.
// Nothing here throws for bad file contents.
#include "model/historyfile.h"

#include <cstdint>
#include <string>

enum class ProfileLoadStatus {
    Loaded,     // read, perhaps with lines skipped (SkippedLines)
    Missing,    // no profile file: the tree keeps its reset values
    Unreadable, // the file exists but cannot be opened: the tree keeps its reset values
};

struct ProfileLoadResult {
    ProfileLoadStatus Status = ProfileLoadStatus::Loaded;
    std::string FileName;   // the file read, or the one looked for
    int SkippedLines = 0;   // lines refused for breaking a limit of the format
    std::string BackupName; // where the file as it was has been kept, empty when nowhere
    std::string Message;    // one line for the status line; empty when all went well
    // The history, read after a profile that says "UseHistory" (NoFile when it was not read).
    HistoryLoadResult History = HistoryLoadResult::NoFile;
    bool Ok() const { return Status == ProfileLoadStatus::Loaded; }
};

// "dalmir.ini" when it exists in the working folder, else "korvex.ini"; a file whose first line
// is "V2" is read by LoadOSMProfileNew, any other by LoadOSMProfileOld. A "dalmir.ini" that does
// not begin with "V2" is kept as "dalmir.ini.bak" first, since the next rewrite replaces it.
ProfileLoadResult LoadOSMProfile();
// The same in Folder instead of the working folder.
ProfileLoadResult LoadOSMProfile(const std::string& Folder);

// Reads a current-format profile into OSMRoot, then, when it says "UseHistory", the history file
// of the profile's folder.
ProfileLoadResult LoadOSMProfileNew(const std::string& ProfilePath);

// Reads the older format from "korvex.ini" into OSMRoot. That file is never rewritten (the next
// write makes a current-format "dalmir.ini"), so no backup of it is made.
ProfileLoadResult LoadOSMProfileOld();
ProfileLoadResult LoadOSMProfileOld(const std::string& Folder);

// Node creation for the readers. Each adds one node behind the last of its kind in OSMRoot and
// returns its index; a node past its bound (a fifth location, a seventeenth value, an eleventh
// character), or one under a parent that does not exist, is refused: nothing changes and the
// result is 0.
uint8_t NewOSMLocation(const std::string& S);
uint8_t NewOSMValue(uint8_t L, const std::string& S);
uint8_t NewOSMChar(uint8_t L, uint8_t V);

// Refusal of NewOSMSegment (slot 0 is a weighted character's first segment).
constexpr uint8_t NoSegmentSlot = 255;

// Adds a segment numbered by the text S (a byte) with the comment block PC to character C and
// returns the slot that the following corner lines fill. A plain character fills slots 1..15 in
// file order and S is the segment's bit value; a weighted character's S is its slot 0..15 (the
// count grows to cover it). The slot's threshold is the character's. Refused (NoSegmentSlot):
// S over 255, a weighted slot over 15, a sixteenth plain segment, a character that does not
// exist.
uint8_t NewOSMSegment(uint8_t L, uint8_t V, uint8_t C, const std::string& S, const std::string& PC);
