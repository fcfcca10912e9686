#pragma once
// The profile writer: the whole tree as the text of "dalmir.ini", each setting with the comment
// block that stood before it, so that comments written by hand survive every rewrite.

#include "model/zqodata.h"

#include <functional>
#include <string>

inline constexpr const char* ProfileFileName = "dalmir.ini";

// The profile text of Root, line for line as it is stored. On the way, every value that takes
// the sky text, the extra sky condition or the sunshine minutes is taken out of measurement in
// Root (Measure false, MeasureLock true), so it is written without characters and the reading
// cycle stops measuring it.
std::string OSMProfileText(OSMRootType& Root);

// Rewrites Folder/dalmir.ini from Root, and Folder/history.txt when Root's history is on. The
// files are replaced whole (written aside, then renamed), so a failed write leaves the previous
// file intact; a profile that cannot be written is not followed by the history. Failures are
// logged at error level and give false; nothing is thrown.
// BetweenFiles, when given, runs after the profile is written and before the history is.
bool WriteOSMProfile(OSMRootType& Root, const std::string& Folder,
                     const std::function<void()>& BetweenFiles = {});

// The same for the live tree OSMRoot in the working folder.
bool WriteOSMProfile();

// Before every save of Root's files in Folder: a damaged profile or history that is kept from
// rewrite because no copy of it could be made when it was read is copied now, when there is
// room, and so rewritten by the save again. Says where each is now kept, for the status line or
// the window; empty when none was copied.
std::string RetryCopiesOfDamagedFiles(const OSMRootType& Root, const std::string& Folder);

// What stands in the place of Folder/Name that no rewrite can replace and only the user can move,
// said as the status line and the windows say it ("history.txt is a folder: move it away"); empty
// when nothing is in the way.
std::string FileInTheWay(const std::string& Folder, const char* Name);

// The windows' Saves (the settings navigator, the history window) rewrite the live tree's
// profile through WriteLiveProfile. The main window puts in its reading cycle's writer: while
// the readings of a picture scanned while held wait to be saved, the file must carry the last
// readings the last saved picture left, not that picture's. None put in (an empty function,
// as in the tests of a window alone): WriteOSMProfile.
using LiveProfileWriter = std::function<bool(OSMRootType& Root, const std::string& Folder)>;
void SetLiveProfileWriter(LiveProfileWriter Writer);
bool WriteLiveProfile(OSMRootType& Root, const std::string& Folder);
