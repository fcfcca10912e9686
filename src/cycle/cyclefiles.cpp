/*
 * Small file helpers that report failure as false plus a reason text instead of throwing. They use
 * std::filesystem with error codes, an ifstream, and POSIX open, write and ftruncate for
 * appending. They share no state. SystemReason reads errno, so it must come straight after the
 * call that failed.
 */
#include "cycle/cyclefiles.h"

#include "model/profilelines.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string SystemReason() {
    return std::strerror(errno);
}

} // namespace

// symlink_status counts a symbolic link that points nowhere as existing; the second check follows
// links. A path whose status cannot be read counts as not existing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec)) || fs::exists(path, ec);
}

bool ReadFirstLines(const std::string& path, int count, std::vector<std::string>& lines,
                    std::string& why) {
    // Cleared first, so a failure never leaves lines from an earlier call behind.
    lines.clear();
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        why = "it is a folder";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = SystemReason();
        return false;
    }
    SkipByteOrderMark(in);
    std::string line;
    // Stops at count lines or at the end of the file. A file that is shorter is not an error; only
    // bad() is.
    while (static_cast<int>(lines.size()) < count && ReadTextLine(in, line))
        lines.push_back(line);
    if (in.bad()) {
        why = "read error";
        return false;
    }
    return true;
}

bool AppendLine(const std::string& path, const std::string& line, std::string& why) {
    // O_APPEND puts every write at the file's current end. The 0666 mode only applies when the
    // file is created, reduced by the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = SystemReason();
        return false;
    }
    struct stat st {};
    // The size before writing is the length to cut back to. If fstat fails, nothing is cut back.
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
    // Cuts back only when part of the line was written; a failure before any byte leaves the file
    // untouched.
    if (!ok && sized && done > 0) {
        // Take back the part of the line that landed, so no half line stays.
        [[maybe_unused]] const int r = ::ftruncate(fd, st.st_size);
    }
    // A close error counts only when the writes succeeded, so the reason from write is kept.
    if (::close(fd) != 0 && ok) {
        why = SystemReason();
        ok = false;
    }
    return ok;
}

bool DeleteFile(const std::string& path, std::string& why) {
    std::error_code ec;
    // fs::remove returns false without an error code when the path does not exist, hence the
    // second reason.
    if (fs::remove(path, ec)) return true;
    why = ec ? ec.message() : "it does not exist";
    return false;
}

bool RenameFile(const std::string& from, const std::string& to, std::string& why) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    why = ec.message();
    return false;
}
