/*
 * Keeps a window's working copy of the locations apart from the navigator's copy and writes it
 * back on Save. Origin maps each window slot to the navigator slot it came from, or to 0 for a new
 * location. SaveLocations uses it to find locations whose first letter changed. It renames their
 * values and rewrites the references to them, transfers the window into the navigator copy and
 * resets Origin to identity. Delete and the resets keep Origin in step with the slots.
 */
#include "editors/locationsmanagerlogic.h"

#include "model/locationname.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"
#include "support/logger.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Locations {
OSMRootType LORoot;
uint8_t ThisLoc = 1;
bool Changes = false;
bool Initialized = false;
std::array<uint8_t, MaxLocations + 1> Origin{};
} // namespace Locations

namespace {

int UsedCount(const OSMRootType& R) {
    // LocationsCnt is clamped, so a count above MaxLocations never walks past the arrays.
    return std::min<int>(R.LocationsCnt, MaxLocations);
}

// The old and the new initial of location d of Window when its first character differs from
// that of the location it came from in NavigatorCopy.
std::optional<std::pair<char, char>>
RenamedInitial(const OSMRootType& Window, const OSMRootType& NavigatorCopy,
               const std::array<uint8_t, MaxLocations + 1>& Origin, int d) {
    const int from = Origin[d];
    // A new location (origin 0), or one whose source slot is beyond the navigator's count, has no
    // old initial to replace.
    if (from < 1 || from > UsedCount(NavigatorCopy)) return std::nullopt;
    const Str255& oldName = NavigatorCopy.OSMLocations[from].Name;
    const Str255& newName = Window.OSMLocations[d].Name;
    // A location renamed from "Kitchen" to "Lounge" gives ('K','L'); an empty name on either side
    // gives nothing.
    if (oldName.empty() || newName.empty() || oldName[0] == newName[0]) return std::nullopt;
    return std::make_pair(oldName[0], newName[0]);
}

// The values of a renamed location take its new initial, so that the rewritten references and
// the location's own lookups (its initial and a field code) still find them, with the state
// they carry. A name the location already holds is not given twice: that value keeps its name,
// which goes into Kept.
void RenameValues(OSMLocationType& loc, char oldInitial, char newInitial,
                  std::set<std::string>& Kept) {
    const int count = std::min<int>(loc.ValuesCnt, MaxValues);
    for (int v = 1; v <= count; ++v) {
        OSMValueType& val = loc.OSMValues[v];
        const std::string& name = val.Name;
        // Only names ending in '-' and the old initial are renamed. With K to L, "temp-K" becomes
        // "temp-L", while "K" and "temp-X" are left alone.
        if (name.size() < 2 || name[name.size() - 2] != '-' || name.back() != oldInitial) continue;
        std::string renamed = name;
        renamed.back() = newInitial;
        bool taken = false;
        // The search sees values renamed earlier in this loop, so two values never end up sharing
        // a name.
        for (int w = 1; w <= count && !taken; ++w)
            taken = loc.OSMValues[w].Name == renamed;
        if (taken) {
            Debug("SaveLocations(); " + name + " keeps its name: location " + loc.Name +
                  " already has a value named " + renamed);
            Kept.insert(name);
            continue;
        }
        val.Name = renamed;
    }
}

// Each value of R whose own name, as a reference names it, finds the value of that name of
// another location: every output, copy source and formula that names it reads that other value.
std::vector<std::string> ValuesReadElsewhere(const OSMRootType& R) {
    std::vector<std::string> warnings;
    for (int d = 1; d <= UsedCount(R); ++d) {
        const OSMLocationType& loc = R.OSMLocations[d];
        for (int v = 1; v <= std::min<int>(loc.ValuesCnt, MaxValues); ++v) {
            const std::string& name = loc.OSMValues[v].Name;
            const ValuePlace found = FindValuePlace(R, name);
            if (!found || found.Location == d) continue;
            const std::string other = R.OSMLocations[found.Location].Name;
            warnings.push_back("Location " + loc.Name + "'s " + name +
                               ": every output, copy source and formula that names " + name +
                               " reads the " + name + " of location " + other +
                               " instead, whose name begins with " + name.back() + ". Give " +
                               loc.Name + "'s " + name +
                               " a name of its own in its value settings, and use that name "
                               "where it is meant.");
            Warn("SaveLocations(); " + warnings.back());
        }
    }
    return warnings;
}

} // namespace

