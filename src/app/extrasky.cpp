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
    // A held cycle takes no new condition: the toggle keeps the state the user gave it.
    if (Hold) return;
    ToggleBox* toggle = SkyToggleNo(n);
    const SkyToggleInfo& info = SkyToggle(n);
    if (toggle->isChecked()) {
        // Turning the others off runs their handlers, which put the duration field back to its
        // default first: the count below is read from the field as they leave it.
        TurnOffAll(n);
        toggle->setChecked(true);
        CurrentExtraSky = info.Caption;
        ExtraSkyCount = SkyCountFromDuration(Edit1->text().toStdString());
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
    for (int n : LightUpOrder)
        if (sky == SkyToggle(n).Recognised) SkyToggleNo(n)->setChecked(true);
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
