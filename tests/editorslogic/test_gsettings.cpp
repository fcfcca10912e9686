// The global settings window's rules: each box's check, Gather, and the carry-down of a changed
// default into the values, characters and segments that still held the old one.
#include "editors/gsettingslogic.h"
#include "editors/numberparse.h"
#include "shared/scratchfolder.h"
#include "treefixture.h"

#include <gtest/gtest.h>

using namespace editorstest;

// Each row leaves one number box and gives its rule, the typed text and the stored value. It then
// gives what the box shows, whether the window is marked changed, and what is stored at once.
// Refused text, whether out of range, empty or not a number, puts the stored value back without a
// change. The exception is the slant, log level and sunshine boxes, where emptying stores 0. As
// tested, the threshold takes up to 200, the gap up to 255, the width from 0, the slant up to 20,
// the log level up to 5 and sunshine up to 99.
TEST(GlobalBoxes, NumberBoxesAcceptTheirRangeAndPutBackTheRest) {
    struct Case {
        const char* box;
        NumberBoxRule rule;
        const char* text;
        int stored;
        const char* shown;
        bool changes;
        int storeNow; // -1: nothing stored at once
    };
    const Case cases[] = {
        // The threshold takes up to 200 whatever its label says, and marks the window changed
        // even when left unchanged.
        {"threshold", DefThreshRule, "150", 40, "150", true, -1},
        {"threshold", DefThreshRule, "200", 40, "200", true, -1},
        {"threshold", DefThreshRule, "40", 40, "40", true, -1},
        {"threshold", DefThreshRule, "201", 40, "40", false, -1},
        {"threshold", DefThreshRule, "", 40, "40", false, -1},
        {"threshold", DefThreshRule, "4x", 40, "40", false, -1},
        {"segment offset", SegOffsRule, "255", 2, "255", true, -1},
        {"segment offset", SegOffsRule, "256", 2, "2", false, -1},
        {"segment width", SegWidthRule, "0", 3, "0", true, -1},
        {"segment width", SegWidthRule, "-1", 3, "3", false, -1},
        // Slant and log level mark changes only for another number; emptied, they become 0 at
        // once.
        {"slant", GSlantRule, "20", 3, "20", true, -1},
        {"slant", GSlantRule, "3", 3, "3", false, -1},
        {"slant", GSlantRule, "21", 3, "3", false, -1},
        {"slant", GSlantRule, "", 3, "0", true, 0},
        {"slant", GSlantRule, "", 0, "0", false, 0},
        {"slant", GSlantRule, "x", -3, "-3", false, -1},
        {"log level", DebugLevelRule, "5", 2, "5", true, -1},
        {"log level", DebugLevelRule, "6", 2, "2", false, -1},
        {"log level", DebugLevelRule, "", 2, "0", true, 0},
        // Sunshine minutes are stored as soon as they are accepted.
        {"sunshine", SunshineRule, "99", 10, "99", true, 99},
        {"sunshine", SunshineRule, "10", 10, "10", false, -1},
        {"sunshine", SunshineRule, "100", 10, "10", false, -1},
        {"sunshine", SunshineRule, "", 10, "0", true, 0},
    };
    for (const Case& c : cases) {
        const BoxExit exit = LeaveNumberBox(c.rule, c.text, c.stored);
        // The message names the box, the text and the stored value, since several rows share one
        // box.
        const std::string what =
            std::string(c.box) + " '" + c.text + "' over " + std::to_string(c.stored);
        EXPECT_EQ(exit.BoxText, c.shown) << what;
        EXPECT_EQ(exit.SetChanges, c.changes) << what;
        EXPECT_EQ(exit.StoreNow.value_or(-1), c.storeNow) << what;
    }
}

TEST(GlobalBoxes, WholeNumbersAreDigitsOnly) {
    // Only plain digits count. Leading zeros are fine, but spaces, a sign (even on zero), an
    // exponent, a twenty-digit number and a non-ASCII character are all refused.
    EXPECT_EQ(WholeNumberIn("007", 0, 10).value_or(-1), 7);
    for (const char* text : {"", " 7", "7 ", "+7", "-0", "1e2", "99999999999999999999", "٣"})
        EXPECT_FALSE(WholeNumberIn(text, 0, 1000)) << text;
}

