#include "app/mainformtexts.h"

#include "app/unit1state.h"

std::string VersionedCaption(const std::string& caption) {
    return caption + " " + SOFTWARE_VERSION;
}

std::string VersionedTitle(const std::string& title) {
    return title + SOFTWARE_VERSION;
}

std::string ProfileStatusText(const std::string& message) {
    return "Status: " + message;
}

std::vector<std::string> LocationNames(const OSMRootType& root) {
    std::vector<std::string> names;
    for (int i = 1; i <= root.LocationsCnt; ++i)
        names.push_back(root.OSMLocations[i].Name);
    return names;
}
