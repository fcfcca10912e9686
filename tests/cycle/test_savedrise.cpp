// A differential value's rise when its picture is read again after its line was saved (the
// settings put right, then the navigator's close rescans it), and when a window's Save rewrites
// the profile while the readings of a picture scanned while held still wait.
#include "e2efixture.h"
#include "editors/gsettings2logic.h"
#include "editors/positionmoves.h"
#include "history/historycopy.h"
#include "model/ocrxfer.h"
#include "model/validmap.h"
#include "model/zqmutils.h"
#include "shared/workfolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

// The navigator's working copy of the live tree as the Settings button makes it; Edit does
// what the user does in the settings windows, then the navigator's Save.
void SaveInTheNavigator(const std::string& folder, const std::function<void(OSMRootType&)>& Edit) {
    OSMRootType navigator;
    InitOSMRoot(navigator, true);
    XferOSM(OSMRoot, navigator, true);
    if (Edit) Edit(navigator);
    EXPECT_EQ(SaveNavigatorCopy(navigator, OSMRoot, folder).Outcome, NavigatorSave::Saved);
    ReleaseOSMRoot(navigator);
}

// The last reading the profile file carries for the one differential value of the tests.
std::string WrittenLastValue(const ScratchFolder& dir) {
    const std::string profile = ReadText(dir / "dalmir.ini");
    const std::size_t at = profile.find("LastValue ");
    if (at == std::string::npos) return "none";
    return profile.substr(at, profile.find('\n', at) - at);
}

// ---------------------------------------------------------------- a rescan of a saved picture

// The settings wrong when the 08:05 picture was read, and put right after its line was saved.
struct WrongSettings {
    const char* Name;
    double Gauge;          // what the gauge shows from 08:05 on; 08:00 shows 1.2
    bool MapLacksTheDigit; // the tenths' valid map lacks the "5": mended in the valid map editor
    int CameraShift;       // pixels the camera was knocked to the right before 08:05: the
                           // global adjuster moves the layout after it
    const char* Rise;      // the rise from 1.2, tenfold, as the 08:10 line is to carry it
    const char* Written;   // the last reading the profile carries after 08:10
};

const WrongSettings Wrong[] = {
    {"TheValidMapLacksThePattern", 1.5, true, 0, "3", "1.5"},
    {"TheCameraWasKnocked", 1.7, false, 20, "5", "1.7"},
};

// Beach's rain gauge is the console's temperature display, which has tenths, read as the
// differential value Pr-B; the fixture's wind speed is a plain WS-B here.
class RescanOfASavedPicture : public CycleE2E, public ::testing::WithParamInterface<WrongSettings> {
protected:
    void BuildProfile() override {
        CycleE2E::BuildProfile();
        OSMLocationType& beach = OSMRoot.OSMLocations[2];
        beach.OSMValues[4].Diff_On = false;
        beach.OSMValues[4].Name = "WS-B";
        beach.OSMValues[1].Name = "Pr-B";
        beach.OSMValues[1].Diff_On = true;
        beach.OutputDefinition = "%Time% %Pr-B%";
        if (GetParam().MapLacksTheDigit) {
            ASSERT_TRUE(LoadOSMValidMap(Tenths(OSMRoot), "125=0,96=1,55=2,103=3,106=4,95=6,97=7,"
                                                         "127=8,111=9"));
        }
    }
    static OSMCharacterType& Tenths(OSMRootType& root) {
        return root.OSMLocations[2].OSMValues[1].OSMChars[TeTenths + 1];
    }
    void DropGauge(const std::string& stamp, double gauge, int shift) {
        const std::vector<camsim::CharCell> cells = camsim::demo::Cells(Temperature(gauge));
        camsim::ConsoleLook look;
        look.ShiftX = shift;
        const std::string path = dir / ("in/" + camsim::PictureName(stamp, "EST"));
        ASSERT_TRUE(SaveJpegFile(camsim::DrawConsole(cells, look), path).Ok);
    }
    const OSMValueType& PrB() { return OSMRoot.OSMLocations[2].OSMValues[1]; }
};

