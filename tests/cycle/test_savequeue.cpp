// The save queue on its own, in a folder of its own: lines land in their files once, the lines of
// a file that cannot be written wait in order and outlive a restart, and a save cut off at any
// step is taken back or completed at the next start.
#include "shared/scratchfolder.h"
#include "store/savequeue.h"
#include "store/storefiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Every test of the cycle fails where the queue breaks what must hold of its record, or is asked
// for a transition out of order.
class QueueKeepsItsInvariants : public ::testing::Environment {
    void SetUp() override {
        SaveQueueState::OnBroken(
            [](const std::string& what) { ADD_FAILURE() << "the save queue: " << what; });
    }
};
[[maybe_unused]] const ::testing::Environment* const Checking =
    ::testing::AddGlobalTestEnvironment(new QueueKeepsItsInvariants);

// Thrown at a crash point: nothing of the queue takes it, as nothing outlives a kill.
struct Crash {
    std::string step;
};

class SaveQueueTest : public ::testing::Test {
protected:
    // A queue over the folder, as the program starts one; crashAt names the step it dies at.
    SaveQueue Start(const std::string& crashAt = "") {
        SaveQueue::Hooks hooks;
        hooks.SetAside = [this](const std::string& path, const std::string& why) {
            setAside.push_back(std::filesystem::path(path).filename().string() + ": " + why);
        };
        hooks.ShowFailure = [this](const std::string& text) { shown.push_back(text); };
        hooks.PutBackBases = [this](const std::vector<DifferentialLast>& bases,
                                    const std::string&) { putBack.push_back(bases); };
        hooks.CrashPoint = [this, crashAt](const std::string& step) {
            steps.push_back(step);
            if (step == crashAt) throw Crash{step};
        };
        SaveQueue q(folder.Str(), hooks);
        q.StartUp();
        return q;
    }
    std::string F(const std::string& name) const { return folder.File(name); }
    // A save's lines, as the cycle appends them: the journal first, then the lines.
    static void Save(SaveQueue& q, const std::string& picture, const std::string& finalPath,
                     const std::vector<FileLine>& fresh, std::vector<std::string>& failures,
                     const std::vector<DifferentialLast>& basesBefore = {}) {
        std::string why;
        EXPECT_TRUE(q.Begin(picture, finalPath, fresh, basesBefore, why)) << why;
        q.AppendLines(failures);
    }

    ScratchFolder folder;
    std::vector<std::string> setAside;
    std::vector<std::string> shown;
    std::vector<std::string> steps;
    std::vector<std::vector<DifferentialLast>> putBack;
};

TEST_F(SaveQueueTest, LinesLandInTheirFilesAndTheJournalStandsUntilTheSaveEnds) {
    folder.Write("a.txt", "old\n");
    SaveQueue q = Start();
    std::vector<std::string> failures;
    Save(q, F("pic.jpg"), F("history.txt"),
         {{F("a.txt"), "1"}, {F("b.txt"), "2"}, {F("a.txt"), "3"}}, failures);
    EXPECT_EQ(folder.Read("a.txt"), "old\n1\n3\n");
    EXPECT_EQ(folder.Read("b.txt"), "2\n");
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(steps,
              (std::vector<std::string>{"journal written", "appended to " + F("a.txt"),
                                        "appended to " + F("b.txt"), "waiting lines stored"}));
    EXPECT_TRUE(folder.Exists(JournalFileName));
    EXPECT_FALSE(folder.Exists(WaitingFileName));
    q.Close();
    EXPECT_FALSE(folder.Exists(JournalFileName));
    q.Close(); // nothing stands: nothing to do
    EXPECT_TRUE(shown.empty());
}

