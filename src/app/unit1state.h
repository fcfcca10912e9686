#pragma once
// The work that runs before the first window exists and after the event loop has ended.
#include <string>

inline const std::string SOFTWARE_VERSION = "3.29b8";

// Opens a fresh "debug.txt" in the working folder and puts the live tree, the sky texts, the
// default valid map and the statistics into their start state. The cycle's own state (the
// location shown, the first-scan flag) starts afresh when the main window creates the cycle.
void Unit1ModuleStart();
// Releases a loaded picture, logs "Shutting down" and detaches the log.
void Unit1ModuleEnd();
