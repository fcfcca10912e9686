#pragma once
// The files of the input folder whose work is done but that could not be removed from it (a
// camera's share mounted read-only): the pictures whose readings are saved, and the control
// files taken. Each is kept by what it is within its folder -- its name, size and modification
// time -- in a small file of the working folder, so that a start after them passes them over
// as the run that took them did, however the folder is spelt in the profile and whatever its
// mount did meanwhile. A file of the same name with another size or time (the camera reusing a
// name, a control file written again) is a new file.
//
// The file is appended to, one line a file, and written whole only now and then, when more of
// its lines are spent than live: neither a lookup nor a remembered file costs more with the
// number remembered.
#include "store/storefiles.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

inline constexpr const char* SavedPicturesFileName = "dalmir.saved";

class SavedPictures {
public:
    struct Entry {
        std::string Name; // the file's name within the input folder
        FileStamp Stamp;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The file the entries are kept in; its entries are read at the next use.
    void SetFile(std::string path);
    const std::string& File() const { return file_; }

    // Reads the file, once for each file set; nothing when it does not exist. False with a
    // reason when it cannot be read: no entry is taken from it, and it is never appended to.
    bool Load(std::string& why);

    // True when a file of this name is remembered (as it stood then, whatever it is now).
    bool Knows(const std::string& name) const { return entries_.contains(name); }
    // True when the file of this name, as it stands now, is one remembered.
    bool Holds(const std::string& name, const FileStamp& now) const;
    // Remembers the file as it stands, in place of an earlier one of its name. False with a
    // reason when the file cannot be written: it is then remembered for this run only.
    bool Remember(const std::string& name, const FileStamp& stamp, std::string& why);

    // A listing of the input folder, name by name: a new listing's number, and the name of a
    // remembered file it holds (the entry's own, which stands until entries are dropped), or
    // null when the name is not remembered.
    unsigned BeginListing() { return ++listing_; }
    const std::string* Listed(const std::string& name, unsigned listing);
    // After a listing that shows at least one remembered file as it was remembered -- the
    // folder, not an empty mount point or another folder: the entries it did not hold are
    // gone. False with a reason when the file cannot be written.
    bool DropUnlisted(unsigned listing, std::string& why);

    std::size_t Size() const { return entries_.size(); }
    // Every entry, by name.
    std::vector<Entry> Entries() const;

private:
    bool Rewrite(std::string& why);

    std::string file_;
    bool loaded_ = false;
    struct Kept {
        FileStamp Stamp;
        unsigned Listing = 0; // the last listing that held it
    };
    std::unordered_map<std::string, Kept> entries_;
    unsigned listing_ = 0;
    // The entry lines the file holds, spent ones too; and whether a line may be appended to it
    // as it stands (it is of the current format and ends in a whole line).
    std::size_t fileLines_ = 0;
    bool appendable_ = false;
};

// What a dalmir.saved file holds: its entries in the order written (a later one of a name
// stands), and whether a line may be appended to it as it is. The format before this one kept
// each picture's full path; its entries are taken by the path's last name.
struct SavedPicturesContent {
    std::vector<SavedPictures::Entry> Entries;
    bool Appendable = false;
};

// The file's text for the entries, one entry's line (without its line end), and the content of
// a text; false when it is not such a text.
std::string SavedPicturesText(const std::vector<SavedPictures::Entry>& entries);
std::string SavedPictureLine(const SavedPictures::Entry& entry);
bool ParseSavedPictures(const std::string& text, SavedPicturesContent& content);
