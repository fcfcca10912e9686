// How a start settles the journal of a save that did not finish: whether the save went through,
// taking its lines back so that its picture is read again, or completing them.
#include "store/savequeue.h"

#include "store/storefiles.h"
#include "support/logger.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace {

// The journal's targets of one file: a file named two ways gets a target for each spelling,
// appended one after the other, so their lines follow each other from the first one's size
// before.
struct FileTargets {
    JournalTarget All;           // the first spelling and size before, every line in order
    std::vector<FileLine> Lines; // each line with the spelling and origin it was planned with
    std::vector<bool> Waited;    // whether the line is a waiting one its target took
};

std::vector<FileTargets> ByFile(const std::vector<JournalTarget>& targets) {
    std::vector<FileTargets> files;
    for (const JournalTarget& t : targets) {
        auto f = std::find_if(files.begin(), files.end(),
                              [&](const FileTargets& x) { return SameFile(x.All.Path, t.Path); });
        if (f == files.end()) {
            files.push_back({JournalTarget{t.Path, t.Before, {}, {}, 0}, {}, {}});
            f = files.end() - 1;
        }
        for (std::size_t i = 0; i < t.Lines.size(); ++i) {
            f->All.Lines.push_back(t.Lines[i]);
            f->Lines.push_back(
                {t.Path, t.Lines[i], i < t.Origins.size() ? t.Origins[i] : LineOrigin{}});
            f->Waited.push_back(i < t.Taken);
        }
    }
    return files;
}

} // namespace

bool SaveQueue::Obeyed(const std::string& path, const LineOrigin& origin,
                       std::size_t waiting) const {
    GateRefusal refusal;
    if (Admits(path, origin, refusal)) return true;
    Warn("recovery: the journal names " + path + ", which is " + refusal.What +
         ": it is left as it is" +
         (waiting == 0 ? std::string()
                       : "; its " + std::to_string(waiting) +
                             " line(s) wait, nothing is lost: " + refusal.Lifts));
    return false;
}

bool SaveQueue::WentThrough(const SaveJournal& j) const {
    if (!j.Marked || j.HistoryBefore.empty() || !checks_.HistoryReadingsAt)
        return !SameInode(IdentityOf(j.FinalPath), j.FinalBefore);
    // The history's rewrite is what ends the save: it went through when history.txt holds the
    // picture's reading of every location it was to take, however the file came there.
    for (const HistoryMark& m : j.HistoryBefore)
        if (checks_.HistoryReadingsAt(m.Location, j.PictureTime) <= m.ReadingsBefore) return false;
    return true;
}

void SaveQueue::Unreadable(const std::string& path, const std::string& text,
                           const std::string& why) {
    const std::string picture = JournalPicture(text);
    std::string no;
    const bool ours = !picture.empty() && FileExists(picture) && gate_.TakesPicture(picture, &no);
    if (!no.empty())
        Warn("recovery: the journal names the picture " + picture + ", which is " + no +
             ": it is left as it is");
    SetAside(path, "the journal of an unfinished save cannot be read (" + why + ")");
    if (ours) {
        // Read again, it would rise from readings the journal no longer gives back, and its
        // lines may stand already: neither is to be made up.
        SetAside(picture, "its save was interrupted and its journal cannot be read: its lines "
                          "may already stand");
        ShowFailure("Status: The save of " + picture +
                    " was interrupted; its lines may already stand, so it is set aside, not read "
                    "again (see debug.txt)");
        return;
    }
    Warn("recovery: " + (picture.empty() ? std::string("a save") : "the save of " + picture) +
         " was interrupted and its journal cannot be read: the lines of its picture may already "
         "stand");
    ShowFailure("Status: A save was interrupted and its journal cannot be read; the lines of its "
                "picture may already stand (see debug.txt)");
}

