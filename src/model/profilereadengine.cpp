#include "model/profilereadengine.h"

#include "model/autocalc.h"
#include "model/profilekeywords.h"
#include "model/profilelines.h"
#include "model/profilenodes.h"
#include "model/profilenumbers.h"
#include "model/profilesetters.h"
#include "model/validmap.h"
#include "model/zqodata.h"
#include "support/logger.h"
#include "support/zefstring.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
OSMCharacterType& CharAt(uint8_t L, uint8_t V, uint8_t C) {
    return ValueAt(L, V).OSMChars[C];
}

} // namespace

ProfileKeywordReader::ProfileKeywordReader(std::istream& F, ProfileFormat Format,
                                           std::string FileName, int LinesBefore)
    : F_(F), Format_(Format), FileName_(std::move(FileName)), LineNo_(LinesBefore) {}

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

void ProfileKeywordReader::HandleChar(const CharKeyword& K) {
    if (K.Id == KeywordId::Character || K.Id == KeywordId::Optional) {
        if (!NeedValue()) return;
        OSMValueType& Val = ValueAt(L_, V_);
        const uint8_t NewC = Val.CharsCnt < MaxChars ? NewOSMChar(L_, V_) : 0;
        if (NewC == 0) {
            C_ = 0;
            CharRefusedAt_ = LineStart_;
            Refuse("an eleventh character; a value holds at most 10");
            return;
        }
        C_ = NewC;
        CharRefusedAt_ = 0;
        OSMCharacterType& Ch = Val.OSMChars[C_];
        Ch.Comments = PendingComment;
        // "Optional" is an older spelling: it neither takes the slant nor switches measuring on.
        if (K.Id == KeywordId::Character) {
            Ch.Thresh = Val.Thresh;
            Ch.Slant = Val.Slant;
            if (!Val.MeasureLock) Val.Measure = true;
        }
        return;
    }
    // The lines after "Control" hold its numbers whatever they look like, so they are taken
    // (and refused with it) even when the character is missing.
    if (K.Id == KeywordId::Control || K.Id == KeywordId::ControlAbs) {
        HandleControl(K.Id == KeywordId::Control);
        return;
    }
    if (!NeedChar()) return;
    OSMCharacterType& Ch = CharAt(L_, V_, C_);
    if (K.Kind != KeywordKind::Own) {
        ReadPlain(K, Ch);
        return;
    }
    const std::string& PC = PendingComment;

    switch (K.Id) {
    case KeywordId::ValidMap: {
        Ch.OSMValidMapsDef = Param_;
        if (!LoadOSMValidMap(L_, V_, C_, Param_)) ++ValidMapsCut_;
        Ch.OSMValidMapsComments = PC;
        break;
    }
    case KeywordId::Thresh: {
        const int32_t N = AtoL(Param_);
        if (N < 0 || N > 255) {
            Refuse("the threshold is outside 0..255");
            return;
        }
        Ch.Thresh = static_cast<uint8_t>(N);
        for (auto& Seg : Ch.OSMSegments)
            if (Seg.SegThresh == 0) Seg.SegThresh = Ch.Thresh;
        Ch.ThreshComments = PC;
        break;
    }
    case KeywordId::Auto:
        HandleAuto();
        break;
    case KeywordId::Segment: {
        const uint8_t Slot = NewOSMSegment(L_, V_, C_, Param_, PC);
        if (Slot == NoSegmentSlot) {
            S_ = -1;
            SegRefusedAt_ = LineStart_;
            uint8_t N = 0;
            if (!TryAtoB(Param_, N))
                Refuse("the segment number is over 255");
            else if (Ch.Weighted)
                Refuse("a weighted character's segments are numbered 0..15");
            else
                Refuse("a sixteenth segment; a character holds at most 15");
            return;
        }
        S_ = Slot;
        SegRefusedAt_ = 0;
        break;
    }
    case KeywordId::XY1:
    case KeywordId::XY2: {
        if (S_ < 0) {
            Refuse(SegRefusedAt_ ? "its segment, line " + N2S(SegRefusedAt_) + ", was skipped"
                                 : std::string("no \"Segment\" line before it"));
            return;
        }
        const bool Set = K.Id == KeywordId::XY1 ? SetOSMXY1(L_, V_, C_, S_, Param_)
                                                : SetOSMXY2(L_, V_, C_, S_, Param_);
        if (!Set) {
            Refuse("a corner outside -32768..32767");
            return;
        }
        OSMSegmentType& Seg = Ch.OSMSegments[S_];
        (K.Id == KeywordId::XY1 ? Seg.XY1Comments : Seg.XY2Comments) = PC;
        break;
    }
    case KeywordId::SegThresh: {
        std::string Rest = Param_;
        const std::string SlotText = SToken(' ', Rest);
        int64_t Slot = 0, T = 0;
        if (!TryStrictWhole(SlotText, 0, MaxSegSlot, Slot)) {
            Refuse("the segment slot is not a whole number 0..15");
            return;
        }
        if (!TryStrictWhole(Rest, 0, 255, T)) {
            Refuse("the segment threshold is not a whole number 0..255");
            return;
        }
        OSMSegmentType& Seg = Ch.OSMSegments[static_cast<int>(Slot)];
        Seg.SegThresh = static_cast<uint8_t>(T);
        Seg.SegThreshComments = PC;
        break;
    }
    default:
        break;
    }
}

