// Where a picture's save stands: each step of the record on its own, and through the real cycle
// the step a power cut meets and what the start after it finds.
#include "cycle/saveprogress.h"
#include "damagefixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

using Step = SaveInProgress::Step;

// The one path every walk scans. CountedDownBy and ReadAgain are asked about this path, and a
// second name (133400) shows that the record answers only for the picture it holds.
const std::string ThePicture = "in/zqread-20190504_132900EST.jpg";
const AuxSettings Fog7{"Fog", 7};
// Fog7 is the sky before the picture was read and Fog6 is the sky after it. The walks pass Fog6 as
// the current sky, and where the record keeps the earlier condition, SkyToKeep gives back Fog7
// with its count of 7.
const AuxSettings Fog6{"Fog", 6}; // what the picture left

// The record walked along a path of transitions, and what it says at the end.
struct Walk {
    // Used as the test's name through PrintTo-free naming in the instantiation, so each entry's
    // name must be a valid, distinct gtest name.
    const char* Name;
    std::function<void(SaveInProgress&)> Path;
    Step At;
    bool Stays;
    // Expected from Unfinished(). Only the steps from LinesAppended up to the tree's release say
    // true, since files have been changed and the save has not ended.
    bool Unfinished;
    bool KeepsSky;       // auxsettings.ini keeps the condition from before the picture
    bool CountedAlready; // the picture read again does not count the condition down
};

// BeginSave is given "ignored", yet ASaveStartsFromWhatTheScanLeft shows that the Start names the
// scanned picture. So this name never reaches the result, and held picks whether the Held step
// lies between the scan and the save.
SaveInProgress::Start Begun(SaveInProgress& s, bool held) {
    s.Scanned(ThePicture, Fog7, Fog6);
    if (held) s.ScannedWhileHeld();
    return s.BeginSave("ignored");
}

// The Start from BeginSave is handed to JournalWritten, as the record requires. This prefix is
// shared by most of the later walks.
void ToLinesAppended(SaveInProgress& s) {
    const SaveInProgress::Start save = Begun(s, false);
    s.JournalWritten(save);
    s.LinesAppended();
}

