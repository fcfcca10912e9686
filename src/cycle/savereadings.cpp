// Saving the results of a picture: observation lines, archives, the picture
// copy, the profile and the history.
#include "cycle/readingcycle.h"

#include "cycle/observationfiles.h"
#include "cycle/sharednames.h"
#include "model/historyfile.h"
#include "model/jpegio.h"
#include "model/locationname.h"
#include "model/profilewrite.h"
#include "store/storefiles.h"
#include "support/atomicfile.h"
#include "support/logger.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MaxLineLength = 255;

// What a save that could not write its results failed on: with the profile written, the history.
std::string UnwrittenFile(SaveInProgress::Step at) {
    return at == SaveInProgress::Step::ProfileWritten ? HistoryFileName : "the profile";
}

} // namespace

void ReadingCycle::SaveOSMReadings() {
    if (!queue_.Started()) StartUp();
    // Saved once, whatever fails below: saving again would write twice what did land. With
    // SaveSource the picture stays and is read again anyway. A picture scanned while held is
    // still in the input folder: it goes when this save has ended.
    const SaveInProgress::Start save =
        save_.BeginSave(OSMRoot.SaveSource ? std::string() : FileName);
    // One save stands between its journal and its end: a second would journal and append its
    // lines again.
    if (save.Refused) return;
    const bool held = save.Held;
    const std::string& picture = save.Picture;
    // Each file stands on its own: one that cannot be written is reported, and
    // the others are still written, so as much of the picture's results as can
    // be kept is kept. A line that cannot be appended waits for its file.
    std::vector<std::string> failures;
    std::vector<FileLine> fresh;
    std::vector<uint8_t> built;
    for (int L = 1; L <= OSMRoot.LocationsCnt; ++L) {
        try {
            const uint8_t l = static_cast<uint8_t>(L);
            const std::string obsFile = ObservationFilePath(basePath_, l, Readings.RDate);
            for (const std::string& token : SharedNameTokens(l))
                if (unknownInputs_.insert("shared name\n" + token).second)
                    Warn("SaveOSMReadings(); location " + OSMRoot.OSMLocations[L].Name.str() +
                         ": the output token " + SharedNameText(token) + "; it prints nothing");
            std::string line = ConvertOutputOSM(l);
            if (line.size() > MaxLineLength) line.resize(MaxLineLength);
            // Each line keeps where it was made, so that while it waits it can follow its
            // location's output file name.
            const std::string where = OSMRoot.OSMLocations[L].Name.str();
            fresh.push_back({obsFile, line, {where, Readings.RDate, false}});
            fresh.push_back({ArchiveFilePath(basePath_, l, Readings.RDate),
                             line,
                             {where, Readings.RDate, true}});
            built.push_back(l);
        } catch (const std::exception& e) {
            Error("SaveOSMReadings(); location " + std::to_string(L) + " not saved: " + e.what());
            failures.push_back("location " + std::to_string(L));
        }
    }

    std::string why;
    // Once the journal stands, a start settles the save from it.
    if (!queue_.Begin(
            picture, InBase(OSMRoot.UseHistory ? HistoryFileName : ProfileFileName), fresh,
            BasesBeforeThePicture(), why,
            {Readings.RDate, OSMRoot.UseHistory ? built : std::vector<uint8_t>{}},
            [&] { save_.JournalWritten(save); }, save.Inputs.value_or(ReadingInputs{CurrentSky}))) {
        // Nothing of the picture is stored: it stays and is read again at the next step, from
        // the last readings it rose from and with the sky condition it counted down.
        RestoreDifferentialBases();
        save_.JournalNotWritten(save);
        ShowSaveWaits("the journal " + InBase(JournalFileName) + " cannot be written (" + why +
                      ")");
        return;
    }
    bool stored = true;
    std::string keptNow;
    // Files whose lines wait: the queue's waiting text tells them, with why and what lifts it.
    std::vector<std::string> waitingFiles;
    try {
        // Pushed once the save can go ahead, each before its location's lines are appended.
        save_.HistoryTaken.clear();
        if (OSMRoot.UseHistory)
            for (uint8_t l : built) {
                LoadHistoryFromReadings(l);
                save_.HistoryTaken.push_back(l);
            }
        stored = queue_.AppendLines(waitingFiles);
        save_.LinesAppended();
        // A damaged file that no copy could be made of is rewritten once there is room for it.
        keptNow = RetryCopiesOfDamagedFiles(OSMRoot, basePath_);
        SaveCopyAndProfile(failures);
    } catch (const std::exception&) {
        // The journal names the picture and its lines may have landed: read again, the picture
        // would stand twice. It goes with the journal, as the picture a step has just scanned
        // goes after a failed save.
        save_.EndedByError();
        if (held) RemovePicture(picture);
        throw;
    }
    if (!stored || save_.At() != SaveInProgress::Step::ResultsWritten) {
        // The picture's lines stand (or wait), its readings are in the live tree, but the
        // profile, the history or the waiting lines are not stored: the picture and the journal
        // stay until they are, and a start before that reads the picture again. Lines written
        // but not flushed hold it the same way: they may not be on the disk.
        if (const std::string unflushed = queue_.UnflushedStatus(); !unflushed.empty())
            ShowSaveHeldBy(unflushed);
        else if (const std::string block = WhatHoldsTheSave(); !block.empty())
            ShowSaveHeldBy(block);
        else
            ShowSaveWaits(SaveFailureText(failures));
        return;
    }
    save_.Stored();
    SaveWaitsNoMore();
    // Without a picture to remove, the save ends here; the cycle removes the picture it has
    // just scanned itself, after showing it.
    if (held)
        RemovePicture(picture);
    else if (picture.empty())
        queue_.Close();

    if (!failures.empty() || !waitingFiles.empty())
        ShowFailure("Status: " + SaveFailureText(failures) +
                    (keptNow.empty() ? std::string() : "; " + keptNow));
    else if (!keptNow.empty())
        ShowFailure("Status: " + keptNow);
    else
        queue_.ShowWaiting();
}

