// What the main window does when it is created, first shown, and asked to end the program.
#include "app/auxsettings.h"
#include "app/mainformtexts.h"
#include "app/unit1.h"
#include "support/handlerguard.h"

#include "model/profileread.h"
#include "model/zqodata.h"
#include "support/logger.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

void TMainForm::ConnectHandlers() {
    connect(btnExit, &QPushButton::clicked, this,
            [this] { Command("BtnExitClick", [this] { BtnExitClick(); }); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    ConnectCommands();
    ConnectSkyEntry();
}

void TMainForm::FormCreate() {
    // A profile that is missing or cannot be read leaves the tree at its defaults; the reader has
    // logged why, the status line says so, and the window comes up all the same.
    const ProfileLoadResult profile = LoadOSMProfile();
    std::string said = profile.Message;
    // A debug log that could not be opened cannot say so itself.
    if (const std::string log = LogFileProblem(); !log.empty())
        said += (said.empty() ? "" : "; ") + log;
    if (!said.empty()) SetStatusText(ProfileStatusText(said));
    LoadAuxOSM();
    // Before the event loop lets the History or Settings window rewrite the profile or history.
    cycle_->StartUp();
    setWindowTitle(QString::fromStdString(VersionedCaption(windowTitle().toStdString())));
    LblTitle->setText(QString::fromStdString(VersionedTitle(LblTitle->text().toStdString())));
    RepaintNow();
}

void TMainForm::FormShow() {
    PopulateLocsList();
    RepaintNow();
}

void TMainForm::PopulateLocsList() {
    const std::vector<std::string> names = LocationNames(OSMRoot);
    cbLoc->clear();
    for (const std::string& n : names)
        cbLoc->addItem(QString::fromStdString(n));
    if (!names.empty())
        cbLoc->setCurrentText(QString::fromStdString(OSMRoot.OSMLocations[cycle_->LocNo].Name));
}

void TMainForm::BtnExitClick() {
    ProgramExit();
}

void TMainForm::Timer1Timer() {
    // The timeout that comes during the cycle's pause, or before the commands clicked in it have
    // run, is left out; the timer keeps its beat and the next one comes in five seconds.
    if (cycleBusy_ || !waitingCommands_.empty()) {
        Debug("Timer1Timer(); the last step is not over yet: this tick is left out");
        return;
    }
    CycleWork("Timer1Timer", [this] { cycle_->Timer1Timer(); });
}

void TMainForm::ProgramExit() {
    Img = Picture{};
    // The user asked to leave: a settings file that cannot be written is reported, and the
    // program ends all the same.
    RunGuarded(
        "SaveAuxOSM", [] { SaveAuxOSM(); }, nullptr);
    cycle_->PuntOSMData();
    exiting_ = true;
    QCoreApplication::quit();
}
