#pragma once
// Parameter setters that the profile readers share. They work on the live tree OSMRoot and
// refuse, rather than store, what the tree cannot hold: each returns false, leaving the field
// as it was, for an index outside the tree's bounds (or a released value record) and for a
// parameter that is no number or does not fit the field. The caller names the line.

#include <cstdint>
#include <string>

// A point "X,Y": split at its first ",", each part read leniently (AtoL: 0 for no number). A
// coordinate outside -32768..32767 is refused, and then neither coordinate changes.
bool ReadOSMPoint(const std::string& S, int16_t& X, int16_t& Y);

// MinValid / MaxValid of value V of location L := S as a strict real number (TryStrictReal).
bool SetOSMMinValid(int L, int V, const std::string& S);
bool SetOSMMaxValid(int L, int V, const std::string& S);

// X1,Y1 / X2,Y2 of segment slot S of character C of value V of location L from the point text
// S1, as ReadOSMPoint reads it.
bool SetOSMXY1(int L, int V, int C, int S, const std::string& S1);
bool SetOSMXY2(int L, int V, int C, int S, const std::string& S1);
