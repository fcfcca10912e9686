/*
 * Keeps the save queue's state record. At derives one stage from its flags in a fixed order: store
 * hold, no journal, flush hold, close failure, then the owner. Each journal transition asks From
 * whether the current stage allows it; a refusal is told through Tell and changes no field.
 * Waiting-file transitions set Lines, Serial, Stored and Changed without a stage check. Every
 * transition ends in CheckInvariants, which runs only while an OnBroken handler is set.
 */
#include "store/savequeuestate.h"

#include "support/logger.h"

#include <algorithm>
#include <utility>

namespace {

// A function-local static, so one handler serves every record, made on first use.
SaveQueueState::BrokenFn& Broken() {
    static SaveQueueState::BrokenFn told;
    return told;
}

void Tell(const std::string& what) {
    if (Broken())
        Broken()(what);
    else
        Error("the save queue: " + what);
}

} // namespace

SaveQueueState::BrokenFn SaveQueueState::OnBroken(BrokenFn told) {
    // Hands back the previous handler so that a caller such as a test can put it back afterwards.
    return std::exchange(Broken(), std::move(told));
}

SaveQueueState::Stage SaveQueueState::At() const {
    // A store hold is reported before JournalOpen is even looked at, and a flush hold before a
    // close failure, matching the order in which holds are lifted.
    if (StoreHolds) return Stage::StoreHeld;
    if (!JournalOpen) return Stage::Idle;
    if (FlushHolds) return Stage::FlushHeld;
    if (!CloseFailure.empty()) return Stage::CloseHeld;
    switch (JournalOwner) {
    case Owner::Save:
        return Stage::Saving;
    case Owner::Flush:
        return Stage::Flushing;
    // Both map to Recovering; while the journal is open the invariant on JournalOwner keeps None
    // from arising.
    case Owner::Start:
    case Owner::None:
        return Stage::Recovering;
    }
    // Reached only if JournalOwner holds a value outside the enum.
    return Stage::Recovering;
}

const char* SaveQueueState::Name(Stage stage) {
    switch (stage) {
    case Stage::Idle:
        return "idle";
    case Stage::Saving:
        return "saving";
    case Stage::Flushing:
        return "flushing";
    case Stage::Recovering:
        return "recovering";
    case Stage::StoreHeld:
        return "held by the waiting file";
    case Stage::FlushHeld:
        return "held by a flush";
    case Stage::CloseHeld:
        return "held by its end";
    }
    return "?";
}

bool SaveQueueState::From(const char* transition, std::initializer_list<Stage> stages) const {
    const Stage at = At();
    if (std::find(stages.begin(), stages.end(), at) != stages.end()) return true;
    Tell(std::string("\"") + transition + "\" is refused at \"" + Name(at) +
         "\": the queue stays where it is");
    return false;
}

void SaveQueueState::CheckInvariants() const {
    // With no handler set, nothing is checked at all.
    if (!Broken()) return;
    const auto check = [](bool holds, const char* what) {
        if (!holds) Tell(std::string("broken: ") + what);
    };
    check(Stored <= Lines.size(), "the waiting file holds more of the lines than there are");
    // For example, five Lines with Stored 3 and Changed false breaks this: an unchanged file must
    // hold none or all of them.
    check(Changed || Stored == 0 || Stored == Lines.size(),
          "the waiting file is said to hold the lines, but only some of them");
    check(Serial <= LastSerial, "the waiting file's serial is above the highest given");
    check(!Kept || Serial != 0, "lines kept from a waiting file that does not stand");
    check(JournalOpen == (JournalOwner != Owner::None), "a journal stands without an owner");
    check(!FlushHolds || JournalOpen, "a flush holds a journal that does not stand");
    check(CloseFailure.empty() || JournalOpen, "its end holds a journal that does not stand");
    check(RemoveAfter.empty() || FlushHolds, "a picture to remove after a flush without one");
}

