#include "model/profilewrite.h"

#include "model/formulas.h"
#include "model/historyfile.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/numberformat.h"
#include "support/zefstring.h"

#include <algorithm>
#include <charconv>
#include <concepts>
#include <exception>
#include <filesystem>
#include <string_view>

namespace {

// Indents of the nesting levels; the reader ignores them, they are for the person editing.
constexpr int RootIndent = 0;
constexpr int LocationIndent = 2;
constexpr int ValueIndent = 4;
constexpr int CharacterIndent = 6;
constexpr int PointIndent = 8;

// The decimal-point definition: such a character needs nothing but its valid map.
constexpr std::string_view DecimalPointMap = "0=.";

bool IsCommentText(std::string_view line) {
    return (!line.empty() && line[0] == '#') || line.find_first_not_of(' ') == line.npos;
}

class ProfileText {
public:
    // Builds into `out`, emptied first; its room is kept, as the profile is rewritten after
    // every picture and hardly changes in size.
    explicit ProfileText(std::string& out) : out_(out) { out_.clear(); }

    // A stored comment block goes back before its setting so that it reads back as the same
    // comment: every line must stay a comment line, and the block must end with its line.
    void Comment(const std::string& block) {
        std::size_t pos = 0;
        while (pos < block.size()) {
            std::size_t end = block.find('\n', pos);
            if (end == std::string::npos) end = block.size();
            const std::string_view line(block.data() + pos, end - pos);
            if (!IsCommentText(line)) out_ += '#';
            out_ += line;
            out_ += '\n';
            pos = end + 1;
        }
    }

    // One line made of its parts: texts, single characters and whole numbers. The parts are
    // appended in place; the profile is rewritten after every picture.
    template <class... Parts> void Line(int indent, const Parts&... parts) {
        out_.append(static_cast<std::size_t>(indent), ' ');
        (Put(parts), ...);
        out_ += '\n';
    }

    template <class... Parts>
    void Setting(const std::string& comments, int indent, const Parts&... parts) {
        Comment(comments);
        Line(indent, parts...);
    }

private:
    void Put(std::string_view text) { out_ += text; }
    void Put(const std::string& text) { out_ += text; }
    void Put(const char* text) { out_ += text; }
    void Put(char c) { out_ += c; }
    template <std::integral N>
    requires(!std::same_as<N, char> && !std::same_as<N, bool>) void Put(N n) {
        char buf[24];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(n));
        out_.append(buf, end);
    }

    std::string& out_;
};

// A whole number with its sign always shown when it is positive (control offsets).
std::string Signed(int n) {
    return n > 0 ? "+" + std::to_string(n) : std::to_string(n);
}

// The names of the conversion codes as the file spells them; nullptr for any other code.
const char* ConversionName(const std::string& code) {
    for (const ConversionEntry& c : Conversions)
        if (code == c.Code) return c.Name;
    return nullptr;
}

// The orientation line of an automatic character. "Auto H" and "Auto V" are the usual forms;
// any other orientation character is written in the "Auto LCD c" form, which gives the reader
// that very character back (the short form is upper-cased on reading, and would turn an
// upright 'h' into a turned 'H' or drop the line altogether). A blank or unprintable
// orientation lays the digit out upright, as "V" does.
std::string OrientationLine(const OSMCharacterType& C) {
    const char o = C.Orientation;
    if (o == 'H' || o == 'V') return std::string("Auto ") + o;
    if (static_cast<unsigned char>(o) <= ' ' || static_cast<unsigned char>(o) >= 127)
        return "Auto V";
    return std::string(C.LCDCharType == 'S' ? "Auto SMALL " : "Auto LCD ") + o;
}

bool HasBox(const OSMSegmentType& S) {
    return S.X1 != 0 || S.Y1 != 0 || S.X2 != 0 || S.Y2 != 0;
}

void WriteSegment(ProfileText& P, const OSMSegmentType& S, int number) {
    P.Setting(S.Comments, CharacterIndent, "Segment ", number);
    P.Setting(S.XY1Comments, PointIndent, "XY1 ", S.X1, ",", S.Y1);
    P.Setting(S.XY2Comments, PointIndent, "XY2 ", S.X2, ",", S.Y2);
}

