/*
 * Appends a save's lines to their target files under a journal, so that a save a crash cut short
 * can be settled at the next start. Begin writes the journal: the targets, the identity of the
 * final file, the lines already waiting and the earlier differential bases. AppendLines then
 * appends, keeps the lines that failed in waiting_, and StoreWaiting mirrors waiting_ to the
 * waiting file. Close removes the journal. StartUp runs once: it loads the waiting lines, then
 * RecoverJournal either cuts the targets back and restores what stood before so the picture is
 * read again, or completes the lines not yet appended. Every hook is skipped when it is empty.
 */
#include "cycle/savequeue.h"

#include "cycle/cyclefiles.h"
#include "support/atomicfile.h"
#include "support/logger.h"

#include <algorithm>
#include <utility>

SaveQueue::SaveQueue(std::string basePath, Hooks hooks)
    : basePath_(std::move(basePath)), hooks_(std::move(hooks)) {}

void SaveQueue::SetBasePath(std::string basePath) {
    basePath_ = std::move(basePath);
}

std::string SaveQueue::InBase(const std::string& name) const {
    return InBaseFolder(basePath_, name);
}

// With no hook this does nothing. Each point follows a write, so a hook can stop the run right
// after it.
void SaveQueue::CrashPoint(const std::string& step) {
    if (hooks_.CrashPoint) hooks_.CrashPoint(step);
}

// Without the hook no target is refused. An empty name from OwnFile lets the append go ahead; a
// non-empty one becomes the reason.
bool SaveQueue::Refused(const JournalTarget& t, std::string& why) const {
    if (!hooks_.OwnFile) return false;
    const std::string own = hooks_.OwnFile(t.Path);
    if (own.empty()) return false;
    why = "refused: it is " + own;
    return true;
}

void SaveQueue::SetAside(const std::string& path, const std::string& why) {
    if (hooks_.SetAside) hooks_.SetAside(path, why);
}

void SaveQueue::ShowFailure(const std::string& text) {
    if (hooks_.ShowFailure) hooks_.ShowFailure(text);
}

// The journal is rebuilt from scratch. FinalBefore records finalPath's identity before the save,
// so recovery can tell from a changed identity that the save finished. WaitingBefore keeps the
// waiting lines for recovery to restore. The journal is written quietly and the caller receives
// why.
bool SaveQueue::Begin(const std::string& picture, const std::string& finalPath,
                      const std::vector<FileLine>& fresh,
                      const std::vector<DifferentialLast>& basesBefore, std::string& why) {
    journal_ = SaveJournal{};
    journal_.Picture = picture;
    journal_.BasesBefore = basesBefore;
    journal_.FinalPath = finalPath;
    journal_.FinalBefore = IdentityOf(journal_.FinalPath);
    journal_.WaitingBefore = waiting_;
    // Waiting lines are planned together with the fresh ones, so earlier failures are retried
    // within this save.
    journal_.Targets = PlanTargets(waiting_, fresh);
    const bool written = WriteJournal(journal_, true, &why);
    CrashPoint("journal written");
    return written;
}

bool SaveQueue::AppendLines(std::vector<std::string>& failures) {
    // AppendTargets replaces waiting_ with the lines that failed. The result reports only whether
    // the waiting file was stored; append failures go in failures.
    AppendTargets(journal_, failures, false);
    const bool stored = StoreWaiting();
    CrashPoint("waiting lines stored");
    return stored;
}

bool SaveQueue::RetryWaiting() {
    // This retry has no journal, and its failures are logged at debug level. StoreWaiting runs
    // even when nothing waits, so a stale waiting file is removed.
    if (!waiting_.empty()) {
        SaveJournal retry;
        retry.Targets = PlanTargets(waiting_, {});
        std::vector<std::string> failures;
        AppendTargets(retry, failures, true);
    }
    return StoreWaiting();
}

bool SaveQueue::WriteJournal(const SaveJournal& journal, bool quiet, std::string* reason) {
    std::string why;
    // journalOpen_ follows the result, so after a failed write Close has nothing to delete.
    journalOpen_ = WriteFileAtomic(InBase(JournalFileName), JournalText(journal), &why);
    if (reason) *reason = why;
    if (!journalOpen_ && !quiet)
        Error("SaveOSMReadings(); no journal (" + why +
              "): a crash during this save could write its lines twice");
    return journalOpen_;
}

