#pragma once
// An input folder on a camera's share mounted read-only, as the tests and the benchmarks set it up.
//
// The tests run as root, whom no folder's permissions stop from deleting or renaming, so the
// folder that cannot be changed is the pick-up's own way of changing it, made to fail as a
// read-only file system does.
#include "cycle/picturepickup.h"
#include "store/storefiles.h"

#include <string>

namespace readonlyshare {

inline PicturePickup::FolderChanges ReadOnlyFolder() {
    PicturePickup::FolderChanges changes;
    changes.Delete = [](const std::string&, std::string& why) {
        why = "Read-only file system";
        return false;
    };
    changes.Rename = [](const std::string&, const std::string&, std::string& why) {
        why = "Read-only file system";
        return false;
    };
    return changes;
}

// The list of saved pictures as the previous version wrote it: this header, then a line a picture
// (PreviousVersionListLine).
inline constexpr const char* PreviousVersionListHeader = "dalmir saved pictures 1\n";

// A saved picture as the previous version listed it: by its full path as the folder was spelt then.
inline std::string PreviousVersionListLine(const std::string& path, const FileStamp& stamp) {
    const auto ticks = stamp.Modified.time_since_epoch().count();
    return std::to_string(stamp.Size) + (ticks < 0 ? " -" : " +") +
           std::to_string(ticks < 0 ? -ticks : ticks) + " " + std::to_string(path.size()) + ":" +
           path + "\n";
}

} // namespace readonlyshare
