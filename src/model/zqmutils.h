#pragma once
// Reset routines of the profile tree. Those with a CHILDREN flag reset the
// node's children and its count only when it is true.
#include "model/zqodata.h"

void InitOSMValidMap(OSMValidMapType& E);
void InitOSMControl(OSMControlType& C);
void InitOSMSegment(OSMSegmentType& S);
void InitOSMChar(OSMCharacterType& C, bool CHILDREN);
void InitOSMValue(OSMValueType& V, bool CHILDREN);
void InitHistoryReadings(OSMHistoryReadingsType& R);
void InitOSMHistoryBuff(OSMHistoryBuffType& H);
// The buffer's flags, indices and counts only; its readings stay as they are.
void InitOSMHistoryFields(OSMHistoryBuffType& H);
void InitOSMLocation(OSMLocationType& L, bool CHILDREN);
// The location's own settings only, as InitOSMLocation resets them; its values, its history
// and ErrorCorrection are left as they are.
void InitOSMLocationFields(OSMLocationType& L);
void InitOSMRoot(OSMRootType& R, bool CHILDREN);
void InitSingleStats(StatsType& S);
void InitOSMStats(OSMStatsType& M);

// Releases every value record and history buffer the tree holds (at exit and
// before a reload). Releasing a released tree does nothing.
void ReleaseOSMRoot(OSMRootType& R);
