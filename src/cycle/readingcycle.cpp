#include "cycle/readingcycle.h"

#include "cycle/lineorigins.h"
#include "cycle/picturename.h"
#include "cycle/skyentry.h"
#include "model/handentries.h"
#include "model/jpegio.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "model/zqmutils.h"
#include "store/storefiles.h"
#include "support/joinpath.h"
#include "support/logger.h"
#include "support/zefdatetime.h"
#include "support/zefstring.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

} // namespace

void SleepOneSecond() {
    std::this_thread::sleep_for(std::chrono::seconds(1));
}

ReadingCycle::ReadingCycle(CycleWindow& window, LocalClockFn clock, PauseFn pause,
                           std::string basePath)
    : window_(window), clock_(clock ? std::move(clock) : LocalClockFn(SystemLocalNow)),
      basePath_(std::move(basePath)),
      queue_(basePath_,
             {[this](const std::string& path, const std::string& why) { SetAside(path, why); },
              [this](const std::string& text) { ShowFailure(text); },
              [this](const std::string& step) { CrashPoint(step); },
              [this](const std::string& path) {
                  pickup_.RemoveSaved(path, "its save");
                  // Its sky file goes with it, as it would have at the end of its save.
                  if (const NameTime t = ReadingTimeOfName(path); t.Readable)
                      RemoveSkyFile(SkyFileOf(t.Seconds));
              },
              [this](const std::vector<DifferentialLast>& bases, const std::string& finalPath) {
                  PutBackUnsavedBases(bases, finalPath);
              },
              [this](const std::string& picture, const ReadingInputs& inputs) {
                  save_.TakenBack(picture, inputs);
              }}),
      // Waiting lines follow their location's output file name.
      gateFacts_(basePath_,
                 [this] {
                     const LocalDateTime now = clock_();
                     const int64_t today =
                         PAbsDate(static_cast<uint16_t>(now.Year), static_cast<uint16_t>(now.Month),
                                  static_cast<uint16_t>(now.Day)) +
                         PackSeconds(0, now.Hour, now.Minute, now.Second);
                     return std::max(today, Readings.RDate);
                 }),
      pickup_(window, std::move(pause), [this](const std::string& text) { ShowFailure(text); }) {
    pickup_.SetSavedPicturesFile(InBase(SavedPicturesFileName));
    queue_.SetRecoveryChecks(JournalChecks());
    queue_.SetGate(&gateFacts_);
}

void ReadingCycle::SetBasePath(std::string basePath) {
    basePath_ = std::move(basePath);
    queue_.SetBasePath(basePath_);
    pickup_.SetSavedPicturesFile(InBase(SavedPicturesFileName));
}

void ReadingCycle::SetFileClock(FileClockFn fileClock) {
    pickup_.SetFileClock(std::move(fileClock));
}

void ReadingCycle::SetSteadyClock(SteadyClockFn steadyClock) {
    pickup_.SetSteadyClock(std::move(steadyClock));
}

void ReadingCycle::SetInputFolderChanges(PicturePickup::FolderChanges changes) {
    pickup_.SetFolderChanges(std::move(changes));
}

std::string ReadingCycle::InBase(const std::string& path) const {
    return InBaseFolder(basePath_, path);
}

std::string ReadingCycle::InFolder(const std::string& folder) const {
    return FolderInBase(basePath_, folder);
}

std::string ReadingCycle::InputFile(const std::string& name) const {
    return JoinPath(InFolder(OSMRoot.InputPath), name);
}

void ReadingCycle::ShowFailure(const std::string& text) {
    if (note_.empty()) underNote_ = window_.StatusText();
    note_ = text;
    window_.SetStatusText(text);
}

void ReadingCycle::SetAside(const std::string& path, const std::string& why) {
    pickup_.SetAside(path, why);
}

// ---------------------------------------------------------------- the tick

