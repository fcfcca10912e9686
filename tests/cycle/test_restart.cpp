// A profile must read the same pictures the same way after the cycle has
// rewritten it and the program has started again on the rewritten file. The
// profile here is written as text the way a user leaves it: automatic
// characters whose "Thresh" line equals their value's threshold, which the
// writer therefore leaves out, and with it every "SegThresh" line that equals
// the character's.
#include "e2efixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace cycletest;

namespace {

// A line the user added to one character of the demo console, after its layout.
struct CharacterLine {
    const char* Code; // field code of the value, "Te" .. "WB"
    int Position;     // the character, 1 = leftmost
    const char* Line; // as it stands in the file, without its indent
};

const char* ValidMapOf(camsim::demo::Kind kind) {
    static const std::string leading = std::string(camsim::demo::DigitMap) + ",0=$";
    switch (kind) {
    case camsim::demo::Kind::Sign:
        return "0=$,2=-";
    case camsim::demo::Kind::LeadingDigit:
        return leading.c_str();
    case camsim::demo::Kind::Digit:
        return camsim::demo::DigitMap;
    case camsim::demo::Kind::Point:
        return "0=.";
    }
    return "";
}

std::string Point(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// The demo console as a hand-written profile: the layout parameters once at the
// root, and every digit an automatic box with its control area and a
// threshold equal to the value's.
std::string ConsoleProfileText(const std::vector<CharacterLine>& extra) {
    std::string t = "V2\n"
                    "# The console in the hall, read every five minutes.\n"
                    "InputPath in\n"
                    "OutputPath out\n"
                    "SkyPath sky\n"
                    "DefaultThresh 75\n"
                    "LogDebugLevel 0\n"
                    "LogAnnounce No\n"
                    "GSlant " +
                    std::to_string(camsim::demo::Slant) +
                    "\n"
                    "SegOffs " +
                    std::to_string(camsim::demo::SegOffs) +
                    "\n"
                    "SegWidth " +
                    std::to_string(camsim::demo::SegWidth) +
                    "\n"
                    "Location Home\n"
                    "  OutputFile 'home_%sDate%.txt'\n"
                    "  Output = '%Date% %Time%,%Te-H%,%RH-H%,%BP-H%,%WS-H%,%WB-H%'\n";
    for (const camsim::demo::Field& f : camsim::demo::Fields()) {
        const std::string code = f.Code;
        t += "  Value " + code + "-H\n";
        if (code == "Te" || code == "BP") t += "    Mul10\n";
        int position = 0;
        for (const camsim::demo::Position& p : f.Positions) {
            ++position;
            t += "    Character\n";
            t += std::string("      ValidMap ") + ValidMapOf(p.What) + "\n";
            if (p.What == camsim::demo::Kind::Point) continue;
            const camsim::Box control = *p.Control();
            const camsim::Box box = p.Auto();
            t += "      Control-Abs\n";
            t += "        " + Point(control.X1, control.Y1) + "\n";
            t += "        " + Point(control.X2, control.Y2) + "\n";
            t += "      Thresh 75\n";
            t += "      Auto XY1 " + Point(box.X1, box.Y1) + "\n";
            t += "      Auto XY2 " + Point(box.X2, box.Y2) + "\n";
            t += std::string("      Auto ") + camsim::demo::Orientation + "\n";
            for (const CharacterLine& e : extra)
                if (code == e.Code && position == e.Position)
                    t += std::string("      ") + e.Line + "\n";
        }
    }
    return t;
}

// The setting lines of a profile text that begin with `keyword`, trimmed.
std::vector<std::string> SettingLines(const std::string& text, const std::string& keyword) {
    std::vector<std::string> found;
    for (const std::string& line : Lines(text)) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, keyword.size(), keyword) == 0)
            found.push_back(line.substr(start));
    }
    return found;
}

class ProfileRestart : public CycleE2E {
protected:
    // The profile is the text each test writes, not a tree.
    void BuildProfile() override {}

