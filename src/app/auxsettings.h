#pragma once
// The auxiliary settings file "auxsettings.ini" in the working folder: the extra sky condition
// in force and its remaining count of pictures, kept from one run to the next. It is written
// whenever the condition or its count changes (TMainForm::KeepAuxSettings, after each handler
// of the main window), so that a start after a power cut finds it, and again at program exit
// (SaveAuxOSM); it is read when the main window is created (TMainForm::LoadAuxOSM, which also
// lights the condition's sky toggle).

// Rewrites the file whole: the condition text and the count on two lines, or nothing when no
// condition is in force. Written to a temporary file first and renamed over the old one, so a
// failed write leaves the previous file as it was. Throws std::runtime_error when it cannot.
void SaveAuxOSM();
