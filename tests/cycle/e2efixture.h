#pragma once
// The whole cycle in a temporary folder: a profile of two locations that both
// read the simulated demo console, pictures drawn by the camera simulator and
// dropped into the input folder, a clock the test moves, and a fake window.
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "camsim/simprofile.h"
#include "cycle/readingcycle.h"
#include "fakewindow.h"
#include "model/jpegio.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "support/logger.h"
#include "support/zefdatetime.h"
#include "treebuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace cycletest {

// Index of the first cell of each demo field in camsim::demo::Cells().
enum DemoCell {
    TeSign = 0,
    TeTens = 1,
    TeUnits = 2,
    TeTenths = 4,
    RHFirst = 5,
    BPFirst = 8,
    WSFirst = 14,
    WBFirst = 17
};

// Readings of the demo console with only the temperature set.
inline camsim::demo::Readings Temperature(double te) {
    camsim::demo::Readings r;
    r.Temperature = te;
    return r;
}

// Readings of the demo console whose wind speed, Beach's rain gauge Pr-B, shows `gauge`.
inline camsim::demo::Readings Gauge(int gauge) {
    camsim::demo::Readings r;
    r.WindSpeed = gauge;
    return r;
}

class CycleE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLiveState();
        ResetLogger();
        Attach(dir / "debug.txt", false);
        SetDebugLevel(0);
        for (const char* sub : {"in", "out", "sky"})
            std::filesystem::create_directories(dir.Path() / sub);
        window.LocNoSource = &cycle.LocNo;
        BuildProfile();
    }
    void TearDown() override {
        Detach();
        ResetLogger();
    }

    // Home reads the console; Beach reads it too, with its wind speed as a
    // differential value, and carries the computed and copied values.
    virtual void BuildProfile() {
        OSMRoot.InputPath = "in";
        OSMRoot.OutputPath = "out";
        OSMRoot.SkyPath = "sky";
        OSMRoot.LocationsCnt = 2;
        camsim::FillDemoLocation(OSMRoot, 1, "Home", 50);
        camsim::FillDemoLocation(OSMRoot, 2, "Beach", 50);
        OSMLocationType& home = OSMRoot.OSMLocations[1];
        for (int v = 1; v <= home.ValuesCnt; ++v)
            home.OSMValues[v].Track = true;
        home.OSMValues[1].Mul10 = true; // Te-H
        home.OSMValues[3].Mul10 = true; // BP-H
        // A copy of a value that is scanned later: it carries the previous picture's.
        OSMValueType& prev = AddValue(1, "Cp-H");
        prev.CopyFrom = "Te-B";
        home.OutputFileName = "home_%sDate%.txt";
        home.OutputDefinition = "%Date% %Time%,%Te-H%,%RH-H%,%BP-H%,%WS-H%,%WB-H%,%Cp-H%,%Obs-B%";

        OSMLocationType& beach = OSMRoot.OSMLocations[2];
        beach.OSMValues[4].Diff_On = true; // WS-B
        beach.OSMValues[4].Name = "Pr-B";
        OSMValueType& dp = AddValue(2, "DP-B");
        dp.Formula = "CalcDewPoint(Te-H,RH-H)"; // values scanned earlier in this picture
        dp.Mul10 = true;
        OSMValueType& obs = AddValue(2, "Obs-B");
        obs.Sky = true;
        obs.ExtraSky = true;
        beach.OutputFileName = "beach.txt";
        beach.OutputDefinition = "%sDate%%sTime%,%Te-B%,%DP-B%,%Pr-B%,%PrU-B%";
    }

    // Writes the tree as the profile of the folder and reads it back, so the
    // cycle runs on what the profile file holds. The file keeps a valid map as
    // its definition text, so every character gets one from its entries.
    void StoreAndLoadProfile() {
        camsim::DefineValidMapsFromEntries(OSMRoot);
        ASSERT_TRUE(WriteOSMProfile(OSMRoot, dir.Str()));
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        const ProfileLoadResult r = LoadOSMProfileNew(dir / "dalmir.ini");
        ASSERT_TRUE(r.Ok()) << r.Message;
    }

    // What the Reload button does to the tree: released, reset and read again from the file.
    void ReloadProfile() {
        cycle.PuntOSMData();
        InitOSMRoot(OSMRoot, true);
        const ProfileLoadResult r = LoadOSMProfileNew(dir / "dalmir.ini");
        ASSERT_TRUE(r.Ok()) << r.Message;
    }

    // The machine loses power, held or not: the next start has only the files. One tick of
    // the cycle it starts.
    void TickAfterAPowerCut() {
        Hold = false;
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        ASSERT_TRUE(LoadOSMProfileNew(dir / "dalmir.ini").Ok());
        FakeWindow nextWindow;
        ReadingCycle next{nextWindow, [this] { return now; }, [] {}, dir.Str()};
        nextWindow.LocNoSource = &next.LocNo;
        next.Timer1Timer();
    }

    // Draws the console for the readings, lets the test change the cells, and
    // drops the picture into the input folder under the camera's name.
    std::string Drop(const std::string& stamp, const std::string& zone,
                     const camsim::demo::Readings& r = {},
                     const std::function<void(std::vector<camsim::CharCell>&)>& tweak = {}) {
        std::vector<camsim::CharCell> cells = camsim::demo::Cells(r);
        EXPECT_FALSE(cells.empty());
        if (tweak) tweak(cells);
        const Picture p = camsim::DrawConsole(cells, camsim::ConsoleLook{});
        const std::string path = dir / ("in/" + camsim::PictureName(stamp, zone));
        EXPECT_TRUE(SaveJpegFile(p, path).Ok);
        return path;
    }

    // One timer tick, one clock second after the last.
    void Tick() {
        NextSecond();
        cycle.Timer1Timer();
    }
    void NextSecond() {
        ++now.Second;
        if (now.Second == 60) {
            now.Second = 0;
            ++now.Minute;
        }
    }

    std::string Out(const std::string& name) { return ReadText(dir / name); }
    std::string Log() { return ReadText(dir / "debug.txt"); }
    std::vector<std::string> InputFiles() { return dir.Names("in"); }

    ScratchFolder dir;
    FakeWindow window;
    LocalDateTime now{2019, 5, 4, 13, 30, 0, 0};
    int pauses = 0;
    // What happens in the input folder while the cycle pauses after its picture search.
    std::function<void()> duringPause;
    ReadingCycle cycle{window, [this] { return now; },
                       [this] {
                           ++pauses;
                           if (duringPause) duringPause();
                       },
                       dir.Str()};
};

} // namespace cycletest
