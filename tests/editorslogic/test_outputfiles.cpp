// The Saves that change where lines go tell of an output file the reading cycle would refuse: one
// that leads, however spelt, outside the folders or to one of the program's own files in the
// working folder, as the tree being edited names them.
#include "editors/outputfilecheck.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"
#include "shared/scratchfolder.h"
#include "support/zefdatetime.h"
#include "treefixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace editorstest;

namespace {

// A working folder with its output folder, and a tree of two locations saving to it.
class OutputFiles : public ::testing::Test {
protected:
    // Both locations write into the output subfolder under %sDate% names. XferOSM copies the tree
    // into the global OSMRoot, whose location names are what the monthly archives are known by.
    // TearDown reinitialises OSMRoot so the next test starts clean.
    void SetUp() override {
        std::filesystem::create_directory(work_.Path() / "output");
        tree_ = FreshTree();
        tree_->OutputPath = "output";
        AddLocation(*tree_, "Airport").OutputFileName = "Airport_%sDate%.txt";
        AddLocation(*tree_, "Beach").OutputFileName = "Beach_%sDate%.txt";
        // The archives are known by the names of the locations in use.
        InitOSMRoot(OSMRoot, true);
        XferOSM(*tree_, OSMRoot, true);
    }
    void TearDown() override { InitOSMRoot(OSMRoot, true); }

    // RefusedOutputFiles judges the window's tree against the working folder at the fixed time t_.
    // It returns one message per refused location.
    std::vector<std::string> Refused() const { return RefusedOutputFiles(*tree_, work_.Str(), t_); }

