// The working folder's lock: one holder at a time, however the folder is spelt, and gone with
// the process that held it.
#include "shared/scratchfolder.h"
#include "shared/textfile.h"
#include "support/folderlock.h"
#include "support/logger.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A process of its own that takes the folder's lock and then waits to be killed: a copy of the
// program that crashes while it works.
class LockingChild {
public:
    explicit LockingChild(const std::string& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            FolderLock lock = FolderLock::Take(folder);
            const char taken = lock.Taken() ? 'T' : 'F';
            if (::write(ready[1], &taken, 1) != 1) ::_exit(2);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char taken = 0;
        took_ = ::read(ready[0], &taken, 1) == 1 && taken == 'T';
        ::close(ready[0]);
    }
    ~LockingChild() { Kill(); }
    bool Took() const { return took_; }
    // Ends it as a crash or a power cut would: no code of its own runs.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool took_ = false;
};

TEST(FolderLock, OneHolderHoweverTheFolderIsSpelt) {
    ScratchFolder dir;
    fs::create_directories(dir.Path() / "work" / "sub");
    fs::create_directories(dir.Path() / "other");
    fs::create_directory_symlink(dir.Path() / "work", dir.Path() / "link");
    const std::string work = dir / "work";
    FolderLock first = FolderLock::Take(work);
    ASSERT_TRUE(first.Taken()) << first.Reason();

    const struct {
        const char* What;
        std::string Folder;
        FolderLock::Outcome Expected;
    } cases[] = {
        {"the same spelling", work, FolderLock::Outcome::HeldElsewhere},
        {"a slash at the end", work + "/", FolderLock::Outcome::HeldElsewhere},
        {"through \"..\"", work + "/sub/..", FolderLock::Outcome::HeldElsewhere},
        {"through \".\"", work + "/.", FolderLock::Outcome::HeldElsewhere},
        {"through a link", dir / "link", FolderLock::Outcome::HeldElsewhere},
        {"a folder inside it", work + "/sub", FolderLock::Outcome::Taken},
        {"another folder", dir / "other", FolderLock::Outcome::Taken},
        {"a folder that is not there", dir / "gone", FolderLock::Outcome::Unavailable},
        {"a file, not a folder", dir / "file", FolderLock::Outcome::Unavailable},
    };
    ASSERT_TRUE(dir.Write("file", "x"));
    for (const auto& c : cases) {
        const FolderLock second = FolderLock::Take(c.Folder);
        EXPECT_EQ(second.Result(), c.Expected) << c.What;
        EXPECT_EQ(second.Reason().empty(), c.Expected != FolderLock::Outcome::Unavailable)
            << c.What;
    }
    // A refused try leaves the holder holding.
    EXPECT_TRUE(FolderLock::Take(work).HeldElsewhere());
}

TEST(FolderLock, GoesWhenItsHolderLetsGoOrIsMoved) {
    ScratchFolder dir;
    FolderLock first = FolderLock::Take(dir.Str());
    ASSERT_TRUE(first.Taken());
    FolderLock moved = std::move(first);
    EXPECT_TRUE(FolderLock::Take(dir.Str()).HeldElsewhere()) << "the moved lock still holds";
    moved.Release();
    FolderLock again = FolderLock::Take(dir.Str());
    EXPECT_TRUE(again.Taken());
    // Assigning over a held lock lets the old one go.
    again = FolderLock::Take(dir / "..");
    EXPECT_TRUE(FolderLock::Take(dir.Str()).Taken());
}

TEST(FolderLock, ACrashedHolderNeverStopsTheNextStart) {
    ScratchFolder dir;
    LockingChild crashed(dir.Str());
    ASSERT_TRUE(crashed.Took());
    EXPECT_TRUE(FolderLock::Take(dir.Str()).HeldElsewhere()) << "held while the other runs";
    crashed.Kill();
    EXPECT_TRUE(FolderLock::Take(dir.Str()).Taken());
}

TEST(FolderLock, AProgramStartedByTheHolderDoesNotKeepIt) {
    ScratchFolder dir;
    FolderLock lock = FolderLock::Take(dir.Str());
    ASSERT_TRUE(lock.Taken());
    pid_t child = -1;
    char sleepName[] = "sleep";
    char seconds[] = "30";
    char* argv[] = {sleepName, seconds, nullptr};
    ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
    lock.Release();
    EXPECT_TRUE(FolderLock::Take(dir.Str()).Taken());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// A second copy refused in the working folder appends its line to the first copy's log, which
// was begun afresh: the first copy's next lines come after that line, never over it.
TEST(SharedLog, ALineAppendedByAnotherProgramStaysWhole) {
    ScratchFolder dir;
    const std::string log = dir / "debug.txt";
    ASSERT_TRUE(WriteText(log, "a log of an earlier run\n"));
    ResetLogger();
    SetHideDT(true);
    Attach(log, false);
    Info("first copy, before");
    const int other = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(other, 0);
    const std::string refusal = "(1)WARNING: a second copy's refusal, longer than what follows\n";
    ASSERT_EQ(::write(other, refusal.data(), refusal.size()), static_cast<ssize_t>(refusal.size()));
    ::close(other);
    Info("first copy, after");
    Info("and more");
    Detach();
    ResetLogger();
    EXPECT_EQ(Lines(ReadText(log)),
              (std::vector<std::string>{"(1)INFO: first copy, before",
                                        "(1)WARNING: a second copy's refusal, longer than what "
                                        "follows",
                                        "(2)INFO: first copy, after", "(3)INFO: and more"}));
}

} // namespace
