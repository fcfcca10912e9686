/*
 * Copies profile records from one tree into another and finds values and locations by name. Each
 * copy routine first checks the bounds and the records it will touch, throwing BoundError before
 * any write. It then copies either field by field, or by assigning the whole record and putting
 * back what must stay: the destination's characters, segments, valid maps, PersistCnt and IValue.
 * XferOSM drives XferOSMLoc, which assigns value records whole. The lookups resolve a full value
 * name by the location initial it ends with, fall back to a name that only one value holds, and
 * hand back a shared empty record when nothing matches.
 */
#include "model/ocrxfer.h"

#include <utility>
#include <vector>

namespace {

// Always throws, so it never returns normally. A count of 17 against a bound of 16 gives the
// message "value count 17 passes 16".
void RefuseCount(const char* what, int count, int bound) {
    throw BoundError(std::string(what) + " count " + std::to_string(count) + " passes " +
                     std::to_string(bound));
}

// Every record a location copy will touch, checked before the first write so
// that a refused copy leaves the destination as it was.
void CheckLocationCopy(const OSMLocationType& S, const OSMLocationType& D, bool CHILDREN) {
    if (S.ValuesCnt > MaxValues) RefuseCount("value", S.ValuesCnt, MaxValues);
    // Both buffers must be held whatever CHILDREN says, because XferOSMLoc copies the history
    // through them in every case.
    if (!S.History.Held() || !D.History.Held())
        throw BoundError("history buffer has been released");
    // Without CHILDREN no value record is read or written, so none needs to be held. With it, each
    // slot 1..ValuesCnt of the source must be held in both trees; the destination's own ValuesCnt
    // plays no part.
    if (!CHILDREN) return;
    for (int i = 1; i <= S.ValuesCnt; ++i)
        if (!S.OSMValues.Held(i) || !D.OSMValues.Held(i))
            throw BoundError("value record " + std::to_string(i) + " has been released");
}

} // namespace

void XferOSM(const OSMRootType& SrcOSM, OSMRootType& DestOSM, bool CHILDREN) {
    // The count bounds every loop below that indexes OSMLocations, so it is checked before any of
    // them runs.
    if (SrcOSM.LocationsCnt > MaxLocations)
        RefuseCount("location", SrcOSM.LocationsCnt, MaxLocations);
    // All locations are checked before the first root field is written, so a refusal at location 3
    // leaves the root and locations 1 and 2 as they were. Without CHILDREN only the count is
    // checked.
    if (CHILDREN)
        for (int i = 1; i <= SrcOSM.LocationsCnt; ++i)
            CheckLocationCopy(SrcOSM.OSMLocations[i], DestOSM.OSMLocations[i], true);

    DestOSM.Comments = SrcOSM.Comments;
    DestOSM.AdjustMode = SrcOSM.AdjustMode;
    DestOSM.AdjustModeComments = SrcOSM.AdjustModeComments;
    DestOSM.InputPath = SrcOSM.InputPath;
    DestOSM.InputPathComments = SrcOSM.InputPathComments;
    DestOSM.ReportURL = SrcOSM.ReportURL;
    DestOSM.ReportURLComments = SrcOSM.ReportURLComments;
    DestOSM.OutputPath = SrcOSM.OutputPath;
    DestOSM.OutputPathComments = SrcOSM.OutputPathComments;
    DestOSM.SkyPath = SrcOSM.SkyPath;
    DestOSM.SkyPathComments = SrcOSM.SkyPathComments;
    DestOSM.WGetResultPath = SrcOSM.WGetResultPath;
    DestOSM.WGetResultPathComments = SrcOSM.WGetResultPathComments;
    DestOSM.DefaultThresh = SrcOSM.DefaultThresh;
    DestOSM.DefaultThreshComments = SrcOSM.DefaultThreshComments;
    DestOSM.LogDebugLevel = SrcOSM.LogDebugLevel;
    DestOSM.LogDebugLevelComments = SrcOSM.LogDebugLevelComments;
    DestOSM.LogAnnounce = SrcOSM.LogAnnounce;
    DestOSM.LogAnnounceComments = SrcOSM.LogAnnounceComments;
    DestOSM.SaveGood = SrcOSM.SaveGood;
    DestOSM.SaveGoodComments = SrcOSM.SaveGoodComments;
    DestOSM.SaveBad = SrcOSM.SaveBad;
    DestOSM.SaveBadComments = SrcOSM.SaveBadComments;
    DestOSM.SaveSource = SrcOSM.SaveSource;
    DestOSM.SaveSourceComments = SrcOSM.SaveSourceComments;
    DestOSM.TreatSun = SrcOSM.TreatSun;
    DestOSM.TreatSunComments = SrcOSM.TreatSunComments;
    DestOSM.Slant = SrcOSM.Slant;
    DestOSM.SlantComments = SrcOSM.SlantComments;
    DestOSM.SegOffs = SrcOSM.SegOffs;
    DestOSM.SegOffsComments = SrcOSM.SegOffsComments;
    DestOSM.SegWidth = SrcOSM.SegWidth;
    DestOSM.SegWidthComments = SrcOSM.SegWidthComments;
    DestOSM.UseHistory = SrcOSM.UseHistory;
    DestOSM.UseHistoryComments = SrcOSM.UseHistoryComments;
    DestOSM.LocationsCnt = SrcOSM.LocationsCnt;

    // XferOSMLoc repeats the same check on the same records; it passed above, so it cannot fail
    // midway and leave the tree half copied.
    if (CHILDREN)
        for (int i = 1; i <= SrcOSM.LocationsCnt; ++i)
            XferOSMLoc(SrcOSM.OSMLocations[i], DestOSM.OSMLocations[i], true);
}

