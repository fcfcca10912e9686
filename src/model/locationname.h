#pragma once
// What a location's name may hold. The name is stored in the profile, shown in the windows and
// starts the names of the location's monthly archives and of the picture copies, which are
// written into the working folder.
#include <string>

// Empty when the name can stand as a location name; otherwise the reason, for a message.
// Refused: a "/" (it would name a folder, so the files would land elsewhere or not at all) and
// control characters (a line break splits the profile's line). An empty name is not refused
// here: a new location starts without one, and the locations window has its own rule for it.
std::string LocationNameFault(const std::string& name);

// The name as it starts the archive and picture copy names: every "/" (and a NUL, which no file
// name can hold) becomes "_", so the files stay in the working folder whatever the profile holds.
std::string LocationFileName(const std::string& name);
