#pragma once
// What makes saving a picture's lines safe against a crash at any moment.
//
// Before the first line of a save is appended, a journal is written (atomically, beside the
// profile): the picture and its time, the locations whose readings go into the history with how
// many readings of that minute each held before, the identity of the file whose rewrite ends the
// save (the history, or the profile without one), for every file to be appended to its size
// before and the lines going to it, and the last reading every differential value rose from. It
// is removed once the picture is gone. A journal found at start means the program stopped in
// the middle of a save:
// - the save has not gone through (with a history: history.txt lacks the picture's reading of a
//   location; without one: the profile is the file it was) and the picture is still there: every
//   file whose lines are the last thing in it is cut back to its size before, the differential
//   values get back the last readings they rose from (the profile may be rewritten already, with
//   the picture's), and the picture is read again; lines that something else was appended after
//   stay, and the picture read again does not append them a second time;
// - otherwise the save went through, or there is no picture to read again: what is missing of
//   the lines is appended, and the picture is removed.
// Either way each line stands in its file exactly once. Whether a line landed is told by its
// bytes standing at the place the journal gave them, never by which file holds the name now: a
// copied working folder, or a file another writer appended to, is judged the same; the targets
// of one file under two spellings are judged as one. The lines reach the disk before the
// picture and the journal go.
//
// Lines that cannot be appended (a full disk, a missing folder) wait in a file of their own
// beside the profile and are appended, in order, as soon as their file can be written.
#include "store/journalformat.h"
#include "store/savelines.h"
#include "store/savetargets.h"
#include "store/waitingformat.h"
