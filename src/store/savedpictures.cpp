#include "store/savedpictures.h"

#include "store/savejournal.h"
#include "support/atomicfile.h"

#include <algorithm>
#include <utility>

namespace {

// Spent lines a file may hold beyond its live ones before it is written whole again.
constexpr std::size_t SpentLinesAllowed = 64;

} // namespace

void SavedPictures::SetFile(std::string path) {
    if (path == file_) return;
    file_ = std::move(path);
    loaded_ = false;
    entries_.clear();
    fileLines_ = 0;
    appendable_ = false;
}

bool SavedPictures::Load(std::string& why) {
    if (loaded_) return true;
    loaded_ = true;
    if (!FileExists(file_)) return true;
    std::string text;
    if (!ReadWholeFile(file_, text)) {
        why = "it cannot be read";
        return false;
    }
    SavedPicturesContent content;
    if (!ParseSavedPictures(text, content)) {
        why = "it is not a list of saved pictures";
        return false;
    }
    for (SavedPictures::Entry& e : content.Entries)
        entries_.insert_or_assign(std::move(e.Name), Kept{e.Stamp});
    fileLines_ = content.Entries.size();
    appendable_ = content.Appendable;
    return true;
}

bool SavedPictures::Holds(const std::string& name, const FileStamp& now) const {
    const auto it = entries_.find(name);
    return it != entries_.end() && it->second.Stamp == now;
}

bool SavedPictures::Remember(const std::string& name, const FileStamp& stamp, std::string& why) {
    entries_.insert_or_assign(name, Kept{stamp, listing_});
    const bool appendable = appendable_ && FileExists(file_);
    if (!appendable || fileLines_ >= 2 * entries_.size() + SpentLinesAllowed) {
        if (Rewrite(why)) return true;
        if (!appendable) return false;
        // A nearly full disk: the file stands as it was, and the one line may fit where the
        // whole file does not.
        appendable_ = true;
    }
    if (!AppendLine(file_, SavedPictureLine(Entry{name, stamp}), why)) {
        // What landed of the line, if anything, is not trusted to be taken back.
        appendable_ = false;
        return false;
    }
    ++fileLines_;
    // The picture's save ends when its journal goes; a power cut after that must still find
    // the picture here, or it is read again.
    return SyncToDisk(file_, false, why);
}

const std::string* SavedPictures::Listed(const std::string& name, unsigned listing) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    it->second.Listing = listing;
    return &it->first;
}

bool SavedPictures::DropUnlisted(unsigned listing, std::string& why) {
    const std::size_t dropped =
        std::erase_if(entries_, [&](const auto& e) { return e.second.Listing != listing; });
    if (dropped == 0) return true;
    // Until the file is written again, its spent lines only cost its reader.
    if (!entries_.empty() && fileLines_ < 2 * entries_.size() + SpentLinesAllowed) return true;
    return Rewrite(why);
}

std::vector<SavedPictures::Entry> SavedPictures::Entries() const {
    std::vector<Entry> out;
    out.reserve(entries_.size());
    for (const auto& [name, kept] : entries_)
        out.push_back(Entry{name, kept.Stamp});
    std::sort(out.begin(), out.end(),
              [](const Entry& a, const Entry& b) { return a.Name < b.Name; });
    return out;
}

bool SavedPictures::Rewrite(std::string& why) {
    if (entries_.empty()) {
        if (!DeleteFile(file_, why) && FileExists(file_)) return false;
        fileLines_ = 0;
        appendable_ = false;
        return true;
    }
    if (!RewriteStoreFile(file_, SavedPicturesText(Entries()), why)) {
        appendable_ = false;
        return false;
    }
    fileLines_ = entries_.size();
    appendable_ = true;
    return true;
}
