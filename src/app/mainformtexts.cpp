/*
 * Builds the main window's version and status texts, and maps location names to their 1-based
 * places in the profile tree, so the window can find a location again by name.
 */
#include "app/mainformtexts.h"

#include "app/unit1state.h"

std::string VersionedCaption(const std::string& caption) {
    return caption + " " + SOFTWARE_VERSION;
}

std::string VersionedTitle(const std::string& title) {
    // No blank is put between the two: the title passed in carries its own trailing separator.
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

uint8_t LocationNamed(const OSMRootType& root, const std::string& name) {
    const std::vector<std::string> names = LocationNames(root);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<uint8_t>(i + 1);
    return 0;
}

uint8_t LocationKeptAfterEdit(const OSMRootType& root, uint8_t shown, const std::string& name) {
    if (const uint8_t named = LocationNamed(root, name); named != 0) return named;
    // A shown place past the new count, or 0, falls back to 1: with shown 4 and three locations
    // left, the first is kept.
    return shown >= 1 && shown <= root.LocationsCnt ? shown : 1;
}
