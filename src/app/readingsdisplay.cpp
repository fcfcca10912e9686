// The readings display: for the location shown, the latest readings, the sky text, the scan
// status box and the statistics.
#include "app/unit1.h"

#include "cycle/readingsview.h"
#include "model/zqodata.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

void Show(QLabel* label, const std::string& text) {
    SetLabelText(label, text);
}

// Numbers go through std::to_string, so a count of 7 shows as "7".
void Show(QLabel* label, int32_t number) {
    SetLabelText(label, std::to_string(number));
}

} // namespace

void TMainForm::AssignOSMReadings() {
    GetOSMStats();
    const ReadingsView v =
        ReadingsFor(cycle_->LocNo, ShowsRunStats(btnRunToday->text().toStdString()));
    const QString location = QString::fromStdString(v.LocationName);
    // The list is only set when it shows another location, so an unchanged one is left as it is.
    if (cbLoc->currentText() != location) cbLoc->setCurrentText(location);

    Show(LBPO, v.BP);
    Show(LTO, v.Te);
    Show(RHO, v.RH);
    Show(LDPO, v.DP);
    Show(LWSO, v.WS);
    Show(LWBO, v.Bearing);
    Show(LPrO, v.Pr);
    Show(Label17, v.PrecipUnit);
    Show(LSSO, v.SS);
    Show(LSky, v.Sky);
    Show(LHxO, v.Hx);
    Show(LWCO, v.WC);

    // Below the readings, the statistics block: its heading, then the image counts, then the value
    // counts.
    Show(Label2, v.Stats.Heading);
    Show(lImagesScanned, v.Stats.ImagesScanned);
    Show(Label24, v.Stats.GoodImages);
    Show(lImagesBad, v.Stats.BadImages);
    Show(Label27, v.Stats.ValuesScanned);
    Show(lGoodValues, v.Stats.GoodValues);
    Show(lEC, v.Stats.ECValues);
    Show(lBadValues, v.Stats.BadValues);
}
