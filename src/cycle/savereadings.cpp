// Saving the results of a picture: observation lines, archives, the picture
// copy, the profile and the history.
#include "cycle/readingcycle.h"

#include "cycle/cyclefiles.h"
#include "model/historyfile.h"
#include "model/jpegio.h"
#include "model/locationname.h"
#include "model/profilewrite.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/zefdatetime.h"

#include <algorithm>
#include <exception>

namespace {

constexpr std::size_t MaxLineLength = 255;

} // namespace

void ReadingCycle::SaveOSMReadings() {
    StartUp();
    // Saved once, whatever fails below: saving again would write twice what did land.
    heldScanWaiting_ = false;
    // Each file stands on its own: one that cannot be written is reported, and
    // the others are still written, so as much of the picture's results as can
    // be kept is kept. A line that cannot be appended waits for its file.
    std::vector<std::string> failures;
    std::vector<FileLine> fresh;
    for (int L = 1; L <= OSMRoot.LocationsCnt; ++L) {
        try {
            const uint8_t l = static_cast<uint8_t>(L);
            const OSMLocationType& loc = OSMRoot.OSMLocations[L];
            const std::string obsFile =
                InFolder(OSMRoot.OutputPath) + "/" + Convert(loc.OutputFileName);
            std::string line = ConvertOutputOSM(l);
            if (line.size() > MaxLineLength) line.resize(MaxLineLength);
            if (OSMRoot.UseHistory) LoadHistoryFromReadings(l);
            const std::string month = PDtoC(Readings.RDate).substr(0, 7);
            fresh.emplace_back(obsFile, line);
            fresh.emplace_back(
                InBase(LocationFileName(loc.Name) + "-Observations_" + month + ".txt"), line);
        } catch (const std::exception& e) {
            Error("SaveOSMReadings(); location " + std::to_string(L) + " not saved: " + e.what());
            failures.push_back("location " + std::to_string(L));
        }
    }

    SaveJournal journal;
    // With SaveSource the picture stays and is read again anyway.
    journal.Picture = OSMRoot.SaveSource ? std::string() : FileName;
    journal.FinalPath = BaseFile(OSMRoot.UseHistory ? HistoryFileName : ProfileFileName);
    journal.FinalBefore = IdentityOf(journal.FinalPath);
    journal.WaitingBefore = waiting_;
    journal.Targets = PlanTargets(waiting_, fresh);
    WriteJournal(journal, false);
    CrashPoint("journal written");
    AppendTargets(journal, failures, false);
    StoreWaiting();
    CrashPoint("waiting lines stored");

    const OSMLocationType& first = OSMRoot.OSMLocations[1];
    std::string kind;
    if (BadGlobal && OSMRoot.SaveBad)
        kind = "_Reject-";
    else if (OSMRoot.SaveGood && ECGlobal && first.ShowEC)
        kind = "_EC-";
    else if (OSMRoot.SaveGood)
        kind = "_Good-";
    if (!kind.empty()) {
        const std::string copy =
            InBase(LocationFileName(first.Name) + kind + ShDToC(Readings.RDate) + "_" +
                   ShTToC(Readings.RDate) + ".jpg");
        const JpegResult r = SaveJpegFile(Jpg, copy);
        if (!r) {
            Error("SaveOSMReadings(); cannot save the picture copy " + copy + ": " + r.Error);
            failures.push_back(copy);
        }
    }

    CrashPoint("copy saved");
    if (!WriteOSMProfile(OSMRoot, basePath_, [this] { CrashPoint("profile rewritten"); }))
        failures.push_back("the profile");
    CrashPoint("history rewritten");
    // Without a picture to remove, the save ends here.
    if (journal.Picture.empty()) RemoveJournal();

    if (!failures.empty()) {
        std::string what = failures.front();
        if (failures.size() > 1) what += " and " + std::to_string(failures.size() - 1) + " more";
        ShowFailure("Status: Save failed for " + what + " (see debug.txt)" +
                    (waiting_.empty()
                         ? std::string()
                         : "; " + std::to_string(waiting_.size()) + " line(s) waiting"));
    } else {
        ShowWaiting();
    }
}

// ---------------------------------------------------------------- journal and waiting lines

void ReadingCycle::CrashPoint(const std::string& step) {
    if (crashPoint_) crashPoint_(step);
}

std::string ReadingCycle::BaseFile(const std::string& name) const {
    return InBase(name);
}

bool ReadingCycle::WriteJournal(const SaveJournal& journal, bool quiet) {
    std::string why;
    journalOpen_ = WriteFileAtomic(BaseFile(JournalFileName), JournalText(journal), &why);
    if (!journalOpen_ && !quiet)
        Error("SaveOSMReadings(); no journal (" + why +
              "): a crash during this save could write its lines twice");
    return journalOpen_;
}

void ReadingCycle::RemoveJournal() {
    if (!journalOpen_) return;
    journalOpen_ = false;
    std::string why;
    if (!DeleteFile(BaseFile(JournalFileName), why) && FileExists(BaseFile(JournalFileName)))
        Error("cannot remove the journal " + BaseFile(JournalFileName) + ": " + why +
              "; at the next start it is taken as a save that did not finish");
}

