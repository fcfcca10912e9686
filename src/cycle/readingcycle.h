#pragma once
// The reading cycle: the timer tick, the control files of the input folder, the
// pick-up of one picture, the scan of every value of every location, and the
// saving of the results. It works on the live tree `OSMRoot` and the model
// globals (zqodata.h) and reaches the main window only through CycleWindow.
//
// The wall clock, the file system's clock, the program's own elapsed time and the
// one-second pause after every picture search are injected so that the whole cycle can run in
// milliseconds under test.
#include "cycle/auxsettingsfile.h"
#include "cycle/cyclewindow.h"
#include "cycle/historypush.h"
#include "cycle/lineorigins.h"
#include "cycle/outputtokens.h"
#include "cycle/picturepickup.h"
#include "cycle/saveprogress.h"
#include "cycle/statustexts.h"
#include "cycle/valuetexts.h"
#include "model/picture.h"
#include "model/profileload.h"
#include "model/zqodata.h"
#include "store/savequeue.h"
#include "store/storefiles.h"
#include "support/localclock.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

// One real second's sleep: the pause of the program.
void SleepOneSecond();

class ReadingCycle {
public:
    // basePath is the folder that stands for the working directory (archives,
    // picture copies, and every relative folder of the profile); "." for the
    // program, which works in its current folder.
    explicit ReadingCycle(CycleWindow& window, LocalClockFn clock = SystemLocalNow,
                          PauseFn pause = SleepOneSecond, std::string basePath = ".");
    ReadingCycle(const ReadingCycle&) = delete;
    ReadingCycle& operator=(const ReadingCycle&) = delete;

    void SetBasePath(std::string basePath);
    const std::string& BasePath() const { return basePath_; }
    // A path the profile or the cycle names, as the cycle opens it: relative
    // paths are taken inside the base folder.
    std::string InBase(const std::string& path) const;
    // A folder of the profile (input, output, sky) as the cycle opens it: an empty one is the
    // working folder, as it reads back after the profile is rewritten.
    std::string InFolder(const std::string& folder) const;
    // The clock a picture's modification time is compared with; an empty function puts back
    // the file system's own.
    void SetFileClock(FileClockFn fileClock);
    // The clock a wait for a picture is measured by; an empty function puts back the steady
    // clock.
    void SetSteadyClock(SteadyClockFn steadyClock);
    // How the input folder is changed (PicturePickup::FolderChanges).
    void SetInputFolderChanges(PicturePickup::FolderChanges changes);

    // At program start, once the profile (and history) is read and before any window can rewrite
    // them: settles what a run that stopped during a save left. A window's Save first would look
    // to the journal like the save's own last write, and the reading would be taken as saved.
    // A cycle not started so starts at its first step or save. Once for a cycle: false, doing
    // nothing, once it has started.
    bool StartUp();

    // The timer's handler: clock, History button, today's counters zeroed when the day
    // changes, at most one step per clock second, and the Cycle box.
    void Timer1Timer();
    // One cycle step: a control file or one picture. True when a picture was
    // loaded and processed.
    bool CheckOSMData();
    // Full path of the oldest input picture (the earliest reading time its name gives), or
    // empty; pauses one second. A picture that is still being written (it changed during the
    // pause, or it is empty, begins with zeros or stops short of the picture's end, and changed
    // less than a minute ago) is left in place, and empty is returned: the pictures behind it
    // wait for it. A file unchanged over the pause that does not begin as a JPEG does is
    // returned at once, for LoadJpg to set aside; one whose name holds no reading time, or that
    // cannot be opened, is set aside here.
    std::string JpgName();
    // Finds, loads and shows the next picture, sets its reading time and reads
    // its sky file. False when there is no picture (or it could not be read).
    bool LoadJpg();
    // Reads and consumes a sky file; a missing file leaves the sky in force.
    void LoadSky(const std::string& FileName);
    // Shows the loaded picture again without overlays.
    void ReloadJpg();
    void ResetInfoVars();
    // Releases the value records and history buffers of all four locations, after saving the
    // readings of a picture scanned while held.
    void PuntOSMData();
    // After a profile was read again: the location list follows the new names, and a
    // location the profile no longer has is not shown.
    void ShowReloadedProfile();
    // The Reload button and a "RELOAD" request: the live tree is released, reset and read again
    // from the profile. A history.txt that cannot be read, is not read whole, or is gone, empty
    // or a link to nothing gives way to the history the program holds, which nothing else keeps
    // (a file not read is still not rewritten while it stands unread, one not read whole is
    // still kept aside), and the result's message says so. Each location takes back the history
    // held under its name, wherever the profile now puts it.
    ProfileLoadResult ReloadProfile();

