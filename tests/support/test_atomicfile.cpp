#include "support/atomicfile.h"

#include "shared/filesizelimit.h"
#include "shared/scratchfolder.h"

#include <gtest/gtest.h>
#include <ios>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(WriteFileAtomic, ReplacesTheFileAndLeavesNothingElse) {
    ScratchFolder dir;
    dir.Write("a.txt", "old text that is longer than the new one\n");
    ASSERT_TRUE(WriteFileAtomic(dir.File("a.txt"), "new\n"));
    EXPECT_EQ(dir.Read("a.txt"), "new\n");
    EXPECT_EQ(dir.EntryCount(), 1u);

    ASSERT_TRUE(WriteFileAtomic(dir.File("fresh.txt"), ""));
    EXPECT_TRUE(dir.Exists("fresh.txt"));
    EXPECT_EQ(dir.Read("fresh.txt"), "");
}

TEST(WriteFileAtomic, AFullDiskKeepsTheOldFileWhole) {
    ScratchFolder dir;
    dir.Write("profile.ini", "V2\nthe user's profile\n");
    std::string reason;
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(WriteFileAtomic(dir.File("profile.ini"), std::string(5000, 'x'), &reason));
    }
    EXPECT_EQ(dir.Read("profile.ini"), "V2\nthe user's profile\n");
    EXPECT_NE(reason.find("profile.ini"), std::string::npos) << reason;
    EXPECT_EQ(dir.EntryCount(), 1u) << "the temporary file must be removed";
}

TEST(WriteFileAtomic, FailuresAreReportedNotThrown) {
    ScratchFolder dir;
    // A missing folder: the temporary file cannot be made.
    EXPECT_FALSE(WriteFileAtomic(dir.File("no-such-folder/a.txt"), "x"));
    // A folder in the way: the rename fails after the data was written.
    fs::create_directories(dir.Path() / "busy" / "inside");
    EXPECT_FALSE(WriteFileAtomic(dir.File("busy"), "x"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "busy" / "inside"));
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(WriteFileAtomic, KeepsPermissionsAndSymbolicLinks) {
    ScratchFolder dir;
    dir.Write("real.ini", "old\n");
    ::chmod(dir.File("real.ini").c_str(), 0640);
    fs::create_symlink("real.ini", dir.Path() / "link.ini");

    ASSERT_TRUE(WriteFileAtomic(dir.File("link.ini"), "new\n"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.ini"));
    EXPECT_EQ(dir.Read("real.ini"), "new\n");
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(WriteFileAtomic, APlainFileKeepsItsPermissionsAcrossRewrites) {
    ScratchFolder dir;
    // Modes that no new file gets from 0666 and a umask: only taking the old file's does.
    for (const mode_t mode : {0600u, 0604u, 0640u, 0755u, 0711u}) {
        dir.Write("dalmir.ini", "old\n");
        ::chmod(dir.File("dalmir.ini").c_str(), mode);
        for (const char* text : {"new\n", "again\n"}) {
            ASSERT_TRUE(WriteFileAtomic(dir.File("dalmir.ini"), text));
            EXPECT_EQ(dir.Read("dalmir.ini"), text);
            struct stat st {};
            ASSERT_EQ(::stat(dir.File("dalmir.ini").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode << " after " << text;
        }
    }
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(KeepBackupCopy, KeepsEachDamagedFileAndNeverOverwrites) {
    ScratchFolder dir;
    dir.Write("h.txt", "first damaged original\n");
    ASSERT_EQ(KeepBackupCopy(dir.File("h.txt"), dir.File("h.txt.bak")), dir.File("h.txt.bak"));
    EXPECT_EQ(dir.Read("h.txt.bak"), "first damaged original\n");
    // The same file again, not rewritten in between: its copy is there already.
    EXPECT_EQ(KeepBackupCopy(dir.File("h.txt"), dir.File("h.txt.bak")), dir.File("h.txt.bak"));

    dir.Write("h.txt", "second\n");
    EXPECT_EQ(KeepBackupCopy(dir.File("h.txt"), dir.File("h.txt.bak")), dir.File("h.txt.bak1"));
    EXPECT_EQ(dir.Read("h.txt.bak"), "first damaged original\n");
    EXPECT_EQ(dir.Read("h.txt.bak1"), "second\n");

    EXPECT_EQ(KeepBackupCopy(dir.File("missing.txt"), dir.File("missing.txt.bak")), "");
    EXPECT_FALSE(dir.Exists("missing.txt.bak"));

    // No room for the copy.
    dir.Write("h.txt", "third, too long for the room left\n");
    {
        FileSizeLimit limit(8);
        EXPECT_EQ(KeepBackupCopy(dir.File("h.txt"), dir.File("h.txt.bak")), "");
    }
    EXPECT_FALSE(dir.Exists("h.txt.bak2"));
}

// The user cleared out an early copy: the file read again is kept once, under the name that
// holds it already, however many names before it are free or taken by other files.
TEST(KeepBackupCopy, AnIdenticalCopyUnderAnyNameIsReusedBeforeAFreeName) {
    ScratchFolder dir;
    dir.Write("h.txt", "damaged again\n");
    dir.Write("h.txt.bak", "an older damaged original\n");
    dir.Write("h.txt.bak3", "damaged again\n");
    EXPECT_EQ(KeepBackupCopy(dir.File("h.txt"), dir.File("h.txt.bak")), dir.File("h.txt.bak3"));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"h.txt", "h.txt.bak", "h.txt.bak3"}));
    EXPECT_EQ(dir.Read("h.txt.bak"), "an older damaged original\n");
}

} // namespace

namespace {

// A profile or history that could not be read at start must not be replaced by the defaults
// the program runs on instead.
TEST(KeepFromRewrite, AFileThatCouldNotBeReadIsNotReplacedUntilItIsRead) {
    ScratchFolder dir;
    dir.Write("dalmir.ini", "V2\nwhat the user wrote\n");
    KeepFromRewrite(dir.File("dalmir.ini"));
    std::string why;
    EXPECT_FALSE(WriteFileAtomic(dir.Str() + "/./dalmir.ini", "V2\n", &why));
    EXPECT_NE(why.find("not replaced"), std::string::npos);
    EXPECT_EQ(dir.Read("dalmir.ini"), "V2\nwhat the user wrote\n");
    EXPECT_TRUE(WriteFileAtomic(dir.File("other.ini"), "x\n"));

    AllowRewrite(dir.File("dalmir.ini"));
    EXPECT_TRUE(WriteFileAtomic(dir.File("dalmir.ini"), "V2\n"));
    EXPECT_EQ(dir.Read("dalmir.ini"), "V2\n");
}

TEST(KeepFromRewrite, AKeptFileThatIsGoneMayBeWrittenAfresh) {
    ScratchFolder dir;
    KeepFromRewrite(dir.File("history.txt"));
    EXPECT_TRUE(WriteFileAtomic(dir.File("history.txt"), "fresh\n"));
    EXPECT_TRUE(WriteFileAtomic(dir.File("history.txt"), "again\n"));
    EXPECT_EQ(dir.Read("history.txt"), "again\n");
}

} // namespace
