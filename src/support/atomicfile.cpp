#include "support/atomicfile.h"

#include "support/logger.h"
#include "support/regularfile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string SystemReason(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

bool Fail(const std::string& reason, std::string* out, WriteFailure report) {
    if (report == WriteFailure::Logged) Error(reason);
    if (out) *out = reason;
    return false;
}

// The file that a write to Path really replaces: the target of a symbolic link, so that the
// link survives the rename.
fs::path Destination(const std::string& Path) {
    std::error_code ec;
    fs::path p(Path);
    if (fs::is_symlink(fs::symlink_status(p, ec))) {
        fs::path target = fs::weakly_canonical(p, ec);
        if (!ec) return target;
    }
    return p;
}

// The same, for a rewrite: the one look at Path that tells a link also gives the permission
// bits of a plain file standing there, which the new file takes (-1: none to take, or not
// known yet when Path is a link, whose target is looked at on its own).
fs::path DestinationOfRewrite(const std::string& Path, int& Mode) {
    Mode = -1;
    struct stat st {};
    if (::lstat(Path.c_str(), &st) != 0) return fs::path(Path);
    if (S_ISREG(st.st_mode)) {
        Mode = static_cast<int>(st.st_mode & 07777);
        return fs::path(Path);
    }
    if (!S_ISLNK(st.st_mode)) return fs::path(Path);
    std::error_code ec;
    fs::path target = fs::weakly_canonical(fs::path(Path), ec);
    if (ec) target = fs::path(Path);
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        Mode = static_cast<int>(st.st_mode & 07777);
    return target;
}

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates a fresh temporary file beside Target; O_EXCL keeps it from ever being a file that
// someone else holds. The mode 0666 lets the umask decide, as for any new file.
int CreateTemporary(const fs::path& target, fs::path& temp) {
    static unsigned counter = 0;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) +
                         "-" + std::to_string(++counter));
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// ".<name>.tmp<pid>-<n>": the pid, or 0 when the name is not one that CreateTemporary makes.
long TemporaryOwner(const std::string& name) {
    const std::size_t tmp = name.rfind(".tmp");
    if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp < 2) return 0;
    const std::size_t dash = name.find('-', tmp + 4);
    auto digits = [&](std::size_t from, std::size_t to) {
        if (from >= to) return false;
        for (std::size_t i = from; i < to; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return true;
    };
    if (dash == std::string::npos || dash - (tmp + 4) > 9 || !digits(tmp + 4, dash) ||
        !digits(dash + 1, name.size()))
        return 0;
    return std::stol(name.substr(tmp + 4, dash - tmp - 4));
}

bool ProcessRuns(long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

int OpenTemporaryBeside(const std::string& Target, std::string& TempPath) {
    fs::path temp;
    const int fd = CreateTemporary(fs::path(Target), temp);
    TempPath = temp.string();
    return fd;
}

int RemoveLeftoverTemporaries(const std::string& Folder) {
    int removed = 0;
    std::error_code ec;
    const fs::path folder = Folder.empty() ? fs::path(".") : fs::path(Folder);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long owner = TemporaryOwner(name);
        // This process writes nothing while it clears up, so a name with its own pid is from an
        // earlier run that had the same one.
        if (owner <= 0 || (owner != ::getpid() && ProcessRuns(owner))) continue;
        std::error_code type;
        if (!it->is_regular_file(type)) continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone)) {
            ++removed;
            Info("removed " + it->path().string() + ", left by a write that did not finish");
        } else if (gone) {
            Warn("cannot remove the leftover temporary file " + it->path().string() + ": " +
                 gone.message());
        }
    }
    return removed;
}

namespace {
struct KeptFile {
    std::string Refusal; // what the refusal to replace it says after its name
    // A damaged file whose copy could not be made: the name it was read by, and where its copy
    // is to go. Both empty for a file that could not be read at all.
    std::string Path, BackupPath;
};
std::map<std::string, KeptFile>& KeptFiles() {
    static std::map<std::string, KeptFile> kept;
    return kept;
}
constexpr const char* UnreadRefusal =
    "could not be read when it was loaded; it is not replaced, so what it holds is not lost "
    "(make it readable and reload)";
std::string KeyOf(const std::string& Path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(Path, ec), ec);
    return p.empty() ? Path : p.string();
}
} // namespace

void KeepFromRewrite(const std::string& Path, const std::string& Refusal) {
    KeptFiles()[KeyOf(Path)] = {Refusal.empty() ? std::string(UnreadRefusal) : Refusal, {}, {}};
}

void AllowRewrite(const std::string& Path) {
    KeptFiles().erase(KeyOf(Path));
}

bool IsKeptFromRewrite(const std::string& Path) {
    if (KeptFiles().empty() || !KeptFiles().contains(KeyOf(Path))) return false;
    std::error_code ec;
    return fs::exists(Destination(Path), ec);
}

