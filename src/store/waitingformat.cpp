#include "store/waitingformat.h"

#include "store/storefields.h"

#include <iterator>
#include <string_view>

using namespace storefields;

namespace {

// The waiting file of the first kind, without origins or serial, is still read: an older version
// may have left one.
constexpr const char* WaitingHeader = "dalmir waiting lines 2";
constexpr const char* WaitingHeaderWithoutOrigins = "dalmir waiting lines 1";

} // namespace

std::string WaitingText(const std::vector<FileLine>& lines, uint64_t serial) {
    return std::string(WaitingHeader) + "\n" + WaitingBlock(lines, 0, serial);
}

std::string WaitingBlock(const std::vector<FileLine>& lines, std::size_t from, uint64_t serial) {
    std::string out;
    Put(out, serial);
    PutLines(out, lines, from);
    Put(out, "end");
    return out;
}

bool ParseWaiting(const std::string& text, std::vector<FileLine>& lines, uint64_t& serial) {
    const int kind = KindOf(text, {WaitingHeader, WaitingHeaderWithoutOrigins});
    if (kind < 0) return false;
    Fields in(std::string_view(text).substr(text.find('\n') + 1));
    serial = 0;
    lines.clear();
    std::string end;
    if (kind == 1) return GetLines(in, lines, false) && in.Get(end) && end == "end" && in.AtEnd();
    bool any = false;
    while (!in.AtEnd()) {
        uint64_t blockSerial = 0;
        std::vector<FileLine> block;
        if (!in.Get(blockSerial) || !GetLines(in, block, true) || !in.Get(end) || end != "end")
            // A block cut short by a crash while it was appended was never stored.
            return any && in.RanOut();
        lines.insert(lines.end(), std::make_move_iterator(block.begin()),
                     std::make_move_iterator(block.end()));
        serial = blockSerial;
        any = true;
    }
    return any;
}
