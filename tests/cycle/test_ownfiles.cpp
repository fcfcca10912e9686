// An output file name that leads to one of the program's own files: the line is never appended
// to it (the profile would lose it at its next rewrite, an archive would hold it twice); it waits
// as for a folder that is missing, and the status line and the log say why.
#include "damagefixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

struct OwnFileCase {
    std::string outputFile; // Home's output file name, in the output folder "out"
    std::string ownFile;    // the file it leads to, in the working folder
    std::string what;       // what the messages call it
    std::size_t ownLines;   // lines of Home's picture the file holds as its own
    std::string linkTo;     // when set, the output file is a link to this, made beforehand; one
                            // that starts with "=" is a hard link to that file of the working
                            // folder (made first when missing)
};

void PrintTo(const OwnFileCase& c, std::ostream* os) {
    *os << c.outputFile;
}

const OwnFileCase OwnFiles[] = {
    {"../dalmir.ini", "dalmir.ini", "the profile", 0, ""},
    {"../history.txt", "history.txt", "the history", 0, ""},
    {"../auxsettings.ini", "auxsettings.ini", "the auxiliary settings", 0, ""},
    {"../dalmir.journal", "dalmir.journal", "the save's journal", 0, ""},
    {"../dalmir.waiting", "dalmir.waiting", "the waiting lines", 0, ""},
    {"../dalmir.saved", "dalmir.saved", "the saved pictures", 0, ""},
    {"../Home-Observations_2019-05.txt", "Home-Observations_2019-05.txt", "the monthly archive", 1,
     ""},
    {"../Beach-Observations_2019-05.txt", "Beach-Observations_2019-05.txt", "the monthly archive",
     0, ""},
    // An archive of a month gone by still holds its lines.
    {"../Home-Observations_2019-04.txt", "Home-Observations_2019-04.txt", "the monthly archive", 0,
     ""},
    {"linked.txt", "dalmir.ini", "the profile", 0, "../dalmir.ini"},
    // Files the program reads or starts afresh, and the copies it keeps of damaged ones.
    {"../debug.txt", "debug.txt", "the debug log", 0, ""},
    {"../DefaultValidMap.txt", "DefaultValidMap.txt", "the default valid map", 0, ""},
    {"../korvex.ini", "korvex.ini", "the older-format profile", 0, ""},
    {"../dalmir.ini.bak", "dalmir.ini.bak", "a backup copy", 0, ""},
    {"../history.txt.bak2", "history.txt.bak2", "a backup copy", 0, ""},
    // Names the program takes from its input folders: a text "picture" would be set aside at
    // the next tick, a sky file read and deleted.
    {"../in/zqread20190504_1330__EST.jpg", "in/zqread20190504_1330__EST.jpg",
     "named as a file the program reads and deletes in the input folder", 0, ""},
    {"../sky/sky_2019-05-04_1327.txt", "sky/sky_2019-05-04_1327.txt",
     "named as a file the program reads and deletes in the sky folder", 0, ""},
    // Links to program files that do not exist yet: a file made through them would be the
    // program's.
    {"saved-link.txt", "dalmir.saved", "the saved pictures", 0, "../dalmir.saved"},
    {"waiting-link.txt", "dalmir.waiting", "the waiting lines", 0, "../dalmir.waiting"},
    {"map-link.txt", "DefaultValidMap.txt", "the default valid map", 0, "../DefaultValidMap.txt"},
    // Another name of the same file.
    {"hard.txt", "korvex.ini", "the older-format profile", 0, "=korvex.ini"},
};

class OwnFileAsOutput : public CycleDamage, public ::testing::WithParamInterface<OwnFileCase> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.UseHistory = true;
        OSMRoot.OSMLocations[1].OutputDefinition = "%Date% %Time%,%Te-H%";
        OSMRoot.OSMLocations[1].OutputFileName = GetParam().outputFile;
    }
    // The lines of Home's picture of 13:24 that the file holds.
    std::size_t HomeLinesIn(const std::string& name) {
        std::size_t n = 0;
        for (const std::string& line : Lines(Out(name)))
            n += line.starts_with("2019-05-04 13:24,") ? 1 : 0;
        return n;
    }
};