void WriteSegments(ProfileText& P, const OSMCharacterType& C) {
    // A plain character fills slots 1..SegCnt, and slot 16 does not exist: a count of 16 can
    // only carry the 15 segments there are.
    const int plainLast = std::min<int>(C.SegCnt, MaxSegSlot);
    if (!C.AutoDefinition) {
        if (C.Weighted) {
            for (int slot = 0; slot <= MaxSegSlot; ++slot)
                if (HasBox(C.OSMSegments[slot])) WriteSegment(P, C.OSMSegments[slot], slot);
        } else {
            for (int slot = 1; slot <= plainLast; ++slot)
                WriteSegment(P, C.OSMSegments[slot], C.OSMSegments[slot].SegValue);
        }
    }
    if (C.SegCnt == 0) return;
    const int first = C.Weighted ? 0 : 1;
    const int last = C.Weighted ? std::min<int>(C.SegCnt - 1, MaxSegSlot) : plainLast;
    for (int slot = first; slot <= last; ++slot) {
        const OSMSegmentType& S = C.OSMSegments[slot];
        if (S.SegThresh != C.Thresh)
            P.Setting(S.SegThreshComments, CharacterIndent, "SegThresh ", slot, " ", S.SegThresh);
    }
}

void WriteCharacter(ProfileText& P, const OSMValueType& V, const OSMCharacterType& C) {
    P.Setting(C.Comments, ValueIndent, "Character");
    if (!C.OSMValidMapsDef.empty())
        P.Setting(C.OSMValidMapsComments, CharacterIndent, "ValidMap ", C.OSMValidMapsDef);
    if (C.OSMValidMapsDef == DecimalPointMap) return;

    const OSMControlType& K = C.Control;
    if (K.IsCtrl && K.IsRel) {
        P.Setting(K.Comments, CharacterIndent, "Control ");
        P.Setting(K.XY1Comments, PointIndent, Signed(K.X1), ",", Signed(K.Y1), ",", K.Size);
    } else if (K.IsCtrl) {
        P.Setting(K.Comments, CharacterIndent, "Control-Abs ");
        P.Setting(K.XY1Comments, PointIndent, K.X1, ",", K.Y1);
        P.Setting(K.XY2Comments, PointIndent, K.X2, ",", K.Y2);
    }
    if (C.Weighted) P.Setting(C.WeightedComments, CharacterIndent, "Weighted");
    if (C.Slant != V.Slant) P.Setting(C.SlantComments, CharacterIndent, "Slant ", C.Slant);
    if (C.Thresh != 0 && C.Thresh != V.Thresh)
        P.Setting(C.ThreshComments, CharacterIndent, "Thresh ", C.Thresh);
    if (C.SegOffs != V.SegOffs)
        P.Setting(C.SegOffsComments, CharacterIndent, "CSegOffs ", C.SegOffs);
    if (C.SegWidth != V.SegWidth)
        P.Setting(C.SegWidthComments, CharacterIndent, "CSegWidth ", C.SegWidth);
    // The orientation line comes last: the reader lays the segments out at that line, from
    // the box, slant, offset and width read before it.
    if (C.AutoDefinition) {
        P.Setting(C.AutoXY1Comments, CharacterIndent, "Auto XY1 ", C.AutoX1, ",", C.AutoY1);
        P.Setting(C.AutoXY2Comments, CharacterIndent, "Auto XY2 ", C.AutoX2, ",", C.AutoY2);
        P.Setting(C.AutoDefinitionComments, CharacterIndent, OrientationLine(C));
    }
    WriteSegments(P, C);
}

void WriteReal(ProfileText& P, const std::string& comments, const char* keyword, double x) {
    P.Setting(comments, ValueIndent, keyword, " ", NumberText(x));
}

