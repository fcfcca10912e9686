#include "model/picture.h"
#include "scanfixture.h"

#include <gtest/gtest.h>

using namespace cycletest;

namespace {

using LocationScan = ScanTest;

// What one scan of location A leaves behind, whether the cycle step's scan or
// the rescan made it.
struct ScanOutcome {
    int imageScans, goodImages, badImages, dataScans;
    bool goodImage, errorCorrection, ecGlobal, badGlobal;
};

enum class Content { NoValues, GoodValue, CorrectedValue, FailedTrackedValue };

void Fill(Content content, uint8_t L) {
    if (content == Content::NoValues) return;
    OSMValueType& v = AddValue(L, "Te-A");
    v.Track = true;
    ShowText(v, content == Content::FailedTrackedValue ? "?" : "8");
    if (content == Content::CorrectedValue) {
        // A tolerated variant after the normal pattern of "8".
        OSMCharacterType& ch = v.OSMChars[1];
        ch.ValidCnt = 2;
        ch.OSMValidMaps[1] = OSMValidMapType{5, "8"};
        ch.OSMValidMaps[2] = OSMValidMapType{0, "8"};
        OSMRoot.OSMLocations[L].ShowEC = true;
    }
}

TEST_F(LocationScan, CountsAndFlagsOfTheScanAndTheRescan) {
    struct Case {
        Content content;
        bool rescan;
        ScanOutcome expected;
    };
    const Case cases[] = {
        // A location with no values counts an image scan and a good image, nothing else.
        {Content::NoValues, false, {1, 1, 0, 0, true, false, false, false}},
        {Content::GoodValue, false, {1, 1, 0, 1, true, false, false, false}},
        // Error correction only marks the picture and the location: still a good image.
        {Content::CorrectedValue, false, {1, 1, 0, 1, true, true, true, false}},
        {Content::FailedTrackedValue, false, {1, 0, 1, 1, true, false, false, true}},
        // The rescan counts the same way but never touches GoodImage, and it only
        // ever sets the location's error-correction flag (it starts out set here).
        {Content::NoValues, true, {1, 1, 0, 0, false, true, false, false}},
        {Content::CorrectedValue, true, {1, 1, 0, 1, false, true, true, false}},
        {Content::FailedTrackedValue, true, {1, 0, 1, 1, false, true, false, true}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        ResetLiveState();
        A = AddLocation("Airport");
        Fill(c.content, A);
        Img = Jpg = MakePicture(10, 10);
        InMem = true;
        OSMLocationType& loc = OSMRoot.OSMLocations[A];
        loc.ErrorCorrection = true;
        MasterStats[A].TodayStats.GoodImage = false;
        // Flags left over from an earlier picture must not leak into this one.
        cycle.ECGlobal = cycle.BadGlobal = true;
        if (c.rescan) {
            cycle.ScanOSMData();
        } else {
            cycle.ResetInfoVars();
            cycle.ScanOSMLoc(A);
        }
        for (const StatsType& s : {Today(), MasterStats[A].RunStats}) {
            EXPECT_EQ(s.ImageScans, c.expected.imageScans);
            EXPECT_EQ(s.GoodImages, c.expected.goodImages);
            EXPECT_EQ(s.BadImages, c.expected.badImages);
            EXPECT_EQ(s.DataScans, c.expected.dataScans);
        }
        EXPECT_EQ(Today().GoodImage, c.expected.goodImage);
        EXPECT_EQ(loc.ErrorCorrection, c.expected.errorCorrection);
        EXPECT_EQ(cycle.ECGlobal, c.expected.ecGlobal);
        EXPECT_EQ(cycle.BadGlobal, c.expected.badGlobal);
        EXPECT_FALSE(cycle.ECLoc);
        EXPECT_FALSE(cycle.BadLoc);
    }
}

TEST_F(LocationScan, TheWorstLocationColoursThePicture) {
    Fill(Content::CorrectedValue, A);
    const uint8_t B = AddLocation("Beach");
    ShowText(AddValue(B, "Te-B"), "1");
    ScanPicture();
    EXPECT_EQ(cycle.ScanStatusColour(), Colours::Fuchsia);
    EXPECT_FALSE(OSMRoot.OSMLocations[B].ErrorCorrection);

    OSMValueType& bad = AddValue(B, "RH-B");
    bad.Track = true;
    ShowText(bad, "?");
    ScanPicture();
    EXPECT_EQ(cycle.ScanStatusColour(), Colours::Red) << "bad wins over error correction";
    EXPECT_EQ(MasterStats[A].TodayStats.GoodImages, 2);
    EXPECT_EQ(MasterStats[B].TodayStats.BadImages, 1);
}

TEST_F(LocationScan, RescanRedrawsThePictureAndLeavesTheCycleState) {
    Img = MakePicture(10, 10, Rgb{200, 200, 200});
    Jpg = MakePicture(10, 10, Rgb{1, 2, 3}); // overlays of the last scan
    InMem = true;
    cycle.FirstScan = true;
    ShowText(AddValue(A, "Te-A"), "4");
    cycle.ScanOSMData();
    EXPECT_EQ(Jpg.RGB, Img.RGB) << "the overlays are gone, no status square is painted";
    EXPECT_EQ(window.PicturesShown, 1);
    EXPECT_EQ(window.ReadingsShown, 1);
    EXPECT_EQ(window.StatusBoxPaints, 0);
    EXPECT_TRUE(cycle.FirstScan);
    EXPECT_EQ(Val(1).SValue.str(), "4");
}

TEST_F(LocationScan, RescanWithoutLocationsOnlyRedrawsThePicture) {
    OSMRoot.LocationsCnt = 0;
    Img = MakePicture(10, 10, Rgb{200, 200, 200});
    Jpg = MakePicture(10, 10, Rgb{1, 2, 3});
    InMem = true;
    cycle.BadGlobal = true;
    cycle.ScanOSMData();
    EXPECT_EQ(Jpg.RGB, Img.RGB);
    EXPECT_EQ(window.PicturesShown, 1);
    EXPECT_EQ(window.ReadingsShown, 0);
    EXPECT_EQ(Today().ImageScans, 0);
    EXPECT_TRUE(cycle.BadGlobal) << "nothing was scanned, so nothing was reset";
}

} // namespace
