#include "store/storefiles.h"

#include "model/profilelines.h"
#include "support/atomicfile.h"
#include "support/joinpath.h"
#include "support/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string SystemReason() {
    return std::strerror(errno);
}

FlushWatch& Flushes() {
    static FlushWatch watch;
    return watch;
}

FlushFailure& FlushFailures() {
    static FlushFailure fail;
    return fail;
}

// The errno a test makes the flush of path fail with; 0 when it goes ahead.
int FailedFlush(const std::string& path) {
    return FlushFailures() ? FlushFailures()(path) : 0;
}

StoreWriteWatch& Watch() {
    static StoreWriteWatch watch;
    return watch;
}

} // namespace

void WatchStoreWrites(StoreWriteWatch watch) {
    Watch() = std::move(watch);
}

std::string WatchRefuses(const std::string& path, bool whole, std::size_t bytes) {
    return Watch().Refuse ? Watch().Refuse(path, whole, bytes) : std::string();
}

void WatchFlushed(const std::string& path) {
    if (Flushes()) Flushes()(path);
}

bool RewriteStoreFile(const std::string& path, const std::string& text, std::string& why,
                      bool quiet) {
    if (std::string refused = WatchRefuses(path, true, text.size()); !refused.empty()) {
        why = std::move(refused);
        return false;
    }
    if (!WriteFileAtomic(path, text, &why, quiet ? WriteFailure::Quiet : WriteFailure::Logged))
        return false;
    WatchFlushed(path);
    return true;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec)) || fs::exists(path, ec);
}

