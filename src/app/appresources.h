#pragma once
// The pictures the program carries with it: the window icon and the decoration at the top of
// the main window.

// Makes the carried pictures reachable (they live in a static library, so they are registered
// by hand). Safe to call more than once.
void LoadAppResources();

// Registers the window icon "MAINICON" for every window of the application.
void RegisterWindowIcon();
