#pragma once
// The history file "history.txt": every location's reading history, one block per location in
// location order. Blocks belong to locations by position alone, not by name.

#include "model/zqodata.h"

#include <istream>
#include <string>

inline constexpr const char* HistoryFileName = "history.txt";
inline constexpr const char* HistoryBackupFileName = "history.txt.bak";

// "T" or "F": the letters of a block's flag line.
std::string BoolStr(bool B);

// The history text of locations 1..LocationsCnt of Root (empty when there is none). Times are
// written to the minute; a negative time (no reading ever has one) is written as the earliest
// time the file can hold, so the line stays readable.
std::string OSMHistoryText(const OSMRootType& Root);

// Rewrites Folder/history.txt from Root; with no location the file is left exactly as it was.
// The file is replaced whole, so a failed write keeps the previous one; the failure is logged
// at error level and gives false.
bool WriteOSMHistory(const OSMRootType& Root, const std::string& Folder);
// The same for the live tree OSMRoot in the working folder.
bool WriteOSMHistory();

enum class HistoryLoadResult {
    NoFile,     // no history file: the buffers stay empty
    Empty,      // a file that holds nothing, not even the first location's name: the buffers
                // stay empty, as with no file
    Whole,      // everything the profile's locations have a block for was read
    Damaged,    // the file broke a limit: what came before the fault was read, the rest of the
                // buffers stay empty, the fault is in the debug log and a backup was kept
    Unreadable, // the file exists but cannot be read: the buffers stay empty (logged as error);
                // something other than a file at its name (a named pipe) is passed over
};

// Reads history text into the buffers of locations 1..LocationsCnt of Root, which the caller
// has freshly reset. Stops at the first line that breaks a limit of the file (a flag line under
// eleven letters, an index over 255, a count that is no whole number or over 1500, a time that
// cannot be read, a block cut short) and warns with its line number and text. A count over 1500
// keeps the 1500 newest readings and skips the rest of the block. Lines after the last
// location's block are not read; they count as a fault unless they are blank.
HistoryLoadResult ReadOSMHistory(OSMRootType& Root, std::istream& F);

// Reads Folder/history.txt into Root as ReadOSMHistory does. A damaged file is first kept as
// Folder/history.txt.bak, or the next free history.txt.bak1, ... (an existing backup is not
// overwritten), since the next rewrite of the history replaces whatever could not be read; its
// name goes to BackupName. One that cannot be kept is not rewritten until it is read again.
HistoryLoadResult LoadOSMHistory(OSMRootType& Root, const std::string& Folder,
                                 std::string* BackupName = nullptr);
// The same for the live tree OSMRoot in the working folder.
HistoryLoadResult LoadOSMHistory();