    // Program start: fresh globals and tree, the profile of the working folder
    // read by the same chooser, and a cycle that has scanned nothing yet.
    void StartProgram() {
        ResetLiveState();
        const ProfileLoadResult r = LoadOSMProfile(dir.Str());
        ASSERT_TRUE(r.Ok()) << r.Message;
        ASSERT_EQ(r.SkippedLines, 0) << r.Message;
        program.reset();
        programWindow = std::make_unique<FakeWindow>();
        program = std::make_unique<ReadingCycle>(
            *programWindow, [this] { return now; }, [this] { ++pauses; }, dir.Str());
        programWindow->LocNoSource = &program->LocNo;
    }

    // Program end: the live tree's records are released.
    void EndProgram() {
        program->PuntOSMData();
        program.reset();
        programWindow.reset();
    }

    // Ticks the running program until the observation file holds `count`
    // lines, and gives the last one.
    std::string TickUntilLine(std::size_t count) {
        for (int tick = 0; tick < 5 && Lines(Out(observations)).size() < count; ++tick) {
            ++now.Second;
            program->Timer1Timer();
        }
        const std::vector<std::string> lines = Lines(Out(observations));
        return lines.size() == count ? lines.back()
                                     : "(" + std::to_string(lines.size()) + " lines)";
    }

    static camsim::demo::Readings Shown() {
        camsim::demo::Readings r;
        r.Temperature = -12.3;
        r.Humidity = 59;
        r.Pressure = 1008.4;
        r.WindSpeed = 6;
        r.WindBearing = 270;
        return r;
    }

    // Starts on the hand-written profile with the extra lines, reads the
    // picture, lets the cycle rewrite the profile, starts again on the
    // rewritten file and reads the same picture: both lines must be `expected`.
    void ExpectTheSameLineAfterARestart(const std::vector<CharacterLine>& extra,
                                        const std::string& expected) {
        WriteText(dir / "dalmir.ini", ConsoleProfileText(extra));

        ASSERT_NO_FATAL_FAILURE(StartProgram());
        Drop("20190504_132400", "EST", Shown());
        const std::string first = TickUntilLine(1);
        EXPECT_EQ(first, expected) << "read with the profile as written by hand";

        // The cycle has rewritten the profile: the characters' thresholds, equal
        // to their values', are gone, and only the segment thresholds of their
        // own remain, so the next start must restore the rest.
        const std::string rewritten = ReadText(dir / "dalmir.ini");
        EXPECT_EQ(SettingLines(rewritten, "Thresh "), std::vector<std::string>{});
        std::vector<std::string> own;
        for (const CharacterLine& e : extra)
            own.push_back(e.Line);
        std::vector<std::string> kept = SettingLines(rewritten, "SegThresh ");
        std::sort(own.begin(), own.end());
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, own);

        EndProgram();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        Drop("20190504_132400", "EST", Shown());
        const std::string second = TickUntilLine(2);
        EXPECT_EQ(second, first) << "read with the rewritten profile after a restart";
        EXPECT_EQ(second, expected);
        EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")),
                  (std::vector<std::string>{expected, expected}));
    }

    const std::string observations = "out/home_20190504.txt";
    std::unique_ptr<FakeWindow> programWindow;
    std::unique_ptr<ReadingCycle> program;
};

TEST_F(ProfileRestart, SegmentsCarryingTheCharacterThresholdReadTheSame) {
    ExpectTheSameLineAfterARestart({}, "2019-05-04 13:24,-123,59,10084,6,270");
}

// A threshold far above the background lights the middle bar of the bearing's
// "0" (an "8"); one far below the lit level darkens the lower left bar of the
// pressure's "8" (a "9"). The line shows that both are in force each time.
TEST_F(ProfileRestart, SegmentThresholdsOfTheirOwnStillWin) {
    ExpectTheSameLineAfterARestart({{"WB", 3, "SegThresh 2 250"}, {"BP", 4, "SegThresh 5 1"}},
                                   "2019-05-04 13:24,-123,59,10094,6,278");
}

} // namespace
