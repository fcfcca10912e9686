/*
 * Turns what went wrong while reading a profile into the status line's Message and into the log.
 * NoteSkippedLines overwrites Message, while NoteLocationNames appends to it, so the skipped-line
 * note has to come first or its text would replace the name warnings.
 */
#include "model/profileload.h"

#include "model/locationname.h"
#include "model/zqodata.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/zefstring.h"

// Keeps the file as it was when the reader could not take all of it, and says so for the
// status line.
void NoteSkippedLines(ProfileLoadResult& R, int Skipped, int ValidMapsCut, bool KeepBackup) {
    R.SkippedLines = Skipped;
    // With nothing lost, Message and the file are left alone.
    if (Skipped == 0 && ValidMapsCut == 0) return;
    // Example: 2 skipped lines and 1 cut map give "Profile p: 2 line(s) skipped, 1 valid map(s)
    // cut (see the debug log)".
    std::string What = Skipped ? N2S(Skipped) + " line(s) skipped" : std::string();
    if (ValidMapsCut) What += (What.empty() ? "" : ", ") + N2S(ValidMapsCut) + " valid map(s) cut";
    R.Message = "Profile " + R.FileName + ": " + What + " (see the debug log)";
    if (!KeepBackup) return;
    R.BackupName = KeepDamagedFile(R.FileName, R.FileName + ".bak");
    // An empty name means no copy was made.
    if (R.BackupName.empty()) {
        R.Message += "; no copy of the file could be kept, so it is not rewritten";
        return;
    }
    R.Message += "; the file as it was is kept as " + R.BackupName;
    Warn("profile " + R.FileName + " was not read whole; it is kept as " + R.BackupName);
}

void NoteLocationNames(ProfileLoadResult& R) {
    // Locations are numbered from 1 to LocationsCnt.
    for (int L = 1; L <= OSMRoot.LocationsCnt; ++L) {
        const std::string Name = OSMRoot.OSMLocations[L].Name.str();
        const std::string Fault = LocationNameFault(Name);
        if (Fault.empty()) continue;
        Warn("profile " + R.FileName + ": location " + N2S(L) + " \"" + Name + "\": " + Fault +
             "; its archives and picture copies are named \"" + LocationFileName(Name) +
             "...\" in the working folder");
        // The first fault opens the message with the file name; any later one is joined to it with
        // "; ".
        R.Message += (R.Message.empty() ? "Profile " + R.FileName + ": " : std::string("; ")) +
                     "the name of location " + N2S(L) + " cannot stand (see the debug log)";
    }
}