    ScratchFolder work_;
    std::unique_ptr<OSMRootType> tree_;
    const int64_t t_ = PackSeconds(PAbsDate(2026, 12, 16), 10, 20, 0);
};

// history.txt is created in the working folder, and output/link.txt is a symbolic link to it. This
// shows that a file reached through a link is judged by where it leads. Each case gives the output
// file, what it is (empty for no warning) and the ending's wording.
TEST_F(OutputFiles, AnOutputFileOverOneOfTheProgramsOwnFilesIsToldWithWhatItIs) {
    ASSERT_TRUE(work_.Write("history.txt", ""));
    std::filesystem::create_symlink("../history.txt", work_.Path() / "output" / "link.txt");
    const struct {
        const char* OutputFile;
        const char* What;       // empty: no warning
        const char* Lifts = ""; // empty: another file than the program's own
    } cases[] = {
        {"../../elsewhere-%sDate%.txt", "outside the folders the profile names",
         "names a file in them"},
        {"..//../elsewhere.txt", "outside the folders the profile names", "names a file in them"},
        {"../dalmir.ini", "the profile"},
        {"../history.txt", "the history"},
        {"../auxsettings.ini", "the auxiliary settings"},
        {"../dalmir.journal", "the save's journal"},
        {"../dalmir.waiting", "the waiting lines"},
        {"../dalmir.saved", "the saved pictures"},
        {"./../dalmir.ini", "the profile"},
        {"link.txt", "the history"},
        {"../Airport-Observations_2026-12.txt", "the monthly archive"},
        {"../Beach-Observations_2025-01.txt", "the monthly archive"},
        {"Airport_%sDate%.txt", ""},
        {"./Airport_%sDate%.txt", ""},
        {"../Airport_%sDate%.txt", ""},
        {"../dalmir.ini.txt", ""},
        {"Beach_%sDate%.txt", ""}, // the other location's file: locations may share one
    };
    // Only Airport's file changes and Beach keeps its own, so a case with What set expects exactly
    // one refusal.
    for (const auto& c : cases) {
        tree_->OSMLocations[1].OutputFileName = c.OutputFile;
        const std::vector<std::string> refused = Refused();
        if (*c.What == '\0') {
            // refused.front() is only streamed when the expectation fails, that is, when the
            // vector holds a message to show.
            EXPECT_TRUE(refused.empty()) << c.OutputFile << ": " << refused.front();
            continue;
        }
        ASSERT_EQ(refused.size(), 1u) << c.OutputFile;
        // Only the prefix is compared, because for the program's own files the message goes on
        // with the file's full path. That path is checked in the next test.
        const std::string start =
            "Location Airport's output file " + std::string(c.OutputFile) + " is " + c.What;
        EXPECT_EQ(refused[0].substr(0, start.size()), start) << refused[0];
        // Files outside the folders are lifted once the Output File names a file inside them.
        // Every other refused file is lifted once it names a file that is not one of the program's
        // own.
        const std::string lifts =
            *c.Lifts ? c.Lifts : "names a file that is not one of the program's own";
        EXPECT_TRUE(refused[0].ends_with(": its observation lines would not be appended there but "
                                         "kept in dalmir.waiting, and they wait until Airport's "
                                         "Output File " +
                                         lifts + "."))
            << refused[0];
    }
}

// Beach over the profile gives one whole message, with the absolute path and "which the program
// rewrites". Once Airport is also refused, its message comes first, so refusals follow location
// order.
TEST_F(OutputFiles, EachRefusedLocationIsNamedAndTheFileIsSpeltAsTheProgramKeepsIt) {
    tree_->OSMLocations[2].OutputFileName = "../dalmir.ini";
    EXPECT_EQ(Refused(), std::vector<std::string>{
                             "Location Beach's output file ../dalmir.ini is the profile " +
                             work_.File("dalmir.ini") +
                             ", which the program rewrites: its observation lines would not be "
                             "appended there but kept in dalmir.waiting, and they wait until "
                             "Beach's Output File names a file that is not one of the program's "
                             "own."});
    tree_->OSMLocations[1].OutputFileName = "../auxsettings.ini";
    const std::vector<std::string> both = Refused();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_TRUE(both[0].starts_with("Location Airport's output file ../auxsettings.ini is the "
                                    "auxiliary settings"));
    EXPECT_TRUE(both[1].starts_with("Location Beach's"));
}

// The folder counts as the output folder names it in the window's tree, not in the one in use.
TEST_F(OutputFiles, TheOutputFolderOfTheWindowsTreeIsTheOneJudged) {
    // With OutputPath "output", a file named like the profile is a separate file in that folder.
    // Clearing OutputPath, or naming the working folder by its whole path, puts it on the profile,
    // although OSMRoot still names "output" throughout.
    tree_->OSMLocations[1].OutputFileName = "dalmir.ini";
    EXPECT_TRUE(Refused().empty()) << "output/dalmir.ini is a file of its own";
    tree_->OutputPath = "";
    EXPECT_EQ(Refused().size(), 1u) << "in the working folder it is the profile";
    tree_->OutputPath = work_.Str();
    EXPECT_EQ(Refused().size(), 1u) << "named by its whole path";
}

// What the edited tree names is judged, whatever the tree in use still names: a location added,
// renamed, or given other folders in the window is judged by its archive and folders there.
TEST_F(OutputFiles, TheEditedTreesLocationsAndFoldersAreTheOnesJudged) {
    // Each case starts from a fresh copy of the tree in use, applies its edit, and expects a
    // single refusal beginning with What.
    const struct {
        const char* Name;
        void (*Edit)(OSMRootType& edited);
        const char* What; // empty: no warning
    } cases[] = {
        {"a new location over its own archive",
         [](OSMRootType& e) {
             AddLocation(e, "Cove").OutputFileName = "../Cove-Observations_2026-12.txt";
         },
         "Location Cove's output file ../Cove-Observations_2026-12.txt is the monthly archive"},
        {"a new location over another new one's archive",
         [](OSMRootType& e) {
             AddLocation(e, "Cove").OutputFileName = "Cove_%sDate%.txt";
             AddLocation(e, "Dune").OutputFileName = "../Cove-Observations_2025-03.txt";
         },
         "Location Dune's output file ../Cove-Observations_2025-03.txt is the monthly archive"},
        {"a renamed location over its archive under the new name",
         [](OSMRootType& e) {
             e.OSMLocations[1].Name = "Harbour";
             e.OSMLocations[1].OutputFileName = "../Harbour-Observations_2026-12.txt";
         },
         "Location Harbour's output file ../Harbour-Observations_2026-12.txt is the monthly "
         "archive"},
        {"the output folder moved so a file lands on the history",
         [](OSMRootType& e) {
             e.OutputPath = "";
             e.OSMLocations[2].OutputFileName = "history.txt";
         },
         "Location Beach's output file history.txt is the history"},
        {"an input folder of the edited tree that takes the output file's name",
         [](OSMRootType& e) {
             e.InputPath = "output";
             e.OSMLocations[1].OutputFileName = "RELOAD";
         },
         "Location Airport's output file RELOAD is named as a file the program reads and deletes "
         "in the input folder"},
        {"a sky folder of the edited tree that takes the output file's name",
         [](OSMRootType& e) {
             e.SkyPath = "output";
             e.OSMLocations[1].OutputFileName = "sky_%Date%_1012.txt";
         },
         "Location Airport's output file sky_%Date%_1012.txt is named as a file the program reads "
         "and deletes in the sky folder"},
    };
    // The tree in use keeps its folders in the working folder.
    OSMRoot.InputPath = "in";
    // These folders are set only in OSMRoot and reach each case's tree through XferOSM. A case
    // that points a folder at output therefore changes only the edited tree.
    OSMRoot.SkyPath = "sky";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The tree is replaced on every pass, so one case's edits do not carry into the next.
        tree_ = FreshTree();
        XferOSM(OSMRoot, *tree_, true);
        c.Edit(*tree_);
        const std::vector<std::string> refused = Refused();
        if (*c.What == '\0') {
            EXPECT_TRUE(refused.empty()) << refused.front();
            continue;
        }
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_TRUE(refused[0].starts_with(c.What)) << refused[0];
    }
}