bool ReadFirstLines(const std::string& path, int count, std::vector<std::string>& lines,
                    std::string& why, std::size_t maxLength) {
    lines.clear();
    RegularFileReader in(path);
    if (!in) {
        why = in.Why();
        return false;
    }
    // Room for the lines at their longest, their line ends and a byte-order mark.
    const std::size_t budget = 3 + static_cast<std::size_t>(count) * (maxLength + 16);
    std::string head(budget, '\0');
    in.read(head.data(), static_cast<std::streamsize>(budget));
    if (in.bad()) {
        why = "read error";
        return false;
    }
    head.resize(static_cast<std::size_t>(in.gcount()));
    const bool more = head.size() == budget && in.peek() != std::istream::traits_type::eof();
    std::istringstream text(head);
    SkipByteOrderMark(text);
    std::string line;
    while (static_cast<int>(lines.size()) < count && ReadTextLine(text, line)) {
        const std::string number = std::to_string(lines.size() + 1);
        if (line.size() > maxLength || (more && text.eof())) {
            why = "line " + number + " is longer than " + std::to_string(maxLength) + " characters";
            return false;
        }
        const std::size_t control = FirstControlCharacter(line);
        if (control != std::string::npos) {
            why = "line " + number + " holds the control character " +
                  Printable(line.substr(control, 1));
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

bool AppendLine(const std::string& path, const std::string& line, std::string& why) {
    if (std::string refused = WatchRefuses(path, false, line.size() + 1); !refused.empty()) {
        why = std::move(refused);
        return false;
    }
    const int fd = OpenRegularFileForWriting(path, WriteMode::Append, why);
    if (fd < 0) return false;
    struct stat st {};
    const bool sized = ::fstat(fd, &st) == 0;
    const std::string data = line + "\n";
    std::size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = SystemReason();
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!ok && sized && done > 0) {
        // Take back the part of the line that landed, so no half line stays.
        [[maybe_unused]] const int r = ::ftruncate(fd, st.st_size);
    }
    if (::close(fd) != 0 && ok) {
        why = SystemReason();
        ok = false;
    }
    return ok;
}

AppendingFile::~AppendingFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool AppendingFile::Open(std::string& why) {
    if (fd_ >= 0) return true;
    // A file that could not be opened is not tried again for the lines after: they fail with it.
    if (!openFailure_.empty()) {
        why = openFailure_;
        return false;
    }
    // The judged file was looked at on its descriptor as it was opened.
    struct stat st {};
    bool seen = false;
    fd_ = judged_ ? OpenJudged(why, st, seen)
                  : OpenRegularFileForWriting(path_, WriteMode::Append, why);
    if (fd_ < 0) openFailure_ = why.empty() ? std::string("it cannot be opened") : why;
    if (fd_ >= 0 && (seen || ::fstat(fd_, &st) == 0)) {
        openedSize_ = static_cast<uint64_t>(st.st_size);
        unwrittenSize_ = openedSize_;
    }
    return fd_ >= 0;
}

int AppendingFile::OpenJudged(std::string& why, struct stat& st, bool& seen) {
    constexpr const char* Elsewhere =
        "something else was put in its place since its lines were judged for it";
    const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (!judged_->Exists) {
        // Made here, or not at all: a link or a file put there meanwhile is not followed.
        const int fd = ::open(path_.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            replaced_ = errno == EEXIST;
            why = replaced_ ? Elsewhere : SystemReason();
        }
        return fd;
    }
    // Never made anew through a link that took its place.
    const int fd = ::open(path_.c_str(), flags);
    if (fd < 0) {
        replaced_ = errno == ENOENT;
        why = replaced_ ? "it is gone since its lines were judged for it" : SystemReason();
        return -1;
    }
    seen = ::fstat(fd, &st) == 0;
    if (!seen || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_dev) != judged_->Device ||
        static_cast<uint64_t>(st.st_ino) != judged_->Inode) {
        ::close(fd);
        replaced_ = true;
        why = Elsewhere;
        return -1;
    }
    return fd;
}

bool AppendingFile::Append(const std::string& line, std::string& why) {
    if (std::string refused = WatchRefuses(path_, false, line.size() + 1); !refused.empty()) {
        why = std::move(refused);
        return false;
    }
    if (!Open(why)) return false;
    // The size where this line begins: as the file was opened, when nothing was written here
    // since, else as its descriptor sees it now.
    std::optional<uint64_t> size = std::exchange(unwrittenSize_, std::nullopt);
    if (struct stat st{}; !size && ::fstat(fd_, &st) == 0) size = static_cast<uint64_t>(st.st_size);
    const std::string data = line + "\n";
    wrote_ = true;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = SystemReason();
            // Take back the part of the line that landed, so no half line stays.
            if (size && done > 0) {
                [[maybe_unused]] const int r = ::ftruncate(fd_, static_cast<off_t>(*size));
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<uint64_t> AppendingFile::Size(std::string& why) {
    if (!Open(why)) return std::nullopt;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        why = SystemReason();
        return std::nullopt;
    }
    return static_cast<uint64_t>(st.st_size);
}

bool AppendingFile::CutTo(uint64_t size, std::string& why) {
    unwrittenSize_.reset();
    const int cut = fd_ >= 0 ? ::ftruncate(fd_, static_cast<off_t>(size))
                             : ::truncate(path_.c_str(), static_cast<off_t>(size));
    if (cut == 0) return true;
    why = SystemReason();
    return false;
}

bool AppendingFile::Flush(bool withFolder, std::string& why) {
    if (fd_ < 0) return SyncToDisk(path_, withFolder, why);
    bool ok = true;
    if (const int failed = FailedFlush(path_); failed != 0) {
        why = std::strerror(failed);
        ok = false;
    } else if (::fdatasync(fd_) != 0) {
        why = SystemReason();
        ok = false;
    }
    if (!ok && wrote_ && openedSize_ && ::ftruncate(fd_, static_cast<off_t>(*openedSize_)) != 0)
        why += "; what was written stays in the file: " + SystemReason();
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && ok) {
        why = SystemReason();
        ok = false;
    }
    if (ok && withFolder) {
        std::string folder = fs::path(path_).parent_path().string();
        ok = SyncFolder(folder.empty() ? std::string(".") : folder, why);
    }
    if (ok) WatchFlushed(path_);
    return ok;
}

bool SyncToDisk(const std::string& path, bool withFolder, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = SystemReason();
        return false;
    }
    struct stat st {};
    bool ok = true;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (const int failed = FailedFlush(path); failed != 0) {
            why = std::strerror(failed);
            ok = false;
        } else if (::fsync(fd) != 0) {
            why = SystemReason();
            ok = false;
        }
    }
    ::close(fd);
    if (ok && withFolder) {
        std::string folder = fs::path(path).parent_path().string();
        ok = SyncFolder(folder.empty() ? std::string(".") : folder, why);
    }
    if (ok) WatchFlushed(path);
    return ok;
}

