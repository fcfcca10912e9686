// The start after a power cut settles an unfinished save by what the files hold: the history's
// reading of the picture and the save's bytes where the journal put them, whatever another
// writer did to the files, however the folder was copied, and however a file's name is spelt.
// A journal that is damaged, too large or names files that are not the program's makes up no
// line and touches nothing that is not the program's.
#include "savecrashfixture.h"

#include "model/historyfile.h"
#include "store/savejournal.h"
#include "store/waitingformat.h"
#include "support/zefdatetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace cycletest;
namespace fs = std::filesystem;

namespace {

// Home writes "hh:mm,<temperature>" to its dated file, Beach "hhmm,<temperature>,<rain>" to
// beach.txt; both keep a history. The gauge reads 5, 8, 10: rains 50, 30, 20.
class JournalRecovery : public SaveCrash {
protected:
    void BuildProfile() override {
        SaveCrash::BuildProfile();
        OSMRoot.UseHistory = true;
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time%,%Te-H%";
        OSMRoot.OSMLocations[2].OutputDefinition = "%sTime%,%Te-B%,%Pr-B%";
    }
    struct Saved {
        std::string Time, Rain;
    };
    const std::vector<Saved> rising{{"13:24", "50"}, {"13:29", "30"}, {"13:34", "20"}};
    const std::vector<std::string> stamps{"20190504_132400", "20190504_132900", "20190504_133400"};

    // Each file a save appends to holds one line of each picture, in order, and so does each
    // location's history (read back from history.txt).
    void ExpectEachOnce(const std::vector<Saved>& pictures, bool history = true) {
        for (const char* file : {"out/home_20190504.txt", "Home-Observations_2019-05.txt",
                                 "out/beach.txt", "Beach-Observations_2019-05.txt"}) {
            SCOPED_TRACE(file);
            const bool beach = std::string(file).find("each") != std::string::npos;
            const std::vector<std::string> lines = OwnLines(file);
            ASSERT_EQ(lines.size(), pictures.size()) << Out(file);
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                const std::string& t = pictures[i].Time;
                EXPECT_TRUE(lines[i].starts_with(beach ? t.substr(0, 2) + t.substr(3) : t))
                    << lines[i];
                if (beach) {
                    EXPECT_TRUE(lines[i].ends_with("," + pictures[i].Rain)) << lines[i];
                }
            }
        }
        if (!history) return;
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        ASSERT_TRUE(LoadOSMProfile(dir.Str()).Ok());
        for (int L = 1; L <= 2; ++L) {
            const OSMHistoryBuffType& h = *OSMRoot.OSMLocations[L].History;
            ASSERT_EQ(h.EntryCnt, static_cast<int>(pictures.size())) << "location " << L;
            for (std::size_t i = 0; i < pictures.size(); ++i)
                EXPECT_EQ(PTtoC(h.Readings[static_cast<int>(pictures.size() - i)].Time % 86400),
                          pictures[i].Time);
        }
    }
    // The first picture saved; the second one's save stopped at the named step (the power cut).
    std::string CrashInTheSecondSave(const std::string& step) {
        StoreAndLoadProfile();
        Drop(stamps[0], "EST", Gauge(5));
        Tick();
        const std::string second = Drop(stamps[1], "EST", Gauge(8));
        TickStoppedAt(step);
        return second;
    }
    void TheLastPicture() {
        Drop(stamps[2], "EST", Gauge(10));
        TickCurrent();
    }
    // The whole working folder copied away and back: every file the same, every file another.
    void CopyTheWorkingFolder() {
        Detach();
        const fs::path copy = dir.Path().string() + ".copy";
        fs::copy(dir.Path(), copy, fs::copy_options::recursive);
        fs::remove_all(dir.Path());
        fs::rename(copy, dir.Path());
        Attach(dir / "debug.txt", true);
    }
};

// What happens while the power is off, after a save that waits for a history.txt that is a
// folder has appended its lines.
struct WhileOff {
    const char* Name;
    bool OtherStationAppends; // beach.txt, shared with another station, gets its line
    bool CopiedFolder;        // the working folder is copied away and back
    bool LiftedByReload;      // the folder stays through the start; lifted, then Reload
};

const WhileOff Outages[] = {
    {"OtherStationAppends", true, false, false},
    {"FolderTakenAway", false, false, false},
    {"WorkingFolderCopied", false, true, false},
    {"OtherStationAppendsAndTheFolderStaysUntilAReload", true, false, true},
};

