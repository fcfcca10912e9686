// The editors' warning at Save and the cycle's refusal of a line are one judgement: on the same
// tree, the Saves warn of exactly the locations whose lines the cycle keeps waiting, in the gate's
// own words (what the file is and what lifts it); and a picture copy never takes the place of a
// file the gate lets a location's lines go to.
#include "damagefixture.h"

#include "editors/outputfilecheck.h"
#include "store/savejournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace cycletest;
namespace fs = std::filesystem;

namespace {

// A refusal as the log tells it: whose lines, what the file is, what lifts it.
struct Told {
    std::string Location;
    std::string What;
    std::string Lifts;
};

std::vector<Told> RefusalsIn(const std::string& log) {
    static const std::regex said(R"(cannot append to .* \(refused: it is (.*)\); \d+ line\(s\) )"
                                 R"(wait \(location (.*)'s\), nothing is lost: (.*); the first: )");
    std::vector<Told> told;
    for (const std::string& line : Lines(log))
        if (std::smatch m; std::regex_search(line, m, said))
            told.push_back({m[2].str(), m[1].str(), m[3].str()});
    return told;
}

struct GateRow {
    const char* Name;
    // Home's output file; "@" stands for the name of the working folder.
    std::string HomeFile;
    // The edit beyond it, in the working folder dir.
    void (*Edit)(const fs::path& dir);
    // The start of what the gate says Home's file is; empty: no refusal.
    const char* What;
};

void NoEdit(const fs::path&) {}

const GateRow Rows[] = {
    {"ItsOwnFile", "home_%sDate%.txt", NoEdit, ""},
    {"SharedWithAnotherLocation", "beach.txt", NoEdit, ""},
    {"InTheWorkingFolder", "../home.txt", NoEdit, ""},
    {"OutsideTheFolders", "../../@-elsewhere-%sDate%.txt", NoEdit,
     "outside the folders the profile names"},
    {"OutsideThroughADoubledSlash", "..//../@-elsewhere.txt", NoEdit,
     "outside the folders the profile names"},
    {"TheProfile", "../dalmir.ini", NoEdit, "the profile"},
    {"TheWaitingLines", "./../dalmir.waiting", NoEdit, "the waiting lines"},
    {"ThroughALinkOntoTheProfile", "link.txt",
     [](const fs::path& dir) { fs::create_symlink("../dalmir.ini", dir / "out/link.txt"); },
     "the profile"},
    {"APictureCopyName", "../Home_Good-20190504_1324.jpg", NoEdit, "a picture copy"},
    {"AnArchiveOfAnotherMonth", "../Home-Observations_2019-04.txt", NoEdit, "the monthly archive"},
    {"AnotherLocationsArchive", "../Beach-Observations_2019-05.txt", NoEdit, "the monthly archive"},
    {"ARequestOfTheInputFolder", "../in/RELOAD", NoEdit,
     "named as a file the program reads and deletes in the input folder"},
    {"ASkyFileName", "../sky/sky_2019-05-04_1324.txt", NoEdit,
     "named as a file the program reads and deletes in the sky folder"},
};

void PrintTo(const GateRow& row, std::ostream* os) {
    *os << row.Name;
}

class OutputFileGate : public CycleDamage, public ::testing::WithParamInterface<GateRow> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        std::string file = GetParam().HomeFile;
        if (const auto at = file.find('@'); at != std::string::npos)
            file.replace(at, 1, dir.Path().filename().string());
        OSMRoot.OSMLocations[1].OutputFileName = file;
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
        OSMRoot.OSMLocations[2].OutputDefinition = "%sTime% beach";
    }
    void TearDown() override {
        for (const char* name : {"-elsewhere-20190504.txt", "-elsewhere.txt"}) {
            std::error_code ec;
            fs::remove(dir.Path().parent_path() / (dir.Path().filename().string() + name), ec);
        }
        CycleDamage::TearDown();
    }
    // The files beside the working folder that the outside rows would lead to.
    bool AnythingOutside() {
        for (const char* name : {"-elsewhere-20190504.txt", "-elsewhere.txt"})
            if (fs::exists(dir.Path().parent_path() / (dir.Path().filename().string() + name)))
                return true;
        return false;
    }
};

