#pragma once
// The locations window's rules: which names a location may take, how a renamed location's
// references and values are renamed, and the window's commands on its copy of the tree (LORoot).
//
// The window pairs each of its locations with the one of the navigator's copy it came from
// (its origin), so that a rename is recognised as such after a delete or a new location has
// moved the others to other places.
#include "model/zqodata.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Locations {
extern OSMRootType LORoot; // the window's working copy of the whole tree
extern uint8_t ThisLoc;    // the location shown, 1..4
extern bool Changes;
extern bool Initialized;
// For each place 1..4 of LORoot, the place in the navigator's copy its location came from;
// 0 for a location made in the window.
extern std::array<uint8_t, MaxLocations + 1> Origin;
} // namespace Locations

// Every place holds the location of the same place of a tree of Count locations.
void OriginsAsPlaces(std::array<uint8_t, MaxLocations + 1>& Origin, int Count);

struct NameCheck {
    bool Accepted = false;
    std::string Message; // shown when a refusal needs telling; empty for a silent one
};

// Leaving the name box of location ThisLoc with Name: refused when empty, when it holds what a
// location name cannot, or (silently) when another used location's name begins with the same
// character.
NameCheck CheckLocationName(const OSMRootType& R, int ThisLoc, const std::string& Name);

// The value-name endings in Text rewritten: "-" and an old initial that ends a value name (it
// stands before "%", "," or ")", or, when EndCounts, at the end of the text) becomes "-" and the
// new initial. Literal text such as "X-Axis" stays, and so does a name in Kept (the name begins
// after the "%", "," or "(" before it, or at the start of the text). One pass, so initials that
// trade places are both rewritten.
std::string RewriteInitials(const std::string& Text, const std::map<char, char>& OldToNew,
                            bool EndCounts, const std::set<std::string>& Kept = {});

// Old initial -> new initial of every location of Window whose name's first character differs
// from that of the location it came from in NavigatorCopy. Locations without an origin or whose
// origin had no name rewrite nothing.
std::map<char, char> RenamedInitials(const OSMRootType& Window, const OSMRootType& NavigatorCopy,
                                     const std::array<uint8_t, MaxLocations + 1>& Origin);

// Save: each renamed location's values ending in "-" and its old initial given the new one (a
// value whose new name the location already has keeps its name, and the debug log says so), and
// every location's output definition, copy sources and formulas rewritten for the renamed
// locations, except the references to a value that kept its name; then the whole window copy
// into the navigator's; the origins are places again. Returns a warning (also logged) for each
// value whose name, as the references name it, now finds another location's value: a kept name
// whose old initial a location has taken since.
std::vector<std::string> SaveLocations(OSMRootType& Window, OSMRootType& NavigatorCopy,
                                       std::array<uint8_t, MaxLocations + 1>& Origin);

// Delete location L (1..Count): the later ones move up with their values, comments and
// history; the place freed at the end is reset. The count drops unless it is 1.
void DeleteLocation(OSMRootType& R, std::array<uint8_t, MaxLocations + 1>& Origin, int L);

// Clear: location L's own settings and comments reset; its values and its history stay.
void ClearLocation(OSMRootType& R, int L);

// Reset "Current": location L as the navigator's copy holds the location it came from; a
// location made in the window has nothing to go back to and is cleared.
void ResetCurrentLocation(OSMRootType& Window, const OSMRootType& NavigatorCopy,
                          std::array<uint8_t, MaxLocations + 1>& Origin, int L);
// Reset "All": every location and the count as the navigator's copy holds them.
void ResetAllLocations(OSMRootType& Window, const OSMRootType& NavigatorCopy,
                       std::array<uint8_t, MaxLocations + 1>& Origin);
