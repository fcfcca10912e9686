#pragma once
// The small file operations of the store and the cycle above it. None of them throws: each reports
// failure with a reason the caller logs and shows.
#include "store/savelines.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct stat;

bool FileExists(const std::string& path);

// Where a test makes the store's writes fail as a full disk does. The watch stands until it is
// replaced; an empty one refuses nothing.
struct StoreWriteWatch {
    // Asked before `bytes` are written to path, the file written whole (a rewrite) or appended
    // to: a reason makes the write fail with it, nothing of it landing.
    std::function<std::string(const std::string& path, bool whole, std::size_t bytes)> Refuse;
};
void WatchStoreWrites(StoreWriteWatch watch);
// What the watch says of a write (empty: it may go ahead).
std::string WatchRefuses(const std::string& path, bool whole, std::size_t bytes);
// Tells the flush watch (WatchFlushes) that what was written to path is on the disk.
void WatchFlushed(const std::string& path);

// Writes one of the store's own files whole, atomically and on the disk when it returns
// (WriteFileAtomic, as the watch lets it); false with a reason when it cannot be.
bool RewriteStoreFile(const std::string& path, const std::string& text, std::string& why,
                      bool quiet = false);

// Reads up to `count` lines of a small text file (without their line ends; CRs
// before the LF and a UTF-8 byte-order mark are dropped too). False with a
// reason when the file is no regular file (a named pipe is never waited on),
// cannot be opened or read, or when one of those lines
// is longer than `maxLength` or holds a control character: such a file is not
// text the cycle can take. Only the start of the file is read.
bool ReadFirstLines(const std::string& path, int count, std::vector<std::string>& lines,
                    std::string& why, std::size_t maxLength);

// Appends `line` and a line feed, creating the file when it does not exist.
// Either the whole line lands or the file is left at its old length. Something other than a
// regular file at `path` (a named pipe, a folder, a device) is never written to nor waited on:
// false, with what it is as the reason ("it is a named pipe").
bool AppendLine(const std::string& path, const std::string& line, std::string& why);

// A file a save appends its lines to: opened once, at the first line, each line then written to
// that one descriptor as AppendLine writes it (the watch asked for each, a line that does not land
// whole taken back), and flushed there. Closed when it goes.
class AppendingFile {
public:
    // With judged, the file is opened only as the one the gate judged: that very file when one
    // stood, else a new one made there; whatever else stands there then is not written to
    // (Replaced).
    explicit AppendingFile(std::string path, const FileIdentity* judged = nullptr)
        : path_(std::move(path)) {
        if (judged) judged_ = *judged;
    }
    ~AppendingFile();
    AppendingFile(const AppendingFile&) = delete;
    AppendingFile& operator=(const AppendingFile&) = delete;

    // As AppendLine: the whole line and a line feed, or nothing of them.
    bool Append(const std::string& line, std::string& why);
    // The file's size as its descriptor sees it; none when it cannot be opened.
    std::optional<uint64_t> Size(std::string& why);
    // Cuts the file back to size, on its descriptor when it is open.
    bool CutTo(uint64_t size, std::string& why);
    // As SyncToDisk: what was written on the disk (and the folder's entry when withFolder), on
    // the descriptor the lines went through; a file never opened here is opened to be flushed.
    // When the disk refuses the flush, what was written here is taken back: the system may drop
    // such pages while still showing them, so a later try must write them again, not find them.
    bool Flush(bool withFolder, std::string& why);
    // Something else than the judged file stands at the path: nothing was written.
    bool Replaced() const { return replaced_; }

private:
    bool Open(std::string& why);
    // st is the opened file as its descriptor saw it, when seen.
    int OpenJudged(std::string& why, struct stat& st, bool& seen);
    std::string path_;
    std::optional<FileIdentity> judged_;
    int fd_ = -1;
    std::optional<uint64_t> openedSize_; // the file's size when it was opened here
    // That size while nothing was written or cut here since.
    std::optional<uint64_t> unwrittenSize_;
    bool wrote_ = false;
    std::string openFailure_;
    bool replaced_ = false;
};

// Puts what was written to the file on the disk, and its folder's entry for it too when the
// file may be new. Nothing happens to what is no regular file (a named pipe is not waited on).
// False with a reason when the disk does not take it.
bool SyncToDisk(const std::string& path, bool withFolder, std::string& why);
// Where a test sees each flush: called with the path, once SyncToDisk has put it on the disk
// (not for a failed one). Returns the watch set before; an empty one watches nothing.
using FlushWatch = std::function<void(const std::string& path)>;
FlushWatch WatchFlushes(FlushWatch watch);
// Where a test makes the disk answer a flush with an error, as a failing disk or a share gone
// does: asked with the file, or the folder whose entries are flushed, it returns the errno to
// fail with (0: the flush goes ahead). Returns the one set before; an empty one fails nothing.
using FlushFailure = std::function<int(const std::string& path)>;
FlushFailure FailFlushes(FlushFailure fail);
// Puts the folder's entries (a file removed or renamed there) on the disk. False with a reason
// when the disk does not take it.
bool SyncFolder(const std::string& folder, std::string& why);

// Deletes a file. False with a reason when it cannot be deleted.
bool DeleteFile(const std::string& path, std::string& why);

