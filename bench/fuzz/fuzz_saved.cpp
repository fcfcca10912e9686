// The reader of the list of saved pictures (dalmir.saved) on any bytes: no crash, no undefined
// behaviour (a time of any sign and size); what it reads is written back as the same entries,
// and a file written by the program is always one a line may be appended to.
#include "store/savedpictures.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SavedPicturesContent read;
    if (!ParseSavedPictures(text, read)) return 0;
    SavedPicturesContent again;
    if (!ParseSavedPictures(SavedPicturesText(read.Entries), again) || !again.Appendable ||
        again.Entries != read.Entries)
        std::abort();
    // An entry appended to such a file is read after the others.
    if (!read.Entries.empty()) {
        const std::string appended =
            SavedPicturesText(read.Entries) + SavedPictureLine(read.Entries.front()) + "\n";
        if (!ParseSavedPictures(appended, again) ||
            again.Entries.size() != read.Entries.size() + 1 ||
            !(again.Entries.back() == read.Entries.front()))
            std::abort();
    }
    return 0;
}
