#pragma once
// The main window: the picture box on which every scan is drawn, the status line, the clock,
// the commands, the readings display and the 5-second timer that drives the reading cycle.
// Its controls carry the object names the rest of the program and the tests know them by.
#include "app/canvasview.h"
#include "app/cyclewait.h"
#include "app/togglebox.h"
#include "cycle/auxsettingsfile.h"
#include "cycle/cyclewindow.h"
#include "cycle/readingcycle.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class TMainForm : public QWidget, public CycleWindow {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 1018;
    static constexpr int ClientHeight = 676;

    // Composes the window, creates the reading cycle on it and runs FormCreate (the profile is
    // loaded here). The pause is the one the cycle takes after every picture search; the
    // program's serves the window for its second.
    explicit TMainForm(QWidget* parent = nullptr,
                       PauseFn pause = ServingWait(std::chrono::seconds(1)));
    ~TMainForm() override;

    void FormCreate();
    void FormShow();
    void BtnExitClick();
    // One tick of the reading cycle; a timeout that comes while the cycle is still at work is
    // left out, so no tick runs twice at once.
    void Timer1Timer();
    // True while a tick or Release One is at work, its pause included.
    bool CycleBusy() const { return cycleBusy_; }
    // Saves the auxiliary settings, releases the tree and asks the event loop to end.
    void ProgramExit() override;

    void PopulateLocsList() override;
    ReadingCycle& Cycle() { return *cycle_; }

    // Commands and the readings display's choices (maincommands.cpp).
    void btnHoldClick();
    void btnRelOneClick();
    void btnReloadClick();
    void BtnReproClick();
    void BtnSettingsClick();
    void btnHistClick();
    void btnRunTodayClick();
    void cbCycleClick();
    void cbLocSelect();

    // The sky toggles' handlers, run whenever a toggle changes, and the precipitation entry's,
    // run when the focus leaves it (extrasky.cpp).
    void tbLtRnClick();
    void tbRnClick();
    void tbHvyRnClick();
    void tbLtSnowClick();
    void tbSnowClick();
    void tbHvySnowClick();
    void tbFogClick();
    void tbTStormClick();
    void tbHailClick();
    void tbFrzRnClick();
    void tbDrizClick();
    void tbIPClick();
    void EdMPAExit();
    // Restores the extra sky condition of the last exit and lights its toggle (auxsettings.cpp).
    void LoadAuxOSM();
    // Writes "auxsettings.ini" when the extra sky condition or its count has changed since it
    // was last written or read; run after every handler of the window (auxsettings.cpp).
    void KeepAuxSettings();

    // What the reading cycle asks of the window (unit1cyclewindow.cpp).
    std::string StatusText() const override;
    void SetStatusText(const std::string& text) override;
    void SetClockText(const std::string& text) override;
    void SetHistoryButtonShown(bool shown) override;
    void EnablePictureCommands() override;
    bool CycleBoxTicked() const override;
    void SetSkyDurationText(const std::string& text) override;
    void TurnOffAll(int miss) override;
    void LightUp(const std::string& sky) override;
    bool PrecipUnitIsCm() const override;
    void ResetPrecipUnit() override;
    void SetPrecipEntryText(const std::string& text) override;
    void ShowPicture() override;
    void TakePicture(const Picture& measured) override;
    void GetOSMStats() override;
    void AssignOSMReadings() override;
    void RepaintNow() override;

    // Title, clock and decoration.
    QLabel* LblTitle = nullptr;
    QLabel* currtime = nullptr;
    QLabel* Image2 = nullptr;
    // Extra sky condition by hand.
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    ToggleBox* tbLtRn = nullptr;
    ToggleBox* tbRn = nullptr;
    ToggleBox* tbHvyRn = nullptr;
    ToggleBox* tbLtSnow = nullptr;
    ToggleBox* tbSnow = nullptr;
    ToggleBox* tbHvySnow = nullptr;
    ToggleBox* tbFog = nullptr;
    ToggleBox* tbTStorm = nullptr;
    ToggleBox* tbHail = nullptr;
    ToggleBox* tbFrzRn = nullptr;
    ToggleBox* tbDriz = nullptr;
    ToggleBox* tbIP = nullptr;
    // Commands.
    QLabel* Label16 = nullptr;
    QPushButton* BtnSettings = nullptr;
    QPushButton* btnHist = nullptr;
    QPushButton* btnHold = nullptr;
    QPushButton* btnRelOne = nullptr;
    QPushButton* BtnRepro = nullptr;
    QPushButton* btnReload = nullptr;
    QPushButton* btnExit = nullptr;
    // Picture, status line and scan status box.
    CanvasView* Image1 = nullptr;
    QLabel* LblStatus = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* Image3 = nullptr;
    // Statistics.
    QFrame* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lImagesScanned = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* lImagesBad = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* lGoodValues = nullptr;
    QLabel* lEC = nullptr;
    QLabel* lBadValues = nullptr;
    QPushButton* btnRunToday = nullptr;
    // Hand-entered precipitation.
    QLabel* LMPA = nullptr;
    QLineEdit* EdMPA = nullptr;
    QListWidget* ListBox4 = nullptr;
    // Most recent readings.
    QLabel* Label11 = nullptr;
    QComboBox* cbLoc = nullptr;
    QCheckBox* cbCycle = nullptr;
    QLabel* LBPO = nullptr;
    QLabel* LTO = nullptr;
    QLabel* RHO = nullptr;
    QLabel* LDPO = nullptr;
    QLabel* LWSO = nullptr;
    QLabel* LWBO = nullptr;
    QLabel* LPrO = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* LSSO = nullptr;
    QLabel* LSky = nullptr;
    QLabel* LHxO = nullptr;
    QLabel* LWCO = nullptr;

    QTimer* Timer1 = nullptr;

    // The sky toggles numbered 1..12 as TurnOffAll numbers them (index 0 is toggle 1).
    std::array<ToggleBox*, 12> SkyToggles() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing by the frame while the cycle is at work closes the window right after its step.
    void closeEvent(QCloseEvent* event) override;

