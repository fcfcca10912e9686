/*
 * Holds the character settings window's logic apart from the window. ShowCharacter fills a
 * CharView with box texts and group states; the Clicked handlers switch groups and may return a
 * valid-map text; the Check functions vet one box's edit and return what it shows and whether
 * anything changes; Gather writes every box into the character, restoring refused boxes. The
 * control area is relative (offsets from the first segment's corner plus a square size) or
 * absolute (two corners), and ConvertControlBoxes switches between them around ControlOrigin.
 * AddCharacter, DeleteCharacter and ResetAllCharacters edit the character list and return the one
 * to show.
 */
#include "editors/charsettingsrules.h"

#include "editors/boxfields.h"
#include "model/autocalc.h"
#include "model/validmap.h"
#include "model/zqmutils.h"
#include "support/zefstring.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

void Switch(GroupStates& g, std::initializer_list<int> groups, bool on) {
    for (int n : groups)
        g[n] = on;
}

// A refused box shows the stored corner through ShownCorner, so a negative stored corner reappears
// as 0.
void TakeCorner(std::string& box, int16_t& field) {
    const auto n = WholeNumber(box);
    if (n && *n >= std::numeric_limits<int16_t>::min() &&
        *n <= std::numeric_limits<int16_t>::max()) {
        field = static_cast<int16_t>(*n);
        return;
    }
    box = N2S(ShownCorner(field));
}

constexpr int Int16Min = std::numeric_limits<int16_t>::min();
constexpr int Int16Max = std::numeric_limits<int16_t>::max();

