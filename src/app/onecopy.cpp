#include "app/onecopy.h"

#include "editors/kit/asker.h"
#include "support/logger.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// The working folder as the user knows it: the program works in its current folder.
std::string WorkingFolder() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string(".") : here.string();
}

} // namespace

std::string SecondCopyText(const std::string& folder) {
    return "Dalmir is already running in the working folder " + folder +
           ". Two copies in one folder would write each observation line twice and spoil each "
           "other's readings, so this copy ends without touching any of its files. Use the copy "
           "that is running, or start this one in a folder of its own.";
}

void RefuseSecondCopy() {
    const std::string folder = WorkingFolder();
    // Appended: the running copy's log stays as it is, this line after its last one.
    Attach(true);
    Warn("Another copy of Dalmir is already running in the working folder " + folder +
         "; this copy (process " + std::to_string(::getpid()) +
         ") ends without touching its files.");
    Detach();
    Inform(SecondCopyText(folder), SecondCopyCaption);
}

void NoteUnlockedFolder(const FolderLock& lock) {
    if (lock.Result() != FolderLock::Outcome::Unavailable) return;
    Warn("The working folder " + WorkingFolder() + " could not be locked (" + lock.Reason() +
         "): a second copy started in it would not be stopped.");
}
