#include "store/savequeue.h"

#include "model/profilewrite.h"
#include "store/storefiles.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// A file whose lines wait, as the status line names it. One that cannot be written until someone
// puts a file in its place (a named pipe stands there) is shown with the reason, as a refused one
// is.
std::string Failure(const std::string& path, bool refused, const std::string& why) {
    const bool told = refused || !NotARegularFile(path).empty();
    return told ? path + " (" + why + ")" : path;
}

constexpr const char* WhenWritable = "they are appended once it can be written";

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

} // namespace

SaveQueue::SaveQueue(std::string basePath, Hooks hooks)
    : basePath_(std::move(basePath)), hooks_(std::move(hooks)) {}

void SaveQueue::SetBasePath(std::string basePath) {
    basePath_ = std::move(basePath);
}

std::string SaveQueue::InBase(const std::string& name) const {
    return InBaseFolder(basePath_, name);
}

void SaveQueue::CrashPoint(const std::string& step) {
    if (hooks_.CrashPoint) hooks_.CrashPoint(step);
}

void SaveQueue::SetAside(const std::string& path, const std::string& why) {
    if (hooks_.SetAside) hooks_.SetAside(path, why);
}

void SaveQueue::ShowFailure(const std::string& text) {
    if (hooks_.ShowFailure) hooks_.ShowFailure(text);
}

void SaveQueue::BeginStep() {
    inStep_ = true;
    ForgetGateAnswers();
}

void SaveQueue::EndStep() {
    inStep_ = false;
    ForgetGateAnswers();
}

void SaveQueue::ForgetGateAnswers() {
    gateAnswers_.clear();
    // Kept answers stand for one moment: so does what the gate learned for them.
    gate_.KeepLearned(inStep_);
}

bool SaveQueue::Admits(const std::string& path, const LineOrigin& origin, GateRefusal& refusal,
                       std::optional<SeenFile>* look) const {
    // A look the gate took at the file is this question's only when the gate is asked now.
    const auto ask = [&](GateRefusal& asked) {
        if (look && gate_.Facts()) gate_.Facts()->TakeLook(path);
        const bool admitted = gate_.Admits(path, origin, asked);
        if (look && gate_.Facts()) *look = gate_.Facts()->TakeLook(path);
        return admitted;
    };
    if (!inStep_ || !gate_.Facts()) return ask(refusal);
    // What the gate judges a line by: its file, and its location's files for its reading time.
    std::string key = path;
    key += '\0';
    key += origin.Location;
    key += '\0';
    key += origin.Archive ? '1' : '0';
    key += std::to_string(origin.Time);
    auto [known, isNew] = gateAnswers_.try_emplace(std::move(key));
    if (isNew) {
        GateRefusal asked;
        if (!ask(asked)) known->second = std::move(asked);
    }
    if (!known->second) return true;
    refusal = *known->second;
    return false;
}

void SaveQueue::NoteAppend(const std::string& path, bool writeFailed, bool landed) {
    if (writeFailed) {
        appendFailed_[path] = FolderOf(path);
        return;
    }
    if (!landed) return;
    // Room came in that folder: each of its files is tried whole again.
    const std::string folder = FolderOf(path);
    std::erase_if(appendFailed_, [&](const auto& failed) {
        return failed.first == path || failed.second == folder;
    });
}

std::vector<FileLine> SaveQueue::BehindLines(const JournalTarget& t) const {
    std::vector<FileLine> behind;
    if (t.Behind == 0) return behind;
    for (auto l = state_.Lines.rbegin(); l != state_.Lines.rend() && behind.size() < t.Behind; ++l)
        if (l->Path == t.Path) behind.push_back(*l);
    std::reverse(behind.begin(), behind.end());
    return behind;
}

bool SaveQueue::CanAppendNow(const std::string& path, const LineOrigin& origin, WaitCause& cause,
                             std::optional<FileIdentity>* seen) const {
    cause = WaitCause{path, {}, WhenWritable, false};
    std::optional<SeenFile> look;
    if (GateRefusal refusal; !Admits(path, origin, refusal, &look)) {
        cause.Why = "refused: it is " + refusal.What;
        cause.Lifts = refusal.Lifts;
        cause.Refused = true;
        return false;
    }
    std::string& why = cause.Why;
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        why = "its folder " + folder + " cannot be reached: " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = "its folder " + folder + " is not a folder";
        return false;
    }
    // The file as the gate has just found it, where that look tells what stat would.
    if (!look) {
        const bool stands = ::stat(path.c_str(), &st) == 0;
        look = SeenFile{stands && S_ISREG(st.st_mode),
                        stands ? FileIdentity{true, static_cast<uint64_t>(st.st_dev),
                                              static_cast<uint64_t>(st.st_ino),
                                              static_cast<uint64_t>(st.st_size)}
                               : FileIdentity{}};
    }
    const bool exists = look->Identity.Exists;
    if (seen) *seen = look->Identity;
    // Nothing but a regular file is ever written to (a named pipe would hold the write up).
    if (exists && !look->Regular) {
        why = NotARegularFile(path);
        return false;
    }
    if (::access(exists ? path.c_str() : folder.c_str(), W_OK) != 0) {
        why = (exists ? "it cannot be written: " : "its folder cannot be written: ") +
              std::string(std::strerror(errno));
        return false;
    }
    return true;
}

