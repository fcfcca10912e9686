#include "model/ocrxfer.h"

#include <utility>

namespace {

void RefuseCount(const char* what, int count, int bound) {
    throw BoundError(std::string(what) + " count " + std::to_string(count) + " passes " +
                     std::to_string(bound));
}

// Every record a location copy will touch, checked before the first write so
// that a refused copy leaves the destination as it was.
void CheckLocationCopy(const OSMLocationType& S, const OSMLocationType& D, bool CHILDREN) {
    if (S.ValuesCnt > MaxValues) RefuseCount("value", S.ValuesCnt, MaxValues);
    if (!S.History.Held() || !D.History.Held())
        throw BoundError("history buffer has been released");
    if (!CHILDREN) return;
    for (int i = 1; i <= S.ValuesCnt; ++i)
        if (!S.OSMValues.Held(i) || !D.OSMValues.Held(i))
            throw BoundError("value record " + std::to_string(i) + " has been released");
}

} // namespace

void XferOSM(const OSMRootType& SrcOSM, OSMRootType& DestOSM, bool CHILDREN) {
    if (SrcOSM.LocationsCnt > MaxLocations)
        RefuseCount("location", SrcOSM.LocationsCnt, MaxLocations);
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

    if (CHILDREN)
        for (int i = 1; i <= SrcOSM.LocationsCnt; ++i)
            XferOSMLoc(SrcOSM.OSMLocations[i], DestOSM.OSMLocations[i], true);
}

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

    if (CHILDREN)
        for (int i = 1; i <= SOSM.ValuesCnt; ++i)
            DOSM.OSMValues[i] = SOSM.OSMValues[i];
    *DOSM.History = *SOSM.History;
}

void XferOSMVal(const OSMValueType& SOSM, OSMValueType& DOSM, bool CHILDREN) {
    const int32_t persistCnt = DOSM.PersistCnt;
    const int32_t iValue = DOSM.IValue;
    if (CHILDREN && SOSM.CharsCnt >= 1) {
        DOSM = SOSM;
    } else {
        auto chars = std::move(DOSM.OSMChars);
        DOSM = SOSM;
        DOSM.OSMChars = std::move(chars);
    }
    DOSM.PersistCnt = persistCnt;
    DOSM.IValue = iValue;
}

void XferOSMChar(const OSMCharacterType& SOSM, OSMCharacterType& DOSM, bool CHILDREN) {
    const bool keepEntries = SOSM.ValidCnt < 1;
    const bool keepSegments = !CHILDREN || SOSM.SegCnt < 1;
    auto entries = keepEntries ? std::move(DOSM.OSMValidMaps) : decltype(DOSM.OSMValidMaps){};
    auto segments = keepSegments ? std::move(DOSM.OSMSegments) : decltype(DOSM.OSMSegments){};
    DOSM = SOSM;
    if (keepEntries) DOSM.OSMValidMaps = std::move(entries);
    if (keepSegments) DOSM.OSMSegments = std::move(segments);
}

int FindOSMLocationByInitial(char C) {
    for (int i = 1; i <= OSMRoot.LocationsCnt; ++i) {
        const Str255& name = OSMRoot.OSMLocations[i].Name;
        if (!name.empty() && name[0] == C) return i;
    }
    return 0;
}

namespace {

// What a lookup that finds nothing gives: empty texts and zero numbers (none of
// the missing-number markers a fresh record starts with), no characters in use.
const OSMValueType& EmptyValue() {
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

const OSMValueType& FindInLocation(const OSMLocationType& loc, const std::string& fullName) {
    for (int i = 1; i <= loc.ValuesCnt; ++i)
        if (loc.OSMValues[i].Name == fullName) return loc.OSMValues[i];
    return EmptyValue();
}

} // namespace

const OSMValueType& FindOSMValueByFullName(const std::string& ElName) {
    if (ElName.empty()) return EmptyValue();
    const int L = FindOSMLocationByInitial(ElName.back());
    if (L != 0) return FindInLocation(OSMRoot.OSMLocations[L], ElName);
    // A value keeps its name when its location is renamed and the location already holds the
    // new one; the references to it keep the old initial, which then begins no location's name.
    for (int i = 1; i <= OSMRoot.LocationsCnt; ++i) {
        const OSMValueType& found = FindInLocation(OSMRoot.OSMLocations[i], ElName);
        if (!found.Name.empty()) return found;
    }
    return EmptyValue();
}

const OSMValueType& FindOSMValueByName(int L, const std::string& ElName) {
    const OSMLocationType& loc = OSMRoot.OSMLocations[L];
    if (loc.Name.empty()) return EmptyValue();
    return FindInLocation(loc, ElName + "-" + loc.Name[0]);
}