class WaitingSaveAndPowerCut : public JournalRecovery,
                               public ::testing::WithParamInterface<WhileOff> {};

TEST_P(WaitingSaveAndPowerCut, EachPictureStandsOnceInEveryFileAndTheHistory) {
    const WhileOff& c = GetParam();
    StoreAndLoadProfile();
    Drop(stamps[0], "EST", Gauge(5));
    Tick();
    BlockHistory();
    const std::string second = Drop(stamps[1], "EST", Gauge(8));
    Tick();
    ASSERT_TRUE(Exists(second)) << "the save waits for the history";
    ASSERT_EQ(OwnLines("out/beach.txt").size(), 2u);

    if (c.OtherStationAppends) WriteText(dir / "out/beach.txt", Out("out/beach.txt") + "other\n");
    if (!c.LiftedByReload) UnblockHistory();
    if (c.CopiedFolder) CopyTheWorkingFolder();
    Restart();
    TickCurrent();
    TickCurrent();
    if (c.LiftedByReload) {
        EXPECT_TRUE(Exists(second)) << "the picture read again waits for the history again";
        UnblockHistory();
        WriteText(dir / "in/RELOAD", "");
        TickCurrent();
        TickCurrent();
        TickCurrent();
    }
    EXPECT_FALSE(Exists(second));
    TheLastPicture();
    EXPECT_FALSE(Exists(JournalPath()));
    EXPECT_FALSE(Exists(dir / "dalmir.waiting"));
    if (c.OtherStationAppends) {
        EXPECT_EQ(Count(Out("out/beach.txt"), "other\n"), 1u);
    }
    ExpectEachOnce(rising);
}

INSTANTIATE_TEST_SUITE_P(WhileThePowerIsOff, WaitingSaveAndPowerCut, ::testing::ValuesIn(Outages),
                         [](const ::testing::TestParamInfo<WhileOff>& info) {
                             return std::string(info.param.Name);
                         });

// A power cut at each step of a save, then the working folder copied away and back before the
// start: the verdict is the same as in place.
class CrashAndCopy : public JournalRecovery, public ::testing::WithParamInterface<const char*> {};

