#include "model/profilewrite.h"

#include "model/formulas.h"
#include "model/historyfile.h"
#include "model/profilekeywords.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/numberformat.h"
#include "support/textroom.h"
#include "support/zefstring.h"

#include <algorithm>
#include <charconv>
#include <concepts>
#include <exception>
#include <filesystem>
#include <span>
#include <string_view>
#include <utility>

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

// A whole number written with its sign also when it is positive (control offsets).
struct Signed {
    int n;
};

class ProfileText {
public:
    // Builds over the front of `room`; the profile is rewritten after every picture and hardly
    // changes in size.
    explicit ProfileText(std::string& room) : out_(room) {}

    std::size_t Length() const { return out_.Length(); }

    // A stored comment block goes back before its setting so that it reads back as the same
    // comment: every line must stay a comment line, and the block must end with its line.
    void Comment(const std::string& block) {
        if (!block.empty()) CommentLines(block);
    }

    // One line made of its parts: texts, single characters and whole numbers.
    template <class... Parts> void Line(int indent, const Parts&... parts) {
        out_.Repeat(' ', static_cast<std::size_t>(indent));
        (Put(parts), ...);
        Put('\n');
    }

    template <class... Parts>
    void Setting(const std::string& comments, int indent, const Parts&... parts) {
        Comment(comments);
        Line(indent, parts...);
    }

private:
    // The most a whole number takes: a sign and the digits of a long long.
    static constexpr std::size_t NumberRoom = 24;

    void CommentLines(std::string_view block) {
        while (!block.empty()) {
            const std::size_t end = std::min(block.find('\n'), block.size());
            const std::string_view line = block.substr(0, end);
            if (!IsCommentText(line)) Put('#');
            Put(line);
            Put('\n');
            block.remove_prefix(std::min(end + 1, block.size()));
        }
    }

    void Put(std::string_view text) { out_.Put(text); }
    void Put(const std::string& text) { out_.Put(text); }
    void Put(const char* text) { out_.Put(text); }
    void Put(char c) { out_.Put(c); }
    void Put(Signed s) {
        if (s.n > 0) Put('+');
        Put(s.n);
    }
    template <std::integral N>
    requires(!std::same_as<N, char> && !std::same_as<N, bool>) void Put(N n) {
        out_.PutAtMost(NumberRoom, [n](char* at) {
            // The numbers of a profile are mostly corners and thresholds of up to three digits.
            unsigned long long u = static_cast<unsigned long long>(n);
            if (n < 0) {
                *at++ = '-';
                u = 0ULL - u;
            }
            if (u < 10) {
                *at++ = static_cast<char>('0' + u);
            } else if (u < 100) {
                at[0] = static_cast<char>('0' + u / 10);
                at[1] = static_cast<char>('0' + u % 10);
                at += 2;
            } else if (u < 1000) {
                at[0] = static_cast<char>('0' + u / 100);
                at[1] = static_cast<char>('0' + u / 10 % 10);
                at[2] = static_cast<char>('0' + u % 10);
                at += 3;
            } else {
                at = std::to_chars(at, at + NumberRoom, u).ptr;
            }
            return at;
        });
    }

    TextRoom out_;
};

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

void WriteConversion(ProfileText& P, const OSMValueType& V) {
    const std::string& code = V.ConversionType;
    if (code.empty()) return;
    if (const char* name = ConversionName(code))
        P.Setting(V.ConversionTypeComments, ValueIndent, "Convert ", name);
    else if (code.starts_with("Er"))
        P.Setting(V.ConversionTypeComments, ValueIndent + 1, "Convert ERROR: ", code);
    else
        P.Comment(V.ConversionTypeComments);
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
    // Every slot below is within 0..MaxSegSlot by the loops' bounds: the slots are reached
    // without a check each, on every rewrite.
    static_assert(decltype(C.OSMSegments)::Low == 0 && decltype(C.OSMSegments)::High == MaxSegSlot);
    const std::span<const OSMSegmentType> segments(C.OSMSegments.begin(), C.OSMSegments.end());
    if (!C.AutoDefinition) {
        if (C.Weighted) {
            for (int slot = 0; slot <= MaxSegSlot; ++slot)
                if (HasBox(segments[slot])) WriteSegment(P, segments[slot], slot);
        } else {
            for (int slot = 1; slot <= plainLast; ++slot)
                WriteSegment(P, segments[slot], segments[slot].SegValue);
        }
    }
    if (C.SegCnt == 0) return;
    const int first = C.Weighted ? 0 : 1;
    const int last = C.Weighted ? std::min<int>(C.SegCnt - 1, MaxSegSlot) : plainLast;
    for (int slot = first; slot <= last; ++slot) {
        const OSMSegmentType& S = segments[slot];
        if (S.SegThresh != C.Thresh)
            P.Setting(S.SegThreshComments, CharacterIndent, "SegThresh ", slot, " ", S.SegThresh);
    }
}

template <class Node, class Parent>
const std::string& CommentsOf(const ProfileKeyword<Node, Parent>& K, const Node& N) {
    static const std::string none;
    return K.Comments ? N.*K.Comments : none;
}