    // The scan of one value, one location, and the rescan of the loaded picture
    // (which, like SaveOSMReadings, lets no error out: it is logged and shown).
    void ScanOSMValue(uint8_t L, uint8_t V);
    std::string OSMValidChar(uint8_t L, uint8_t V, uint8_t C, uint8_t Pattern);
    void ScanOSMLoc(uint8_t L);
    void ScanOSMData();

    // Writes the results of the picture just scanned: lines, archives, the
    // picture copy, the profile and the history.
    void SaveOSMReadings();
    // A picture was scanned while the cycle was held and its results are not saved yet.
    bool HeldScanWaiting() const { return save_.At() == SaveInProgress::Step::Held; }
    // Where the save of the last picture read stands (saveprogress.h).
    const SaveInProgress& SaveProgress() const { return save_; }
    // Saves the picture scanned while held, when one waits; true when it did.
    bool SaveHeldScan();
    // The same for a path that would drop them (reload, exit, the frame closed): an error is
    // logged, never passed on, so the path goes on.
    void SaveHeldScanBeforeRelease();
    // Release One: saves the picture scanned while held, when there is one, then takes one
    // step. Right after Hold nothing waits: the picture before was saved already.
    void ReleaseOne();
    // A rewrite of the profile by a window's Save (the settings navigator, the history window;
    // see SetLiveProfileWriter). While a picture scanned while held waits, its differential
    // values are written with the last readings the last saved picture left, so a stop before
    // it is saved reads it again with its rise; the live tree keeps the picture's own, which
    // its save writes.
    bool WriteProfileAsSaved(OSMRootType& Root, const std::string& Folder);

    // The extra sky condition and its count as "auxsettings.ini" is to hold them: while the
    // readings of a picture wait to be saved, as they stood before that picture counted them
    // down, since a start after a power cut reads it again and counts it down again; once the
    // user or ExtraSky.txt sets another condition, that one, which the picture read again counts
    // down.
    AuxSettings ExtraSkyAsSaved() const;

    // Lines that could not be appended yet, each with its file, in order.
    const std::vector<FileLine>& WaitingLines() const { return queue_.Waiting(); }

    // Tests stop the cycle at the named steps of saving with this, as a crash would.
    using CrashPointFn = std::function<void(const std::string& step)>;
    void SetCrashPoint(CrashPointFn crash) { crashPoint_ = std::move(crash); }

    // Colour of the status square and the scan status box for the picture flags.
    Rgb ScanStatusColour() const;
    // True once a "SHUTDOWN" file has ended the program; no tick works after it.
    bool Ended() const { return ended_; }

    // Module state of the cycle, read by the main window.
    uint8_t LocNo = 1;          // location shown in the readings display
    std::string LastTimerCheck; // hh:mm:ss of the last tick that ran its work
    bool FirstScan = true;      // no picture scanned yet: persistence does not act
    bool ECVal = false, ECLoc = false, ECGlobal = false;
    bool BadVal = false, BadLoc = false, BadGlobal = false;

private:
    bool HandleControlFile();
    void Reload(std::string request); // by value: it may be pendingReload_ itself
    // ReloadProfile, with the profile's note on the status line; false, with why, when the
    // profile could not be read.
    bool LoadProfile(std::string& why);
    // The history buffers a reload takes from the tree it releases, without the readings of a
    // save that stands unfinished before its history was written: that picture is read again
    // and pushes them once more.
    void TakeHistoryForReload();
    // Gives them to the tree just read when its history.txt could not be read, or, while they
    // hold readings, was not read whole or held none; drops them else.
    void KeepHeldHistory(ProfileLoadResult& r);
    void HandleExtraSky(const std::string& path);
    bool PictureStep();
    void ScanPicture();
    void PassLocationFlags(uint8_t L);
    std::string ReadCharacter(uint8_t L, uint8_t V, uint8_t C);
    // The steps of ScanOSMValue.
    bool MeasureValue(uint8_t L, uint8_t V);
    bool TakeDifference(OSMValueType& val);
    void CopyValue(OSMValueType& val);
    bool ComputeValue(OSMValueType& val, bool& good);
    void AddEnteredPrecipitation(OSMValueType& val);
    // The scan that starts takes what a first reading took (a picture read again), or the sky in
    // force and the amount pending.
    void ReadWith(const std::optional<ReadingInputs>& firstReading);
    // The amount typed by hand for the picture, taken by its first precipitation value: false
    // when there is none, or another value took it.
    bool TakeEnteredPrecipitation();
    void CountValue(uint8_t L, const OSMValueType& val, bool good);
    bool EvaluateFormula(OSMValueType& val);
    const OSMValueType* Input(const OSMValueType& val, const char* role, const std::string& name);
    void CountDownExtraSky();
    // The steps of SaveOSMReadings after the lines: the picture copy, the profile, the history.
    // The save is at ResultsWritten after it unless the profile or the history failed.
    void SaveCopyAndProfile(std::vector<std::string>& failures);
    std::string SaveFailureText(const std::vector<std::string>& failures) const;
    // A picture stays because its results cannot be stored: said on the status line, and in
    // the log once per cause.
    void ShowSaveWaits(const std::string& cause);
    // What keeps the profile or the history that the save waits for from being written, when the
    // user must mend it (and the text says how); empty for a failure that may pass by itself.
    std::string WhatHoldsTheSave() const;
    // The same for a save that such a file holds: said with what lifts it.
    void ShowSaveHeldBy(const std::string& block);
    // A save stored whole again after one that waited.
    void SaveWaitsNoMore();
    // A save whose lines stand but whose profile, history or waiting lines could not be stored
    // is finished once they can be, before any other picture is read.
    enum class UnfinishedSave {
        NothingWaits, // the step goes on
        Waits,        // the step ends: the pictures behind it wait with it
        FinishedNow,  // the step ends with it, and the next picture is read at the next step
    };
    UnfinishedSave FinishUnfinishedSave();
    // Deletes the picture whose save has ended (unless the profile keeps it) and ends the save.
    void RemovePicture(const std::string& path);
    void PaintStatusSquare();
    // The sky file of a picture of this reading time, and its removal once the picture's save
    // has ended.
    std::string SkyFileOf(int64_t readingTime) const;
    void RemoveSkyFile(const std::string& path);
    std::string InputFile(const std::string& name) const;
    // Takes a file that the cycle cannot handle out of its way (".bad" added),
    // so the next tick goes on with the next file; logged and shown.
    void SetAside(const std::string& path, const std::string& why);
    // Shows a failure on the status line, where it stays until a picture is read.
    void ShowFailure(const std::string& text);

