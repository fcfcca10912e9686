#pragma once
// The value settings window's commands on its copy of the tree: adding, deleting and resetting
// the values of one location, and keeping track of which value of the navigator's copy each slot
// holds, so that Save pairs every value with its own old settings even after values moved.
#include "model/zqodata.h"

#include <array>
#include <cstdint>

// For each slot 1..16 of the window's location, the slot of the same value in the navigator's
// copy; 0 for a value that the window added (or reset to a fresh one), which has no old settings.
struct ValueOrigins {
    std::array<uint8_t, MaxValues + 1> Slot{};

    // Slot v holds navigator value v, for v = 1..count.
    void Identity(int count);
    // Values Val+1..16 moved one slot up.
    void Deleted(int Val);
};

// A fresh value, as New Value gives it: reset with its characters, with the root's default
// threshold, slant, segment offset and width.
void FreshValue(OSMValueType& V, const OSMRootType& Root);

// Appends a fresh value to location Loc; its number, or 0 when the location has 16 already.
int AddValue(OSMRootType& Root, int Loc, ValueOrigins& origins);

// Deletes value Val of location Loc: later values move up one slot and the last slot is reset.
// A location keeps at least one value: deleting its only value leaves a fresh value in its place.
// Returns the value to show next (Val, or the last value when Val was the last).
int DeleteValue(OSMRootType& Root, int Loc, int Val, ValueOrigins& origins);

// Every value 1..ValuesCnt of location Loc of Window gets back the value of the same slot of
// Navigator with its characters; a slot beyond Navigator's count becomes a reset value. The count
// stays as it is.
void ResetLocationValues(const OSMRootType& Navigator, OSMRootType& Window, int Loc,
                         ValueOrigins& origins);