bool SyncFolder(const std::string& folder, std::string& why) {
    if (const int failed = FailedFlush(folder); failed != 0) {
        why = std::strerror(failed);
        return false;
    }
    // SyncFolderOf flushes the folder a path stands in: here, the folder itself.
    if (!SyncFolderOf((fs::path(folder) / ".").string(), &why)) return false;
    WatchFlushed(folder);
    return true;
}

FlushWatch WatchFlushes(FlushWatch watch) {
    return std::exchange(Flushes(), std::move(watch));
}

FlushFailure FailFlushes(FlushFailure fail) {
    return std::exchange(FlushFailures(), std::move(fail));
}

bool DeleteFile(const std::string& path, std::string& why) {
    std::error_code ec;
    if (fs::remove(path, ec)) return true;
    why = ec ? ec.message() : "it does not exist";
    return false;
}

bool RenameFile(const std::string& from, const std::string& to, std::string& why) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) {
        why = SystemReason();
        return false;
    }
    // A file system without that rename: a second name is made by a link, which replaces
    // nothing either, and the first one goes.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return true;
        why = SystemReason();
        ::unlink(to.c_str());
        return false;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV) {
        why = SystemReason();
        return false;
    }
    // Nor with links (or a folder): renamed while the name is free, which leaves open only the
    // moment between the look and the rename.
    if (FileExists(to)) {
        why = std::strerror(EEXIST);
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    why = SystemReason();
    return false;
}

namespace {

// Names beyond this many files set aside under one name are not tried: a folder that holds them
// all has a writer gone wrong.
constexpr int MaxAsideNames = 1000;

} // namespace

std::string SetFileAside(const std::string& path, std::string& why, const RenameFn& rename) {
    const std::string first = path + ".bad";
    for (int n = 0; n < MaxAsideNames; ++n) {
        const std::string name = n == 0 ? first : first + std::to_string(n);
        if (FileExists(name)) continue;
        if (rename(path, name, why)) return name;
        // Taken meanwhile: the next name is tried.
        if (!FileExists(name) || !FileExists(path)) return {};
    }
    why = first + " and the next " + std::to_string(MaxAsideNames - 1) +
          " names after it are all taken";
    return {};
}

std::optional<FileStamp> StampOf(const std::string& path) {
    std::error_code ec;
    FileStamp stamp;
    stamp.Size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    stamp.Modified = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return stamp;
}

std::filesystem::file_time_type FileSystemNow() {
    return fs::file_time_type::clock::now();
}

std::string InBaseFolder(const std::string& base, const std::string& path) {
    if (base.empty() || base == "." || (!path.empty() && path[0] == '/')) return path;
    return JoinPath(base, path);
}

std::string FolderInBase(const std::string& base, const std::string& folder) {
    return InBaseFolder(base, folder.empty() ? std::string(".") : folder);
}

fs::path ResolvedPath(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return fs::path(path).lexically_normal();
    // A link whose target does not exist yet ends the existing part; a file made through it
    // would stand at its target, so the target is followed (as far as the system follows links).
    for (int links = 0;; ++links) {
        const fs::path resolved = fs::weakly_canonical(absolute, ec);
        if (ec) return absolute.lexically_normal();
        if (links == 40 || !fs::is_symlink(fs::symlink_status(resolved, ec))) return resolved;
        const fs::path target = fs::read_symlink(resolved, ec);
        if (ec) return resolved;
        absolute = target.is_absolute() ? target : resolved.parent_path() / target;
    }
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return ResolvedPath(a) == ResolvedPath(b);
}

