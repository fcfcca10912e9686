// The locations window's Save tells of an output file the reading cycle would refuse: one that
// leads, however spelt, to one of the program's own files in the working folder.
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

    std::vector<std::string> Refused() const { return RefusedOutputFiles(*tree_, work_.Str(), t_); }

    ScratchFolder work_;
    std::unique_ptr<OSMRootType> tree_;
    const int64_t t_ = PackSeconds(PAbsDate(2026, 12, 16), 10, 20, 0);
};

TEST_F(OutputFiles, AnOutputFileOverOneOfTheProgramsOwnFilesIsToldWithWhatItIs) {
    ASSERT_TRUE(work_.Write("history.txt", ""));
    std::filesystem::create_symlink("../history.txt", work_.Path() / "output" / "link.txt");
    const struct {
        const char* OutputFile;
        const char* What; // empty: no warning
    } cases[] = {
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
    for (const auto& c : cases) {
        tree_->OSMLocations[1].OutputFileName = c.OutputFile;
        const std::vector<std::string> refused = Refused();
        if (*c.What == '\0') {
            EXPECT_TRUE(refused.empty()) << c.OutputFile << ": " << refused.front();
            continue;
        }
        ASSERT_EQ(refused.size(), 1u) << c.OutputFile;
        const std::string start =
            "Location Airport's output file " + std::string(c.OutputFile) + " is " + c.What;
        EXPECT_EQ(refused[0].substr(0, start.size()), start) << refused[0];
        EXPECT_TRUE(refused[0].ends_with(": its observation lines would not be appended there but "
                                         "wait in dalmir.waiting. Give the location an output "
                                         "file of its own."))
            << refused[0];
    }
}

TEST_F(OutputFiles, EachRefusedLocationIsNamedAndTheFileIsSpeltAsTheProgramKeepsIt) {
    tree_->OSMLocations[2].OutputFileName = "../dalmir.ini";
    EXPECT_EQ(Refused(), std::vector<std::string>{
                             "Location Beach's output file ../dalmir.ini is the profile " +
                             work_.File("dalmir.ini") +
                             ", which the program rewrites: its observation lines would not be "
                             "appended there but wait in dalmir.waiting. Give the location an "
                             "output file of its own."});
    tree_->OSMLocations[1].OutputFileName = "../auxsettings.ini";
    const std::vector<std::string> both = Refused();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_TRUE(both[0].starts_with("Location Airport's output file ../auxsettings.ini is the "
                                    "auxiliary settings"));
    EXPECT_TRUE(both[1].starts_with("Location Beach's"));
}

// The folder counts as the output folder names it in the window's tree, not in the one in use.
TEST_F(OutputFiles, TheOutputFolderOfTheWindowsTreeIsTheOneJudged) {
    tree_->OSMLocations[1].OutputFileName = "dalmir.ini";
    EXPECT_TRUE(Refused().empty()) << "output/dalmir.ini is a file of its own";
    tree_->OutputPath = "";
    EXPECT_EQ(Refused().size(), 1u) << "in the working folder it is the profile";
    tree_->OutputPath = work_.Str();
    EXPECT_EQ(Refused().size(), 1u) << "named by its whole path";
}

} // namespace