// Renames a file, never over one that stands at `to`, not even one made there meanwhile. False
// with a reason when it cannot be renamed ("File exists" when `to` is taken).
bool RenameFile(const std::string& from, const std::string& to, std::string& why);

// The way SetFileAside renames: RenameFile, or what a test puts in its place.
using RenameFn =
    std::function<bool(const std::string& from, const std::string& to, std::string& why)>;
// Renames the file at `path` aside, to `path` + ".bad", or, when that name is taken (a file set
// aside before under the same name), to the first free one of ".bad1", ".bad2", ...: a file set
// aside before is never replaced. Returns the name it took; empty, with the reason, when the
// file cannot be renamed.
std::string SetFileAside(const std::string& path, std::string& why,
                         const RenameFn& rename = RenameFile);

// What shows that a file is being written: its size and its modification time.
struct FileStamp {
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Modified{};
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The file's stamp; none when it cannot be had (the file is gone).
std::optional<FileStamp> StampOf(const std::string& path);
// Now, by the clock that modification times are stamped by (the wall clock, whatever the time
// zone).
std::filesystem::file_time_type FileSystemNow();

// A path inside the base folder that stands for the working directory: a relative path is taken
// inside it, an absolute one (or any path when the base is "." or empty) stands as it is.
std::string InBaseFolder(const std::string& base, const std::string& path);
// A folder of the profile as the cycle opens it, inside the base folder as above: an empty one
// is the working folder.
std::string FolderInBase(const std::string& base, const std::string& folder);

// The path made absolute, with every link and "." or ".." of its existing part resolved, a link
// at its end whose target does not exist yet followed to that target, and the rest normalised:
// what SameFile compares.
std::filesystem::path ResolvedPath(const std::string& path);
// True when the two paths lead to one file, however they are spelt: relative or absolute, with
// "." and "..", doubled "/", symbolic links on the way, or two links to one existing file. A
// file that does not exist yet is compared by the path it would be made at, also through a link.
bool SameFile(const std::string& a, const std::string& b);

// Resolutions kept for one step of the cycle, where the same few folders and files of the
// profile are asked about for every line: each resolution asks the system about every folder on
// the way. A folder's resolution is kept for as long as its path leads to that same folder (one
// that is not there is resolved afresh each time); a file is looked at afresh at every question,
// by its own name only: where it is a link, or another file than before, it is resolved afresh.
// What is kept is renewed by the caller at every step.
class StepResolutions {
public:
    // ResolvedPath(path): its folder as kept, its last part looked at afresh.
    std::filesystem::path Resolved(const std::string& path);
    // ResolvedPath(path) of a folder the profile names, as kept.
    std::filesystem::path Folder(const std::string& path);
    // ResolvedPath(path) of a file, and the file it is (following links; none when it does not
    // stand): as ResolvedPath and stat answer now.
    struct Kept {
        std::filesystem::path Resolved;
        bool Stands = false;
        uint64_t Device = 0;
        uint64_t Inode = 0;
    };
    // Stands until the next question.
    const Kept& File(const std::string& path);
    // The same of the file a question is about, looked at afresh, by one look where that tells
    // it all (a file that is no link).
    Kept Target(const std::string& path);
    // What the last Target found of path by its one look, where that told it all (a file that
    // is no link, or none, in a folder that stands): once, none after, nor for another path.
    std::optional<SeenFile> TakeLook(const std::string& path);
    // Resolved(path) of a file a question's path is held against: while KeepLearned keeps, as
    // first found since, by this or by Target.
    std::filesystem::path Held(const std::string& path);
    // From this call to the next, with keep, File and Folder answer each path as they first
    // found it after the call: for one asker's questions that stand for one moment (a queue
    // keeps the gate's answers in between). Without keep each question looks afresh, as above.
    void KeepLearned(bool keep);

private:
    // The path made absolute as written; empty when the working directory is not known.
    std::string Absolute(const std::string& path);
    // The resolution of a folder that stands; none for one that does not. learned: as first
    // found since KeepLearned, while that keeps.
    const std::filesystem::path* StandingFolder(const std::string& absolute, bool learned = false);
    // ResolvedPath(absolute) of a folder that stands, given without "." parts.
    std::filesystem::path ResolvedFolder(const std::string& absolute);
    // Resolved(path); looked, when given, gets what lstat said of a path that is no link (none
    // when it was not asked, or found a link). noLink: the path was just found to be no link.
    std::filesystem::path Resolve(const std::string& path, bool learned,
                                  std::optional<Kept>* looked, bool noLink = false);

    struct KeptFolder {
        std::filesystem::path Resolved;
        uint64_t Device = 0;
        uint64_t Inode = 0;
    };
    std::optional<std::string> cwd_;
    bool resolvingParent_ = false; // ResolvedFolder goes up one folder at most
    std::unordered_map<std::string, KeptFolder> folders_;
    std::unordered_map<std::string, Kept> files_;
    Kept link_;
    bool keep_ = false;
    std::unordered_map<std::string, Kept> learnedFiles_;
    std::unordered_map<std::string, std::optional<std::filesystem::path>> learnedFolders_;
    std::unordered_map<std::string, std::filesystem::path> learnedResolutions_;
    std::string lookedPath_;
    std::optional<SeenFile> look_;
};
