#pragma once
// Whole-file replacement for the files the program rewrites while it runs (the profile, the
// history, the auxiliary settings). The new text goes to a temporary file in the target's own
// folder, is flushed to the disk and only then renamed over the target, so a reader, a crash
// or a full disk meets either the old file or the new one, never a half-written one.

#include <string>
#include <string_view>

// Replaces the file at Path with Content. A symbolic link at Path is followed, so the file it
// points to is replaced and the link stays. The file keeps the permission bits of the file it
// replaces; a new file gets the usual ones (0666 less the umask).
// On failure (no permission, disk full, missing folder) the previous file is left exactly as
// it was, the temporary file is removed, the reason is logged at error level and false is
// returned; Reason, when given, receives it too. Nothing is thrown. A write that is tried
// again and again until it lands reports the failures after its first Quiet: only through the
// result and Reason.
enum class WriteFailure { Logged, Quiet };
bool WriteFileAtomic(const std::string& Path, std::string_view Content,
                     std::string* Reason = nullptr, WriteFailure Report = WriteFailure::Logged);

// Puts the entries of the folder that holds Path on the disk: a rename into it, or a file made
// in it, outlasts a power cut once this returns true. False with a reason when it cannot be.
bool SyncFolderOf(const std::string& Path, std::string* Reason = nullptr);

// Opens a fresh temporary file beside Target (".<name>.tmp<pid>-<n>" in Target's folder) for
// writing, and gives its path in TempPath. The file descriptor, or -1 with errno set.
int OpenTemporaryBeside(const std::string& Target, std::string& TempPath);

// Removes from Folder the temporary files that a writer of this program left behind when the
// program stopped in the middle of a write: only names made by OpenTemporaryBeside, and only
// those of a process that is no longer running. Returns how many were removed; each is logged.
int RemoveLeftoverTemporaries(const std::string& Folder);

// Keeps a copy of the file at Path before a damaged file is rewritten, so that what the user
// wrote is not lost with it. The copy goes to BackupPath when that name is free, else to the
// first free one of BackupPath + "1", "2", ...: an earlier copy is never overwritten, since each
// holds a damaged original of its own. A file that one of those copies holds already, under
// whichever of the names (the same damaged file read again before a rewrite), is not copied
// again. The copy itself is written
// through WriteFileAtomic, so a backup is never half-written.
// Returns the name of the copy that holds the file, or empty when none could be made (logged at
// error level).
std::string KeepBackupCopy(const std::string& Path, const std::string& BackupPath);

// A file that exists but could not be read when it was loaded must not be replaced by what the
// program holds instead (its defaults), or what the user wrote is lost. KeepFromRewrite makes
// WriteFileAtomic refuse Path, with an error, for as long as the file exists; AllowRewrite,
// called once the file has been read, lifts that. Refusal, when given, is what the error says
// after the file's name, in place of the words for a file that could not be read.
void KeepFromRewrite(const std::string& Path, const std::string& Refusal = {});
void AllowRewrite(const std::string& Path);
// True while WriteFileAtomic would refuse Path for that reason (kept, and the file exists).
bool IsKeptFromRewrite(const std::string& Path);

// A file that was read only in part, before the program rewrites it from what it did read: kept
// by KeepBackupCopy, or, when no copy can be made (the disk is full), kept from rewrite, so that
// the next rewrite does not destroy what the reader could not take. Returns the copy's name, or
// empty when the file is kept from rewrite instead.
std::string KeepDamagedFile(const std::string& Path, const std::string& BackupPath);
// True while Path is kept from rewrite because KeepDamagedFile could make no copy of it.
bool IsKeptForWantOfCopy(const std::string& Path);
// Before a rewrite of such a file: the copy is tried again, of the file as it still stands (it
// has not been rewritten since it was read). Once it is made, the file may be rewritten, and
// the copy's name is returned; empty while no copy can be made, or when Path is not kept so.
std::string RetryKeepingCopy(const std::string& Path);
