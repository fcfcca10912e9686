#pragma once
// The segment slots a character uses: a weighted character numbers its segments from slot 0, a
// plain one from slot 1. Every routine that walks a character's segments outside the reading
// cycle (bounding boxes, carrying a changed default down) walks these.
#include "model/zqodata.h"

struct SlotRange {
    int First = 1;
    int Last = 0; // Last < First: no slot in use
};

// Weighted: 0..SegCnt-1; plain: 1..SegCnt; none for SegCnt 0. Never past the last slot, whatever
// count the character holds.
SlotRange UsedSegmentSlots(const OSMCharacterType& C);
