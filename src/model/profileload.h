#pragma once
// What reading the profile gave, and the notes both profile formats add to it when the file could
// not be taken whole.
#include "model/historyfile.h"

#include <string>

// What the message says of a history that was not read whole.
inline constexpr const char* HistoryNotReadNote =
    "the history could not be read whole (see the debug log)";

enum class ProfileLoadStatus {
    Loaded,     // read, perhaps with lines skipped (SkippedLines)
    Missing,    // no profile file: the tree keeps its reset values
    Unreadable, // the file exists but cannot be opened: the tree keeps its reset values
};

struct ProfileLoadResult {
    ProfileLoadStatus Status = ProfileLoadStatus::Loaded;
    std::string FileName;          // the file read, or the one looked for
    int SkippedLines = 0;          // lines refused for breaking a limit of the format
    std::string BackupName;        // where the file as it was has been kept, empty when nowhere
    std::string HistoryBackupName; // the same for a history that was not read whole
    std::string Message;           // one line for the status line; empty when all went well
    // The history, read after a profile that says "UseHistory" (NoFile when it was not read).
    HistoryLoadResult History = HistoryLoadResult::NoFile;
    bool Ok() const { return Status == ProfileLoadStatus::Loaded; }
};

// Fills in what was skipped and the line for the status line; with KeepBackup the file is first
// kept as "<name>.bak" (or the next free "<name>.bak1", ...) when anything was lost, and kept
// from rewrite when no copy can be made.
void NoteSkippedLines(ProfileLoadResult& R, int Skipped, int ValidMapsCut, bool KeepBackup);
// Warns, once per reading of the profile, of location names the locations window would refuse.
// They are kept as they stand; their files are named as LocationFileName gives.
void NoteLocationNames(ProfileLoadResult& R);
