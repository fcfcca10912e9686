/*
 * Edits a working copy of one character's segments. InitSegmentEdit fixes Start, which is the
 * first used slot, and the selection. New, Insert and Delete change SegCnt and shift slots, and
 * each of them sets CopyChanged. The boxes reach the selected segment only through StoreSelected,
 * and only while Changes is set. GridRows and SegmentsOverlay walk the slots that UsedSegmentSlots
 * gives, and the grid puts slot Start in its first data row.
 */
#include "editors/segmentlist.h"

#include "editors/boxfields.h"
#include "editors/segmentslots.h"

#include <algorithm>

void InitSegmentEdit(SegmentEdit& E, const OSMCharacterType& C) {
    E.TheChar = C;
    // A weighted character's segments begin at slot 0 and a plain one's at slot 1, so selecting
    // Start selects the first used segment.
    E.Start = C.Weighted ? 0 : 1;
    E.ThisSeg = E.Start;
    E.Changes = false;
    E.CopyChanged = false;
}

int SegmentLimit(const OSMCharacterType& C) {
    // CanAddSegment compares SegCnt with this value, so New and Insert stop a plain character at 7
    // segments and a weighted one at 15.
    return C.Weighted ? 15 : 7;
}

bool CanAddSegment(const OSMCharacterType& C) {
    return C.SegCnt < SegmentLimit(C);
}

SegmentBoxes BoxesOf(const OSMSegmentType& S) {
    return {std::to_string(S.X1), std::to_string(S.Y1),       std::to_string(S.X2),
            std::to_string(S.Y2), std::to_string(S.SegValue), std::to_string(S.SegThresh)};
}

namespace {

void BlankSegment(OSMSegmentType& S, uint8_t thresh) {
    S.X1 = S.Y1 = S.X2 = S.Y2 = 0;
    S.SegValue = 0;
    S.SegThresh = thresh;
}

int LastUsed(const SegmentEdit& E) {
    return E.Start + E.TheChar.SegCnt - 1;
}

} // namespace

void StoreBoxes(const SegmentBoxes& B, OSMSegmentType& S) {
    StoreDigits(B.Value, 255, S.SegValue);
    StoreDigits(B.Thresh, 255, S.SegThresh);
    StoreDigits(B.X1, 32767, S.X1);
    StoreDigits(B.Y1, 32767, S.Y1);
    StoreDigits(B.X2, 32767, S.X2);
    StoreDigits(B.Y2, 32767, S.Y2);
}

std::optional<int> AcceptBox(const std::string& text, int max) {
    return WholeNumberIn(text, 0, max);
}

void StoreSelected(SegmentEdit& E, const SegmentBoxes& B) {
    // With no accepted entry in the boxes, the selected segment stays as it is. A store sets
    // CopyChanged, so a later Reset of the boxes keeps the stored values.
    if (!E.Changes) return;
    StoreBoxes(B, E.TheChar.OSMSegments[E.ThisSeg]);
    E.CopyChanged = true;
}

bool SelectRow(SegmentEdit& E, int row) {
    if (row < 1 || row > E.TheChar.SegCnt || row > 16) return false;
    // Row 1 shows slot Start, so row 3 selects slot 3 of a plain character and slot 2 of a
    // weighted one.
    E.ThisSeg = static_cast<uint8_t>(E.Start + row - 1);
    return true;
}

int SelectedRow(const SegmentEdit& E) {
    return E.ThisSeg - E.Start + 1;
}

std::vector<std::array<std::string, 7>> GridRows(const OSMCharacterType& C, uint8_t Start) {
    std::vector<std::array<std::string, 7>> rows(16);
    const SlotRange used = UsedSegmentSlots(C);
    for (int s = used.First; s <= used.Last; ++s) {
        const OSMSegmentType& g = C.OSMSegments[s];
        // Slot s goes at index s - Start, which is data row s - Start + 1, matching SelectRow and
        // SelectedRow.
        rows[s - Start] = {std::to_string(s),          std::to_string(g.X1),
                           std::to_string(g.Y1),       std::to_string(g.X2),
                           std::to_string(g.Y2),       std::to_string(g.SegValue),
                           std::to_string(g.SegThresh)};
    }
    return rows;
}

bool NewSegment(SegmentEdit& E) {
    if (!CanAddSegment(E.TheChar)) return false;
    ++E.TheChar.SegCnt;
    // The added segment takes the slot just past the old last one and keeps whatever that slot
    // held. A plain character going from 3 to 4 segments selects slot 4.
    E.ThisSeg = static_cast<uint8_t>(LastUsed(E));
    E.CopyChanged = true;
    return true;
}

bool InsertSegment(SegmentEdit& E) {
    if (!CanAddSegment(E.TheChar)) return false;
    auto& segs = E.TheChar.OSMSegments;
    const int at = E.ThisSeg + 1;
    // Copies from the top slot downward, so each segment moves before its slot is overwritten, and
    // the last slot's old contents are dropped. With slot 2 selected, slot 3 moves to 4 and slot 3
    // gets the blank.
    for (int s = MaxSegSlot; s > at; --s)
        segs[s] = segs[s - 1];
    BlankSegment(segs[at], E.TheChar.Thresh);
    E.ThisSeg = static_cast<uint8_t>(at);
    ++E.TheChar.SegCnt;
    E.CopyChanged = true;
    return true;
}

void DeleteSegment(SegmentEdit& E) {
    auto& segs = E.TheChar.OSMSegments;
    for (int s = E.ThisSeg; s < MaxSegSlot; ++s)
        segs[s] = segs[s + 1];
    BlankSegment(segs[MaxSegSlot], E.TheChar.Thresh);
    if (E.TheChar.SegCnt > 1) --E.TheChar.SegCnt;
    // Keeps the selection inside the used slots. Deleting slot 3 of a plain character with 3
    // segments leaves 2 segments, LastUsed 2, and selects slot 2.
    if (E.ThisSeg > LastUsed(E))
        E.ThisSeg = static_cast<uint8_t>(std::max<int>(LastUsed(E), E.Start));
    E.CopyChanged = true;
}

Overlay SegmentsOverlay(const SegmentEdit& E, const SegmentBoxes& B) {
    Overlay out;
    const SlotRange used = UsedSegmentSlots(E.TheChar);
    for (int s = used.First; s <= used.Last; ++s) {
        // The selected segment is drawn from the boxes rather than its stored slot, so an unstored
        // entry already shows. It is drawn even at (0,0).
        if (s == E.ThisSeg) {
            auto n = [](const std::string& t) { return WholeNumberIn(t, 0, 32767).value_or(0); };
            out.push_back({n(B.X1), n(B.Y1), n(B.X2), n(B.Y2), Colours::Blue});
            continue;
        }
        const OSMSegmentType& g = E.TheChar.OSMSegments[s];
        if (g.X1 != 0 || g.Y1 != 0 || g.X2 != 0 || g.Y2 != 0)
            out.push_back({g.X1, g.Y1, g.X2, g.Y2, Colours::Red});
    }
    return out;
}
