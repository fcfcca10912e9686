// Writes the profile (and history) of a workload into a folder, for bench/program-cpu to start
// the program on: writeprofile demo|full FOLDER. The folders it names are ./input/, ./output/
// and ./sky/, as in the demo.
#include "workload.h"

#include "model/profilewrite.h"
#include "model/zqodata.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: writeprofile demo|full FOLDER\n");
        return 2;
    }
    const std::string kind = argv[1];
    const workload::Folders folders{"./input/", "./output/", "./sky/"};
    if (kind == "demo")
        workload::DemoProfile(folders);
    else if (kind == "full")
        workload::FullProfile(folders);
    else {
        std::fprintf(stderr, "writeprofile: unknown workload %s\n", argv[1]);
        return 2;
    }
    OSMRoot.LogDebugLevel = 2; // as the demo's profile: no trace lines
    OSMRoot.LogAnnounce = false;
    return WriteOSMProfile(OSMRoot, argv[2]) ? 0 : 1;
}