TEST_P(CrashAndCopy, TheCopiedFolderIsSettledAsTheFolderItself) {
    const std::string second = CrashInTheSecondSave(GetParam());
    CopyTheWorkingFolder();
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    TheLastPicture();
    ExpectEachOnce(rising);
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, CrashAndCopy,
                         ::testing::Values("journal written", "waiting lines stored", "copy saved",
                                           "profile rewritten", "history rewritten",
                                           "picture removed"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// Another station shares beach.txt: it appends a line after the journal gave the file's size and
// before the save's own append, or while the power is off, or both. A power cut at each step of
// the save, and the start finds the save's lines wherever they stand: each picture's line stands
// once, and so does every line of the other station.
struct SharedFileCrash {
    const char* Step;
    bool Before; // the other station appends between the journal and the save's own line
    bool After;  // and while the power is off
};

class AnotherWritersAppend : public JournalRecovery,
                             public ::testing::WithParamInterface<SharedFileCrash> {};

TEST_P(AnotherWritersAppend, LeavesEachLineOnce) {
    const SharedFileCrash& c = GetParam();
    StoreAndLoadProfile();
    Drop(stamps[0], "EST", Gauge(5));
    Tick();
    const std::string second = Drop(stamps[1], "EST", Gauge(8));
    const std::string beach = dir / "out/beach.txt";
    const auto otherAppends = [&](const char* line) {
        std::ofstream(beach, std::ios::app) << line << "\n";
    };
    cycle.SetCrashPoint([&](const std::string& at) {
        if (c.Before && at == "journal written") otherAppends("other before");
        const bool appended = std::string(c.Step) == "appended to beach.txt" &&
                              at.starts_with("appended to ") && at.ends_with("out/beach.txt");
        if (at == c.Step || appended) throw SimulatedCrash{at};
    });
    EXPECT_THROW(Tick(), SimulatedCrash);
    cycle.SetCrashPoint({});
    if (c.After) otherAppends("other after");
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    TheLastPicture();
    EXPECT_FALSE(Exists(JournalPath()));
    EXPECT_EQ(Count(Out("out/beach.txt"), "other before\n"), c.Before ? 1u : 0u)
        << Out("out/beach.txt");
    EXPECT_EQ(Count(Out("out/beach.txt"), "other after\n"), c.After ? 1u : 0u)
        << Out("out/beach.txt");
    ExpectEachOnce(rising);
}

const SharedFileCrash SharedFileCrashes[] = {
    {"journal written", true, false},
    {"journal written", true, true},
    {"appended to beach.txt", true, false},
    {"appended to beach.txt", false, true},
    {"appended to beach.txt", true, true},
    {"waiting lines stored", true, false},
    {"waiting lines stored", false, true},
    {"waiting lines stored", true, true},
    {"copy saved", true, true},
    {"profile rewritten", true, false},
    {"profile rewritten", true, true},
    {"history rewritten", true, false},
    {"history rewritten", false, true},
    {"history rewritten", true, true},
    {"picture removed", true, false},
    {"picture removed", true, true},
};

INSTANTIATE_TEST_SUITE_P(AtEachStep, AnotherWritersAppend, ::testing::ValuesIn(SharedFileCrashes),
                         [](const ::testing::TestParamInfo<SharedFileCrash>& info) {
                             std::string name = info.param.Step;
                             for (char& ch : name)
                                 if (ch == ' ' || ch == '.') ch = '_';
                             return name + (info.param.Before ? "_Before" : "") +
                                    (info.param.After ? "_After" : "");
                         });

// Two locations name one observation file two ways; a power cut at any step of a save leaves
// the file with each location's line of each picture once.
class OneFileTwoSpellings : public JournalRecovery, public ::testing::WithParamInterface<int> {
protected:
    void BuildProfile() override {
        JournalRecovery::BuildProfile();
        OSMRoot.OSMLocations[1].OutputFileName = "obs_%sDate%.txt";
        OSMRoot.OSMLocations[2].OutputFileName = "./obs_%sDate%.txt";
    }
};

TEST_P(OneFileTwoSpellings, EachLocationsLineStandsOncePerPicture) {
    StoreAndLoadProfile();
    Drop(stamps[0], "EST", Gauge(5));
    Tick();
    const std::string second = Drop(stamps[1], "EST", Gauge(8));
    int calls = 0;
    std::string crashedAt;
    cycle.SetCrashPoint([&](const std::string& step) {
        if (calls++ == GetParam()) throw SimulatedCrash{step};
    });
    try {
        Tick();
    } catch (const SimulatedCrash& crash) {
        crashedAt = crash.step;
    }
    cycle.SetCrashPoint({});
    SCOPED_TRACE("crashed at: " + crashedAt);
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    TheLastPicture();
    const std::vector<std::string> lines = Lines(Out("out/obs_20190504.txt"));
    const std::vector<std::string> expected = {"13:24,", "1324,",  "13:29,",
                                               "1329,",  "13:34,", "1334,"};
    ASSERT_EQ(lines.size(), expected.size()) << Out("out/obs_20190504.txt");
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with(expected[i])) << lines[i];
}

// The journal, the appends (one file, two archives), the waiting lines, the copy, the profile,
// the history, the picture's removal: a crash at each, and one past the last.
INSTANTIATE_TEST_SUITE_P(AtEveryStep, OneFileTwoSpellings, ::testing::Range(0, 10));

// A journal damaged by hand after a power cut that came once the profile was rewritten: read
// again, the picture would rise from the profile's new last reading (a rain of 0) and stand
// twice.
struct Damage {
    const char* Name;
    std::size_t Keep;  // bytes of the journal kept as they are
    bool RandomAfter;  // the rest replaced by random bytes (else cut off)
    bool PictureKnown; // what is left still names the picture
};

const Damage Damages[] = {
    {"CutShort", 300, false, true},
    {"RandomBytes", 200, true, true},
    {"RandomFromTheStart", 0, true, false},
};

class DamagedJournal : public JournalRecovery, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedJournal, MakesUpNoLineAndSaysWhichPictureWasInterrupted) {
    const Damage& d = GetParam();
    const std::string second = CrashInTheSecondSave("profile rewritten");
    std::string text = Out(JournalFileName);
    ASSERT_GT(text.size(), d.Keep);
    text.resize(d.Keep);
    if (d.RandomAfter) {
        unsigned seed = 7;
        for (int i = 0; i < 400; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += static_cast<char>(seed >> 16);
        }
    }
    WriteText(JournalPath(), text);
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_TRUE(Exists(dir / (std::string(JournalFileName) + ".bad")));
    if (d.PictureKnown) {
        EXPECT_TRUE(Exists(second + ".bad")) << "set aside, not read again";
        const std::string name = second;
        EXPECT_NE(Log().find(name + " as " + name +
                             ".bad: its save was interrupted and its "
                             "journal cannot be read: its lines may already stand"),
                  std::string::npos)
            << Log();
        EXPECT_NE(CurrentWindow().Status.find("The save of " + name + " was interrupted"),
                  std::string::npos)
            << CurrentWindow().Status;
        TheLastPicture();
        // The interrupted picture's lines stand once; the next rises from its reading.
        ExpectEachOnce(rising, false);
    } else {
        EXPECT_NE(Log().find("a save was interrupted and its journal cannot be read: the lines "
                             "of its picture may already stand"),
                  std::string::npos)
            << Log();
    }
}

