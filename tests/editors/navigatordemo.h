#pragma once
// The navigator's working copy over the demo console, for the tests of the windows the navigator
// opens on it. Only tests that link the camera simulator include it.
#include "camsim/simprofile.h"
#include "editors/navigatorcopy.h"
#include "model/picture.h"
#include "model/zqmutils.h"
#include "model/zqodata.h"

// A fresh copy whose one location is the demo console ("Airport", threshold 75), and a picture
// of the plain LCD background to measure on.
inline void FillNavigatorWithDemo() {
    ReleaseOSMRoot(Navigator::ORoot);
    InitOSMRoot(Navigator::ORoot, true);
    Navigator::ORoot.LocationsCnt = 1;
    camsim::FillDemoLocation(Navigator::ORoot, 1, "Airport", 75);
    Img = MakePicture(640, 480, Rgb{210, 210, 210});
}

// Character c of value v of the copy's location.
inline OSMCharacterType& NavChar(int v, int c) {
    return Navigator::ORoot.OSMLocations[1].OSMValues[v].OSMChars[c];
}
