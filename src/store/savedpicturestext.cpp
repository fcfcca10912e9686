#include "store/savedpictures.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view Header = "dalmir saved pictures 2\n";
// The format before: the same lines, each with the picture's full path.
constexpr std::string_view PathHeader = "dalmir saved pictures 1\n";

// Reads a decimal number up to the delimiter; false when there is none.
bool Number(const std::string& text, std::size_t& at, char delimiter, uint64_t& n) {
    const std::size_t end = text.find(delimiter, at);
    if (end == std::string::npos || end == at || end - at > 19) return false;
    n = 0;
    for (std::size_t i = at; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        n = n * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    at = end + 1;
    return true;
}

// The clock's ticks of a sign and a magnitude; false when they do not fit its count.
bool SignedTicks(char sign, uint64_t magnitude, int64_t& ticks) {
    constexpr uint64_t most = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (sign == '+') {
        if (magnitude > most) return false;
        ticks = static_cast<int64_t>(magnitude);
        return true;
    }
    if (magnitude > most + 1) return false;
    // The least count has no positive twin: it is taken one short and then lowered.
    ticks = magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
    return true;
}

} // namespace

// An entry's line: the size, the modification time in the file clock's ticks (its sign apart),
// and the name as its length, ":" and its bytes, so no byte of a name can break it.
std::string SavedPictureLine(const SavedPictures::Entry& e) {
    const int64_t ticks = e.Stamp.Modified.time_since_epoch().count();
    const uint64_t magnitude =
        ticks < 0 ? uint64_t{0} - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    return std::to_string(e.Stamp.Size) + " " + (ticks < 0 ? "-" : "+") +
           std::to_string(magnitude) + " " + std::to_string(e.Name.size()) + ":" + e.Name;
}

std::string SavedPicturesText(const std::vector<SavedPictures::Entry>& entries) {
    std::string out(Header);
    for (const SavedPictures::Entry& e : entries)
        out += SavedPictureLine(e) + "\n";
    return out;
}

bool ParseSavedPictures(const std::string& text, SavedPicturesContent& content) {
    const bool current = text.starts_with(Header);
    if (!current && !text.starts_with(PathHeader)) return false;
    SavedPicturesContent read;
    read.Appendable = current;
    for (std::size_t at = (current ? Header : PathHeader).size(); at < text.size();) {
        // Only an append that a crash cut short ends the file without its line end; the lines
        // before it stand, and the file is written whole before anything is added to it.
        if (current && text.find('\n', at) == std::string::npos) {
            read.Appendable = false;
            break;
        }
        SavedPictures::Entry e;
        uint64_t size = 0, magnitude = 0, length = 0;
        int64_t ticks = 0;
        if (!Number(text, at, ' ', size) || at >= text.size()) return false;
        const char sign = text[at++];
        if ((sign != '+' && sign != '-') || !Number(text, at, ' ', magnitude) ||
            !SignedTicks(sign, magnitude, ticks) || !Number(text, at, ':', length) ||
            length > text.size() - at || text.size() - at - length < 1 || text[at + length] != '\n')
            return false;
        using Ticks = std::filesystem::file_time_type::duration;
        e.Stamp.Size = size;
        e.Stamp.Modified = std::filesystem::file_time_type(Ticks(ticks));
        e.Name = text.substr(at, length);
        if (!current) e.Name = e.Name.substr(e.Name.rfind('/') + 1);
        at += length + 1;
        read.Entries.push_back(std::move(e));
    }
    content = std::move(read);
    return true;
}