std::string ReadingCycle::SaveFailureText(const std::vector<std::string>& failures) const {
    // Lines that wait are told as such, with why and what lifts it: nothing of them is lost.
    const std::string waiting = queue_.WaitingStatus();
    if (failures.empty())
        return waiting.empty() ? std::string("Save failed for the waiting lines (see debug.txt)")
                               : waiting;
    std::string what = failures.front();
    if (failures.size() > 1) what += " and " + std::to_string(failures.size() - 1) + " more";
    return "Save failed for " + what + " (see debug.txt)" +
           (waiting.empty() ? std::string() : "; " + waiting);
}

void ReadingCycle::ShowSaveWaits(const std::string& cause) {
    const std::string folder = fs::absolute(fs::path(basePath_)).lexically_normal().string();
    if (save_.NoteWaitFor(cause))
        Error("SaveOSMReadings(); " + cause + "; the picture stays in the input folder until " +
              folder + " can be written");
    ShowFailure("Status: " + cause + "; the picture waits until " + folder + " can be written");
}

std::string ReadingCycle::WhatHoldsTheSave() const {
    const char* name = nullptr;
    if (save_.At() == SaveInProgress::Step::LinesAppended)
        name = ProfileFileName;
    else if (save_.At() == SaveInProgress::Step::ProfileWritten && OSMRoot.UseHistory)
        name = HistoryFileName;
    if (!name) return {};
    if (std::string inTheWay = FileInTheWay(basePath_, name); !inTheWay.empty()) return inTheWay;
    const std::string path = InBase(name);
    // One kept for want of a copy is tried again at every step, as the disk may have room now.
    if (IsKeptFromRewrite(path) && !IsKeptForWantOfCopy(path))
        return std::string(name) + " could not be read at the start: make it readable and Reload";
    return {};
}

void ReadingCycle::ShowSaveHeldBy(const std::string& block) {
    if (save_.NoteWaitFor(block))
        Error("SaveOSMReadings(); the picture's save waits: " + block +
              "; the picture stays in the input folder until then");
    ShowFailure("Status: The picture's save waits: " + block);
}