TEST(GlobalBoxes, WGetPathTakesOnlyAnExistingFolder) {
    ScratchFolder folder;
    folder.Write("file.txt", "x");
    // The first argument is the typed path, the second the stored one. An existing folder is taken
    // and marks a change. A missing path or a path to a file puts the stored ./ back. An emptied
    // box stays empty without a change.
    const BoxExit existing = LeaveWGetPathBox(folder.Str(), "./");
    EXPECT_EQ(existing.BoxText, folder.Str());
    EXPECT_TRUE(existing.SetChanges);
    const BoxExit missing = LeaveWGetPathBox(folder.File("nowhere"), "./");
    EXPECT_EQ(missing.BoxText, "./");
    EXPECT_FALSE(missing.SetChanges);
    EXPECT_EQ(LeaveWGetPathBox(folder.File("file.txt"), "./").BoxText, "./");
    const BoxExit emptied = LeaveWGetPathBox("", "./");
    EXPECT_EQ(emptied.BoxText, "");
    EXPECT_FALSE(emptied.SetChanges);
}

TEST(GlobalBoxes, GatherTakesTheBoxesAndKeepsNumbersThatDoNotConvert) {
    auto root = FreshTree();
    root->DefaultThresh = 40;
    root->Slant = -3;
    root->SegOffs = 2;
    root->ReportURL = "http://example.org";
    root->WGetResultPath = "/tmp/";
    // BoxesOf turns the tree into box text: the slant as -3, and LogAnnounce, left as FreshTree
    // made it, as Yes.
    GlobalBoxes B = BoxesOf(*root);
    EXPECT_EQ(B.WGetPath, "/tmp/");
    EXPECT_EQ(B.GSlant, "-3");
    EXPECT_EQ(B.LogAnnounce, "Yes");
    B.DefThresh = "150";
    B.SegOffs = "abc";  // not a number: the stored offset stays
    B.SegWidth = "300"; // more than the field holds: stays
    B.WebURL = "";
    B.WGetPath = "";
    B.LogAnnounce = "No";
    B.SaveGood = "yes"; // only "Yes" is true
    B.UseHist = "Yes";
    B.NullObservation = std::string(300, 'n');
    // Gather takes each box that converts: 150 for the threshold, the emptied URL, No and
    // lowercase yes as false, and Yes as true. The offset abc and width 300 leave 2 and
    // FreshTree's 3. The empty path box leaves /tmp/. The 300-character null observation is cut to
    // 255.
    Gather(B, *root);
    EXPECT_EQ(root->DefaultThresh, 150);
    EXPECT_EQ(root->Slant, -3);
    EXPECT_EQ(root->SegOffs, 2);
    EXPECT_EQ(root->SegWidth, 3);
    EXPECT_EQ(root->ReportURL, "");
    EXPECT_EQ(root->WGetResultPath, "/tmp/"); // an empty box is no folder
    EXPECT_FALSE(root->LogAnnounce);
    EXPECT_FALSE(root->SaveGood);
    EXPECT_TRUE(root->UseHistory);
    EXPECT_EQ(root->NullObservation.size(), 255u);
}

TEST(GlobalBoxes, OnlyAFolderInTheWGetBoxReplacesTheStoredPath) {
    struct Case {
        const char* url;
        const char* box;
        const char* stored;
    };
    // Whatever the URL, the stored path changes only when the box names a folder; an empty box
    // leaves ./ in place.
    for (const Case c :
         {Case{"", "", "./"}, Case{"http://example.org", "", "./"}, Case{"", "/tmp/", "/tmp/"},
          Case{"http://example.org", "/tmp/", "/tmp/"}}) {
        auto root = FreshTree();
        root->WGetResultPath = "./";
        GlobalBoxes B = BoxesOf(*root);
        B.WebURL = c.url;
        B.WGetPath = c.box;
        Gather(B, *root);
        EXPECT_EQ(root->WGetResultPath, c.stored) << c.url << " / " << c.box;
    }
}