// ChangesWhereLinesGo is true for a changed output, input or sky folder, an added location, or a
// location's new name or output file. Thresholds and output definitions leave it false.
TEST(WhereLinesGo, AChangeOfAFolderOrALocationsNameOrFileIsOneAndOthersAreNot) {
    const auto inUse = FreshTree();
    inUse->OutputPath = "output";
    AddLocation(*inUse, "Airport").OutputFileName = "Airport_%sDate%.txt";
    const struct {
        const char* Name;
        void (*Edit)(OSMRootType& edited);
        bool Changes;
    } cases[] = {
        {"nothing", [](OSMRootType&) {}, false},
        {"a threshold", [](OSMRootType& e) { e.DefaultThresh = 40; }, false},
        {"an output definition",
         [](OSMRootType& e) { e.OSMLocations[1].OutputDefinition = "%Te-A%"; }, false},
        {"the output folder", [](OSMRootType& e) { e.OutputPath = "elsewhere"; }, true},
        {"the input folder", [](OSMRootType& e) { e.InputPath = "elsewhere"; }, true},
        {"the sky folder", [](OSMRootType& e) { e.SkyPath = "elsewhere"; }, true},
        {"a location added", [](OSMRootType& e) { AddLocation(e, "Beach"); }, true},
        {"a location's name", [](OSMRootType& e) { e.OSMLocations[1].Name = "Port"; }, true},
        {"a location's output file",
         [](OSMRootType& e) { e.OSMLocations[1].OutputFileName = "a.txt"; }, true},
    };
    for (const auto& c : cases) {
        const auto edited = FreshTree();
        XferOSM(*inUse, *edited, true);
        c.Edit(*edited);
        EXPECT_EQ(ChangesWhereLinesGo(*edited, *inUse), c.Changes) << c.Name;
    }
}

} // namespace
