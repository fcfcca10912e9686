// The profile readers, through the chooser, on any bytes: no crash, no exception, no undefined
// behaviour. A file the current reader took is then written and read back, and must give the
// same text again (what the program rewrites after every picture must mean the same).
#include "fuzzsupport.h"
#include "model/autocalc.h"
#include "model/profileread.h"
#include "model/profilewrite.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

bool HasBox(const OSMSegmentType& S) {
    return S.X1 || S.Y1 || S.X2 || S.Y2;
}

// Trees that the file format itself cannot carry through a write and a read unchanged, so their
// second text may differ from the first without a fault:
// - an empty folder is not written and reads back as "./";
// - a character threshold of 0 is not written and reads back as its value's;
// - a weighted character stores only its slots that have a box, so its count shrinks to the
//   last of them;
// - an automatic character stores its box, not its segments: one whose layout never ran (no
//   orientation line), that gained segments after it, or whose box changed after it (so the
//   box lays out other segments, or none) is laid out afresh.
bool LaidOutFromItsBox(const OSMCharacterType& C) {
    OSMCharacterType Again = C;
    if (!AutoCalcOSM(Again)) return false;
    for (int s = 1; s <= 7; ++s) {
        const OSMSegmentType &A = Again.OSMSegments[s], &B = C.OSMSegments[s];
        if (A.X1 != B.X1 || A.Y1 != B.Y1 || A.X2 != B.X2 || A.Y2 != B.Y2) return false;
    }
    return true;
}

bool FormatCannotKeep(const OSMRootType& R) {
    for (const std::string* Path :
         {&R.InputPath, &R.ReportURL, &R.OutputPath, &R.SkyPath, &R.WGetResultPath})
        if (Path->empty() && Path != &R.ReportURL) return true;
    for (int l = 1; l <= R.LocationsCnt; ++l) {
        const OSMLocationType& L = R.OSMLocations[l];
        for (int v = 1; v <= L.ValuesCnt; ++v) {
            const OSMValueType& V = L.OSMValues[v];
            if (!V.Measure) continue;
            for (int c = 1; c <= V.CharsCnt; ++c) {
                const OSMCharacterType& C = V.OSMChars[c];
                if (C.OSMValidMapsDef == "0=.") continue;
                if (C.Thresh == 0 && V.Thresh != 0) return true;
                if (C.AutoDefinition && (C.LCDCharType == ' ' || C.SegCnt != 7)) return true;
                if (C.AutoDefinition && !LaidOutFromItsBox(C)) return true;
                if (C.Weighted && !C.AutoDefinition)
                    for (int s = 0; s < C.SegCnt && s <= MaxSegSlot; ++s)
                        if (!HasBox(C.OSMSegments[s])) return true;
            }
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Once();
    if (size == 0) return 0;
    const std::string folder = fuzzsupport::Folder();
    std::error_code ec;
    for (const char* name : {"dalmir.ini", "korvex.ini", "dalmir.ini.bak", "history.txt"})
        fs::remove(fs::path(folder) / name, ec);

    // The first byte chooses the file: odd for the older "korvex.ini", even for "dalmir.ini".
    const bool older = data[0] & 1;
    fuzzsupport::WriteFile((fs::path(folder) / (older ? "korvex.ini" : "dalmir.ini")).string(),
                           data + 1, size - 1);
    fuzzsupport::ResetUsedTree(OSMRoot);
    const ProfileLoadResult first = LoadOSMProfile(folder);
    if (older || !first.Ok()) return 0;

    // Write, read, write: the two texts must be the same. An unknown conversion code grows by
    // its error mark at every read, as the file format has it, so such a profile is left out,
    // and so are the others the format cannot keep.
    if (FormatCannotKeep(OSMRoot)) return 0;
    const std::string once = OSMProfileText(OSMRoot);
    if (once.find("Convert ERROR: ") != std::string::npos) return 0;
    fuzzsupport::WriteFile((fs::path(folder) / "dalmir.ini").string(),
                           reinterpret_cast<const uint8_t*>(once.data()), once.size());
    fs::remove(fs::path(folder) / "dalmir.ini.bak", ec);
    fuzzsupport::ResetUsedTree(OSMRoot);
    const ProfileLoadResult second = LoadOSMProfile(folder);
    const std::string twice = OSMProfileText(OSMRoot);
    if (!second.Ok() || second.SkippedLines != 0 || twice != once) {
        std::fprintf(stderr,
                     "profile not stable through write and read:\n--- once\n%s--- twice\n%s",
                     once.c_str(), twice.c_str());
        std::abort();
    }
    return 0;
}