void SaveQueue::Close() {
    // Deletes only a journal this queue wrote or recovered. A failed delete is reported only if
    // the file is still there.
    if (!journalOpen_) return;
    journalOpen_ = false;
    std::string why;
    if (!DeleteFile(InBase(JournalFileName), why) && FileExists(InBase(JournalFileName)))
        Error("cannot remove the journal " + InBase(JournalFileName) + ": " + why +
              "; at the next start it is taken as a save that did not finish");
}
void SaveQueue::AppendTargets(const SaveJournal& journal, std::vector<std::string>& failures,
                              bool quiet) {
    std::vector<FileLine> still;
    for (const JournalTarget& t : journal.Targets) {
        std::string why;
        // Appended to, one of the program's own files would be spoilt or get its lines twice.
        const bool refused = Refused(t, why);
        // A refused target is not touched, and all its lines wait. Otherwise AppendTargetFrom,
        // starting at offset 0, returns the lines that did not land.
        const std::vector<std::string> failed = refused ? t.Lines : AppendTargetFrom(t, 0, why);
        CrashPoint("appended to " + t.Path);
        if (failed.empty()) continue;
        (quiet ? Debug : Error)("cannot append to " + t.Path + " (" + why + "); " +
                                std::to_string(failed.size()) + " line(s) wait" +
                                (refused ? "" : " until it can be written") +
                                ", the first: " + failed.front());
        failures.push_back(refused ? t.Path + " (" + why + ")" : t.Path);
        for (const std::string& line : failed)
            still.emplace_back(t.Path, line);
    }
    // waiting_ becomes this round's failures alone. For example, 5 lines waiting and 2 failing
    // again logs "3 waiting line(s) appended"; when nothing waited before, nothing is logged.
    const std::size_t before = waiting_.size();
    waiting_ = std::move(still);
    if (before > 0 && waiting_.size() < before)
        Info(std::to_string(before - std::min(before, waiting_.size())) +
             " waiting line(s) appended");
}

bool SaveQueue::StoreWaiting() {
    const std::string path = InBase(WaitingFileName);
    // storedWaiting_ is the text last stored, and equal text skips the disk. Empty text deletes
    // the file, and a file that is already gone counts as stored.
    const std::string text = waiting_.empty() ? std::string() : WaitingText(waiting_);
    if (text == storedWaiting_) return true;
    std::string why;
    if (text.empty()) {
        if (DeleteFile(path, why) || !FileExists(path)) {
            storedWaiting_.clear();
            return true;
        }
    } else if (WriteFileAtomic(path, text, &why)) {
        storedWaiting_ = text;
        return true;
    }
    // storedWaiting_ keeps the old text on failure, so the next call writes again.
    Error("cannot store the waiting lines in " + path + " (" + why +
          "); they are kept until the program ends");
    return false;
}

void SaveQueue::ShowWaiting() {
    if (!waiting_.empty())
        ShowFailure("Status: " + std::to_string(waiting_.size()) +
                    " line(s) waiting for their file (see debug.txt)");
}

void SaveQueue::Settle() {
    // Forgets the open journal before recovery, which reopens it from the file, settles it and
    // closes it.
    journalOpen_ = false;
    RecoverJournal();
}

void SaveQueue::Flush() {
    // A journal of its own would take the place of the one of a save that stands unfinished.
    if (waiting_.empty() || journalOpen_) return;
    SaveJournal journal;
    // The final file is the waiting file itself, and the journal names no picture. Recovery
    // therefore never reads a picture again for it; it completes the lines.
    journal.FinalPath = InBase(WaitingFileName);
    journal.FinalBefore = IdentityOf(journal.FinalPath);
    journal.WaitingBefore = waiting_;
    journal.Targets = PlanTargets(waiting_, {});
    const std::size_t before = waiting_.size();
    // Tried on every tick without a picture: a file that still cannot be written is not
    // reported again, and without a journal (a full disk) nothing is tried.
    if (!WriteJournal(journal, true)) return;
    CrashPoint("journal written");
    std::vector<std::string> failures;
    AppendTargets(journal, failures, true);
    StoreWaiting();
    Close();
    // The status line is shown only when the number of waiting lines changed.
    if (waiting_.size() != before) ShowWaiting();
}

void SaveQueue::StartUp() {
    // The order matters: waiting lines must be loaded before RecoverJournal, which may replace
    // waiting_ and store it again.
    if (started_) return;
    started_ = true;
    RemoveLeftoverTemporaries(basePath_);
    LoadWaiting();
    RecoverJournal();
}