bool SaveQueue::ReportWaiting(const WaitCause& cause,
                              const std::function<std::pair<std::size_t, FileLine>()>& lines) {
    const auto [known, isNew] = causes_.try_emplace(cause.Path, cause);
    if (!isNew && known->second.Why == cause.Why) return false;
    known->second = cause;
    const auto [count, first] = lines();
    const std::string whose = first.Origin.Location.empty()
                                  ? std::string()
                                  : " (location " + first.Origin.Location + "'s)";
    Error("cannot append to " + cause.Path + " (" + cause.Why + "); " + std::to_string(count) +
          " line(s) wait" + whose + ", nothing is lost: " + cause.Lifts +
          "; the first: " + first.Line);
    return true;
}

void SaveQueue::CauseLifted(const std::string& path) {
    causes_.erase(path);
}

std::vector<FileLine> SaveQueue::NotStanding(const std::string& picture,
                                             const std::vector<FileLine>& fresh) const {
    const std::vector<StandingLines>& standing = state_.Standing;
    if (standing.empty() || picture.empty() || !SameFile(picture, state_.StandingPicture))
        return fresh;
    std::vector<std::size_t> left;
    for (const StandingLines& s : standing)
        left.push_back(s.Lines.size());
    // Lines found in a file the gate refuses for them now are matched by their text: found
    // there read only, they are not written to the file their location names now.
    std::vector<std::vector<bool>> taken;
    for (const StandingLines& s : standing)
        taken.emplace_back(s.Lines.size(), false);
    const auto byText = [&](std::size_t i, const FileLine& l) {
        GateRefusal refusal;
        if (Admits(standing[i].Path, l.Origin, refusal)) return false;
        for (std::size_t k = 0; k < standing[i].Lines.size(); ++k)
            if (!taken[i][k] && standing[i].Lines[k] == l.Line) {
                taken[i][k] = true;
                return true;
            }
        return false;
    };
    // Every line is first matched in the file it is addressed to, and only those left over by
    // their text: a line whose text another one's file holds (a location's observation and
    // archive lines are one text) is never taken for that one while its own file may hold it.
    std::vector<bool> stands(fresh.size(), false);
    const auto match = [&](bool inItsFile) {
        for (std::size_t n = 0; n < fresh.size(); ++n) {
            if (stands[n]) continue;
            const FileLine& l = fresh[n];
            std::size_t i = 0;
            while (
                i < standing.size() &&
                (left[i] == 0 || !(inItsFile ? SameFile(standing[i].Path, l.Path) : byText(i, l))))
                ++i;
            if (i == standing.size()) continue;
            --left[i];
            stands[n] = true;
            Info("SaveOSMReadings(); the line of " + picture + " for " + l.Path +
                 " stands there already: it is not appended again");
        }
    };
    match(true);
    match(false);
    std::vector<FileLine> kept;
    for (std::size_t n = 0; n < fresh.size(); ++n)
        if (!stands[n]) kept.push_back(fresh[n]);
    return kept;
}

bool SaveQueue::Begin(const std::string& picture, const std::string& finalPath,
                      const std::vector<FileLine>& fresh,
                      const std::vector<DifferentialLast>& basesBefore, std::string& why,
                      const PictureReading& reading, const std::function<void()>& written,
                      const ReadingInputs& inputs) {
    // The picture was found after the pick-up's pause, in which a file may have been put in the
    // place of one the step's flush judged: the save judges its files afresh.
    ForgetGateAnswers();
    // A journal whose end waits for the waiting file stands: a new one would take its place
    // while what landed is still listed there.
    if (!EndHeldStore()) {
        why = StoreHeldBy();
        return false;
    }
    if (!SettleHeldJournal()) {
        why = !state_.CloseFailure.empty() ? state_.CloseFailure : UnflushedStatus();
        return false;
    }
    Readdress();
    const bool again =
        !state_.Standing.empty() && !picture.empty() && SameFile(picture, state_.StandingPicture);
    SaveJournal& journal = state_.Journal;
    journal = SaveJournal{};
    journal.Picture = picture;
    journal.BasesBefore = basesBefore;
    journal.WithInputs = true;
    journal.Inputs = inputs;
    journal.FinalPath = finalPath;
    journal.FinalBefore = IdentityOf(journal.FinalPath);
    // Each line's file is judged here, once for the save: appending and reporting its lines
    // take this answer.
    JudgedPlan judged = PlanAndJudge(NotStanding(picture, fresh), false);
    SavePlan& plan = judged.Plan;
    journal.Targets = std::move(plan.Targets);
    saveAnswers_ = std::move(judged.Answers);
    saveNotNow_ = std::move(judged.NotNow);
    journal.Waiting.WaitingSerial = state_.Serial;
    journal.Waiting.Untouched = plan.Untouched;
    journal.Waiting.Deferred = std::move(plan.Deferred);
    journal.Marked = true;
    journal.PictureTime = reading.Time;
    for (const uint8_t l : reading.HistoryLocations) {
        const int n = checks_.HistoryReadingsAt ? checks_.HistoryReadingsAt(l, reading.Time) : -1;
        if (n >= 0) journal.HistoryBefore.push_back({l, n});
    }
    // What stood before this save still stands should the power go again.
    if (again) journal.Standing = state_.Standing;
    const bool stands = WriteJournal(journal, SaveQueueState::Owner::Save, true, &why);
    if (stands && again) state_.Standing.clear();
    if (stands && written) written();
    CrashPoint("journal written");
    return stands;
}

bool SaveQueue::AppendLines(std::vector<std::string>& failures) {
    AppendTargets(state_.Journal.Targets, saveAnswers_, state_.Journal.Waiting.Deferred, failures,
                  {}, saveNotNow_);
    const bool stored = StoreWaiting();
    CrashPoint("waiting lines stored");
    return stored && state_.Unflushed.empty();
}

bool SaveQueue::Unflushed(const std::string& path) const {
    return std::find(state_.Unflushed.begin(), state_.Unflushed.end(), path) !=
           state_.Unflushed.end();
}

