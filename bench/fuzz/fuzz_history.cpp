// The history reader on any bytes, for a profile of 0 to 4 locations: no crash, no exception,
// no undefined behaviour, counts within their bounds.
#include "fuzzsupport.h"
#include "model/historyfile.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Once();
    if (size == 0) return 0;
    OSMRootType& R = OSMRoot;
    // The buffers the last read can have filled get fresh ones; a profile load does the same.
    for (int l = 1; l <= R.LocationsCnt; ++l)
        InitOSMHistoryBuff(*R.OSMLocations[l].History);
    // The first byte gives the profile's location count.
    R.LocationsCnt = data[0] % (MaxLocations + 1);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    ReadOSMHistory(R, in);
    for (int l = 1; l <= MaxLocations; ++l) {
        const int16_t n = R.OSMLocations[l].History->EntryCnt;
        if (n > MaxReadings) std::abort();
    }
    return 0;
}