bool SaveQueueState::JournalWritten(Owner owner) {
    if (!From("journal written", {Stage::Idle, Stage::Saving})) return false;
    JournalOpen = true;
    JournalOwner = owner;
    CheckInvariants();
    return true;
}

bool SaveQueueState::JournalNotWritten() {
    if (!From("journal not written", {Stage::Idle, Stage::Saving})) return false;
    JournalOpen = false;
    JournalOwner = Owner::None;
    CheckInvariants();
    return true;
}

bool SaveQueueState::Recovering() {
    if (!From("recovering", {Stage::Idle})) return false;
    JournalOpen = true;
    JournalOwner = Owner::Start;
    CheckInvariants();
    return true;
}

bool SaveQueueState::Dropped() {
    if (!From("dropped", {Stage::Saving})) return false;
    JournalOpen = false;
    JournalOwner = Owner::None;
    CheckInvariants();
    return true;
}

bool SaveQueueState::HeldByStore() {
    if (!From("held by the waiting file", {Stage::Flushing, Stage::Recovering, Stage::FlushHeld}))
        return false;
    StoreHolds = true;
    CheckInvariants();
    return true;
}

bool SaveQueueState::StoreHoldLifted() {
    if (!From("the waiting file's hold lifted", {Stage::StoreHeld})) return false;
    StoreHolds = false;
    CheckInvariants();
    return true;
}

bool SaveQueueState::HeldByFlush(const std::string& removeAfter) {
    if (!From("held by a flush", {Stage::Flushing, Stage::Recovering})) return false;
    FlushHolds = true;
    RemoveAfter = removeAfter;
    CheckInvariants();
    return true;
}

bool SaveQueueState::HeldByClose(const std::string& why) {
    // Not checked through From: any stage with a journal open may take a close hold, including the
    // held ones.
    if (!JournalOpen) {
        Tell("\"held by its end\" is refused at \"idle\": the queue stays where it is");
        return false;
    }
    CloseFailure = why;
    CheckInvariants();
    return true;
}

bool SaveQueueState::Closed() {
    if (!JournalOpen) {
        Tell("\"closed\" is refused at \"idle\": the queue stays where it is");
        return false;
    }
    // Every journal field is reset here, but StoreHolds is left for StoreHoldLifted to clear.
    CloseFailure.clear();
    CutBack.clear();
    JournalOpen = false;
    JournalOwner = Owner::None;
    FlushHolds = false;
    RemoveAfter.clear();
    CheckInvariants();
    return true;
}

void SaveQueueState::Loaded(std::vector<FileLine> lines, uint64_t serial, bool appendable) {
    Lines = std::move(lines);
    Serial = serial;
    // max keeps LastSerial from going down when a file with an older serial is loaded.
    LastSerial = std::max(LastSerial, serial);
    Changed = false;
    // Stored 0 makes the next store write the file anew rather than append a block after a torn
    // one.
    Stored = appendable ? Lines.size() : 0;
    Kept.reset();
    CheckInvariants();
}

void SaveQueueState::StoredAsNew() {
    Changed = false;
    // For example, LastSerial 7 becomes 8 and the file's serial is 8.
    Serial = ++LastSerial;
    Stored = Lines.size();
    StoreFailure.clear();
    Kept.reset();
    CheckInvariants();
}

void SaveQueueState::FileRemoved() {
    Changed = false;
    // Serial 0 marks that no waiting file stands.
    Serial = 0;
    Stored = 0;
    StoreFailure.clear();
    Kept.reset();
    CheckInvariants();
}

void SaveQueueState::StoreFailed(const std::string& why) {
    StoreFailure = why;
    CheckInvariants();
}

void SaveQueueState::Replaced(std::vector<FileLine> lines) {
    Lines = std::move(lines);
    // Stored 0 with Changed set means the next store rewrites the whole file.
    Changed = true;
    Stored = 0;
    CheckInvariants();
}
