#pragma once
// The two workloads every benchmark of the running cost measures, on pictures of the
// simulated console (tools/camsim):
//
//   demo: one location with the demo console's five measured values, SaveGood on
//   full: 4 locations x 16 values x 10 characters, every character reading one of the
//         console's digit cells, history on and full (1500 readings a location)
//
// Both fill the live tree OSMRoot; the folders are "in", "out" and "sky" unless given.
#include <string>

namespace workload {

struct Folders {
    std::string Input = "in";
    std::string Output = "out";
    std::string Sky = "sky";
};

void DemoProfile(const Folders& folders = {});
void FullProfile(const Folders& folders = {});

} // namespace workload
