#pragma once
// Texts of the main window that follow from the version and the profile, kept apart from the
// widgets so they can be checked without a window.
#include "model/zqodata.h"

#include <cstdint>
#include <string>
#include <vector>

// The window caption once the version is known: "Dalmir" becomes "Dalmir 3.29b8".
std::string VersionedCaption(const std::string& caption);
// The title label once the version is known: "DALMIR v. " becomes "DALMIR v. 3.29b8".
std::string VersionedTitle(const std::string& title);

// The status line for a remark of the profile reader (a missing profile, skipped lines).
std::string ProfileStatusText(const std::string& message);

// Names of locations 1..LocationsCnt, in order; a count past the four locations is refused
// with BoundError.
std::vector<std::string> LocationNames(const OSMRootType& root);

// The place 1..LocationsCnt of the location of that name; 0 when the tree has none.
uint8_t LocationNamed(const OSMRootType& root, const std::string& name);

// The location the readings display keeps once the settings windows changed the live tree: the
// one still named as the shown one was (locations before it may have been deleted), otherwise
// the same place while the tree still has it (the shown one was renamed), otherwise the first.
uint8_t LocationKeptAfterEdit(const OSMRootType& root, uint8_t shown, const std::string& name);
