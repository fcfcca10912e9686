#pragma once
// The whole cycle with the profile's history on, over the files of a damaged-input run, and what
// tells that a file of the working folder was rewritten.
#include "damagefixture.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace cycletest {

// A file's identity and time: a rewrite (a file renamed over it) changes them.
struct Stamp {
    ino_t Inode = 0;
    long Seconds = 0, Nanos = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

inline Stamp StampOfFile(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

class CycleWithHistory : public CycleDamage {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.UseHistory = true;
    }
    std::string History() { return dir / "history.txt"; }
};

} // namespace cycletest