// The SaveBegun entry expects Scanned even after a held scan, so beginning the save takes the
// record off Held. Stored and EndedByError both reach Ending, where the picture no longer stays,
// and only Removed brings the record back to None.
const Walk Walks[] = {
    {"Nothing", [](SaveInProgress&) {}, Step::None, false, false, false, false},
    {"Scanned", [](SaveInProgress& s) { s.Scanned(ThePicture, Fog7, Fog6); }, Step::Scanned, false,
     false, false, false},
    {"Held",
     [](SaveInProgress& s) {
         // A held scan keeps the picture and the earlier sky but is not Unfinished, because no
         // file has been changed yet.
         s.Scanned(ThePicture, Fog7, Fog6);
         s.ScannedWhileHeld();
     },
     Step::Held, true, false, true, false},
    {"SaveBegun", [](SaveInProgress& s) { Begun(s, true); }, Step::Scanned, false, false, false,
     false},
    {"JournalWritten", [](SaveInProgress& s) { s.JournalWritten(Begun(s, false)); },
     Step::JournalWritten, false, false, true, false},
    {"JournalNotWritten",
     [](SaveInProgress& s) {
         // A failed journal leaves NotStored. The picture stays, and a read again counts neither
         // the sky nor the statistics a second time, since both were counted by the first read.
         const SaveInProgress::Start save = Begun(s, false);
         s.JournalNotWritten(save);
     },
     Step::NotStored, true, false, true, true},
    {"LinesAppended", ToLinesAppended, Step::LinesAppended, true, true, true, false},
    {"ProfileWritten",
     [](SaveInProgress& s) {
         // The profile is written but the history is not yet, so the save is still Unfinished.
         ToLinesAppended(s);
         s.ProfileWritten();
     },
     Step::ProfileWritten, true, true, true, false},
    {"ReleasedWithTheProfileWritten",
     [](SaveInProgress& s) {
         // Releasing the tree after the profile is written gives Released. The picture stays, but
         // Unfinished turns false.
         ToLinesAppended(s);
         s.ProfileWritten();
         s.TreeReleased();
     },
     Step::Released, true, false, true, false},
    {"ResultsWritten",
     [](SaveInProgress& s) {
         // ResultsWritten may follow LinesAppended directly, without ProfileWritten in between.
         ToLinesAppended(s);
         s.ResultsWritten();
     },
     Step::ResultsWritten, true, true, true, false},
    {"Stored",
     [](SaveInProgress& s) {
         // Stored moves to Ending. From there PictureStays, SkyToKeep and CountedDownBy all answer
         // no.
         ToLinesAppended(s);
         s.ResultsWritten();
         s.Stored();
     },
     Step::Ending, false, false, false, false},
    {"EndedByError",
     [](SaveInProgress& s) {
         // An error ends at the same Ending step as a finished save.
         ToLinesAppended(s);
         s.EndedByError();
     },
     Step::Ending, false, false, false, false},
    {"Removed",
     [](SaveInProgress& s) {
         // Removed after Stored is the only walk here back at None.
         ToLinesAppended(s);
         s.ResultsWritten();
         s.Stored();
         s.Removed();
     },
     Step::None, false, false, false, false},
    {"ReleasedWhileUnfinished",
     [](SaveInProgress& s) {
         // The tree released mid-save gives Released, just as it does after ProfileWritten.
         ToLinesAppended(s);
         s.TreeReleased();
     },
     Step::Released, true, false, true, false},
    {"SettledAfterTheReload",
     [](SaveInProgress& s) {
         // Settled after a release turns Released into NotStored, which marks the picture as
         // counted already for its read again.
         ToLinesAppended(s);
         s.ResultsWritten();
         s.TreeReleased();
         s.Settled();
     },
     Step::NotStored, true, false, true, true},
    {"HeldWhenTheTreeGoes",
     [](SaveInProgress& s) {
         // A held picture whose tree goes also ends NotStored and counted, as a failed journal
         // does.
         s.Scanned(ThePicture, Fog7, Fog6);
         s.ScannedWhileHeld();
         s.TreeReleased();
     },
     Step::NotStored, true, false, true, true},
    {"StoredWhenTheTreeGoes",
     [](SaveInProgress& s) {
         // Once the picture is removed, a later release and Settled leave None. Nothing remains to
         // be read again.
         ToLinesAppended(s);
         s.ResultsWritten();
         s.Stored();
         s.Removed();
         s.TreeReleased();
         s.Settled();
     },
     Step::None, false, false, false, false},
    {"AnotherPictureReadAfterTheFailedJournal",
     [](SaveInProgress& s) {
         // A new scan after NotStored replaces the old picture. The record is back at Scanned, and
         // nothing about ThePicture counts as done.
         const SaveInProgress::Start save = Begun(s, false);
         s.JournalNotWritten(save);
         s.Scanned("in/zqread-20190504_133400EST.jpg", AuxSettings{"Rain", 3},
                   AuxSettings{"Rain", 2});
     },
     Step::Scanned, false, false, false, false},
};

class SaveWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(SaveWalk, SaysWhereThePictureStands) {
    const Walk& w = GetParam();
    SaveInProgress s;
    w.Path(s);
    // Step names are compared rather than Step values so that a failure prints readable names.
    EXPECT_EQ(SaveInProgress::Name(s.At()), std::string(SaveInProgress::Name(w.At)));
    EXPECT_EQ(s.PictureStays(), w.Stays);
    EXPECT_EQ(s.Unfinished(), w.Unfinished);
    // The walks marked KeepsSky must give back exactly Fog7, the sky from before the picture.
    const std::optional<AuxSettings> kept = s.SkyToKeep(Fog6);
    ASSERT_EQ(kept.has_value(), w.KeepsSky);
    if (kept) {
        EXPECT_EQ(kept->Condition, Fog7.Condition);
        EXPECT_EQ(kept->Count, Fog7.Count);
    }
    EXPECT_EQ(s.CountedDownBy(ThePicture, Fog6).has_value(), w.CountedAlready);
    EXPECT_EQ(s.ReadAgain(ThePicture), w.CountedAlready) << "counted in the statistics";
    // A different picture never counts as having counted the sky down.
    EXPECT_FALSE(s.CountedDownBy("in/zqread-20190504_133400EST.jpg", Fog6).has_value())
        << "only the picture that counted it down";
    // Another condition set while the picture waits is the one to keep, and the picture read
    // again counts it down; its statistics are still counted.
    const AuxSettings rain{"Rain", 12};
    // Any other condition, or Fog with a different count (5), is a setting made anew. It is not
    // kept, and the picture read again would count it down.
    EXPECT_FALSE(s.SkyToKeep(rain).has_value());
    EXPECT_FALSE(s.CountedDownBy(ThePicture, rain).has_value());
    EXPECT_FALSE(s.SkyToKeep(AuxSettings{"Fog", 5}).has_value()) << "a count set anew";
    // The queries above must not change the statistics answer.
    EXPECT_EQ(s.ReadAgain(ThePicture), w.CountedAlready);
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveWalk, ::testing::ValuesIn(Walks),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                             return std::string(info.param.Name);
                         });