void ReadingCycle::Timer1Timer() {
    if (ended_) return;
    const LogBatch oneWrite;
    window_.SetHistoryButtonShown(OSMRoot.UseHistory);

    const LocalDateTime now = clock_();
    const std::string date =
        std::to_string(now.Year) + "-" + TwoDigits(now.Month) + "-" + TwoDigits(now.Day);
    const std::string hhmm = TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute);
    const std::string hhmmss = hhmm + ":" + TwoDigits(now.Second);
    window_.SetClockText(date + " @ " + hhmm);

    if (hhmmss == LastTimerCheck) return;
    // Today's counters start afresh once, when the day changes, and before the step: the
    // pictures of the day's first minute are the new day's.
    if (!statsDay_.empty() && date != statsDay_)
        for (RunStatsType& s : MasterStats)
            InitSingleStats(s.TodayStats);
    statsDay_ = date;
    if (!Hold) {
        Debug("Checking OSM Data at " + hhmmss);
        CheckOSMData();
        if (ended_) return;
    }
    if (window_.CycleBoxTicked()) {
        ++LocNo;
        if (LocNo > OSMRoot.LocationsCnt) LocNo = 1;
        window_.AssignOSMReadings();
    }
    LastTimerCheck = hhmmss;
}

// ---------------------------------------------------------------- one step

bool ReadingCycle::StartUp() {
    try {
        return queue_.StartUp();
    } catch (const std::exception& e) {
        Error(std::string("StartUp(); what the last run left of a save is not settled: ") +
              e.what());
        ShowFailure(std::string("Status: Unfinished save not settled: ") + e.what());
    }
    return true;
}