void OriginsAsPlaces(std::array<uint8_t, MaxLocations + 1>& Origin, int Count) {
    for (int i = 0; i <= MaxLocations; ++i)
        Origin[i] = static_cast<uint8_t>(i >= 1 && i <= Count ? i : 0);
}

// Fails with a text for an empty name or one that LocationNameFault rejects. Fails with an empty
// text when another location, ThisLoc excepted, already starts with the same letter.
NameCheck CheckLocationName(const OSMRootType& R, int ThisLoc, const std::string& Name) {
    if (Name.empty())
        return {false, "A location needs a name: its first letter ends the names of its values."};
    if (std::string fault = LocationNameFault(Name); !fault.empty()) return {false, fault};
    for (int i = 1; i <= UsedCount(R); ++i) {
        if (i == ThisLoc) continue;
        const Str255& other = R.OSMLocations[i].Name;
        if (!other.empty() && other[0] == Name[0]) return {false, {}};
    }
    return {true, {}};
}

std::string RewriteInitials(const std::string& Text, const std::map<char, char>& OldToNew,
                            bool EndCounts, const std::set<std::string>& Kept) {
    if (OldToNew.empty()) return Text;
    std::string out;
    out.reserve(Text.size());
    // Copies the text while watching for '-' followed by an old initial. The pair counts only when
    // '%', ',' or ')' follows it. With K to L, "(temp-K)" gives "(temp-L)", while "temp-Kx" stays.
    for (std::size_t i = 0; i < Text.size(); ++i) {
        out += Text[i];
        if (Text[i] != '-' || i + 1 >= Text.size()) continue;
        const auto found = OldToNew.find(Text[i + 1]);
        if (found == OldToNew.end()) continue;
        const std::size_t after = i + 2;
        const bool endsName = after < Text.size()
                                  ? (Text[after] == '%' || Text[after] == ',' || Text[after] == ')')
                                  : EndCounts;
        if (!endsName) continue;
        if (!Kept.empty()) {
            // The name reaches back to the previous '%', ',' or '(' or to the text's start.
            // "%temp-K%" yields "temp-K" to look up in Kept.
            const std::size_t start = Text.find_last_of("%,(", i);
            const std::size_t from = start == std::string::npos ? 0 : start + 1;
            if (Kept.contains(Text.substr(from, after - from))) continue;
        }
        // The new initial replaces the old one, and i skips the old one so it is not copied too.
        out += found->second;
        ++i;
    }
    return out;
}

std::map<char, char> RenamedInitials(const OSMRootType& Window, const OSMRootType& NavigatorCopy,
                                     const std::array<uint8_t, MaxLocations + 1>& Origin) {
    std::map<char, char> renamed;
    for (int d = 1; d <= UsedCount(Window); ++d)
        if (const auto initials = RenamedInitial(Window, NavigatorCopy, Origin, d))
            renamed.emplace(*initials);
    return renamed;
}