TEST_P(OwnFileAsOutput, ItsLineWaitsAndTheStatusAndLogSayWhy) {
    const OwnFileCase& c = GetParam();
    StoreAndLoadProfile();
    WriteText(dir / "auxsettings.ini", "Fog\n3\n");
    WriteText(dir / "Home-Observations_2019-04.txt", "2019-04-30 23:59,123\n");
    if (c.linkTo.starts_with("=")) {
        const std::string target = dir / c.linkTo.substr(1);
        if (!Exists(target)) WriteText(target, "");
        std::filesystem::create_hard_link(target, dir / ("out/" + c.outputFile));
    } else if (!c.linkTo.empty()) {
        std::filesystem::create_symlink(c.linkTo, dir / ("out/" + c.outputFile));
    }
    const std::string obs = dir / ("out/" + c.outputFile);
    Drop("20190504_132400", "EST");
    Tick();

    EXPECT_EQ(HomeLinesIn(c.ownFile), c.ownLines) << Out(c.ownFile);
    ASSERT_EQ(cycle.WaitingLines().size(), 1u);
    EXPECT_EQ(cycle.WaitingLines()[0].Path, obs);
    EXPECT_TRUE(cycle.WaitingLines()[0].Line.starts_with("2019-05-04 13:24,"));
    for (const std::string& shown : {window.Status, Log()}) {
        EXPECT_NE(shown.find(obs + " (refused: it is " + c.what), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.ownFile), std::string::npos) << shown;
    }
    // The rest of the picture's results are saved as ever.
    EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")).size(), 1u);
    EXPECT_EQ(Lines(Out("Beach-Observations_2019-05.txt")).size(), 1u);
    EXPECT_EQ(Lines(Out("out/beach.txt")).size(), 1u);
    EXPECT_EQ(InputFiles(), std::vector<std::string>{});
    EXPECT_EQ(Out("auxsettings.ini"), "Fog\n3\n");
    EXPECT_EQ(Out("Home-Observations_2019-04.txt"), "2019-04-30 23:59,123\n");

    // After a restart the line still waits, and is not appended by the first step, which has
    // no picture.
    Restart();
    TickCurrent();
    EXPECT_EQ(HomeLinesIn(c.ownFile), c.ownLines) << Out(c.ownFile);
    ASSERT_EQ(Current().WaitingLines().size(), 1u);
    EXPECT_EQ(Current().WaitingLines()[0].Path, obs);
    EXPECT_EQ(Out("auxsettings.ini"), "Fog\n3\n");
    EXPECT_EQ(Out("Home-Observations_2019-04.txt"), "2019-04-30 23:59,123\n");
}

INSTANTIATE_TEST_SUITE_P(EachOwnFile, OwnFileAsOutput, ::testing::ValuesIn(OwnFiles),
                         [](const ::testing::TestParamInfo<OwnFileCase>& info) {
                             return CaseName(info.index, info.param.outputFile);
                         });

// An observation file in the input or the sky folder (all three are the working folder in a
// profile that names none) is appended to as ever; only the names the program takes from that
// folder are refused.
struct SharedFolderCase {
    std::string outputPath;
    std::string outputFile;
    std::string refusal; // what the refusal says; empty when the line is appended
};

void PrintTo(const SharedFolderCase& c, std::ostream* os) {
    *os << c.outputPath << "/" << c.outputFile;
}

const SharedFolderCase SharedFolders[] = {
    {"in", "home.txt", ""},
    {"out", "../in/home.txt", ""},
    {"in", "zqread20190504_1330__EST.jpg",
     "named as a file the program reads and deletes in the input folder"},
    {"in", "SHUTDOWN", "named as a file the program reads and deletes in the input folder"},
    {"in", "RELOAD", "named as a file the program reads and deletes in the input folder"},
    {"in", "ExtraSky.txt", "named as a file the program reads and deletes in the input folder"},
    {"sky", "home.txt", ""},
    {"sky", "sky_2019-05-04_1327.txt",
     "named as a file the program reads and deletes in the sky folder"},
};

class OutputInAnInputFolder : public CycleDamage,
                              public ::testing::WithParamInterface<SharedFolderCase> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.OutputPath = GetParam().outputPath;
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time%";
        OSMRoot.OSMLocations[1].OutputFileName = GetParam().outputFile;
        OSMRoot.OSMLocations[2].OutputFileName = "../out/beach.txt";
    }
};

TEST_P(OutputInAnInputFolder, KeepsItsFilesButNotTheNamesTheProgramTakes) {
    const SharedFolderCase& c = GetParam();
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST");
    Tick();
    const std::string file = dir / (c.outputPath + "/" + c.outputFile);
    EXPECT_EQ(Lines(Out("out/beach.txt")).size(), 1u);
    if (c.refusal.empty()) {
        EXPECT_EQ(Lines(Out(c.outputPath + "/" + c.outputFile)), std::vector<std::string>{"13:24"});
        EXPECT_TRUE(cycle.WaitingLines().empty());
        return;
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(cycle.WaitingLines().size(), 1u);
    EXPECT_EQ(cycle.WaitingLines()[0].Path, file);
    EXPECT_NE(window.Status.find(file + " (refused: it is " + c.refusal), std::string::npos)
        << window.Status;
    // Nothing the line would have made is taken at the next tick.
    Tick();
    EXPECT_EQ(window.ExitCalls, 0);
    EXPECT_EQ(cycle.WaitingLines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachName, OutputInAnInputFolder, ::testing::ValuesIn(SharedFolders),
                         [](const ::testing::TestParamInfo<SharedFolderCase>& info) {
                             return CaseName(info.index,
                                             info.param.outputPath + "_" + info.param.outputFile);
                         });

TEST_F(CycleDamage, AnotherLocationsObservationFileIsSharedAsBefore) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time%";
    OSMRoot.OSMLocations[1].OutputFileName = "./../out/beach.txt";
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST");
    Tick();
    EXPECT_TRUE(cycle.WaitingLines().empty());
    const std::vector<std::string> lines = Lines(Out("out/beach.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "13:24");
    EXPECT_TRUE(lines[1].starts_with("201905041324,")) << lines[1];
}

} // namespace
