#pragma once
// Valid maps: which text each pattern of lit segments stands for.
//
// A definition text is a comma-separated list of pattern=output entries, as a
// whole optionally between single quotes. Patterns are bytes (255 matches any
// pattern); an output of "$" stands for the empty text; an entry without "="
// has an empty output. A character holds at most 100 entries.
#include "model/zqodata.h"

#include <cstdint>
#include <filesystem>
#include <string>

// Parses S into the entries of character C of value V of location L of OSMRoot;
// the definition text itself is left to the caller. An entry whose pattern is
// over 255, and every entry past the 100th, is dropped with a warning in the
// debug log; the result is false when anything was dropped, so the caller can
// keep the user's file before it is rewritten.
bool LoadOSMValidMap(uint8_t L, uint8_t V, uint8_t C, const std::string& S);

// The same on a character record, which also keeps S, quotes and all, as its
// definition text.
bool LoadOSMValidMap(OSMCharacterType& OChar, const std::string& S);

// Name of the default valid map file in the working directory.
inline constexpr const char* DefaultValidMapFileName = "DefaultValidMap.txt";

// When the file exists, its first line (as it stands, not trimmed) becomes
// DefaultValidMap; otherwise, or when it cannot be read, DefaultValidMap keeps
// its value.
void ReadDefaultValidMap(const std::filesystem::path& File = DefaultValidMapFileName);
