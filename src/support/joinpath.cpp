/*
 * Joins a folder and a name with exactly one "/" between them.
 */
#include "support/joinpath.h"

std::string JoinPath(const std::string& Folder, const std::string& Name) {
    if (Folder.empty()) return Name;
    const std::size_t folderEnd = Folder.find_last_not_of('/');
    // A folder of "/"s only is the root.
    const std::string folder =
        folderEnd == std::string::npos ? "" : Folder.substr(0, folderEnd + 1);
    const std::size_t nameStart = Name.find_first_not_of('/');
    // "./output/" and "/a.txt" give "./output/a.txt"; a folder of "/" gives "/a.txt".
    return folder + "/" + (nameStart == std::string::npos ? "" : Name.substr(nameStart));
}
