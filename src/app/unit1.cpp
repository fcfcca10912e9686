#include "app/unit1.h"

#include "support/handlerguard.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent, PauseFn pause) : QWidget(parent) {
    ComposeControls();
    cycle_ = std::make_unique<ReadingCycle>(*this, SystemLocalNow, std::move(pause));
    ConnectHandlers();
    Timer1->start();
    Guarded("FormCreate", [this] { FormCreate(); });
}

TMainForm::~TMainForm() {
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
    RunGuarded(handler, body, [this](const std::string& text) { SetStatusText(text); });
}
