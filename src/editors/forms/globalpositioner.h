#pragma once
// "Global Position Adjuster": slides every measured value of every location over the current
// picture at once, by a pending offset of the root that Save adds to the coordinates.
#include "editors/forms/positionerform.h"
#include "model/zqodata.h"

#include <string>

class TGPositioner : public TPositionerForm {
    Q_OBJECT
public:
    TGPositioner();

    OSMRootType ORoot; // the working copy: the whole tree
    int16_t XMin = 32767, XMax = 0, YMin = 32767, YMax = 0;
    // Where Save moves the layout when Source is not the navigator's: the opener's own tree.
    OSMRootType* OpenerTree = nullptr;

    QLabel* Label1;
    QLabel* Label2;

    void ReloadJpg();
    void ShowAllFields();
    void Save(OSMRootType& ORT);

    void Move(Arrow arrow, StepKeys keys) override;
    void btnResetClick() override;
    void btnSaveClick() override;

protected:
    void Opening() override;
    void ReleaseCopy() override;
};

extern TGPositioner* GPositioner;

// Opens the global adjuster on a copy of `tree` with the source tag of its opener. Its Save moves
// the navigator's copy for the navigator's tag, else `tree` itself.
void AdjustGlobalPositions(OSMRootType& tree, const std::string& source);
