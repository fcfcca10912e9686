#pragma once
// Brightness measurement of a character's control area and segments on the
// current picture `Img`, judged against the control level `Avg`. The scan
// routines also mark what they judged on the displayed canvas `Jpg`; `Img` is
// never drawn on, so a mark never changes a later measurement.
//
// L is the location (1..4), V the value (1..16), C the character (1..10) and S
// the segment slot (0..15) of the live tree `OSMRoot`.
//
// A box the picture cannot answer for (reaching outside the picture, an
// absolute control box with its corners reversed, a weighted segment with no
// pixels) or an index past the tree's bounds is not measured: the routine logs a
// warning naming the value and the character and reports the failure, and the
// caller fails that character's reading. Nothing is drawn for such a box and
// `Avg` keeps its level.
#include <cstdint>
#include <optional>

// Measures the character's control area into `Avg` and marks it purple.
// A character without a control area, or whose box coordinates add up to 0 or
// less, measures nothing and leaves `Avg` as it is (that is not a failure).
// Returns false when the box cannot be measured.
bool ScanOSMControl(int L, int V, int C);

// The segment's `SegValue` when it is lit (its mean brightness below
// `SegThresh` percent of `Avg`), else 0. Reversed corners are put in order in
// the tree itself. Marks the segment red when the result is not 0, else blue.
// No result when the segment cannot be measured.
std::optional<uint8_t> ScanOSMSegment(int L, int V, int C, int S);

// Mean brightness of a weighted character's segment (scaled by `SegThresh`
// percent when that is not 0); corners as stored, so a box reversed by more
// than one pixel sums nothing and reads 0. Draws nothing. No result when the
// segment cannot be measured.
std::optional<int32_t> OSMSegmentBrightness(int L, int V, int C, int S);