TEST(SaveInProgress, ASaveStartsFromWhatTheScanLeft) {
    {
        SaveInProgress s;
        const SaveInProgress::Start save = Begun(s, true);
        EXPECT_TRUE(save.Held);
        // A held scan's picture wins over the name passed to BeginSave.
        EXPECT_EQ(save.Picture, ThePicture) << "the held picture, not the one named now";
        ASSERT_TRUE(save.SkyBefore.has_value());
        EXPECT_EQ(save.SkyBefore->Count, 7);
    }
    {
        SaveInProgress s;
        const SaveInProgress::Start save = Begun(s, false);
        EXPECT_FALSE(save.Held);
        EXPECT_EQ(save.Picture, ThePicture);
        EXPECT_TRUE(save.SkyBefore.has_value());
    }
    {
        // A save asked for with no scan before it (the picture was read already).
        SaveInProgress s;
        // With no scan before it, the Start carries the name asked for and no earlier sky.
        const SaveInProgress::Start save = s.BeginSave("in/other.jpg");
        EXPECT_FALSE(save.Held);
        EXPECT_EQ(save.Picture, "in/other.jpg");
        EXPECT_FALSE(save.SkyBefore.has_value());
    }
    {
        // The picture left to be read again is not the one the save is asked for.
        SaveInProgress s;
        // After a failed journal, a save for another picture does not inherit the left picture's
        // sky.
        const SaveInProgress::Start first = Begun(s, false);
        s.JournalNotWritten(first);
        const SaveInProgress::Start save = s.BeginSave("in/other.jpg");
        EXPECT_EQ(save.Picture, "in/other.jpg");
        EXPECT_FALSE(save.SkyBefore.has_value());
    }
}

// Every test of the cycle fails at a save's transition asked for out of order.
class RefuseOutOfOrder : public ::testing::Environment {
    // The handler is installed before any test runs, so an out-of-order transition in any test of
    // the binary becomes a failure. gtest takes ownership of the environment.
    void SetUp() override {
        SaveInProgress::OnOutOfOrder([](const char* transition, Step at) {
            ADD_FAILURE() << "the save's step \"" << transition << "\" asked for at \""
                          << SaveInProgress::Name(at) << "\"";
        });
    }
};
// Registered at static initialization; the variable exists only to run the registration.
[[maybe_unused]] const ::testing::Environment* const Refusing =
    ::testing::AddGlobalTestEnvironment(new RefuseOutOfOrder);

// A transition asked for where the save does not stand, and the step it is refused at.
struct OutOfOrder {
    const char* Name;
    std::function<void(SaveInProgress&)> Before;
    std::function<void(SaveInProgress&)> Asked;
    const char* Transition;
    Step At;
};

const OutOfOrder Refused[] = {
    {"HeldWithoutAScan", [](SaveInProgress&) {}, [](SaveInProgress& s) { s.ScannedWhileHeld(); },
     "held", Step::None},
    {"JournalWrittenBeforeTheSaveBegins",
     [](SaveInProgress& s) {
         s.Scanned(ThePicture, Fog7, Fog6);
         s.ScannedWhileHeld();
     },
     [](SaveInProgress& s) { s.JournalWritten({}); }, "journal written", Step::Held},
    {"LinesAppendedBeforeTheJournal", [](SaveInProgress& s) { Begun(s, false); },
     [](SaveInProgress& s) { s.LinesAppended(); }, "lines appended", Step::Scanned},
    {"EndedByErrorBeforeTheJournal", [](SaveInProgress& s) { Begun(s, false); },
     [](SaveInProgress& s) { s.EndedByError(); }, "ended by an error", Step::Scanned},
    {"JournalWrittenTwice", [](SaveInProgress& s) { s.JournalWritten(Begun(s, false)); },
     [](SaveInProgress& s) { s.JournalWritten({}); }, "journal written", Step::JournalWritten},
    {"NotStoredAfterTheJournal", [](SaveInProgress& s) { s.JournalWritten(Begun(s, false)); },
     [](SaveInProgress& s) { s.JournalNotWritten({}); }, "not stored", Step::JournalWritten},
    {"ProfileBeforeTheLines", [](SaveInProgress& s) { s.JournalWritten(Begun(s, false)); },
     [](SaveInProgress& s) { s.ProfileWritten(); }, "profile written", Step::JournalWritten},
    {"StoredBeforeTheResults", ToLinesAppended, [](SaveInProgress& s) { s.Stored(); }, "stored",
     Step::LinesAppended},
    {"ScannedWhileASaveIsUnfinished", ToLinesAppended,
     [](SaveInProgress& s) { s.Scanned("in/other.jpg", Fog7, Fog6); }, "scanned",
     Step::LinesAppended},
    {"SaveBegunWhileOneIsUnfinished", ToLinesAppended,
     [](SaveInProgress& s) { s.BeginSave("in/other.jpg"); }, "save begun", Step::LinesAppended},
    {"RemovedWhileThePictureWaits",
     [](SaveInProgress& s) {
         s.Scanned(ThePicture, Fog7, Fog6);
         s.ScannedWhileHeld();
     },
     [](SaveInProgress& s) { s.Removed(); }, "removed", Step::Held},
};