private:
    // Places every control (unit1layout.cpp).
    void ComposeControls();
    void ComposeSkyEntry();
    void ComposeCommands();
    void ComposeStatistics();
    void ComposeReadings();
    // Binds the handlers (unit1handlers.cpp).
    void ConnectHandlers();
    // Runs a handler's body so that an error ends only that handler.
    void Guarded(const std::string& handler, const std::function<void()>& body);
    // A command that needs the reading cycle: run now, or, while the cycle is at work (or other
    // commands wait for it), right after its step, in the order they came.
    void Command(const std::string& handler, std::function<void()> body);
    // Runs the cycle's work (a tick, Release One) as one piece: the window goes on painting and
    // taking input during its pause, and the commands that came meanwhile run after it.
    void CycleWork(const std::string& handler, const std::function<void()>& work);
    void RunWaitingCommands();

    // Binds the commands (maincommands.cpp) and the sky entry (extrasky.cpp).
    void ConnectCommands();
    void ConnectSkyEntry();
    // Sky toggle n (1..12; others refused with BoundError) and the handler all twelve share.
    ToggleBox* SkyToggleNo(int n) const;
    void SkyToggleClick(int n);
    bool skyFromProgram_ = false; // the program, not a click, is setting the sky toggles

    std::unique_ptr<ReadingCycle> cycle_;
    AuxSettingsKeeper auxSettings_{AuxSettingsFileName};
    int handlerDepth_ = 0; // handlers running, one inside the other
    QPixmap statusBox_;    // the scan status box as last painted
    Rgb statusBoxColour_;
    bool shownOnce_ = false;
    bool exiting_ = false; // ProgramExit has released the tree: no handler may reach it
    bool cycleBusy_ = false;
    bool runningWaiting_ = false;
    struct WaitingCommand {
        std::string Handler;
        std::function<void()> Body;
    };
    std::deque<WaitingCommand> waitingCommands_;
};

// Shows the text on the label unless it shows it already.
void SetLabelText(QLabel* label, const std::string& text);

// The application's main window while it exists.
extern TMainForm* MainForm;
