#pragma once
// Where the save queue stands, in one record: the journal that stands, whose it is and what keeps
// it from going, and the waiting lines with what the waiting file holds of them. The queue moves
// it from one state to the next through the transitions below; each checks what must hold of the
// record (CheckInvariants), and a transition asked for in a state it does not follow is refused:
// the record stays as it was, the refusal is told, and the caller goes no further. Only the
// order of the waiting lines is the queue's own to change (a plan's lines appended, lines sent
// to the file their location names now); it checks the record after it.
//
// The states, with what a power cut in each leaves and what a start does with it:
//   Idle        no journal stands. The waiting file holds the waiting lines (Stored of them, see
//               below); lines added while it could not be stored are lost with the program, as
//               the status line says. A start takes up the lines the waiting file holds.
//   Saving      a save's journal stands (Begin wrote it): its lines are being appended, or stand
//               (or wait) while its profile, history or waiting lines are written, until its
//               picture is gone (Close). A start settles the save from the journal: taken back
//               and its picture read again, or completed (savejournal.h).
//   Flushing    the queue's own journal stands while waiting lines are appended on a step
//               without a picture (Flush); no picture is named. A start completes it: what
//               landed stays, the rest waits again.
//   Recovering  a start (or a reload) settles the journal it found; the journal stands until
//               that is on the disk. A power cut leaves the journal, settled again at the next
//               start: whether a line landed is told by its bytes, so settling twice writes
//               nothing twice.
//   StoreHeld   the journal stands because the waiting file still lists lines that landed (it
//               could not be written): a start settles the journal again, and the lines it lists
//               as landed are not appended a second time. No picture is read until it is stored.
//   FlushHeld   the journal stands, with no save around it, because lines it lists are written
//               but not on the disk (their flush failed): a start settles it from what the files
//               hold. The picture a start completed goes once they are (RemoveAfter).
//   CloseHeld   the journal stands because what its end relies on (the picture's removal, a
//               start's cut-backs) is not on the disk: a start finds the picture gone and
//               completes the journal, or the picture still there and settles it as above.
// More than one hold may stand at once; they are lifted in the order above (StoreHeld first).
//
// The waiting file's part, as it must be between transitions:
//   - the waiting file holds Lines[0, Stored) as its lines, in order, under Serial (0: no file
//     of this run's, or one of the first kind): lines after them that only add to it are
//     appended as a block; Stored 0 means it is written anew before anything is added;
//   - !Changed: the file holds every one of Lines (or, after a torn block that could not be cut
//     away, is written anew at the next change: Stored 0);
//   - Kept, while set, makes Lines from the runs of the file's lines (a block that keeps them),
//     for a disk too full for a rewrite; the file is read back before it is used.
// Once a plan's lines are appended, Lines are, in this order: the lines of the files the plan
// did not try (its journal's Untouched), its deferred lines, then what failed of each target,
// target by target. A start reads the waiting lines before and beside a journal's save back by
// this order (WaitingBeforeSave, WaitingBesideSave).
#include "store/journalformat.h"
#include "store/waitingformat.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class SaveQueueState {
public:
    enum class Stage { Idle, Saving, Flushing, Recovering, StoreHeld, FlushHeld, CloseHeld };
    // Whose journal stands.
    enum class Owner { None, Save, Flush, Start };

    Stage At() const;
    static const char* Name(Stage stage);

    // Told of a transition refused or of a record that breaks what must hold of it; an empty one
    // puts back the log's error. Returns the one before. The invariants are checked only while
    // one is set (the tests set one that fails the test): the program pays nothing for them.
    using BrokenFn = std::function<void(const std::string& what)>;
    static BrokenFn OnBroken(BrokenFn told);

    // Fails loudly (through OnBroken) where the record breaks what must hold of it.
    void CheckInvariants() const;

    // The transitions of the journal.
    // A journal is on the disk for owner: from Idle, or from Saving for a save's journal that
    // stands after an error cut its end off (its picture gone, the cycle's save ended): the new
    // one takes its place.
    bool JournalWritten(Owner owner);
    // A journal could not be written: Idle, from where JournalWritten goes.
    bool JournalNotWritten();
    // A start found a journal and settles it: from Idle.
    bool Recovering();
    // The journal of a save whose live tree is gone is dropped unread, to be settled as at a
    // start: from Saving.
    bool Dropped();
    // The waiting file still lists lines that landed: the journal stays until it is stored.
    bool HeldByStore();
    bool StoreHoldLifted();
    // Lines the journal lists are written but not on the disk, and no save is around it: the
    // journal stays, and removeAfter goes once they are.
    bool HeldByFlush(const std::string& removeAfter);
    // What the journal's end relies on is not on the disk.
    bool HeldByClose(const std::string& why);
    // The journal is gone, and with it a hold of lines that were not on the disk.
    bool Closed();

    // The transitions of the waiting file.
    // Read at a start: the file holds the lines, of serial; appendable when a block may follow
    // its last one (false: a torn block that could not be cut away stands).
    void Loaded(std::vector<FileLine> lines, uint64_t serial, bool appendable);
    // The lines are written to the file (anew, or added to it) under a new serial.
    void StoredAsNew();
    // No line waits and the file is gone.
    void FileRemoved();
    // The file could not be brought to the lines.
    void StoreFailed(const std::string& why);
    // The lines are made anew (a start's settling): the file no longer holds them.
    void Replaced(std::vector<FileLine> lines);

    // The journal.
    SaveJournal Journal;
    bool JournalOpen = false; // the journal stands until the save's picture is gone
    Owner JournalOwner = Owner::None;
    // Lines of the picture to be read again that a start found standing in their files.
    std::string StandingPicture;
    std::vector<StandingLines> Standing;
    bool StoreHolds = false;
    bool FlushHolds = false;
    std::string RemoveAfter;
    std::string CloseFailure; // why the journal could not go yet, as last said
    // Files a start cut back, to be on the disk before the journal goes.
    std::vector<std::string> CutBack;
    // The files whose lines under the standing journal were written but not flushed.
    std::vector<std::string> Unflushed;

    // The waiting lines and the waiting file.
    std::vector<FileLine> Lines;
    bool Changed = false;     // Lines is not what the waiting file holds
    std::size_t Stored = 0;   // the first lines of Lines, as the waiting file holds them
    uint64_t Serial = 0;      // the serial of the waiting file as it stands (0: none stands)
    uint64_t LastSerial = 0;  // the highest serial given or seen
    std::string StoreFailure; // why the waiting file could not be stored, said once
    std::optional<std::vector<WaitingPiece>> Kept;

private:
    // Whether the record is at one of the stages; told when not.
    bool From(const char* transition, std::initializer_list<Stage> stages) const;
};