TEST(GlobalBoxes, AnEmptyUrlShowsNoWGetPath) {
    auto root = FreshTree();
    root->WGetResultPath = "/tmp/";
    // With the URL as FreshTree leaves it, the stored /tmp/ is not shown in the box; the count
    // text is built even for zero locations.
    EXPECT_EQ(BoxesOf(*root).WGetPath, "");
    EXPECT_EQ(LocationsDefinedText(0), "0 Locations Defined");
}

namespace {

// Location 1 holds a value at the old default (40) and one at 45; each has a plain character
// of 7 segments, a plain one of 8 and a weighted one of 3, every threshold at 40.
struct CarryTree {
    // old stands for the tree before the window's edits and neu for the edited one. The
    // constructor builds both alike, then gives neu the new default threshold of 50.
    std::unique_ptr<OSMRootType> old = FreshTree();
    std::unique_ptr<OSMRootType> neu = FreshTree();

    CarryTree() {
        for (OSMRootType* R : {old.get(), neu.get()}) {
            R->DefaultThresh = 40;
            R->Slant = 3;
            R->SegOffs = 2;
            R->SegWidth = 5;
            OSMLocationType& loc = AddLocation(*R, "Alpha");
            for (int threshold : {40, 45}) {
                OSMValueType& v = AddValue(loc, "V-A");
                v.Thresh = static_cast<uint8_t>(threshold);
                v.Slant = 3;
                v.SegOffs = 2;
                v.SegWidth = 5;
                // Each value gets three characters. Every segment slot starts at 40, including
                // slot 0 and those past the count, so the test can see which slots a carry-down
                // reaches.
                for (auto [weighted, count] : {std::pair{false, 7}, {false, 8}, {true, 3}}) {
                    OSMCharacterType& c = AddChar(v);
                    c.Weighted = weighted;
                    c.SegCnt = static_cast<uint8_t>(count);
                    c.Thresh = 40;
                    c.Slant = 3;
                    c.SegOffs = 2;
                    c.SegWidth = 5;
                    for (OSMSegmentType& s : c.OSMSegments)
                        s.SegThresh = 40;
                }
            }
        }
        neu->DefaultThresh = 50;
    }
    // Character c of value v in neu's location 1, the tree the carry-down writes.
    const OSMCharacterType& Char(int v, int c) const {
        return neu->OSMLocations[1].OSMValues[v].OSMChars[c];
    }
};

} // namespace

TEST(CarryDown, ANewThresholdReachesWhatHeldTheOldOneAndStopsAtAValueThatDidNot) {
    CarryTree t;
    // Value 1 held the old default 40 and takes 50, and so do its characters. Value 2 at 45 keeps
    // 45, and its characters stay at 40 although they held the old default: the carry-down stops
    // at a value that did not.
    CarryDownDefaults(*t.old, *t.neu);
    const OSMLocationType& loc = t.neu->OSMLocations[1];
    EXPECT_EQ(loc.OSMValues[1].Thresh, 50);
    EXPECT_EQ(loc.OSMValues[2].Thresh, 45);
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(t.Char(1, c).Thresh, 50) << c;
        EXPECT_EQ(t.Char(2, c).Thresh, 40) << c; // below a value at 45: untouched
    }
    // The segments looked at are those each character uses.
    struct Slots {
        int c, first, last;
    };
    // Plain characters use slots 1 to their count, 7 and 8 here; the weighted character of 3 uses
    // slots 0 to 2. Only those slots of value 1 take 50, while every slot of value 2 stays 40.
    for (const Slots s : {Slots{1, 1, 7}, Slots{2, 1, 8}, Slots{3, 0, 2}}) {
        for (int slot = 0; slot <= MaxSegSlot; ++slot) {
            const bool used = slot >= s.first && slot <= s.last;
            EXPECT_EQ(t.Char(1, s.c).OSMSegments[slot].SegThresh, used ? 50 : 40)
                << "character " << s.c << " slot " << slot;
            EXPECT_EQ(t.Char(2, s.c).OSMSegments[slot].SegThresh, 40);
        }
    }
    // Unchanged defaults rewrite the same numbers.
    EXPECT_EQ(loc.OSMValues[1].Slant, 3);
    EXPECT_EQ(t.Char(1, 1).SegWidth, 5);
}