std::string SaveQueue::UnflushedStatus() const {
    if (state_.Unflushed.empty()) return {};
    const std::string& path = state_.Unflushed.front();
    const auto cause = causes_.find(path);
    std::string text = "the lines written to " + path;
    if (cause != causes_.end()) text += " (" + cause->second.Why + ")";
    if (state_.Unflushed.size() > 1)
        text += " and to " + std::to_string(state_.Unflushed.size() - 1) + " more file(s)";
    return text + " are not on the disk: " + WhenFlushed;
}

bool SaveQueue::RetryWaiting() {
    // Only what the save's journal holds may be appended under it: a line of another file,
    // appended now, would not be taken back with the save's.
    std::vector<JournalTarget> retry;
    std::vector<uint64_t> landed;
    std::vector<bool> found; // the target is the journal's, its lines found in the file
    std::vector<GateAnswer> answers;
    for (const FileLine& l : state_.Lines) {
        const auto ofTheSave =
            std::find_if(state_.Journal.Targets.begin(), state_.Journal.Targets.end(),
                         [&](const JournalTarget& t) { return t.Path == l.Path; });
        if (ofTheSave == state_.Journal.Targets.end()) continue;
        auto t = std::find_if(retry.begin(), retry.end(),
                              [&](const JournalTarget& r) { return r.Path == l.Path; });
        if (t == retry.end()) {
            WaitCause cause;
            if (!CanAppendNow(l.Path, l.Origin, cause)) continue;
            // Written but not flushed, its lines may stand in the file already: what stands is
            // found there from where the journal saw the file end, and only the rest appended.
            if (const Landed stands = Unflushed(l.Path) ? LandedOf(*ofTheSave) : Landed{};
                stands.Known) {
                retry.push_back(*ofTheSave);
                landed.push_back(stands.Bytes);
                found.push_back(true);
                answers.push_back(Judge(retry.back(), 0));
                continue;
            }
            retry.push_back(JournalTarget{l.Path, IdentityOf(l.Path), {}, {}, 0});
            landed.push_back(0);
            found.push_back(false);
            answers.emplace_back();
            t = retry.end() - 1;
        }
        if (found[static_cast<std::size_t>(t - retry.begin())]) continue;
        t->Lines.push_back(l.Line);
        t->Origins.push_back(l.Origin);
        t->Taken = t->Lines.size();
    }
    if (!retry.empty()) {
        // The gate has let the first line of each target built here through (CanAppendNow).
        for (std::size_t k = 0; k < retry.size(); ++k)
            if (!found[k]) answers[k] = Judge(retry[k], 1);
        std::vector<std::string> failures;
        AppendTargets(retry, answers, {}, failures, landed);
    }
    return StoreWaiting() && state_.Unflushed.empty();
}

bool SaveQueue::WriteJournal(const SaveJournal& journal, SaveQueueState::Owner owner, bool quiet,
                             std::string* reason) {
    std::string why;
    if (WriteFileAtomic(InBase(JournalFileName), JournalText(journal), &why))
        state_.JournalWritten(owner);
    else
        state_.JournalNotWritten();
    if (reason) *reason = why;
    if (!state_.JournalOpen && !quiet)
        Error("SaveOSMReadings(); no journal (" + why +
              "): a crash during this save could write its lines twice");
    return state_.JournalOpen;
}

bool SaveQueue::EndOnTheDisk(std::string& why) const {
    const std::string& picture = state_.Journal.Picture;
    if (!picture.empty() && !FileExists(picture) && !SyncFolder(FolderOf(picture), why)) {
        why = "the removal of " + picture + " cannot be flushed to the disk: " + why;
        return false;
    }
    for (const std::string& path : state_.CutBack) {
        const bool synced =
            FileExists(path) ? SyncToDisk(path, false, why) : SyncFolder(FolderOf(path), why);
        if (!synced) {
            why = "the cut back of " + path + " cannot be flushed to the disk: " + why;
            return false;
        }
    }
    return true;
}

bool SaveQueue::Close() {
    if (!state_.JournalOpen) return true;
    // A save ends in this order, each step on the disk before the next is taken:
    //   1. its lines appended, each file flushed (an append whose flush fails has not landed:
    //      the journal stays, and the lines wait, see state_.Unflushed);
    //   2. the profile and the history rewritten, each rename flushed with its folder;
    //   3. the waiting file written anew, or removed and its folder flushed;
    //   4. the picture removed (or kept in dalmir.saved) and the input folder flushed, and a
    //      start's cut-backs flushed;
    //   5. the journal removed, last.
    // A journal lost before a removal it relies on reached the disk would leave a picture read
    // again after a power cut, or a file cut back to lines that come back: each line twice.
    if (!state_.Unflushed.empty()) return false;
    std::string why;
    if (!EndOnTheDisk(why)) {
        if (why != state_.CloseFailure)
            Error("the journal " + InBase(JournalFileName) + " stays: " + why +
                  "; no picture is read until it is on the disk");
        state_.HeldByClose(why);
        return false;
    }
    state_.Closed();
    if (!DeleteFile(InBase(JournalFileName), why) && FileExists(InBase(JournalFileName)))
        Error("cannot remove the journal " + InBase(JournalFileName) + ": " + why +
              "; at the next start it is taken as a save that did not finish");
    return true;
}

