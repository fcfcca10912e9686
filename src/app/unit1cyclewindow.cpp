// The main window as the reading cycle sees it: what the cycle shows on it and the few entries
// it reads from it.
#include "app/unit1.h"

#include "model/zqodata.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {
QColor ToQColor(const Rgb& c) {
    return QColor(c.R, c.G, c.B);
}
} // namespace

std::string TMainForm::StatusText() const {
    return LblStatus->text().toStdString();
}

void TMainForm::SetStatusText(const std::string& text) {
    LblStatus->setText(QString::fromStdString(text));
}

void TMainForm::SetClockText(const std::string& text) {
    currtime->setText(QString::fromStdString(text));
}

void TMainForm::SetHistoryButtonShown(bool shown) {
    btnHist->setEnabled(shown);
    btnHist->setVisible(shown);
}

void TMainForm::EnablePictureCommands() {
    BtnSettings->setEnabled(true);
    BtnRepro->setEnabled(true);
}

bool TMainForm::CycleBoxTicked() const {
    return cbCycle->isChecked();
}

void TMainForm::SetSkyDurationText(const std::string& text) {
    Edit1->setText(QString::fromStdString(text));
}

bool TMainForm::PrecipUnitIsCm() const {
    return ListBox4->currentRow() == 1;
}

void TMainForm::ResetPrecipUnit() {
    ListBox4->setCurrentRow(0);
}

void TMainForm::SetPrecipEntryText(const std::string& text) {
    EdMPA->setText(QString::fromStdString(text));
}

void TMainForm::ShowPicture() {
    const std::size_t needed = static_cast<std::size_t>(std::max(Jpg.Width, 0)) *
                               static_cast<std::size_t>(std::max(Jpg.Height, 0)) * 3;
    if (Jpg.Empty() || Jpg.RGB.size() < needed) {
        Image1->clear();
        shownCanvas_.clear();
        shownWidth_ = shownHeight_ = 0;
        return;
    }
    const QImage view(Jpg.RGB.data(), Jpg.Width, Jpg.Height, Jpg.Width * 3, QImage::Format_RGB888);
    Image1->setPixmap(QPixmap::fromImage(view)); // copies: Jpg may change under it
    shownCanvas_.assign(Jpg.RGB.begin(), Jpg.RGB.begin() + static_cast<std::ptrdiff_t>(needed));
    shownWidth_ = Jpg.Width;
    shownHeight_ = Jpg.Height;
}

bool TMainForm::CanvasChangedSinceShown() const {
    if (Jpg.Width != shownWidth_ || Jpg.Height != shownHeight_) return true;
    if (Jpg.RGB.size() < shownCanvas_.size()) return true;
    return !std::equal(shownCanvas_.begin(), shownCanvas_.end(), Jpg.RGB.begin());
}

void TMainForm::GetOSMStats() {
    if (statusBox_.isNull()) {
        statusBox_ = QPixmap(Image3->size());
        statusBox_.fill(Qt::transparent);
    }
    QPainter painter(&statusBox_);
    // The box less a one-pixel edge: (1,1) up to but not including (74,44).
    painter.fillRect(QRect(QPoint(1, 1), QPoint(73, 43)), ToQColor(cycle_->ScanStatusColour()));
    painter.end();
    Image3->setPixmap(statusBox_);
}

void TMainForm::RepaintNow() {
    // The cycle draws its overlays straight onto the canvas: show it as it stands now. Comparing
    // costs a small part of converting it, and most calls (status texts, computed values) find
    // it as it was.
    if (!Jpg.Empty() && CanvasChangedSinceShown()) ShowPicture();
    // Every control that changed has asked to be painted: paint those now, while the cycle
    // still holds the event loop, and leave the rest of the window as it stands.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}
