#pragma once
// The settings navigator's rules that need no window: the texts of its lists and combo boxes,
// which entry a level selects, and its Save into the live profile and the profile file.
#include "model/zqodata.h"

#include <cstdint>
#include <string>

// List items "#" + the number right-justified in two + " " + the name ("# 1 Airport").
std::string NavigatorListItem(int n, const std::string& name);
// The location combo's own text: the number as it stands ("#1 Airport").
std::string LocationComboText(int n, const std::string& name);
// A character's item and combo text ("#3").
std::string CharacterItem(int n);

// The entry a level shows: the kept selection while it is one of the level's count entries,
// entry 1 when it is not (0, or past an entry that has gone), 0 when the level has none.
uint8_t KeepSelection(uint8_t selection, int count);

enum class NavigatorSave {
    Saved,      // the live profile holds the copy and the profile file was rewritten
    Refused,    // the profile file is kept from rewrite (not read, or damaged and no copy of it
                // could be made): nothing copied, nothing written
    NotWritten, // the live profile holds the copy, but the file could not be written
};

struct NavigatorSaveResult {
    NavigatorSave Outcome = NavigatorSave::Saved;
    std::string Message; // for the user; when saved, empty unless a damaged file was kept now
};

// Puts the navigator's copy into the live tree with children and rewrites Folder's profile
// (and history, when the copy has it on). A profile that could not be read at start is never
// replaced by what the program runs on instead, so then nothing is copied or written; nor is a
// damaged one until a copy of it can be made, which each Save tries again.
NavigatorSaveResult SaveNavigatorCopy(const OSMRootType& Copy, OSMRootType& Live,
                                      const std::string& Folder);
