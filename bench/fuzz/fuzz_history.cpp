// The history reader on any bytes, for a profile of 0 to 4 locations: no crash, no exception,
// no undefined behaviour, counts within their bounds.
#include "fuzzsupport.h"
#include "model/historyfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Once();
    if (size == 0) return 0;
    OSMRootType& R = OSMRoot;
    // The buffers the last read can have filled are reset as a profile load leaves them: the
    // reader fills readings 1..EntryCnt only, so those are all that need it.
    for (int l = 1; l <= R.LocationsCnt; ++l) {
        OSMHistoryBuffType& H = *R.OSMLocations[l].History;
        const int used = std::clamp<int>(H.EntryCnt + 1, 0, MaxReadings);
        for (int r = 1; r <= used; ++r)
            InitHistoryReadings(H.Readings[r]);
        InitOSMHistoryFields(H);
    }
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
