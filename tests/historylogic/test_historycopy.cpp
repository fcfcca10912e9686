// The working copy: taking it from the live tree and saving it back into the profile files.
#include "historytreefixture.h"

#include "model/historyfile.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "shared/workfolder.h"
#include "support/atomicfile.h"

#include <filesystem>

using namespace historytest;

namespace {

class WorkingCopy : public HistoryTree {
protected:
    void SetUp() override {
        HistoryTree::SetUp();
        // Turning the history on makes the save write history.txt and makes SaveRefusal check that
        // file's place as well; the tests below turn it off again to show that an unwritten
        // history refuses nothing.
        OSMRoot.UseHistory = true;
        // The save writes history.txt into this folder, which is where folder.Read finds it
        // afterwards.
        OSMRoot.OutputPath = folder.Str();
    }
    WorkFolder folder;
};

} // namespace

// The second AllocateWorkingCopy keeps both the raised Changes flag and the hand-set count of 7,
// which shows it neither allocates again nor copies the live buffer again; only the first call
// clears Changes.
TEST_F(WorkingCopy, AllocatesOnceAndCopiesTakeTheLiveBuffer) {
    Store({Reading(14, 0, "140"), Reading(13, 0, "130")});
    History::Changes = true;
    AllocateWorkingCopy();
    ASSERT_TRUE(History::OHist);
    EXPECT_TRUE(History::Initialized);
    EXPECT_FALSE(History::Changes);
    History::Changes = true;
    History::OHist->EntryCnt = 7;
    AllocateWorkingCopy(); // a copy exists: nothing
    EXPECT_TRUE(History::Changes);
    EXPECT_EQ(History::OHist->EntryCnt, 7);

    // CopyLiveOver takes the count, the readings and the index fields from the location's live
    // buffer: the count becomes 2, reading 2 is the 13:00 one with "130", and IdxTE is vTe again.
    CopyLiveOver(1);
    EXPECT_EQ(History::OHist->EntryCnt, 2);
    EXPECT_EQ(History::OHist->Readings[2].Temp, "130");
    EXPECT_EQ(History::OHist->IdxTE, vTe);
    // SetUp adds only location 1, so location 2 gives a history with no readings.
    CopyLiveOver(2); // no such location: an empty history
    EXPECT_EQ(History::OHist->EntryCnt, 0);
}

TEST_F(WorkingCopy, AFolderInTheFilesPlaceRefusesTheSaveWithTheStatusLinesCause) {
    for (const char* name : {"dalmir.ini", "history.txt"}) {
        const std::filesystem::path blocked = std::filesystem::path(name) / "blocked";
        // The folder gets a subfolder so that it is not empty.
        std::filesystem::create_directories(blocked);
        EXPECT_EQ(SaveRefusal(), "Nothing was saved: " + std::string(name) +
                                     " is a folder: move it away, then save again. The "
                                     "corrections are still here, unsaved.");
        // remove_all is used because std::filesystem::remove fails on a folder that is not empty.
        std::filesystem::remove_all(name);
        EXPECT_EQ(SaveRefusal(), "");
    }
    OSMRoot.UseHistory = false; // a history that is not written stands in no save's way
    std::filesystem::create_directories("history.txt");
    EXPECT_EQ(SaveRefusal(), "");
}

TEST_F(WorkingCopy, ThisLocStaysWithinTheProfilesLocations) {
    // The fixture's profile holds only location 1, so 3 and 0 both fall back to 1, and 1 stays as
    // it is.
    for (auto [before, after] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{0, 1}}) {
        History::ThisLoc = static_cast<uint8_t>(before);
        KeepThisLocInProfile();
        EXPECT_EQ(History::ThisLoc, after) << before;
    }
}

TEST(ReadingCounts, ACountOutsideTheBufferIsKeptToIt) {
    OSMHistoryBuffType h;
    // EntryCnt is held to the range 0 to 1500: -3 gives 0, 1600 gives 1500, and counts inside the
    // range are returned unchanged.
    for (auto [count, held] : {std::pair{0, 0}, std::pair{-3, 0}, std::pair{12, 12},
                               std::pair{1500, 1500}, std::pair{1600, 1500}}) {
        h.EntryCnt = static_cast<int16_t>(count);
        EXPECT_EQ(ReadingCount(h), held) << count;
    }
}

// The copy's edited reading 2 replaces the live one, the change marks are cleared in both the copy
// and the live buffer, and both files are written out again.
TEST_F(WorkingCopy, SaveClearsTheMarksReplacesTheLiveBufferAndRewritesBothFiles) {
    Store({Reading(14, 0, "140"), Reading(13, 0, "130")});
    AllocateWorkingCopy();
    CopyLiveOver(1);
    History::OHist->Readings[2].Temp = "135";
    History::OHist->Readings[2].Changed = true;
    History::OHist->Changed = true;
    History::Changes = true;

    ASSERT_TRUE(SaveWorkingCopy(1));
    EXPECT_FALSE(History::Changes);
    EXPECT_FALSE(History::OHist->Changed);
    EXPECT_FALSE(History::OHist->Readings[2].Changed);
    EXPECT_EQ(Live().Readings[2].Temp, "135");
    EXPECT_FALSE(Live().Readings[2].Changed);
    EXPECT_TRUE(folder.Exists("dalmir.ini"));
    const std::string history = folder.Read("history.txt");
    // The expected line gives the file's field order: time, Temp, BP, DP, RH, WV, WB, HX, WC, PR,
    // PRU, then Sun ("0") before Sky.
    EXPECT_NE(history.find("2019-05-04@13:00,135,1013,140,50,20,270,nil,nil,125,m,0,Cloudy, Rain"),
              std::string::npos)
        << history;
}

TEST_F(WorkingCopy, AFileThatCouldNotBeReadAtStartRefusesTheSave) {
    EXPECT_EQ(SaveRefusal(), "");
    for (const char* kept : {"dalmir.ini", "history.txt"}) {
        folder.Write(kept, "what the user wrote\n");
        // The mark is set and lifted with the same "./" form of the path.
        KeepFromRewrite(std::string("./") + kept);
        const std::string refusal = SaveRefusal();
        EXPECT_NE(refusal.find(kept), std::string::npos) << refusal;
        // WriteOSMProfile itself returns false while a file is marked, so the user's text stays
        // even without the SaveRefusal check.
        EXPECT_FALSE(WriteOSMProfile()) << "the writer itself refuses too";
        EXPECT_EQ(folder.Read(kept), "what the user wrote\n");
        AllowRewrite(std::string("./") + kept);
        EXPECT_EQ(SaveRefusal(), "");
    }
    OSMRoot.UseHistory = false; // a history that is not written is no reason to refuse
    KeepFromRewrite("./history.txt");
    EXPECT_EQ(SaveRefusal(), "");
    AllowRewrite("./history.txt");
}