// A number left out by its row's rule: a zero, or the same as its parent's (the parent's field is
// only read under that rule; the other rows have none).
template <class T, class Parent>
bool Omitted(WrittenWhen When, T X, const Parent& Up, T Parent::*ParentField) {
    return (When == WrittenWhen::NotZero && X == 0) ||
           (When == WrittenWhen::DiffersFromParent && X == Up.*ParentField);
}

// A line of a plain kind, when its setting is to be written.
template <class Node, class Parent>
void WritePlain(ProfileText& P, int indent, const ProfileKeyword<Node, Parent>& K, const Node& N,
                const Parent& Up) {
    const std::string& comments = CommentsOf(K, N);
    switch (K.Kind) {
    case KeywordKind::Flag:
        if (N.*K.Flag) P.Setting(comments, indent, K.Keyword);
        break;
    case KeywordKind::Text:
        if (!(N.*K.Text).empty()) P.Setting(comments, indent, K.Keyword, " ", N.*K.Text);
        break;
    case KeywordKind::Calibration:
        if (N.*K.Real != 0.0) P.Setting(comments, indent, K.Keyword, " ", NumberText(N.*K.Real));
        break;
    case KeywordKind::Limit:
        if (N.*K.Real != INIL) P.Setting(comments, indent, K.Keyword, " ", NumberText(N.*K.Real));
        break;
    case KeywordKind::Byte:
        if (!Omitted(K.When, N.*K.Byte, Up, K.ParentByte))
            P.Setting(comments, indent, K.Keyword, " ", N.*K.Byte);
        break;
    case KeywordKind::Slant:
        if (!Omitted(K.When, N.*K.Slant, Up, K.ParentSlant))
            P.Setting(comments, indent, K.Keyword, " ", N.*K.Slant);
        break;
    case KeywordKind::NoSlant:
    case KeywordKind::Own:
        break;
    }
}

// The rows of one level in their order: the plain ones here, the others by Own (false: the
// node's remaining lines are left out).
template <class Node, class Parent, class OwnLines>
void WriteRows(ProfileText& P, int indent, std::span<const ProfileKeyword<Node, Parent>> rows,
               const Node& N, const Parent& Up, OwnLines&& Own) {
    for (const auto& K : rows) {
        if (!K.Written || K.In == KeywordFormats::OlderOnly) continue;
        if (K.Kind != KeywordKind::Own)
            WritePlain(P, indent, K, N, Up);
        else if (!Own(K))
            return;
    }
}

void WriteCharacter(ProfileText& P, const OSMValueType& V, const OSMCharacterType& C) {
    const OSMControlType& Ctl = C.Control;
    WriteRows(P, CharacterIndent, CharKeywords(), C, V, [&](const CharKeyword& K) {
        switch (K.Id) {
        case KeywordId::Character:
            P.Setting(C.Comments, ValueIndent, "Character");
            break;
        case KeywordId::ValidMap:
            if (!C.OSMValidMapsDef.empty())
                P.Setting(C.OSMValidMapsComments, CharacterIndent, "ValidMap ", C.OSMValidMapsDef);
            return C.OSMValidMapsDef != DecimalPointMap;
        case KeywordId::Control:
            if (Ctl.IsCtrl && Ctl.IsRel) {
                P.Setting(Ctl.Comments, CharacterIndent, "Control ");
                P.Setting(Ctl.XY1Comments, PointIndent, Signed{Ctl.X1}, ",", Signed{Ctl.Y1}, ",",
                          Ctl.Size);
            }
            break;
        case KeywordId::ControlAbs:
            if (Ctl.IsCtrl && !Ctl.IsRel) {
                P.Setting(Ctl.Comments, CharacterIndent, "Control-Abs ");
                P.Setting(Ctl.XY1Comments, PointIndent, Ctl.X1, ",", Ctl.Y1);
                P.Setting(Ctl.XY2Comments, PointIndent, Ctl.X2, ",", Ctl.Y2);
            }
            break;
        case KeywordId::Thresh:
            if (C.Thresh != 0 && C.Thresh != V.Thresh)
                P.Setting(C.ThreshComments, CharacterIndent, "Thresh ", C.Thresh);
            break;
        case KeywordId::Auto:
            if (C.AutoDefinition) {
                P.Setting(C.AutoXY1Comments, CharacterIndent, "Auto XY1 ", C.AutoX1, ",", C.AutoY1);
                P.Setting(C.AutoXY2Comments, CharacterIndent, "Auto XY2 ", C.AutoX2, ",", C.AutoY2);
                P.Setting(C.AutoDefinitionComments, CharacterIndent, OrientationLine(C));
            }
            break;
        case KeywordId::Segment:
            // The corners and the segment thresholds go with their segments.
            WriteSegments(P, C);
            break;
        default:
            break;
        }
        return true;
    });
}