INSTANTIATE_TEST_SUITE_P(ByHand, DamagedJournal, ::testing::ValuesIn(Damages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.Name);
                         });

// A journal holding a line that no save writes, after a power cut that came once the history was
// rewritten: settled, it would append that line, and a line feed in it would make up a line of
// its own. Such a journal is damaged: its picture, whose lines stand already, is set aside as
// that of any damaged journal, and no file gets a line it did not have.
struct ForeignLine {
    const char* Name;
    std::string Text; // what the line becomes
    void (*Place)(SaveJournal& j, const std::string& line, const std::string& beach);
};

void IntoATarget(SaveJournal& j, const std::string& line, const std::string&) {
    ASSERT_FALSE(j.Targets.empty());
    ASSERT_FALSE(j.Targets.back().Lines.empty());
    j.Targets.back().Lines.back() = line;
}

void IntoTheWaitingLines(SaveJournal& j, const std::string& line, const std::string& beach) {
    j.Waiting.Deferred.push_back({beach, line, {"Beach", 0, false}});
}

void IntoTheStandingLines(SaveJournal& j, const std::string& line, const std::string& beach) {
    j.Standing.push_back({beach, {line}});
}

const ForeignLine ForeignLines[] = {
    {"LineFeedInASavesLine", "1329,made up\nmade up", IntoATarget},
    {"LineFeedInAWaitingLine", "1329,made up\nmade up", IntoTheWaitingLines},
    {"LineFeedInAStandingLine", "1329,made up\nmade up", IntoTheStandingLines},
    {"CarriageReturn", "1329,made up\r", IntoATarget},
    {"Nul", std::string("1329,made up\0", 13), IntoATarget},
    {"Escape", "1329,made up\x1b[2J", IntoTheWaitingLines},
    {"Delete", "1329,made up\x7f", IntoATarget},
};

class JournalWithAForeignLine : public JournalRecovery,
                                public ::testing::WithParamInterface<ForeignLine> {};

TEST_P(JournalWithAForeignLine, IsDamagedAndMakesUpNoLine) {
    const ForeignLine& c = GetParam();
    const std::string second = CrashInTheSecondSave("history rewritten");
    SaveJournal j;
    ASSERT_TRUE(ParseJournal(Out(JournalFileName), j));
    c.Place(j, c.Text, dir / "out/beach.txt");
    StartOverADamagedJournal(j, second);
    EXPECT_NE(Log().find(second + " as " + second +
                         ".bad: its save was interrupted and its journal cannot be read"),
              std::string::npos)
        << Log();
    TheLastPicture();
    for (const char* file : {"out/home_20190504.txt", "Home-Observations_2019-05.txt",
                             "out/beach.txt", "Beach-Observations_2019-05.txt", "history.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Out(file).find("made up"), std::string::npos) << Out(file);
    }
    EXPECT_FALSE(Exists(dir / WaitingFileName));
    ExpectEachOnce(rising);
}

INSTANTIATE_TEST_SUITE_P(ByHand, JournalWithAForeignLine, ::testing::ValuesIn(ForeignLines),
                         [](const ::testing::TestParamInfo<ForeignLine>& info) {
                             return std::string(info.param.Name);
                         });

// A tab is no control character: an output definition may hold one, and the journal of its
// save settles as any other.
class TabInTheOutputDefinition : public JournalRecovery {
protected:
    void BuildProfile() override {
        JournalRecovery::BuildProfile();
        OSMRoot.OSMLocations[2].OutputDefinition = "%sTime%\t,%Te-B%,%Pr-B%";
    }
};

TEST_F(TabInTheOutputDefinition, ItsJournalSettles) {
    const std::string second = CrashInTheSecondSave("history rewritten");
    ASSERT_NE(Out(JournalFileName).find("1329\t,"), std::string::npos) << Out(JournalFileName);
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(dir / (std::string(JournalFileName) + ".bad")));
    EXPECT_FALSE(Exists(second + ".bad"));
    EXPECT_FALSE(Exists(second));
    TheLastPicture();
    EXPECT_EQ(Count(Out("out/beach.txt"), "\t,"), 3u) << Out("out/beach.txt");
    ExpectEachOnce(rising);
}

