#pragma once
#include <algorithm>
// Small helpers that put a profile tree together in the live OSMRoot for the
// cycle's tests, a fresh temporary folder per test, and readable names for
// parameterized cases.
#include "model/zqmutils.h"
#include "model/zqodata.h"
#include "shared/scratchfolder.h"
#include "shared/textfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace cycletest {

// Resets the live tree, the globals the cycle reads and the statistics.
inline void ResetLiveState() {
    ReleaseOSMRoot(OSMRoot);
    InitOSMRoot(OSMRoot, true);
    InitOSMStats(MasterStats);
    Readings.RDate = 0;
    CurrentSky = "Not Observed";
    CurrentExtraSky.clear();
    ExtraSkyCount = 0;
    ManualPrecipitationPending = 0.0;
    Hold = false;
    InMem = false;
    Img = Picture{};
    Jpg = Picture{};
    FileName.clear();
    Avg = 0;
}

inline uint8_t AddLocation(const std::string& name, const std::string& definition = "",
                           const std::string& fileName = "") {
    const uint8_t L = ++OSMRoot.LocationsCnt;
    OSMLocationType& loc = OSMRoot.OSMLocations[L];
    loc.Name = name;
    loc.OutputDefinition = definition;
    loc.OutputFileName = fileName;
    return L;
}

inline OSMValueType& AddValue(uint8_t L, const std::string& name) {
    OSMLocationType& loc = OSMRoot.OSMLocations[L];
    const uint8_t V = ++loc.ValuesCnt;
    OSMValueType& v = loc.OSMValues[V];
    v.Name = name;
    return v;
}

// A value that has already been read: its number and both texts.
inline OSMValueType& AddReading(uint8_t L, const std::string& name, double r, const std::string& s,
                                const std::string& sd = "") {
    OSMValueType& v = AddValue(L, name);
    v.RValue = r;
    v.SValue = s;
    v.SDValue = sd.empty() ? s : sd;
    return v;
}

inline bool Exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// How many times the text holds part (a log line said once, or at every tick).
inline std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// A readable name for a parameterized case from its text (GoogleTest allows only letters,
// digits and underscores).
inline std::string CaseName(std::size_t index, const std::string& text) {
    std::string name = "c" + std::to_string(index) + "_";
    for (char ch : text)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

} // namespace cycletest
