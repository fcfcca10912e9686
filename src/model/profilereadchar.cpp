// The character lines of the profile reader: the characters, their control areas, their
// automatic layout and their segments.
#include "model/autocalc.h"
#include "model/profilenodes.h"
#include "model/profilenumbers.h"
#include "model/profilereadengine.h"
#include "model/profilesetters.h"
#include "model/validmap.h"
#include "model/zqodata.h"
#include "support/zefstring.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

// The Character and Optional lines open a character in the open value. Control lines go to
// HandleControl before any check, because they must consume their following lines either way.
// Every other line needs an open character and goes either to ReadPlain or to the cases below.
void ProfileKeywordReader::HandleChar(const CharKeyword& K) {
    if (K.Id == KeywordId::Character || K.Id == KeywordId::Optional) {
        if (!NeedValue()) return;
        OSMValueType& Val = OSMRoot.OSMLocations[L_].OSMValues[V_];
        // When the value is full, 0 is passed on; OpenNode then refuses the line and records it in
        // CharRefusedAt_, so the lines that would have belonged to this character are refused
        // naming it instead of landing in the previous one.
        const uint8_t NewC = Val.CharsCnt < MaxChars ? NewOSMChar(L_, V_) : 0;
        if (!OpenNode(C_, CharRefusedAt_, NewC, "an eleventh character; a value holds at most 10"))
            return;
        OSMCharacterType& Ch = Val.OSMChars[C_];
        Ch.Comments = PendingComment;
        // "Optional" is an older spelling: it neither takes the slant nor switches measuring on.
        if (K.Id == KeywordId::Character) {
            Ch.Thresh = Val.Thresh;
            Ch.Slant = Val.Slant;
            // MeasureLock keeps a value's Measure from being switched on by its characters.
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
    OSMCharacterType& Ch = OSMRoot.OSMLocations[L_].OSMValues[V_].OSMChars[C_];
    if (K.Kind != KeywordKind::Own) {
        ReadPlain(K, Ch);
        return;
    }
    const std::string& PC = PendingComment;

    switch (K.Id) {
    case KeywordId::ValidMap: {
        Ch.OSMValidMapsDef = Param_;
        // The definition text is kept whole even when parsing it loses entries; such a loss only
        // adds to ValidMapsCut_ and does not refuse the line.
        if (!LoadOSMValidMap(L_, V_, C_, Param_)) ++ValidMapsCut_;
        Ch.OSMValidMapsComments = PC;
        break;
    }
    case KeywordId::Thresh: {
        const int32_t N = AtoL(Param_);
        // For example, "300" or "-1" is refused and leaves the threshold as it was.
        if (N < 0 || N > 255) {
            Refuse("the threshold is outside 0..255");
            return;
        }
        Ch.Thresh = static_cast<uint8_t>(N);
        // Segments read before this line that still hold 0 take the new threshold, while a nonzero
        // segment threshold stays; with Thresh 40, slot thresholds 0, 0, 25 become 40, 40, 25.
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
        // The reason is chosen in order: a number that does not fit a byte, then a weighted
        // character's range, else a full character. Setting S_ to -1 and marking SegRefusedAt_
        // makes the following XY lines refused naming this line.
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
        // A Segment line that is taken clears the earlier refusal mark, so later XY lines go into
        // this slot.
        SegRefusedAt_ = 0;
        break;
    }
    case KeywordId::XY1:
    case KeywordId::XY2: {
        if (S_ < 0) {
            // The message names the skipped Segment line when there was one, and otherwise says
            // that none came before.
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
        // The comment block is stored only after the corner was set, so a refused corner keeps its
        // old comments too.
        OSMSegmentType& Seg = Ch.OSMSegments[S_];
        (K.Id == KeywordId::XY1 ? Seg.XY1Comments : Seg.XY2Comments) = PC;
        break;
    }
    case KeywordId::SegThresh: {
        std::string Rest = Param_;
        const std::string SlotText = SToken(' ', Rest);
        int64_t Slot = 0, T = 0;
        // For example, the parameter "3 120" splits into slot "3" and threshold "120". Both parts
        // must be strict whole numbers in range, and the slot need not have been opened by a
        // Segment line.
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

// Both control forms read their number lines themselves through NextSettingLine: one line of
// "x,y,size" for the relative form, or two lines of "x,y" for the absolute form. ReadAll therefore
// never handles those lines as keyword lines.
void ProfileKeywordReader::HandleControl(bool Relative) {
    // Both control forms carry their numbers on the setting lines that follow.
    const int First = LineStart_;
    // NextSettingLine moves LineStart_ to each line it reads; First keeps the Control line's
    // number, so refusals name the line that opened the group.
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
    // Restoring the Control line's number matters because the number lines were read after it.
    LineStart_ = First;
    if (!NeedChar()) return;

    // This is a copy: the character's control changes only at the end, after every check has
    // passed, so a refused group leaves the previous control untouched.
    OSMControlType Ctrl = OSMRoot.OSMLocations[L_].OSMValues[V_].OSMChars[C_].Control;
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
        // For example, "10,20,5" gives the corners (10,20) and (14,24); a size of 0 puts X2 one
        // below X1.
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
    // Corners may come in either order, and both ends count: (10,20) to (14,24) gives 5 by 5, an
    // area of 25. Two int16 spans can reach 65536 by 65536, which is past INT32_MAX, hence the
    // check in int64.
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
    // The whole control is replaced only here, so a refused group leaves the previous control
    // untouched.
    OSMRoot.OSMLocations[L_].OSMValues[V_].OSMChars[C_].Control = std::move(Ctrl);
}

// The first word is compared in upper case. XY1 and XY2 set the layout corners directly, while LCD
// and SMALL lay the segments out from the orientation letter that follows them.
void ProfileKeywordReader::HandleAuto() {
    OSMCharacterType& Ch = OSMRoot.OSMLocations[L_].OSMValues[V_].OSMChars[C_];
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
        // Only the first character of the rest is passed, as written; for example, "Auto LCD H"
        // gives orientation 'H' and type 'L', and "Auto SMALL H" gives type 'S'.
        LayOutAutomatically(Rest[0], Word == "LCD" ? 'L' : 'S');
        return;
    }
    // The older format knows only the long forms.
    if (Format_ == ProfileFormat::Current && (Word == "H" || Word == "V"))
        LayOutAutomatically(Word[0], 'L');
}

void ProfileKeywordReader::LayOutAutomatically(char Orientation, char LCDCharType) {
    OSMCharacterType& Ch = OSMRoot.OSMLocations[L_].OSMValues[V_].OSMChars[C_];
    // The layout is computed from the character's own orientation, so the new one is set first and
    // the old one is put back if the coordinates do not fit.
    const char OldOrientation = Ch.Orientation;
    Ch.Orientation = Orientation;
    if (!AutoCalcOSM(Ch)) {
        Ch.Orientation = OldOrientation;
        Refuse("the automatic layout leaves the coordinates -32768..32767");
        return;
    }
    // These fields change only when the layout fits. The loop below then gives, with Thresh 60 and
    // an unweighted character, every slot 1..7 still at 0 the threshold 60, while slot 0 keeps its
    // own.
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