// A journal is obeyed only within the program's files: a picture outside the input folder is
// not removed, and a file that is no observation file or archive is neither cut back nor
// appended to, whether the save is judged finished or read again.
class ForeignFilesInTheJournal : public JournalRecovery,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(ForeignFilesInTheJournal, AreLeftAsTheyAre) {
    const bool finished = GetParam();
    StoreAndLoadProfile();
    Drop(stamps[0], "EST", Gauge(5));
    Tick();
    WriteText(dir / "outside.jpg", "someone's picture");
    WriteText(dir / "out/notes.txt", "mine\nx\n");
    const std::string inside = Drop(stamps[1], "EST", Gauge(8));
    SaveJournal j;
    j.Picture = finished ? std::string(dir / "outside.jpg") : inside;
    j.FinalPath = dir / "history.txt";
    j.FinalBefore = IdentityOf(j.FinalPath);
    if (finished) j.FinalBefore.Inode += 1; // another file now: the save went through
    JournalTarget notes{
        dir / "out/notes.txt", IdentityOf(dir / "out/notes.txt"), {"x", "y"}, {}, 0};
    notes.Before.Size = 5;
    j.Targets.push_back(notes);
    WriteText(JournalPath(), JournalText(j));
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_EQ(Out("outside.jpg"), "someone's picture");
    EXPECT_EQ(Out("out/notes.txt"), "mine\nx\n");
    EXPECT_NE(Log().find("out/notes.txt, which is no observation file or archive of the profile: "
                         "it is left as it is"),
              std::string::npos)
        << Log();
    if (finished) {
        EXPECT_NE(Log().find("outside.jpg, which is not in the input folder: it is left as it is"),
                  std::string::npos)
            << Log();
    }
    EXPECT_FALSE(Exists(JournalPath()));
    EXPECT_FALSE(Exists(inside)) << "read as any picture";
    ExpectEachOnce({rising[0], rising[1]});
}

INSTANTIATE_TEST_SUITE_P(FinishedOrReadAgain, ForeignFilesInTheJournal, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Finished" : "ReadAgain");
                         });

// A base that is no finite number is ignored: the picture read again rises from the last
// reading the profile holds, and no line carries the text of a number that is none.
class BaseThatIsNoNumber : public JournalRecovery, public ::testing::WithParamInterface<double> {};

TEST_P(BaseThatIsNoNumber, IsIgnored) {
    const std::string second = CrashInTheSecondSave("copy saved");
    SaveJournal j;
    ASSERT_TRUE(ParseJournal(Out(JournalFileName), j));
    ASSERT_FALSE(j.BasesBefore.empty());
    for (DifferentialLast& b : j.BasesBefore)
        b.Last = GetParam();
    WriteText(JournalPath(), JournalText(j));
    SaveJournal back;
    ASSERT_TRUE(ParseJournal(Out(JournalFileName), back));
    EXPECT_TRUE(back.BasesBefore.empty());
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    TheLastPicture();
    for (const char* number : {"an", "nf"})
        EXPECT_EQ(Out("out/beach.txt").find(number), std::string::npos) << Out("out/beach.txt");
    ExpectEachOnce(rising);
}

INSTANTIATE_TEST_SUITE_P(NanOrInfinite, BaseThatIsNoNumber,
                         ::testing::Values(std::numeric_limits<double>::quiet_NaN(),
                                           std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity()));

