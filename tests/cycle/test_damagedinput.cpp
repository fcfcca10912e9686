// Input that a broken camera, a damaged disk or a careless editor leaves: the cycle sets it
// aside or reads what it can, says so, and goes on with the next file.
#include "damagefixture.h"

#include "model/historyfile.h"
#include "shared/filesizelimit.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace cycletest;
using namespace std::string_literals;

namespace {

const std::string Bom = "\xEF\xBB\xBF";

// A JPEG of a few bytes whose header claims the given size.
std::vector<uint8_t> JpegClaiming(int width, int height) {
    std::vector<uint8_t> data;
    EXPECT_TRUE(EncodeJpeg(MakePicture(16, 16, Rgb{200, 200, 200}), data).Ok);
    for (std::size_t i = 0; i + 8 < data.size(); ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xC0) {
            data[i + 5] = static_cast<uint8_t>(height >> 8);
            data[i + 6] = static_cast<uint8_t>(height & 0xFF);
            data[i + 7] = static_cast<uint8_t>(width >> 8);
            data[i + 8] = static_cast<uint8_t>(width & 0xFF);
            return data;
        }
    ADD_FAILURE() << "no frame header";
    return data;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
    WriteText(path, std::string(data.begin(), data.end()));
}

// The picture as a CMYK JPEG, in the inverted form Adobe-style files carry: with no black, the
// stored C, M and Y are the red, green and blue.
std::vector<uint8_t> CmykJpeg(const Picture& p) {
    std::vector<uint8_t> cmyk;
    for (std::size_t i = 0; i < p.RGB.size(); i += 3)
        cmyk.insert(cmyk.end(), {p.RGB[i], p.RGB[i + 1], p.RGB[i + 2], 255});
    tjhandle tj = tjInitCompress();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompress2(tj, cmyk.data(), p.Width, p.Width * 4, p.Height, TJPF_CMYK, &buffer,
                          &size, TJSAMP_444, 95, 0),
              0)
        << tjGetErrorStr2(tj);
    std::vector<uint8_t> out(buffer, buffer + size);
    tjFree(buffer);
    tjDestroy(tj);
    return out;
}

TEST_F(CycleDamage, APictureClaimingTooManyPixelsIsSetAsideFromItsHeader) {
    StoreAndLoadProfile();
    // 30000 x 30000 would be 2.7 GB of pixels; the limit leaves ordinary cameras far below.
    const std::string huge = dir / "in/zqread20190504_132000EST.jpg";
    WriteBytes(huge, JpegClaiming(30000, 30000));
    Tick();
    EXPECT_TRUE(Exists(huge + ".bad"));
    EXPECT_NE(Log().find("too large (30000x30000"), std::string::npos) << Log();
    EXPECT_NE(window.Status.find("Set aside"), std::string::npos) << window.Status;

    Drop("20190504_132400", "EST");
    Tick();
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 1u);
    EXPECT_EQ(InputFiles(), std::vector<std::string>{"zqread20190504_132000EST.jpg.bad"});
}

TEST_F(CycleDamage, ACmykPictureReadsAsItsRgbTwin) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Te-H%,%RH-H%,%BP-H%,%WS-H%,%WB-H%";
    StoreAndLoadProfile();
    camsim::demo::Readings r;
    r.Temperature = 21.4;
    r.Humidity = 64;
    r.Pressure = 1008.3;
    r.WindSpeed = 7;
    r.WindBearing = 135;
    const std::string rgb = Drop("20190504_132400", "EST", r);
    Picture p;
    ASSERT_TRUE(LoadJpegFile(rgb, p).Ok);
    Tick();
    WriteBytes(dir / "in/zqread20190504_132900EST.jpg", CmykJpeg(p));
    Tick();
    const std::vector<std::string> lines = Lines(Out("out/home_20190504.txt"));
    ASSERT_EQ(lines.size(), 2u) << Log();
    EXPECT_EQ(lines[0], "214,64,10083,7,135");
    EXPECT_EQ(lines[1], lines[0]);
}