TEST_F(SaveQueueTest, LinesOfAFileThatCannotBeWrittenWaitInOrderAndOutliveARestart) {
    const std::string obs = F("out/obs.txt"); // its folder is missing
    {
        SaveQueue q = Start();
        std::vector<std::string> failures;
        Save(q, "", F("history.txt"), {{obs, "13:24"}, {F("arch.txt"), "13:24"}}, failures);
        q.Close();
        Save(q, "", F("history.txt"), {{obs, "13:29"}, {F("arch.txt"), "13:29"}}, failures);
        q.Close();
        EXPECT_EQ(failures, (std::vector<std::string>{obs, obs}));
        EXPECT_EQ(q.Waiting(), (std::vector<FileLine>{{obs, "13:24"}, {obs, "13:29"}}));
        EXPECT_EQ(folder.Read("arch.txt"), "13:24\n13:29\n") << "the other file is written";
        // Still no folder: a step without a picture tries again and says nothing more.
        const std::size_t said = shown.size();
        q.Flush();
        EXPECT_EQ(q.Waiting().size(), 2u);
        EXPECT_EQ(shown.size(), said);
    }
    ASSERT_TRUE(folder.Exists(WaitingFileName));

    SaveQueue again = Start();
    EXPECT_EQ(again.Waiting(), (std::vector<FileLine>{{obs, "13:24"}, {obs, "13:29"}}));
    again.ShowWaiting();
    EXPECT_EQ(shown.back(), "Status: 2 line(s) waiting, nothing is lost: lines for " + obs +
                                "; they are appended once it can be written (see debug.txt)");
    std::filesystem::create_directories(folder.Path() / "out");
    // The waiting lines go first, before the fresh one of the next save.
    std::vector<std::string> failures;
    Save(again, "", F("history.txt"), {{obs, "13:34"}}, failures);
    EXPECT_EQ(folder.Read("out/obs.txt"), "13:24\n13:29\n13:34\n");
    EXPECT_TRUE(again.Waiting().empty());
    EXPECT_FALSE(folder.Exists(WaitingFileName));
}

TEST_F(SaveQueueTest, AFlushAppendsTheWaitingLinesOnceTheirFileCanBeWritten) {
    const std::string obs = F("out/obs.txt");
    SaveQueue q = Start();
    std::vector<std::string> failures;
    Save(q, "", F("history.txt"), {{obs, "1"}, {obs, "2"}}, failures);
    q.Close();
    std::filesystem::create_directories(folder.Path() / "out");
    steps.clear();
    q.Flush();
    EXPECT_EQ(folder.Read("out/obs.txt"), "1\n2\n");
    EXPECT_TRUE(q.Waiting().empty());
    EXPECT_FALSE(folder.Exists(WaitingFileName));
    EXPECT_FALSE(folder.Exists(JournalFileName));
    EXPECT_EQ(steps, (std::vector<std::string>{"journal written", "appended to " + obs}));
    steps.clear();
    q.Flush(); // nothing waits: no journal, no step
    EXPECT_TRUE(steps.empty());
}

// The profile as the gate sees it: each location's observation file, which a test renames.
class RenamedFiles : public LineGateFacts {
public:
    RenamedFiles(std::string folder, std::map<std::string, std::string> files)
        : folder_(std::move(folder)), files_(std::move(files)) {}
    void Rename(const std::string& location, const std::string& file) {
        files_[location] = file;
        ++naming_;
    }
    std::string FileOf(const LineOrigin& origin) const override {
        const auto f = files_.find(origin.Location);
        return f == files_.end() ? std::string() : f->second;
    }
    std::vector<std::string> FilesAt(int64_t, bool) const override {
        std::vector<std::string> all;
        for (const auto& [location, file] : files_)
            all.push_back(file);
        return all;
    }
    bool OriginOf(const std::string&, LineOrigin&) const override { return false; }
    std::string ProgramFile(const std::string&, bool) const override { return {}; }
    std::vector<std::string> Folders() const override { return {folder_}; }
    std::string InputFolder() const override { return folder_ + "/in"; }
    bool IsPictureName(const std::string&) const override { return false; }
    std::string Naming() const override { return std::to_string(naming_); }

private:
    std::string folder_;
    std::map<std::string, std::string> files_;
    int naming_ = 0;
};