// The check comes before any field changes, so a BoundError leaves DOSM as it was.
void XferOSMLoc(const OSMLocationType& SOSM, OSMLocationType& DOSM, bool CHILDREN) {
    CheckLocationCopy(SOSM, DOSM, CHILDREN);

    DOSM.Comments = SOSM.Comments;
    DOSM.Name = SOSM.Name;
    DOSM.NameComments = SOSM.NameComments;
    DOSM.OutputFileName = SOSM.OutputFileName;
    DOSM.OutputFileNameComments = SOSM.OutputFileNameComments;
    DOSM.OutputDefinition = SOSM.OutputDefinition;
    DOSM.OutputDefinitionComments = SOSM.OutputDefinitionComments;
    DOSM.ValuesCnt = SOSM.ValuesCnt;
    DOSM.ShowEC = SOSM.ShowEC;
    DOSM.ShowECComments = SOSM.ShowECComments;

    // Assigning through the History handles copies the buffer's contents into the destination's
    // own buffer instead of sharing the source's. The check above made sure both buffers are held.
    if (CHILDREN)
        for (int i = 1; i <= SOSM.ValuesCnt; ++i)
            DOSM.OSMValues[i] = SOSM.OSMValues[i];
    *DOSM.History = *SOSM.History;
}

void XferOSMVal(const OSMValueType& SOSM, OSMValueType& DOSM, bool CHILDREN) {
    // Read before the whole-record assignment overwrites them and written back after it, so the
    // destination keeps its own counters.
    const int32_t persistCnt = DOSM.PersistCnt;
    const int32_t iValue = DOSM.IValue;
    // A source with CharsCnt 0 takes the else branch even with CHILDREN. For example, CHILDREN
    // true and CharsCnt 0 keep the destination's characters while CharsCnt is still copied as 0.
    if (CHILDREN && SOSM.CharsCnt >= 1) {
        DOSM = SOSM;
    } else {
        // The destination's characters are moved aside, the assignment copies the source's in, and
        // the move back replaces them.
        auto chars = std::move(DOSM.OSMChars);
        DOSM = SOSM;
        DOSM.OSMChars = std::move(chars);
    }
    DOSM.PersistCnt = persistCnt;
    DOSM.IValue = iValue;
}

void XferOSMChar(const OSMCharacterType& SOSM, OSMCharacterType& DOSM, bool CHILDREN) {
    // Entries are kept whenever the source has none, whatever CHILDREN says. Segments are kept
    // unless CHILDREN is set and the source has at least one. For example, CHILDREN false and
    // ValidCnt 3 copy the entries and keep the segments.
    const bool keepEntries = SOSM.ValidCnt < 1;
    const bool keepSegments = !CHILDREN || SOSM.SegCnt < 1;
    // Only a kept part is moved aside; otherwise an empty container fills the variable and is
    // never used.
    auto entries = keepEntries ? std::move(DOSM.OSMValidMaps) : decltype(DOSM.OSMValidMaps){};
    auto segments = keepSegments ? std::move(DOSM.OSMSegments) : decltype(DOSM.OSMSegments){};
    DOSM = SOSM;
    if (keepEntries) DOSM.OSMValidMaps = std::move(entries);
    if (keepSegments) DOSM.OSMSegments = std::move(segments);
}

