#include "model/profilereadengine.h"

#include "model/profilekeywords.h"
#include "model/profilelines.h"
#include "model/profilenodes.h"
#include "model/profilenumbers.h"
#include "model/zqodata.h"
#include "support/logger.h"
#include "support/zefstring.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

std::string Cut255(std::string S) {
    if (S.size() > 255) S.resize(255);
    return S;
}

// A text for a field of at most 255 characters. The cut can leave blanks at the end, which the
// next read would trim off; they go now, so the field reads back as it is written.
std::string Field255(const std::string& S) {
    return S.size() > 255 ? RTrim(Cut255(S)) : S;
}

// The text between the first single quote and the next one; false without both.
bool QuotedText(const std::string& S, std::string& Out) {
    const std::size_t Open = S.find('\'');
    if (Open == std::string::npos) return false;
    const std::size_t Close = S.find('\'', Open + 1);
    if (Close == std::string::npos) return false;
    Out = S.substr(Open + 1, Close - Open - 1);
    return true;
}

std::string ConversionCode(const std::string& Param) {
    static const std::pair<const char*, const char*> Names[] = {
        {"CTOF", "CF"},     {"FTOC", "FC"},     {"INTOMB", "IB"}, {"MBTOIN", "BI"},
        {"MPHTOKMH", "MK"}, {"KMHTOMPH", "KM"}, {"INTOMM", "IM"}, {"MMTOIN", "MI"},
        {"INTOCM", "IC"},   {"CMTOIN", "CI"},
    };
    const std::string U = Upper(Cut255(Param));
    for (const auto& [Name, Code] : Names)
        if (U == Name || U == Code) return Code;
    return "Er" + U;
}

OSMValueType& ValueAt(uint8_t L, uint8_t V) {
    return OSMRoot.OSMLocations[L].OSMValues[V];
}

} // namespace

ProfileKeywordReader::ProfileKeywordReader(std::istream& F, ProfileFormat Format,
                                           std::string ProfilePath, int LinesBefore)
    : F_(F), Format_(Format), FileName_(std::move(ProfilePath)), LineNo_(LinesBefore) {}

bool ProfileKeywordReader::NextSettingLine(std::string& Raw) {
    const bool Got = ReadLnOSMValid(F_, Raw, LineNo_);
    LineStart_ = LineNo_;
    return Got;
}

void ProfileKeywordReader::ReadAll() {
    std::string Raw;
    while (NextSettingLine(Raw))
        Handle(Raw);
    if (Skipped_ > ListedSkips)
        Warn(FileName_ + ": " + N2S(Skipped_ - ListedSkips) + " more skipped line(s) not listed (" +
             N2S(Skipped_) + " in all)");
}

void ProfileKeywordReader::Refuse(const std::string& Why) {
    Refuse(Why, LineStart_, Line_);
}

void ProfileKeywordReader::Refuse(const std::string& Why, int FirstLine, const std::string& Lines) {
    // A damaged or foreign file can hold a refusal on every line; the first few tell the user
    // what is wrong, the count at the end how much.
    if (++Skipped_ > ListedSkips) return;
    Warn(FileName_ + " line " + N2S(FirstLine) + " skipped (" + Why + "): " + Printable(Lines));
}

void ProfileKeywordReader::RefuseWithItsNode(KeywordId K, const std::string& Why) {
    // The lines after a refused opening line belong to the node it would have opened; taken,
    // they would land in the node before it.
    switch (K) {
    case KeywordId::Location:
        L_ = V_ = C_ = 0;
        S_ = -1;
        LocRefusedAt_ = LineStart_;
        ValRefusedAt_ = CharRefusedAt_ = 0;
        break;
    case KeywordId::Value:
        if (L_ == 0) break;
        V_ = C_ = 0;
        S_ = -1;
        ValRefusedAt_ = LineStart_;
        CharRefusedAt_ = 0;
        break;
    case KeywordId::Character:
    case KeywordId::Optional:
        if (V_ == 0) break;
        C_ = 0;
        S_ = -1;
        CharRefusedAt_ = LineStart_;
        break;
    case KeywordId::Segment:
        if (C_ == 0) break;
        S_ = -1;
        SegRefusedAt_ = LineStart_;
        break;
    default:
        break;
    }
    Refuse(Why);
}

bool ProfileKeywordReader::NeedLocation() {
    if (L_ != 0) return true;
    Refuse(LocRefusedAt_ ? "its location, line " + N2S(LocRefusedAt_) + ", was skipped"
                         : std::string("no \"Location\" line before it"));
    return false;
}

bool ProfileKeywordReader::NeedValue() {
    if (!NeedLocation()) return false;
    if (V_ != 0) return true;
    Refuse(ValRefusedAt_ ? "its value, line " + N2S(ValRefusedAt_) + ", was skipped"
                         : std::string("no \"Value\" line before it in its location"));
    return false;
}

