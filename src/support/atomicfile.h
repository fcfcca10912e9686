#pragma once
// Whole-file replacement for the files the program rewrites while it runs (the profile, the
// history, the auxiliary settings). The new text goes to a temporary file in the target's own
// folder, is flushed to the disk and only then renamed over the target, so a reader, a crash
// or a full disk meets either the old file or the new one, never a half-written one.

#include <string>

// Replaces the file at Path with Content. A symbolic link at Path is followed, so the file it
// points to is replaced and the link stays. The file keeps the permission bits of the file it
// replaces; a new file gets the usual ones (0666 less the umask).
// On failure (no permission, disk full, missing folder) the previous file is left exactly as
// it was, the temporary file is removed, the reason is logged at error level and false is
// returned; Reason, when given, receives it too. Nothing is thrown.
bool WriteFileAtomic(const std::string& Path, const std::string& Content,
                     std::string* Reason = nullptr);

// Keeps a copy of the file at Path as BackupPath before a damaged file is rewritten, so that
// what the user wrote is not lost with it. An existing BackupPath is never overwritten: it
// holds the oldest damaged original, the one most worth keeping. The copy itself is written
// through WriteFileAtomic, so a backup is never half-written.
// Returns true when the backup exists afterwards (made now or kept from before); a failure is
// logged at error level.
bool KeepBackupCopy(const std::string& Path, const std::string& BackupPath);

// A file that exists but could not be read when it was loaded must not be replaced by what the
// program holds instead (its defaults), or what the user wrote is lost. KeepFromRewrite makes
// WriteFileAtomic refuse Path, with an error, for as long as the file exists; AllowRewrite,
// called once the file has been read, lifts that.
void KeepFromRewrite(const std::string& Path);
void AllowRewrite(const std::string& Path);
// True while WriteFileAtomic would refuse Path for that reason (kept, and the file exists).
bool IsKeptFromRewrite(const std::string& Path);
