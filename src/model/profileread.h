#pragma once
// Reading the profile "dalmir.ini" (or the older "korvex.ini") into the live tree OSMRoot.
//
// The readers never clear the tree: callers reset OSMRoot with its children first, and every
// setting the file leaves out keeps its reset value. A line that breaks a limit of the format is
// skipped with a warning in the debug log naming its line number, and the rest of the file is
// read; when anything was skipped the file is first kept as "<name>.bak", or the next free
// "<name>.bak1", "<name>.bak2", ... (an existing backup is never overwritten), so the next
// rewrite of the profile cannot destroy what the user wrote; a file that cannot be kept is not
// rewritten until it is read again.
// Nothing here throws for bad file contents.
#include "model/profileload.h"

#include <string>

inline constexpr const char* OlderProfileFileName = "korvex.ini";

// "dalmir.ini" when it exists in the working folder, else "korvex.ini"; a file whose first line
// is "V2" is read by LoadOSMProfileNew, any other by LoadOSMProfileOld. A "dalmir.ini" that does
// not begin with "V2" is kept as "dalmir.ini.bak" (or the next free name) first, since the next
// rewrite replaces it.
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
