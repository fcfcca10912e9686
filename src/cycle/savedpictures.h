#pragma once
// The pictures whose readings are saved but that could not be removed from the input folder (a
// camera's share mounted read-only): each by its path, size and modification time, in a small
// file of the working folder, so that a start after them passes them over as the run that saved
// them did and their lines stand once. An entry goes once its picture is gone; a picture of the
// same name with another size or time (the camera reusing a name) is a new picture.
#include "cycle/cyclefiles.h"

#include <string>
#include <vector>

inline constexpr const char* SavedPicturesFileName = "dalmir.saved";

class SavedPictures {
public:
    struct Entry {
        std::string Path;
        FileStamp Stamp;
    };

    // The file the entries are kept in; its entries are read at the next use.
    void SetFile(std::string path);
    const std::string& File() const { return file_; }

    // Reads the file, once for each file set; nothing when it does not exist. False with a
    // reason when it cannot be read: no entry is taken from it.
    bool Load(std::string& why);

    // True when the picture at path, as it stands now, is one whose readings are saved.
    bool Holds(const std::string& path, const FileStamp& now) const;
    // Remembers the picture as it stands, in place of an earlier picture of its name. False with
    // a reason when the file cannot be written: the picture is then remembered for this run
    // only.
    bool Remember(const std::string& path, const FileStamp& stamp, std::string& why);
    // Drops the entries whose picture is gone or is another picture now. False with a reason
    // when the file cannot be written.
    bool DropGone(std::string& why);

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    bool Store(std::string& why);

    std::string file_;
    bool loaded_ = false;
    std::vector<Entry> entries_;
};

// The file's text for the entries, and the entries of a text; false when it is not such a text.
std::string SavedPicturesText(const std::vector<SavedPictures::Entry>& entries);
bool ParseSavedPictures(const std::string& text, std::vector<SavedPictures::Entry>& entries);
