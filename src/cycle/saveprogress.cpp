/*
 * Keeps the step of one picture's save and makes every move between steps. Each transition first
 * asks From whether the record is at a step it may follow, and only then sets step_ and the
 * picture, sky and input fields. The queries PictureStays, SkyToKeep, CountedDownBy, ReadAgain and
 * InputsFor answer from step_ together with those fields, so they reflect the last transition
 * made. Refusals go to one handler shared by every record, set through OnOutOfOrder, or to the
 * error log when none is set. TakenBack keeps a separate picture and its inputs; BeginSave does
 * not touch them, and a Scanned of that same file clears the picture.
 */
#include "cycle/saveprogress.h"

#include "store/storefiles.h"
#include "support/logger.h"

#include <algorithm>
#include <utility>

namespace {

// Only Condition and Count are compared; two settings that differ in any other member still count
// as the same sky.
bool SameSky(const AuxSettings& a, const AuxSettings& b) {
    return a.Condition == b.Condition && a.Count == b.Count;
}

// A function-local static: one handler for all records, built on first use and empty until
// OnOutOfOrder sets one.
SaveInProgress::OutOfOrderFn& OutOfOrder() {
    static SaveInProgress::OutOfOrderFn told;
    return told;
}

} // namespace

SaveInProgress::OutOfOrderFn SaveInProgress::OnOutOfOrder(OutOfOrderFn told) {
    // std::exchange installs the new handler and returns the old one, so a caller can put it back
    // later.
    return std::exchange(OutOfOrder(), std::move(told));
}

bool SaveInProgress::From(const char* transition, std::initializer_list<Step> steps) const {
    // The allowed steps are a short list, so a linear find is enough; a match changes nothing and
    // answers true.
    if (std::find(steps.begin(), steps.end(), step_) != steps.end()) return true;
    // A set handler replaces the log entry. For example, LinesAppended asked at Scanned with no
    // handler logs that "lines appended" is refused at "scanned".
    if (OutOfOrder())
        OutOfOrder()(transition, step_);
    else
        Error(std::string("SaveOSMReadings(); the save's step \"") + transition +
              "\" is refused at \"" + Name(step_) + "\": the save stays where it is");
    // The method is const, so a refusal leaves step_ and every field as they were.
    return false;
}

bool SaveInProgress::NoteWaitFor(const std::string& cause) {
    // Noting the same cause again answers false, so a cause such as a full disk that is noted on
    // every tick is logged once.
    if (cause == waitsFor_) return false;
    waitsFor_ = cause;
    return true;
}

bool SaveInProgress::WaitsNoMore() {
    // Answers true only on the first call after a cause was noted, so the resumption is logged
    // once.
    if (waitsFor_.empty()) return false;
    waitsFor_.clear();
    return true;
}

const char* SaveInProgress::Name(Step step) {
    switch (step) {
    case Step::None:
        return "none";
    case Step::Scanned:
        return "scanned";
    case Step::Held:
        return "held";
    case Step::NotStored:
        return "not stored";
    case Step::JournalWritten:
        return "journal written";
    case Step::LinesAppended:
        return "lines appended";
    case Step::ProfileWritten:
        return "profile written";
    case Step::ResultsWritten:
        return "results written";
    case Step::Ending:
        return "ending";
    case Step::Released:
        return "released";
    }
    // Reached only by a value outside the enumerators, since every enumerator returns above.
    return "?";
}

// Answers false at JournalWritten, unlike the steps after it, and at Ending, whose picture goes
// next.
bool SaveInProgress::PictureStays() const {
    switch (step_) {
    case Step::Held:
    case Step::NotStored:
    case Step::LinesAppended:
    case Step::ProfileWritten:
    case Step::ResultsWritten:
    case Step::Released:
        return true;
    case Step::None:
    case Step::Scanned: // a save that failed before its journal: its picture goes
    case Step::JournalWritten:
    case Step::Ending:
        return false;
    }
    return false;
}

