#pragma once
// A fresh live tree, a scratch folder and a debug log of its own for tests of the profile
// readers.
#include "model/profileread.h"
#include "model/zqmutils.h"
#include "model/zqodata.h"
#include "shared/scratchfolder.h"
#include "support/logger.h"

#include <gtest/gtest.h>

#include <string>

class ProfileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLogger();
        SetDebugLevel(0);
        Attach(dir.File("debug.txt"), false);
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
    }
    void TearDown() override {
        ResetLogger();
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
    }

    // Writes "dalmir.ini" as "V2" and the given lines, and loads the folder.
    ProfileLoadResult LoadCurrent(const std::string& body) {
        dir.Write("dalmir.ini", "V2\n" + body);
        return LoadOSMProfile(dir.Str());
    }
    ProfileLoadResult LoadOlder(const std::string& text) {
        dir.Write("korvex.ini", text);
        return LoadOSMProfile(dir.Str());
    }
    std::string Log() { return dir.Read("debug.txt"); }

    static OSMLocationType& Loc(int l) { return OSMRoot.OSMLocations[l]; }
    static OSMValueType& Val(int l, int v) { return OSMRoot.OSMLocations[l].OSMValues[v]; }
    static OSMCharacterType& Chr(int l, int v, int c) { return Val(l, v).OSMChars[c]; }

    ScratchFolder dir;
};
