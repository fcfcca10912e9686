// What a run that stopped left in dalmir.journal and dalmir.waiting is written only where a
// location of the profile names the file, by the file the path resolves to: a line for a file
// outside the profile's folders, a path led out of the output folder through "..", a journal
// picture that is no picture of the input folder, or a file a renamed location no longer names,
// touches nothing. No such line is dropped: it waits in dalmir.waiting, and the status line and
// the log say once whose lines wait, for which file, and what lifts it.
#include "damagefixture.h"

#include "cycle/outputtokens.h"
#include "store/savejournal.h"
#include "support/zefdatetime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace cycletest;
namespace fs = std::filesystem;

namespace {

enum class Leftover {
    JournalLineOutsideTheFolders,
    WaitingPathOutOfTheOutputFolder,
    WaitingPathOfAGoneLocationOutOfTheOutputFolder,
    TokenNameMatchedThroughDotDot,
    DamagedJournalNamesTheProfileAsItsPicture,
    ReadableJournalNamesTheProfileAsItsPicture,
    RenamedWhileStoppedWithAPowerCutInTheFlush,
    RenamedWhileStoppedKeepingItsFileName,
    OutputFileNamedLikeAPictureCopy,
};

struct HostileRow {
    const char* Name;
    Leftover What;
    bool InputIsWorkingFolder = false;
};

const HostileRow Rows[] = {
    {"JournalLineOutsideTheFolders", Leftover::JournalLineOutsideTheFolders},
    {"WaitingPathOutOfTheOutputFolder", Leftover::WaitingPathOutOfTheOutputFolder},
    {"WaitingPathOfAGoneLocation", Leftover::WaitingPathOfAGoneLocationOutOfTheOutputFolder},
    {"TokenNameMatchedThroughDotDot", Leftover::TokenNameMatchedThroughDotDot},
    {"DamagedJournalNamesTheProfile", Leftover::DamagedJournalNamesTheProfileAsItsPicture, true},
    {"ReadableJournalNamesTheProfile", Leftover::ReadableJournalNamesTheProfileAsItsPicture, true},
    {"RenamedWhileStoppedWithAPowerCut", Leftover::RenamedWhileStoppedWithAPowerCutInTheFlush},
    {"RenamedKeepingItsFileName", Leftover::RenamedWhileStoppedKeepingItsFileName},
    {"OutputFileNamedLikeAPictureCopy", Leftover::OutputFileNamedLikeAPictureCopy},
};

void PrintTo(const HostileRow& row, std::ostream* os) {
    *os << row.Name;
}

int64_t At(int hour, int minute) {
    return PAbsDate(2019, 5, 4) +
           PackSeconds(0, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute), 0);
}

// Every file under the folder with what it holds.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) all[e.path().string()] = ReadText(e.path());
    return all;
}

// Home writes "hh:mm home" to "<date>_home.txt" (a name that starts with a token), Beach
// "hhmm beach" to beach.txt; the first picture (13:24) has been saved. Beside the working folder
// stands a folder the profile names nowhere, with a file of someone else's.
class HostileLeftovers : public CycleDamage, public ::testing::WithParamInterface<HostileRow> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.UseHistory = true;
        if (GetParam().InputIsWorkingFolder) OSMRoot.InputPath = "";
        OSMRoot.OSMLocations[1].OutputFileName = "%sDate%_home.txt";
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
        OSMRoot.OSMLocations[2].OutputDefinition = "%sTime% beach";
        if (GetParam().What == Leftover::OutputFileNamedLikeAPictureCopy) {
            OSMRoot.SaveGood = true;
            OSMRoot.OSMLocations[1].OutputFileName =
                "../Home_Good-" + ShDToC(At(13, 29)) + "_" + ShTToC(At(13, 29)) + ".jpg";
        }
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(outside, ec);
        CycleDamage::TearDown();
    }
    std::string Picture(const std::string& stamp) {
        const std::string picture = Drop(stamp, "EST");
        if (!GetParam().InputIsWorkingFolder) return picture;
        // Dropped where a profile with an input folder has it; moved to the working folder.
        const std::string moved = dir / fs::path(picture).filename().string();
        fs::rename(picture, moved);
        return moved;
    }
    void WriteJournal(const SaveJournal& j) { WriteText(dir / JournalFileName, JournalText(j)); }
    // The waiting file as the program writes it.
    void WriteWaiting(const std::vector<FileLine>& lines) {
        WriteText(dir / WaitingFileName, WaitingText(lines, 7));
    }
    // A location renamed while the program is stopped, its output file named anew or not.
    void RenameHome(const std::string& outputFile) {
        OSMRoot.OSMLocations[1].Name = "Airport";
        OSMRoot.OSMLocations[1].OutputFileName = outputFile;
        ASSERT_TRUE(WriteOSMProfile(OSMRoot, dir.Str()));
    }

    const std::string outside = dir.Str() + "-outside";
    const std::string home = dir / "out/20190504_home.txt";
    const std::string beach = dir / "out/beach.txt";
};