// Lines the waiting file could not take are still only the program's to keep when their
// location's file is renamed while it still cannot be written: the status line goes on saying
// so, and they are stored, sent to the new file, once it can be.
TEST_F(SaveQueueTest, WaitingLinesNotStoredStayUnstoredWhenTheirFileIsRenamedMeanwhile) {
    RenamedFiles files(folder.Str(), {{"Away", F("out/away.txt")}, {"Home", F("out/home.txt")}});
    const FileLine away{F("out/away.txt"), "a1", {"Away", 5, false}};
    const FileLine home{F("out/home.txt"), "h1", {"Home", 6, false}};
    const std::string waiting = F(WaitingFileName);
    {
        SaveQueue q = Start();
        q.SetGate(&files);
        std::vector<std::string> failures;
        Save(q, "", F("history.txt"), {away}, failures);
        q.Close();
        ASSERT_EQ(q.State().Stored, 1u);
        StoreWriteWatch full;
        full.Refuse = [waiting](const std::string& path, bool, std::size_t) {
            return path == waiting ? std::string("No space left on device") : std::string();
        };
        WatchStoreWrites(full);
        Save(q, "", F("history.txt"), {home}, failures);
        q.Close();
        const std::string unstored =
            "Status: 2 line(s) waiting, kept until the program ends: " +
            std::string(WaitingFileName) +
            " cannot be written (No space left on device); they are stored once it can be (see "
            "debug.txt)";
        EXPECT_EQ(q.WaitingStatus(), unstored.substr(8));
        files.Rename("Home", F("elsewhere/home.txt"));
        q.Flush();
        EXPECT_EQ(shown.back(), unstored);
        EXPECT_TRUE(q.State().Changed);
        WatchStoreWrites({});
        q.Flush();
        EXPECT_FALSE(q.State().Changed);
    }
    SaveQueue again = Start();
    EXPECT_EQ(again.Waiting(),
              (std::vector<FileLine>{away, {F("elsewhere/home.txt"), "h1", home.Origin}}));
}