void ReadingCycle::SaveWaitsNoMore() {
    if (save_.WaitsNoMore()) Info("SaveOSMReadings(); the picture's results are stored again");
}

ReadingCycle::UnfinishedSave ReadingCycle::FinishUnfinishedSave() {
    // Released with the tree, it is settled once a profile is read again.
    if (save_.At() == SaveInProgress::Step::Released) return UnfinishedSave::Waits;
    if (!save_.Unfinished()) return UnfinishedSave::NothingWaits;
    const bool stored = queue_.RetryWaiting();
    std::vector<std::string> failures;
    // Written once: the journal tells a finished save by the history being another file than
    // before it, which a second rewrite could make the same file number again. A file that holds
    // the save for a reason the user must mend is not tried while that reason stands: each try
    // would rewrite the profile and log its failure again.
    std::string keptNow;
    const SaveInProgress::Step before = save_.At();
    const std::string block = WhatHoldsTheSave();
    if (block.empty() && save_.At() == SaveInProgress::Step::LinesAppended) {
        // A damaged file kept for want of a copy would refuse the rewrite for good.
        keptNow = RetryCopiesOfDamagedFiles(OSMRoot, basePath_);
        if (WriteOSMProfile(OSMRoot, basePath_, [this] { save_.ProfileWritten(); }))
            save_.ResultsWritten();
    } else if (block.empty() && save_.At() == SaveInProgress::Step::ProfileWritten) {
        keptNow = RetryCopiesOfDamagedFiles(OSMRoot, basePath_);
        if (WriteOSMHistory(OSMRoot, basePath_)) save_.ResultsWritten();
    }
    const bool written = save_.At() == SaveInProgress::Step::ResultsWritten;
    if (!written) failures.push_back(UnwrittenFile(save_.At()));
    if (!written) {
        if (const std::string now = WhatHoldsTheSave(); !now.empty()) {
            ShowSaveHeldBy(now);
            return UnfinishedSave::Waits;
        }
    }
    if (const std::string unflushed = queue_.UnflushedStatus(); !unflushed.empty()) {
        ShowSaveHeldBy(unflushed);
        return UnfinishedSave::Waits;
    }
    if (!stored || !written) {
        // The same save waits for the same files: said once, and again when the profile is
        // written now and only the history is not.
        ShowSaveWaits(save_.WaitsFor().empty() || save_.At() != before ? SaveFailureText(failures)
                                                                       : save_.WaitsFor());
        return UnfinishedSave::Waits;
    }
    save_.Stored();
    SaveWaitsNoMore();
    RemovePicture(save_.Picture());
    if (!keptNow.empty()) ShowFailure("Status: " + keptNow);
    // The step that finishes it ends with it: what the status line says of it stays in view,
    // and the next picture is read at the next step.
    return UnfinishedSave::FinishedNow;
}

void ReadingCycle::SaveCopyAndProfile(std::vector<std::string>& failures) {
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
        // A copy never takes the place of a file a location appends its lines to, as the gate
        // of those lines knows them.
        LineGate gate;
        gate.SetFacts(&gateFacts_);
        JpegResult r;
        const LineGate::LocationFile taken = gate.LocationFileAt(copy, Readings.RDate);
        if (taken == LineGate::LocationFile::Observation)
            r.Error = "it would take the place of a location's observation file";
        else if (taken == LineGate::LocationFile::Archive)
            r.Error = "it would take the place of a location's monthly archive";
        else
            r = SaveJpegFile(Jpg, copy);
        if (!r) {
            Error("SaveOSMReadings(); cannot save the picture copy " + copy + ": " + r.Error);
            failures.push_back(copy);
        }
    }

    CrashPoint("copy saved");
    const bool written = WriteOSMProfile(OSMRoot, basePath_, [this] {
        save_.ProfileWritten();
        CrashPoint("profile rewritten");
    });
    if (written)
        save_.ResultsWritten();
    else
        failures.push_back(UnwrittenFile(save_.At()));
    CrashPoint("history rewritten");
}

void ReadingCycle::CrashPoint(const std::string& step) {
    if (crashPoint_) crashPoint_(step);
}
