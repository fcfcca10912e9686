#pragma once
// The twelve sky toggles of the main window, numbered 1..12 as TurnOffAll numbers them: the
// condition text each one sets (its caption) and the text an extra-sky file or the auxiliary
// settings name it by, which differs for the pellets.
#include <string>

inline constexpr int SkyToggleCount = 12;

struct SkyToggleInfo {
    const char* Name;       // object name of the toggle
    const char* Caption;    // caption, and the condition text it sets
    const char* Recognised; // the text that lights it
};

// Toggle n (1..12); n outside that range is refused with BoundError.
const SkyToggleInfo& SkyToggle(int n);

// The number of the toggle that the text lights, or 0 for a text that lights none.
int SkyToggleFor(const std::string& text);