// Folders typed with a "/" at their end: the paths that the journal, the waiting lines and the
// messages give spell each file with one "/" between its folder and its name; the journal and
// the waiting lines an older version left, with a doubled "/", are settled at the start as well.
// beach.txt takes no line until the start: its lines wait.
class FoldersEndingInASlash : public JournalRecovery,
                              public ::testing::WithParamInterface<std::tuple<const char*, bool>> {
protected:
    void BuildProfile() override {
        JournalRecovery::BuildProfile();
        OSMRoot.InputPath = "in/";
        OSMRoot.OutputPath = "out/";
    }
    // A path as an older version joined it: the folder as typed, "/", the name.
    static std::string Doubled(std::string path) {
        for (const char* folder : {"/in/", "/out/"})
            if (const std::size_t at = path.find(folder); at != std::string::npos)
                path.insert(at + std::string(folder).size(), "/");
        return path;
    }
    void RespellAsAnOlderVersion() {
        if (Exists(JournalPath())) {
            SaveJournal j;
            ASSERT_TRUE(ParseJournal(Out(JournalFileName), j));
            if (!j.Picture.empty()) j.Picture = Doubled(j.Picture);
            for (JournalTarget& t : j.Targets)
                t.Path = Doubled(t.Path);
            for (FileLine& l : j.Waiting.Deferred)
                l.Path = Doubled(l.Path);
            for (FileLine& l : j.Waiting.Before)
                l.Path = Doubled(l.Path);
            for (StandingLines& l : j.Standing)
                l.Path = Doubled(l.Path);
            WriteText(JournalPath(), JournalText(j));
        }
        std::vector<FileLine> waiting;
        uint64_t serial = 0;
        ASSERT_TRUE(ParseWaiting(Out(WaitingFileName), waiting, serial));
        for (FileLine& l : waiting)
            l.Path = Doubled(l.Path);
        WriteText(dir / WaitingFileName, WaitingText(waiting, serial));
        ASSERT_NE(Out(WaitingFileName).find("out//beach.txt"), std::string::npos);
    }
};

TEST_P(FoldersEndingInASlash, EachFileIsSpeltWithOneSlashAndAStartSettlesEitherSpelling) {
    const auto [step, older] = GetParam();
    const fs::path beach = dir.Path() / "out/beach.txt";
    fs::create_symlink("/dev/full", beach);
    const std::string second = CrashInTheSecondSave(step);
    ASSERT_TRUE(Exists(dir / WaitingFileName));
    ASSERT_NE(Out(WaitingFileName).find(beach.string()), std::string::npos);
    for (const char* file : {"debug.txt", WaitingFileName, JournalFileName})
        EXPECT_EQ(Out(file).find("//"), std::string::npos) << file << ":\n" << Out(file);
    EXPECT_EQ(window.Status.find("//"), std::string::npos) << window.Status;

    if (older) RespellAsAnOlderVersion();
    fs::remove(beach);
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    TheLastPicture();
    EXPECT_FALSE(Exists(JournalPath()));
    EXPECT_FALSE(Exists(dir / WaitingFileName));
    ExpectEachOnce(rising);
    if (!older) {
        EXPECT_EQ(Log().find("//"), std::string::npos) << Log();
    }
    EXPECT_EQ(Log().find("now go to"), std::string::npos) << "only spelt anew: " << Log();
}

INSTANTIATE_TEST_SUITE_P(
    AtEachStep, FoldersEndingInASlash,
    ::testing::Combine(::testing::Values("journal written", "waiting lines stored", "copy saved",
                                         "profile rewritten", "history rewritten",
                                         "picture removed"),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<const char*, bool>>& info) {
        std::string name = std::get<0>(info.param);
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name + (std::get<1>(info.param) ? "_OlderVersionsFiles" : "");
    });

// A file in the journal's place larger than any save writes is set aside without being read.
TEST_F(JournalRecovery, AJournalLargerThanAnySaveIsRefusedUnread) {
    StoreAndLoadProfile();
    Drop(stamps[0], "EST", Gauge(5));
    Tick();
    { std::ofstream(JournalPath()) << "dalmir journal 3\n"; }
    fs::resize_file(JournalPath(), 300u << 20);
    Restart();
    TickCurrent();
    EXPECT_TRUE(Exists(dir / (std::string(JournalFileName) + ".bad")));
    EXPECT_NE(Log().find("more than any save writes"), std::string::npos) << Log();
    Drop(stamps[1], "EST", Gauge(8));
    TickCurrent();
    ExpectEachOnce({rising[0], rising[1]});
}

} // namespace

namespace {

int64_t At(int hour, int minute) {
    return PAbsDate(2019, 5, 4) +
           PackSeconds(0, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute), 0);
}

std::string FinishedOrNot(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Finished" : "ReadAgain";
}