void ProfileKeywordReader::HandleControl(bool Relative) {
    // Both control forms carry their numbers on the setting lines that follow.
    const int First = LineStart_;
    const std::string ControlLine = Line_;
    const std::string ControlComments = PendingComment;
    std::string Raw1, Raw2;
    NextSettingLine(Raw1);
    const std::string Comments1 = PendingComment;
    std::string Comments2;
    if (!Relative) {
        NextSettingLine(Raw2);
        Comments2 = PendingComment;
    }
    const std::string Lines =
        ControlLine + " / " + Trim(Raw1) + (Relative ? std::string() : " / " + Trim(Raw2));
    // The refusal names the "Control" line and the lines that belong to it.
    Line_ = Lines;
    LineStart_ = First;
    if (!NeedChar()) return;

    OSMControlType Ctrl = CharAt(L_, V_, C_).Control;
    Ctrl.IsCtrl = true;
    Ctrl.IsRel = Relative;
    Ctrl.Comments = ControlComments;
    Ctrl.XY1Comments = Comments1;
    int64_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    if (Relative) {
        std::string S = Trim(Raw1);
        X1 = AtoL(SToken(',', S));
        Y1 = AtoL(SToken(',', S));
        const int64_t Size = AtoL(S);
        if (Size < 0 || Size > 255) {
            Refuse("the control size is outside 0..255");
            return;
        }
        Ctrl.Size = static_cast<uint8_t>(Size);
        X2 = X1 + Size - 1;
        Y2 = Y1 + Size - 1;
    } else {
        std::string S1 = Trim(Raw1), S2 = Trim(Raw2);
        X1 = AtoL(SToken(',', S1));
        Y1 = AtoL(S1);
        X2 = AtoL(SToken(',', S2));
        Y2 = AtoL(S2);
        Ctrl.XY2Comments = Comments2;
    }
    if (!FitsInt16(X1) || !FitsInt16(Y1) || !FitsInt16(X2) || !FitsInt16(Y2)) {
        Refuse("a control corner outside -32768..32767");
        return;
    }
    const int64_t Area = (std::abs(X2 - X1) + 1) * (std::abs(Y2 - Y1) + 1);
    if (Area > INT32_MAX) {
        Refuse("a control area of more than 2147483647 pixels");
        return;
    }
    Ctrl.X1 = static_cast<int16_t>(X1);
    Ctrl.Y1 = static_cast<int16_t>(Y1);
    Ctrl.X2 = static_cast<int16_t>(X2);
    Ctrl.Y2 = static_cast<int16_t>(Y2);
    Ctrl.Area = static_cast<int32_t>(Area);
    CharAt(L_, V_, C_).Control = std::move(Ctrl);
}

void ProfileKeywordReader::HandleAuto() {
    OSMCharacterType& Ch = CharAt(L_, V_, C_);
    std::string Rest = Param_;
    const std::string WordAsWritten = SToken(' ', Rest);
    const std::string Word = Upper(WordAsWritten);

    if (Word == "XY1" || Word == "XY2") {
        int16_t X = 0, Y = 0;
        if (!ReadOSMPoint(Rest, X, Y)) {
            Refuse("a corner outside -32768..32767");
            return;
        }
        if (Word == "XY1") {
            Ch.AutoX1 = X;
            Ch.AutoY1 = Y;
            Ch.AutoXY1Comments = PendingComment;
        } else {
            Ch.AutoX2 = X;
            Ch.AutoY2 = Y;
            Ch.AutoXY2Comments = PendingComment;
        }
        Ch.AutoDefinition = true;
        return;
    }
    if (Word == "LCD" || Word == "SMALL") {
        if (Rest.empty()) {
            Refuse("no orientation after " + WordAsWritten);
            return;
        }
        LayOutAutomatically(Rest[0], Word == "LCD" ? 'L' : 'S');
        return;
    }
    // The older format knows only the long forms.
    if (Format_ == ProfileFormat::Current && (Word == "H" || Word == "V"))
        LayOutAutomatically(Word[0], 'L');
}

void ProfileKeywordReader::LayOutAutomatically(char Orientation, char LCDCharType) {
    OSMCharacterType& Ch = CharAt(L_, V_, C_);
    const char OldOrientation = Ch.Orientation;
    Ch.Orientation = Orientation;
    if (!AutoCalcOSM(Ch)) {
        Ch.Orientation = OldOrientation;
        Refuse("the automatic layout leaves the coordinates -32768..32767");
        return;
    }
    Ch.LCDCharType = LCDCharType;
    Ch.AutoDefinition = true;
    Ch.AutoDefinitionComments = PendingComment;
    // The writer leaves out segment thresholds equal to the character's, and "Thresh" when the
    // character's equals its value's, so a laid-out segment whose threshold is still 0 takes the
    // character's: a threshold of 0 would never see the segment lit. "SegThresh" lines after this
    // one still set their slots. A weighted character's count covers slot 0 as well.
    for (int Slot = Ch.Weighted ? 0 : 1; Slot <= 7; ++Slot)
        if (Ch.OSMSegments[Slot].SegThresh == 0) Ch.OSMSegments[Slot].SegThresh = Ch.Thresh;
}
