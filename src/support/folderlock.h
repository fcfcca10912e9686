#pragma once
// One program per working folder. Two copies working in one folder append each other's lines
// twice, carry rises from the other's readings and overwrite each other's profile; the first
// copy holds a lock on the folder for as long as it runs, and a later one that finds it held
// ends before it writes anything.
//
// The lock is the system's lock on the folder itself (flock on a descriptor of the folder): it
// writes no file, works in a folder that cannot be written, is the same lock however the folder
// is spelt or reached through links, and goes with the process that holds it, however that
// ends, so a copy that crashed never stops the next start.
#include <string>

class FolderLock {
public:
    enum class Outcome {
        Taken,         // this program holds the folder's lock until the lock object goes
        HeldElsewhere, // another program (or another lock object) holds it now
        Unavailable,   // the folder could not be locked at all (see Reason)
    };

    // Tries the lock of Folder once, without waiting.
    static FolderLock Take(const std::string& Folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Outcome Result() const { return outcome_; }
    bool Taken() const { return outcome_ == Outcome::Taken; }
    bool HeldElsewhere() const { return outcome_ == Outcome::HeldElsewhere; }
    // The system's reason when the lock was unavailable; empty otherwise.
    const std::string& Reason() const { return reason_; }
    // Lets the lock go now.
    void Release();

private:
    FolderLock(Outcome outcome, int fd, std::string reason);

    Outcome outcome_ = Outcome::Unavailable;
    int fd_ = -1;
    std::string reason_;
};
