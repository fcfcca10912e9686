// The profile and the history are rewritten after every picture. This measures, on the fullest
// tree the profile can hold (4 locations x 16 values x 10 characters x 7 segments, a comment
// on every setting, 1500 readings per location, history on), writing both files and reading
// them back, beside decoding one 640x480 camera picture: the cost a cycle pays anyway.
#include "model/historyfile.h"
#include "model/jpegio.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "model/zqmutils.h"
#include "support/logger.h"
#include "workload/workload.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Note(const std::string& what) {
    return "# " + what + ": set by hand\n";
}

void FillCharacter(OSMCharacterType& C, int c) {
    C.Comments = Note("character " + std::to_string(c));
    C.OSMValidMapsDef = "'125=0,96=1,55=2,103=3,106=4,79=5,95=6,97=7,127=8,111=9,0=$'";
    C.OSMValidMapsComments = Note("valid map");
    C.Control.IsCtrl = true;
    C.Control.Comments = Note("control area");
    C.Control.X1 = 3;
    C.Control.Y1 = -12;
    C.Control.Size = 8;
    C.Control.XY1Comments = Note("control offset");
    C.Thresh = 45;
    C.ThreshComments = Note("threshold");
    C.SegOffs = 1;
    C.SegOffsComments = Note("segment offset");
    C.SegWidth = 4;
    C.SegWidthComments = Note("segment width");
    C.SegCnt = 7;
    const int x = 20 + 60 * c, y = 40;
    for (int s = 1; s <= 7; ++s) {
        OSMSegmentType& S = C.OSMSegments[s];
        S.SegValue = static_cast<uint8_t>(1 << (s - 1));
        S.Comments = Note("segment " + std::to_string(s));
        S.X1 = static_cast<int16_t>(x + s);
        S.Y1 = static_cast<int16_t>(y + 9 * s);
        S.X2 = static_cast<int16_t>(x + s + 30);
        S.Y2 = static_cast<int16_t>(y + 9 * s + 4);
        S.XY1Comments = Note("first corner");
        S.XY2Comments = Note("second corner");
        S.SegThresh = static_cast<uint8_t>(s == 4 ? 60 : C.Thresh);
        S.SegThreshComments = Note("segment threshold");
    }
}

void FillValue(OSMValueType& V, const std::string& name) {
    V.Name = name;
    V.Comments = Note("value " + name);
    V.Mul10 = true;
    V.Mul10Comments = Note("one decimal");
    V.CalPreAdd = 0.5;
    V.CalPreAddComments = Note("pre-calibration");
    V.CalPostMul = 1.8;
    V.CalPostMulComments = Note("post-calibration");
    V.MinValid = -40;
    V.MinValidComments = Note("lowest valid");
    V.MaxValid = 140.5;
    V.MaxValidComments = Note("highest valid");
    V.PersistIterations = 3;
    V.PersistIterationsComments = Note("persistence");
    V.Track = true;
    V.TrackComments = Note("tracked");
    V.ConversionType = "CF";
    V.ConversionTypeComments = Note("conversion");
    V.Diff_On = true;
    V.Diff_OnComments = Note("differential");
    V.Diff_Last = 12.34;
    V.Diff_LastComments = Note("last raw reading");
    V.Slant = 2;
    V.SlantComments = Note("value slant");
    V.Thresh = 50;
    V.ThreshComments = Note("value threshold");
    V.Measure = true;
    V.MeasureComments = Note("measured");
    V.LastRValue = 21.5;
    V.SegOffs = 2;
    V.SegWidth = 3;
    V.Ceiling = 150;
    V.CeilingComments = Note("ceiling");
    V.Floor = -50;
    V.FloorComments = Note("floor");
    V.CharsCnt = MaxChars;
    for (int c = 1; c <= MaxChars; ++c) {
        V.OSMChars[c].Slant = V.Slant;
        FillCharacter(V.OSMChars[c], c);
    }
}

void FillHistory(OSMHistoryBuffType& H) {
    H.MaTE = H.MaBP = H.MaDP = H.MaRH = H.MaWV = H.MaWB = H.MaSKY = true;
    H.IdxTE = 1;
    H.IdxBP = 2;
    H.IdxSKY = 16;
    H.EntryCnt = MaxReadings;
    const int64_t newest = 80140LL * 86400 + 12 * 3600;
    for (int r = 1; r <= MaxReadings; ++r) {
        OSMHistoryReadingsType& R = H.Readings[r];
        R.Time = newest - 300LL * (r - 1);
        R.Temp = std::to_string(150 + r % 90);
        R.BP = "10132";
        R.DP = "85";
        R.RH = std::to_string(40 + r % 50);
        R.WV = std::to_string(r % 40);
        R.WB = std::to_string((r * 7) % 360);
        R.HX = "nil";
        R.WC = "";
        R.PR = "0";
        R.PRU = "m";
        R.Sun = "0";
        R.Sky = r % 3 ? "Mostly Cloudy, Light Rain" : "Sunny";
    }
}

