#pragma once
// The settings windows live for the whole run: created once at program start, after the main
// window, and destroyed at its end.
void CreateEditorForms();
void DestroyEditorForms();
