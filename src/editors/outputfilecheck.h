#pragma once
// Every Save that changes where observation lines go (the locations window, the global settings
// window, the navigator) tells at once of an output file the reading cycle would refuse: one that
// leads, however spelt, outside the folders the profile names or onto one of the program's own
// files. The cycle keeps such a location's lines waiting, so the user learns of it where the name
// or folder is typed, not from the status line later. Each judges the tree being edited, not the
// one in use, through the gate the cycle's lines pass.
#include "model/zqodata.h"

#include <cstdint>
#include <string>
#include <vector>

// One warning (also logged) for each location of R whose observation file or monthly archive for
// a reading of the moment t (AbsSeconds), named as the cycle names it in the working folder Base,
// is a file the cycle's gate refuses: the location, its output file, and the gate's own words for
// what that file is and what lifts it. Another location's observation file is no refusal:
// locations may share one.
std::vector<std::string> RefusedOutputFiles(const OSMRootType& R, const std::string& Base,
                                            int64_t t);

// The same warnings as one text for a message box (empty when there is none).
std::string RefusedOutputFilesText(const OSMRootType& R, const std::string& Base, int64_t t);

// Whether putting Edited in place of InUse changes where lines go or how their files are judged:
// the folders, the locations, their names or their output file names.
bool ChangesWhereLinesGo(const OSMRootType& Edited, const OSMRootType& InUse);

// The moment of a reading taken now, by the local clock, as AbsSeconds.
int64_t AbsSecondsNow();