// The sky is checked first: if the condition in force is not skyLeft_, no step keeps anything.
// With skyBefore_ at Count 3 and skyLeft_ at Count 2 under the same Condition, a Held record
// returns Count 3. Once the user sets another condition, it returns nothing. JournalWritten keeps
// the sky here although PictureStays says no. After BeginSave, skyBefore_ is empty, so this
// returns nothing until a journal outcome restores it.
std::optional<AuxSettings> SaveInProgress::SkyToKeep(const AuxSettings& now) const {
    if (!SameSky(now, skyLeft_)) return std::nullopt;
    switch (step_) {
    case Step::Held:
    case Step::NotStored:
    case Step::JournalWritten:
    case Step::LinesAppended:
    case Step::ProfileWritten:
    case Step::ResultsWritten:
    case Step::Released:
        return skyBefore_;
    case Step::None:
    case Step::Scanned:
    case Step::Ending:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<AuxSettings> SaveInProgress::CountedDownBy(const std::string& picture,
                                                         const AuxSettings& now) const {
    // Only a NotStored record for the same picture under the same sky returns a value; otherwise
    // the new reading counts the condition down.
    if (!ReadAgain(picture) || !SameSky(now, skyLeft_)) return std::nullopt;
    return skyBefore_;
}

bool SaveInProgress::ReadAgain(const std::string& picture) const {
    // An empty picture never matches, so a save whose profile keeps its pictures is never read
    // again through this test.
    return step_ == Step::NotStored && !picture_.empty() && picture_ == picture;
}

std::optional<ReadingInputs> SaveInProgress::InputsFor(const std::string& picture) const {
    if (ReadAgain(picture)) return inputs_;
    // Checked second, so the inputs of a NotStored picture win over a taken-back copy of the same
    // file. Files are compared with SameFile rather than ==.
    if (!picture.empty() && !takenBack_.empty() && SameFile(picture, takenBack_))
        return takenBackInputs_;
    return std::nullopt;
}

bool SaveInProgress::Scanned(const std::string& picture, const AuxSettings& skyBefore,
                             const AuxSettings& skyLeft, const ReadingInputs& inputs) {
    // Refused from JournalWritten through ResultsWritten and from Released, so a scan cannot
    // overwrite a save whose journal stands.
    if (!From("scanned", {Step::None, Step::Scanned, Step::Held, Step::NotStored, Step::Ending}))
        return false;
    step_ = Step::Scanned;
    picture_ = picture;
    skyBefore_ = skyBefore;
    skyLeft_ = skyLeft;
    inputs_ = inputs;
    // Scanning the taken-back picture again ends its taken-back record. After that, InputsFor
    // answers for it only through ReadAgain.
    if (!picture.empty() && !takenBack_.empty() && SameFile(picture, takenBack_))
        takenBack_.clear();
    return true;
}

bool SaveInProgress::ScannedWhileHeld() {
    if (!From("held", {Step::Scanned})) return false;
    step_ = Step::Held;
    return true;
}

// The scan's sky and inputs move into the returned Start and are cleared here. They return to the
// record only when JournalNotWritten or JournalWritten is handed that Start.
SaveInProgress::Start SaveInProgress::BeginSave(const std::string& scanned) {
    Start save;
    // Even a refused Start carries the current picture.
    if (!From("save begun",
              {Step::None, Step::Scanned, Step::Held, Step::NotStored, Step::Ending})) {
        save.Picture = picture_;
        save.Refused = true;
        return save;
    }
    // From None, NotStored or Ending there is no fresh scan. For example, BeginSave("a.jpg") at
    // NotStored for "b.jpg" saves a.jpg with no sky and no inputs, and b.jpg's data is dropped.
    if (step_ == Step::Held || step_ == Step::Scanned) {
        save.Held = step_ == Step::Held;
        save.Picture = picture_;
        save.SkyBefore = skyBefore_;
        save.Inputs = inputs_;
    } else {
        save.Picture = scanned;
    }
    step_ = Step::Scanned;
    picture_ = save.Picture;
    skyBefore_.reset();
    inputs_.reset();
    return save;
}

bool SaveInProgress::JournalNotWritten(const Start& save) {
    // Both journal outcomes need the Scanned step that BeginSave leaves, so only one of them can
    // follow each BeginSave.
    if (!From("not stored", {Step::Scanned})) return false;
    step_ = Step::NotStored;
    picture_ = save.Picture;
    skyBefore_ = save.SkyBefore;
    inputs_ = save.Inputs;
    return true;
}

bool SaveInProgress::JournalWritten(const Start& save) {
    if (!From("journal written", {Step::Scanned})) return false;
    step_ = Step::JournalWritten;
    picture_ = save.Picture;
    skyBefore_ = save.SkyBefore;
    inputs_ = save.Inputs;
    return true;
}

bool SaveInProgress::LinesAppended() {
    if (!From("lines appended", {Step::JournalWritten})) return false;
    step_ = Step::LinesAppended;
    return true;
}

bool SaveInProgress::ProfileWritten() {
    if (!From("profile written", {Step::LinesAppended})) return false;
    step_ = Step::ProfileWritten;
    return true;
}

bool SaveInProgress::ResultsWritten() {
    // The profile step may be skipped: ResultsWritten also follows LinesAppended directly.
    if (!From("results written", {Step::LinesAppended, Step::ProfileWritten})) return false;
    step_ = Step::ResultsWritten;
    return true;
}

bool SaveInProgress::Stored() {
    if (!From("stored", {Step::ResultsWritten})) return false;
    step_ = Step::Ending;
    skyBefore_.reset();
    return true;
}

bool SaveInProgress::EndedByError() {
    // An error before the journal is not taken here; such a save stays at Scanned.
    if (!From("ended by an error", {Step::JournalWritten, Step::LinesAppended, Step::ProfileWritten,
                                    Step::ResultsWritten}))
        return false;
    step_ = Step::Ending;
    skyBefore_.reset();
    return true;
}

bool SaveInProgress::Removed() {
    // Clears the picture, sky and inputs, but leaves takenBack_ and waitsFor_ as they are.
    if (!From("removed", {Step::None, Step::Scanned, Step::Ending})) return false;
    step_ = Step::None;
    picture_.clear();
    skyBefore_.reset();
    inputs_.reset();
    return true;
}

void SaveInProgress::TreeReleased() {
    // A Held record keeps its picture, sky and inputs for the next reading. An unfinished save
    // becomes Released, and every other step stays put.
    if (step_ == Step::Held)
        step_ = Step::NotStored; // its save could not even start: the picture is read again
    else if (Unfinished())
        step_ = Step::Released;
}

void SaveInProgress::Settled() {
    // Only Released moves; at any other step nothing changes.
    if (step_ == Step::Released) step_ = Step::NotStored;
}

void SaveInProgress::TakenBack(const std::string& picture, const ReadingInputs& inputs) {
    // Overwrites any earlier taken-back picture, so only one is kept.
    takenBack_ = picture;
    takenBackInputs_ = inputs;
}