class SaveOutOfOrder : public ::testing::TestWithParam<OutOfOrder> {};

TEST_P(SaveOutOfOrder, IsRefusedAndTheRecordStaysWhereItIs) {
    const OutOfOrder& c = GetParam();
    std::vector<std::string> told;
    // OnOutOfOrder returns the handler it replaces. That handler is restored at 604, so the global
    // failing handler is back for the next test.
    const SaveInProgress::OutOfOrderFn before =
        SaveInProgress::OnOutOfOrder([&](const char* transition, Step at) {
            told.push_back(std::string(transition) + " at " + SaveInProgress::Name(at));
        });
    SaveInProgress s;
    c.Before(s);
    // The Before path must be in order; told.front() is read only when the assertion fails, so it
    // never reads an empty vector.
    ASSERT_TRUE(told.empty()) << told.front();
    // A snapshot of the picture and the kept sky, so the test can show that the refused transition
    // changed neither.
    const std::string picture = s.Picture();
    const std::optional<AuxSettings> sky = s.SkyToKeep(Fog6);
    c.Asked(s);
    SaveInProgress::OnOutOfOrder(before);
    // Exactly one report, naming the transition and the step it was refused at.
    EXPECT_EQ(told, std::vector<std::string>{std::string(c.Transition) + " at " +
                                             SaveInProgress::Name(c.At)});
    EXPECT_EQ(SaveInProgress::Name(s.At()), std::string(SaveInProgress::Name(c.At)));
    EXPECT_EQ(s.Picture(), picture);
    EXPECT_EQ(s.SkyToKeep(Fog6).has_value(), sky.has_value());
}

INSTANTIATE_TEST_SUITE_P(Transitions, SaveOutOfOrder, ::testing::ValuesIn(Refused),
                         [](const ::testing::TestParamInfo<OutOfOrder>& info) {
                             return std::string(info.param.Name);
                         });

// ---------------------------------------------------------------- through the cycle

struct Crash {
    // Thrown from the crash point to unwind the Tick as a power cut would. The step that was met
    // is carried in it.
    std::string step;
};

// A crash point of the save, the step the record is at there, and what the files hold then.
struct CrashCase {
    const char* Name;
    // Matched with starts_with, so "appended to " stops at the first output file appended,
    // whichever it is.
    const char* CrashPoint; // the first crash point whose name begins so
    Step At;
    bool PictureStands;
    // The first picture's line is always one of these. A count of 2 means the second picture's
    // line is already there.
    std::size_t HomeLines; // in Home's observation file, the first picture's included
    std::size_t HistoryReadings;
};

// The history reading count goes from 1 to 2 only at "history rewritten". The picture is gone only
// at "picture removed", where the record is at Ending.
const CrashCase Crashes[] = {
    {"JournalWritten", "journal written", Step::JournalWritten, true, 1, 1},
    {"FirstFileAppended", "appended to ", Step::JournalWritten, true, 2, 1},
    {"CopySaved", "copy saved", Step::LinesAppended, true, 2, 1},
    {"ProfileRewritten", "profile rewritten", Step::ProfileWritten, true, 2, 1},
    {"HistoryRewritten", "history rewritten", Step::ResultsWritten, true, 2, 2},
    {"PictureRemoved", "picture removed", Step::Ending, false, 2, 2},
};

class SaveStepPowerCut : public CycleDamage, public ::testing::WithParamInterface<CrashCase> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.UseHistory = true;
        OSMRoot.SaveGood = true;
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time%,%Te-H%";
        OSMRoot.OSMLocations[2].OutputDefinition = "%sTime%,%Pr-B%";
    }
    // Counts the lines of Home's dated observation file.
    std::size_t HomeLines() { return Lines(Out("out/home_20190504.txt")).size(); }
    // The readings history.txt holds for Home, read as a start reads it, into a fresh tree.
    int HistoryReadings() {
        // The live tree is replaced by a fresh load, so the count reflects what the files on disk
        // hold, not memory.
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        EXPECT_TRUE(LoadOSMProfile(dir.Str()).Ok());
        return OSMRoot.OSMLocations[1].History->EntryCnt;
    }
};

