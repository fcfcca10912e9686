#include "app/auxsettings.h"

#include "app/skytoggles.h"
#include "app/togglebox.h"
#include "app/unit1.h"

#include "cycle/auxsettingsfile.h"
#include "model/zqodata.h"

#include <QLineEdit>
#include <QScopedValueRollback>

#include <stdexcept>

void SaveAuxOSM() {
    std::string why;
    if (!WriteAuxSettings(AuxSettingsFileName, CurrentExtraSky, ExtraSkyCount, why))
        throw std::runtime_error(why);
}

void TMainForm::LoadAuxOSM() {
    if (const std::optional<AuxSettings> aux = ReadAuxSettings(AuxSettingsFileName)) {
        CurrentExtraSky = aux->Condition;
        ExtraSkyCount = aux->Count;
        // A count of 0 never runs out: the condition is in force, with no toggle lit for it.
        if (ExtraSkyCount != 0) {
            // The toggle's handler reads the count back from the duration field.
            Edit1->setText(QString::number(ExtraSkyCount * 5));
            if (const int n = SkyToggleFor(CurrentExtraSky); n != 0) {
                const QScopedValueRollback fromProgram(skyFromProgram_, true);
                ToggleBox* toggle = SkyToggleNo(n);
                toggle->setChecked(true);
                toggle->SetCaptionColour(QColor(0xFF, 0x00, 0x00));
            }
        }
    }
    // What the file gave is what it holds: the next change, not the restore, writes it.
    auxSettings_.Stored(CurrentExtraSky, ExtraSkyCount);
}

void TMainForm::KeepAuxSettings() {
    const AuxSettings asSaved = cycle_->ExtraSkyAsSaved();
    auxSettings_.Keep(asSaved.Condition, asSaved.Count);
}