    void CrashPoint(const std::string& step);
    // What the save queue asks of the cycle to settle an unfinished save's journal.
    SaveQueue::RecoveryChecks JournalChecks();

    CycleWindow& window_;
    LocalClockFn clock_;
    std::string basePath_;
    bool ended_ = false;
    std::string statsDay_; // the date today's counters count, as the tick's clock gave it
    // The save of the picture read last, from its scan until its picture is gone.
    SaveInProgress save_;
    // The "RELOAD" request whose profile could not be read, kept until one is.
    std::string pendingReload_;
    using HeldHistory = SaveInProgress::HeldHistory;
    // Copy sources and formula arguments that named no value, warned about once each.
    std::unordered_set<std::string> unknownInputs_;
    // Each differential value of the loaded picture with the last reading its scan rose from
    // and the one it left: a rescan rises from the same reading, so a held picture saved after
    // it keeps its rise.
    struct DifferentialBase {
        uint8_t L = 0, V = 0;
        double Before = 0.0, After = 0.0;
    };
    std::vector<DifferentialBase> differentialBases_;
    void NoteDifferentialBases();
    void NoteDifferentialsLeft();
    // Last readings of differential values, each with its record in the live tree.
    using LastReadings = std::vector<std::pair<OSMValueType*, double>>;
    // The last readings a profile carries that does not count the loaded picture: each noted
    // value's, the one its scan rose from, unless the user set another since. What a save's
    // journal keeps, what a window's Save writes while the picture waits to be saved, and what
    // a rescan of the picture rises from.
    std::vector<DifferentialLast> BasesBeforeThePicture();
    // Sets each value that still has its place and name to its last reading; returns the
    // readings it replaced.
    LastReadings PutBases(const std::vector<DifferentialLast>& bases);
    // Sets each noted value back to the last reading its scan rose from (BasesBeforeThePicture);
    // returns the readings it replaced.
    LastReadings RestoreDifferentialBases();
    // A save that did not finish, settled so that its picture is read again: the values rise
    // from what they rose from before it, and the profile carries that again.
    void PutBackUnsavedBases(const std::vector<DifferentialLast>& bases,
                             const std::string& finalPath);
    // The last readings of every differential value of the live tree, and putting them back.
    LastReadings LastReadingsOfTheTree();
    static void PutBack(const LastReadings& readings);
    // The value at its place, when the tree still has it.
    OSMValueType* ValueAt(int L, int V);
    bool rescanning_ = false;
    bool rainStartedByPicture_ = false; // a differential rise of the loaded picture started "Rain"
    CrashPointFn crashPoint_;
    // A failure shown on the status line, and the text it covers.
    std::string note_;
    std::string underNote_;
    // Its hooks reach this cycle: it is neither copied nor moved.
    SaveQueue queue_;
    // What the queue's gate asks of the profile in force.
    ProfileLineFacts gateFacts_;
    PicturePickup pickup_;
};