namespace {

// Empty names never match, so an unnamed slot is skipped instead of having its first character
// read. The comparison is of the exact char, case included.
int LocationByInitial(const OSMRootType& R, char C) {
    for (int i = 1; i <= R.LocationsCnt; ++i) {
        const Str255& name = R.OSMLocations[i].Name;
        if (!name.empty() && name[0] == C) return i;
    }
    return 0;
}

int ValueInLocation(const OSMLocationType& loc, const std::string& fullName) {
    for (int i = 1; i <= loc.ValuesCnt; ++i)
        if (loc.OSMValues[i].Name == fullName) return i;
    return 0;
}

// Every value of R named fullName, location by location.
std::vector<ValuePlace> ValuesNamed(const OSMRootType& R, const std::string& fullName) {
    // The search runs location first, then value, so the values of one location lie next to each
    // other; LocationsSharingName relies on that.
    std::vector<ValuePlace> found;
    for (int L = 1; L <= R.LocationsCnt; ++L) {
        const OSMLocationType& loc = R.OSMLocations[L];
        for (int V = 1; V <= loc.ValuesCnt; ++V)
            if (loc.OSMValues[V].Name == fullName) found.push_back({L, V});
    }
    return found;
}

// What a lookup that finds nothing gives: empty texts and zero numbers (none of
// the missing-number markers a fresh record starts with), no characters in use.
const OSMValueType& EmptyValue() {
    // Built once on the first call and never changed, so every reference handed out points at the
    // same record for the life of the program.
    static const OSMValueType empty = [] {
        OSMValueType v;
        v.MPrecipUnit.clear();
        v.MinValid = 0;
        v.MaxValid = 0;
        v.LastRValue = 0;
        v.Ceiling = 0;
        v.Floor = 0;
        v.Alignment = '\0';
        return v;
    }();
    return empty;
}

} // namespace

int FindOSMLocationByInitial(char C) {
    return LocationByInitial(OSMRoot, C);
}

ValuePlace FindValuePlace(const OSMRootType& R, const std::string& ElName) {
    if (ElName.empty()) return {};
    // Only the first location with that initial is searched. For "Temp-H", if the first location
    // beginning with 'H' lacks "Temp-H", the result is {0, 0} even when a later location of that
    // initial holds it.
    if (const int L = LocationByInitial(R, ElName.back()); L != 0) {
        const int V = ValueInLocation(R.OSMLocations[L], ElName);
        return V == 0 ? ValuePlace{} : ValuePlace{L, V};
    }
    // A value keeps its name when its location is renamed and the location already holds the
    // new one; the references to it keep the old initial, which then begins no location's name.
    // Only a name that one value alone holds can be meant: of two, either would be a guess.
    const std::vector<ValuePlace> holders = ValuesNamed(R, ElName);
    return holders.size() == 1 ? holders.front() : ValuePlace{};
}

std::vector<int> LocationsSharingName(const OSMRootType& R, const std::string& ElName) {
    // Locations are returned only for a name that reaches the fallback search and matches more
    // than one value there.
    if (ElName.empty() || LocationByInitial(R, ElName.back()) != 0) return {};
    const std::vector<ValuePlace> holders = ValuesNamed(R, ElName);
    std::vector<int> locations;
    if (holders.size() < 2) return locations;
    // Values of one location are adjacent in holders, so comparing with the last entry drops
    // repeats. Holders (1,2), (1,5) and (3,1) give the locations 1 and 3.
    for (const ValuePlace& p : holders)
        if (locations.empty() || locations.back() != p.Location) locations.push_back(p.Location);
    return locations;
}

const OSMValueType& FindOSMValueByFullName(const std::string& ElName) {
    const ValuePlace p = FindValuePlace(OSMRoot, ElName);
    return p ? OSMRoot.OSMLocations[p.Location].OSMValues[p.Value] : EmptyValue();
}

const OSMValueType& FindOSMValueByName(int L, const std::string& ElName) {
    // Only location L is searched, so another location with the same initial is never consulted.
    // For example, a location named "Harbour" and ElName "Temp" look for "Temp-H".
    const OSMLocationType& loc = OSMRoot.OSMLocations[L];
    if (loc.Name.empty()) return EmptyValue();
    const int V = ValueInLocation(loc, ElName + "-" + loc.Name[0]);
    return V == 0 ? EmptyValue() : loc.OSMValues[V];
}
