// The main window as the reading cycle sees it: what the cycle shows on it and the few entries
// it reads from it.
#include "app/unit1.h"

#include "model/zqodata.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace {
QColor ToQColor(const Rgb& c) {
    return QColor(c.R, c.G, c.B);
}

// The status line is as wide as the window leaves it, and the texts that give the reasons a
// save waits are longer: while the line cuts its text, the whole text is its tooltip, escaped
// (a path may hold "<" or "&") and so wrapped to the screen rather than one line wider than it.
void ShowWholeTextAsTip(QLabel* label) {
    const QString text = label->text();
    const bool cut = label->fontMetrics().horizontalAdvance(text) > label->contentsRect().width();
    const QString tip = cut ? "<p>" + text.toHtmlEscaped() + "</p>" : QString();
    if (label->toolTip() != tip) label->setToolTip(tip);
}
} // namespace

void SetLabelText(QLabel* label, const std::string& text) {
    // The cycle sets the same texts again after every picture: a label is set, and painted,
    // only when what it shows changes.
    const QString shown = QString::fromStdString(text);
    if (label->text() != shown) label->setText(shown);
}

std::string TMainForm::StatusText() const {
    return LblStatus->text().toStdString();
}

void TMainForm::SetStatusText(const std::string& text) {
    SetLabelText(LblStatus, text);
    ShowWholeTextAsTip(LblStatus);
}

void TMainForm::SetClockText(const std::string& text) {
    SetLabelText(currtime, text);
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
    Image1->ShowWhole(Jpg);
}

void TMainForm::TakePicture(const Picture& measured) {
    Image1->ShowCopy(measured, Jpg);
}

void TMainForm::GetOSMStats() {
    const Rgb colour = cycle_->ScanStatusColour();
    if (!statusBox_.isNull() && colour == statusBoxColour_) return;
    if (statusBox_.isNull()) {
        statusBox_ = QPixmap(Image3->size());
        statusBox_.fill(Qt::transparent);
    }
    QPainter painter(&statusBox_);
    // The box less a one-pixel edge: (1,1) up to but not including (74,44).
    painter.fillRect(QRect(QPoint(1, 1), QPoint(73, 43)), ToQColor(colour));
    painter.end();
    statusBoxColour_ = colour;
    Image3->setPixmap(statusBox_);
}

void TMainForm::RepaintNow() {
    // The cycle draws its overlays straight onto the canvas: the picture box takes what was
    // drawn since the last call, and only that is painted again.
    if (!Jpg.Empty()) Image1->ShowDrawn(Jpg);
    // Every control that changed has asked to be painted: paint those now, while the cycle
    // still holds the event loop, and leave the rest of the window as it stands.
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}
