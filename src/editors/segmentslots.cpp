/*
 * Turns a character's segment count into its used slot range, clamped to MaxSegSlot.
 */
#include "editors/segmentslots.h"

#include <algorithm>

SlotRange UsedSegmentSlots(const OSMCharacterType& C) {
    if (C.SegCnt == 0) return {};
    if (C.Weighted) return {0, std::min<int>(C.SegCnt - 1, MaxSegSlot)};
    return {1, std::min<int>(C.SegCnt, MaxSegSlot)};
}
