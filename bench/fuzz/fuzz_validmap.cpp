// The valid-map parser on any text: no crash, no exception, no undefined behaviour, and the
// count within 0..100.
#include "fuzzsupport.h"
#include "model/validmap.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Once();
    static OSMCharacterType c;
    InitOSMChar(c, true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    LoadOSMValidMap(c, text);
    if (c.ValidCnt > MaxValidMaps || c.OSMValidMapsDef != text) std::abort();
    // The live-tree form on a character of the first value of the first location.
    OSMRoot.LocationsCnt = 1;
    OSMRoot.OSMLocations[1].ValuesCnt = 1;
    OSMRoot.OSMLocations[1].OSMValues[1].CharsCnt = 1;
    LoadOSMValidMap(1, 1, 1, text);
    if (OSMRoot.OSMLocations[1].OSMValues[1].OSMChars[1].ValidCnt > MaxValidMaps) std::abort();
    return 0;
}