TEST_P(OutputFileGate, TheSaveWarnsExactlyWhenTheCycleRefusesAndInItsWords) {
    const GateRow& row = GetParam();
    row.Edit(dir.Path());
    StoreAndLoadProfile();
    // The moment of the picture below.
    const int64_t t = PAbsDate(2019, 5, 4) + PackSeconds(0, 13, 24, 0);
    // Judged as a settings window judges its copy, before the cycle has seen the tree.
    const std::vector<std::string> warned = RefusedOutputFiles(OSMRoot, dir.Str(), t);

    Drop("20190504_132400", "EST");
    Tick();
    Tick();
    const std::vector<Told> refused = RefusalsIn(Log());

    EXPECT_FALSE(AnythingOutside());
    ASSERT_EQ(warned.size(), refused.size()) << Log();
    if (*row.What == '\0') return;
    ASSERT_EQ(refused.size(), 1u);
    const Told& r = refused[0];
    EXPECT_EQ(r.Location, "Home");
    EXPECT_TRUE(r.What.starts_with(row.What)) << r.What;
    const std::string& w = warned[0];
    const std::string start = "Location Home's output file " +
                              OSMRoot.OSMLocations[1].OutputFileName + " is " + r.What + ": ";
    EXPECT_TRUE(w.starts_with(start)) << w << "\n" << start;
    EXPECT_TRUE(w.ends_with(" kept in " + std::string(WaitingFileName) + ", and " + r.Lifts + "."))
        << w << "\n"
        << r.Lifts;

    // The lines wait, each once; nothing is written where the gate refused.
    std::size_t homeWaiting = 0;
    for (const FileLine& l : cycle.WaitingLines())
        homeWaiting += l.Line == "13:24 home" && !l.Origin.Archive;
    EXPECT_EQ(homeWaiting, 1u);
    EXPECT_EQ(Count(Out(WaitingFileName), "13:24 home"), 1u) << Out(WaitingFileName);
    // The status line says why, as the warning did.
    const std::string& status = window.Status;
    EXPECT_NE(status.find("line(s) waiting, nothing is lost: Home's lines for "), std::string::npos)
        << status;
    EXPECT_NE(status.find("(refused: it is " + r.What + "); " + r.Lifts), std::string::npos)
        << status;
}

INSTANTIATE_TEST_SUITE_P(EachOutputFile, OutputFileGate, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<GateRow>& info) {
                             return std::string(info.param.Name);
                         });

// The copy the save keeps of its picture, "Home_Good-<date>_<time>.jpg" in the working folder,
// where the gate has a location's lines go: Home's output file is that name, or the name is a
// link the user made to Home's file. The copy is not written there, and says why.
class CopyOverALocationsFile : public CycleDamage, public ::testing::WithParamInterface<bool> {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.SaveGood = true;
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
        if (!GetParam()) OSMRoot.OSMLocations[1].OutputFileName = "../" + copyName;
    }
    const std::string copyName = "Home_Good-20190504_1324.jpg";
};

TEST_P(CopyOverALocationsFile, IsNotWrittenAndSaysWhy) {
    const bool link = GetParam();
    if (link) fs::create_symlink("out/home_20190504.txt", dir.Path() / copyName);
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST");
    Tick();
    Tick();
    EXPECT_EQ(fs::is_symlink(fs::symlink_status(dir.Path() / copyName)), link);
    if (link) {
        EXPECT_EQ(Out("out/home_20190504.txt"), "13:24 home\n");
    } else {
        EXPECT_FALSE(Exists(dir / copyName));
    }
    EXPECT_NE(Log().find("cannot save the picture copy " + (dir / copyName) +
                         ": it would take the place of a location's observation file"),
              std::string::npos)
        << Log();
    // The rest of the save stands: the picture went, the archive has its line.
    EXPECT_TRUE(InputFiles().empty());
    EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ByNameOrByLink, CopyOverALocationsFile, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ALinkToHomesFile"
                                                           : "HomesOutputFile");
                         });

// The copy's name a link the user made to Home's monthly archive: told apart from an observation
// file, it is not written through the link either.
class CopyOverAnArchive : public CycleDamage {
protected:
    void BuildProfile() override {
        CycleDamage::BuildProfile();
        OSMRoot.SaveGood = true;
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time% home";
    }
};

TEST_F(CopyOverAnArchive, IsNotWrittenAndSaysWhy) {
    const std::string copyName = "Home_Good-20190504_1324.jpg";
    fs::create_symlink("Home-Observations_2019-05.txt", dir.Path() / copyName);
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST");
    Tick();
    Tick();
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.Path() / copyName)));
    EXPECT_NE(Log().find("cannot save the picture copy " + (dir / copyName) +
                         ": it would take the place of a location's monthly archive"),
              std::string::npos)
        << Log();
    EXPECT_TRUE(InputFiles().empty());
    EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")), std::vector<std::string>{"13:24 home"});
}

} // namespace