bool SaveQueue::SettleHeldJournal() {
    if (!state_.CloseFailure.empty() && !state_.FlushHolds) {
        if (Close()) return true;
        ShowFailure("Status: Pictures wait: " + state_.CloseFailure);
        return false;
    }
    if (!state_.FlushHolds) return true;
    const bool stored = RetryWaiting();
    if (!stored || !state_.Unflushed.empty()) {
        if (!state_.Unflushed.empty()) ShowFailure("Status: Pictures wait: " + UnflushedStatus());
        return false;
    }
    if (!state_.RemoveAfter.empty() && FileExists(state_.RemoveAfter)) {
        std::string why;
        if (hooks_.RemoveSaved)
            hooks_.RemoveSaved(state_.RemoveAfter);
        else if (!DeleteFile(state_.RemoveAfter, why))
            SetAside(state_.RemoveAfter, "cannot delete it after its save: " + why);
    }
    // Closed, the journal takes the hold with it.
    if (!Close()) {
        ShowFailure("Status: Pictures wait: " + state_.CloseFailure);
        return false;
    }
    Info("the lines that were not on the disk are settled");
    ShowWaiting();
    return true;
}

SaveQueue::GateAnswer SaveQueue::Judge(const JournalTarget& t, std::size_t admitted) const {
    // Appended to, one of the program's own files would be spoilt or get its lines twice, and
    // one no location names would get lines that are not its own. Each line is judged by its
    // own origin: the first the gate refuses waits, and the lines after it wait behind it, so
    // that the file's lines keep their order.
    GateAnswer answer;
    // Looked at before it is judged; a plan's target was looked at before its first line was.
    answer.File = admitted == 0 ? IdentityOf(t.Path) : t.Before;
    answer.Admitted = std::min(admitted, t.Lines.size());
    while (answer.Admitted < t.Lines.size() &&
           Admits(t.Path,
                  answer.Admitted < t.Origins.size() ? t.Origins[answer.Admitted] : LineOrigin{},
                  answer.Refusal))
        ++answer.Admitted;
    return answer;
}

SaveQueue::JudgedPlan SaveQueue::PlanAndJudge(const std::vector<FileLine>& fresh, bool retry) {
    JudgedPlan judged;
    // The folders that a file tried with its first line alone stands for in this plan.
    std::vector<std::string> triedFolders;
    std::unordered_set<std::string> firstAlone;
    judged.Plan = PlanTargets(
        state_.Lines, fresh, [&](const FileLine& first, std::optional<FileIdentity>& seen) {
            WaitCause cause;
            const auto failed = appendFailed_.find(first.Path);
            if (failed != appendFailed_.end() && !retry) {
                // Its lines wait without a try, for the cause it failed with.
                const auto known = causes_.find(first.Path);
                cause = known != causes_.end()
                            ? known->second
                            : WaitCause{first.Path, "its last append failed", WhenWritable, false};
                judged.NotNow.push_back(std::move(cause));
                return false;
            }
            // One line for each folder tells whether room came: the other files there wait for it,
            // unasked, and their cause stands as it was said.
            if (failed != appendFailed_.end() && std::find(triedFolders.begin(), triedFolders.end(),
                                                           failed->second) != triedFolders.end())
                return false;
            // The file as it was found writable is the one the plan notes.
            if (!CanAppendNow(first.Path, first.Origin, cause, &seen)) {
                judged.NotNow.push_back(std::move(cause));
                return false;
            }
            if (failed == appendFailed_.end()) return true;
            triedFolders.push_back(failed->second);
            firstAlone.insert(first.Path);
            return true;
        });
    for (JournalTarget& t : judged.Plan.Targets) {
        if (!firstAlone.contains(t.Path) || t.Taken == 0) continue;
        t.Behind = t.Lines.size() - 1;
        t.Lines.resize(1);
        if (t.Origins.size() > 1) t.Origins.resize(1);
        t.Taken = 1;
    }
    // A target's first line is the one its file was asked with: the gate let it through.
    for (const JournalTarget& t : judged.Plan.Targets)
        judged.Answers.push_back(Judge(t, 1));
    return judged;
}

void SaveQueue::AppendTargets(const std::vector<JournalTarget>& targets,
                              const std::vector<GateAnswer>& answers,
                              const std::vector<FileLine>& deferred,
                              std::vector<std::string>& failures,
                              const std::vector<uint64_t>& landedBytes,
                              const std::vector<WaitCause>& deferredCauses) {
    Appended appended = AppendEach(targets, answers, failures, landedBytes);
    ReportDeferred(deferred, deferredCauses, failures);
    if (!appended.Changed && deferred.empty()) return;
    OrderWaiting(targets, deferred, std::move(appended));
}

