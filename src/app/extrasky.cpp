// The extra sky condition set by hand: the twelve sky toggles, of which at most one is on, and
// the hand-entered precipitation that the next scan adds.
#include "app/skytoggles.h"
#include "app/togglebox.h"
#include "app/unit1.h"

#include "cycle/skyentry.h"
#include "model/zqodata.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <cstring>
#include <utility>

namespace {

const QColor OnCaption(0xFF, 0x00, 0x00);
const QColor OffCaption(0x00, 0x00, 0x00);

// Runs its action when the watched control loses the focus to another control of the window;
// a window that merely goes to the background keeps its entry as it is.
class FocusLeaveFilter : public QObject {
public:
    FocusLeaveFilter(QObject* watched, std::function<void()> action)
        : QObject(watched), action_(std::move(action)) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) action_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

// The order in which an extra-sky text is matched against the toggles.
constexpr int LightUpOrder[SkyToggleCount] = {4, 5, 6, 1, 2, 3, 7, 8, 9, 10, 11, 12};

} // namespace

void TMainForm::ConnectSkyEntry() {
    void (TMainForm::*const handlers[SkyToggleCount])() = {
        &TMainForm::tbLtRnClick,   &TMainForm::tbRnClick,     &TMainForm::tbHvyRnClick,
        &TMainForm::tbLtSnowClick, &TMainForm::tbSnowClick,   &TMainForm::tbHvySnowClick,
        &TMainForm::tbFogClick,    &TMainForm::tbTStormClick, &TMainForm::tbHailClick,
        &TMainForm::tbFrzRnClick,  &TMainForm::tbDrizClick,   &TMainForm::tbIPClick};
    for (int n = 1; n <= SkyToggleCount; ++n) {
        const auto handler = handlers[n - 1];
        const std::string name = std::string(SkyToggle(n).Name) + "Click";
        SkyToggleNo(n)->SetOnChange(
            [this, handler, name] { Guarded(name, [this, handler] { (this->*handler)(); }); });
    }
    new FocusLeaveFilter(EdMPA, [this] { Guarded("EdMPAExit", [this] { EdMPAExit(); }); });
}

ToggleBox* TMainForm::SkyToggleNo(int n) const {
    SkyToggle(n); // refuses a number outside 1..12
    return SkyToggles()[static_cast<std::size_t>(n - 1)];
}

void TMainForm::tbLtRnClick() {
    SkyToggleClick(1);
}
void TMainForm::tbRnClick() {
    SkyToggleClick(2);
}
void TMainForm::tbHvyRnClick() {
    SkyToggleClick(3);
}
void TMainForm::tbLtSnowClick() {
    SkyToggleClick(4);
}
void TMainForm::tbSnowClick() {
    SkyToggleClick(5);
}
void TMainForm::tbHvySnowClick() {
    SkyToggleClick(6);
}
void TMainForm::tbFogClick() {
    SkyToggleClick(7);
}
void TMainForm::tbTStormClick() {
    SkyToggleClick(8);
}
void TMainForm::tbHailClick() {
    SkyToggleClick(9);
}
void TMainForm::tbFrzRnClick() {
    SkyToggleClick(10);
}
void TMainForm::tbDrizClick() {
    SkyToggleClick(11);
}
void TMainForm::tbIPClick() {
    SkyToggleClick(12);
}

void TMainForm::SkyToggleClick(int n) {
    // A held cycle takes no condition from the user: the toggle keeps the state the user gave
    // it. A condition the program sets (the extra-sky file that Release One takes while held,
    // the restored settings) still lights its toggle alone.
    if (Hold && !skyFromProgram_) return;
    ToggleBox* toggle = SkyToggleNo(n);
    const SkyToggleInfo& info = SkyToggle(n);
    if (toggle->isChecked()) {
        // The count is the one the duration field gives now (what the user typed, or the
        // file's count the cycle wrote there). Turning the others off runs their handlers,
        // which clear the condition and put the default duration in the field: the new
        // condition takes its own count and duration back after them.
        const QString duration = Edit1->text();
        const uint8_t count = SkyCountFromDuration(duration.toStdString());
        TurnOffAll(n);
        toggle->setChecked(true);
        CurrentExtraSky = info.Caption;
        ExtraSkyCount = count;
        Edit1->setText(duration);
        toggle->SetCaptionColour(OnCaption);
    } else {
        CurrentExtraSky.clear();
        ExtraSkyCount = 0;
        Edit1->setText("20");
        toggle->SetCaptionColour(OffCaption);
    }
    // Hail and Freezing Rain join the texts without a blank; the readings display puts the
    // usual ", " back after the next picture.
    const bool tight =
        std::strcmp(info.Name, "tbHail") == 0 || std::strcmp(info.Name, "tbFrzRn") == 0;
    LSky->setText(
        QString::fromStdString(SkyLabelText(CurrentSky, CurrentExtraSky, tight ? "," : ", ")));
    RepaintNow();
}

void TMainForm::TurnOffAll(int miss) {
    for (int n = 1; n <= SkyToggleCount; ++n) {
        if (n == miss) continue;
        ToggleBox* toggle = SkyToggleNo(n);
        toggle->setChecked(false);
        toggle->SetCaptionColour(OffCaption);
    }
    RepaintNow();
}

void TMainForm::LightUp(const std::string& sky) {
    // The cycle sets this condition, also while held (Release One takes a step then): the
    // handlers run for it as for an unheld cycle.
    const QScopedValueRollback fromProgram(skyFromProgram_, true);
    for (int n : LightUpOrder) {
        if (sky != SkyToggle(n).Recognised) continue;
        ToggleBox* toggle = SkyToggleNo(n);
        // A click while held may have left this toggle pressed without its condition: it is
        // pressed anew, so that its handler runs and turns the others off.
        if (toggle->isChecked()) {
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(false);
        }
        toggle->setChecked(true);
    }
    if (sky == "Reset") {
        for (int n = 1; n <= SkyToggleCount; ++n)
            SkyToggleNo(n)->setChecked(false);
        CurrentExtraSky.clear();
        // With no condition, this only counts the duration field down over four pictures.
        ExtraSkyCount = 4;
        Edit1->setText("20");
    }
}

void TMainForm::EdMPAExit() {
    const PrecipEntry entry = ReadPrecipEntry(EdMPA->text().toStdString());
    switch (entry.Kind) {
    case PrecipEntryKind::Empty:
        break;
    case PrecipEntryKind::Refused:
        EdMPA->setText("0.0");
        break;
    case PrecipEntryKind::Amount:
        ManualPrecipitationPending = entry.Value;
        break;
    }
}
