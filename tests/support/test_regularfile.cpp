// Opening a file for reading only when it is a regular file: whatever else stands at the name is
// refused at once with what it is, and a named pipe never holds the reader up.
#include "support/regularfile.h"

#include "shared/pipereader.h"
#include "shared/pipewatchdog.h"
#include "shared/scratchfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST(RegularFileReader, ReadsARegularFileWholeAndSeeksInIt) {
    ScratchFolder dir;
    // Longer than one buffer's fill, so the reads go on past the first.
    std::string text;
    for (int i = 0; text.size() < 200 * 1024; ++i)
        text += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(dir.Write("a.txt", text));

    std::string content;
    ASSERT_TRUE(ReadRegularFile(dir / "a.txt", content));
    EXPECT_EQ(content, text);

    RegularFileReader in(dir / "a.txt");
    ASSERT_TRUE(in.IsOpen());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "line 0");
    in.seekg(static_cast<std::streamoff>(text.size() - 10));
    std::string tail(10, '\0');
    ASSERT_TRUE(in.read(tail.data(), 10));
    EXPECT_EQ(tail, text.substr(text.size() - 10));
    EXPECT_EQ(in.peek(), std::istream::traits_type::eof());

    ASSERT_TRUE(dir.Write("empty.txt", ""));
    content = "left";
    EXPECT_TRUE(ReadRegularFile(dir / "empty.txt", content));
    EXPECT_EQ(content, "");
}

TEST(RegularFileReader, WhatIsNoRegularFileIsRefusedAtOnceWithWhatItIs) {
    ScratchFolder dir;
    ASSERT_TRUE(MakePipe(dir / "pipe"));
    std::filesystem::create_directories(dir.Path() / "folder");
    std::filesystem::create_symlink("pipe", dir.Path() / "link to the pipe");

    struct Case {
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {dir / "pipe", "it is a named pipe"},
        {dir / "link to the pipe", "it is a named pipe"},
        {dir / "folder", "it is a folder"},
        {"/dev/null", "it is a device"},
    };
    PipeWatchdog watchdog({dir / "pipe"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RegularFileReader in(c.path);
        EXPECT_FALSE(in);
        EXPECT_FALSE(in.IsOpen());
        EXPECT_TRUE(in.NotAFile());
        EXPECT_FALSE(in.Missing());
        EXPECT_EQ(in.Why(), c.why);
        std::string content = "left";
        std::string why;
        EXPECT_FALSE(ReadRegularFile(c.path, content, &why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(content, "left");
    }
    EXPECT_TRUE(watchdog.Opened().empty()) << "the pipe was opened and waited on";
}

TEST(RegularFileReader, AMissingFileIsTold) {
    ScratchFolder dir;
    RegularFileReader missing(dir / "none");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.Missing());
    EXPECT_FALSE(missing.NotAFile());
    EXPECT_EQ(missing.Why(), std::strerror(ENOENT));
}

TEST(RegularFileReader, AFileThatCannotBeOpenedGivesTheSystemsReason) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.Write("locked", "x"));
    std::filesystem::permissions(dir.Path() / "locked", std::filesystem::perms::none);
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    RegularFileReader locked(dir / "locked");
    EXPECT_FALSE(locked);
    EXPECT_FALSE(locked.Missing());
    EXPECT_FALSE(locked.NotAFile());
    EXPECT_EQ(locked.Why(), std::strerror(EACCES));
}

// Opening for writing: a regular file is appended to or emptied, a missing one made, also
// through a link; whatever else stands at the name is refused at once with what it is, read or
// not, and nothing but a regular file is ever emptied.
TEST(RegularFileForWriting, OnlyARegularFileIsOpenedAndNoPipeHoldsTheWriterUp) {
    ScratchFolder dir;
    ASSERT_TRUE(MakePipe(dir / "pipe"));
    ASSERT_TRUE(MakePipe(dir / "read pipe"));
    std::filesystem::create_directories(dir.Path() / "folder");
    std::filesystem::create_symlink("pipe", dir.Path() / "link to the pipe");
    std::filesystem::create_symlink("made", dir.Path() / "link to nothing");
    PipeReader watchdog({dir / "pipe"});
    PipeReader reading({dir / "read pipe"}, std::chrono::milliseconds(0));
    // A writer's open succeeds at once while the reader holds the pipe.
    reading.WaitUntilReading();

    struct Case {
        std::string name;
        WriteMode mode;
        std::string before; // the file's content beforehand; "-" for none made by the test
        std::string why;    // empty when it is opened
        std::string after;  // the content once "new" is written, for an opened file
        std::string madeAt; // where the content lands, when not at the name itself
    };
    const Case cases[] = {
        {"appended", WriteMode::Append, "old\n", "", "old\nnew", ""},
        {"emptied", WriteMode::Truncate, "old\n", "", "new", ""},
        {"missing", WriteMode::Append, "-", "", "new", ""},
        {"link to nothing", WriteMode::Append, "-", "", "new", "made"},
        {"pipe", WriteMode::Append, "-", "it is a named pipe", "", ""},
        {"pipe", WriteMode::Truncate, "-", "it is a named pipe", "", ""},
        {"link to the pipe", WriteMode::Append, "-", "it is a named pipe", "", ""},
        {"read pipe", WriteMode::Append, "-", "it is a named pipe", "", ""},
        {"read pipe", WriteMode::Truncate, "-", "it is a named pipe", "", ""},
        {"folder", WriteMode::Append, "-", "it is a folder", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before != "-") {
            ASSERT_TRUE(dir.Write(c.name, c.before));
        }
        std::string why;
        bool notAFile = false;
        const int fd = OpenRegularFileForWriting(dir / c.name, c.mode, why, &notAFile);
        if (!c.why.empty()) {
            EXPECT_LT(fd, 0);
            EXPECT_EQ(why, c.why);
            EXPECT_TRUE(notAFile);
            EXPECT_EQ(NotARegularFile(dir / c.name), c.why);
            continue;
        }
        ASSERT_GE(fd, 0) << why;
        EXPECT_FALSE(notAFile);
        EXPECT_EQ(::write(fd, "new", 3), 3);
        ::close(fd);
        EXPECT_EQ(dir.Read(c.madeAt.empty() ? c.name : c.madeAt), c.after);
        EXPECT_EQ(NotARegularFile(dir / c.name), "");
    }
    bool notAFile = true;
    std::string why;
    EXPECT_EQ(OpenRegularFileForWriting("/dev/null", WriteMode::Truncate, why, &notAFile), -1);
    EXPECT_EQ(why, "it is a device");
    EXPECT_TRUE(notAFile);
    // A writer's open of a pipe without a reader would return only once the watchdog reads it.
    EXPECT_FALSE(watchdog.Reading()) << "an open waited for the pipe's reader";
    EXPECT_EQ(watchdog.Written(), std::vector<std::string>{});
    EXPECT_EQ(reading.Written(), std::vector<std::string>{});
}

TEST(RegularFileForWriting, AFolderThatIsMissingGivesTheSystemsReason) {
    ScratchFolder dir;
    std::string why;
    bool notAFile = true;
    EXPECT_EQ(OpenRegularFileForWriting(dir / "none/file", WriteMode::Append, why, &notAFile), -1);
    EXPECT_EQ(why, std::strerror(ENOENT));
    EXPECT_FALSE(notAFile);
    EXPECT_EQ(NotARegularFile(dir / "none/file"), "");
}

} // namespace
