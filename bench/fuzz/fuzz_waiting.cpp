// The waiting file's reader on any bytes: no crash, no undefined behaviour, and what it reads
// is written back to a text that reads as the same lines and serial.
#include "store/savejournal.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<FileLine> lines;
    uint64_t serial = 0;
    if (!ParseWaiting(text, lines, serial)) return 0;
    std::vector<FileLine> again;
    uint64_t serialAgain = 0;
    if (!ParseWaiting(WaitingText(lines, serial), again, serialAgain)) std::abort();
    if (again != lines || serialAgain != serial) std::abort();
    return 0;
}