// A save cut off after its first file: what the next start does with it.
TEST_F(SaveQueueTest, ASaveCutOffIsTakenBackWhileItsPictureWaitsAndCompletedOtherwise) {
    struct Case {
        const char* name;
        bool pictureStays;   // the picture is still in the input folder
        bool finalRewritten; // the file whose rewrite ends the save was rewritten
        const char* a;       // the first file after the restart
        bool pictureAfter;
    };
    const Case cases[] = {
        {"picture waits: read again", true, false, "old\n", true},
        {"picture gone: completed", false, false, "old\n1\n", false},
        {"save went through: completed, picture removed", true, true, "old\n1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"a.txt", "b.txt", "pic.jpg", JournalFileName, WaitingFileName})
            std::filesystem::remove(F(name));
        folder.Write("a.txt", "old\n");
        folder.Write("history.txt", "h1\n");
        if (c.pictureStays) folder.Write("pic.jpg", "picture");
        putBack.clear();
        try {
            SaveQueue q = Start("appended to " + F("a.txt"));
            std::vector<std::string> failures;
            Save(q, F("pic.jpg"), F("history.txt"), {{F("a.txt"), "1"}, {F("b.txt"), "2"}},
                 failures, {{2, 4, "Pr-B", 0.1}});
            ADD_FAILURE() << "no crash";
        } catch (const Crash&) {
        }
        ASSERT_EQ(folder.Read("a.txt"), "old\n1\n");
        if (c.finalRewritten) {
            folder.Write("history.new", "h2\n");
            std::filesystem::rename(F("history.new"), F("history.txt"));
        }

        SaveQueue q = Start();
        EXPECT_EQ(folder.Read("a.txt"), c.a);
        // The second file had nothing yet: taken back it stays absent, completed it has its line.
        EXPECT_EQ(folder.Read("b.txt"), std::string(c.a) == "old\n" ? "" : "2\n");
        EXPECT_EQ(folder.Exists("pic.jpg"), c.pictureAfter);
        EXPECT_FALSE(folder.Exists(JournalFileName));
        EXPECT_TRUE(q.Waiting().empty());
        EXPECT_TRUE(setAside.empty());
        // The picture read again rises from what it rose from before.
        ASSERT_EQ(putBack.size(), c.pictureAfter ? 1u : 0u);
        if (c.pictureAfter) {
            ASSERT_EQ(putBack[0].size(), 1u);
            EXPECT_EQ(putBack[0][0].Location, 2);
            EXPECT_EQ(putBack[0][0].Value, 4);
            EXPECT_EQ(putBack[0][0].Name, "Pr-B");
            EXPECT_EQ(putBack[0][0].Last, 0.1) << "the same number, not one near it";
        }
    }
}

// A field of the journal and waiting files: its length, ":", its bytes and a line feed.
std::string Field(const std::string& s) {
    return std::to_string(s.size()) + ":" + s + "\n";
}

// Guard: the journals that the program wrote before it kept the last readings, and before it
// kept only the waiting lines a save touches (it copied them all), are still settled.
TEST_F(SaveQueueTest, AJournalOfAnOlderKindIsSettledAsBefore) {
    struct Case {
        const char* name;
        const char* header;
        bool bases;
        bool pictureStays;
        const char* a; // a.txt after the start
    };
    const Case cases[] = {
        {"without last readings, taken back", "dalmir journal 1", false, true, "old\n"},
        {"with every waiting line, taken back", "dalmir journal 2", true, true, "old\n"},
        {"with every waiting line, completed", "dalmir journal 2", true, false, "old\nw\n1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"pic.jpg", JournalFileName, WaitingFileName})
            std::filesystem::remove(F(name));
        putBack.clear();
        // The save cut off after its waiting line "w" of a.txt landed; "z" waited for z.txt,
        // whose folder is missing.
        folder.Write("a.txt", "old\nw\n");
        if (c.pictureStays) folder.Write("pic.jpg", "picture");
        const FileIdentity a = IdentityOf(F("a.txt"));
        const std::string z = F("none/z.txt");
        std::string text = std::string(c.header) + "\n" + Field(F("pic.jpg")) +
                           Field(F("history.txt")) + Field("0") + Field("0") + Field("0") +
                           Field("0");
        text += Field("2") + Field(F("a.txt")) + Field("w") + Field(z) + Field("z");
        text += Field("2") + Field(F("a.txt")) + Field("1") + Field(std::to_string(a.Device)) +
                Field(std::to_string(a.Inode)) + Field("4") + Field("2") + Field("w") + Field("1");
        text +=
            Field(z) + Field("0") + Field("0") + Field("0") + Field("0") + Field("1") + Field("z");
        if (c.bases) text += Field("0");
        text += Field("end");
        folder.Write(JournalFileName, text);
        folder.Write(WaitingFileName, "dalmir waiting lines 1\n" + Field("2") + Field(F("a.txt")) +
                                          Field("w") + Field(z) + Field("z") + Field("end"));
        SaveQueue q = Start();
        EXPECT_EQ(folder.Read("a.txt"), c.a);
        EXPECT_EQ(folder.Exists("pic.jpg"), c.pictureStays);
        EXPECT_TRUE(setAside.empty());
        ASSERT_EQ(putBack.size(), c.pictureStays ? 1u : 0u);
        if (c.pictureStays) {
            EXPECT_TRUE(putBack[0].empty());
        }
        // Taken back, both waiting lines wait again; completed, the one whose file is missing.
        std::vector<FileLine> waits{{z, "z"}};
        if (c.pictureStays) waits.insert(waits.begin(), FileLine{F("a.txt"), "w"});
        EXPECT_EQ(q.Waiting(), waits);
    }
}

// A journal of the kinds that copied every waiting line took each into its file's one target,
// ahead of the save's own lines. One that does not cannot be settled (a target would be given
// more waiting lines than it holds, or a waiting line none): it is no journal the program wrote.
TEST_F(SaveQueueTest, AnOlderJournalWhoseWaitingLinesAreNotItsTargetsFirstIsNotRead) {
    const auto target = [](const std::string& path, std::vector<std::string> lines) {
        std::string t = Field(path) + Field("0") + Field("0") + Field("0") + Field("0") +
                        Field(std::to_string(lines.size()));
        for (const std::string& l : lines)
            t += Field(l);
        return t;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> waiting;
        std::vector<std::string> targets;
        bool read;
    };
    const Case cases[] = {
        {"each file's waiting lines first",
         {{"a", "w"}, {"b", "v"}},
         {target("a", {"w", "1"}), target("b", {"v"})},
         true},
        {"a target with fewer lines than waited for it",
         {{"a", "w"}, {"a", "x"}},
         {target("a", {"w"})},
         false},
        {"a target with none of its waiting lines", {{"a", "w"}}, {target("a", {})}, false},
        {"the waiting line after the save's own", {{"a", "w"}}, {target("a", {"1", "w"})}, false},
        {"two targets for one file", {{"a", "w"}}, {target("a", {"w"}), target("a", {"w"})}, false},
        {"a waiting line without its target", {{"b", "v"}}, {target("a", {"1"})}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* header : {"dalmir journal 1", "dalmir journal 2"}) {
            std::string text = std::string(header) + "\n" + Field("pic.jpg") +
                               Field("history.txt") + Field("0") + Field("0") + Field("0") +
                               Field("0") + Field(std::to_string(c.waiting.size()));
            for (const auto& [path, line] : c.waiting)
                text += Field(path) + Field(line);
            text += Field(std::to_string(c.targets.size()));
            for (const std::string& t : c.targets)
                text += t;
            if (std::string(header).ends_with("2")) text += Field("0");
            text += Field("end");
            SaveJournal j;
            ASSERT_EQ(ParseJournal(text, j), c.read) << header;
            if (!c.read) continue;
            // Written anew it is the same save.
            SaveJournal back;
            ASSERT_TRUE(ParseJournal(JournalText(j), back)) << header;
            ASSERT_EQ(back.Targets.size(), j.Targets.size());
            for (std::size_t i = 0; i < j.Targets.size(); ++i)
                EXPECT_EQ(back.Targets[i].Taken, j.Targets[i].Taken);
        }
    }
}

// Guard: a journal of the kind before the picture's time and history marks is settled by the
// final file's identity, as it was; the same journal with its marks is settled by them.
TEST_F(SaveQueueTest, AJournalWithoutHistoryMarksIsSettledByTheFinalFile) {
    folder.Write("a.txt", "old\n1\n");
    folder.Write("pic.jpg", "picture");
    SaveJournal j;
    j.Picture = F("pic.jpg");
    j.FinalPath = F("history.txt");
    j.Targets.push_back({F("a.txt"), IdentityOf(F("a.txt")), {"1"}, {{}}, 0});
    j.Targets[0].Before.Size = 4;
    std::string text = JournalText(j);
    // time, no marks, nothing standing; then no sky, no amount, not in cm
    const std::string marks = "1:0\n1:0\n1:0\n0:\n1:0\n1:0\n3:end\n";
    ASSERT_TRUE(text.starts_with("dalmir journal 5\n") && text.ends_with(marks));
    text = "dalmir journal 3\n" + text.substr(17, text.size() - 17 - marks.size()) + "3:end\n";
    SaveJournal back;
    ASSERT_TRUE(ParseJournal(text, back));
    EXPECT_FALSE(back.Marked);
    folder.Write(JournalFileName, text);
    Start();
    EXPECT_EQ(folder.Read("a.txt"), "old\n") << "the history is the file it was: taken back";
    EXPECT_TRUE(folder.Exists("pic.jpg"));
    EXPECT_TRUE(setAside.empty());
}

// A save while lines wait: those of a file that still cannot be written stay out of its journal,
// and a crash at any of its steps leaves every line once, taken back or completed; whether the
// save takes waiting lines (the waiting file is written anew) or only adds to them (a block is
// appended to it).
TEST_F(SaveQueueTest, ASaveCutOffBesideLinesThatWaitLeavesEachLineOnce) {
    const std::string dead = F("dead/d.txt"); // its folder comes only after the restart
    const std::string x = F("x/x.txt");       // its folder comes before the save
    const std::string a = F("a.txt");
    for (const bool xWaits : {true, false})
        for (const std::string& step : {std::string("journal written"), "appended to " + x,
                                        "appended to " + a, std::string("waiting lines stored")})
            for (const bool takenBack : {true, false}) {
                SCOPED_TRACE(step + (takenBack ? ", taken back" : ", completed") +
                             (xWaits ? ", x1 waits" : ""));
                std::filesystem::remove_all(folder.Path() / "dead");
                std::filesystem::remove_all(folder.Path() / "x");
                for (const char* name :
                     {"a.txt", "history.txt", "pic.jpg", JournalFileName, WaitingFileName})
                    std::filesystem::remove(F(name));
                {
                    SaveQueue q = Start();
                    std::vector<std::string> failures;
                    std::vector<FileLine> first{{dead, "d1"}};
                    if (xWaits) first.push_back({x, "x1"});
                    Save(q, "", F("history.txt"), first, failures);
                    q.Close();
                    ASSERT_EQ(q.Waiting().size(), first.size());
                }
                std::filesystem::create_directories(folder.Path() / "x");
                folder.Write("pic.jpg", "picture");
                std::string journal;
                try {
                    SaveQueue q = Start(step);
                    std::vector<std::string> failures;
                    std::string why;
                    steps.clear();
                    const bool begun = [&] {
                        try {
                            return q.Begin(F("pic.jpg"), F("history.txt"),
                                           {{x, "x2"}, {dead, "d2"}, {a, "a1"}}, {}, why);
                        } catch (const Crash&) {
                            journal = folder.Read(JournalFileName);
                            throw;
                        }
                    }();
                    journal = folder.Read(JournalFileName);
                    ASSERT_TRUE(begun) << why;
                    q.AppendLines(failures);
                    ADD_FAILURE() << "no crash";
                } catch (const Crash&) {
                }
                EXPECT_EQ(journal.find("2:d1\n"), std::string::npos)
                    << "a waiting line of a file that cannot be written is not copied: " << journal;
                EXPECT_EQ(journal.find("2:x1\n") != std::string::npos, xWaits) << journal;
                if (takenBack) {
                    std::filesystem::remove(F("history.txt"));
                } else {
                    folder.Write("history.new", "h\n");
                    std::filesystem::rename(F("history.new"), F("history.txt"));
                }

                SaveQueue q = Start();
                std::filesystem::create_directories(folder.Path() / "dead");
                q.Flush();
                EXPECT_TRUE(q.Waiting().empty());
                EXPECT_EQ(folder.Read("x/x.txt"),
                          std::string(xWaits ? "x1\n" : "") + (takenBack ? "" : "x2\n"));
                EXPECT_EQ(folder.Read("dead/d.txt"), takenBack ? "d1\n" : "d1\nd2\n");
                EXPECT_EQ(folder.Read("a.txt"), takenBack ? "" : "a1\n");
                EXPECT_EQ(folder.Exists("pic.jpg"), takenBack);
                EXPECT_TRUE(setAside.empty());
            }
}

// The waiting file grown by appended blocks: a last block cut short by a crash was never stored
// and the lines before it are read; anything else that is not a block makes it unreadable.
TEST_F(SaveQueueTest, AWaitingFileIsReadUpToABlockCutShortAtItsEnd) {
    const std::string obs = F("out/obs.txt");
    const std::vector<FileLine> two{{obs, "1", {"Home", 5, false}}, {obs, "2", {"Home", 6, false}}};
    const std::string whole = WaitingText(two, 3) + WaitingBlock(two, 1, 4);
    const std::string third = WaitingBlock({{obs, "3", {"Home", 7, false}}}, 0, 5);
    struct Case {
        const char* name;
        std::string text;
        std::size_t lines; // read, or 0 when set aside
    };
    const Case cases[] = {
        {"two blocks", whole, 3},
        {"a third cut in its line", whole + third.substr(0, third.size() - 9), 3},
        {"a third cut in a length", whole + third.substr(0, 2), 3},
        {"a third whole", whole + third, 4},
        {"a block of bytes", whole + "x" + third, 0},
        {"the first block cut", whole.substr(0, 40), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAside.clear();
        std::filesystem::remove(F(std::string(WaitingFileName) + ".bad"));
        folder.Write(WaitingFileName, c.text);
        SaveQueue q = Start();
        EXPECT_EQ(q.Waiting().size(), c.lines);
        EXPECT_EQ(setAside.size(), c.lines == 0 ? 1u : 0u);
        if (c.lines >= 3) {
            EXPECT_EQ(q.Waiting()[2], (FileLine{obs, "2", {"Home", 6, false}}));
        }
    }
}

TEST_F(SaveQueueTest, AJournalOrWaitingFileThatCannotBeReadIsSetAsideOnce) {
    folder.Write(JournalFileName, "dalmir journal 1\n3:abc");
    folder.Write(WaitingFileName, "not the waiting lines");
    SaveQueue q = Start();
    EXPECT_EQ(setAside, (std::vector<std::string>{
                            std::string(WaitingFileName) + ": the waiting lines cannot be read",
                            std::string(JournalFileName) +
                                ": the journal of an unfinished save cannot be read (it is "
                                "damaged)"}));
    EXPECT_TRUE(q.Waiting().empty());
    EXPECT_FALSE(q.StartUp()) << "only the first start looks";
    EXPECT_EQ(setAside.size(), 2u);
}

TEST_F(SaveQueueTest, OnlyTheFirstStartRemovesLeftoverTemporaryFiles) {
    // A temporary of a writer that stopped for good (no process has that number).
    const std::string leftover = ".dalmir.ini.tmp99999999-1";
    folder.Write(leftover, "half");
    SaveQueue q = Start();
    EXPECT_FALSE(folder.Exists(leftover));
    folder.Write(leftover, "half");
    EXPECT_FALSE(q.StartUp());
    EXPECT_TRUE(folder.Exists(leftover));
}

} // namespace