TEST_F(CycleDamage, AReloadedProfileWithoutALocationSaysSo) {
    StoreAndLoadProfile();
    ReloadWith("V2\nInputPath in\n");
    EXPECT_EQ(OSMRoot.LocationsCnt, 0);
    EXPECT_NE(window.Status.find("no location"), std::string::npos) << window.Status;
    EXPECT_NE(window.Status.find("in"), std::string::npos) << window.Status;
}

// ExtraSky.txt and sky files give texts that go into every observation line: only a line of
// text of at most 255 characters is taken.
TEST_F(CycleDamage, ExtraSkyAndSkyFilesThatAreNoTextAreSetAside) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"NUL", std::string("Sn\0ow\n5\n", 8)},
        {"carriage return inside", "Sn\row\n5\n"},
        {"escape", "Snow\x1b[2J\n5\n"},
        {"256 characters", std::string(256, 'S') + "\n5\n"},
        {"a line of a megabyte without its end", std::string(1 << 20, 'S')},
    };
    StoreAndLoadProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentExtraSky = "Fog";
        WriteText(dir / "in/ExtraSky.txt", c.text);
        Tick();
        EXPECT_TRUE(Exists(dir / "in/ExtraSky.txt.bad"));
        EXPECT_FALSE(Exists(dir / "in/ExtraSky.txt"));
        EXPECT_EQ(CurrentExtraSky, "Fog") << "the condition in force stays";
        std::filesystem::remove(dir.Path() / "in/ExtraSky.txt.bad");
    }

    // The longest text that is taken, with a byte-order mark and another system's line end.
    WriteText(dir / "in/ExtraSky.txt", Bom + std::string(255, 'S') + "\r\n3\r\n");
    Tick();
    EXPECT_EQ(CurrentExtraSky, std::string(255, 'S'));
    EXPECT_EQ(ExtraSkyCount, 3);

    // A sky file that is no text: set aside, and the picture read with the sky in force.
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time%,%Obs-B%";
    WriteText(dir / "sky/sky_2019-05-04_1322.txt", std::string("Clou\0dy\n", 8));
    CurrentSky = "Clear";
    CurrentExtraSky.clear();
    ExtraSkyCount = 0;
    Drop("20190504_132400", "EST");
    Tick();
    EXPECT_TRUE(Exists(dir / "sky/sky_2019-05-04_1322.txt.bad"));
    EXPECT_EQ(Out("out/home_20190504.txt").substr(0, 11), "13:24,Clear");
    EXPECT_NE(Log().find("holds the control character <NUL>"), std::string::npos);
}

TEST_F(CycleDamage, AByteOrderMarkIsReadOverInEveryFile) {
    OSMRoot.UseHistory = true;
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time%,%Obs-B%";
    StoreAndLoadProfile();
    Drop("20190504_132400", "EST");
    Tick();
    // Profile and history saved by an editor that puts a mark before the first line.
    WriteText(dir / "dalmir.ini", Bom + ReadText(dir / "dalmir.ini"));
    WriteText(dir / "history.txt", Bom + ReadText(dir / "history.txt"));
    Restart();
    EXPECT_EQ(OSMRoot.LocationsCnt, 2);
    EXPECT_EQ(OSMRoot.OSMLocations[1].Name.str(), "Home");
    EXPECT_EQ(OSMRoot.OSMLocations[1].History->EntryCnt, 1);
    EXPECT_FALSE(Exists(dir / "dalmir.ini.bak")) << "read whole, nothing to keep";

    WriteText(dir / "sky/sky_2019-05-04_1327.txt", Bom + "Hazy\r\n");
    Drop("20190504_132900", "EST");
    TickCurrent();
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).at(1).substr(0, 10), "13:29,Hazy");

    WriteText(dir / "in/ExtraSky.txt", Bom + "Snow\n2\n");
    TickCurrent();
    EXPECT_EQ(CurrentExtraSky, "Snow");
    EXPECT_EQ(ExtraSkyCount, 2);
}

