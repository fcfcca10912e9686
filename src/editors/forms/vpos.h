#pragma once
// "Value Position Adjuster": slides one value with all its characters over the current picture,
// by the value's pending offset that Save adds to the coordinates.
#include "editors/forms/offsetpositioner.h"
#include "model/zqodata.h"

#include <string>

class TVPosForm : public TOffsetPositioner {
    Q_OBJECT
public:
    TVPosForm();

    OSMLocationType OLoc; // the working copy: the location of the value
    uint8_t ThisLoc = 0, ThisVal = 0;

    QLabel* lX;
    QLabel* LabelY;

    void btnSaveClick() override;

protected:
    int16_t& XO() override { return Value().XO; }
    int16_t& YO() override { return Value().YO; }
    void ShowNode() override;
    void ReleaseCopy() override;

private:
    OSMValueType& Value() { return OLoc.OSMValues[ThisVal]; }
};

extern TVPosForm* VPosForm;

// Opens the value adjuster on a copy of location L of `tree` for its value V, with the source
// tag of its opener. Its Save puts the moved value into the navigator's copy for the
// navigator's tag, else into `tree` itself.
void AdjustValuePosition(OSMRootType& tree, uint8_t L, uint8_t V, const std::string& source);