void WriteValue(ProfileText& P, const OSMRootType& R, OSMValueType& V) {
    // A value that takes the sky text, the extra condition or the sunshine minutes is never
    // read from the picture; the live tree learns that here, before "Measure" is decided.
    if (V.Sky || V.ExtraSky || V.Sunshine) {
        V.Measure = false;
        V.MeasureLock = true;
    }
    WriteRows(P, ValueIndent, ValueKeywords(), V, R, [&](const ValueKeyword& K) {
        switch (K.Id) {
        case KeywordId::Value:
            P.Setting(V.Comments, LocationIndent, "Value ", V.Name.str());
            break;
        case KeywordId::Formula:
            if (!V.Formula.empty()) P.Setting(V.FormulaComments, ValueIndent, "+", V.Formula);
            break;
        case KeywordId::Persist:
            if (V.PersistIterations > 0)
                P.Setting(V.PersistIterationsComments, ValueIndent, "Persist ",
                          V.PersistIterations);
            break;
        case KeywordId::Convert:
            WriteConversion(P, V);
            break;
        case KeywordId::LastValue:
            if (V.Diff_On)
                P.Setting(V.Diff_LastComments, ValueIndent, "LastValue ",
                          Trim(CR2S(V.Diff_Last, 0, 1)));
            break;
        case KeywordId::Copy:
            if (!V.CopyFrom.empty())
                P.Setting(V.CopyFromComments, ValueIndent, "Copy ", V.CopyFrom.str());
            break;
        default:
            break;
        }
        return true;
    });
    if (V.Measure)
        for (int c = 1; c <= std::min<int>(V.CharsCnt, MaxChars); ++c)
            WriteCharacter(P, V, V.OSMChars[c]);
}

void WriteLocation(ProfileText& P, const OSMRootType& R, OSMLocationType& L) {
    WriteRows(P, LocationIndent, LocationKeywords(), L, R, [&](const LocationKeyword& K) {
        switch (K.Id) {
        case KeywordId::Location:
            P.Setting(L.NameComments, RootIndent, "Location ", L.Name.str());
            break;
        case KeywordId::OutputFile:
            P.Setting(L.OutputFileNameComments, LocationIndent, "OutputFile '", L.OutputFileName,
                      "'");
            break;
        case KeywordId::Output:
            P.Setting(L.OutputDefinitionComments, LocationIndent, "Output = '", L.OutputDefinition,
                      "'");
            break;
        default:
            break;
        }
        return true;
    });
    for (int v = 1; v <= std::min<int>(L.ValuesCnt, MaxValues); ++v)
        WriteValue(P, R, L.OSMValues[v]);
}

void WriteRoot(ProfileText& P, const OSMRootType& R) {
    P.Line(RootIndent, "V2");
    WriteRows(P, RootIndent, RootKeywords(), R, R, [&](const RootKeyword& K) {
        switch (K.Id) {
        case KeywordId::LogDebugLevel:
            P.Setting(R.LogDebugLevelComments, RootIndent, "LogDebugLevel ", R.LogDebugLevel);
            break;
        case KeywordId::LogAnnounce:
            P.Setting(R.LogAnnounceComments, RootIndent,
                      R.LogAnnounce ? "LogAnnounce Yes" : "LogAnnounce No");
            break;
        default:
            break;
        }
        return true;
    });
}

// The text goes to the front of `room`; gives its length.
std::size_t BuildProfileText(OSMRootType& Root, std::string& room) {
    ProfileText P(room);
    WriteRoot(P, Root);
    for (int l = 1; l <= std::min<int>(Root.LocationsCnt, MaxLocations); ++l)
        WriteLocation(P, Root, Root.OSMLocations[l]);
    return P.Length();
}

} // namespace

std::string OSMProfileText(OSMRootType& Root) {
    std::string text;
    text.resize(BuildProfileText(Root, text));
    return text;
}

bool WriteOSMProfile(OSMRootType& Root, const std::string& Folder,
                     const std::function<void()>& BetweenFiles) {
    const std::string path = (std::filesystem::path(Folder) / ProfileFileName).string();
    // One text for every rewrite: its room is taken once, not after every picture.
    static std::string room;
    std::string_view text;
    try {
        text = std::string_view(room.data(), BuildProfileText(Root, room));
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

std::string RetryCopiesOfDamagedFiles(const OSMRootType& Root, const std::string& Folder) {
    std::string said;
    const auto retry = [&](const char* name) {
        const std::string copy = RetryKeepingCopy((std::filesystem::path(Folder) / name).string());
        if (!copy.empty())
            said += (said.empty() ? "" : "; ") + std::string(name) + " as it was is now kept as " +
                    copy;
    };
    retry(ProfileFileName);
    if (Root.UseHistory) retry(HistoryFileName);
    return said;
}

std::string FileInTheWay(const std::string& Folder, const char* Name) {
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(Folder) / Name, ec))
        return std::string(Name) + " is a folder: move it away";
    return {};
}

namespace {
LiveProfileWriter TheLiveProfileWriter;
} // namespace

void SetLiveProfileWriter(LiveProfileWriter Writer) {
    TheLiveProfileWriter = std::move(Writer);
}

bool WriteLiveProfile(OSMRootType& Root, const std::string& Folder) {
    return TheLiveProfileWriter ? TheLiveProfileWriter(Root, Folder)
                                : WriteOSMProfile(Root, Folder);
}
