#pragma once
// The history window and the reading editor live for the whole run: created once at program
// start, after the main window, and destroyed at its end.
void CreateHistoryForms();
void DestroyHistoryForms();
