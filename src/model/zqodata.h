#pragma once
// The profile tree, the statistics and the shared globals of the data model.
#include "model/bounded.h"
#include "model/picture.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int16_t INIL = -30000; // a missing number, in integer and double fields

constexpr int MaxLocations = 4;
constexpr int MaxValues = 16;
constexpr int MaxChars = 10;
constexpr int MaxValidMaps = 100;
constexpr int MaxSegSlot = 15;
constexpr int MaxReadings = 1500;

struct OSMValidMapType {
    uint8_t Value = 255; // 255 matches any pattern
    std::string Output;
};

struct OSMSegmentType {
    std::string Comments;
    uint8_t SegValue = 0;
    int16_t X1 = 0, Y1 = 0;
    std::string XY1Comments;
    int16_t X2 = 0, Y2 = 0;
    std::string XY2Comments;
    uint8_t SegThresh = 0;
    std::string SegThreshComments;
    uint8_t SegThresh2 = 0;
};

struct OSMControlType {
    bool IsCtrl = false;
    bool IsRel = true;
    std::string Comments;
    int16_t X1 = 0, Y1 = 0;
    std::string XY1Comments;
    int16_t X2 = 0, Y2 = 0;
    std::string XY2Comments;
    uint8_t Size = 0;
    int32_t Area = 0;
};

struct OSMCharacterType {
    std::string Comments;
    uint8_t ValidCnt = 0;
    BArray<OSMValidMapType, 1, MaxValidMaps> OSMValidMaps;
    std::string OSMValidMapsDef;
    std::string OSMValidMapsComments;
    int8_t Slant = 0;
    std::string SlantComments;
    int16_t AutoX1 = INIL, AutoY1 = INIL, AutoX2 = INIL, AutoY2 = INIL;
    std::string AutoXY1Comments, AutoXY2Comments;
    char Orientation = 'H'; // 'H': turned a quarter turn; anything else upright
    uint8_t SegCnt = 0;
    int16_t XO = 0, YO = 0;
    OSMControlType Control;
    uint8_t Thresh = 0;
    std::string ThreshComments;
    bool Weighted = false;
    std::string WeightedComments;
    bool AutoDefinition = false;
    std::string AutoDefinitionComments;
    char LCDCharType = ' ';
    BArray<OSMSegmentType, 0, MaxSegSlot> OSMSegments;
    uint8_t SegOffs = 0;
    uint8_t SegWidth = 0;
    std::string SegOffsComments, SegWidthComments;
};

