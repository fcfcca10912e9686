#pragma once
// One copy of the program per working folder. A start takes the working folder's lock before it
// writes anything there (the debug log is begun afresh at the start, which would empty the
// running copy's log); a start that finds it held tells the user and ends.
#include "support/folderlock.h"

#include <string>

// What a refused second copy says, naming the working folder.
std::string SecondCopyText(const std::string& folder);
inline constexpr const char* SecondCopyCaption = "Dalmir is already running";

// For a start whose working folder another copy holds: appends one warning line to the running
// copy's debug.txt (never begun afresh) and says so in a message box. Writes nothing else.
void RefuseSecondCopy();

// For a start that goes on although its working folder could not be locked (a folder on a
// file system without locks): a warning in debug.txt, once the log is attached.
void NoteUnlockedFolder(const FolderLock& lock);
