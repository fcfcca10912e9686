#pragma once
// The segments manager's rules, without a window: the working copy of one character with its
// selected segment, the list commands (New, Insert, Delete), the six boxes' checks and store,
// the grid's rows and what the picture shows.
#include "editors/overlay.h"
#include "model/zqodata.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SegmentEdit {
    OSMCharacterType TheChar;
    uint8_t ThisSeg = 1; // selected slot
    uint8_t Start = 1;   // first used slot: 0 for a weighted character
    // The boxes hold accepted entries not yet stored into the selected segment (or Clear).
    bool Changes = false;
    // TheChar differs from the character it was copied from: stored boxes, New, Insert,
    // Delete, comments. Only Reset "All" and Save All clear it, so that a Reset of the current
    // segment's boxes never drops what was stored into other segments.
    bool CopyChanged = false;

    bool Pending() const { return Changes || CopyChanged; }
};

// A fresh edit of C: the first used segment selected, nothing changed.
void InitSegmentEdit(SegmentEdit& E, const OSMCharacterType& C);

// New and Insert add segments while the character has fewer than this many.
int SegmentLimit(const OSMCharacterType& C);
bool CanAddSegment(const OSMCharacterType& C);

// The texts of the six boxes.
struct SegmentBoxes {
    std::string X1, Y1, X2, Y2, Value, Thresh;
};
SegmentBoxes BoxesOf(const OSMSegmentType& S);
// Stores the boxes into S: each box that holds a whole number in its field's range
// (0..32767 for a corner, 0..255 for the bit value and threshold); any other keeps the field.
void StoreBoxes(const SegmentBoxes& B, OSMSegmentType& S);

// The check on leaving a box: the number when the text is digits only, 0..max; else none (the
// box then shows the stored value again).
std::optional<int> AcceptBox(const std::string& text, int max);
inline constexpr int MaxBitValue = 255;
inline constexpr int MaxSegThresh = 200;
inline constexpr int MaxX = 639;
inline constexpr int MaxY = 479;

// The automatic store before the selection moves: the boxes into the selected segment.
void StoreSelected(SegmentEdit& E, const SegmentBoxes& B);

// A click on grid row `row` (0 the title row, 1..16 data rows): the segment it shows becomes
// selected; the title row and an empty row keep the selection. Returns whether one was shown.
bool SelectRow(SegmentEdit& E, int row);
// The data row that shows the selected segment.
int SelectedRow(const SegmentEdit& E);
// The 16 data rows: "Seg#", "X1", "Y1", "X2", "Y2", "Value", "Thresh"; unused rows empty.
std::vector<std::array<std::string, 7>> GridRows(const OSMCharacterType& C, uint8_t Start);

// New: one more segment, the added one (whatever its slot holds) selected. False at the limit.
bool NewSegment(SegmentEdit& E);
// Insert: a blank segment (threshold the character's) after the selected one, selected; the
// later ones move up a slot. False at the limit.
bool InsertSegment(SegmentEdit& E);
// Delete: the selected segment removed, the later ones move down a slot and the last slot is
// blanked; the count drops unless it is 1 or less; the selection stays in the used range.
void DeleteSegment(SegmentEdit& E);

// The picture's boxes: every used segment that has a corner away from (0,0) in red, and the
// selected one in blue from the corners in the boxes (boxes that hold no number count as 0).
Overlay SegmentsOverlay(const SegmentEdit& E, const SegmentBoxes& B);