SaveQueue::Appended SaveQueue::AppendEach(const std::vector<JournalTarget>& targets,
                                          const std::vector<GateAnswer>& answers,
                                          std::vector<std::string>& failures,
                                          const std::vector<uint64_t>& landedBytes) {
    Appended out;
    std::vector<FileIdentity> made; // the files this plan made where none stood
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const JournalTarget& t = targets[k];
        // The plan's answer: the lines after the first the gate refused wait behind it.
        const GateAnswer answer = k < answers.size() ? answers[k] : Judge(t, 0);
        const std::size_t admitted = answer.Admitted;
        GateRefusal refusal = answer.Refusal;
        WaitCause cause{t.Path, {}, WhenWritable, false};
        std::string why;
        bool unflushed = false;
        std::size_t failed = t.Lines.size() - admitted;
        // The plan judged the file as it stood then: the lines go only into that file, or into
        // the one an earlier target of the plan made where none stood (a file named two ways).
        std::optional<FileIdentity> judged = answer.File;
        if (judged && !judged->Exists)
            if (const FileIdentity now = IdentityOf(t.Path);
                now.Exists && std::any_of(made.begin(), made.end(),
                                          [&](const FileIdentity& m) { return SameInode(m, now); }))
                judged = now;
        const FileIdentity* judgedFile = judged ? &*judged : nullptr;
        bool replaced = false;
        if (admitted > 0) {
            const uint64_t from =
                std::min(k < landedBytes.size() ? landedBytes[k] : 0, LinesBytes(t, admitted));
            if (admitted == t.Lines.size()) {
                failed += AppendTargetFrom(t, from, why, &unflushed, judgedFile, &replaced).size();
            } else {
                JournalTarget allowed = t;
                allowed.Lines.resize(admitted);
                if (allowed.Origins.size() > admitted) allowed.Origins.resize(admitted);
                failed +=
                    AppendTargetFrom(allowed, from, why, &unflushed, judgedFile, &replaced).size();
            }
        }
        if (judged && !judged->Exists && admitted > 0)
            if (const FileIdentity now = IdentityOf(t.Path); now.Exists) made.push_back(now);
        // What was put in its place is judged afresh, to say why its lines wait.
        bool refusedNow = false;
        if (replaced) {
            ForgetGateAnswers(); // what was judged in this step was another file
            const GateAnswer again = Judge(t, 0);
            refusedNow = again.Admitted < t.Lines.size();
            if (refusedNow) refusal = again.Refusal;
        }
        const bool refused = refusedNow || (failed > 0 && failed == t.Lines.size() - admitted);
        if (refused)
            cause = {t.Path, "refused: it is " + refusal.What, refusal.Lifts, true};
        else
            cause.Why = why;
        if (unflushed) cause.Lifts = WhenFlushed;
        std::erase(state_.Unflushed, t.Path);
        if (unflushed) state_.Unflushed.push_back(t.Path);
        CrashPoint("appended to " + t.Path);
        const std::size_t landed = t.Lines.size() - failed;
        NoteAppend(t.Path, failed > 0 && !refused && !unflushed, landed > 0);
        out.LandedOf.push_back(landed);
        out.LandedWaiting += std::min(landed, t.Taken);
        out.Changed = out.Changed || landed > 0 || t.Lines.size() > t.Taken;
        if (failed == 0) {
            CauseLifted(t.Path);
            continue;
        }
        ReportWaiting(cause, [&] {
            return std::pair{
                failed, FileLine{t.Path, t.Lines[landed],
                                 landed < t.Origins.size() ? t.Origins[landed] : LineOrigin{}}};
        });
        failures.push_back(Failure(t.Path, refused || unflushed, cause.Why));
    }
    return out;
}

void SaveQueue::ReportDeferred(const std::vector<FileLine>& deferred,
                               const std::vector<WaitCause>& causes,
                               std::vector<std::string>& failures) {
    // The lines of each file that cannot be written now wait without a try, in order.
    std::vector<std::string> paths;
    for (const FileLine& l : deferred)
        if (std::find(paths.begin(), paths.end(), l.Path) == paths.end()) paths.push_back(l.Path);
    for (const std::string& path : paths) {
        const auto first = std::find_if(deferred.begin(), deferred.end(),
                                        [&](const FileLine& l) { return l.Path == path; });
        // Said as the plan found it, which is why they wait.
        const auto planned = std::find_if(causes.begin(), causes.end(),
                                          [&](const WaitCause& c) { return c.Path == path; });
        WaitCause cause;
        if (planned != causes.end())
            cause = *planned;
        else
            CanAppendNow(path, first->Origin, cause);
        ReportWaiting(cause, [&] {
            const auto lines = std::count_if(deferred.begin(), deferred.end(),
                                             [&](const FileLine& l) { return l.Path == path; });
            return std::pair{static_cast<std::size_t>(lines), *first};
        });
        failures.push_back(Failure(path, cause.Refused, cause.Why));
    }
}

std::optional<std::vector<WaitingPiece>>
SaveQueue::KeptPieces(const std::vector<JournalTarget>& targets,
                      const std::vector<FileLine>& deferred,
                      const std::vector<std::size_t>& landedOf) const {
    // Should the waiting file not fit written anew, what it is to hold is made of runs of what
    // it holds: the lines that wait as they were, in the order they wait now.
    const std::vector<int64_t> places = FilePlaces();
    if (places.empty()) return std::nullopt;
    std::unordered_map<std::string_view, std::size_t> targetAt;
    for (std::size_t k = 0; k < targets.size(); ++k)
        targetAt.try_emplace(targets[k].Path, k);
    std::vector<WaitingPiece> pieces;
    const auto add = [&](int64_t place, const FileLine& l) {
        std::vector<WaitingPiece>& p = pieces;
        if (place < 0) {
            if (p.empty() || p.back().Lines.empty()) p.emplace_back();
            p.back().Lines.push_back(l);
        } else if (!p.empty() && p.back().Lines.empty() &&
                   p.back().From + p.back().Count == static_cast<uint64_t>(place)) {
            ++p.back().Count;
        } else {
            p.push_back({static_cast<uint64_t>(place), 1, {}});
        }
    };
    std::vector<std::vector<std::size_t>> taken(targets.size());
    for (std::size_t i = 0; i < state_.Lines.size(); ++i) {
        const auto t = targetAt.find(state_.Lines[i].Path);
        if (t == targetAt.end())
            add(places[i], state_.Lines[i]);
        else
            taken[t->second].push_back(i);
    }
    for (const FileLine& l : deferred)
        add(-1, l);
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const JournalTarget& t = targets[k];
        const std::size_t own = std::min(t.Taken, t.Lines.size());
        if (taken[k].size() != own + t.Behind) return std::nullopt;
        for (std::size_t i = landedOf[k]; i < t.Lines.size(); ++i) {
            if (i < own)
                add(places[taken[k][i]], state_.Lines[taken[k][i]]);
            else
                add(-1, {t.Path, t.Lines[i], i < t.Origins.size() ? t.Origins[i] : LineOrigin{}});
        }
        for (std::size_t i = own; i < taken[k].size(); ++i)
            add(places[taken[k][i]], state_.Lines[taken[k][i]]);
    }
    return pieces;
}