TEST_P(HostileLeftovers, TouchNothingOutsideAndDropNoLine) {
    const HostileRow& row = GetParam();
    fs::create_directories(outside);
    WriteText(outside + "/notes.txt", "mine\n");
    WriteText(outside + "/x_home.txt", "mine\nx\n");
    StoreAndLoadProfile();
    Picture("20190504_132400");
    Tick();
    ASSERT_TRUE(Exists(dir / "dalmir.ini"));
    const std::string profile = Out("dalmir.ini");
    const std::string sneaked = dir / ("out//../../" + fs::path(outside).filename().string());

    // The lines that are to stand once, each in its file or waiting, after the start.
    struct Kept {
        std::string Line;
        std::string File; // empty: it waits
    };
    std::vector<Kept> kept;
    std::string waitsFor; // the file whose lines the status line and the log say wait
    bool restart = true;
    switch (row.What) {
    case Leftover::JournalLineOutsideTheFolders: {
        SaveJournal j;
        j.FinalPath = dir / "history.txt";
        j.FinalBefore = IdentityOf(j.FinalPath);
        j.FinalBefore.Inode += 1; // another file now: the save went through
        JournalTarget t{outside + "/notes.txt",
                        IdentityOf(outside + "/notes.txt"),
                        {"13:29 home", "13:34 home"},
                        {{"Home", At(13, 29), false}, {"Home", At(13, 34), false}},
                        1};
        j.Targets.push_back(t);
        j.Waiting.Deferred.push_back({outside + "/deferred.txt", "13:29 deferred"});
        WriteJournal(j);
        // Home's lines follow Home to the file it names; the line that names no location waits.
        kept = {{"13:29 home", home}, {"13:34 home", home}, {"13:29 deferred", ""}};
        waitsFor = outside + "/deferred.txt";
        break;
    }
    case Leftover::WaitingPathOutOfTheOutputFolder:
    case Leftover::WaitingPathOfAGoneLocationOutOfTheOutputFolder: {
        const bool gone = row.What == Leftover::WaitingPathOfAGoneLocationOutOfTheOutputFolder;
        const LineOrigin origin = gone ? LineOrigin{"Airport", At(13, 20), false} : LineOrigin{};
        WriteWaiting({{sneaked + "/notes.txt", "13:20 sneaked", origin}});
        kept = {{"13:20 sneaked", ""}};
        waitsFor = sneaked + "/notes.txt";
        break;
    }
    case Leftover::TokenNameMatchedThroughDotDot: {
        // An unfinished save of the next picture, whose journal would have the outside file
        // cut back as Home's.
        Picture("20190504_132900");
        SaveJournal j;
        j.Picture = dir / ("in/" + camsim::PictureName("20190504_132900", "EST"));
        j.FinalPath = dir / "history.txt";
        j.FinalBefore = IdentityOf(j.FinalPath);
        JournalTarget t{sneaked + "/x_home.txt",
                        IdentityOf(outside + "/x_home.txt"),
                        {"x"},
                        {{"Home", At(13, 29), false}},
                        0};
        t.Before.Size = 5;
        j.Targets.push_back(t);
        WriteJournal(j);
        kept = {{"13:29 home", home}};
        break;
    }
    case Leftover::DamagedJournalNamesTheProfileAsItsPicture:
    case Leftover::ReadableJournalNamesTheProfileAsItsPicture: {
        SaveJournal j;
        j.Picture = dir / "dalmir.ini";
        j.FinalPath = dir / "history.txt";
        j.FinalBefore = IdentityOf(j.FinalPath);
        j.FinalBefore.Inode += 1;
        std::string text = JournalText(j);
        if (row.What == Leftover::DamagedJournalNamesTheProfileAsItsPicture)
            text = text.substr(0, text.find(j.Picture) + j.Picture.size() + 1) + "\x01garbage";
        WriteText(dir / JournalFileName, text);
        break;
    }
    case Leftover::RenamedWhileStoppedWithAPowerCutInTheFlush:
    case Leftover::RenamedWhileStoppedKeepingItsFileName: {
        const bool named = row.What == Leftover::RenamedWhileStoppedWithAPowerCutInTheFlush;
        // The output folder gone: the next picture's lines wait.
        fs::rename(dir / "out", dir / "out.away");
        Picture("20190504_132900");
        Tick();
        ASSERT_EQ(cycle.WaitingLines().size(), 2u);
        RenameHome(named ? "airport_%sDate%.txt" : "%sDate%_home.txt");
        fs::rename(dir / "out.away", dir / "out");
        if (named) {
            // The power was lost as the flush at the start wrote the waiting lines, under a
            // journal that takes them all; half of Home's line stands.
            std::vector<FileLine> waiting;
            uint64_t serial = 0;
            ASSERT_TRUE(ParseWaiting(Out(WaitingFileName), waiting, serial));
            SaveJournal j;
            j.FinalPath = dir / WaitingFileName;
            j.FinalBefore = IdentityOf(j.FinalPath);
            j.Waiting.WaitingSerial = serial;
            for (const FileLine& l : waiting)
                j.Targets.push_back({l.Path, IdentityOf(l.Path), {l.Line}, {l.Origin}, 1});
            WriteJournal(j);
            WriteText(home, Out("out/20190504_home.txt") + "13:2");
            kept = {{"13:29 home", ""}, {"1329 beach", beach}};
            waitsFor = home;
        } else {
            kept = {{"13:29 home", home}, {"1329 beach", beach}};
        }
        break;
    }
    case Leftover::OutputFileNamedLikeAPictureCopy: {
        Picture("20190504_132900");
        Tick();
        restart = false;
        const std::string copyName =
            "Home_Good-" + ShDToC(At(13, 29)) + "_" + ShTToC(At(13, 29)) + ".jpg";
        waitsFor = dir / ("out/../" + copyName);
        kept = {{"13:24 home", ""},
                {"13:29 home", ""},
                {"13:29 home", dir / "Home-Observations_2019-05.txt"}};
        break;
    }
    }

    const std::map<std::string, std::string> outsideBefore = Contents(outside);
    if (restart) Restart();
    for (int i = 0; i < 3; ++i)
        TickCurrent();

    EXPECT_EQ(Contents(outside), outsideBefore) << "nothing outside the profile's folders";
    EXPECT_TRUE(Exists(dir / "dalmir.ini"));
    EXPECT_FALSE(Exists(dir / "dalmir.ini.bad"));
    if (row.InputIsWorkingFolder) {
        EXPECT_EQ(Out("dalmir.ini"), profile);
        EXPECT_FALSE(Exists(dir / "dalmir.ini.bad"));
        EXPECT_NE(Log().find("which is no name the program takes as a picture in the input "
                             "folder: it is left as it is"),
                  std::string::npos)
            << Log();
    }
    EXPECT_FALSE(Exists(dir / JournalFileName));

    std::vector<std::string> waiting;
    for (const FileLine& l : Current().WaitingLines())
        waiting.push_back(l.Line);
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.Line + " in " +
                     (k.File.empty() ? std::string("the waiting lines") : k.File));
        if (k.File.empty()) {
            EXPECT_EQ(std::count(waiting.begin(), waiting.end(), k.Line), 1)
                << Out(WaitingFileName);
        } else {
            const std::string name = fs::relative(k.File, dir.Path()).string();
            const std::vector<std::string> lines = Lines(Out(name));
            EXPECT_EQ(std::count(lines.begin(), lines.end(), k.Line), 1) << Out(name);
        }
    }
    if (!waitsFor.empty()) {
        // Said once, with whose lines, the file and what lifts it.
        EXPECT_EQ(Count(Log(), "cannot append to " + waitsFor + " (refused: it is "), 1u) << Log();
        const std::string& status = CurrentWindow().Status;
        EXPECT_NE(status.find("line(s) waiting, nothing is lost"), std::string::npos) << status;
        EXPECT_NE(status.find("they wait until"), std::string::npos) << status;
    }
}

INSTANTIATE_TEST_SUITE_P(EachLeftover, HostileLeftovers, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<HostileRow>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
