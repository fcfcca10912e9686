#pragma once
// Reading and writing a file that someone else may have put in the program's way. Opening a named
// pipe waits until something opens its other end, which may be never, and the program has one
// thread: everything it reads or appends to is therefore opened without waiting and taken only
// when it is a regular file. The test is made on what was opened, not on the name beforehand, so
// nothing can slip in between.

#include <istream>
#include <streambuf>
#include <string>
#include <vector>

// Opens Path for reading without ever waiting on a named pipe: the descriptor of a regular file,
// or -1 with the reason in Why ("it is a named pipe", a folder, a device, or the system's
// reason); Missing and NotAFile, when given, say which.
int OpenRegularFile(const std::string& Path, std::string& Why, bool* Missing = nullptr,
                    bool* NotAFile = nullptr);

// How OpenRegularFileForWriting leaves a regular file's content: appended to, or emptied.
enum class WriteMode { Append, Truncate };

// Opens Path for writing, creating it (0666 less the umask) when nothing stands there, without
// ever waiting on a named pipe: the descriptor of a regular file, or -1 with the reason in Why
// ("it is a named pipe", a folder, a device, or the system's reason); NotAFile, when given, says
// that something other than a regular file stands there. Only a regular file is ever emptied.
int OpenRegularFileForWriting(const std::string& Path, WriteMode Mode, std::string& Why,
                              bool* NotAFile = nullptr);

// What stands at Path when it is something other than a regular file ("it is a named pipe", a
// folder, a device); empty for a regular file or when nothing stands there. For messages only:
// what a write refuses is told by the open itself.
std::string NotARegularFile(const std::string& Path);

// A stream over a regular file, read from the start. When Path is missing, is no regular file
// (a named pipe, a folder, a device) or cannot be opened, the stream is failed from
// the start, as a std::ifstream that cannot open its file is, and Why() says which.
class RegularFileReader : public std::istream {
public:
    explicit RegularFileReader(const std::string& Path);
    ~RegularFileReader() override;
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    bool IsOpen() const;
    void Close();
    // Nothing at all stands at Path.
    bool Missing() const { return missing_; }
    // Something stands at Path, but not a regular file.
    bool NotAFile() const { return notAFile_; }
    // Why the file was not opened: "it is a named pipe" (a folder, ...) or the system's reason.
    const std::string& Why() const { return why_; }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int fd) : fd_(fd), data_(fd >= 0 ? 64 * 1024 : 0) {}
        int Descriptor() const { return fd_; }
        void Close();

    protected:
        int_type underflow() override;
        pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                         std::ios_base::openmode which) override;
        pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

    private:
        int fd_;
        std::vector<char> data_;
    };

    // Set while buffer_ is made, which opens the file: they stand before it.
    bool missing_ = false;
    bool notAFile_ = false;
    std::string why_;
    Buffer buffer_;
};

// The whole content of a regular file at Path. False when it cannot be had, with the reason in
// Why when given (see RegularFileReader::Why).
bool ReadRegularFile(const std::string& Path, std::string& Content, std::string* Why = nullptr);
