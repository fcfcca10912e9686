#pragma once
// Where the save of one picture's results stands, from its scan until its picture is gone, and
// what a power cut at that step leaves. Every move from one step to the next is made here; the
// cycle asks which step a picture is at instead of keeping flags of its own.
//
// The steps, in the order a save passes them, with what a start after a power cut finds:
//   None           no picture waits. Nothing of a save is left.
//   Scanned        the picture is read, its readings are in the live tree, nothing is written;
//                  a save that failed before its journal also ends here. A start reads the
//                  picture again (it is still in the input folder).
//   Held           read while the cycle is held: the readings wait for Release One, Rel All or
//                  an exit. As Scanned for a start, and the sky condition it counted down is kept
//                  in auxsettings.ini as it stood before.
//   NotStored      its journal could not be written, so nothing of it is stored: the picture is
//                  read again at the next step, and that reading does not count the sky
//                  condition down a second time. A start reads it again as after Held.
//   JournalWritten the journal is written (or being written: whole or not at all) naming the
//                  picture, its lines and the last readings its differential values rose from;
//                  the lines are appended one file after another. A start settles the save from
//                  the journal: what landed stays, and the picture is read again from those
//                  readings.
//   LinesAppended  its lines stand in their files (or wait in the waiting file); the profile is
//                  not written, or is being written. A save left here waits for it, before any
//                  other picture is read. A start settles it from the journal as above.
//   ProfileWritten the profile is written, the history (with UseHistory) not yet. A save left
//                  here waits for the history alone; a start settles it as above.
//   ResultsWritten the profile and the history carry the picture; only waiting lines that could
//                  not be stored, or lines written to a file that did not take their flush, keep
//                  it. A start finds the save finished and removes the
//                  picture.
//   Ending         everything is stored (or an error ended the save with its lines standing): the
//                  picture goes next, then the journal. A start removes the picture.
//   Released       a save waiting at LinesAppended, ProfileWritten or ResultsWritten whose
//                  readings went with the tree (a reload): it waits until a profile is read, is
//                  settled from its journal then, and its picture is read again (NotStored).
//
// A transition asked for at a step it does not follow is refused: the record stays where it is,
// the refusal is told (logged as an error; the tests make it a failure), and the transition
// answers false, so that its caller goes no further.
#include "cycle/auxsettingsfile.h"
#include "model/zqodata.h"
#include "store/journalformat.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class SaveInProgress {
public:
    enum class Step {
        None,
        Scanned,
        Held,
        NotStored,
        JournalWritten,
        LinesAppended,
        ProfileWritten,
        ResultsWritten,
        Ending,
        Released,
    };

    // What a save starts from: whether the picture was read while held, its file (empty when
    // the profile keeps its pictures), and the sky condition from before it counted it down.
    struct Start {
        bool Held = false;
        std::string Picture;
        std::optional<AuxSettings> SkyBefore;
        // What the picture's reading took; nothing for a save without a scan.
        std::optional<ReadingInputs> Inputs;
        // The save was refused (one stands between its journal and its end): nothing of it is
        // to be written.
        bool Refused = false;
    };

    Step At() const { return step_; }
    // The picture of the save, empty at None or when the profile keeps its pictures.
    const std::string& Picture() const { return picture_; }
    // The step's name, for messages and test traces.
    static const char* Name(Step step);

    // The picture stays in the input folder after its step: it is read again, or waits.
    bool PictureStays() const;
    // A save that waits for its profile, history or waiting lines before the next picture.
    bool Unfinished() const {
        return step_ == Step::LinesAppended || step_ == Step::ProfileWritten ||
               step_ == Step::ResultsWritten;
    }
    // The sky condition auxsettings.ini is to hold while the picture waits: the one from before
    // the picture counted it down, since a start reads the picture again and counts it down
    // again. Nothing when no picture waits, or when the condition in force `now` is no longer
    // the one the picture left (the user or ExtraSky.txt set another since): the condition in
    // force is the one then, and the picture read again counts it down.
    std::optional<AuxSettings> SkyToKeep(const AuxSettings& now) const;
    // The sky condition from before the picture counted it down, when `picture` is the one left
    // to be read again and the condition in force `now` is the one it left: reading it again
    // does not count the condition down a second time.
    std::optional<AuxSettings> CountedDownBy(const std::string& picture,
                                             const AuxSettings& now) const;
    // `picture` is the one left to be read again: its first reading counted it in the
    // statistics.
    bool ReadAgain(const std::string& picture) const;
    // What the first reading of `picture` took (its sky observation, the amount typed for it),
    // when it is read again: left by a save that stored nothing of it, or by one a start took
    // back. The picture reads as it was read first, whatever its lines already stand in.
    std::optional<ReadingInputs> InputsFor(const std::string& picture) const;
    // What the picture waiting to be saved took when it was read (a rescan reads with it).
    const std::optional<ReadingInputs>& Inputs() const { return inputs_; }

    // What keeps the pictures from being saved, as last logged; empty while nothing does.
    const std::string& WaitsFor() const { return waitsFor_; }
    // Notes the cause; true when it is another one than the one noted before (to be logged).
    bool NoteWaitFor(const std::string& cause);
    // The pictures are saved again; true when a cause had been noted.
    bool WaitsNoMore();

    // Told of a transition refused: its name and the step the record was at.
    using OutOfOrderFn = std::function<void(const char* transition, Step at)>;
    // Replaces what is told of a refused transition (an empty one puts back the log's error);
    // returns the one before.
    static OutOfOrderFn OnOutOfOrder(OutOfOrderFn told);

    // The transitions.
    // The picture is read (its file as the save is to remove it) after the condition was
    // counted down from skyBefore; the picture left skyLeft in force, and its reading took
    // inputs. From any step but a save's
    // between its journal and its end.
    bool Scanned(const std::string& picture, const AuxSettings& skyBefore,
                 const AuxSettings& skyLeft, const ReadingInputs& inputs = {});
    // Scanned -> Held: the picture was read while the cycle is held.
    bool ScannedWhileHeld();
    // The save starts (Held or Scanned -> Scanned); a save called without a scan (from None,
    // NotStored or Ending) saves `scanned` with no sky condition to keep.
    Start BeginSave(const std::string& scanned);
    // Scanned -> NotStored: the journal could not be written.
    bool JournalNotWritten(const Start& save);
    // Scanned -> JournalWritten: the journal is on the disk.
    bool JournalWritten(const Start& save);
    // JournalWritten -> LinesAppended.
    bool LinesAppended();
    // LinesAppended -> ProfileWritten.
    bool ProfileWritten();
    // LinesAppended or ProfileWritten -> ResultsWritten: the profile and the history are written.
    bool ResultsWritten();
    // ResultsWritten -> Ending: the waiting lines are stored too.
    bool Stored();
    // An error ended the save after its journal (JournalWritten to ResultsWritten -> Ending): the
    // picture goes with the journal.
    bool EndedByError();
    // The picture is gone (or stays by the profile's wish) and the journal is closed: None. From
    // a step whose picture does not stay.
    bool Removed();
    // The live tree goes: a held picture's readings were saved before (or failed to be, and it
    // is read again); an unfinished save is Released.
    void TreeReleased();
    // Released -> NotStored: settled from the journal once a profile is read.
    void Settled();
    // A start (or a reload) took back the save of `picture`, whose reading took inputs: the
    // picture is read again with them.
    void TakenBack(const std::string& picture, const ReadingInputs& inputs);

    // What the cycle keeps of the save beside its steps; none of it is stored, and a power cut
    // leaves none of it: a start reads the picture again from what the journal and the files
    // hold.
    // What the scan of the loaded picture takes of the hand entries, and whether it is what its
    // first reading took (then the pending amount and the entry field are left as they are).
    ReadingInputs ReadInputs;
    bool ReadingAgain = false;
    bool AmountTaken = false;
    // The sky file the loaded picture read, removed with the picture.
    std::string SkyFileRead;
    // The locations whose history took the readings of the save last begun.
    std::vector<uint8_t> HistoryTaken;
    // The history a reload took from the tree it released, until a profile is read.
    struct HeldHistory {
        int Locations = 0;
        std::array<OSMHistoryHolder, MaxLocations + 1> Buffers;
        std::array<std::string, MaxLocations + 1> Names; // of the locations they were taken from
    };
    std::optional<HeldHistory> Held;

private:
    // Whether the record is at one of the steps; told when not.
    bool From(const char* transition, std::initializer_list<Step> steps) const;

    Step step_ = Step::None;
    std::string waitsFor_;
    std::string picture_;
    std::optional<AuxSettings> skyBefore_;
    AuxSettings skyLeft_;
    std::optional<ReadingInputs> inputs_;
    // The picture of a save taken back, until it is read again.
    std::string takenBack_;
    ReadingInputs takenBackInputs_;
};
