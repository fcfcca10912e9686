#pragma once
// The small file operations of the cycle. None of them throws: each reports
// failure with a reason the caller logs and shows.
#include <string>
#include <vector>

bool FileExists(const std::string& path);

// Reads up to `count` lines of a small text file (without their line ends; CRs
// before the LF and a UTF-8 byte-order mark are dropped too). False with a
// reason when the file cannot be opened or read, or when one of those lines
// is longer than `maxLength` or holds a control character: such a file is not
// text the cycle can take. Only the start of the file is read.
bool ReadFirstLines(const std::string& path, int count, std::vector<std::string>& lines,
                    std::string& why, std::size_t maxLength);

// Appends `line` and a line feed, creating the file when it does not exist.
// Either the whole line lands or the file is left at its old length.
bool AppendLine(const std::string& path, const std::string& line, std::string& why);

// Deletes a file. False with a reason when it cannot be deleted.
bool DeleteFile(const std::string& path, std::string& why);

// Renames a file. False with a reason when it cannot be renamed.
bool RenameFile(const std::string& from, const std::string& to, std::string& why);

// A path inside the base folder that stands for the working directory: a relative path is taken
// inside it, an absolute one (or any path when the base is "." or empty) stands as it is.
std::string InBaseFolder(const std::string& base, const std::string& path);