bool WriteFileAtomic(const std::string& Path, std::string_view Content, std::string* Reason,
                     WriteFailure Report) {
    int oldMode = -1;
    const fs::path target = DestinationOfRewrite(Path, oldMode);
    if (!KeptFiles().empty()) {
        if (const auto kept = KeptFiles().find(KeyOf(Path)); kept != KeptFiles().end()) {
            std::error_code ec;
            if (fs::exists(target, ec))
                return Fail(Path + " " + kept->second.Refusal, Reason, Report);
            KeptFiles().erase(kept);
        }
    }
    fs::path temp;
    const int fd = CreateTemporary(target, temp);
    if (fd < 0)
        return Fail(SystemReason("cannot write " + Path + " (temporary file in its folder)", errno),
                    Reason, Report);

    // The new file takes the old one's permissions, so a rewrite never opens up or locks out a
    // file that the user has set up.
    if (oldMode >= 0) (void)::fchmod(fd, static_cast<mode_t>(oldMode));

    // The data reaches the disk before the rename does, so that after a power cut the name
    // holds either the old file or the whole new one, on any file system.
    bool ok = WriteAll(fd, Content);
    int err = errno;
    if (ok && ::fdatasync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(SystemReason("cannot write " + Path, err), Reason, Report);
    }
    // The new file stands under its name now; a step after this one relies on that (a picture
    // goes once its history is rewritten), so the rename is put on the disk too.
    std::string why;
    if (!SyncFolderOf(target.string(), &why))
        Warn("cannot flush the folder of " + Path + " to the disk (" + why +
             "); a power cut could still bring back the file it replaced");
    return true;
}

bool SyncFolderOf(const std::string& Path, std::string* Reason) {
    const fs::path parent = fs::path(Path).parent_path();
    const fs::path folder = parent.empty() ? fs::path(".") : parent;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A file system that keeps no folder entries to flush says EINVAL: nothing waits there.
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (Reason) *Reason = std::strerror(err);
        return false;
    }
    ::close(fd);
    return true;
}

namespace {

// The whole content of the file at Path; false when it cannot be read.
bool ReadWhole(const std::string& Path, std::string& Content) {
    return ReadRegularFile(Path, Content);
}

// Names beyond this many copies of one file are not tried: a folder that holds them all has a
// writer gone wrong, not a user's backups.
constexpr int MaxBackupCopies = 1000;

} // namespace

std::string KeepBackupCopy(const std::string& Path, const std::string& BackupPath) {
    std::string content;
    if (!ReadWhole(Path, content)) {
        Error("cannot keep a backup of " + Path + ": it cannot be read");
        return {};
    }
    const auto nameOf = [&](int n) { return n == 0 ? BackupPath : BackupPath + std::to_string(n); };
    // The same damaged file read again is kept once: the copy that holds it may stand after a
    // name the user has freed since.
    std::string firstFree;
    for (int n = 0; n < MaxBackupCopies; ++n) {
        const std::string name = nameOf(n);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(name, ec))) {
            if (firstFree.empty()) firstFree = name;
            continue;
        }
        std::string kept;
        if (fs::is_regular_file(name, ec) && fs::file_size(name, ec) == content.size() &&
            ReadWhole(name, kept) && kept == content)
            return name;
    }
    if (firstFree.empty()) {
        Error("cannot keep a backup of " + Path + ": " + BackupPath + " and the next " +
              std::to_string(MaxBackupCopies - 1) + " names after it are all taken");
        return {};
    }
    if (!WriteFileAtomic(firstFree, content)) return {};
    return firstFree;
}

std::string KeepDamagedFile(const std::string& Path, const std::string& BackupPath) {
    const std::string kept = KeepBackupCopy(Path, BackupPath);
    if (kept.empty()) {
        KeptFiles()[KeyOf(Path)] = {
            "was not read whole and no copy of it could be kept; it is not replaced, so what the "
            "program could not read is not lost (make room for the copy: the next save keeps it)",
            Path, BackupPath};
        Error(Path + " was not read whole and no copy of it could be kept: it is not rewritten "
                     "until a copy of it can be made");
    }
    return kept;
}

bool IsKeptForWantOfCopy(const std::string& Path) {
    if (KeptFiles().empty()) return false; // every save asks: no path is looked up for nothing
    const auto kept = KeptFiles().find(KeyOf(Path));
    return kept != KeptFiles().end() && !kept->second.BackupPath.empty() && IsKeptFromRewrite(Path);
}

std::string RetryKeepingCopy(const std::string& Path) {
    if (!IsKeptForWantOfCopy(Path)) return {};
    // Held by value: the copy's own write may change the kept files.
    const KeptFile kept = KeptFiles()[KeyOf(Path)];
    const std::string copy = KeepBackupCopy(kept.Path, kept.BackupPath);
    if (copy.empty()) return {};
    KeptFiles().erase(KeyOf(Path));
    Warn(kept.Path + " as it was is now kept as " + copy + "; it is rewritten again");
    return copy;
}
