// The waiting file's reader on any bytes: no crash, no undefined behaviour; every line it reads
// holds no control character, and what it reads is written back to a text that reads as the
// same lines and serial, and is written again as the same text.
#include "model/profilelines.h"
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
    for (const FileLine& l : lines)
        if (FirstControlCharacter(l.Line) != std::string::npos) std::abort();
    const std::string written = WaitingText(lines, serial);
    std::vector<FileLine> again;
    uint64_t serialAgain = 0;
    if (!ParseWaiting(written, again, serialAgain)) std::abort();
    if (again != lines || serialAgain != serial) std::abort();
    if (WaitingText(again, serialAgain) != written) std::abort();
    return 0;
}