void WriteValue(ProfileText& P, const OSMRootType& R, OSMValueType& V) {
    P.Setting(V.Comments, LocationIndent, "Value ", V.Name.str());
    if (V.Mul10) P.Setting(V.Mul10Comments, ValueIndent, "Mul10");
    if (V.Mul100) P.Setting(V.Mul100Comments, ValueIndent, "Mul100");

    const struct {
        double x;
        const std::string& comments;
        const char* keyword;
    } calibration[] = {
        {V.CalPreAdd, V.CalPreAddComments, "PreAdd"},
        {V.CalPreSub, V.CalPreSubComments, "PreSub"},
        {V.CalPreMul, V.CalPreMulComments, "PreMul"},
        {V.CalPreDiv, V.CalPreDivComments, "PreDiv"},
        {V.CalAdd, V.CalAddComments, "Add"},
        {V.CalSub, V.CalSubComments, "Sub"},
        {V.CalMul, V.CalMulComments, "Mul"},
        {V.CalDiv, V.CalDivComments, "Div"},
        {V.CalPostAdd, V.CalPostAddComments, "PostAdd"},
        {V.CalPostSub, V.CalPostSubComments, "PostSub"},
        {V.CalPostMul, V.CalPostMulComments, "PostMul"},
        {V.CalPostDiv, V.CalPostDivComments, "PostDiv"},
    };
    for (const auto& c : calibration)
        if (c.x != 0.0) WriteReal(P, c.comments, c.keyword, c.x);

    if (V.MinValid != INIL) WriteReal(P, V.MinValidComments, "MinValid", V.MinValid);
    if (V.MaxValid != INIL) WriteReal(P, V.MaxValidComments, "MaxValid", V.MaxValid);
    if (!V.Formula.empty()) P.Setting(V.FormulaComments, ValueIndent, "+", V.Formula);
    if (V.PersistIterations > 0)
        P.Setting(V.PersistIterationsComments, ValueIndent, "Persist ", V.PersistIterations);
    if (V.Track) P.Setting(V.TrackComments, ValueIndent, "Track");

    const std::string& code = V.ConversionType;
    if (!code.empty()) {
        if (const char* name = ConversionName(code))
            P.Setting(V.ConversionTypeComments, ValueIndent, "Convert ", name);
        else if (code.starts_with("Er"))
            P.Setting(V.ConversionTypeComments, ValueIndent + 1, "Convert ERROR: ", code);
        else
            P.Comment(V.ConversionTypeComments);
    }

    if (V.Diff_On) {
        P.Setting(V.Diff_OnComments, ValueIndent, "Differential");
        P.Setting(V.Diff_LastComments, ValueIndent, "LastValue ", Trim(CR2S(V.Diff_Last, 0, 1)));
    }
    if (!V.CopyFrom.empty()) P.Setting(V.CopyFromComments, ValueIndent, "Copy ", V.CopyFrom.str());
    if (V.RoundMe) P.Setting(V.RoundMeComments, ValueIndent, "Round");
    if (V.Slant != R.Slant) P.Setting(V.SlantComments, ValueIndent, "VSlant ", V.Slant);
    if (V.Thresh != R.DefaultThresh) P.Setting(V.ThreshComments, ValueIndent, "VThresh ", V.Thresh);

    // A value that takes the sky text, the extra condition or the sunshine minutes is never
    // read from the picture; the live tree learns that here, before "Measure" is decided.
    if (V.Sky || V.ExtraSky || V.Sunshine) {
        V.Measure = false;
        V.MeasureLock = true;
    }
    if (V.Sky) P.Setting(V.SkyComments, ValueIndent, "Sky");
    if (V.ExtraSky) P.Setting(V.ExtraSkyComments, ValueIndent, "ExtraSky");
    if (V.MPrecip) P.Setting(V.MPrecipComments, ValueIndent, "MPrecip");
    if (V.Sunshine) P.Setting(V.SunshineComments, ValueIndent, "Sunshine");
    if (V.Measure) P.Setting(V.MeasureComments, ValueIndent, "Measure");
    if (V.LastRValue != INIL) P.Line(ValueIndent, "LastValid ", NumberText(V.LastRValue));
    if (V.SegOffs != R.SegOffs) P.Setting(V.SegOffsComments, ValueIndent, "VSegOffs ", V.SegOffs);
    if (V.SegWidth != R.SegWidth)
        P.Setting(V.SegWidthComments, ValueIndent, "VSegWidth ", V.SegWidth);
    if (V.Ceiling != INIL) WriteReal(P, V.CeilingComments, "Ceiling", V.Ceiling);
    if (V.Floor != INIL) WriteReal(P, V.FloorComments, "Floor", V.Floor);

    if (V.Measure)
        for (int c = 1; c <= std::min<int>(V.CharsCnt, MaxChars); ++c)
            WriteCharacter(P, V, V.OSMChars[c]);
}

