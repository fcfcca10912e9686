#pragma once
// A line on its way to a file, and a file as it stood before a save appended to it.
#include <cstdint>
#include <string>
#include <utility>

// A file as it stood: whether it existed, which file it was and how long.
struct FileIdentity {
    bool Exists = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
};

// A file as one look at it found it: whether it is a regular file, and which (none: it does not
// stand).
struct SeenFile {
    bool Regular = false;
    FileIdentity Identity;
};

FileIdentity IdentityOf(const std::string& path);
// The same file (device and inode), or both absent.
bool SameInode(const FileIdentity& a, const FileIdentity& b);

// Where a line was made: its location, the reading time its file was named for, and which of the
// location's files it is for, so that the file can be named again from the location's output
// file name as it is now. An empty location: not known (a line kept by an older version).
struct LineOrigin {
    std::string Location;
    int64_t Time = 0;
    bool Archive = false;
    bool operator==(const LineOrigin&) const = default;
};

// A line for a file: the path, the line without its line feed, and where it was made.
struct FileLine {
    FileLine() = default;
    FileLine(std::string path, std::string line, LineOrigin origin = {})
        : Path(std::move(path)), Line(std::move(line)), Origin(std::move(origin)) {}
    std::string Path;
    std::string Line;
    LineOrigin Origin;
    bool operator==(const FileLine&) const = default;
};
