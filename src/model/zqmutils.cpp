/*
 * Resets the profile tree, the history buffer and the statistics to their starting values. For a
 * character, a value, a location or the root, CHILDREN decides whether the nested records and
 * their count are reset too or kept as they are. ReleaseOSMRoot gives back the value records and
 * the history of every location.
 */
#include "model/zqmutils.h"

#include <utility>

void InitOSMValidMap(OSMValidMapType& E) {
    E = OSMValidMapType{};
}

void InitOSMControl(OSMControlType& C) {
    C = OSMControlType{};
}

void InitOSMSegment(OSMSegmentType& S) {
    S = OSMSegmentType{};
}

// With CHILDREN false, the segment array and SegCnt survive. Every other field of the character
// returns to its default.
void InitOSMChar(OSMCharacterType& C, bool CHILDREN) {
    if (CHILDREN) {
        C = OSMCharacterType{};
        return;
    }
    const uint8_t segCnt = C.SegCnt;
    auto segments = std::move(C.OSMSegments);
    C = OSMCharacterType{};
    C.SegCnt = segCnt;
    C.OSMSegments = std::move(segments);
}

void InitOSMValue(OSMValueType& V, bool CHILDREN) {
    // IValue and PBThr are kept through both forms of the reset.
    const int32_t iValue = V.IValue;
    const uint8_t pbThr = V.PBThr;
    if (CHILDREN) {
        V = OSMValueType{};
    } else {
        // Without CHILDREN, the characters and their count are moved out and back, so only the
        // value's own fields are reset.
        const uint8_t charsCnt = V.CharsCnt;
        auto chars = std::move(V.OSMChars);
        V = OSMValueType{};
        V.CharsCnt = charsCnt;
        V.OSMChars = std::move(chars);
    }
    V.IValue = iValue;
    V.PBThr = pbThr;
}

void InitHistoryReadings(OSMHistoryReadingsType& R) {
    R = OSMHistoryReadingsType{};
}

// Clears the column flags, indexes, entry count and Changed mark, but not the readings.
// InitOSMHistoryBuff clears those as well.
void InitOSMHistoryFields(OSMHistoryBuffType& H) {
    H.MaTE = H.MaBP = H.MaDP = H.MaRH = H.MaWV = H.MaWB = false;
    H.MaHX = H.MaWC = H.MaPR = H.MaSKY = H.MaSUN = false;
    H.IdxTE = H.IdxBP = H.IdxDP = H.IdxRH = H.IdxWV = H.IdxWB = 0;
    H.IdxHX = H.IdxWC = H.IdxPR = H.IdxSKY = H.IdxSUN = 0;
    H.EntryCnt = 0;
    H.Changed = false;
}

void InitOSMHistoryBuff(OSMHistoryBuffType& H) {
    InitOSMHistoryFields(H);
    for (auto& r : H.Readings)
        InitHistoryReadings(r);
}

// Only the location's own settings and comments are cleared here. ValuesCnt, the values and the
// history are left to InitOSMLocation.
void InitOSMLocationFields(OSMLocationType& L) {
    L.Comments.clear();
    L.Name = "";
    L.NameComments.clear();
    L.OutputFileName.clear();
    L.OutputFileNameComments.clear();
    L.OutputDefinition.clear();
    L.OutputDefinitionComments.clear();
    L.ShowEC = false;
    L.ShowECComments.clear();
}

void InitOSMLocation(OSMLocationType& L, bool CHILDREN) {
    // With CHILDREN, ValuesCnt becomes 0 and every value slot 1..MaxValues is renewed. Without it,
    // the values stay as they are.
    InitOSMLocationFields(L);
    if (CHILDREN) {
        L.ValuesCnt = 0;
        // A fresh record is already at its defaults, children included.
        for (int i = 1; i <= MaxValues; ++i)
            L.OSMValues.Renew(i);
    }
    // Every reset gives the location an empty history of its own.
    L.History.Renew();
}

// Sets the paths to "./", SegOffs to 2, SegWidth to 3 and LogAnnounce to true. LocationsCnt and
// the locations are reset only with CHILDREN.
void InitOSMRoot(OSMRootType& R, bool CHILDREN) {
    R.Comments.clear();
    R.AdjustMode = false;
    R.AdjustModeComments.clear();
    R.InputPath = "./";
    R.InputPathComments.clear();
    R.ReportURL.clear();
    R.ReportURLComments.clear();
    R.OutputPath = "./";
    R.OutputPathComments.clear();
    R.SkyPath = "./";
    R.SkyPathComments.clear();
    R.NullObservation = "No Observation";
    R.NullObservationComments.clear();
    R.WGetResultPath = "./";
    R.WGetResultPathComments.clear();
    R.DefaultThresh = 0;
    R.DefaultThreshComments.clear();
    R.LogDebugLevel = 0;
    R.LogDebugLevelComments.clear();
    R.LogAnnounce = true;
    R.LogAnnounceComments.clear();
    R.SaveGood = false;
    R.SaveGoodComments.clear();
    R.SaveBad = false;
    R.SaveBadComments.clear();
    R.SaveSource = false;
    R.SaveSourceComments.clear();
    R.TreatSun = 0;
    R.TreatSunComments.clear();
    R.Slant = 0;
    R.SlantComments.clear();
    R.DiffCnt = 0;
    R.XO = 0;
    R.YO = 0;
    R.SegOffs = 2;
    R.SegWidth = 3;
    R.SegOffsComments.clear();
    R.SegWidthComments.clear();
    R.UseHistory = false;
    R.UseHistoryComments.clear();
    if (CHILDREN) {
        R.LocationsCnt = 0;
        for (int i = 1; i <= MaxLocations; ++i)
            InitOSMLocation(R.OSMLocations[i], true);
    }
}

void InitSingleStats(StatsType& S) {
    S.ImageScans = 0;
    S.DataScans = 0;
    S.GoodImages = 0;
    S.BadImages = 0;
    S.GoodData = 0;
    S.BadData = 0;
    S.ECData = 0;
}

// Each of the slots 1..MaxLocations has both its today and run statistics cleared.
void InitOSMStats(OSMStatsType& M) {
    for (int i = 1; i <= MaxLocations; ++i) {
        InitSingleStats(M[i].TodayStats);
        InitSingleStats(M[i].RunStats);
    }
}

// LocationsCnt and ValuesCnt are not touched here, only the records each location holds.
void ReleaseOSMRoot(OSMRootType& R) {
    for (int i = 1; i <= MaxLocations; ++i) {
        R.OSMLocations[i].OSMValues.ReleaseAll();
        R.OSMLocations[i].History.Release();
    }
}