void SaveQueue::OrderWaiting(const std::vector<JournalTarget>& targets,
                             const std::vector<FileLine>& deferred, Appended&& appended) {
    // What waits: the lines of the files not tried, in their order, then the save's own lines
    // that were not tried, then what failed; as the journal expects to find it after a crash
    // (WaitingBeforeSave and WaitingBesideSave read it back in this order).
    std::unordered_map<std::string_view, std::size_t> targetAt;
    for (std::size_t k = 0; k < targets.size(); ++k)
        targetAt.try_emplace(targets[k].Path, k);
    const auto ofATarget = [&](const FileLine& l) { return targetAt.contains(l.Path); };
    state_.Kept = KeptPieces(targets, deferred, appended.LandedOf);
    // What failed of each target, and behind it the lines of its file it did not take.
    std::vector<FileLine> still;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const JournalTarget& t = targets[k];
        for (std::size_t i = appended.LandedOf[k]; i < t.Lines.size(); ++i)
            still.push_back(
                {t.Path, t.Lines[i], i < t.Origins.size() ? t.Origins[i] : LineOrigin{}});
        std::vector<FileLine> behind = BehindLines(t);
        still.insert(still.end(), std::make_move_iterator(behind.begin()),
                     std::make_move_iterator(behind.end()));
    }
    std::vector<FileLine>& lines = state_.Lines;
    // Lines the waiting file holds are gone: it is written anew, else it is added to.
    if (std::any_of(lines.begin(),
                    lines.begin() +
                        static_cast<std::ptrdiff_t>(std::min(state_.Stored, lines.size())),
                    ofATarget))
        state_.Stored = 0;
    std::erase_if(lines, ofATarget);
    lines.insert(lines.end(), deferred.begin(), deferred.end());
    lines.insert(lines.end(), std::make_move_iterator(still.begin()),
                 std::make_move_iterator(still.end()));
    state_.Changed = true;
    state_.CheckInvariants();
    if (appended.LandedWaiting > 0)
        Info(std::to_string(appended.LandedWaiting) + " waiting line(s) appended");
}

std::vector<int64_t> SaveQueue::FilePlaces() const {
    std::vector<int64_t> places;
    if (state_.Serial == 0) return places;
    if (state_.Kept) {
        for (const WaitingPiece& p : *state_.Kept) {
            if (p.Lines.empty())
                for (uint64_t i = 0; i < p.Count; ++i)
                    places.push_back(static_cast<int64_t>(p.From + i));
            else
                places.insert(places.end(), p.Lines.size(), -1);
        }
        if (places.size() != state_.Lines.size()) places.clear();
        return places;
    }
    if (state_.Stored == 0 || state_.Stored > state_.Lines.size()) return places;
    places.reserve(state_.Lines.size());
    for (std::size_t i = 0; i < state_.Lines.size(); ++i)
        places.push_back(i < state_.Stored ? static_cast<int64_t>(i) : -1);
    return places;
}

bool SaveQueue::AppendKept(std::string& why) {
    if (!state_.Kept || state_.Serial == 0) return false;
    // Only to the file as this run left it: read back, its lines with the pieces must give the
    // lines that wait.
    const std::string path = InBase(WaitingFileName);
    std::string text;
    std::vector<FileLine> lines;
    uint64_t serial = 0;
    std::size_t wholeEnd = 0;
    if (!ReadWholeFile(path, text) || !ParseWaiting(text, lines, serial, &wholeEnd) ||
        serial != state_.Serial || wholeEnd != text.size() ||
        !ApplyWaitingPieces(*state_.Kept, lines) || lines != state_.Lines)
        return false;
    return AppendWaiting(WaitingKeptBlock(*state_.Kept, state_.LastSerial + 1), why);
}

bool SaveQueue::AppendWaiting(const std::string& block, std::string& why) {
    const std::string path = InBase(WaitingFileName);
    if (std::string refused = WatchRefuses(path, false, block.size()); !refused.empty()) {
        why = std::move(refused);
        return false;
    }
    // Only to the file as the queue left it, a regular file, and never waiting on it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool done = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    for (std::size_t at = 0; done && at < block.size();) {
        const ssize_t n = ::write(fd, block.data() + at, block.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = std::strerror(errno);
            done = false;
            // What stands of the block is cut back: a later block must not follow a torn one.
            if (::ftruncate(fd, st.st_size) != 0) why += "; cut back failed too";
            break;
        }
        at += static_cast<std::size_t>(n);
    }
    // On the disk before the journal that counts on it goes.
    if (done && ::fdatasync(fd) != 0) {
        why = std::strerror(errno);
        done = false;
    }
    ::close(fd);
    if (done) WatchFlushed(path);
    return done;
}

