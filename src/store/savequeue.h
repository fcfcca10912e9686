#pragma once
// The way of a save's lines into their files, safe against a crash at any moment (savejournal.h
// says how): the journal of the save in progress, the lines that wait for a file that cannot be
// written yet, and, once before the first step or save, the recovery of what a run that stopped
// in the middle of a write left. Its own two files stand in the base folder, beside the profile.
// Where it stands, and what a power cut in each of its states leaves, is savequeuestate.h's.
// Every line's file is judged by the gate once for each plan (a save's at Begin, a flush's, a
// retry's); appending and reporting take that answer, and within a step (BeginStep) a question
// the gate has answered is not asked again.
// A file whose append failed (a full disk) is tried again with its first waiting line alone, on
// the steps without a save's journal (Flush), one file for each folder: its other lines stay in the
// waiting file, and the journal lists that one line and counts the others (Behind). Until that
// line lands a save does not try the file: its lines are added to the waiting file.
#include "store/linegate.h"
#include "store/savejournal.h"
#include "store/savequeuestate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The reading of a save's picture: its time and the locations whose readings it puts into the
// history (none without one), by which a start tells from history.txt whether it went through.
struct PictureReading {
    int64_t Time = 0;
    std::vector<uint8_t> HistoryLocations;
};

class SaveQueue {
public:
    // What the queue needs of the cycle around it; any may be left empty.
    struct Hooks {
        // Takes a file that the queue cannot read out of the way; logged and shown.
        std::function<void(const std::string& path, const std::string& why)> SetAside;
        // Shows a failure on the status line.
        std::function<void(const std::string& text)> ShowFailure;
        // A named step of saving, where tests stop the run as a crash would.
        std::function<void(const std::string& step)> CrashPoint;
        // Removes a picture whose save a start has completed; without it the queue deletes it,
        // or sets it aside.
        std::function<void(const std::string& path)> RemoveSaved;
        // A save that did not finish is undone so that its picture is read again: its
        // differential values are to rise from these last readings again. finalPath is the
        // file whose rewrite would have ended the save.
        std::function<void(const std::vector<DifferentialLast>& bases,
                           const std::string& finalPath)>
            PutBackBases;
        // The picture of a save that did not finish is read again: with what its first reading
        // took, which a journal of an older form does not tell.
        std::function<void(const std::string& picture, const ReadingInputs& inputs)> ReadAgainWith;
    };

    // What a start asks of the cycle to judge a journal by what the files hold (the profile is
    // read by then); any may be left empty.
    struct RecoveryChecks {
        // How many readings of the moment's minute the location's history holds (as history.txt
        // was read); -1 when the location keeps no readings there.
        std::function<int(int location, int64_t time)> HistoryReadingsAt;
    };

    SaveQueue(std::string basePath, Hooks hooks);
    void SetBasePath(std::string basePath);
    void SetRecoveryChecks(RecoveryChecks checks) { checks_ = std::move(checks); }
    // What the profile names, by which every line is let through to its file or kept waiting,
    // and by which a waiting line follows its location's output file name; without it (a queue
    // on its own) every line goes to the file it is addressed to.
    void SetGate(const LineGateFacts* facts) {
        gate_.SetFacts(facts);
        ForgetGateAnswers();
    }
    // A step of the cycle begins, and ends: between the two, what the profile names stays as it
    // is, so each answer of the gate is kept for the rest of the step. Outside a step the gate
    // is asked every time.
    void BeginStep();
    void EndStep();

    // Removes the temporary files of an interrupted write, takes up the lines that wait from an
    // earlier run and recovers the journal of a save that did not finish. Once for a queue: a
    // call after the first is refused (false) and does nothing.
    bool StartUp();
    bool Started() const { return started_; }