struct OSMValueType {
    std::string Comments;
    std::string MeasureComments;
    bool Measure = false;
    bool MeasureLock = false;
    bool Sky = false;
    std::string SkyComments;
    bool ExtraSky = false;
    std::string ExtraSkyComments;
    bool MPrecip = false;
    std::string MPrecipComments;
    std::string MPrecipUnit = "m";
    bool Sunshine = false;
    std::string SunshineComments;
    std::string Formula;
    std::string FormulaComments;
    Str255 Name;
    std::string NameComments;
    int32_t PersistIterations = 0;
    std::string PersistIterationsComments;
    int32_t PersistCnt = 0;
    Str255 ConversionType;
    std::string ConversionTypeComments;
    double MinValid = INIL;
    std::string MinValidComments;
    double MaxValid = INIL;
    std::string MaxValidComments;
    bool Mul10 = false;
    std::string Mul10Comments;
    bool Mul100 = false;
    std::string Mul100Comments;
    bool Diff_On = false;
    std::string Diff_OnComments;
    double Diff_Last = 0.0;
    std::string Diff_LastComments;
    Str255 CopyFrom;
    std::string CopyFromComments;
    bool RoundMe = false;
    std::string RoundMeComments;
    int8_t Slant = 0;
    std::string SlantComments;
    double CalPreAdd = 0.0;
    std::string CalPreAddComments;
    double CalPreSub = 0.0;
    std::string CalPreSubComments;
    double CalPreMul = 0.0;
    std::string CalPreMulComments;
    double CalPreDiv = 0.0;
    std::string CalPreDivComments;
    double CalAdd = 0.0;
    std::string CalAddComments;
    double CalSub = 0.0;
    std::string CalSubComments;
    double CalMul = 0.0;
    std::string CalMulComments;
    double CalDiv = 0.0;
    std::string CalDivComments;
    double CalPostAdd = 0.0;
    std::string CalPostAddComments;
    double CalPostSub = 0.0;
    std::string CalPostSubComments;
    double CalPostMul = 0.0;
    std::string CalPostMulComments;
    double CalPostDiv = 0.0;
    std::string CalPostDivComments;
    uint8_t CharsCnt = 0;
    int32_t IValue = 0; // reserved
    Str255 SValue;      // output text of the latest reading
    Str255 SDValue;     // display text of the latest reading
    double RValue = 0.0;
    double LastRValue = INIL;
    int16_t XO = 0, YO = 0;
    int16_t OX1 = 0, OY1 = 0; // reserved
    char Alignment = 'V';     // reserved
    int16_t X1 = 0, Y1 = 0;
    std::string XY1Comments;
    int16_t X2 = 0, Y2 = 0;
    std::string XY2Comments;
    uint8_t PBThr = 0; // reserved
    bool Track = false;
    std::string TrackComments;
    uint8_t Thresh = 0;
    std::string ThreshComments;
    BArray<OSMCharacterType, 1, MaxChars> OSMChars;
    uint8_t SegOffs = 0;
    uint8_t SegWidth = 0;
    double Ceiling = INIL;
    double Floor = INIL;
    std::string SegOffsComments, SegWidthComments, CeilingComments, FloorComments;
};

struct OSMHistoryReadingsType {
    bool Changed = false;
    int64_t Time = -1; // AbsSeconds; -1 marks an empty slot
    std::string Temp, BP, DP, RH, WV, WB, HX, WC, PR, PRU, Sky, Sun;
};

// A location's readings, index 1 the newest up to MaxReadings, kept as a ring: a new newest
// reading takes the slot of the one that drops out at MaxReadings and the indices of all others
// move up by one with it, so a picture's push costs the same however many readings are held.
// Indices outside 1..MaxReadings are refused with BoundError; iteration runs in index order. A
// copy is a value of its own.
class OSMHistoryReadingsRing {
public:
    static constexpr int Low = 1;
    static constexpr int High = MaxReadings;
    static constexpr bool InRange(int i) { return i >= Low && i <= High; }

    // The readings of indices 1..count (cut to 1..MaxReadings), newest first, each given to visit:
    // the slots walked in turn, for a look over many readings without an index's check for each.
    template <class Visit> void VisitNewest(int count, Visit&& visit) const {
        EachSlotNewest(count, [&](std::size_t s, int) {
            visit(static_cast<const OSMHistoryReadingsType&>(slots_[s]));
        });
    }

    // The times of the readings of indices 1..count (cut to 1..MaxReadings), newest first, each
    // given to visit. A reading whose line is known has not been reached for changing since the
    // line was kept, so its time is taken from beside the line: a look over the times of a
    // whole history then reads a small table rather than every reading.
    template <class Visit> void VisitNewestTimes(int count, Visit&& visit) const {
        EachSlotNewest(count, [&](std::size_t s, int) {
            visit(lineKnown_.test(s) ? keptTimes_[s] : slots_[s].Time);
        });
    }

    // The known lines (KnownLine) of indices 1..count (cut to 1..MaxReadings), newest first, each
    // given to visit with its index; null for a reading whose line is not known.
    template <class Visit> void VisitNewestLines(int count, Visit&& visit) const {
        EachSlotNewest(count, [&](std::size_t s, int i) {
            visit(lineKnown_.test(s) ? &lines_[s] : nullptr, i);
        });
    }