void SaveQueue::TakeBack(const SaveJournal& j) {
    std::vector<FileLine> before = WaitingBeforeSave(j);
    // What the journal says stands is looked for in the files, never taken on its word: a line
    // gone from its file since (cut back or rotated by hand) is written anew by the picture
    // read again.
    std::vector<StandingLines> standing;
    for (StandingLines s : j.Standing) {
        const std::size_t found = LinesStandingIn(s.Path, s.Lines);
        if (found < s.Lines.size())
            Warn("recovery: " + std::to_string(s.Lines.size() - found) +
                 " line(s) the journal says stand in " + s.Path +
                 " are not there; the picture read again writes them");
        s.Lines.resize(found);
        if (found > 0) standing.push_back(std::move(s));
    }
    for (const FileTargets& f : ByFile(j.Targets)) {
        const JournalTarget& t = f.All;
        std::string why;
        // Every line is judged by its own origin. A file the gate refuses for one of them is not
        // cut: what stands there is another writer's, or lines that cannot be told from one's.
        // Its waiting lines wait on as they did before the save.
        bool obeyed = f.Lines.empty() ? Obeyed(t.Path, LineOrigin{}, 0) : true;
        for (std::size_t i = 0; obeyed && i < f.Lines.size(); ++i)
            obeyed = Obeyed(t.Path, f.Lines[i].Origin, 0);
        const Landed landed = LandedOf(t);
        if (!landed.Known) {
            if (obeyed)
                Warn("recovery: " + t.Path +
                     " is gone or shorter than the journal left it; it is not cut back");
            continue;
        }
        std::size_t stand = landed.Followed;
        if (obeyed) {
            // What ends the file of the save's own is cut away; another writer's bytes are
            // never cut, wherever they stand.
            const bool created = !t.Before.Exists && landed.OwnEnd == 0;
            if (landed.OwnEnd < landed.Size || created) {
                if (CutBack(t, landed.OwnEnd, why))
                    state_.CutBack.push_back(t.Path);
                else
                    Error("recovery: cannot cut " + t.Path + " back: " + why);
            }
        } else {
            // Searched read only: what of the save landed there stands (a location's file
            // renamed since), and the picture read again does not write it to the file named
            // now.
            stand = WholeLines(t, landed.Bytes);
        }
        // Cut back, the file would lose what was written after these lines: they stay, the
        // waiting ones among them wait no more, and the picture read again leaves out its own.
        if (stand == 0) continue;
        Warn("recovery: " + t.Path + " holds " + std::to_string(stand) + " line(s) of the " +
             "unfinished save" + (obeyed ? " with something written after them" : "") +
             "; they stay and are not appended again");
        for (std::size_t i = 0; i < stand; ++i) {
            const FileLine& l = f.Lines[i];
            if (f.Waited[i]) {
                const auto w = std::find_if(before.begin(), before.end(), [&](const FileLine& b) {
                    return b.Path == l.Path && b.Line == l.Line;
                });
                if (w != before.end()) before.erase(w);
                continue;
            }
            auto s = std::find_if(standing.begin(), standing.end(),
                                  [&](const StandingLines& x) { return x.Path == l.Path; });
            if (s == standing.end()) s = standing.insert(standing.end(), {l.Path, {}});
            s->Lines.push_back(l.Line);
        }
    }
    state_.Replaced(std::move(before));
    StoreWaiting();
    state_.StandingPicture = j.Picture;
    state_.Standing = std::move(standing);
    if (hooks_.PutBackBases) hooks_.PutBackBases(j.BasesBefore, j.FinalPath);
    if (hooks_.ReadAgainWith && j.WithInputs) hooks_.ReadAgainWith(j.Picture, j.Inputs);
    Warn("recovery: the save of " + j.Picture +
         " did not finish; its lines are taken back and it is read again");
}

void SaveQueue::Complete(const SaveJournal& j) {
    std::vector<FileLine> still = WaitingBesideSave(j);
    // A line the journal says stands that its file no longer holds is not lost: it waits, and
    // goes to the file its location names.
    for (StandingLines s : j.Standing) {
        const std::size_t found = LinesStandingIn(s.Path, s.Lines);
        for (std::size_t i = found; i < s.Lines.size(); ++i)
            still.push_back({s.Path, s.Lines[i]});
        if (found < s.Lines.size())
            Warn("recovery: " + std::to_string(s.Lines.size() - found) +
                 " line(s) the journal says stand in " + s.Path + " are not there; they wait");
    }
    for (const FileTargets& f : ByFile(j.Targets)) {
        const JournalTarget& t = f.All;
        const auto wait = [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                still.push_back(f.Lines[i]);
        };
        std::string why;
        // Each line is judged by its own origin: nothing of a line the gate refuses, nor of one
        // after it, is written, and nothing of it is dropped; what of them stands in the file
        // (searched read only) stands once.
        GateRefusal refusal;
        std::size_t admitted = 0;
        while (admitted < f.Lines.size() && Admits(t.Path, f.Lines[admitted].Origin, refusal))
            ++admitted;
        if (f.Lines.empty() && !Obeyed(t.Path, LineOrigin{}, 0)) continue;
        const Landed landed = LandedOf(t);
        if (!landed.Known) {
            Warn("recovery: " + t.Path + " is gone or shorter than the journal left it; its " +
                 std::to_string(t.Lines.size()) + " line(s) wait to be appended");
            wait(0, f.Lines.size());
            continue;
        }
        const std::size_t standing = WholeLines(t, landed.Bytes);
        if (admitted < f.Lines.size())
            Obeyed(t.Path, f.Lines[admitted].Origin, f.Lines.size() - std::max(admitted, standing));
        bool unflushed = false;
        std::size_t failed = 0;
        if (admitted == f.Lines.size()) {
            failed = AppendTargetFrom(t, landed.Bytes, why, &unflushed).size();
        } else if (admitted > 0) {
            JournalTarget allowed = t;
            allowed.Lines.resize(admitted);
            failed = AppendTargetFrom(allowed, std::min(landed.Bytes, LinesBytes(t, admitted)), why,
                                      &unflushed)
                         .size();
        }
        if (unflushed) {
            Warn("recovery: " + t.Path + " " + why + "; its lines wait and the journal stays");
            // Under every spelling its lines wait with: a later try looks for them in the file
            // by that name, and appends what it does not find there.
            std::vector<std::string> spellings{t.Path};
            for (const FileLine& l : f.Lines)
                if (std::find(spellings.begin(), spellings.end(), l.Path) == spellings.end())
                    spellings.push_back(l.Path);
            for (const std::string& spelt : spellings) {
                state_.Unflushed.push_back(spelt);
                causes_[spelt] = {spelt, why, WhenFlushed, false};
            }
        }
        wait(admitted - failed, admitted);
        wait(std::max(admitted, unflushed ? admitted : standing), f.Lines.size());
    }
    // The file's lines that the journal did not list wait behind its own, as they did.
    for (const JournalTarget& t : j.Targets) {
        if (t.Behind == 0) continue;
        const auto last = std::find_if(still.rbegin(), still.rend(),
                                       [&](const FileLine& l) { return l.Path == t.Path; });
        std::vector<FileLine> behind = BehindLines(t);
        still.insert(last == still.rend() ? still.end() : last.base(),
                     std::make_move_iterator(behind.begin()),
                     std::make_move_iterator(behind.end()));
    }
    state_.Replaced(std::move(still));
    StoreWaiting();
    std::string why;
    if (!state_.Unflushed.empty()) {
        // The picture goes only once its lines are on the disk.
        state_.HeldByFlush(j.Picture);
    } else if (!j.Picture.empty() && FileExists(j.Picture)) {
        if (hooks_.RemoveSaved)
            hooks_.RemoveSaved(j.Picture);
        else if (!DeleteFile(j.Picture, why))
            SetAside(j.Picture, "cannot delete it after its save: " + why);
    }
    Warn("recovery: a save" + (j.Picture.empty() ? std::string() : " of " + j.Picture) +
         " did not finish; its lines are completed");
}

