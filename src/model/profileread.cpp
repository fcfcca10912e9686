/*
 * Chooses which profile file of a folder is read and which reader takes it. A "dalmir.ini" that
 * exists wins over "korvex.ini", and the first line, read after skipping a byte order mark,
 * decides between the current-format reader and the older one. LoadOSMProfileNew hands the rest of
 * the file to ProfileKeywordReader, which fills the shared tree OSMRoot. It then turns the
 * reader's counts of refused lines into the result and, when the profile asks for it, loads the
 * history file beside the profile. A profile that is missing or cannot be opened leaves OSMRoot
 * untouched and reports that the defaults stay in force.
 */
#include "model/profileread.h"

#include "model/profilelines.h"
#include "model/profilereadengine.h"
#include "model/zqodata.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/regularfile.h"

#include <filesystem>

namespace {

constexpr const char* CurrentName = "dalmir.ini";
constexpr const char* OlderName = OlderProfileFileName;

// The working folder's files go by their bare names, as the log and the status line show them.
std::string InFolder(const std::string& Folder, const char* Name) {
    // For example, a Folder of "" or "." gives "dalmir.ini", while "cfg" gives "cfg/dalmir.ini"
    // with the platform's separator.
    if (Folder.empty() || Folder == ".") return Name;
    return (std::filesystem::path(Folder) / Name).string();
}

std::string FolderOf(const std::string& ProfilePath) {
    // A bare file name has an empty parent path; "." stands for it, so the history is looked for
    // in the working folder.
    const std::filesystem::path Parent = std::filesystem::path(ProfilePath).parent_path();
    return Parent.empty() ? std::string(".") : Parent.string();
}

bool IsFile(const std::string& Path) {
    std::error_code Ec;
    // The error_code overload makes a path that cannot be examined count as no file instead of
    // throwing.
    return std::filesystem::is_regular_file(Path, Ec);
}

ProfileLoadResult NotRead(ProfileLoadStatus Status, const std::string& ProfilePath) {
    ProfileLoadResult R;
    R.Status = Status;
    R.FileName = ProfilePath;
    // A missing profile is reported under the current-format name, since both names were tried; an
    // unreadable one names the file that failed.
    if (Status == ProfileLoadStatus::Missing) {
        R.Message = "No profile found: running on the default settings";
        Warn("no profile: neither " + std::string(CurrentName) + " nor " + OlderName +
             " exists; the default settings stay in force");
    } else {
        R.Message = "Profile " + ProfilePath + " cannot be read: running on the default settings";
        Error("profile " + ProfilePath + " cannot be opened for reading");
        // A file that exists but could not be read is kept from the next write, so its settings
        // are not replaced by the defaults.
        KeepFromRewrite(ProfilePath);
    }
    return R;
}

} // namespace

ProfileLoadResult LoadOSMProfile() {
    return LoadOSMProfile(".");
}

ProfileLoadResult LoadOSMProfile(const std::string& Folder) {
    const std::string Current = InFolder(Folder, CurrentName);
    const bool HaveCurrent = IsFile(Current);
    const std::string ProfilePath = HaveCurrent ? Current : InFolder(Folder, OlderName);
    // When the current file exists it is ProfilePath itself, so only the older name still needs
    // checking.
    if (!HaveCurrent && !IsFile(ProfilePath)) return NotRead(ProfileLoadStatus::Missing, Current);

    std::string First;
    {
        // The block closes this reader before the chosen loader opens the same file again.
        RegularFileReader F(ProfilePath);
        if (!F) return NotRead(ProfileLoadStatus::Unreadable, ProfilePath);
        SkipByteOrderMark(F);
        ReadTextLine(F, First);
    }
    // Only an exact "V2" line picks the current reader; an empty file or any other first line goes
    // the older way.
    if (First == "V2") return LoadOSMProfileNew(ProfilePath);

    std::string Backup;
    if (HaveCurrent) {
        // The next write replaces this file with one made from what the older reader finds. It
        // has just been read, so only a copy that cannot be made keeps it from that.
        Warn(Current + " does not begin with the line V2; " + OlderName + " is read instead");
        AllowRewrite(Current);
        // An empty Backup means no copy could be made.
        Backup = KeepDamagedFile(Current, Current + ".bak");
        if (!Backup.empty()) Warn(Current + " is kept as " + Backup);
    }
    // The older file may itself be missing or unreadable; its own status and message then come
    // back in R.
    ProfileLoadResult R = LoadOSMProfileOld(Folder);
    if (HaveCurrent) {
        R.BackupName = Backup;
        const std::string Older = R.Message;
        // For example, with a copy kept and an older read that left no message: "dalmir.ini is not
        // a current profile, kept as dalmir.ini.bak; korvex.ini was read".
        R.Message = Current + " is not a current profile" +
                    (Backup.empty() ? ", no copy of it could be kept, so it is not rewritten"
                                    : ", kept as " + Backup) +
                    (R.Ok() ? "; " + std::string(OlderName) + " was read" : "") +
                    (Older.empty() ? std::string() : "; " + Older);
    }
    return R;
}

ProfileLoadResult LoadOSMProfileNew(const std::string& ProfilePath) {
    // Every return after Enter is paired with a Pop, the early one included.
    Enter("LoadOSMProfileNew()");
    RegularFileReader F(ProfilePath);
    if (!F) {
        ProfileLoadResult R = NotRead(ProfileLoadStatus::Unreadable, ProfilePath);
        Pop();
        return R;
    }
    AllowRewrite(ProfilePath);
    ProfileLoadResult R;
    R.FileName = ProfilePath;
    int Lines = 0;
    std::string First;
    SkipByteOrderMark(F);
    if (ReadTextLine(F, First)) Lines = 1;
    OSMRoot.AdjustMode = false;
    ProfileKeywordReader Reader(F, ProfileFormat::Current, ProfilePath, Lines);
    Reader.ReadAll();
    F.Close();
    NoteSkippedLines(R, Reader.Skipped(), Reader.ValidMapsCut(), true);
    NoteLocationNames(R);
    // UseHistory is known only after ReadAll, since one of the profile's own lines sets it; the
    // history is looked for beside the profile, not in the working folder.
    if (OSMRoot.UseHistory) {
        R.History = LoadOSMHistory(OSMRoot, FolderOf(ProfilePath), &R.HistoryBackupName);
        // The "; " separator goes in only when an earlier note exists, so the message never starts
        // with it.
        if (R.History == HistoryLoadResult::Damaged || R.History == HistoryLoadResult::Unreadable)
            R.Message += std::string(R.Message.empty() ? "" : "; ") + HistoryNotReadNote;
        if (R.History == HistoryLoadResult::Damaged)
            R.Message += R.HistoryBackupName.empty()
                             ? "; no copy of " + std::string(HistoryFileName) +
                                   " could be kept, so it is not rewritten"
                             : "; " + std::string(HistoryFileName) + " as it was is kept as " +
                                   R.HistoryBackupName;
    }
    Pop();
    return R;
}