void WriteLocation(ProfileText& P, const OSMRootType& R, OSMLocationType& L) {
    P.Setting(L.NameComments, RootIndent, "Location ", L.Name.str());
    P.Setting(L.OutputFileNameComments, LocationIndent, "OutputFile '", L.OutputFileName, "'");
    P.Setting(L.OutputDefinitionComments, LocationIndent, "Output = '", L.OutputDefinition, "'");
    if (L.ShowEC) P.Setting(L.ShowECComments, LocationIndent, "ShowEC");
    for (int v = 1; v <= std::min<int>(L.ValuesCnt, MaxValues); ++v)
        WriteValue(P, R, L.OSMValues[v]);
}

void WriteRoot(ProfileText& P, const OSMRootType& R) {
    P.Line(RootIndent, "V2");
    const struct {
        const std::string& text;
        const std::string& comments;
        const char* keyword;
    } paths[] = {
        {R.InputPath, R.InputPathComments, "InputPath"},
        {R.ReportURL, R.ReportURLComments, "ReportURL"},
        {R.OutputPath, R.OutputPathComments, "OutputPath"},
        {R.SkyPath, R.SkyPathComments, "SkyPath"},
        {R.WGetResultPath, R.WGetResultPathComments, "WGetResultPath"},
    };
    for (const auto& p : paths)
        if (!p.text.empty()) P.Setting(p.comments, RootIndent, p.keyword, " ", p.text);
    if (R.AdjustMode) P.Setting(R.AdjustModeComments, RootIndent, "AdjustMode");
    if (R.DefaultThresh != 0)
        P.Setting(R.DefaultThreshComments, RootIndent, "DefaultThresh ", R.DefaultThresh);
    P.Setting(R.LogDebugLevelComments, RootIndent, "LogDebugLevel ", R.LogDebugLevel);
    P.Setting(R.LogAnnounceComments, RootIndent,
              R.LogAnnounce ? "LogAnnounce Yes" : "LogAnnounce No");
    if (R.SaveGood) P.Setting(R.SaveGoodComments, RootIndent, "SaveGood");
    if (R.SaveBad) P.Setting(R.SaveBadComments, RootIndent, "SaveBad");
    if (R.SaveSource) P.Setting(R.SaveSourceComments, RootIndent, "SaveSource");
    if (R.TreatSun != 0) P.Setting(R.TreatSunComments, RootIndent, "TreatSun ", R.TreatSun);
    if (R.UseHistory) P.Setting(R.UseHistoryComments, RootIndent, "UseHistory");
    P.Setting(R.SlantComments, RootIndent, "GSlant ", R.Slant);
    // Written also when 0: a file without the line gives 2 and 3, so a gap or width of 0 (a
    // valid layout) would otherwise turn into the defaults at the next start, for the root and
    // for every value that inherits it.
    P.Setting(R.SegOffsComments, RootIndent, "SegOffs ", R.SegOffs);
    P.Setting(R.SegWidthComments, RootIndent, "SegWidth ", R.SegWidth);
}

void BuildProfileText(OSMRootType& Root, std::string& out) {
    ProfileText P(out);
    WriteRoot(P, Root);
    for (int l = 1; l <= std::min<int>(Root.LocationsCnt, MaxLocations); ++l)
        WriteLocation(P, Root, Root.OSMLocations[l]);
}

} // namespace

std::string OSMProfileText(OSMRootType& Root) {
    std::string text;
    BuildProfileText(Root, text);
    return text;
}

bool WriteOSMProfile(OSMRootType& Root, const std::string& Folder,
                     const std::function<void()>& BetweenFiles) {
    const std::string path = (std::filesystem::path(Folder) / ProfileFileName).string();
    // One text for every rewrite: its room is taken once, not after every picture.
    static std::string text;
    try {
        BuildProfileText(Root, text);
    } catch (const std::exception& e) {
        // A tree that cannot be walked (a released record) must not cost the stored profile.
        Error("profile not written, the tree cannot be read: " + std::string(e.what()));
        return false;
    }
    if (!WriteFileAtomic(path, text)) {
        // A history newer than its profile would not match the profile's last readings.
        if (Root.UseHistory)
            Error("history not rewritten either, since the profile could not be; both stay as "
                  "they were");
        return false;
    }
    if (BetweenFiles) BetweenFiles();
    return !Root.UseHistory || WriteOSMHistory(Root, Folder);
}

bool WriteOSMProfile() {
    return WriteOSMProfile(OSMRoot, ".");
}