// The fullest profile: every location, value, character and segment slot in use.
void FillTree(OSMRootType& R) {
    InitOSMRoot(R, true);
    R.InputPath = "/var/spool/camera/";
    R.InputPathComments = Note("pictures");
    R.OutputPath = "/var/spool/observations/";
    R.OutputPathComments = Note("observations");
    R.SkyPath = "/var/spool/sky/";
    R.SkyPathComments = Note("sky files");
    R.DefaultThresh = 50;
    R.DefaultThreshComments = Note("default threshold");
    R.LogDebugLevel = 5; // the benchmark measures the files, not the debug log
    R.LogDebugLevelComments = Note("log level");
    R.LogAnnounce = false;
    R.LogAnnounceComments = Note("announcements");
    R.UseHistory = true;
    R.UseHistoryComments = Note("history");
    R.Slant = 2;
    R.SlantComments = Note("slant");
    R.SegOffsComments = Note("offset");
    R.SegWidthComments = Note("width");
    R.LocationsCnt = MaxLocations;
    const char* codes[MaxValues] = {"Te", "BP", "DP", "RH", "WS", "WB", "Hx", "WC",
                                    "Pr", "SS", "T2", "T3", "T4", "T5", "T6", "T7"};
    for (int l = 1; l <= MaxLocations; ++l) {
        OSMLocationType& L = R.OSMLocations[l];
        const char initial = static_cast<char>('A' + l - 1);
        L.Name = std::string(1, initial) + "irport";
        L.NameComments = Note("location");
        L.OutputFileName = "obs-$Y$M$D.txt";
        L.OutputFileNameComments = Note("observation file");
        L.OutputDefinition = "$Te-A,$BP-A,$DP-A,$RH-A,$WS-A,$WB-A";
        L.OutputDefinitionComments = Note("observation line");
        L.ValuesCnt = MaxValues;
        for (int v = 1; v <= MaxValues; ++v)
            FillValue(L.OSMValues[v], std::string(codes[v - 1]) + "-" + initial);
        FillHistory(*L.History);
    }
}