bool ProfileKeywordReader::NeedChar() {
    if (!NeedValue()) return false;
    if (C_ != 0) return true;
    Refuse(CharRefusedAt_ ? "its character, line " + N2S(CharRefusedAt_) + ", was skipped"
                          : std::string("no \"Character\" line before it in its value"));
    return false;
}

void ProfileKeywordReader::Handle(const std::string& Raw) {
    Line_ = Trim(Raw);
    if (Line_.empty()) return;
    Param_ = Line_;
    Keyword_ = Cut255(SToken(' ', Param_));
    KW_ = Upper(Keyword_);

    const std::size_t Control = FirstControlCharacter(Line_);
    if (Control != std::string::npos) {
        // Such a line comes from a damaged file, not from an editor; its keyword, read without
        // the stray bytes, says which node it would have opened.
        const std::string Why =
            "it holds the control character " + Printable(std::string(1, Line_[Control]));
        const KeywordRef Known = FindKeyword(WithoutControlCharacters(Keyword_));
        if (!Known.Known())
            Refuse(Why);
        else
            RefuseWithItsNode(IdOf(Known), Why);
        return;
    }
    if (KW_[0] == '+') {
        if (!NeedValue()) return;
        OSMValueType& Val = ValueAt(L_, V_);
        Val.Formula = Keyword_.substr(1);
        Val.FormulaComments = PendingComment;
        return;
    }
    const KeywordRef K = FindKeyword(KW_);
    // The comment block before an unknown keyword goes with it.
    if (!K.Known()) {
        Refuse("the keyword \"" + Keyword_ + "\" is not known");
        return;
    }
    if (!InFormat(FormatsOf(K), Format_ == ProfileFormat::Current)) {
        Refuse("the keyword \"" + Keyword_ + "\" belongs to the " +
               (Format_ == ProfileFormat::Current ? "older" : "current") + " format");
        return;
    }
    switch (K.Level) {
    case KeywordLevel::Root:
        HandleRoot(RootKeywords()[K.Row]);
        break;
    case KeywordLevel::Location:
        HandleLocation(LocationKeywords()[K.Row]);
        break;
    case KeywordLevel::Value:
        HandleValue(ValueKeywords()[K.Row]);
        break;
    case KeywordLevel::Char:
        HandleChar(CharKeywords()[K.Row]);
        break;
    }
}

bool ProfileKeywordReader::ReadByteStrict(uint8_t& Out, const char* What) {
    int64_t N = 0;
    if (!TryStrictWhole(Param_, 0, 255, N)) {
        Refuse(std::string(What) + " is not a whole number 0..255");
        return false;
    }
    Out = static_cast<uint8_t>(N);
    return true;
}

bool ProfileKeywordReader::ReadSlant(int8_t& Slant) {
    if (Param_.empty()) return true;
    int64_t N = 0;
    if (!TryStrictWhole(Param_, -128, 127, N)) {
        Refuse("the slant is not a whole number -128..127");
        return false;
    }
    // The older format gives zero slants by their own keywords; there 0 and below change nothing.
    if (Format_ == ProfileFormat::Older && N < 1) return true;
    Slant = static_cast<int8_t>(N);
    return true;
}

template <class Node, class Parent>
bool ProfileKeywordReader::ReadPlain(const ProfileKeyword<Node, Parent>& K, Node& N) {
    switch (K.Kind) {
    case KeywordKind::Flag:
        N.*K.Flag = true;
        break;
    case KeywordKind::Text:
        N.*K.Text = Param_;
        break;
    case KeywordKind::Calibration: {
        const double X = AtoR(Param_);
        if (X != 0) N.*K.Real = X;
        break;
    }
    case KeywordKind::Limit: {
        double X = 0;
        if (!TryStrictReal(Param_, X)) {
            Refuse(std::string(K.What) + " is not a number");
            return false;
        }
        N.*K.Real = X;
        break;
    }
    case KeywordKind::Byte:
        if (!ReadByteStrict(N.*K.Byte, K.What)) return false;
        break;
    case KeywordKind::Slant:
        if (!ReadSlant(N.*K.Slant)) return false;
        break;
    case KeywordKind::NoSlant:
        N.*K.Slant = 0;
        break;
    case KeywordKind::Own:
        return false;
    }
    if (K.Comments) N.*K.Comments = PendingComment;
    return true;
}

template bool ProfileKeywordReader::ReadPlain(const CharKeyword& K, OSMCharacterType& N);

