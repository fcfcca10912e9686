#pragma once
// The names of the files the reading cycle appends a location's observation lines to, and the
// one test of a file the program keeps for itself: the cycle names them when it saves a
// picture's results, and neither its observation files nor the history's resend files may be
// one of the program's own.
#include "model/zqodata.h"

#include <cstdint>
#include <string>

class StepResolutions;

// Location L's observation file for a reading of the moment t (AbsSeconds): the output folder
// (with one "/" after it) and the location's output file name with its date and time tokens
// expanded from t. The base folder stands for the working folder as in InBaseFolder.
std::string ObservationFilePath(const std::string& base, uint8_t L, int64_t t);

// Location L's monthly archive for a reading of the moment t, in the working folder:
// "<location>-Observations_YYYY-MM.txt".
std::string ArchiveFilePath(const std::string& base, uint8_t L, int64_t t);
// The same two as the tree R (a settings window's copy) names them in place of the live one.
std::string ObservationFilePath(const OSMRootType& R, const std::string& base, uint8_t L,
                                int64_t t);
std::string ArchiveFilePath(const OSMRootType& R, const std::string& base, uint8_t L, int64_t t);

// True when path is spelt exactly as ArchiveFilePath names some location's archive of some
// month: the name under which the cycle appends a line to an archive.
bool IsArchiveFilePath(const std::string& base, const std::string& path);

// Whether the observation files of the moment, and the monthly archives, count among the
// program's own files.
enum class ObservationFiles { Excluded, Included };
enum class Archives { Excluded, Included };

// What path is, however spelt and through links (also one whose target does not exist yet),
// among the files the program keeps or reads: in the working folder the profile, the history, the
// auxiliary settings, the save's journal, the waiting lines, the saved pictures, the debug log,
// the default valid map, the older-format profile, the backup copies of a damaged profile or
// history, the names the program gives the copies of a picture it saves, and, unless excluded,
// every location's monthly archive (of the moment t, or of any month) and, when included, its
// observation file for a reading of t; and in the input or sky folder the names
// the program takes there (a picture, a request, a sky file). A text for messages that says what
// the file is, gives its own spelling where it differs from path, and says what the program does
// with it ("the profile dalmir.ini, which the program rewrites"); empty when it is none of them.
std::string ProgramFileAt(const std::string& base, const std::string& path, int64_t t,
                          ObservationFiles observationFiles,
                          Archives archives = Archives::Included);
// The same judged on the tree R (a settings window's copy) in place of the live one: its folders,
// its locations' archives and observation files. Given a step's resolutions, the program's files
// and folders are resolved as the step first found them; path itself is looked at afresh.
std::string ProgramFileAt(const OSMRootType& R, const std::string& base, const std::string& path,
                          int64_t t, ObservationFiles observationFiles,
                          Archives archives = Archives::Included, StepResolutions* step = nullptr);
