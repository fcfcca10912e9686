#include "app/unit1.h"

#include "model/profilewrite.h"
#include "support/handlerguard.h"
#include "support/logger.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent, PauseFn pause) : QWidget(parent) {
    ComposeControls();
    cycle_ = std::make_unique<ReadingCycle>(*this, SystemLocalNow, std::move(pause));
    // The settings navigator's and the history window's Saves rewrite the profile while the
    // cycle may hold a picture's readings unsaved: they write what the cycle has saved.
    SetLiveProfileWriter([this](OSMRootType& Root, const std::string& Folder) {
        return cycle_->WriteProfileAsSaved(Root, Folder);
    });
    ConnectHandlers();
    Timer1->start();
    Guarded("FormCreate", [this] { FormCreate(); });
}

TMainForm::~TMainForm() {
    SetLiveProfileWriter({});
    if (MainForm == this) MainForm = nullptr;
}

std::array<ToggleBox*, 12> TMainForm::SkyToggles() const {
    return {tbLtRn, tbRn,     tbHvyRn, tbLtSnow, tbSnow, tbHvySnow,
            tbFog,  tbTStorm, tbHail,  tbFrzRn,  tbDriz, tbIP};
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_ && !event->spontaneous()) {
        shownOnce_ = true;
        // The window itself holds the keyboard at start, not the first text box: a caret
        // blinking in a box nobody types in would repaint it twice a second for the whole run.
        setFocus(Qt::OtherFocusReason);
        Guarded("FormShow", [this] { FormShow(); });
    }
}

void TMainForm::Guarded(const std::string& handler, const std::function<void()>& body) {
    // Once ProgramExit has released the tree, an event still queued must not reach it.
    if (exiting_) return;
    ++handlerDepth_;
    RunGuarded(handler, body, [this](const std::string& text) { SetStatusText(text); });
    --handlerDepth_;
    // Stored once the outermost handler is done: a toggle turned off on the way to the next
    // condition, or to the one a file brings, is never what the file holds.
    if (handlerDepth_ == 0 && !exiting_) KeepAuxSettings();
}

void TMainForm::Command(const std::string& handler, std::function<void()> body) {
    if (cycleBusy_ || !waitingCommands_.empty()) {
        Debug(handler + " waits for the reading cycle's step to end");
        waitingCommands_.push_back({handler, std::move(body)});
        return;
    }
    Guarded(handler, body);
}

void TMainForm::CycleWork(const std::string& handler, const std::function<void()>& work) {
    cycleBusy_ = true;
    Guarded(handler, work);
    cycleBusy_ = false;
    // Posted rather than run here: a command that opens a window modally must not run inside
    // the timer's handler, whose timer would then stay still until the window closes.
    if (!waitingCommands_.empty()) QTimer::singleShot(0, this, [this] { RunWaitingCommands(); });
}

void TMainForm::RunWaitingCommands() {
    // One run at a time: a command that shows a window modally keeps the rest waiting behind
    // it, as they would have come after it.
    if (runningWaiting_) return;
    runningWaiting_ = true;
    while (!waitingCommands_.empty() && !cycleBusy_) {
        WaitingCommand next = std::move(waitingCommands_.front());
        waitingCommands_.pop_front();
        Guarded(next.Handler, next.Body);
    }
    runningWaiting_ = false;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // ProgramExit, also from inside a step ("SHUTDOWN"), ends the program whatever runs.
    if (!exiting_ && (cycleBusy_ || !waitingCommands_.empty())) {
        event->ignore();
        Command("FormClose", [this] { close(); });
        return;
    }
    // The frame ends the program without ProgramExit; the readings of a picture scanned while
    // held are saved all the same, as on every other way out. "auxsettings.ini" stays as the
    // last change of the extra sky condition wrote it, or as that picture's save leaves it.
    if (!exiting_ && cycle_->HeldScanWaiting()) {
        cycle_->SaveHeldScanBeforeRelease();
        KeepAuxSettings();
    }
    QWidget::closeEvent(event);
}
