#pragma once
// The history window and the reading editor live for the whole run: created once at program
// start, after the main window, and destroyed at its end.
void CreateHistoryForms();
void DestroyHistoryForms();

// The History button's work once the cycle is held: a fresh working copy of ThisLoc's history,
// the combo and the grid filled, and the window shown modally.
void OpenHistoryWindow();
// The same up to the showing.
void PrepareHistoryWindow();