    // The lines of a save, in two halves. Begin writes the journal; false (with why, left to the
    // caller to report) when it cannot be written, and nothing of the save is to be appended
    // then: a crash could write it twice. basesBefore are the last readings the picture's
    // differential values rose from. AppendLines then appends each file's waiting lines and the
    // fresh ones; what cannot be appended waits, and its file goes into failures. The save ends
    // with the rewrite of finalPath and the removal of picture (empty when the picture stays):
    // its journal stands until Close.
    // written is called as soon as the journal is on the disk. inputs are what the picture's
    // reading took, for a start to read it again with.
    bool Begin(const std::string& picture, const std::string& finalPath,
               const std::vector<FileLine>& fresh, const std::vector<DifferentialLast>& basesBefore,
               std::string& why, const PictureReading& reading = {},
               const std::function<void()>& written = {}, const ReadingInputs& inputs = {});
    // Only the files that can be written now are tried, and only they are in the journal: the
    // lines of the others wait without a try, and the waiting lines of files that cannot be
    // written are neither copied into the journal nor rewritten.
    // Appends the save's lines; false when lines that wait cannot be stored in the waiting file,
    // or when lines written to a file are not on the disk (its flush failed): the save's end
    // waits for them.
    bool AppendLines(std::vector<std::string>& failures);
    // While the save's end waits for a file that cannot be written: appends those of the save's
    // lines that failed whose files can be written now, under the save's journal, and stores the
    // rest; what of a file's lines was written but not flushed is found in the file, and only
    // its missing rest appended. False while they cannot be stored or are not on the disk.
    bool RetryWaiting();
    // The save has ended: its journal goes, once what its end relies on is on the disk (see
    // the order in savequeue.cpp); false while it stays for that. True when none stands.
    bool Close();
    // Which files hold lines of the standing journal that are written but not on the disk, why,
    // and what lifts it, as the status line says it; empty while every line written is.
    std::string UnflushedStatus() const;
    // The live tree of a save that stands unfinished is gone (a reload): the save is settled
    // from its journal as at a start.
    void Settle();
    // Appends the waiting lines whose files can be written now, first sending the lines whose
    // location names another file now to that file. Tried on every step without a picture:
    // while no file can be written and nothing was sent elsewhere, it writes nothing at all.
    // False while the waiting file cannot be brought to what the lines that landed left of it:
    // its journal stands, and no picture is to be read until it can.
    bool Flush();
    // Why the waiting lines cannot be stored, with what lifts it, as the status line says it;
    // empty while they are stored.
    std::string StoreHeldBy() const;
    // Says on the status line how many lines wait, when any do.
    void ShowWaiting();
    // What the status line says of the waiting lines: that they wait and nothing is lost, whose
    // they are and for which file, why, and what lifts it. Empty when none wait.
    std::string WaitingStatus() const;

    // Lines that could not be appended yet, each with its file, in order.
    const std::vector<FileLine>& Waiting() const { return state_.Lines; }
    // Where the queue stands.
    const SaveQueueState& State() const { return state_; }

private:
    // What lifts the wait of lines written but not on the disk.
    static constexpr const char* WhenFlushed =
        "the picture and its journal stay, and what stands of them is settled once its disk "
        "takes a flush";