TEST_F(CycleDamage, ProfileLinesWithNulBytesAreSkippedWithTheirNodeAndTheFileKept) {
    StoreAndLoadProfile();
    const std::string profile = "V2\n"
                                "InputPath in\n"
                                "OutputPath o\0ut\n"
                                "Location Home\n"
                                "  OutputFile 'home.txt'\n"
                                "  Output = '%Te-H%'\n"
                                "  Value Te-H\n"
                                "  Value W\0S-H\n"
                                "    Mul10\n"
                                "    Character\n"s;
    ReloadWith(profile);
    const std::string log = Log();
    EXPECT_NE(log.find("dalmir.ini line 3 skipped (it holds the control character <NUL>)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("dalmir.ini line 8 skipped"), std::string::npos);
    // The value's own lines go with it, rather than into the value before it.
    EXPECT_NE(log.find("line 9 skipped (its value, line 8, was skipped)"), std::string::npos);
    EXPECT_FALSE(OSMRoot.OSMLocations[1].OSMValues[1].Mul10);
    EXPECT_EQ(OSMRoot.OSMLocations[1].ValuesCnt, 1);
    EXPECT_EQ(OSMRoot.OutputPath, "./") << "the damaged setting keeps its default";
    EXPECT_EQ(ReadText(dir / "dalmir.ini.bak"), profile);
    EXPECT_NE(window.Status.find("4 line(s) skipped"), std::string::npos) << window.Status;
}

// A profile or history damaged by hand, each time after the cycle has rewritten it: every
// damaged file is kept under a name of its own, which the status line gives, before the next
// picture rewrites it; one that cannot be kept (the disk is full) is not rewritten at all until
// a save finds room for its copy.
struct DamagedByHand {
    const char* name;
    const char* file;
    // The file's text damaged for the n-th time: a line of the user's naming n, which the
    // rewrite cannot keep.
    std::string (*damage)(const std::string& text, int n);
};

void PrintTo(const DamagedByHand& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFileKept : public CycleDamage, public ::testing::WithParamInterface<DamagedByHand> {
protected:
    // The file as the user leaves it, read again by a RELOAD.
    void ReloadDamaged(const std::string& text) {
        WriteText(dir / GetParam().file, text);
        WriteText(dir / "in/RELOAD", "");
        TickCurrent();
    }
    // Beach's rain gauge Pr-B is the console's wind speed.
    void Picture(int gauge = 12) {
        minute_ += 5;
        camsim::demo::Readings r;
        r.WindSpeed = gauge;
        Drop("20190504_13" + std::to_string(minute_) + "00", "EST", r);
        TickCurrent();
    }
    // The rain of the last line saved, tenfold.
    std::string LastRain() {
        const std::vector<std::string> lines = Lines(Out("out/beach.txt"));
        if (lines.empty()) return "no line";
        const std::string& line = lines.back();
        const std::size_t unit = line.rfind(',');
        return line.substr(line.rfind(',', unit - 1) + 1, unit - line.rfind(',', unit - 1) - 1);
    }
    int minute_ = 10;
};

TEST_P(DamagedFileKept, EveryDamagedFileIsKeptBeforeItIsRewritten) {
    const DamagedByHand& c = GetParam();
    OSMRoot.UseHistory = true;
    StoreAndLoadProfile();
    Picture();
    const std::string path = dir / c.file;
    const auto note = [](int n) { return "the user's note " + std::to_string(n); };

    std::vector<std::string> damaged;
    for (const char* backup : {".bak", ".bak1"}) {
        SCOPED_TRACE(backup);
        const int n = static_cast<int>(damaged.size()) + 1;
        damaged.push_back(c.damage(ReadText(path), n));
        ASSERT_NE(damaged.back().find(note(n)), std::string::npos);
        ReloadDamaged(damaged.back());
        EXPECT_EQ(ReadText(path + backup), damaged.back());
        EXPECT_NE(window.Status.find("kept as " + path + backup), std::string::npos)
            << window.Status;
        Picture();
        EXPECT_EQ(ReadText(path).find(note(n)), std::string::npos) << "rewritten";
    }
    EXPECT_EQ(ReadText(path + ".bak"), damaged[0]) << "an earlier copy is never overwritten";

    // No room for a copy while the reload reads it: the damaged file is larger than the room
    // left, while the files the pictures write still fit.
    std::string padding;
    for (int i = 0; i < 40000; ++i)
        padding += "the user's padding " + std::to_string(i) + "\n";
    damaged.push_back(c.damage(ReadText(path), 3) + padding);
    WriteText(path, damaged.back());
    WriteText(dir / "in/RELOAD", "");
    {
        FileSizeLimit full(damaged.back().size() / 2);
        TickCurrent();
        EXPECT_FALSE(Exists(path + ".bak2"));
        EXPECT_NE(window.Status.find("could be kept, so it is not rewritten"), std::string::npos)
            << window.Status;
        // Each step tries the copy again, and while there is no room for it the file stays, and
        // so does the picture whose save its rewrite would end: the pictures behind it wait.
        for (int gauge : {15, 18}) {
            Picture(gauge);
            EXPECT_EQ(LastRain(), "30") << "the picture of " << gauge;
            EXPECT_TRUE(ReadText(path) == damaged.back()) << "not rewritten while it has no copy";
            EXPECT_FALSE(Exists(path + ".bak2"));
            EXPECT_NE(window.Status.find("Save failed"), std::string::npos) << window.Status;
        }
    }
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 4u)
        << "the lines of the picture whose save waits stand once; the next picture waits";
    EXPECT_NE(Log().find(path + " was not read whole and no copy of it could be kept; it is not "
                                "replaced"),
              std::string::npos)
        << Log();

    // Room is made: the next step keeps the file, says so, and rewrites it, with no reload.
    TickCurrent();
    EXPECT_TRUE(ReadText(path + ".bak2") == damaged.back()) << "the copy holds it as it was";
    EXPECT_NE(
        window.Status.find(std::string(c.file) + " as it was is now kept as " + path + ".bak2"),
        std::string::npos)
        << window.Status;
    EXPECT_EQ(ReadText(path).find(note(3)), std::string::npos);
    // The picture that waited is read next, and rises from the one whose save finished.
    TickCurrent();
    EXPECT_EQ(LastRain(), "30");
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 5u);
    Picture(21);
    EXPECT_EQ(LastRain(), "30");

    // A start after it rises from the last reading saved: the gauge unchanged, no rain.
    StartAgain();
    Picture(21);
    EXPECT_EQ(LastRain(), "0");
    EXPECT_EQ(Lines(Out("out/home_20190504.txt")).size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileKept,
    ::testing::Values(
        // A comment of the user's above a line the reader refuses goes with that line.
        DamagedByHand{"Profile", "dalmir.ini",
                      [](const std::string& text, int n) {
                          return "V2\n# the user's note " + std::to_string(n) +
                                 "\nDefaultThresh 999\n" + text.substr(text.find('\n') + 1);
                      }},
        // A line typed after the last block.
        DamagedByHand{"History", "history.txt",
                      [](const std::string& text, int n) {
                          return text + "the user's note " + std::to_string(n) + "\n";
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CycleDamage, AFloodOfSkippedLinesListsTheFirstFewAndCountsTheRest) {
    StoreAndLoadProfile();
    std::string profile = "V2\nInputPath in\nLocation Home\n";
    for (int i = 0; i < 5000; ++i)
        profile += "Junk" + std::to_string(i) + " line\n";
    ReloadWith(profile);
    const std::string log = Log();
    EXPECT_EQ(Count(log, " skipped (the keyword"), 10u);
    EXPECT_NE(log.find("4990 more skipped line(s) not listed (5000 in all)"), std::string::npos);
    EXPECT_NE(window.Status.find("5000 line(s) skipped"), std::string::npos) << window.Status;
}

TEST_F(CycleDamage, ALocationNameEndingInCarriageReturnsIsTheSameAfterARestart) {
    OSMRoot.OSMLocations[1].OutputDefinition = "%Time%";
    StoreAndLoadProfile();
    std::string profile = ReadText(dir / "dalmir.ini");
    const std::string name = "Location Home\n";
    ASSERT_NE(profile.find(name), std::string::npos);
    profile.replace(profile.find(name), name.size(), "Location Home\r\r\r\n");
    WriteText(dir / "dalmir.ini", profile);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Restart();
        EXPECT_EQ(OSMRoot.OSMLocations[1].Name.str(), "Home");
        Drop("20190504_13" + std::to_string(20 + run) + "00", "EST");
        TickCurrent();
    }
    EXPECT_EQ(Lines(Out("Home-Observations_2019-05.txt")).size(), 3u);
    EXPECT_NE(ReadText(dir / "dalmir.ini").find("Location Home\n"), std::string::npos);
}

} // namespace
