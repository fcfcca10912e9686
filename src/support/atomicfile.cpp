#include "support/atomicfile.h"

#include "support/logger.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string SystemReason(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

bool Fail(const std::string& reason, std::string* out) {
    Error(reason);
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

bool WriteAll(int fd, const std::string& content) {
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

} // namespace

namespace {
std::set<std::string>& KeptFiles() {
    static std::set<std::string> kept;
    return kept;
}
std::string KeyOf(const std::string& Path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(Path, ec), ec);
    return p.empty() ? Path : p.string();
}
} // namespace

void KeepFromRewrite(const std::string& Path) {
    KeptFiles().insert(KeyOf(Path));
}

void AllowRewrite(const std::string& Path) {
    KeptFiles().erase(KeyOf(Path));
}

bool IsKeptFromRewrite(const std::string& Path) {
    if (KeptFiles().empty() || !KeptFiles().contains(KeyOf(Path))) return false;
    std::error_code ec;
    return fs::exists(Destination(Path), ec);
}

bool WriteFileAtomic(const std::string& Path, const std::string& Content, std::string* Reason) {
    const fs::path target = Destination(Path);
    if (!KeptFiles().empty() && KeptFiles().contains(KeyOf(Path))) {
        std::error_code ec;
        if (fs::exists(target, ec))
            return Fail(Path + " could not be read when it was loaded; it is not replaced, so "
                               "what it holds is not lost (make it readable and reload)",
                        Reason);
        AllowRewrite(Path);
    }
    fs::path temp;
    const int fd = CreateTemporary(target, temp);
    if (fd < 0)
        return Fail(SystemReason("cannot write " + Path + " (temporary file in its folder)", errno),
                    Reason);

    // The new file takes the old one's permissions, so a rewrite never opens up or locks out a
    // file that the user has set up.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 07777);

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
        return Fail(SystemReason("cannot write " + Path, err), Reason);
    }
    return true;
}

bool KeepBackupCopy(const std::string& Path, const std::string& BackupPath) {
    std::error_code ec;
    if (fs::exists(BackupPath, ec)) return true;
    std::ifstream in(Path, std::ios::binary);
    if (!in) {
        Error("cannot keep a backup of " + Path + ": it cannot be read");
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        Error("cannot keep a backup of " + Path + ": reading it failed");
        return false;
    }
    return WriteFileAtomic(BackupPath, content.str());
}