void ProfileKeywordReader::HandleRoot(const RootKeyword& K) {
    OSMRootType& R = OSMRoot;
    if (K.Kind != KeywordKind::Own) {
        if (ReadPlain(K, R) && K.Id == KeywordId::UseHistory)
            Trace("dalmir profile specifies to use the history module.");
        return;
    }
    const std::string& PC = PendingComment;
    switch (K.Id) {
    case KeywordId::LogDebugLevel: {
        int64_t N = 0;
        if (!TryStrictWhole(Param_, 0, 127, N)) {
            Refuse("the log level is not a whole number 0..127");
            return;
        }
        R.LogDebugLevel = static_cast<uint8_t>(N);
        R.LogDebugLevelComments = PC;
        SetDebugLevel(static_cast<int8_t>(N));
        break;
    }
    case KeywordId::LogAnnounce:
        R.LogAnnounce = Param_ == "Yes";
        R.LogAnnounceComments = PC;
        SetAnnouncements(R.LogAnnounce);
        break;
    default:
        break;
    }
}

void ProfileKeywordReader::HandleLocation(const LocationKeyword& K) {
    if (K.Id == KeywordId::Location) {
        V_ = 0;
        C_ = 0;
        ValRefusedAt_ = CharRefusedAt_ = 0;
        const uint8_t NewL =
            OSMRoot.LocationsCnt < MaxLocations ? NewOSMLocation(Field255(Param_)) : 0;
        if (NewL == 0) {
            L_ = 0;
            LocRefusedAt_ = LineStart_;
            Refuse("a fifth location; a profile holds at most 4");
            return;
        }
        L_ = NewL;
        LocRefusedAt_ = 0;
        OSMRoot.OSMLocations[L_].NameComments = PendingComment;
        return;
    }
    if (!NeedLocation()) return;
    OSMLocationType& Loc = OSMRoot.OSMLocations[L_];
    if (K.Kind != KeywordKind::Own) {
        ReadPlain(K, Loc);
        return;
    }
    std::string Text;
    switch (K.Id) {
    case KeywordId::OutputFile:
        if (!QuotedText(Param_, Text)) {
            Refuse("the file name is not between single quotes");
            return;
        }
        Loc.OutputFileName = Text;
        Loc.OutputFileNameComments = PendingComment;
        break;
    case KeywordId::Output:
        if (!QuotedText(Param_, Text)) {
            Refuse("the output definition is not between single quotes");
            return;
        }
        Loc.OutputDefinition = Text;
        Loc.OutputDefinitionComments = PendingComment;
        break;
    default:
        break;
    }
}

void ProfileKeywordReader::HandleValue(const ValueKeyword& K) {
    if (K.Id == KeywordId::Value) {
        if (!NeedLocation()) return;
        C_ = 0;
        CharRefusedAt_ = 0;
        const uint8_t NewV =
            OSMRoot.OSMLocations[L_].ValuesCnt < MaxValues ? NewOSMValue(L_, Field255(Param_)) : 0;
        if (NewV == 0) {
            V_ = 0;
            ValRefusedAt_ = LineStart_;
            Refuse("a seventeenth value; a location holds at most 16");
            return;
        }
        V_ = NewV;
        ValRefusedAt_ = 0;
        OSMValueType& Val = ValueAt(L_, V_);
        Val.Comments = PendingComment;
        Val.Thresh = OSMRoot.DefaultThresh;
        Val.Slant = OSMRoot.Slant;
        return;
    }
    if (!NeedValue()) return;
    OSMValueType& Val = ValueAt(L_, V_);
    if (K.Kind != KeywordKind::Own) {
        if (!ReadPlain(K, Val)) return;
        switch (K.Id) {
        case KeywordId::Differential:
            // Nothing reads the count; it only must not wrap.
            if (OSMRoot.DiffCnt < 255) ++OSMRoot.DiffCnt;
            break;
        case KeywordId::Unmeasured:
            Val.Measure = false;
            Val.MeasureLock = true;
            break;
        case KeywordId::Measure:
            Val.MeasureLock = true;
            break;
        default:
            break;
        }
        return;
    }
    const std::string& PC = PendingComment;
    switch (K.Id) {
    case KeywordId::Persist: {
        int64_t N = 0;
        if (!TryStrictWhole(Param_, INT32_MIN, INT32_MAX, N)) {
            Refuse("the persistence is not a 32-bit whole number");
            return;
        }
        Val.PersistIterations = static_cast<int32_t>(N);
        Val.PersistIterationsComments = PC;
        break;
    }
    case KeywordId::Convert:
        Val.ConversionType = ConversionCode(Param_);
        Val.ConversionTypeComments = PC;
        break;
    case KeywordId::LastValue:
        Val.Diff_Last = AtoR(Param_);
        Val.Diff_LastComments = PC;
        break;
    case KeywordId::Copy:
        Val.CopyFrom = Field255(Param_);
        Val.CopyFromComments = PC;
        break;
    default:
        break;
    }
}
