/*
 * Walks a profile tree from the top down: StoredFields visits the root and each location, and
 * passes each value to DumpValue, which passes each character to DumpChar, which passes each
 * segment to DumpSegment. Each level adds to the path prefix it hands on ("L1." becomes "L1.V2.",
 * then "L1.V2.C3."). All fields go through one Dumper, whose overloads turn bools, chars,
 * integers, doubles and Str255 text into strings in one shared map. Equal fields of any type
 * therefore give equal strings. Every loop stops at the smaller of the tree's count and its Max
 * constant, so a count larger than the array never reads past it. Differences then compares two
 * such maps key by key.
 */
#pragma once
// Every field of a profile tree that the profile file stores, as "path=value" lines, so that two
// trees can be compared field by field and a difference named by its path
// ("L1.V2.C3.S4.SegThresh"). Fields the file does not store (run-time readings, counts and
// entries it rebuilds, pending offsets, the measure lock, the slots past a count, the characters
// of a value that is not measured) are left out; so are the fields a character with the
// decimal-point map does not write.
#include "model/zqodata.h"

#include <charconv>
#include <map>
#include <set>
#include <string>

namespace storeddump {

using Dump = std::map<std::string, std::string>;

inline std::string Num(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}
// Every integer field goes through long long, so integers of any width print the same way.
inline std::string Num(long long x) {
    return std::to_string(x);
}

// Turns each field into its string form and stores it under its path in the map it was built on. A
// second Put to the same path replaces the first.
class Dumper {
public:
    // Keeps a reference to out, so the map must outlive the Dumper.
    explicit Dumper(Dump& out) : out_(out) {}
    void Put(const std::string& path, const std::string& v) { out_[path] = v; }
    void Put(const std::string& path, bool v) { out_[path] = v ? "true" : "false"; }
    // A char field such as Orientation is stored as a one-character string, so 'V' and 'v' differ.
    void Put(const std::string& path, char v) { out_[path] = std::string(1, v); }
    void Put(const std::string& path, double v) { out_[path] = Num(v); }
    // An int8_t or uint8_t field picks this overload over Put(char), because promotion to int
    // ranks above conversion to char. Such a field therefore dumps as a number, not as a
    // character.
    void Put(const std::string& path, int v) { out_[path] = Num(static_cast<long long>(v)); }
    void Put(const std::string& path, const Str255& v) { out_[path] = v.str(); }

private:
    Dump& out_;
};

// Dumps one segment under prefix p. DumpChar passes !AutoDefinition as corners, so the segments of
// an auto-defined character dump only their coordinates, threshold and threshold comment.
inline void DumpSegment(Dumper& d, const std::string& p, const OSMSegmentType& s, bool corners) {
    if (corners) {
        d.Put(p + "Comments", s.Comments);
        d.Put(p + "XY1Comments", s.XY1Comments);
        d.Put(p + "XY2Comments", s.XY2Comments);
    }
    d.Put(p + "X1", s.X1);
    d.Put(p + "Y1", s.Y1);
    d.Put(p + "X2", s.X2);
    d.Put(p + "Y2", s.Y2);
    d.Put(p + "SegThresh", s.SegThresh);
    d.Put(p + "SegThreshComments", s.SegThreshComments);
}

// Dumps one character under p. The valid-map entries are dumped for every character, up to
// ValidCnt capped at MaxValidMaps, before any field that depends on the map's kind.
inline void DumpChar(Dumper& d, const std::string& p, const OSMCharacterType& c) {
    d.Put(p + "Comments", c.Comments);
    d.Put(p + "OSMValidMapsDef", c.OSMValidMapsDef);
    d.Put(p + "OSMValidMapsComments", c.OSMValidMapsComments);
    d.Put(p + "ValidCnt", c.ValidCnt);
    for (int e = 1; e <= c.ValidCnt && e <= MaxValidMaps; ++e) {
        d.Put(p + "Map" + std::to_string(e) + ".Value", c.OSMValidMaps[e].Value);
        d.Put(p + "Map" + std::to_string(e) + ".Output", c.OSMValidMaps[e].Output);
    }
    // Exact text match: a definition spelt differently, for example "0 = .", is dumped in full.
    if (c.OSMValidMapsDef == "0=.") return;
    const OSMControlType& k = c.Control;
    d.Put(p + "Control.IsCtrl", k.IsCtrl);
    // The control's corners are compared only when IsCtrl is set. A relative control keeps its
    // first corner and a Size. An absolute control keeps both corners and the second corner's
    // comment.
    if (k.IsCtrl) {
        d.Put(p + "Control.IsRel", k.IsRel);
        d.Put(p + "Control.Comments", k.Comments);
        d.Put(p + "Control.XY1Comments", k.XY1Comments);
        d.Put(p + "Control.X1", k.X1);
        d.Put(p + "Control.Y1", k.Y1);
        if (k.IsRel) {
            d.Put(p + "Control.Size", k.Size);
        } else {
            d.Put(p + "Control.X2", k.X2);
            d.Put(p + "Control.Y2", k.Y2);
            d.Put(p + "Control.XY2Comments", k.XY2Comments);
        }
    }
    d.Put(p + "Weighted", c.Weighted);
    d.Put(p + "WeightedComments", c.WeightedComments);
    d.Put(p + "Slant", c.Slant);
    d.Put(p + "SlantComments", c.SlantComments);
    d.Put(p + "Thresh", c.Thresh);
    d.Put(p + "ThreshComments", c.ThreshComments);
    d.Put(p + "SegOffs", c.SegOffs);
    d.Put(p + "SegOffsComments", c.SegOffsComments);
    d.Put(p + "SegWidth", c.SegWidth);
    d.Put(p + "SegWidthComments", c.SegWidthComments);
    d.Put(p + "AutoDefinition", c.AutoDefinition);
    d.Put(p + "SegCnt", c.SegCnt);
    // The auto box, its comments and the orientation are compared only for an auto-defined
    // character.
    if (c.AutoDefinition) {
        d.Put(p + "AutoX1", c.AutoX1);
        d.Put(p + "AutoY1", c.AutoY1);
        d.Put(p + "AutoX2", c.AutoX2);
        d.Put(p + "AutoY2", c.AutoY2);
        d.Put(p + "AutoXY1Comments", c.AutoXY1Comments);
        d.Put(p + "AutoXY2Comments", c.AutoXY2Comments);
        d.Put(p + "AutoDefinitionComments", c.AutoDefinitionComments);
        d.Put(p + "Orientation", c.Orientation);
    }
    // A weighted character uses slots 0..SegCnt-1 and any other character uses 1..SegCnt. With
    // SegCnt 7 that is S0..S6 against S1..S7, so the same segment has a different path in each
    // form.
    const int first = c.Weighted ? 0 : 1;
    const int last = c.Weighted ? c.SegCnt - 1 : c.SegCnt;
    // MaxSegSlot caps the loop even when SegCnt claims more slots.
    for (int s = first; s <= last && s <= MaxSegSlot; ++s) {
        const std::string sp = p + "S" + std::to_string(s) + ".";
        // A weighted segment is told by its slot; its bit value is not stored.
        if (!c.Weighted) d.Put(sp + "SegValue", c.OSMSegments[s].SegValue);
        DumpSegment(d, sp, c.OSMSegments[s], !c.AutoDefinition);
    }
}

// Dumps a value under p: its settings first, then its characters, but only when Measure is set.
inline void DumpValue(Dumper& d, const std::string& p, const OSMValueType& v) {
    d.Put(p + "Name", v.Name);
    d.Put(p + "Comments", v.Comments);
    // Each flag is paired with its comment by reference in a local table. One loop then writes
    // both keys, "Mul10" and "Mul10Comments".
    const struct {
        const char* n;
        bool f;
        const std::string& c;
    } flags[] = {
        {"Mul10", v.Mul10, v.Mul10Comments},          {"Mul100", v.Mul100, v.Mul100Comments},
        {"Track", v.Track, v.TrackComments},          {"Diff_On", v.Diff_On, v.Diff_OnComments},
        {"RoundMe", v.RoundMe, v.RoundMeComments},    {"Sky", v.Sky, v.SkyComments},
        {"ExtraSky", v.ExtraSky, v.ExtraSkyComments}, {"MPrecip", v.MPrecip, v.MPrecipComments},
        {"Sunshine", v.Sunshine, v.SunshineComments}, {"Measure", v.Measure, v.MeasureComments},
    };
    for (const auto& f : flags) {
        d.Put(p + f.n, f.f);
        d.Put(p + f.n + "Comments", f.c);
    }
    // Same pairing for the real-valued settings, each dumped through the double overload.
    const struct {
        const char* n;
        double x;
        const std::string& c;
    } reals[] = {
        {"CalPreAdd", v.CalPreAdd, v.CalPreAddComments},
        {"CalPreSub", v.CalPreSub, v.CalPreSubComments},
        {"CalPreMul", v.CalPreMul, v.CalPreMulComments},
        {"CalPreDiv", v.CalPreDiv, v.CalPreDivComments},
        {"CalAdd", v.CalAdd, v.CalAddComments},
        {"CalSub", v.CalSub, v.CalSubComments},
        {"CalMul", v.CalMul, v.CalMulComments},
        {"CalDiv", v.CalDiv, v.CalDivComments},
        {"CalPostAdd", v.CalPostAdd, v.CalPostAddComments},
        {"CalPostSub", v.CalPostSub, v.CalPostSubComments},
        {"CalPostMul", v.CalPostMul, v.CalPostMulComments},
        {"CalPostDiv", v.CalPostDiv, v.CalPostDivComments},
        {"MinValid", v.MinValid, v.MinValidComments},
        {"MaxValid", v.MaxValid, v.MaxValidComments},
        {"Diff_Last", v.Diff_Last, v.Diff_LastComments},
        {"Ceiling", v.Ceiling, v.CeilingComments},
        {"Floor", v.Floor, v.FloorComments},
    };
    for (const auto& r : reals) {
        d.Put(p + r.n, r.x);
        d.Put(p + r.n + "Comments", r.c);
    }
    d.Put(p + "LastRValue", v.LastRValue);
    d.Put(p + "Formula", v.Formula);
    d.Put(p + "FormulaComments", v.FormulaComments);
    d.Put(p + "PersistIterations", v.PersistIterations);
    d.Put(p + "PersistIterationsComments", v.PersistIterationsComments);
    d.Put(p + "ConversionType", v.ConversionType);
    d.Put(p + "ConversionTypeComments", v.ConversionTypeComments);
    d.Put(p + "CopyFrom", v.CopyFrom);
    d.Put(p + "CopyFromComments", v.CopyFromComments);
    d.Put(p + "Slant", v.Slant);
    d.Put(p + "SlantComments", v.SlantComments);
    d.Put(p + "Thresh", v.Thresh);
    d.Put(p + "ThreshComments", v.ThreshComments);
    d.Put(p + "SegOffs", v.SegOffs);
    d.Put(p + "SegOffsComments", v.SegOffsComments);
    d.Put(p + "SegWidth", v.SegWidth);
    d.Put(p + "SegWidthComments", v.SegWidthComments);
    // An unmeasured value stops before CharsCnt. Neither its count nor its characters can then
    // show a difference.
    if (!v.Measure) return;
    d.Put(p + "CharsCnt", v.CharsCnt);
    // Characters 1..CharsCnt, capped at MaxChars.
    for (int c = 1; c <= v.CharsCnt && c <= MaxChars; ++c)
        DumpChar(d, p + "C" + std::to_string(c) + ".", v.OSMChars[c]);
}

// Dumps the root's own settings first. Then, for each location 1..LocationsCnt capped at
// MaxLocations, it dumps the location's fields and its values, prefixed "L<l>.".
inline Dump StoredFields(const OSMRootType& r) {
    Dump out;
    Dumper d(out);
    // The table holds references into r, which lives for the whole call.
    const struct {
        const char* n;
        const std::string& s;
        const std::string& c;
    } texts[] = {
        {"InputPath", r.InputPath, r.InputPathComments},
        {"ReportURL", r.ReportURL, r.ReportURLComments},
        {"OutputPath", r.OutputPath, r.OutputPathComments},
        {"SkyPath", r.SkyPath, r.SkyPathComments},
        {"WGetResultPath", r.WGetResultPath, r.WGetResultPathComments},
    };
    for (const auto& t : texts) {
        d.Put(t.n, t.s);
        // std::string(t.n) is needed because t.n is a const char*; adding "Comments" to it
        // directly would add two pointers.
        d.Put(std::string(t.n) + "Comments", t.c);
    }
    d.Put("AdjustMode", r.AdjustMode);
    d.Put("AdjustModeComments", r.AdjustModeComments);
    d.Put("DefaultThresh", r.DefaultThresh);
    d.Put("DefaultThreshComments", r.DefaultThreshComments);
    d.Put("LogDebugLevel", r.LogDebugLevel);
    d.Put("LogDebugLevelComments", r.LogDebugLevelComments);
    d.Put("LogAnnounce", r.LogAnnounce);
    d.Put("LogAnnounceComments", r.LogAnnounceComments);
    d.Put("SaveGood", r.SaveGood);
    d.Put("SaveGoodComments", r.SaveGoodComments);
    d.Put("SaveBad", r.SaveBad);
    d.Put("SaveBadComments", r.SaveBadComments);
    d.Put("SaveSource", r.SaveSource);
    d.Put("SaveSourceComments", r.SaveSourceComments);
    d.Put("TreatSun", r.TreatSun);
    d.Put("TreatSunComments", r.TreatSunComments);
    d.Put("UseHistory", r.UseHistory);
    d.Put("UseHistoryComments", r.UseHistoryComments);
    d.Put("Slant", r.Slant);
    d.Put("SlantComments", r.SlantComments);
    d.Put("SegOffs", r.SegOffs);
    d.Put("SegOffsComments", r.SegOffsComments);
    d.Put("SegWidth", r.SegWidth);
    d.Put("SegWidthComments", r.SegWidthComments);
    d.Put("LocationsCnt", r.LocationsCnt);
    for (int l = 1; l <= r.LocationsCnt && l <= MaxLocations; ++l) {
        const OSMLocationType& loc = r.OSMLocations[l];
        const std::string p = "L" + std::to_string(l) + ".";
        d.Put(p + "Name", loc.Name);
        d.Put(p + "NameComments", loc.NameComments);
        d.Put(p + "OutputFileName", loc.OutputFileName);
        d.Put(p + "OutputFileNameComments", loc.OutputFileNameComments);
        d.Put(p + "OutputDefinition", loc.OutputDefinition);
        d.Put(p + "OutputDefinitionComments", loc.OutputDefinitionComments);
        d.Put(p + "ShowEC", loc.ShowEC);
        d.Put(p + "ShowECComments", loc.ShowECComments);
        d.Put(p + "ValuesCnt", loc.ValuesCnt);
        for (int v = 1; v <= loc.ValuesCnt && v <= MaxValues; ++v)
            DumpValue(d, p + "V" + std::to_string(v) + ".", loc.OSMValues[v]);
    }
    return out;
}

// The paths whose values differ, or that only one of the dumps has.
inline std::set<std::string> Differences(const Dump& a, const Dump& b) {
    // Two passes. The first collects keys that b lacks or holds with another value. The second
    // collects keys only b has. The set keeps each key once, in sorted order. Example: a = {X=1,
    // Y=2} and b = {X=1, Y=3, Z=0} give {Y, Z}.
    std::set<std::string> diff;
    for (const auto& [k, v] : a) {
        const auto it = b.find(k);
        if (it == b.end() || it->second != v) diff.insert(k);
    }
    for (const auto& [k, v] : b)
        if (!a.count(k)) diff.insert(k);
    return diff;
}

} // namespace storeddump