void SaveQueue::LoadWaiting() {
    const std::string path = InBase(WaitingFileName);
    if (!FileExists(path)) return;
    std::string text;
    std::vector<FileLine> lines;
    // The text read becomes storedWaiting_, so unchanged lines are not rewritten. A file that
    // cannot be read or parsed is set aside, and waiting_ is left as it was.
    if (ReadWholeFile(path, text) && ParseWaiting(text, lines)) {
        waiting_ = std::move(lines);
        storedWaiting_ = text;
        Info(std::to_string(waiting_.size()) + " line(s) from an earlier run wait for their file");
        return;
    }
    SetAside(path, "the waiting lines cannot be read");
}

void SaveQueue::RecoverJournal() {
    const std::string path = InBase(JournalFileName);
    if (!FileExists(path)) return;
    std::string text;
    SaveJournal j;
    // A journal that cannot be read is set aside without any recovery.
    if (!ReadWholeFile(path, text) || !ParseJournal(text, j)) {
        SetAside(path, "the journal of an unfinished save cannot be read");
        return;
    }
    journalOpen_ = true;
    // A changed identity of the final file means the final write happened. The picture is read
    // again only if it is named, still exists and the save did not finish.
    const bool finished = !SameFile(IdentityOf(j.FinalPath), j.FinalBefore);
    const bool readAgain = !j.Picture.empty() && FileExists(j.Picture) && !finished;
    if (readAgain) {
        // Nothing of the save is kept: the picture is read again, and writes it all once.
        for (const JournalTarget& t : j.Targets) {
            std::string why;
            // Nothing was appended to it: what stands there is another writer's.
            if (Refused(t, why)) continue;
            // A negative count means the file no longer matches the journal, and it is left alone.
            // A file is cut back when it has landed bytes, or when the save created it.
            const int64_t landed = LandedBytes(t);
            if (landed < 0)
                Warn("recovery: " + t.Path + " is not as the journal left it; it is not cut back");
            else if ((landed > 0 || (!t.Before.Exists && FileExists(t.Path))) && !CutBack(t, why))
                Error("recovery: cannot cut " + t.Path + " back: " + why);
        }
        // The waiting lines go back to their state at Begin, so the lines this save retried wait
        // again, and the new reading writes the rest once.
        waiting_ = j.WaitingBefore;
        StoreWaiting();
        if (hooks_.PutBackBases) hooks_.PutBackBases(j.BasesBefore, j.FinalPath);
        Warn("recovery: the save of " + j.Picture +
             " did not finish; its lines are taken back and it is read again");
    } else {
        // The save went through, or its readings are gone: its lines are completed.
        std::vector<FileLine> still;
        // The else branch completes the save from the journal.
        for (const JournalTarget& t : j.Targets) {
            std::string why;
            if (Refused(t, why)) {
                Warn("recovery: cannot append to " + t.Path + " (" + why + "); its " +
                     std::to_string(t.Lines.size()) + " line(s) wait");
                for (const std::string& line : t.Lines)
                    still.emplace_back(t.Path, line);
                continue;
            }
            const int64_t landed = LandedBytes(t);
            if (landed < 0) {
                Warn("recovery: " + t.Path + " is not as the journal left it; its " +
                     std::to_string(t.Lines.size()) + " line(s) wait to be appended");
                for (const std::string& line : t.Lines)
                    still.emplace_back(t.Path, line);
                continue;
            }
            // Starting at the landed byte count keeps the part already in the file from being
            // written twice.
            for (const std::string& line : AppendTargetFrom(t, static_cast<uint64_t>(landed), why))
                still.emplace_back(t.Path, line);
        }
        waiting_ = std::move(still);
        StoreWaiting();
        std::string why;
        if (!j.Picture.empty() && FileExists(j.Picture)) {
            // The hook, when set, takes over removal. Otherwise a picture that cannot be deleted
            // is set aside.
            if (hooks_.RemoveSaved)
                hooks_.RemoveSaved(j.Picture);
            else if (!DeleteFile(j.Picture, why))
                SetAside(j.Picture, "cannot delete it after its save: " + why);
        }
        Warn("recovery: a save" + (j.Picture.empty() ? std::string() : " of " + j.Picture) +
             " did not finish; its lines are completed");
    }
    // Both branches close the journal and report the lines still waiting.
    Close();
    ShowWaiting();
}
