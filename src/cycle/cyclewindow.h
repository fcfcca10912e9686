#pragma once
// What the reading cycle needs of the main window. The cycle holds no widget:
// it tells the window what to show and asks it for the few entries it reads.
// The picture canvas is the global `Jpg` (model/zqodata.h): the cycle draws its
// overlays and the status square on it, the window only shows it.
// The extra sky condition (`CurrentExtraSky`, `ExtraSkyCount`), the pending
// precipitation (`ManualPrecipitationPending`) and `Hold` are model globals that
// both sides read and write directly. The cycle's own state (`LocNo`,
// `LastTimerCheck`, `FirstScan` and the six scan flags `ECVal` .. `BadGlobal`)
// lives in ReadingCycle (cycle/readingcycle.h), where the window reads it.
#include <string>

struct Picture;

class CycleWindow {
public:
    virtual ~CycleWindow() = default;

    // Status line (`LblStatus`): the text shown now.
    virtual std::string StatusText() const = 0;
    // Status line (`LblStatus`): show this text.
    virtual void SetStatusText(const std::string& text) = 0;
    // Clock label (`currtime`): show "yyyy-mm-dd @ hh:mm".
    virtual void SetClockText(const std::string& text) = 0;
    // History button (`btnHist`): enable and show it when true, disable and hide it when false.
    virtual void SetHistoryButtonShown(bool shown) = 0;
    // Settings and Reprocess buttons: enable them (a picture has been loaded).
    virtual void EnablePictureCommands() = 0;
    // The "Cycle" box (`cbCycle`): is it ticked?
    virtual bool CycleBoxTicked() const = 0;
    // Extra sky duration field (`Edit1`): show this text (minutes).
    virtual void SetSkyDurationText(const std::string& text) = 0;
    // Sky toggles: turn every toggle off except number miss (0: all twelve), running their
    // handlers.
    virtual void TurnOffAll(int miss) = 0;
    // Sky toggles: light the toggle that stands for this text ("Reset" clears the condition).
    virtual void LightUp(const std::string& sky) = 0;
    // Precipitation unit list (`ListBox4`): is its second item ("cm") selected?
    virtual bool PrecipUnitIsCm() const = 0;
    // Precipitation unit list (`ListBox4`): select its first item ("mm") again.
    virtual void ResetPrecipUnit() = 0;
    // Precipitation entry (`EdMPA`): show this text.
    virtual void SetPrecipEntryText(const std::string& text) = 0;
    // Picture box (`Image1`): the canvas `Jpg` was replaced (new picture or redrawn); show it
    // whole.
    virtual void ShowPicture() = 0;
    // Picture box (`Image1`): the canvas `Jpg` takes a newly read picture as it is (CopyPicture)
    // and is shown whole. A window that turns the picture into the screen's form may do both in
    // the one pass over its pixels.
    virtual void TakePicture(const Picture& measured);
    // Scan status box (`Image3`): paint it from the cycle's picture flags (`GetOSMStats`).
    virtual void GetOSMStats() = 0;
    // Location list (`cbLoc`): fill it again with the location names (`PopulateLocsList`).
    virtual void PopulateLocsList() = 0;
    // Readings display: show location `LocNo` of the cycle with its statistics
    // (`AssignOSMReadings`).
    virtual void AssignOSMReadings() = 0;
    // Bring the whole window, the picture canvas `Jpg` included, up to date at once.
    virtual void RepaintNow() = 0;
    // End the program: save the auxiliary settings, release the tree, quit (`ProgramExit`).
    virtual void ProgramExit() = 0;
};
