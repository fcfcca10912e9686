#pragma once
// What the fuzz targets share: a folder of their own, a debug log that goes nowhere, and a
// reset of the parts of the live tree that a reader can have filled (a full reset of all 64
// value records and 6000 history readings per input would leave too few runs).
#include "model/zqmutils.h"
#include "model/zqodata.h"
#include "support/logger.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

// The folder given by the run script (DALMIR_FUZZ_DIR), which removes it afterwards; else one
// of the process's own in memory, where there is such a folder (the backups are synced to the
// disk).
inline const std::string& Folder() {
    static const std::string folder = [] {
        std::error_code ec;
        std::filesystem::path base;
        if (const char* given = std::getenv("DALMIR_FUZZ_DIR"))
            base = given;
        else if (std::filesystem::is_directory("/dev/shm", ec))
            base = "/dev/shm";
        else
            base = std::filesystem::temp_directory_path();
        const auto p = base / ("dalmir-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return folder;
}

inline void Once() {
    static bool done = false;
    if (done) return;
    done = true;
    // Lines are formatted and written as in the program, to a file that keeps nothing.
    Attach("/dev/null", true);
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
}

// Puts back the reset values of every node that the profile readers can reach: the root, the
// locations up to the count (the fields a reader sets), their values
// up to the count and those values' characters up to the count. Everything past the counts
// was never touched.
inline void ResetUsedTree(OSMRootType& R) {
    for (int l = 1; l <= R.LocationsCnt && l <= MaxLocations; ++l) {
        OSMLocationType& loc = R.OSMLocations[l];
        // A fresh record, as the program's reset with children gives each value: cheaper than
        // resetting one in place, which moves its ten characters out and back.
        for (int v = 1; v <= loc.ValuesCnt && v <= MaxValues; ++v)
            loc.OSMValues.Renew(v);
        loc.ValuesCnt = 0;
        InitOSMLocationFields(loc);
        // The history buffers are not reset: the profile target removes "history.txt" before
        // every input, so no reader fills them.
    }
    InitOSMRoot(R, false);
    R.LocationsCnt = 0;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace fuzzsupport
