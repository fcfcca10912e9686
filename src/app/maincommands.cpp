// The main window's commands: hold and release the reading cycle, save one held result,
// reload the profile, rescan the picture, the settings and history buttons, and the choice of
// what the readings display shows.
#include "app/mainformtexts.h"
#include "app/unit1.h"

#include "cycle/readingsview.h"
#include "editors/forms/gsettings2.h"
#include "editors/navigatorcopy.h"
#include "history/forms/historyforms.h"
#include "model/ocrxfer.h"
#include "model/profileread.h"
#include "model/zqmutils.h"
#include "model/zqodata.h"
#include "support/logger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <string>

namespace {

void SetTextColour(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

} // namespace

void TMainForm::ConnectCommands() {
    // The commands that work on the cycle wait for a step that is at work to end; the others
    // only show what the last step left.
    const auto bind = [this](QPushButton* button, const char* name, void (TMainForm::*handler)(),
                             bool needsCycle) {
        connect(button, &QPushButton::clicked, this, [this, name, handler, needsCycle] {
            const auto body = [this, handler] { (this->*handler)(); };
            if (needsCycle)
                Command(name, body);
            else
                Guarded(name, body);
        });
    };
    bind(btnHold, "btnHoldClick", &TMainForm::btnHoldClick, true);
    bind(btnRelOne, "btnRelOneClick", &TMainForm::btnRelOneClick, true);
    bind(btnReload, "btnReloadClick", &TMainForm::btnReloadClick, true);
    bind(BtnRepro, "BtnReproClick", &TMainForm::BtnReproClick, true);
    bind(BtnSettings, "BtnSettingsClick", &TMainForm::BtnSettingsClick, true);
    bind(btnHist, "btnHistClick", &TMainForm::btnHistClick, true);
    bind(btnRunToday, "btnRunTodayClick", &TMainForm::btnRunTodayClick, false);
    // Only the user's click and choice: the program sets the box and the list without them.
    connect(cbCycle, &QCheckBox::clicked, this,
            [this] { Guarded("cbCycleClick", [this] { cbCycleClick(); }); });
    // The step shows its own location in the list when it ends: a choice that waits for it
    // is taken as it was made, by the location it named, since a reload that waited before it
    // may have put another location in its place.
    connect(cbLoc, &QComboBox::activated, this, [this](int index) {
        const std::string picked = cbLoc->itemText(index).toStdString();
        Command("cbLocSelect", [this, picked] {
            const int place = LocationNamed(OSMRoot, picked);
            if (place == 0) {
                Debug("cbLocSelect(); the location " + picked +
                      " picked during the step is no longer in the profile");
                return;
            }
            if (place <= cbLoc->count()) cbLoc->setCurrentIndex(place - 1);
            cbLocSelect();
        });
    });
}

void TMainForm::btnHoldClick() {
    Hold = !Hold;
    const QColor colour = Hold ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x00, 0x00);
    btnHold->setText(Hold ? "Rel All" : "Hold");
    SetTextColour(btnHold, QPalette::ButtonText, colour);
    SetTextColour(LblStatus, QPalette::WindowText, colour);
    SetStatusText(Hold ? "Status: Hold" : "Status: Idle");
    btnRelOne->setVisible(Hold);
    // Released: the picture scanned while held would otherwise give way to the next unsaved.
    if (!Hold) cycle_->SaveHeldScan();
    RepaintNow();
}

void TMainForm::btnRelOneClick() {
    CycleWork("btnRelOneClick", [this] { cycle_->ReleaseOne(); });
}

void TMainForm::btnReloadClick() {
    const ProfileLoadResult profile = cycle_->ReloadProfile();
    if (!profile.Message.empty()) SetStatusText(ProfileStatusText(profile.Message));
    SetHistoryButtonShown(OSMRoot.UseHistory);
    if (profile.Ok()) cycle_->ShowReloadedProfile();
}

void TMainForm::BtnReproClick() {
    // The rescan first draws the picture again without its overlays.
    if (InMem) cycle_->ScanOSMData();
}

void TMainForm::BtnSettingsClick() {
    if (!Hold) btnHoldClick();
    InitOSMRoot(Navigator::ORoot, true);
    XferOSM(OSMRoot, Navigator::ORoot, true);
    if (!GSF2) GSF2 = new TGSF2;
    GSF2->GInit();
    const std::string shownName = OSMRoot.OSMLocations[cycle_->LocNo].Name;
    GSF2->ShowModal();
    // The navigator's Save may have renamed, added or deleted locations: the list follows the
    // live tree as after a reload, on the location shown before where it is still there.
    cycle_->LocNo = LocationKeptAfterEdit(OSMRoot, cycle_->LocNo, shownName);
    cycle_->ShowReloadedProfile();
    // The current picture is read again with whatever the navigator saved; the cycle stays
    // held until the user releases it.
    SetStatusText("Status: Reprocessing...");
    RepaintNow();
    if (InMem) cycle_->ScanOSMData();
    SetStatusText("Status: Hold");
}

void TMainForm::btnHistClick() {
    if (!Hold) btnHoldClick();
    // The cycle stays held after the window closes, until the user releases it.
    OpenHistoryWindow();
}

void TMainForm::btnRunTodayClick() {
    btnRunToday->setText(
        QString::fromStdString(SwitchedStatsCaption(btnRunToday->text().toStdString())));
    AssignOSMReadings();
}

void TMainForm::cbCycleClick() {
    if (cbCycle->isChecked()) return;
    cycle_->LocNo = 1;
    AssignOSMReadings();
}

void TMainForm::cbLocSelect() {
    const int index = cbLoc->currentIndex();
    if (index < 0) return;
    cycle_->LocNo = static_cast<uint8_t>(index + 1);
    PopulateLocsList();
    AssignOSMReadings();
}