// The second picture's journal as a start finds it: finished (the history is another file) or
// read again, its targets and the lines it says stand as the row makes them.
class MadeJournal : public JournalRecovery, public ::testing::WithParamInterface<bool> {
protected:
    std::string WriteSecondsJournal(const std::vector<JournalTarget>& targets,
                                    const std::vector<StandingLines>& standing) {
        StoreAndLoadProfile();
        Drop(stamps[0], "EST", Gauge(5));
        Tick();
        const std::string second = Drop(stamps[1], "EST", Gauge(8));
        SaveJournal j;
        j.Picture = second;
        j.FinalPath = dir / "history.txt";
        j.FinalBefore = IdentityOf(j.FinalPath);
        if (GetParam()) j.FinalBefore.Inode += 1; // another file now: the save went through
        j.Targets = targets;
        for (JournalTarget& t : j.Targets)
            t.Before = IdentityOf(t.Path); // nothing of the save landed
        j.Standing = standing;
        WriteText(JournalPath(), JournalText(j));
        return second;
    }
    // A start over the journal, and the steps that settle it and read what it leaves to read.
    void StartAndSettle() {
        Restart();
        for (int i = 0; i < 3; ++i)
            TickCurrent();
    }
};

// A target of beach.txt whose second line is marked as an archive line: the gate judges each
// line by its own origin, so the marked one never lands in beach.txt.
class MixedOrigins : public MadeJournal {
protected:
    JournalTarget OwnLineThenArchiveLine() {
        JournalTarget t{dir / "out/beach.txt", {}, {"1329,own line", "1329,archive line"}, {}, 0};
        t.Origins = {{"Beach", At(13, 29), false}, {"Beach", At(13, 29), true}};
        return t;
    }
};

TEST_P(MixedOrigins, ALineGoesOnlyToTheFileItsOwnOriginLeadsTo) {
    WriteSecondsJournal({OwnLineThenArchiveLine()}, {});
    StartAndSettle();
    EXPECT_EQ(Count(Out("out/beach.txt"), "archive line"), 0u) << Out("out/beach.txt");
    EXPECT_FALSE(Exists(JournalPath()));
    if (GetParam()) {
        EXPECT_EQ(Count(Out("out/beach.txt"), "1329,own line\n"), 1u) << Out("out/beach.txt");
    } else {
        ExpectEachOnce({rising[0], rising[1]});
    }
}

// The power went once the line the gate admits had landed (the archive line waits behind it, as
// an append leaves it). The file is refused for one of the target's lines: it is not the start's
// to cut back, the line that landed stands once, and the marked one still never lands there.
TEST_P(MixedOrigins, TheLineThatLandedStandsOnceAndTheFileIsNotCutBack) {
    const std::string second = WriteSecondsJournal({OwnLineThenArchiveLine()}, {});
    const std::string before = Out("out/beach.txt");
    WriteText(dir / "out/beach.txt", before + "1329,own line\n");
    StartAndSettle();
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(JournalPath()));
    EXPECT_TRUE(Out("out/beach.txt").starts_with(before + "1329,own line\n"))
        << Out("out/beach.txt");
    EXPECT_EQ(Count(Out("out/beach.txt"), "1329,"), 1u) << Out("out/beach.txt");
    EXPECT_EQ(Count(Out("out/beach.txt"), "archive line"), 0u) << Out("out/beach.txt");
    if (!GetParam()) {
        // Read again, the picture writes its other lines once.
        EXPECT_EQ(OwnLines("out/home_20190504.txt").size(), 2u);
        EXPECT_EQ(OwnLines("Beach-Observations_2019-05.txt").size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(FinishedOrReadAgain, MixedOrigins, ::testing::Bool(), FinishedOrNot);

// Beach's Output File names Home's archive, in the working folder: the save's one target for that
// file holds Home's archive line first, then Beach's line, which the gate refuses there. Home's
// line lands and Beach's waits, in the save and in a start that settles it after a power cut.
class OneFileTwoOrigins : public JournalRecovery,
                          public ::testing::WithParamInterface<const char*> {
protected:
    void BuildProfile() override {
        JournalRecovery::BuildProfile();
        OSMRoot.OutputPath = dir.Str();
        OSMRoot.OSMLocations[1].OutputFileName = "home.txt";
        OSMRoot.OSMLocations[2].OutputFileName = "Home-Observations_2019-05.txt";
    }
};

TEST_P(OneFileTwoOrigins, OnlyTheLineTheFileIsNamedForLandsThere) {
    const std::string archive = dir / "Home-Observations_2019-05.txt";
    const std::string crashAt = GetParam();
    StoreAndLoadProfile();
    const std::string picture = Drop(stamps[0], "EST", Gauge(5));
    if (crashAt.empty()) {
        Tick();
    } else {
        TickStoppedAt(crashAt == "appended" ? "appended to " + archive : crashAt);
        Restart();
        TickCurrent();
        TickCurrent();
    }
    EXPECT_FALSE(Exists(picture));
    EXPECT_FALSE(Exists(JournalPath()));
    const std::vector<std::string> archived = Lines(Out("Home-Observations_2019-05.txt"));
    ASSERT_EQ(archived.size(), 1u) << Out("Home-Observations_2019-05.txt");
    EXPECT_TRUE(archived[0].starts_with("13:24,")) << archived[0];
    EXPECT_EQ(Lines(Out("home.txt")).size(), 1u);
    const std::vector<FileLine>& waiting = Current().WaitingLines();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].Path, archive);
    EXPECT_EQ(waiting[0].Origin.Location, "Beach");
    EXPECT_FALSE(waiting[0].Origin.Archive);
    EXPECT_TRUE(waiting[0].Line.starts_with("1324,")) << waiting[0].Line;
}

