#pragma once
// The history window's working copy: one location's history buffer, copied from the live tree
// when the window opens or changes location, edited by the reading editor, and put back into the
// live tree only by a save.
#include "model/zqodata.h"

#include <cstdint>
#include <memory>
#include <string>

namespace History {
extern std::unique_ptr<OSMHistoryBuffType> OHist; // the working copy; none while released
extern bool Initialized; // AllocateWorkingCopy has made a working copy once
extern uint8_t ThisLoc;  // the location shown, 1..4, kept from one opening to the next
extern bool Changes;     // the working copy may differ from the live buffer
} // namespace History

// Allocates the working copy when there is none (and clears Changes then); otherwise nothing.
void AllocateWorkingCopy();
// Drops the working copy.
void ReleaseWorkingCopy();

// The readings a buffer really holds: EntryCnt kept to 0..1500 (a damaged history file may have
// left any count there).
int ReadingCount(const OSMHistoryBuffType& H);

// Location L's live buffer; null when L is no location of the tree or has none.
const OSMHistoryBuffType* LiveBuffer(uint8_t L);

// ThisLoc kept to the locations the profile has now (it may have lost some since the last visit).
void KeepThisLocInProfile();

// Copies location L's live buffer over the working copy (allocating it when needed); an empty
// buffer when L has none.
void CopyLiveOver(uint8_t L);

// Why a save must not rewrite the profile and history now: the text to tell the user, or empty
// when the files may be written. A file that could not be read at start is never replaced, nor
// a damaged one that no copy could be made of (RetryCopiesOfDamagedFiles tries again first); a
// folder in the place of either is named, as the status line names it.
std::string SaveRefusal();

// The save proper, without its questions: copies the working copy over location TL's live
// buffer, rewrites the profile and the history, and then clears Changes and every Changed mark
// of the working copy. False when the files could not be written (logged): the live buffer is
// then put back as it was, and the working copy keeps its marks and Changes, still unsaved.
bool SaveWorkingCopy(uint8_t TL);
