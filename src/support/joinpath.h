#pragma once
// Folders come from the profile as the user typed them, often with a "/" at their end
// ("./output/"): a name is put inside one with a single "/" between them, so that messages and
// the paths stored in the program's files spell each file one way.

#include <string>

// Name inside Folder: the "/"s at Folder's end and at Name's start give way to one. An empty
// Folder gives Name as it is; an empty Name gives the folder with one "/" at its end.
std::string JoinPath(const std::string& Folder, const std::string& Name);