class BenchFolder {
public:
    BenchFolder() {
        path_ = fs::temp_directory_path() / ("dalmir-bench-" + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~BenchFolder() { fs::remove_all(path_); }
    std::string Str() const { return path_.string(); }
    std::uintmax_t Size(const char* name) const { return fs::file_size(path_ / name); }

private:
    fs::path path_;
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

void QuietLog() {
    static bool attached = false;
    if (!attached) {
        Attach("/dev/null", true);
        SetDebugLevel(5);
        SetAnnouncements(false);
        attached = true;
    }
}

void BM_WriteProfileAndHistory(benchmark::State& state) {
    QuietLog();
    FillTree(OSMRoot);
    for (auto _ : state)
        if (!WriteOSMProfile(OSMRoot, Folder().Str())) state.SkipWithError("write failed");
    state.counters["profile_KiB"] = static_cast<double>(Folder().Size(ProfileFileName)) / 1024;
    state.counters["history_KiB"] = static_cast<double>(Folder().Size(HistoryFileName)) / 1024;
}
BENCHMARK(BM_WriteProfileAndHistory)->Unit(benchmark::kMillisecond);

// The two texts built in memory only: what the writing costs without the disk.
void BM_ProfileText(benchmark::State& state) {
    QuietLog();
    FillTree(OSMRoot);
    for (auto _ : state) {
        std::string profile = OSMProfileText(OSMRoot);
        benchmark::DoNotOptimize(profile.data());
    }
}
BENCHMARK(BM_ProfileText)->Unit(benchmark::kMillisecond);

// The rewrite after a picture on the full workload's tree (4 x 16 x 10 characters, as the
// program runs it): between two rewrites only each value's last raw reading moves, as the cycle
// moves it.
void FullTreeWithLastValues() {
    QuietLog();
    workload::FullProfile();
    OSMRoot.UseHistory = false; // the profile alone
    for (OSMLocationType& L : OSMRoot.OSMLocations)
        for (int v = 1; v <= L.ValuesCnt; ++v)
            L.OSMValues[v].Diff_On = true;
}

void NextPicture(double& reading) {
    reading += 0.1;
    for (OSMLocationType& L : OSMRoot.OSMLocations)
        for (int v = 1; v <= L.ValuesCnt; ++v)
            L.OSMValues[v].Diff_Last = reading;
}

void BM_ProfileTextAfterPicture(benchmark::State& state) {
    FullTreeWithLastValues();
    std::string profile;
    double reading = 0;
    for (auto _ : state) {
        NextPicture(reading);
        profile = OSMProfileText(OSMRoot);
        benchmark::DoNotOptimize(profile.data());
    }
    state.counters["profile_KiB"] = static_cast<double>(profile.size()) / 1024;
}
BENCHMARK(BM_ProfileTextAfterPicture)->Unit(benchmark::kMicrosecond);

// The same through the program's own rewrite, file and all.
void BM_WriteProfileAfterPicture(benchmark::State& state) {
    FullTreeWithLastValues();
    double reading = 0;
    for (auto _ : state) {
        NextPicture(reading);
        if (!WriteOSMProfile(OSMRoot, Folder().Str())) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteProfileAfterPicture)->Unit(benchmark::kMicrosecond);

void BM_HistoryText(benchmark::State& state) {
    QuietLog();
    FillTree(OSMRoot);
    for (auto _ : state) {
        std::string history = OSMHistoryText(OSMRoot);
        benchmark::DoNotOptimize(history.data());
    }
}
BENCHMARK(BM_HistoryText)->Unit(benchmark::kMillisecond);

// The same two files written straight into the page cache, without the temporary file, the
// flush to the disk and the rename: what the safe replacement costs on top.
void BM_WriteFilesUnsynced(benchmark::State& state) {
    QuietLog();
    FillTree(OSMRoot);
    const fs::path folder = fs::path(Folder().Str()) / "unsynced";
    fs::create_directories(folder);
    for (auto _ : state) {
        std::ofstream(folder / ProfileFileName, std::ios::binary) << OSMProfileText(OSMRoot);
        std::ofstream(folder / HistoryFileName, std::ios::binary) << OSMHistoryText(OSMRoot);
    }
}
BENCHMARK(BM_WriteFilesUnsynced)->Unit(benchmark::kMillisecond);

// The history part of a load, from memory.
void BM_HistoryRead(benchmark::State& state) {
    QuietLog();
    FillTree(OSMRoot);
    const std::string text = OSMHistoryText(OSMRoot);
    for (auto _ : state) {
        std::istringstream in(text);
        if (ReadOSMHistory(OSMRoot, in) != HistoryLoadResult::Whole)
            state.SkipWithError("the history did not read back whole");
    }
}
BENCHMARK(BM_HistoryRead)->Unit(benchmark::kMillisecond);

void BM_ReadProfileAndHistory(benchmark::State& state) {
    QuietLog();
    FillTree(OSMRoot);
    const std::string written = OSMProfileText(OSMRoot);
    if (!WriteOSMProfile(OSMRoot, Folder().Str())) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        // Every load starts from a reset tree, as a reload does; the reset is not counted.
        state.PauseTiming();
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        state.ResumeTiming();
        const ProfileLoadResult r = LoadOSMProfile(Folder().Str());
        if (!r.Ok() || r.SkippedLines != 0 || r.History != HistoryLoadResult::Whole)
            state.SkipWithError("the profile did not read back whole");
    }
    if (OSMProfileText(OSMRoot) != written)
        state.SkipWithError("the profile read back differs from the one written");
}
BENCHMARK(BM_ReadProfileAndHistory)->Unit(benchmark::kMillisecond);

// What the reload pays before it reads: the reset of a whole tree.
void BM_ResetTree(benchmark::State& state) {
    for (auto _ : state) {
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
    }
}
BENCHMARK(BM_ResetTree)->Unit(benchmark::kMillisecond);

// A console picture as the camera gives it: a dark body, a light panel with darker digits,
// uneven light and sensor noise (noise is what makes a photograph costly to decode).
std::vector<uint8_t> CameraJpeg() {
    Picture p = MakePicture(640, 480, Rgb{45, 45, 45});
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 6.0);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) {
            const bool panel = x > 12 && x < 628 && y > 12 && y < 468;
            const bool digit = panel && (x / 40) % 2 == 0 && (y / 24) % 3 != 1 && y > 60 && y < 420;
            double level = panel ? 210.0 - 40.0 * x / p.Width : 45.0;
            if (digit) level *= 0.3;
            level += noise(rng);
            const auto g = static_cast<uint8_t>(std::clamp(level, 0.0, 255.0));
            SetPixel(p, x, y, Rgb{static_cast<uint8_t>(g * 0.9), g, static_cast<uint8_t>(g * 0.8)});
        }
    std::vector<uint8_t> jpeg;
    EncodeJpeg(p, jpeg, DefaultJpegQuality);
    return jpeg;
}

void BM_DecodeJpeg640x480(benchmark::State& state) {
    const std::vector<uint8_t> jpeg = CameraJpeg();
    Picture out;
    for (auto _ : state) {
        if (!DecodeJpeg(jpeg.data(), jpeg.size(), out)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.RGB.data());
    }
    state.counters["jpeg_KiB"] = static_cast<double>(jpeg.size()) / 1024;
}
BENCHMARK(BM_DecodeJpeg640x480)->Unit(benchmark::kMillisecond);

} // namespace
