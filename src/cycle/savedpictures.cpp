/*
 * Keeps a list of pictures, each a path with a file stamp of size and modification time, in a
 * small text file, and tells whether a picture as it stands now is on that list. SetFile names the
 * file and forgets the entries, and Load reads that file lazily, once for each file named.
 * Remember and DropGone change the list in memory, then Store writes the file whole, or deletes it
 * when the list is empty. SavedPicturesText and ParseSavedPictures are the two directions of the
 * file's format.
 */
#include "cycle/savedpictures.h"

#include "cycle/savejournal.h"
#include "support/atomicfile.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr const char* Header = "dalmir saved pictures 1\n";

// Reads a decimal number up to the delimiter; false when there is none.
bool Number(const std::string& text, std::size_t& at, char delimiter, uint64_t& n) {
    // A field must be 1 to 19 digits ending at the delimiter, so n always fits in uint64_t. A
    // missing delimiter or an empty field fails, and `at` moves past the delimiter only on
    // success.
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

} // namespace

// Each entry is a line: the size, the modification time in the file clock's ticks (its sign
// apart), and the path as its length, ":" and its bytes, so no byte of a name can break it.
std::string SavedPicturesText(const std::vector<SavedPictures::Entry>& entries) {
    std::string out = Header;
    for (const SavedPictures::Entry& e : entries) {
        // The sign is written apart and the magnitude is taken as uint64_t, so even the most
        // negative count is negated without signed overflow. For example, size 1024, -5 ticks and
        // path "a/b/c.jpg" give "1024 -5 9:a/b/c.jpg".
        const auto ticks = e.Stamp.Modified.time_since_epoch().count();
        out += std::to_string(e.Stamp.Size) + " " + (ticks < 0 ? "-" : "+") +
               std::to_string(ticks < 0 ? -static_cast<uint64_t>(ticks)
                                        : static_cast<uint64_t>(ticks)) +
               " " + std::to_string(e.Path.size()) + ":" + e.Path + "\n";
    }
    return out;
}

bool ParseSavedPictures(const std::string& text, std::vector<SavedPictures::Entry>& entries) {
    if (!text.starts_with(Header)) return false;
    std::vector<SavedPictures::Entry> read;
    for (std::size_t at = std::string(Header).size(); at < text.size();) {
        SavedPictures::Entry e;
        uint64_t size = 0, ticks = 0, length = 0;
        if (!Number(text, at, ' ', size) || at >= text.size()) return false;
        const char sign = text[at++];
        // The length is compared with what remains before it is subtracted, so nothing wraps
        // around. The path's bytes must then be followed by a line feed: after "9:", text[at + 9]
        // must be '\n'.
        if ((sign != '+' && sign != '-') || !Number(text, at, ' ', ticks) ||
            !Number(text, at, ':', length) || length > text.size() - at ||
            text.size() - at - length < 1 || text[at + length] != '\n')
            return false;
        using Ticks = std::filesystem::file_time_type::duration;
        // This reverses the writer's split: the magnitude is cast back to the clock's tick type,
        // then negated for '-'.
        const auto signedTicks = static_cast<Ticks::rep>(ticks);
        e.Stamp.Size = size;
        e.Stamp.Modified =
            std::filesystem::file_time_type(Ticks(sign == '-' ? -signedTicks : signedTicks));
        e.Path = text.substr(at, length);
        at += length + 1;
        read.push_back(std::move(e));
    }
    // Entries are replaced only once the whole text has parsed, so a bad file leaves the caller's
    // vector as it was.
    entries = std::move(read);
    return true;
}

void SavedPictures::SetFile(std::string path) {
    // Naming the same file again keeps the entries already read; a new name makes the next Load
    // read that file.
    if (path == file_) return;
    file_ = std::move(path);
    loaded_ = false;
    entries_.clear();
}

bool SavedPictures::Load(std::string& why) {
    if (loaded_) return true;
    // This is set before reading, so a failed read is not retried until another file is named. A
    // file that does not exist means no entries.
    loaded_ = true;
    if (!FileExists(file_)) return true;
    std::string text;
    if (!ReadWholeFile(file_, text)) {
        why = "it cannot be read";
        return false;
    }
    if (!ParseSavedPictures(text, entries_)) {
        why = "it is not a list of saved pictures";
        return false;
    }
    return true;
}

bool SavedPictures::Holds(const std::string& path, const FileStamp& now) const {
    // Both the path and the stamp must match, so a reused name with another size or time is not
    // held.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.Path == path && e.Stamp == now; });
}

bool SavedPictures::Remember(const std::string& path, const FileStamp& stamp, std::string& why) {
    // The earlier entry for the path is erased first, so each path has at most one entry. When
    // Store fails, the new entry still stays in memory.
    std::erase_if(entries_, [&](const Entry& e) { return e.Path == path; });
    entries_.push_back(Entry{path, stamp});
    return Store(why);
}

bool SavedPictures::DropGone(std::string& why) {
    const std::size_t before = entries_.size();
    // An entry goes when StampOf finds nothing at its path or finds another stamp. The file is
    // rewritten only when the count shows that something was dropped.
    std::erase_if(entries_, [](const Entry& e) {
        const std::optional<FileStamp> now = StampOf(e.Path);
        return !now || *now != e.Stamp;
    });
    return entries_.size() == before || Store(why);
}

bool SavedPictures::Store(std::string& why) {
    // An empty list deletes the file; that counts as done when the delete succeeds or the file is
    // absent anyway.
    if (!entries_.empty()) return WriteFileAtomic(file_, SavedPicturesText(entries_), &why);
    return DeleteFile(file_, why) || !FileExists(file_);
}
