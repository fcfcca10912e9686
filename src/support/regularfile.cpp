#include "support/regularfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string WhatStandsThere(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Takes O_NONBLOCK off again once the file is known to be a regular one.
void MakeBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// What the opened descriptor is, not what the path named before it was opened: anything but a
// regular file is closed and refused with what it is. False when fd is closed.
bool KeepIfRegular(int fd, struct stat& st, std::string& why, bool* notAFile) {
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (notAFile) *notAFile = true;
        why = "it is " + WhatStandsThere(st.st_mode);
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

// O_NONBLOCK makes the open of a named pipe return at once instead of waiting for a writer; on
// a regular file it changes nothing, and it is cleared again before anything is read.
int OpenRegularFile(const std::string& path, std::string& why, bool* missing, bool* notAFile) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT || errno == ENOTDIR;
        why = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (!KeepIfRegular(fd, st, why, notAFile)) return -1;
    MakeBlocking(fd);
    return fd;
}

// Opened for writing with O_NONBLOCK, a named pipe that no one reads fails at once (ENXIO)
// instead of waiting for a reader; one that someone reads opens, and is refused by what it is.
// O_TRUNC is left to after that test, so nothing but a regular file is emptied.
int OpenRegularFileForWriting(const std::string& path, WriteMode mode, std::string& why,
                              bool* notAFile) {
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                      (mode == WriteMode::Append ? O_APPEND : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        const int err = errno;
        const std::string what = err == ENXIO || err == EISDIR ? NotARegularFile(path) : "";
        if (notAFile) *notAFile = !what.empty();
        why = what.empty() ? std::strerror(err) : what;
        return -1;
    }
    struct stat st {};
    if (!KeepIfRegular(fd, st, why, notAFile)) return -1;
    if (mode == WriteMode::Truncate && st.st_size > 0 && ::ftruncate(fd, 0) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    MakeBlocking(fd);
    return fd;
}

std::string NotARegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return "it is " + WhatStandsThere(st.st_mode);
}

RegularFileReader::RegularFileReader(const std::string& Path)
    : std::istream(nullptr), buffer_(OpenRegularFile(Path, why_, &missing_, &notAFile_)) {
    rdbuf(&buffer_);
    if (!IsOpen()) setstate(std::ios::failbit);
}

RegularFileReader::~RegularFileReader() {
    buffer_.Close();
}

bool RegularFileReader::IsOpen() const {
    return buffer_.Descriptor() >= 0;
}

void RegularFileReader::Close() {
    buffer_.Close();
}

void RegularFileReader::Buffer::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

RegularFileReader::Buffer::int_type RegularFileReader::Buffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (fd_ < 0) return traits_type::eof();
    ssize_t n = 0;
    do {
        n = ::read(fd_, data_.data(), data_.size());
    } while (n < 0 && errno == EINTR);
    // As std::filebuf does: the stream that reads takes the exception as its bad bit.
    if (n < 0) throw std::ios_base::failure(std::strerror(errno));
    if (n == 0) return traits_type::eof();
    setg(data_.data(), data_.data(), data_.data() + n);
    return traits_type::to_int_type(*gptr());
}

RegularFileReader::Buffer::pos_type
RegularFileReader::Buffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                   std::ios_base::openmode which) {
    if (fd_ < 0 || !(which & std::ios_base::in)) return pos_type(off_type(-1));
    off_t to = 0;
    if (dir == std::ios_base::cur) {
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        if (at < 0) return pos_type(off_type(-1));
        to = ::lseek(fd_, at - (egptr() - gptr()) + off, SEEK_SET);
    } else {
        to = ::lseek(fd_, off, dir == std::ios_base::end ? SEEK_END : SEEK_SET);
    }
    if (to < 0) return pos_type(off_type(-1));
    setg(data_.data(), data_.data(), data_.data());
    return pos_type(off_type(to));
}

RegularFileReader::Buffer::pos_type
RegularFileReader::Buffer::seekpos(pos_type pos, std::ios_base::openmode which) {
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

bool ReadRegularFile(const std::string& Path, std::string& Content, std::string* Why) {
    RegularFileReader in(Path);
    if (!in) {
        if (Why) *Why = in.Why();
        return false;
    }
    std::string content;
    std::string chunk(64 * 1024, '\0');
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        content.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        if (Why) *Why = "read error";
        return false;
    }
    Content = std::move(content);
    return true;
}
