// A save that a file of the working folder holds up says which file, what is wrong with it and
// what lifts it, logs that once, and rewrites nothing while nothing changed.
#include "historyfixture.h"

#include "support/atomicfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

namespace fs = std::filesystem;

// The log less its debug lines (each tick says it checks the input folder).
std::vector<std::string> Said(const std::string& log) {
    std::vector<std::string> said;
    for (const std::string& line : Lines(log))
        if (line.find(":DEBUG:") == std::string::npos) said.push_back(line);
    return said;
}

enum class Block { HistoryFolder, HistoryUnread, ProfileFolder };

struct HoldCase {
    const char* Name;
    Block How;
    const char* Status;
    SaveInProgress::Step At; // where the save waits
};

const HoldCase Holds[] = {
    {"HistoryIsAFolder", Block::HistoryFolder,
     "Status: The picture's save waits: history.txt is a folder: move it away",
     SaveInProgress::Step::ProfileWritten},
    {"HistoryUnreadAtTheStart", Block::HistoryUnread,
     "Status: The picture's save waits: history.txt could not be read at the start: make it "
     "readable and Reload",
     SaveInProgress::Step::ProfileWritten},
    {"ProfileIsAFolder", Block::ProfileFolder,
     "Status: The picture's save waits: dalmir.ini is a folder: move it away",
     SaveInProgress::Step::LinesAppended},
};

class HeldSave : public CycleWithHistory, public ::testing::WithParamInterface<HoldCase> {
protected:
    // The file that holds the save, for the cases where it is a folder.
    std::string Holder() {
        return dir / (GetParam().How == Block::ProfileFolder ? "dalmir.ini" : "history.txt");
    }
};

TEST_P(HeldSave, SaysWhichFileHoldsItOnceAndRewritesNothingWhileItWaits) {
    const HoldCase& c = GetParam();
    StoreAndLoadProfile();
    Tick(); // the start's settling
    if (c.How != Block::HistoryUnread) {
        fs::rename(Holder(), Holder() + ".kept");
        fs::create_directories(fs::path(Holder()) / "blocked");
    } else {
        KeepFromRewrite(History());
    }
    const std::string first = Drop("20190504_132400", "EST", Temperature(12.3));
    Tick();
    EXPECT_EQ(window.Status, c.Status);
    EXPECT_EQ(SaveInProgress::Name(cycle.SaveProgress().At()),
              std::string(SaveInProgress::Name(c.At)));
    const std::string second = Drop("20190504_132900", "EST", Temperature(12.4));

    const Stamp profile = StampOfFile(dir / "dalmir.ini");
    const Stamp journal = StampOfFile(dir / "dalmir.journal");
    // A rewrite tried makes its temporary file beside the file, and takes it away again.
    const Stamp folder = StampOfFile(dir.Str());
    const std::string log = Log();
    EXPECT_EQ(Count(log, "the picture's save waits: " + fs::path(Holder()).filename().string()), 1u)
        << log;
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_EQ(window.Status, c.Status) << "it still says why";
    EXPECT_TRUE(Exists(first));
    EXPECT_TRUE(Exists(second)) << "the pictures behind it wait with it";
    EXPECT_EQ(Said(Log()), Said(log)) << "nothing new to say";
    EXPECT_EQ(StampOfFile(dir / "dalmir.ini"), profile) << "the profile is not rewritten";
    EXPECT_EQ(StampOfFile(dir / "dalmir.journal"), journal) << "nor the journal";
    EXPECT_EQ(StampOfFile(dir.Str()), folder) << "no rewrite is tried";

    // What the status line says lifts it.
    if (c.How != Block::HistoryUnread) {
        fs::remove_all(Holder());
        fs::rename(Holder() + ".kept", Holder());
    } else {
        WriteText(dir / "in/RELOAD", "");
        Tick(); // the history is read again, and the picture after it
    }
    for (int i = 0; i < 4; ++i)
        Tick();
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 2u) << Out("out/home_20190504.txt");
    EXPECT_NE(window.Status, c.Status);
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
    EXPECT_EQ(OSMRoot.OSMLocations[1].History->EntryCnt, 2);
}

INSTANTIATE_TEST_SUITE_P(FileThatHoldsTheSave, HeldSave, ::testing::ValuesIn(Holds),
                         [](const ::testing::TestParamInfo<HoldCase>& info) {
                             return std::string(info.param.Name);
                         });