void SaveQueue::RecoverJournal() {
    const std::string path = InBase(JournalFileName);
    if (!FileExists(path)) return;
    std::string text, why;
    SaveJournal j;
    switch (ReadJournalFile(path, text, why)) {
    case JournalRead::Missing:
        return;
    case JournalRead::Read:
        if (ParseJournal(text, j)) break;
        Unreadable(path, text, "it is damaged");
        return;
    case JournalRead::Unreadable:
    case JournalRead::TooLarge:
        Warn(path + " cannot be read: " + why);
        Unreadable(path, {}, why);
        return;
    }
    if (!state_.Recovering()) return;
    state_.Unflushed.clear();
    state_.LastSerial = std::max(state_.LastSerial, j.Waiting.WaitingSerial);
    // Only a picture of the input folder is the program's to read again or to remove.
    if (std::string no; !j.Picture.empty() && !gate_.TakesPicture(j.Picture, &no)) {
        Warn("recovery: the journal names the picture " + j.Picture + ", which is " + no +
             ": it is left as it is");
        j.Picture.clear();
    }
    state_.Journal = j;
    if (!j.Picture.empty() && FileExists(j.Picture) && !WentThrough(j))
        // Nothing of the save is kept: the picture is read again, and writes it all once.
        TakeBack(j);
    else
        Complete(j); // the save went through, or its readings are gone
    if (state_.Changed) {
        // The waiting file still lists lines that have landed: the journal that tells which
        // stands until it can be written.
        state_.HeldByStore();
        ShowStoreHeld();
        return;
    }
    Close();
    ShowWaiting();
}

std::vector<FileLine> SaveQueue::WaitingBeforeSave(const SaveJournal& j) const {
    if (j.Waiting.Complete) return j.Waiting.Before;
    // Not stored since the journal was written: the waiting lines are as they stood.
    if (!state_.Changed && state_.Serial == j.Waiting.WaitingSerial) return state_.Lines;
    std::vector<FileLine> before(
        state_.Lines.begin(),
        state_.Lines.begin() +
            static_cast<std::ptrdiff_t>(std::min<uint64_t>(
                j.Waiting.Untouched, static_cast<uint64_t>(state_.Lines.size()))));
    for (const JournalTarget& t : j.Targets) {
        for (std::size_t i = 0; i < t.Taken && i < t.Lines.size(); ++i)
            before.push_back(
                {t.Path, t.Lines[i], i < t.Origins.size() ? t.Origins[i] : LineOrigin{}});
        std::vector<FileLine> behind = BehindLines(t);
        before.insert(before.end(), behind.begin(), behind.end());
    }
    return before;
}

std::vector<FileLine> SaveQueue::WaitingBesideSave(const SaveJournal& j) const {
    if (j.Waiting.Complete) return {};
    std::vector<FileLine> beside;
    for (const FileLine& l : state_.Lines)
        if (std::none_of(j.Targets.begin(), j.Targets.end(),
                         [&](const JournalTarget& t) { return t.Path == l.Path; }))
            beside.push_back(l);
    // The save's own lines that waited without a try are in the waiting file once it is stored.
    if (!state_.Changed && state_.Serial == j.Waiting.WaitingSerial)
        beside.insert(beside.end(), j.Waiting.Deferred.begin(), j.Waiting.Deferred.end());
    return beside;
}