std::string StepResolutions::Absolute(const std::string& path) {
    if (path.starts_with('/')) return path;
    if (!cwd_) {
        std::error_code ec;
        cwd_ = fs::current_path(ec).string();
        if (ec) cwd_ = std::string();
    }
    if (cwd_->empty()) return {};
    return path.empty() ? *cwd_ : *cwd_ + "/" + path;
}

namespace {

// An absolute folder path without its "." parts and doubled "/": the same folder to the system,
// whose links and ".." stay as written. Spellings of one folder are resolved once.
std::string WithoutDotParts(const std::string& absolute) {
    std::string plain;
    plain.reserve(absolute.size());
    for (std::size_t at = 0; at < absolute.size();) {
        const std::size_t end = std::min(absolute.find('/', at + 1), absolute.size());
        const std::string_view part(absolute.data() + at, end - at); // "/name"
        if (part != "/" && part != "/.") plain += part;
        at = end;
    }
    return plain.empty() ? std::string("/") : plain;
}

} // namespace

fs::path StepResolutions::ResolvedFolder(const std::string& absolute) {
    // The program's folders stand in its working folder, which is asked of next: a folder in
    // one not resolved yet in this step is resolved by it, where its own name is no link. That
    // one is resolved now, afresh, so both are what ResolvedPath finds now.
    const std::size_t slash = absolute.rfind('/');
    // Only one folder up: further up, one look for each folder is no fewer than ResolvedPath's.
    if (resolvingParent_ || slash == std::string::npos || slash == 0 ||
        absolute.compare(slash + 1, std::string::npos, "..") == 0)
        return ResolvedPath(absolute);
    const std::string parent = absolute.substr(0, slash);
    if (folders_.contains(parent)) return ResolvedPath(absolute);
    resolvingParent_ = true;
    const fs::path* resolvedParent = StandingFolder(parent);
    resolvingParent_ = false;
    struct stat st {};
    if (!resolvedParent || ::lstat(absolute.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ResolvedPath(absolute);
    return *resolvedParent / absolute.substr(slash + 1);
}

const fs::path* StepResolutions::StandingFolder(const std::string& spelt, bool learned) {
    const std::string absolute = WithoutDotParts(spelt);
    learned = learned && keep_;
    if (learned)
        if (const auto known = learnedFolders_.find(absolute); known != learnedFolders_.end())
            return known->second ? &*known->second : nullptr;
    // One stat tells whether the path still leads to the folder it led to: a folder replaced,
    // or a link on the way changed to lead elsewhere, is resolved afresh.
    struct stat st {};
    if (::stat(absolute.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        folders_.erase(absolute);
        if (learned) learnedFolders_[absolute].reset();
        return nullptr;
    }
    const auto device = static_cast<uint64_t>(st.st_dev);
    const auto inode = static_cast<uint64_t>(st.st_ino);
    auto folder = folders_.find(absolute);
    if (folder == folders_.end() || folder->second.Device != device ||
        folder->second.Inode != inode) {
        fs::path resolved = ResolvedFolder(absolute);
        folder = folders_.insert_or_assign(absolute, KeptFolder{std::move(resolved), device, inode})
                     .first;
    }
    if (!learned) return &folder->second.Resolved;
    std::optional<fs::path>& kept = learnedFolders_[absolute];
    kept = folder->second.Resolved;
    return &*kept;
}

fs::path StepResolutions::Folder(const std::string& path) {
    const std::string absolute = path.empty() ? std::string() : Absolute(path);
    const fs::path* folder = absolute.empty() ? nullptr : StandingFolder(absolute, true);
    return folder ? *folder : ResolvedPath(path);
}

fs::path StepResolutions::Resolved(const std::string& path) {
    return Resolve(path, false, nullptr);
}

fs::path StepResolutions::Resolve(const std::string& path, bool learned,
                                  std::optional<Kept>* looked, bool noLink) {
    // Taken apart as a string: the path is asked about for every line.
    const std::size_t slash = path.rfind('/');
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    if (leaf.empty() || leaf == "." || leaf == "..") return ResolvedPath(path);
    const std::string spelt = slash == std::string::npos ? std::string()
                              : slash == 0               ? std::string("/")
                                                         : path.substr(0, slash);
    const std::string absolute = Absolute(spelt);
    const fs::path* folder = absolute.empty() ? nullptr : StandingFolder(absolute, learned);
    if (!folder) return ResolvedPath(path);
    // The file itself may be a link, made just now: it is followed as ResolvedPath follows it.
    // One just looked at (noLink) is not looked at again.
    struct stat st {};
    const bool stands = !noLink && ::lstat(path.c_str(), &st) == 0;
    if (stands && S_ISLNK(st.st_mode)) return ResolvedPath(path);
    fs::path resolved = *folder / leaf;
    if (looked) {
        *looked = Kept{resolved, stands, stands ? static_cast<uint64_t>(st.st_dev) : 0,
                       stands ? static_cast<uint64_t>(st.st_ino) : 0};
        lookedPath_ = path;
        look_ = SeenFile{stands && S_ISREG(st.st_mode),
                         stands ? FileIdentity{true, looked->value().Device, looked->value().Inode,
                                               static_cast<uint64_t>(st.st_size)}
                                : FileIdentity{}};
    }
    return resolved;
}

StepResolutions::Kept StepResolutions::Target(const std::string& path) {
    look_.reset();
    std::optional<Kept> looked;
    fs::path resolved = Resolve(path, false, &looked);
    // What a question found of its file is, for the questions after, what that file was found.
    if (keep_) learnedResolutions_.try_emplace(path, resolved);
    if (looked) return *looked;
    struct stat st {};
    const bool stands = ::stat(path.c_str(), &st) == 0;
    return {std::move(resolved), stands, stands ? static_cast<uint64_t>(st.st_dev) : 0,
            stands ? static_cast<uint64_t>(st.st_ino) : 0};
}

std::optional<SeenFile> StepResolutions::TakeLook(const std::string& path) {
    std::optional<SeenFile> look = std::exchange(look_, std::nullopt);
    if (lookedPath_ != path) return std::nullopt;
    return look;
}

fs::path StepResolutions::Held(const std::string& path) {
    if (!keep_) return Resolve(path, false, nullptr);
    if (const auto known = learnedResolutions_.find(path); known != learnedResolutions_.end())
        return known->second;
    fs::path resolved = Resolve(path, true, nullptr);
    learnedResolutions_.emplace(path, resolved);
    return resolved;
}

void StepResolutions::KeepLearned(bool keep) {
    keep_ = keep;
    learnedFiles_.clear();
    learnedFolders_.clear();
    learnedResolutions_.clear();
}

const StepResolutions::Kept& StepResolutions::File(const std::string& path) {
    if (keep_)
        if (const auto known = learnedFiles_.find(path); known != learnedFiles_.end())
            return known->second;
    struct stat st {};
    const bool stands = ::lstat(path.c_str(), &st) == 0;
    // Where a link leads may change without the link changing: it is followed at every question.
    if (stands && S_ISLNK(st.st_mode)) {
        struct stat target {};
        const bool leads = ::stat(path.c_str(), &target) == 0;
        link_ = {Resolve(path, true, nullptr), leads,
                 leads ? static_cast<uint64_t>(target.st_dev) : 0,
                 leads ? static_cast<uint64_t>(target.st_ino) : 0};
        return keep_ ? learnedFiles_[path] = link_ : link_;
    }
    // Not a link, the name is the file: the same one as before resolves as before.
    const auto device = stands ? static_cast<uint64_t>(st.st_dev) : 0;
    const auto inode = stands ? static_cast<uint64_t>(st.st_ino) : 0;
    auto [known, isNew] = files_.try_emplace(path);
    Kept& kept = known->second;
    if (isNew || kept.Stands != stands || kept.Device != device || kept.Inode != inode)
        kept = {Resolve(path, true, nullptr, true), stands, device, inode};
    return keep_ ? learnedFiles_[path] = kept : kept;
}
