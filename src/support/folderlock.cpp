#include "support/folderlock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

FolderLock FolderLock::Take(const std::string& Folder) {
    // Close-on-exec: a program started from this one must not keep the folder locked after
    // this one has ended.
    const int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FolderLock(Outcome::Unavailable, -1, std::strerror(errno));
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return FolderLock(Outcome::Taken, fd, {});
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return FolderLock(Outcome::HeldElsewhere, -1, {});
    return FolderLock(Outcome::Unavailable, -1, std::strerror(error));
}

FolderLock::FolderLock(Outcome outcome, int fd, std::string reason)
    : outcome_(outcome), fd_(fd), reason_(std::move(reason)) {}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : outcome_(other.outcome_), fd_(std::exchange(other.fd_, -1)),
      reason_(std::move(other.reason_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        outcome_ = other.outcome_;
        fd_ = std::exchange(other.fd_, -1);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    // Closing the only descriptor of the folder lets its lock go.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