TEST_P(SaveStepPowerCut, TheStepSaysWhatTheFilesHoldAndTheStartSavesThePictureOnce) {
    const CrashCase& c = GetParam();
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST", Gauge(5));
    Tick();
    const std::string second = Drop("20190504_132900", "EST", Gauge(8));
    std::optional<Step> stepThen;
    // Only the first matching point throws, because stepThen is set on the first hit, and the
    // record's step is taken before the throw.
    cycle.SetCrashPoint([&](const std::string& step) {
        if (stepThen || !step.starts_with(c.CrashPoint)) return;
        stepThen = cycle.SaveProgress().At();
        throw Crash{step};
    });
    EXPECT_THROW(Tick(), Crash);
    // Cleared so that no later step of this cycle calls back into the lambda.
    cycle.SetCrashPoint({});
    ASSERT_TRUE(stepThen.has_value());
    EXPECT_EQ(SaveInProgress::Name(*stepThen), std::string(SaveInProgress::Name(c.At)));
    EXPECT_EQ(cycle.SaveProgress().Picture(), second);
    EXPECT_EQ(Exists(second), c.PictureStands);
    EXPECT_TRUE(Exists(dir / "dalmir.journal")) << "the journal guards the save at every step";
    EXPECT_EQ(HomeLines(), c.HomeLines);
    EXPECT_EQ(HistoryReadings(), static_cast<int>(c.HistoryReadings));

    // Two ticks after the restart: the start's settling, then the pictures.
    Restart();
    TickCurrent();
    TickCurrent();
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(dir / "dalmir.journal"));
    // Two lines mean the second picture was saved exactly once, whichever step the cut met.
    EXPECT_EQ(HomeLines(), 2u) << Out("out/home_20190504.txt");
    // Beach's lines carry the rise as tenfold values: 50 for the first picture, and 30 for the
    // rise from 5 to 8.
    EXPECT_EQ(Lines(Out("out/beach.txt")), (std::vector<std::string>{"1324,50", "1329,30"}));
    EXPECT_EQ(HistoryReadings(), 2);
    EXPECT_EQ(restarted->SaveProgress().At(), Step::None);
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, SaveStepPowerCut, ::testing::ValuesIn(Crashes),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace

namespace {

// A picture whose journal cannot be written is read again at the next step: it counted the extra
// sky condition down the first time, and the reading again does not.
TEST_F(CycleDamage, APictureReadAgainAfterItsJournalFailedCountsTheSkyDownOnce) {
    StoreAndLoadProfile();
    CurrentExtraSky = "Fog";
    ExtraSkyCount = 7;
    // This first tick must run before the block is made, or the start's settling would meet it.
    Tick(); // the start's settling, before the journal's place is taken
    // A directory standing in the journal's place makes the journal's write fail.
    std::filesystem::create_directories(dir.Path() / "dalmir.journal" / "blocked");
    // No rise on Beach's gauge, which would start "Rain" of its own.
    const std::string picture = Drop("20190504_132400", "EST", Gauge(0));
    Tick();
    ASSERT_EQ(cycle.SaveProgress().At(), Step::NotStored);
    EXPECT_TRUE(Exists(picture));
    // The live count was taken down from 7 to 6 by the read, while the saved sky still says 7.
    EXPECT_EQ(ExtraSkyCount, 6);
    EXPECT_EQ(cycle.ExtraSkyAsSaved().Count, 7) << "a start would read the picture again";
    EXPECT_EQ(Out("out/home_20190504.txt"), "");

    // With the block gone, the next tick reads the picture again and saves it.
    std::filesystem::remove_all(dir.Path() / "dalmir.journal");
    Tick();
    EXPECT_EQ(cycle.SaveProgress().At(), Step::None);
    EXPECT_FALSE(Exists(picture));
    // Still 6, because the read again does not count the sky down a second time.
    EXPECT_EQ(ExtraSkyCount, 6) << "counted down once";
    EXPECT_EQ(cycle.ExtraSkyAsSaved().Condition, "Fog");
    EXPECT_EQ(cycle.ExtraSkyAsSaved().Count, 6);
    const std::vector<std::string> lines = Lines(Out("out/home_20190504.txt"));
    ASSERT_EQ(lines.size(), 1u);
    // The one saved line carries the Fog condition.
    EXPECT_TRUE(lines[0].ends_with(", Fog")) << lines[0];
}

} // namespace