    std::string InBase(const std::string& name) const;
    // Why a file's lines wait.
    struct WaitCause {
        std::string Path;
        std::string Why;      // what keeps them from it
        std::string Lifts;    // what lifts it
        bool Refused = false; // by the gate, not by the file as it stands now
    };
    // The gate's answer for a target's lines, decided once when its plan is made: how many of
    // its first lines may go to its file, and why the next may not.
    struct GateAnswer {
        std::size_t Admitted = 0;
        GateRefusal Refusal;
        // The file as it stood when it was judged: the lines go only into that one.
        std::optional<FileIdentity> File;
    };
    // The targets of the waiting lines and the fresh ones, each with the gate's answer, and why
    // each file whose lines are not tried waits, in the order the files were asked.
    struct JudgedPlan {
        SavePlan Plan;
        std::vector<GateAnswer> Answers;
        std::vector<WaitCause> NotNow;
    };
    // For a flush (retry), a file whose append failed is tried with its first waiting line
    // alone, one such file for each folder; a save does not try it.
    JudgedPlan PlanAndJudge(const std::vector<FileLine>& fresh, bool retry);
    // The gate's answer for the target's lines, the first `admitted` of them known to pass.
    GateAnswer Judge(const JournalTarget& t, std::size_t admitted) const;
    // Writes the journal; false (logged unless quiet, with the reason when asked) when it
    // cannot be written.
    bool WriteJournal(const SaveJournal& journal, SaveQueueState::Owner owner, bool quiet,
                      std::string* reason = nullptr);
    // Appends each target's lines; what cannot be appended waits after the untouched waiting
    // lines and the deferred ones. Failed files go to failures.
    // Each target is appended from the bytes of its lines that landed give (none when not
    // given).
    // answers are the plan's, one for each target; the deferred lines' files wait for
    // deferredCauses, as the plan found them.
    void AppendTargets(const std::vector<JournalTarget>& targets,
                       const std::vector<GateAnswer>& answers,
                       const std::vector<FileLine>& deferred, std::vector<std::string>& failures,
                       const std::vector<uint64_t>& landedBytes = {},
                       const std::vector<WaitCause>& deferredCauses = {});
    // What became of the targets' lines: each target's lines that landed, those that did not,
    // in order, how many of the lines that waited before landed, and whether the waiting lines
    // change.
    struct Appended {
        std::vector<std::size_t> LandedOf;
        std::size_t LandedWaiting = 0;
        bool Changed = false;
    };
    // The steps of AppendTargets: each target appended and what failed reported; the files of
    // the deferred lines reported; the waiting lines put in the order the journal expects; the
    // block that keeps what the waiting file holds, for a disk too full to write it anew.
    Appended AppendEach(const std::vector<JournalTarget>& targets,
                        const std::vector<GateAnswer>& answers, std::vector<std::string>& failures,
                        const std::vector<uint64_t>& landedBytes);
    void ReportDeferred(const std::vector<FileLine>& deferred, const std::vector<WaitCause>& causes,
                        std::vector<std::string>& failures);
    void OrderWaiting(const std::vector<JournalTarget>& targets,
                      const std::vector<FileLine>& deferred, Appended&& appended);
    // The waiting lines as OrderWaiting is to leave them, made of runs of what the waiting file
    // holds and lines of their own; nothing when the file's places are not known or a target's
    // waiting lines are not the ones it took.
    std::optional<std::vector<WaitingPiece>>
    KeptPieces(const std::vector<JournalTarget>& targets, const std::vector<FileLine>& deferred,
               const std::vector<std::size_t>& landedOf) const;
    // Whether the path's lines under the standing journal were written but not flushed.
    bool Unflushed(const std::string& path) const;
    // Puts on the disk what the journal's end relies on (the picture's removal, the cut-backs of
    // a start); false with why when the disk does not take it.
    bool EndOnTheDisk(std::string& why) const;
    // A journal that stands for what its end has not yet put on the disk, with no save around
    // it: settled once the disk takes it (true), else said on the status line (false).
    bool SettleHeldJournal();
    // The gate's answers kept within a step go, and with them what the gate learned of the
    // files it holds paths against: the next question looks at them afresh.
    void ForgetGateAnswers();
    // The gate's answer, kept within a step.
    // look, when given, gets the file as the gate found it while judging it now (none: the
    // answer was kept, or the gate did not tell).
    bool Admits(const std::string& path, const LineOrigin& origin, GateRefusal& refusal,
                std::optional<SeenFile>* look = nullptr) const;
    // Whether the file's last append failed for want of room or another error of the write: it
    // is tried with its first line alone until one lands.
    bool AppendFailed(const std::string& path) const { return appendFailed_.contains(path); }
    // Notes how the target's append went: a write that failed marks its file, a line that
    // landed lifts the mark of every file in its folder.
    void NoteAppend(const std::string& path, bool writeFailed, bool landed);
    // The file's waiting lines that the target's journal does not list, as the waiting lines
    // stand: the last Behind of them.
    std::vector<FileLine> BehindLines(const JournalTarget& t) const;
    // Whether a line made at origin may go to path (the gate) and could land there now (its
    // folder is a folder that can be written, the file, if it stands, a regular file); why not.
    // seen, when given, gets the file as it was found (when its folder was).
    bool CanAppendNow(const std::string& path, const LineOrigin& origin, WaitCause& cause,
                      std::optional<FileIdentity>* seen = nullptr) const;
    // Says in the log why a file's lines wait, once for each cause (true when it says it now);
    // lines gives how many of them wait and the first, asked only when it is said.
    bool ReportWaiting(const WaitCause& cause,
                       const std::function<std::pair<std::size_t, FileLine>()>& lines);
    void CauseLifted(const std::string& path);
    // Sends the waiting lines whose location names another file now to that file, once the
    // naming has changed; stored at once, or left as they were when that cannot be.
    void Readdress();
    // The waiting lines as they stood before the journal's save (taken back), and those beside
    // its files (its lines completed): from the waiting lines as loaded and the journal.
    std::vector<FileLine> WaitingBeforeSave(const SaveJournal& j) const;
    std::vector<FileLine> WaitingBesideSave(const SaveJournal& j) const;
    // False when the waiting file cannot be brought to hold the waiting lines. Lines that only
    // add to what it holds are appended to it.
    bool StoreWaiting();
    bool AppendWaiting(const std::string& block, std::string& why);
    // Appends the block that keeps what the waiting file holds of the lines, when a rewrite
    // does not fit; false when the file is no longer what the pieces were made from.
    bool AppendKept(std::string& why);
    // Where each waiting line stands in the waiting file (-1: not in it); empty when not known.
    std::vector<int64_t> FilePlaces() const;
    // One try of the waiting lines, as Flush says.
    bool FlushWaiting();
    // A journal whose end waits for the waiting file is ended once it is stored.
    bool EndHeldStore();
    void ShowStoreHeld();
    void LoadWaiting();
    void RecoverJournal();
    // Whether the journal's save went through: its readings are in history.txt, or, for a save
    // without a history and a journal of the older kinds, its last file is another one now.
    bool WentThrough(const SaveJournal& j) const;
    // Takes back what landed of a save whose picture is read again.
    void TakeBack(const SaveJournal& j);
    // Completes the lines of a save that went through.
    void Complete(const SaveJournal& j);
    // A journal that cannot be read: said with its picture, which is set aside.
    void Unreadable(const std::string& path, const std::string& text, const std::string& why);
    // Whether the journal may act on the file (its lines made at origin); said when not, with
    // how many of its lines wait then.
    bool Obeyed(const std::string& path, const LineOrigin& origin, std::size_t waiting) const;
    // Drops the fresh lines that a start found standing for this picture: in their file, or, for
    // a line whose file is another one now (its location's file renamed), with its text in the
    // file it was written to.
    std::vector<FileLine> NotStanding(const std::string& picture,
                                      const std::vector<FileLine>& fresh) const;
    void CrashPoint(const std::string& step);
    void SetAside(const std::string& path, const std::string& why);
    void ShowFailure(const std::string& text);

    std::string basePath_;
    Hooks hooks_;
    bool started_ = false;
    // The journal, the waiting lines and the waiting file, and where they stand.
    SaveQueueState state_;
    std::string storeHeldSaid_;         // the hold as last said in the log
    std::optional<std::string> naming_; // the naming the waiting lines were last addressed by
    // Each file's cause of waiting as last said in the log.
    std::unordered_map<std::string, WaitCause> causes_;
    // The plan of the save begun: the gate's answer for each of its journal's targets, and why
    // the files of its deferred lines wait.
    std::vector<GateAnswer> saveAnswers_;
    std::vector<WaitCause> saveNotNow_;
    LineGate gate_;
    RecoveryChecks checks_;
    // The gate's answers within a step, by the path and the origin it was asked with (an empty
    // optional: let through).
    bool inStep_ = false;
    mutable std::unordered_map<std::string, std::optional<GateRefusal>> gateAnswers_;
    // Whether no waiting file stands and its removal is known to be on the disk: false at a
    // start, which does not know what an earlier run's removal left, and from each write or
    // removal of it until its folder's flush works.
    bool waitingRemovalOnDisk_ = false;
    // The files whose last append failed, with their folder.
    std::unordered_map<std::string, std::string> appendFailed_;
};