// Works in 64 bits: corners -32768 and 32767 on both axes give 65536 squared, 4294967296, which is
// clamped to 2147483647.
int32_t AreaOf(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t a = (x2 - x1 + 1) * (y2 - y1 + 1);
    return static_cast<int32_t>(std::clamp<int64_t>(a, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// In absolute mode the four boxes are corners; in relative mode the first two are offsets, the
// third is the size and the fourth is unused.
void GatherControl(CharBoxes& b, OSMControlType& K) {
    if (b.Control == AbsoluteControl) {
        TakeCorner(b.CX1, K.X1);
        TakeCorner(b.CY1, K.Y1);
        TakeCorner(b.CX2, K.X2);
        TakeCorner(b.CY2, K.Y2);
        K.IsRel = false;
        // All four at 0 is the box the window shows for no control area at all.
        K.IsCtrl = K.X1 != 0 || K.Y1 != 0 || K.X2 != 0 || K.Y2 != 0;
        K.Area = AreaOf(K.X1, K.Y1, K.X2, K.Y2);
        return;
    }
    // A relative area stays on until both offsets turn out 0 below, whatever the size.
    K.IsCtrl = true;
    K.IsRel = true;
    for (auto [box, field] : {std::pair{&b.CX1, &K.X1}, std::pair{&b.CY1, &K.Y1}}) {
        const auto n = WholeNumber(*box);
        if (n && *n >= Int16Min && *n <= Int16Max)
            *field = static_cast<int16_t>(*n);
        else
            *box = OffsetText(*field, false);
    }
    const auto size = WholeNumber(b.CX2);
    // A size text that WholeNumber refuses becomes 1; a number outside 0..255 keeps the stored
    // size.
    if (!size) {
        K.Size = 1;
        b.CX2 = "1";
    } else if (*size >= 0 && *size <= 255) {
        K.Size = static_cast<uint8_t>(*size);
    } else {
        b.CX2 = N2S(K.Size);
    }
    if (K.X1 == 0 && K.Y1 == 0) K.IsCtrl = false;
    K.Area = K.Size * K.Size;
}

CharEntryResult Shown(std::string box, bool changes = false) {
    CharEntryResult r;
    r.Box = std::move(box);
    r.Changes = changes;
    return r;
}

int NumberOr0(const std::string& s) {
    return WholeNumber(s).value_or(0);
}

} // namespace

// A relative area uses three boxes, the third holding the size; the fourth label is empty.
ControlLabels LabelsFor(ControlKind kind) {
    if (kind == RelativeControl)
        return {"Control X1 Offs:", "Control Y1 Offs:", "Control Size:", "", false};
    return {"Control X1 Abs:", "Control Y1 Abs:", "Control X2 Abs:", "Control Y2 Abs:", true};
}

CharView ShowCharacter(OSMValueType& V, uint8_t ThisChar) {
    OSMCharacterType& C = V.OSMChars[ThisChar];
    CharView view;
    GroupStates& g = view.Groups;
    CharBoxes& b = view.Boxes;
    g.fill(true);
    view.AddEnabled = V.CharsCnt < MaxChars;
    // Changes the character itself: one with no segments gets one segment before it is shown.
    if (C.SegCnt == 0) C.SegCnt = 1;
    for (int i = 1; i <= V.CharsCnt; ++i)
        view.CharItems.push_back("#" + N2S(i));
    view.CharText = "#" + N2S(ThisChar);
    b.Valid = C.OSMValidMapsDef;

    if (C.Weighted) {
        b.Weighted = true;
        Switch(g, {1, 3, 4, 5, 6, 7, 8}, false);
    } else if (C.SegCnt != 7) {
        Switch(g, {GroupAutoBox, GroupLayout}, false);
    }
    if (C.OSMValidMapsDef == DecimalPointDefinition) {
        b.Decimal = true;
        Switch(g, {2, 4, 5, 6, 7, 8}, false);
        view.AdjustEnabled = false;
    }

    b.Thresh = N2S(C.Thresh);
    b.Slant = N2S(C.Slant);
    b.SegOffs = N2S(C.SegOffs);
    b.SegWidth = N2S(C.SegWidth);
    b.X1 = N2S(ShownCorner(C.AutoX1));
    b.Y1 = N2S(ShownCorner(C.AutoY1));
    b.X2 = N2S(ShownCorner(C.AutoX2));
    b.Y2 = N2S(ShownCorner(C.AutoY2));

    // The kind follows AutoDefinition only when there is no control area; a stored area sets the
    // kind from IsRel.
    b.Control = RelativeControl;
    if (C.AutoDefinition) {
        Switch(g, {GroupWeighted, GroupDecimal}, false);
        b.AutoH = C.Orientation == 'H';
        b.AutoV = !b.AutoH;
        b.Control = AbsoluteControl;
    }
    const OSMControlType& K = C.Control;
    if (K.IsCtrl) {
        if (K.IsRel) {
            b.Control = RelativeControl;
            b.CX1 = OffsetText(K.X1, true);
            b.CY1 = OffsetText(K.Y1, true);
            b.CX2 = N2S(K.Size);
        } else {
            b.Control = AbsoluteControl;
            b.CX1 = N2S(K.X1);
            b.CY1 = N2S(K.Y1);
            b.CX2 = N2S(K.X2);
            b.CY2 = N2S(K.Y2);
        }
        b.Area = N2S(K.Area);
    }
    view.Labels = LabelsFor(b.Control);
    // Read after every switch, so an automatic character shows Weighted disabled.
    b.WeightedEnabled = g[GroupWeighted];
    return view;
}

// Ticking turns off the same groups ShowCharacter does for a weighted character; the valid-map box
// never changes.
std::optional<std::string> WeightedClicked(bool ticked, GroupStates& g) {
    Switch(g, {1, 3, 4, 5, 6, 7, 8}, !ticked);
    return std::nullopt;
}

// Ticking puts the decimal-point definition in the valid-map box, and unticking puts in the
// default map.
std::optional<std::string> DecimalClicked(bool ticked, GroupStates& g) {
    if (ticked) {
        Switch(g, {GroupValidMap, GroupDecimal}, true);
        Switch(g, {2, 4, 5, 6, 7, 8}, false);
        return std::string(DecimalPointDefinition);
    }
    Switch(g, {2, 4, 5, 6, 7, 8}, true);
    return DefaultValidMap;
}

// Only ticking switches groups 1 and 4 to 8 on and replaces the valid-map text with the default;
// unticking just enables Weighted and Decimal again.
std::optional<std::string> AutoClicked(bool ticked, GroupStates& g) {
    if (ticked) {
        Switch(g, {1, 4, 5, 6, 7, 8}, true);
        Switch(g, {GroupWeighted, GroupDecimal}, false);
        return DefaultValidMap;
    }
    Switch(g, {GroupWeighted, GroupDecimal}, true);
    return std::nullopt;
}

void Gather(CharBoxes& b, OSMCharacterType& C) {
    C.Weighted = b.WeightedEnabled && b.Weighted;
    TakeWholeIn(b.Thresh, C.Thresh, 0, 255);
    TakeWholeIn(b.Slant, C.Slant, std::numeric_limits<int8_t>::min(),
                std::numeric_limits<int8_t>::max());
    TakeWholeIn(b.SegWidth, C.SegWidth, 0, 255);
    TakeWholeIn(b.SegOffs, C.SegOffs, 0, 255);
    TakeCorner(b.X1, C.AutoX1);
    TakeCorner(b.Y1, C.AutoY1);
    TakeCorner(b.X2, C.AutoX2);
    TakeCorner(b.Y2, C.AutoY2);
    // The character reads by the text from the next scan on, not only once the profile is read
    // again: so the text is kept as its "ValidMap" line reads back (the reader trims the blanks
    // off the end of a line) and parsed as that line is.
    b.Valid = StoredValidMapText(b.Valid);
    LoadOSMValidMap(C, b.Valid);

    // AutoH wins when both are set. An automatic character gets seven segments, laid out by
    // AutoCalcOSM before the thresholds are filled.
    if (b.AutoH) {
        C.AutoDefinition = true;
        C.Orientation = 'H';
    } else if (b.AutoV) {
        C.AutoDefinition = true;
        C.Orientation = 'V';
    } else {
        C.AutoDefinition = false;
    }
    if (C.AutoDefinition) {
        C.SegCnt = 7;
        AutoCalcOSM(C);
    }
    // Segments at threshold 0 take the character's threshold: with Thresh 120, a segment at 0
    // becomes 120 and one at 90 stays.
    if (C.Thresh != 0 && C.SegCnt > 0) {
        const SlotRange used = UsedSegmentSlots(C);
        for (int s = used.First; s <= used.Last; ++s)
            if (C.OSMSegments[s].SegThresh == 0) C.OSMSegments[s].SegThresh = C.Thresh;
    }
    GatherControl(b, C.Control);
    // Runs after the control area is gathered, so a typed decimal point ends with no segments,
    // even after automatic layout.
    if (C.OSMValidMapsDef == TypedDecimalPoint) C.SegCnt = 0;
}

std::string StoredValidMapText(const std::string& typed) {
    return RTrim(typed);
}

bool ValidMapEdited(const std::string& text, const OSMCharacterType& C) {
    return StoredValidMapText(text) != C.OSMValidMapsDef;
}

int ShownCorner(int16_t v) {
    return v > 0 ? v : 0;
}

// Segments that followed the old threshold follow the new one: going from 100 to 120, a segment at
// 100 becomes 120 and one at 80 stays.
void MoveSegmentThresholds(OSMCharacterType& C, uint8_t from, uint8_t to) {
    const SlotRange used = UsedSegmentSlots(C);
    for (int s = used.First; s <= used.Last; ++s)
        if (C.OSMSegments[s].SegThresh == from) C.OSMSegments[s].SegThresh = to;
}

// Uses the stored value to decide which segments followed their character's threshold, and moves
// those segments to the edited threshold. Characters that are empty in the stored value are
// skipped.
void ThresholdFollowUp(const OSMValueType& stored, OSMValueType& edited) {
    for (int c = 1; c <= std::min<int>(stored.CharsCnt, MaxChars); ++c) {
        const OSMCharacterType& was = stored.OSMChars[c];
        if (was.SegCnt == 0) continue;
        OSMCharacterType& now = edited.OSMChars[c];
        const SlotRange used = UsedSegmentSlots(was);
        for (int s = used.First; s <= used.Last; ++s)
            if (was.OSMSegments[s].SegThresh == was.Thresh)
                now.OSMSegments[s].SegThresh = now.Thresh;
    }
}

// An accepted new threshold moves the matching segment thresholds in C at once; C.Thresh itself is
// not set here.
CharEntryResult CheckThresh(const std::string& text, OSMCharacterType& C) {
    const auto n = WholeNumber(text);
    if (!n || *n < 0 || *n > 255) return Shown(N2S(C.Thresh));
    CharEntryResult r = Shown(text);
    if (*n != C.Thresh) {
        MoveSegmentThresholds(C, C.Thresh, static_cast<uint8_t>(*n));
        r.Changes = true;
    }
    return r;
}

CharEntryResult CheckControlBox(ControlBox box, ControlKind kind, const CharBoxes& b,
                                const OSMCharacterType& C) {
    const OSMControlType& K = C.Control;
    const bool relative = kind == RelativeControl;
    const bool offset = relative && (box == ControlBox::CX1 || box == ControlBox::CY1);
    int stored = 0;
    std::string text;
    switch (box) {
    case ControlBox::CX1:
        stored = K.X1, text = b.CX1;
        break;
    case ControlBox::CY1:
        stored = K.Y1, text = b.CY1;
        break;
    case ControlBox::CX2:
        stored = relative ? K.Size : K.X2, text = b.CX2;
        break;
    case ControlBox::CY2:
        stored = K.Y2, text = b.CY2;
        break;
    }
    const std::string storedText = offset ? OffsetText(stored, false) : N2S(stored);
    // An empty box shows the stored value, except the third box, whose empty text goes on to
    // WholeNumber below.
    if (Trim(text).empty() && box != ControlBox::CX2) return Shown(storedText);
    if (box == ControlBox::CY2 && relative) return Shown(text); // hidden while relative

    const auto n = WholeNumber(text);
    // The relative size must be 0..255, and every other box must fit an int16_t.
    const bool fits = n && (relative && box == ControlBox::CX2 ? *n >= 0 && *n <= 255
                                                               : *n >= Int16Min && *n <= Int16Max);
    if (!fits) return Shown(storedText);
    if (*n == stored) return Shown(text);

    CharEntryResult r = Shown(offset ? OffsetText(*n, false) : N2S(*n), true);
    r.SetsControl = true;
    if (relative) {
        // In relative mode only the size sets Area, as its square: 12 gives 144. Offsets set no
        // Area.
        if (box == ControlBox::CX2) r.Area = N2S(*n * *n);
        return r;
    }
    // In absolute mode the area comes from all four boxes with this box's new text, counting
    // refused texts as 0: corners (10,20) and (19,29) give 100.
    CharBoxes now = b;
    (box == ControlBox::CX1   ? now.CX1
     : box == ControlBox::CY1 ? now.CY1
     : box == ControlBox::CX2 ? now.CX2
                              : now.CY2) = r.Box;
    r.Area =
        N2S(AreaOf(NumberOr0(now.CX1), NumberOr0(now.CY1), NumberOr0(now.CX2), NumberOr0(now.CY2)));
    return r;
}

// An automatic character is laid out on a copy, so C keeps its segments.
Corner ControlOrigin(const OSMCharacterType& C) {
    if (!C.AutoDefinition) return {C.OSMSegments[1].X1, C.OSMSegments[1].Y1};
    OSMCharacterType laidOut = C;
    AutoCalcOSM(laidOut);
    return {laidOut.OSMSegments[1].X1, laidOut.OSMSegments[1].Y1};
}

// The size comes from the width alone: (110,60)-(119,69) from origin (100,50) gives offsets 10,10
// and size 10.
RelativeArea ToRelative(const AbsoluteArea& a, Corner origin) {
    return {a.X1 - origin.X, a.Y1 - origin.Y, a.X2 - a.X1 + 1};
}

AbsoluteArea ToAbsolute(const RelativeArea& r, Corner origin) {
    const int x1 = r.X1 + origin.X;
    const int y1 = r.Y1 + origin.Y;
    return {x1, y1, x1 + r.Size - 1, y1 + r.Size - 1};
}

// 5 gives +5 and -3 gives -3; 0 gives +0 only when plusAtZero is set.
std::string OffsetText(int offset, bool plusAtZero) {
    return (offset > 0 || (plusAtZero && offset == 0) ? "+" : "") + N2S(offset);
}

void ConvertControlBoxes(CharBoxes& b, ControlKind to, Corner origin) {
    if (to == RelativeControl) {
        const RelativeArea r = ToRelative(
            {NumberOr0(b.CX1), NumberOr0(b.CY1), NumberOr0(b.CX2), NumberOr0(b.CY2)}, origin);
        b.CX1 = OffsetText(r.X1, false);
        b.CY1 = OffsetText(r.Y1, false);
        b.CX2 = N2S(r.Size);
    } else {
        const AbsoluteArea a =
            ToAbsolute({NumberOr0(b.CX1), NumberOr0(b.CY1), NumberOr0(b.CX2)}, origin);
        b.CX1 = N2S(a.X1);
        b.CY1 = N2S(a.Y1);
        b.CX2 = N2S(a.X2);
        b.CY2 = N2S(a.Y2);
    }
    b.Control = to;
}

uint8_t AddCharacter(OSMValueType& V) {
    // Returns 0 when the value is full. A new character takes the value's threshold, slant and
    // segment settings and a relative control kind.
    if (V.CharsCnt >= MaxChars) return 0;
    const uint8_t n = ++V.CharsCnt;
    OSMCharacterType& C = V.OSMChars[n];
    // The slot may still hold a character from before (slots past the count keep what they
    // held): the new one starts from nothing.
    InitOSMChar(C, true);
    C.Thresh = V.Thresh;
    C.Slant = V.Slant;
    C.SegOffs = V.SegOffs;
    C.SegWidth = V.SegWidth;
    C.Control.IsRel = true;
    return n;
}

uint8_t DeleteCharacter(OSMValueType& V, uint8_t ThisChar) {
    // The last character is reset rather than removed, so a value keeps at least one.
    if (V.CharsCnt <= 1) {
        V.CharsCnt = 1;
        InitOSMChar(V.OSMChars[1], true);
        return 1;
    }
    // Later characters shift down one slot and the freed last slot is reset; deleting character 3
    // of 3 shows character 2 next.
    for (int c = ThisChar; c < V.CharsCnt; ++c)
        V.OSMChars[c] = V.OSMChars[c + 1];
    InitOSMChar(V.OSMChars[V.CharsCnt], true);
    --V.CharsCnt;
    return std::min<uint8_t>(ThisChar, V.CharsCnt);
}

uint8_t ResetAllCharacters(const OSMValueType& stored, OSMValueType& V, uint8_t ThisChar) {
    // Copies every slot, including those past the stored count; a stored count of 0 comes back as
    // 1.
    for (int c = 1; c <= MaxChars; ++c)
        V.OSMChars[c] = stored.OSMChars[c];
    V.CharsCnt = std::clamp<uint8_t>(stored.CharsCnt, 1, MaxChars);
    return std::min<uint8_t>(ThisChar, V.CharsCnt);
}