void ReadingCycle::AppendTargets(const SaveJournal& journal, std::vector<std::string>& failures,
                                 bool quiet) {
    std::vector<FileLine> still;
    for (const JournalTarget& t : journal.Targets) {
        std::string why;
        const std::vector<std::string> failed = AppendTargetFrom(t, 0, why);
        CrashPoint("appended to " + t.Path);
        if (failed.empty()) continue;
        (quiet ? Debug : Error)(
            "cannot append to " + t.Path + " (" + why + "); " + std::to_string(failed.size()) +
            " line(s) wait until it can be written, the first: " + failed.front());
        failures.push_back(t.Path);
        for (const std::string& line : failed)
            still.emplace_back(t.Path, line);
    }
    const std::size_t before = waiting_.size();
    waiting_ = std::move(still);
    if (before > 0 && waiting_.size() < before)
        Info(std::to_string(before - std::min(before, waiting_.size())) +
             " waiting line(s) appended");
}

void ReadingCycle::StoreWaiting() {
    const std::string path = BaseFile(WaitingFileName);
    const std::string text = waiting_.empty() ? std::string() : WaitingText(waiting_);
    if (text == storedWaiting_) return;
    std::string why;
    if (text.empty()) {
        if (DeleteFile(path, why) || !FileExists(path)) {
            storedWaiting_.clear();
            return;
        }
    } else if (WriteFileAtomic(path, text, &why)) {
        storedWaiting_ = text;
        return;
    }
    Error("cannot store the waiting lines in " + path + " (" + why +
          "); they are kept until the program ends");
}

void ReadingCycle::ShowWaiting() {
    if (!waiting_.empty())
        ShowFailure("Status: " + std::to_string(waiting_.size()) +
                    " line(s) waiting for their file (see debug.txt)");
}

void ReadingCycle::FlushWaiting() {
    SaveJournal journal;
    journal.FinalPath = BaseFile(WaitingFileName);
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
    RemoveJournal();
    if (waiting_.size() != before) ShowWaiting();
}

void ReadingCycle::StartUp() {
    if (started_) return;
    started_ = true;
    RemoveLeftoverTemporaries(basePath_);
    LoadWaiting();
    RecoverJournal();
}

void ReadingCycle::LoadWaiting() {
    const std::string path = BaseFile(WaitingFileName);
    if (!FileExists(path)) return;
    std::string text;
    std::vector<FileLine> lines;
    if (ReadWholeFile(path, text) && ParseWaiting(text, lines)) {
        waiting_ = std::move(lines);
        storedWaiting_ = text;
        Info(std::to_string(waiting_.size()) + " line(s) from an earlier run wait for their file");
        return;
    }
    SetAside(path, "the waiting lines cannot be read");
}

void ReadingCycle::RecoverJournal() {
    const std::string path = BaseFile(JournalFileName);
    if (!FileExists(path)) return;
    std::string text;
    SaveJournal j;
    if (!ReadWholeFile(path, text) || !ParseJournal(text, j)) {
        SetAside(path, "the journal of an unfinished save cannot be read");
        return;
    }
    journalOpen_ = true;
    const bool finished = !SameFile(IdentityOf(j.FinalPath), j.FinalBefore);
    const bool readAgain = !j.Picture.empty() && FileExists(j.Picture) && !finished;
    if (readAgain) {
        // Nothing of the save is kept: the picture is read again, and writes it all once.
        for (const JournalTarget& t : j.Targets) {
            const int64_t landed = LandedBytes(t);
            std::string why;
            if (landed < 0)
                Warn("recovery: " + t.Path + " is not as the journal left it; it is not cut back");
            else if ((landed > 0 || (!t.Before.Exists && FileExists(t.Path))) && !CutBack(t, why))
                Error("recovery: cannot cut " + t.Path + " back: " + why);
        }
        waiting_ = j.WaitingBefore;
        StoreWaiting();
        Warn("recovery: the save of " + j.Picture +
             " did not finish; its lines are taken back and it is read again");
    } else {
        // The save went through, or its readings are gone: its lines are completed.
        std::vector<FileLine> still;
        for (const JournalTarget& t : j.Targets) {
            const int64_t landed = LandedBytes(t);
            if (landed < 0) {
                Warn("recovery: " + t.Path + " is not as the journal left it; its " +
                     std::to_string(t.Lines.size()) + " line(s) wait to be appended");
                for (const std::string& line : t.Lines)
                    still.emplace_back(t.Path, line);
                continue;
            }
            std::string why;
            for (const std::string& line : AppendTargetFrom(t, static_cast<uint64_t>(landed), why))
                still.emplace_back(t.Path, line);
        }
        waiting_ = std::move(still);
        StoreWaiting();
        std::string why;
        if (!j.Picture.empty() && FileExists(j.Picture) && !DeleteFile(j.Picture, why))
            SetAside(j.Picture, "cannot delete it after its save: " + why);
        Warn("recovery: a save" + (j.Picture.empty() ? std::string() : " of " + j.Picture) +
             " did not finish; its lines are completed");
    }
    RemoveJournal();
    ShowWaiting();
}