bool SaveQueue::StoreWaiting() {
    if (!state_.Changed) return true;
    const std::string path = InBase(WaitingFileName);
    std::string why;
    const auto stored = [this] {
        state_.StoredAsNew();
        // Should it go without this queue removing it, its folder is flushed all the same.
        waitingRemovalOnDisk_ = false;
        return true;
    };
    if (state_.Lines.empty()) {
        // Its removal is on the disk before the journal that counts on it goes. Where none stood
        // the folder holds nothing new, unless a removal before (one whose flush failed, or one
        // of an earlier run) may not be on the disk yet.
        const bool removed = DeleteFile(path, why);
        if (removed) waitingRemovalOnDisk_ = false;
        if ((removed || !FileExists(path)) &&
            (waitingRemovalOnDisk_ || SyncFolder(FolderOf(path), why))) {
            waitingRemovalOnDisk_ = true;
            state_.FileRemoved();
            return true;
        }
    } else if (state_.Serial != 0 && state_.Stored > 0 && state_.Stored < state_.Lines.size() &&
               AppendWaiting(WaitingBlock(state_.Lines, state_.Stored, state_.LastSerial + 1),
                             why)) {
        return stored();
    } else if (RewriteStoreFile(path, WaitingText(state_.Lines, state_.LastSerial + 1), why,
                                !state_.StoreFailure.empty())) {
        return stored();
    } else if (std::string appendWhy; AppendKept(appendWhy)) {
        // A nearly full disk: the lines that landed are taken out by a block of their own.
        Warn("the waiting lines cannot be written anew to " + path + " (" + why +
             "); what changed is appended to it");
        return stored();
    }
    if (why != state_.StoreFailure)
        Error("cannot store the waiting lines in " + path + " (" + why +
              "); they are kept until it can be written");
    state_.StoreFailed(why);
    return false;
}

std::string SaveQueue::StoreHeldBy() const {
    if (!state_.Changed || state_.StoreFailure.empty()) return {};
    if (std::string inTheWay = FileInTheWay(basePath_, WaitingFileName); !inTheWay.empty())
        return inTheWay;
    const bool full = state_.StoreFailure.find(std::strerror(ENOSPC)) != std::string::npos ||
                      state_.StoreFailure.find(std::strerror(EDQUOT)) != std::string::npos;
    return std::string(WaitingFileName) + " cannot be written (" + state_.StoreFailure +
           "): " + (full ? "make room on its disk" : "make the working folder writable");
}

void SaveQueue::ShowStoreHeld() {
    const std::string held = StoreHeldBy();
    if (held.empty()) return;
    if (held != storeHeldSaid_) {
        storeHeldSaid_ = held;
        Error("the waiting lines that landed are still listed in " + InBase(WaitingFileName) +
              ": " + held + "; its journal stands and no picture is read until then");
    }
    ShowFailure("Status: Pictures wait: " + held);
}

bool SaveQueue::EndHeldStore() {
    if (!state_.StoreHolds) return true;
    if (!StoreWaiting()) {
        ShowStoreHeld();
        return false;
    }
    state_.StoreHoldLifted();
    storeHeldSaid_.clear();
    Info("the waiting lines are stored in " + InBase(WaitingFileName) + " again");
    Close();
    ShowWaiting();
    return true;
}

void SaveQueue::ShowWaiting() {
    if (!state_.Lines.empty()) ShowFailure("Status: " + WaitingStatus());
}

std::string SaveQueue::WaitingStatus() const {
    if (state_.Lines.empty()) return {};
    if (state_.Changed && !state_.StoreFailure.empty())
        return std::to_string(state_.Lines.size()) +
               " line(s) waiting, kept until the program ends: " + WaitingFileName +
               " cannot be written (" + state_.StoreFailure +
               "); they are stored once it can be (see debug.txt)";
    // The first line's file is the one the others wait behind.
    const FileLine& first = state_.Lines.front();
    const auto known = causes_.find(first.Path);
    const WaitCause* cause = known == causes_.end() ? nullptr : &known->second;
    const std::size_t others = causes_.size() - (cause ? std::size_t{1} : std::size_t{0});
    std::string text =
        std::to_string(state_.Lines.size()) + " line(s) waiting, nothing is lost: " +
        (first.Origin.Location.empty() ? std::string() : first.Origin.Location + "'s ") +
        "lines for " + first.Path;
    if (cause) text += " (" + cause->Why + ")";
    if (others > 0) text += " and lines for " + std::to_string(others) + " more file(s)";
    return text + "; " + (cause ? cause->Lifts : std::string(WhenWritable)) + " (see debug.txt)";
}

void SaveQueue::Settle() {
    // Settled by the profile just read: what the gate said of the one before holds no more.
    ForgetGateAnswers();
    if (!state_.Dropped()) return;
    RecoverJournal();
}

void SaveQueue::Readdress() {
    const LineGateFacts* facts = gate_.Facts();
    if (!facts || state_.JournalOpen) return;
    const std::string naming = facts->Naming();
    if (naming_ == naming) return;
    struct Moved {
        std::size_t At;
        FileLine Was;
    };
    std::vector<Moved> moved;
    // An older version's lines get their origin from the location that still names their file,
    // asked once for each file.
    std::unordered_map<std::string, std::optional<LineOrigin>> origins;
    for (std::size_t i = 0; i < state_.Lines.size(); ++i) {
        FileLine& l = state_.Lines[i];
        LineOrigin origin = l.Origin;
        if (origin.Location.empty()) {
            auto [known, isNew] = origins.try_emplace(l.Path);
            if (isNew) {
                LineOrigin found;
                if (facts->OriginOf(l.Path, found)) known->second = found;
            }
            if (known->second) origin = *known->second;
        }
        if (origin.Location.empty()) continue;
        std::string now = facts->FileOf(origin);
        if (now.empty()) now = l.Path;
        if (now == l.Path && origin == l.Origin) continue;
        moved.push_back({i, l});
        l.Path = std::move(now);
        l.Origin = origin;
    }
    if (!moved.empty()) {
        const bool changedBefore = state_.Changed;
        state_.Changed = true;
        const std::size_t storedBefore = state_.Stored;
        if (moved.front().At < state_.Stored) state_.Stored = 0;
        if (!StoreWaiting()) {
            // Addressed anew only once stored: what a crash leaves is what the journal expects.
            for (Moved& m : moved)
                state_.Lines[m.At] = std::move(m.Was);
            state_.Changed = changedBefore;
            state_.Stored = storedBefore;
            state_.CheckInvariants();
            return;
        }
        std::vector<std::pair<std::string, std::size_t>> to;
        std::unordered_map<std::string_view, std::size_t> toAt;
        for (const Moved& m : moved) {
            const std::string& path = state_.Lines[m.At].Path;
            // Only spelt anew (an older version's doubled "/"): the lines go where they went.
            if (SameFile(path, m.Was.Path)) continue;
            const auto [t, isNew] = toAt.try_emplace(path, to.size());
            if (isNew)
                to.emplace_back(path, 1);
            else
                ++to[t->second].second;
        }
        for (const auto& [path, n] : to)
            Info(std::to_string(n) + " waiting line(s) now go to " + path +
                 ", the file their location names now");
    }
    naming_ = naming;
}

