#include "store/storefiles.h"

#include "model/profilelines.h"
#include "support/atomicfile.h"
#include "support/joinpath.h"
#include "support/regularfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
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