TEST_P(RescanOfASavedPicture, TheNextSavedLineCarriesTheRiseTheRescanShowed) {
    const WrongSettings& c = GetParam();
    StoreAndLoadProfile();
    DropGauge("20190504_080000", 1.2, 0);
    Tick();
    DropGauge("20190504_080500", c.Gauge, c.CameraShift);
    Tick();
    ASSERT_EQ(Out("out/beach.txt"), "08:00 12\n08:05 nil\n") << "the rise is in no line yet";

    // The Settings button holds the cycle; the user puts the settings right and saves them, and
    // the navigator's close reads the picture again.
    Hold = true;
    SaveInTheNavigator(dir.Str(), [&](OSMRootType& navigator) {
        if (c.MapLacksTheDigit) {
            ASSERT_TRUE(LoadOSMValidMap(Tenths(navigator), camsim::demo::DigitMap));
        }
        if (c.CameraShift != 0) {
            OSMRootType adjusted;
            InitOSMRoot(adjusted, true);
            XferOSM(navigator, adjusted, true);
            adjusted.XO = static_cast<int16_t>(c.CameraShift);
            ASSERT_TRUE(SaveGlobalOffset(adjusted, navigator));
            ReleaseOSMRoot(adjusted);
        }
    });
    cycle.ScanOSMData();
    EXPECT_EQ(PrB().SValue.str(), c.Rise) << "the rescan shows the picture's rise";
    EXPECT_EQ(PrB().Diff_Last, 1.2) << "where the save left it";
    EXPECT_EQ(CurrentExtraSky, "Rain") << "the rise starts it, as the first scan did not";
    EXPECT_FALSE(cycle.HeldScanWaiting());
    Hold = false;

    DropGauge("20190504_081000", c.Gauge, c.CameraShift);
    Tick();
    EXPECT_EQ(Out("out/beach.txt"), std::string("08:00 12\n08:05 nil\n08:10 ") + c.Rise + "\n");
    EXPECT_EQ(WrittenLastValue(dir), std::string("LastValue ") + c.Written);
}

INSTANTIATE_TEST_SUITE_P(SettingsPutRight, RescanOfASavedPicture, ::testing::ValuesIn(Wrong),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- a window's Save while held

enum class WindowSave { Navigator, History };

// Beach's Pr-B reads the wind speed field as a differential value.
class SaveWhileHeld : public CycleE2E, public ::testing::WithParamInterface<WindowSave> {
protected:
    void SetUp() override {
        CycleE2E::SetUp();
        // What the main window puts in for the windows' Saves.
        SetLiveProfileWriter([this](OSMRootType& Root, const std::string& Folder) {
            return cycle.WriteProfileAsSaved(Root, Folder);
        });
    }
    void TearDown() override {
        SetLiveProfileWriter({});
        CycleE2E::TearDown();
    }
    void BuildProfile() override {
        CycleE2E::BuildProfile();
        OSMRoot.UseHistory = true;
        OSMRoot.OSMLocations[2].OutputDefinition = "%Time% %Pr-B%";
    }
    static camsim::demo::Readings Wind(int speed) {
        camsim::demo::Readings r;
        r.WindSpeed = speed;
        return r;
    }
    // 13:20 rises 5 from the profile's 0 and is saved; 13:24, at 8, is scanned by Release One
    // and waits; then the window's Save rewrites the profile.
    void HeldRiseThenTheWindowsSave() {
        StoreAndLoadProfile();
        Drop("20190504_132000", "EST", Wind(5));
        Tick();
        Hold = true;
        Drop("20190504_132400", "EST", Wind(8));
        cycle.ReleaseOne();
        ASSERT_TRUE(cycle.HeldScanWaiting());
        switch (GetParam()) {
        case WindowSave::Navigator:
            SaveInTheNavigator(dir.Str(), {});
            cycle.ScanOSMData(); // the navigator's close
            break;
        case WindowSave::History: {
            // A reading opened in the reading editor, then Save.
            const CurrentFolder here(dir.Path());
            AllocateWorkingCopy();
            CopyLiveOver(2);
            History::Changes = true;
            EXPECT_TRUE(SaveWorkingCopy(2));
            ReleaseWorkingCopy();
            break;
        }
        }
        ASSERT_TRUE(cycle.HeldScanWaiting());
    }
    const OSMValueType& PrB() { return OSMRoot.OSMLocations[2].OSMValues[4]; }
};

TEST_P(SaveWhileHeld, APowerCutBeforeTheHeldPictureIsSavedReadsItAgainWithItsRise) {
    HeldRiseThenTheWindowsSave();
    EXPECT_EQ(WrittenLastValue(dir), "LastValue 5.0") << "the last saved picture's";
    EXPECT_EQ(PrB().Diff_Last, 8.0) << "the live tree keeps the held picture's";

    // The picture waiting to be saved is among the files.
    TickAfterAPowerCut();
    EXPECT_EQ(Out("out/beach.txt"), "13:20 50\n13:24 30\n");
    EXPECT_EQ(WrittenLastValue(dir), "LastValue 8.0");
}

// Guard: the live tree's last reading is the one the held picture's save writes and the next
// picture rises from.
TEST_P(SaveWhileHeld, TheHeldPictureSavedAfterTheWindowsSaveKeepsItsRise) {
    HeldRiseThenTheWindowsSave();
    cycle.ReleaseOne();
    EXPECT_EQ(Out("out/beach.txt"), "13:20 50\n13:24 30\n");
    EXPECT_EQ(WrittenLastValue(dir), "LastValue 8.0");
    Drop("20190504_132900", "EST", Wind(10));
    cycle.ReleaseOne();
    cycle.ReleaseOne();
    EXPECT_EQ(Out("out/beach.txt"), "13:20 50\n13:24 30\n13:29 20\n");
}

INSTANTIATE_TEST_SUITE_P(Windows, SaveWhileHeld,
                         ::testing::Values(WindowSave::Navigator, WindowSave::History),
                         [](const auto& info) {
                             return info.param == WindowSave::Navigator ? "Navigator" : "History";
                         });

} // namespace