// A history.txt that cannot be replaced (a link into a folder no one writes) after the profile
// was: the status line, and the tries at each step after it, name the history, not the profile.
TEST_F(CycleWithHistory, AHistoryThatCannotBeWrittenAfterTheProfileIsNamed) {
    StoreAndLoadProfile();
    Tick(); // the start's settling
    const fs::path history = dir.Path() / "history.txt";
    fs::rename(history, history.string() + ".kept");
    fs::create_symlink("/proc/version", history);
    const std::string picture = Drop("20190504_132400", "EST", Temperature(12.3));
    Tick();
    ASSERT_EQ(cycle.SaveProgress().At(), SaveInProgress::Step::ProfileWritten);
    const std::string said = "Status: Save failed for history.txt (see debug.txt)";
    EXPECT_TRUE(window.Status.starts_with(said)) << window.Status;
    EXPECT_EQ(window.Status.find("profile"), std::string::npos) << window.Status;
    for (int i = 0; i < 3; ++i) {
        Tick();
        EXPECT_TRUE(window.Status.starts_with(said)) << "a try at the next step: " << window.Status;
    }
    EXPECT_EQ(Count(Log(), "Save failed for history.txt"), 1u) << Log();
    EXPECT_EQ(Log().find("Save failed for the profile"), std::string::npos) << Log();
    EXPECT_TRUE(Exists(picture));

    fs::remove(history);
    fs::rename(history.string() + ".kept", history);
    Tick();
    EXPECT_FALSE(Exists(picture));
    const std::string next = Drop("20190504_132900", "EST", Temperature(12.4));
    Tick();
    EXPECT_FALSE(Exists(next));
    EXPECT_EQ(window.Status.find("Save failed"), std::string::npos) << window.Status;
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
    EXPECT_EQ(OSMRoot.OSMLocations[1].History->EntryCnt, 2);
}

// The profile itself cannot be replaced: the status line and the tries name the profile.
TEST_F(CycleWithHistory, AProfileThatCannotBeWrittenIsNamedAtEachTry) {
    StoreAndLoadProfile();
    Tick();
    const fs::path profile = dir.Path() / "dalmir.ini";
    fs::rename(profile, profile.string() + ".kept");
    fs::create_symlink("/proc/version", profile);
    const std::string picture = Drop("20190504_132400", "EST", Temperature(12.3));
    for (int i = 0; i < 3; ++i) {
        Tick();
        EXPECT_TRUE(
            window.Status.starts_with("Status: Save failed for the profile (see debug.txt)"))
            << window.Status;
    }
    EXPECT_TRUE(Exists(picture));
}

// Every file under the working folder with what it holds, but the log.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().filename() != "debug.txt")
            files[e.path().string()] = ReadText(e.path().string());
    return files;
}

// A save asked for while one waits for its profile is refused once, and writes nothing: no
// journal over the standing one, no line a second time, no profile, no history.
TEST_F(CycleWithHistory, ASecondSaveOnAWaitingSaveWritesNothingAndIsRefusedOnce) {
    StoreAndLoadProfile();
    Tick(); // the start's settling
    const std::string profile = dir / "dalmir.ini";
    fs::rename(profile, profile + ".kept");
    fs::create_directories(fs::path(profile) / "blocked");
    const std::string picture = Drop("20190504_132400", "EST", Temperature(12.3));
    Tick();
    ASSERT_EQ(cycle.SaveProgress().At(), SaveInProgress::Step::LinesAppended);
    const std::map<std::string, std::string> before = FilesUnder(dir.Path());
    const Stamp journal = StampOfFile(dir / "dalmir.journal");
    const std::size_t refusedBefore = Count(Log(), "is refused at");

    // Said in the log as the program says it, not made a failure of the test.
    const SaveInProgress::OutOfOrderFn told = SaveInProgress::OnOutOfOrder({});
    cycle.SaveOSMReadings();
    SaveInProgress::OnOutOfOrder(told);

    EXPECT_EQ(Count(Log(), "is refused at") - refusedBefore, 1u) << Log();
    EXPECT_EQ(Count(Log(), "the save's step \"save begun\" is refused at \"lines appended\""), 1u)
        << Log();
    EXPECT_TRUE(FilesUnder(dir.Path()) == before) << "nothing is written a second time";
    EXPECT_EQ(StampOfFile(dir / "dalmir.journal"), journal) << "the journal is not written anew";
    EXPECT_EQ(cycle.SaveProgress().At(), SaveInProgress::Step::LinesAppended);
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u) << Out("out/home_20190504.txt");

    // The waiting save still ends once its profile can be written, with its line once.
    fs::remove_all(profile);
    fs::rename(profile + ".kept", profile);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_FALSE(Exists(picture));
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u) << Out("out/home_20190504.txt");
}

} // namespace