bool SaveQueue::Flush() {
    const std::size_t failedBefore = appendFailed_.size();
    if (!FlushWaiting()) return false;
    // A line tried alone landed: room came, and the lines behind it go in the same step.
    if (appendFailed_.size() < failedBefore) return FlushWaiting();
    return true;
}

bool SaveQueue::FlushWaiting() {
    if (!EndHeldStore()) return false;
    if (!SettleHeldJournal()) return false;
    // A journal of its own would take the place of the one of a save that stands unfinished.
    if (state_.Lines.empty() || state_.JournalOpen) return true;
    Readdress();
    const std::size_t before = state_.Lines.size();
    JudgedPlan judged = PlanAndJudge({}, true);
    SavePlan& plan = judged.Plan;
    std::vector<WaitCause>& notNow = judged.NotNow;
    // A file that still cannot be written for the same reason is not reported again.
    std::erase_if(notNow, [&](const WaitCause& n) {
        const auto known = causes_.find(n.Path);
        return known != causes_.end() && known->second.Why == n.Why;
    });
    bool said = false;
    if (!notNow.empty()) {
        // Each file's lines are counted in one pass over them all, however many files wait.
        struct Count {
            std::size_t Lines = 0;
            const FileLine* First = nullptr;
        };
        std::unordered_map<std::string, Count> counts;
        for (const WaitCause& n : notNow)
            counts.try_emplace(n.Path);
        for (const FileLine& l : state_.Lines)
            if (const auto c = counts.find(l.Path); c != counts.end()) {
                if (c->second.Lines++ == 0) c->second.First = &l;
            }
        for (const WaitCause& cause : notNow) {
            const Count& c = counts.at(cause.Path);
            said = ReportWaiting(cause, [&] { return std::pair{c.Lines, *c.First}; }) || said;
        }
    }
    // A cause of waiting is shown once, as it is logged.
    if (said && plan.Targets.empty()) ShowWaiting();
    // Tried on every tick without a picture: while no file can be written nothing is written,
    // not even the journal.
    if (plan.Targets.empty()) return true;
    SaveJournal journal;
    journal.FinalPath = InBase(WaitingFileName);
    journal.FinalBefore = IdentityOf(journal.FinalPath);
    journal.Waiting.WaitingSerial = state_.Serial;
    journal.Waiting.Untouched = plan.Untouched;
    journal.Targets = std::move(plan.Targets);
    // Without a journal (a full disk) nothing is tried.
    if (!WriteJournal(journal, SaveQueueState::Owner::Flush, true)) return true;
    state_.Journal = std::move(journal);
    CrashPoint("journal written");
    std::vector<std::string> failures;
    AppendTargets(state_.Journal.Targets, judged.Answers, {}, failures);
    // The journal goes only once the waiting file no longer lists what landed: a start before
    // that would append it again.
    // Nor while lines it lists are written but not on the disk: they are settled from it.
    if (!state_.Unflushed.empty()) state_.HeldByFlush({});
    if (!StoreWaiting()) {
        state_.HeldByStore();
        ShowStoreHeld();
        return false;
    }
    if (state_.FlushHolds) {
        ShowFailure("Status: Pictures wait: " + UnflushedStatus());
        return false;
    }
    Close();
    if (state_.Lines.size() != before || said) ShowWaiting();
    return true;
}

bool SaveQueue::StartUp() {
    if (started_) return false;
    started_ = true;
    RemoveLeftoverTemporaries(basePath_);
    LoadWaiting();
    RecoverJournal();
    return true;
}

void SaveQueue::LoadWaiting() {
    const std::string path = InBase(WaitingFileName);
    if (!FileExists(path)) return;
    std::string text;
    std::vector<FileLine> lines;
    uint64_t serial = 0;
    std::size_t wholeEnd = 0;
    if (ReadWholeFile(path, text) && ParseWaiting(text, lines, serial, &wholeEnd)) {
        bool appendable = true;
        if (wholeEnd < text.size()) {
            // A block appended after the torn one would make the whole file unreadable.
            const std::string torn = std::to_string(text.size() - wholeEnd);
            if (::truncate(path.c_str(), static_cast<off_t>(wholeEnd)) == 0) {
                Warn(path + " ends in a block cut short by a crash; its " + torn +
                     " byte(s) are cut away");
            } else {
                Warn(path + " ends in a block cut short by a crash (" + torn +
                     " byte(s)) that cannot be cut away (" + std::strerror(errno) +
                     "); it is written anew before anything is added");
                appendable = false;
            }
        }
        state_.Loaded(std::move(lines), serial, appendable);
        Info(std::to_string(state_.Lines.size()) +
             " line(s) from an earlier run wait for their file");
        return;
    }
    SetAside(path, "the waiting lines cannot be read");
}
