/*
 * Explains value names that match no value because several locations hold them. SharedNameText
 * gets the holders from LocationsSharingName and names them in the reason it gives.
 * SharedNameTokens walks a location's output definition and collects such names, each once, so the
 * cycle can warn about them.
 */
#include "cycle/sharednames.h"

#include "cycle/outputtokens.h"
#include "model/ocrxfer.h"
#include "model/zqodata.h"

#include <algorithm>

std::string SharedNameText(const std::string& Name) {
    const std::vector<int> holders = LocationsSharingName(OSMRoot, Name);
    if (holders.empty()) return {};
    std::string locations;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        // A comma goes between names and " and " goes before the last one, so three holders A, B
        // and C read "A, B and C".
        if (i > 0) locations += i + 1 == holders.size() ? " and " : ", ";
        locations += OSMRoot.OSMLocations[holders[i]].Name.str();
    }
    return "\"" + Name + "\" is the name of a value of " + locations +
           ", and no location's name begins with its last character, so it names none of them";
}

std::vector<std::string> SharedNameTokens(uint8_t L) {
    std::vector<std::string> shared;
    // The template is expanded only to visit its tokens. The callback returns empty text, so the
    // expanded result is dropped.
    ExpandTemplate(OSMRoot.OSMLocations[L].OutputDefinition, [&](const std::string& token) {
        // A unit token reads the location's own precipitation value, whatever it spells.
        if (!token.starts_with("PrU") && !LocationsSharingName(OSMRoot, token).empty() &&
            std::find(shared.begin(), shared.end(), token) == shared.end())
            shared.push_back(token);
        return std::string();
    });
    return shared;
}