std::vector<std::string> SaveLocations(OSMRootType& Window, OSMRootType& NavigatorCopy,
                                       std::array<uint8_t, MaxLocations + 1>& Origin) {
    // The map of all renames is built first, so each reference is rewritten against every renamed
    // location at once.
    const std::map<char, char> renamed = RenamedInitials(Window, NavigatorCopy, Origin);
    if (!renamed.empty()) {
        // Each location by its own initials: values of two locations that trade initials are
        // renamed once each.
        std::set<std::string> kept;
        for (int d = 1; d <= UsedCount(Window); ++d)
            if (const auto initials = RenamedInitial(Window, NavigatorCopy, Origin, d))
                RenameValues(Window.OSMLocations[d], initials->first, initials->second, kept);
        // Any location may reference a renamed location's values, so every location is rewritten,
        // not only the renamed ones.
        for (int d = 1; d <= UsedCount(Window); ++d) {
            OSMLocationType& loc = Window.OSMLocations[d];
            loc.OutputDefinition = RewriteInitials(loc.OutputDefinition, renamed, false, kept);
            for (int v = 1; v <= std::min<int>(loc.ValuesCnt, MaxValues); ++v) {
                OSMValueType& val = loc.OSMValues[v];
                if (!val.CopyFrom.empty())
                    val.CopyFrom = RewriteInitials(val.CopyFrom, renamed, true, kept);
                if (!val.Formula.empty())
                    val.Formula = RewriteInitials(val.Formula, renamed, false, kept);
            }
        }
    }
    // The window goes to the navigator copy only after renaming. The origins then point each slot
    // at itself, since both copies now share one slot order.
    XferOSM(Window, NavigatorCopy, true);
    OriginsAsPlaces(Origin, UsedCount(Window));
    return ValuesReadElsewhere(NavigatorCopy);
}

void DeleteLocation(OSMRootType& R, std::array<uint8_t, MaxLocations + 1>& Origin, int L) {
    // With count at least 1, a list with no used locations still lets slot 1 be deleted, which
    // only clears it; LocationsCnt never drops below 1.
    const int count = std::max(UsedCount(R), 1);
    if (L < 1 || L > count) return;
    // Shifts each later slot down one, with its origin: deleting slot 2 of 4 moves 3 to 2 and 4 to
    // 3, then clears 4.
    for (int i = L; i < count; ++i) {
        InitOSMLocation(R.OSMLocations[i], true);
        XferOSMLoc(R.OSMLocations[i + 1], R.OSMLocations[i], true);
        R.OSMLocations[i].ErrorCorrection = R.OSMLocations[i + 1].ErrorCorrection;
        Origin[i] = Origin[i + 1];
    }
    InitOSMLocation(R.OSMLocations[count], true);
    Origin[count] = 0;
    if (R.LocationsCnt > 1) --R.LocationsCnt;
}

void ClearLocation(OSMRootType& R, int L) {
    // Only the fields are cleared. Origin keeps its entry, so a later reset of this location still
    // returns to the navigator's copy.
    InitOSMLocationFields(R.OSMLocations[L]);
}

void ResetCurrentLocation(OSMRootType& Window, const OSMRootType& NavigatorCopy,
                          std::array<uint8_t, MaxLocations + 1>& Origin, int L) {
    const int from = Origin[L];
    OSMLocationType& loc = Window.OSMLocations[L];
    // A location with no source slot is reset to empty fields.
    if (from < 1 || from > UsedCount(NavigatorCopy)) {
        InitOSMLocationFields(loc);
        return;
    }
    InitOSMLocation(loc, true);
    XferOSMLoc(NavigatorCopy.OSMLocations[from], loc, true);
}

void ResetAllLocations(OSMRootType& Window, const OSMRootType& NavigatorCopy,
                       std::array<uint8_t, MaxLocations + 1>& Origin) {
    const int count = UsedCount(NavigatorCopy);
    // Every slot up to MaxLocations is initialised, so slots beyond the navigator's count keep
    // nothing of the window's.
    for (int i = 1; i <= MaxLocations; ++i) {
        InitOSMLocation(Window.OSMLocations[i], true);
        if (i <= count) XferOSMLoc(NavigatorCopy.OSMLocations[i], Window.OSMLocations[i], true);
    }
    Window.LocationsCnt = static_cast<uint8_t>(count);
    // After a full reset each slot again comes from the same slot of the navigator copy.
    OriginsAsPlaces(Origin, count);
}