TEST(CarryDown, EachDefaultFollowsOnItsOwn) {
    CarryTree t;
    // The threshold stays 40 while the slant goes from 3 to 7 and the width from 5 to 6, so only
    // those two move; the segment gap stays 2.
    t.neu->DefaultThresh = 40;
    t.neu->Slant = 7;
    t.neu->SegWidth = 6;
    // A character whose own slant differed from the default keeps it.
    t.old->OSMLocations[1].OSMValues[1].OSMChars[2].Slant = 1;
    t.neu->OSMLocations[1].OSMValues[1].OSMChars[2].Slant = 1;
    CarryDownDefaults(*t.old, *t.neu);
    const OSMValueType& v = t.neu->OSMLocations[1].OSMValues[1];
    EXPECT_EQ(v.Slant, 7);
    EXPECT_EQ(v.SegWidth, 6);
    EXPECT_EQ(v.SegOffs, 2);
    EXPECT_EQ(t.Char(1, 1).Slant, 7);
    EXPECT_EQ(t.Char(1, 2).Slant, 1);
    EXPECT_EQ(t.Char(1, 3).SegWidth, 6);
    EXPECT_EQ(t.Char(1, 1).Thresh, 40);
}

TEST(CarryDown, ACharacterCountPastItsSlotsIsWalkedOnlyToTheLastSlot) {
    CarryTree t;
    // A count of 200 is set only in the old tree; the walk must not run past MaxSegSlot, and the
    // last slot still takes the new 50.
    t.old->OSMLocations[1].OSMValues[1].OSMChars[2].SegCnt = 200;
    EXPECT_NO_THROW(CarryDownDefaults(*t.old, *t.neu));
    EXPECT_EQ(t.Char(1, 2).OSMSegments[MaxSegSlot].SegThresh, 50);
}

TEST(GlobalSave, HandsTheWholeTreeToTheNavigatorCopy) {
    CarryTree t;
    t.neu->LocationsCnt = 2;
    t.neu->OSMLocations[2].Name = "Bravo";
    t.neu->InputPath = "/cam/";
    // neu was built with every segment at 40, so the 50 found afterwards in old's slot shows that
    // saving carries the new default down as well as copying the whole tree into old, added
    // location included.
    SaveGlobalSettings(*t.neu, *t.old);
    EXPECT_EQ(t.old->DefaultThresh, 50);
    EXPECT_EQ(t.old->InputPath, "/cam/");
    EXPECT_EQ(t.old->LocationsCnt, 2);
    EXPECT_EQ(t.old->OSMLocations[2].Name, "Bravo");
    EXPECT_EQ(t.old->OSMLocations[1].OSMValues[1].OSMChars[1].OSMSegments[1].SegThresh, 50);
}

TEST(GlobalReset, TakesTheLiveSettingsAndKeepsTheWindowsLocationCount) {
    auto live = FreshTree();
    live->DefaultThresh = 33;
    live->InputPath = "/live/";
    AddLocation(*live, "Alpha");
    auto window = FreshTree();
    window->DefaultThresh = 90;
    AddLocation(*window, "Alpha");
    AddLocation(*window, "Bravo"); // added in the locations window during this opening
    // The window takes the live default threshold and input path but keeps its second location,
    // added during this opening, and its count of 2.
    ResetGlobalSettings(*live, *window);
    EXPECT_EQ(window->DefaultThresh, 33);
    EXPECT_EQ(window->InputPath, "/live/");
    EXPECT_EQ(window->LocationsCnt, 2);
    EXPECT_EQ(window->OSMLocations[2].Name, "Bravo");
}