    // A reading reached for changing is written anew the next time (KnownLine).
    OSMHistoryReadingsType& operator[](int i) {
        const std::size_t s = Slot(i);
        lineKnown_.reset(s);
        return slots_[s];
    }
    const OSMHistoryReadingsType& operator[](int i) const { return slots_[Slot(i)]; }

    // Moves every reading one index up (the one at MaxReadings drops out) and gives index 1,
    // which now holds the reading that dropped out, for the caller to fill.
    OSMHistoryReadingsType& MakeRoomAtNewest() {
        head_ = head_ == 0 ? MaxReadings - 1 : head_ - 1;
        lineKnown_.reset(head_);
        return slots_[head_];
    }

    // The history file's line of the reading at index i as last written, while the reading has
    // not been reached for changing since (null otherwise). The file is rewritten after every
    // picture, and all its lines but the newest reading's are those of the time before.
    const std::string* KnownLine(int i) const {
        const std::size_t s = Slot(i);
        return lineKnown_.test(s) ? &lines_[s] : nullptr;
    }
    void KeepLine(int i, std::string_view line) const {
        const std::size_t s = Slot(i);
        lines_[s].assign(line);
        keptTimes_[s] = slots_[s].Time;
        lineKnown_.set(s);
    }

    template <class Ring, class Reading> class Iterator {
    public:
        using value_type = OSMHistoryReadingsType;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(Ring* ring, int index) : ring_(ring), index_(index) {}
        Reading& operator*() const { return (*ring_)[index_]; }
        Reading* operator->() const { return &(*ring_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.index_ == b.index_ && a.ring_ == b.ring_;
        }

    private:
        Ring* ring_ = nullptr;
        int index_ = Low;
    };
    using iterator = Iterator<OSMHistoryReadingsRing, OSMHistoryReadingsType>;
    using const_iterator = Iterator<const OSMHistoryReadingsRing, const OSMHistoryReadingsType>;
    iterator begin() { return {this, Low}; }
    iterator end() { return {this, High + 1}; }
    const_iterator begin() const { return {this, Low}; }
    const_iterator end() const { return {this, High + 1}; }

private:
    // The slots of indices 1..count (cut to 1..MaxReadings) in turn, each with its index.
    template <class Step> void EachSlotNewest(int count, Step&& step) const {
        std::size_t s = head_;
        for (int n = 0; n < count && n < MaxReadings; ++n) {
            step(s, n + Low);
            if (++s == MaxReadings) s = 0;
        }
    }
    std::size_t Slot(int i) const {
        if (!InRange(i))
            throw BoundError("index " + std::to_string(i) + " outside " + std::to_string(Low) +
                             ".." + std::to_string(High));
        const std::size_t s = head_ + static_cast<std::size_t>(i - Low);
        return s < MaxReadings ? s : s - MaxReadings;
    }
    std::array<OSMHistoryReadingsType, MaxReadings> slots_{};
    std::size_t head_ = 0; // the slot of index 1
    mutable std::array<std::string, MaxReadings> lines_{};
    mutable std::array<int64_t, MaxReadings> keptTimes_{}; // of the readings whose line is known
    mutable std::bitset<MaxReadings> lineKnown_;
};

struct OSMHistoryBuffType {
    bool MaTE = false, MaBP = false, MaDP = false, MaRH = false, MaWV = false, MaWB = false,
         MaHX = false, MaWC = false, MaPR = false, MaSKY = false, MaSUN = false;
    uint8_t IdxTE = 0, IdxBP = 0, IdxDP = 0, IdxRH = 0, IdxWV = 0, IdxWB = 0, IdxHX = 0, IdxWC = 0,
            IdxPR = 0, IdxSKY = 0, IdxSUN = 0;
    int16_t EntryCnt = 0;
    bool Changed = false;
    OSMHistoryReadingsRing Readings; // index 1 the newest
};

using OSMValuePtr = OSMValueType*;
using OSMHistoryBuffPtr = OSMHistoryBuffType*;

// Owner of a location's history buffer; reaching a released buffer is refused.
class OSMHistoryHolder {
public:
    OSMHistoryBuffType& operator*() const { return *Get(); }
    OSMHistoryBuffType* operator->() const { return Get(); }
    bool Held() const { return buff_ != nullptr; }
    void Renew() { buff_ = std::make_unique<OSMHistoryBuffType>(); }
    void Release() { buff_.reset(); }
    OSMHistoryBuffPtr get() const { return buff_.get(); }

private:
    OSMHistoryBuffType* Get() const {
        if (!buff_) throw BoundError("history buffer has been released");
        return buff_.get();
    }
    std::unique_ptr<OSMHistoryBuffType> buff_;
};

struct OSMLocationType {
    std::string Comments;
    Str255 Name;
    std::string NameComments;
    std::string OutputFileName;
    std::string OutputFileNameComments;
    std::string OutputDefinition;
    std::string OutputDefinitionComments;
    uint8_t ValuesCnt = 0;
    BOwned<OSMValueType, 1, MaxValues> OSMValues; // OSMValues[i] is the value record
    bool ShowEC = false;
    std::string ShowECComments;
    bool ErrorCorrection = false; // run-time flag
    OSMHistoryHolder History;
};

struct OSMRootType {
    std::string Comments;
    bool AdjustMode = false;
    std::string AdjustModeComments;
    std::string InputPath = "./";
    std::string InputPathComments;
    std::string ReportURL;
    std::string ReportURLComments;
    std::string OutputPath = "./";
    std::string OutputPathComments;
    std::string SkyPath = "./";
    std::string SkyPathComments;
    Str255 NullObservation = "No Observation";
    std::string NullObservationComments;
    std::string WGetResultPath = "./";
    std::string WGetResultPathComments;
    uint8_t DefaultThresh = 0;
    std::string DefaultThreshComments;
    uint8_t LogDebugLevel = 0;
    std::string LogDebugLevelComments;
    bool LogAnnounce = true;
    std::string LogAnnounceComments;
    bool SaveGood = false;
    std::string SaveGoodComments;
    bool SaveBad = false;
    std::string SaveBadComments;
    bool SaveSource = false;
    std::string SaveSourceComments;
    uint8_t TreatSun = 0;
    std::string TreatSunComments;
    int8_t Slant = 0;
    std::string SlantComments;
    uint8_t DiffCnt = 0;
    uint8_t LocationsCnt = 0;
    int16_t XO = 0, YO = 0;
    BArray<OSMLocationType, 1, MaxLocations> OSMLocations;
    uint8_t SegOffs = 2;
    uint8_t SegWidth = 3;
    std::string SegOffsComments, SegWidthComments;
    bool UseHistory = false;
    std::string UseHistoryComments;
};

struct StatsType {
    int32_t ImageScans = 0;
    int32_t DataScans = 0;
    int32_t GoodImages = 0;
    int32_t BadImages = 0;
    int32_t GoodData = 0;
    int32_t BadData = 0;
    int32_t ECData = 0;
    bool GoodImage = false;
};

struct RunStatsType {
    StatsType TodayStats;
    StatsType RunStats;
};

using OSMStatsType = BArray<RunStatsType, 1, MaxLocations>;

struct ReadingsRec {
    int64_t RDate = 0; // AbsSeconds of the picture being processed
};

// Globals of the data model, shared by the cycle, the files, the history and the editors.
extern OSMRootType OSMRoot;
extern bool Hold;
extern std::string PendingComment;
extern std::string DefaultValidMap;
extern Picture Img; // the picture as measured; nothing draws on it
extern Picture Jpg; // the displayed canvas: overlays go here, copies are saved from it
extern ReadingsRec Readings;
extern bool InMem;
extern std::string CurrentSky;
extern int32_t Avg;
extern std::string CurrentExtraSky;
extern uint8_t ExtraSkyCount;
extern double ManualPrecipitationPending;
extern std::string FileName;
extern OSMStatsType MasterStats;
