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
// After a block's serial: the block keeps runs of the lines before it.
constexpr const char* KeptBlockMark = "kept";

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

std::string WaitingKeptBlock(const std::vector<WaitingPiece>& pieces, uint64_t serial) {
    std::string out;
    Put(out, serial);
    Put(out, KeptBlockMark);
    Put(out, pieces.size());
    for (const WaitingPiece& p : pieces) {
        if (p.Lines.empty()) {
            Put(out, "run");
            Put(out, p.From);
            Put(out, p.Count);
        } else {
            Put(out, "lines");
            PutLines(out, p.Lines);
        }
    }
    Put(out, "end");
    return out;
}

bool ApplyWaitingPieces(const std::vector<WaitingPiece>& pieces, std::vector<FileLine>& lines) {
    std::vector<FileLine> made;
    for (const WaitingPiece& p : pieces) {
        if (!p.Lines.empty()) {
            made.insert(made.end(), p.Lines.begin(), p.Lines.end());
            continue;
        }
        if (p.From > lines.size() || p.Count > lines.size() - p.From) return false;
        made.insert(made.end(), lines.begin() + static_cast<std::ptrdiff_t>(p.From),
                    lines.begin() + static_cast<std::ptrdiff_t>(p.From + p.Count));
    }
    lines = std::move(made);
    lines.shrink_to_fit();
    return true;
}

namespace {

// One block of a waiting file of the second kind, applied to the lines before it. Its lines are
// judged once it is read whole: a block cut short by a crash is told by its end alone.
bool GetBlock(Fields& in, std::vector<FileLine>& lines, uint64_t& blockSerial) {
    if (!in.Get(blockSerial)) return false;
    std::string kind;
    Fields peek = in;
    if (peek.Get(kind) && kind == KeptBlockMark) {
        in = peek;
        uint64_t n = 0;
        if (!in.GetCount(n)) return false;
        std::vector<WaitingPiece> pieces;
        for (uint64_t i = 0; i < n; ++i) {
            WaitingPiece p;
            if (!in.Get(kind)) return false;
            if (kind == "run") {
                if (!in.Get(p.From) || !in.Get(p.Count)) return false;
            } else if (kind != "lines" || !GetLines(in, p.Lines, true) || p.Lines.empty()) {
                return false;
            }
            pieces.push_back(std::move(p));
        }
        std::string end;
        if (!in.Get(end) || end != "end") return false;
        for (const WaitingPiece& p : pieces)
            if (!AreLines(p.Lines)) return false;
        return ApplyWaitingPieces(pieces, lines);
    }
    std::vector<FileLine> block;
    std::string end;
    if (!GetLines(in, block, true) || !in.Get(end) || end != "end" || !AreLines(block))
        return false;
    lines.insert(lines.end(), std::make_move_iterator(block.begin()),
                 std::make_move_iterator(block.end()));
    return true;
}

} // namespace

bool ParseWaiting(const std::string& text, std::vector<FileLine>& lines, uint64_t& serial,
                  std::size_t* wholeEnd) {
    const int kind = KindOf(text, {WaitingHeader, WaitingHeaderWithoutOrigins});
    if (kind < 0) return false;
    const std::size_t bodyAt = text.find('\n') + 1;
    Fields in(std::string_view(text).substr(bodyAt));
    serial = 0;
    lines.clear();
    std::string end;
    if (wholeEnd) *wholeEnd = text.size();
    if (kind == 1)
        return GetLines(in, lines, false) && in.Get(end) && end == "end" && in.AtEnd() &&
               AreLines(lines);
    bool any = false;
    while (!in.AtEnd()) {
        uint64_t blockSerial = 0;
        const std::size_t blockAt = in.At();
        // A block that fails leaves the lines as they were before it.
        if (!GetBlock(in, lines, blockSerial)) {
            // A block cut short by a crash while it was appended was never stored.
            if (wholeEnd) *wholeEnd = bodyAt + blockAt;
            return any && in.RanOut();
        }
        serial = blockSerial;
        any = true;
    }
    return any;
}