const auto WhereItIsCut = [](const ::testing::TestParamInfo<const char*>& info) {
    const std::string at = info.param;
    return at.empty()         ? std::string("Saved")
           : at == "appended" ? std::string("CutAsTheArchiveIsAppendedTo")
                              : std::string("CutOnceTheHistoryIsRewritten");
};

// Cut as the archive is appended to: the start keeps Home's archive line as standing there (the
// file is refused for Beach's line) and cuts home.txt back; the picture read again must not take
// Home's line for home.txt, of the same text, for the one standing in the archive.
INSTANTIATE_TEST_SUITE_P(SavedOrCutAt, OneFileTwoOrigins,
                         ::testing::Values("", "appended", "history rewritten"), WhereItIsCut);

// The journal of a picture read again says its lines stand in beach.txt and Beach's archive, but
// the files were cut back by hand since: what stands is found in the files, so no line goes
// missing and none stands twice.
class FalseClaim : public MadeJournal {};

TEST_P(FalseClaim, ALineTheFileDoesNotHoldIsWrittenOnce) {
    const std::string claimed = "1329,claimed";
    const std::string second =
        WriteSecondsJournal({}, {{dir / "out/beach.txt", {claimed}},
                                 {dir / "Beach-Observations_2019-05.txt", {claimed}}});
    StartAndSettle();
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(JournalPath()));
    if (GetParam()) {
        // Gone through: the lines it names are not lost.
        for (const char* file : {"out/beach.txt", "Beach-Observations_2019-05.txt"})
            EXPECT_EQ(Count(Out(file), claimed + "\n"), 1u) << file << ":\n" << Out(file);
    } else {
        ExpectEachOnce({rising[0], rising[1]});
    }
}

INSTANTIATE_TEST_SUITE_P(FinishedOrReadAgain, FalseClaim, ::testing::Bool(), FinishedOrNot);

// The power goes in the middle of the second save; while the program is stopped Beach's output
// file is renamed in the profile. The file the gate refuses now is still searched for what
// landed there: each picture's Beach line stands once among the two files.
struct RenamedWhileOff {
    const char* Name;
    const char* CrashAt;
};

class OutputFileRenamedWhileOff : public JournalRecovery,
                                  public ::testing::WithParamInterface<RenamedWhileOff> {};

TEST_P(OutputFileRenamedWhileOff, EachBeachLineStandsOnceAmongTheFiles) {
    const std::string crashAt = GetParam().CrashAt;
    const std::string second = CrashInTheSecondSave(
        crashAt == "appended to beach" ? "appended to " + (dir / "out/beach.txt") : crashAt);
    std::string profile = Out("dalmir.ini");
    const std::size_t at = profile.find("beach.txt");
    ASSERT_NE(at, std::string::npos);
    profile.replace(at, 9, "beach2.txt");
    WriteText(dir / "dalmir.ini", profile);
    Restart();
    TickCurrent();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(JournalPath()));
    const std::string both = Out("out/beach.txt") + Out("out/beach2.txt");
    EXPECT_EQ(Count(both, "1324,"), 1u) << both;
    EXPECT_EQ(Count(both, "1329,"), 1u) << both;
    EXPECT_EQ(Lines(Out("Beach-Observations_2019-05.txt")).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    CutAt, OutputFileRenamedWhileOff,
    ::testing::Values(RenamedWhileOff{"BeachsLineAppended", "appended to beach"},
                      RenamedWhileOff{"HistoryRewritten", "history rewritten"}),
    [](const ::testing::TestParamInfo<RenamedWhileOff>& info) {
        return std::string(info.param.Name);
    });

} // namespace