bool ReadingCycle::CheckOSMData() {
    if (ended_) return false;
    // The gate asks about the same few files and folders for every line: within the step they
    // are resolved once, and afresh in the next one, so what changed between two pictures
    // counts.
    gateFacts_.BeginStep();
    const struct StepEnd {
        const ProfileLineFacts& Facts;
        ~StepEnd() { Facts.EndStep(); }
    } stepEnd{gateFacts_};
    // Within the step the profile stays as it is: the gate's answers are kept until it ends.
    struct Step {
        SaveQueue& Queue;
        explicit Step(SaveQueue& queue) : Queue(queue) { Queue.BeginStep(); }
        ~Step() { Queue.EndStep(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
    } step(queue_);
    // A step takes the place of the picture scanned while held: its readings are saved first.
    SaveHeldScanBeforeRelease();
    if (!queue_.Started()) StartUp();
    try {
        if (HandleControlFile()) return false;
        // The pictures behind one whose save waits wait with it.
        if (FinishUnfinishedSave() != UnfinishedSave::NothingWaits) return false;
        // While the waiting file still lists lines that landed, no picture is read.
        if (!queue_.Flush()) return false;
    } catch (const std::exception& e) {
        Error(std::string("CheckOSMData(); control file: ") + e.what());
        ShowFailure(std::string("Status: Control file failed: ") + e.what());
        return false;
    }
    return PictureStep();
}

bool ReadingCycle::HandleControlFile() {
    // While a reload is pending the tree holds only defaults: its input folder
    // is not the user's, so the folder of the request is watched as well.
    std::vector<std::string> shutdowns{InputFile("SHUTDOWN")};
    if (!pendingReload_.empty())
        shutdowns.push_back((fs::path(pendingReload_).parent_path() / "SHUTDOWN").string());
    for (const std::string& shutdown : shutdowns) {
        if (!FileExists(shutdown) || pickup_.Taken(shutdown)) continue;
        pickup_.RemoveControlFile(shutdown);
        Info("Shutdown requested by " + shutdown);
        ended_ = true;
        window_.ProgramExit();
        return true;
    }
    if (!pendingReload_.empty()) {
        Reload(pendingReload_);
        return true;
    }
    const std::string reload = InputFile("RELOAD");
    if (FileExists(reload) && !pickup_.Taken(reload)) {
        Reload(reload);
        return true;
    }
    const std::string extraSky = InputFile("ExtraSky.txt");
    if (FileExists(extraSky) && !pickup_.Taken(extraSky)) {
        HandleExtraSky(extraSky);
        return true;
    }
    return false;
}

void ReadingCycle::Reload(std::string request) {
    const bool retry = !pendingReload_.empty();
    std::string why;
    const bool loaded = LoadProfile(why);
    window_.SetHistoryButtonShown(OSMRoot.UseHistory);
    if (!loaded) {
        // Until a profile is read the cycle only tries again: a picture read
        // now would be read by no profile, and saving it would write the
        // defaults over the user's profile file.
        if (!retry)
            Error("Reload failed; tried again on every tick, no picture is read meanwhile: " + why);
        pendingReload_ = request;
        ShowFailure("Status: Reload failed: " + why);
        return;
    }
    pendingReload_.clear();
    ShowReloadedProfile();
    if (FileExists(request)) pickup_.RemoveControlFile(request);
    Info("Profile reloaded");
    if (OSMRoot.LocationsCnt == 0) {
        // Its pictures would be read and removed with nothing saved.
        Warn("Reload: the profile has no location; the input folder is now " +
             InBase(OSMRoot.InputPath));
        ShowFailure("Status: Reloaded profile has no location; watching " +
                    InBase(OSMRoot.InputPath));
    }
}

bool ReadingCycle::LoadProfile(std::string& why) {
    const ProfileLoadResult r = ReloadProfile();
    if (r.Ok()) {
        if (!r.Message.empty()) {
            Warn("Reload: " + r.Message);
            ShowFailure("Status: " + r.Message);
        }
        return true;
    }
    why = r.Message.empty() ? "the profile " + r.FileName + " cannot be read" : r.Message;
    return false;
}

void ReadingCycle::HandleExtraSky(const std::string& path) {
    std::vector<std::string> lines;
    std::string why;
    if (!ReadFirstLines(path, 2, lines, why, MaxConditionLength)) {
        SetAside(path, "cannot take it: " + why);
        return;
    }
    const std::string condition = lines.empty() ? std::string() : lines[0];
    const std::string countText = lines.size() > 1 ? lines[1] : std::string();

    // The count is a picture count of 0..255; anything else is taken capped.
    uint8_t count = 0;
    switch (ReadSkyCount(countText, count)) {
    case CountReading::Fits:
        break;
    case CountReading::NotANumber:
        Warn("ExtraSky.txt: the count \"" + countText + "\" is not a whole number; taken as 0");
        break;
    case CountReading::Capped:
        Warn("ExtraSky.txt: the count " + countText + " is outside 0..255; taken as " +
             std::to_string(count));
        break;
    }

    pickup_.RemoveControlFile(path);
    // The toggle lit for the condition before goes off first, also when no toggle stands for
    // the new one: only the toggle of the condition in force is lit.
    window_.TurnOffAll(0);
    CurrentExtraSky = condition;
    ExtraSkyCount = count;
    window_.SetSkyDurationText(std::to_string(ExtraSkyCount * 5));
    window_.LightUp(CurrentExtraSky);
}

bool ReadingCycle::PictureStep() {
    std::string remembered = window_.StatusText();
    if (!note_.empty() && remembered == note_) remembered = underNote_;
    const std::string noteBefore = note_;
    note_.clear();

    // Shown while the pick-up waits its second, which serves the window's paints.
    window_.SetStatusText(StatusChecking);

    bool processed = false;
    try {
        if (LoadJpg()) {
            processed = true;
            ScanPicture();
        }
    } catch (const std::exception& e) {
        // The picture stays in the input folder for the next tick.
        processed = false;
        Error(std::string("CheckOSMData(); the picture ") + FileName +
              " was not finished: " + e.what());
        ShowFailure(std::string("Status: Picture not finished: ") + e.what());
    }
    FileName.clear();

    window_.SetStatusText(remembered);
    if (note_.empty() && !processed && !noteBefore.empty())
        note_ = noteBefore; // nothing new happened: an earlier failure stays in view
    if (!note_.empty()) {
        underNote_ = remembered;
        window_.SetStatusText(note_);
    }
    return processed;
}

void ReadingCycle::ScanPicture() {
    window_.SetStatusText(StatusExtracting);
    // A picture left to be read again has counted the condition down already: once per picture,
    // unless another condition was set since, which it has not counted down.
    const AuxSettings skyNow{CurrentExtraSky, ExtraSkyCount};
    const std::optional<AuxSettings> countedDown = save_.CountedDownBy(FileName, skyNow);
    const AuxSettings skyBefore = countedDown ? *countedDown : skyNow;
    if (!countedDown) CountDownExtraSky();
    // Its first reading counted it in the statistics too.
    const std::optional<OSMStatsType> statsBefore =
        save_.ReadAgain(FileName) ? std::optional<OSMStatsType>(MasterStats) : std::nullopt;
    // Its first reading took the sky observation (its sky file may be gone) and the amount typed
    // for it: read again, it takes the same, so that it carries one reading in every file.
    const std::optional<ReadingInputs> firstReading = save_.InputsFor(FileName);
    if (firstReading) CurrentSky = firstReading->Sky;
    ReadWith(firstReading);
    ResetInfoVars();
    rainStartedByPicture_ = false;
    NoteDifferentialBases();
    for (int L = 1; L <= OSMRoot.LocationsCnt; ++L)
        ScanOSMLoc(static_cast<uint8_t>(L));
    NoteDifferentialsLeft();
    save_.ReadingAgain = save_.AmountTaken = false;
    if (statsBefore) MasterStats = *statsBefore;
    FirstScan = false;
    window_.GetOSMStats();
    PaintStatusSquare();
    window_.RepaintNow();
    // From here on the picture has been read: whatever goes wrong, it is not read a second time,
    // which would write its lines twice, unless its save stored nothing of it and put back what
    // its scan moved (SaveOSMReadings).
    try {
        save_.Scanned(OSMRoot.SaveSource ? std::string() : FileName, skyBefore,
                      AuxSettings{CurrentExtraSky, ExtraSkyCount}, save_.ReadInputs);
        if (Hold) {
            // The picture stays in the input folder until its readings are saved: should the
            // program stop before that, the next start reads it again.
            save_.ScannedWhileHeld();
        } else {
            SaveOSMReadings();
        }
    } catch (const std::exception& e) {
        Error(std::string("CheckOSMData(); the results of ") + FileName +
              " were not all saved: " + e.what());
        ShowFailure(std::string("Status: Save not finished: ") + e.what());
    }
    try {
        window_.AssignOSMReadings();
    } catch (const std::exception& e) {
        Error(std::string("CheckOSMData(); the readings cannot be shown: ") + e.what());
    }
    if (!save_.PictureStays()) RemovePicture(save_.Picture());
}

void ReadingCycle::RemovePicture(const std::string& path) {
    // Before the picture: once it is gone nothing reads it again, and should the power go in
    // between, the journal carries the sky observation to the picture read again.
    RemoveSkyFile(std::exchange(save_.SkyFileRead, {}));
    if (!OSMRoot.SaveSource && !path.empty()) {
        pickup_.RemoveSaved(path, "its cycle");
    }
    CrashPoint("picture removed");
    queue_.Close();
    save_.Removed();
}

void ReadingCycle::CountDownExtraSky() {
    if (ExtraSkyCount == 0) return;
    --ExtraSkyCount;
    window_.SetSkyDurationText(std::to_string(ExtraSkyCount * 5));
    if (ExtraSkyCount == 0) {
        CurrentExtraSky.clear();
        window_.TurnOffAll(0);
        window_.SetSkyDurationText("20");
    }
}

AuxSettings ReadingCycle::ExtraSkyAsSaved() const {
    const std::optional<AuxSettings> kept = save_.SkyToKeep({CurrentExtraSky, ExtraSkyCount});
    return kept ? *kept : AuxSettings{CurrentExtraSky, ExtraSkyCount};
}

Rgb ReadingCycle::ScanStatusColour() const {
    if (BadGlobal) return Colours::Red;
    if (ECGlobal) return Colours::Fuchsia;
    return Colours::Green;
}

void ReadingCycle::PaintStatusSquare() {
    FillRect(Jpg, 1, 1, 20, 20, ScanStatusColour());
}

// ---------------------------------------------------------------- picture pick-up

std::string ReadingCycle::JpgName() {
    return pickup_.NextPicture(InFolder(OSMRoot.InputPath));
}

bool ReadingCycle::LoadJpg() {
    Readings.RDate = 0;
    save_.SkyFileRead.clear();
    FileName = JpgName();
    if (FileName.empty()) return false;

    // A picture that cannot be read, or that is waited for, leaves the one loaded before as it
    // was: it is decoded beside it first.
    static Picture decoded;
    const JpegResult r = LoadJpegFile(FileName, decoded);
    if (pickup_.WaitForUnfinished(FileName, r)) {
        FileName.clear();
        return false;
    }
    if (!r) {
        SetAside(FileName, "not a readable picture (" + r.Error + ")");
        FileName.clear();
        return false;
    }
    if (!r.EndsEarly && r.Damage.empty() && !r.Warning.empty())
        Info("LoadJpg(); " + FileName + " is read whole; the decoder says: " + r.Warning);
    else if (!r.Warning.empty())
        Warn("LoadJpg(); " + FileName + ": " + r.Warning);
    // The buffer of the picture before is the next one's to decode into.
    std::swap(Img, decoded);
    // The canvas takes it into its own buffer (same size, nothing allocated) and shows it whole,
    // painted once the scan has drawn on it: one repaint for the whole step.
    InMem = true;
    window_.TakePicture(Img);
    window_.EnablePictureCommands();

    // The order JpgName took it in rests on the same reading time.
    Readings.RDate = ReadingTimeOfName(FileName).Seconds;
    LoadSky(SkyFileOf(Readings.RDate));
    return true;
}

std::string ReadingCycle::SkyFileOf(int64_t readingTime) const {
    // The sky files are written every five minutes, at minutes ending in 2 and 7.
    std::string timeText = PTtoC(readingTime % 86400);
    if (timeText.size() >= 3) timeText.erase(2, 1);
    if (!timeText.empty()) {
        if (timeText.back() == '4')
            timeText.back() = '2';
        else if (timeText.back() == '9')
            timeText.back() = '7';
    }
    return JoinPath(InFolder(OSMRoot.SkyPath),
                    "sky_" + PDtoC(readingTime) + "_" + timeText + ".txt");
}

void ReadingCycle::RemoveSkyFile(const std::string& path) {
    std::string why;
    if (!path.empty() && !DeleteFile(path, why) && FileExists(path))
        Warn("cannot delete the sky file " + path + ": " + why);
}

void ReadingCycle::LoadSky(const std::string& SkyFileName) {
    if (!FileExists(SkyFileName)) return;
    std::vector<std::string> lines;
    std::string why;
    if (!ReadFirstLines(SkyFileName, 1, lines, why, MaxConditionLength)) {
        // The sky in force stays, as for a missing file.
        SetAside(SkyFileName, "cannot take it: " + why);
        return;
    }
    CurrentSky = lines.empty() ? std::string() : lines[0];
    // It goes with the picture, once the picture's save has ended: a picture read again after a
    // power cut before that finds it again.
    save_.SkyFileRead = SkyFileName;
}

void ReadingCycle::ReloadJpg() {
    if (!InMem) return;
    Jpg = Img;
    window_.ShowPicture();
}

void ReadingCycle::ResetInfoVars() {
    ECVal = ECLoc = ECGlobal = false;
    BadVal = BadLoc = BadGlobal = false;
}

void ReadingCycle::PuntOSMData() {
    // The readings of a picture scanned while held go with the records: they are saved first.
    SaveHeldScanBeforeRelease();
    save_.TreeReleased();
    ReleaseOSMRoot(OSMRoot);
}

void ReadingCycle::ShowReloadedProfile() {
    if (LocNo > OSMRoot.LocationsCnt) LocNo = 1;
    window_.PopulateLocsList();
    if (save_.At() == SaveInProgress::Step::Released) {
        // Its lines are taken back and its picture read again by the profile just read.
        queue_.Settle();
        save_.Settled();
    }
}

// ---------------------------------------------------------------- held pictures

bool ReadingCycle::SaveHeldScan() {
    if (!HeldScanWaiting()) return false;
    SaveOSMReadings();
    return true;
}

void ReadingCycle::SaveHeldScanBeforeRelease() {
    if (!HeldScanWaiting()) return;
    Info("The readings of the picture scanned while held are saved before they are released");
    try {
        SaveHeldScan();
    } catch (const std::exception& e) {
        Error(std::string("The readings of the picture scanned while held were not all saved: ") +
              e.what());
    }
}

void ReadingCycle::ReleaseOne() {
    if (!SaveHeldScan()) Info("Release One: no picture scanned while held, nothing saved");
    CheckOSMData();
}
