#pragma once
// "Global Position Adjuster": slides every measured value of every location over the current
// picture at once, by a pending offset of the root that Save adds to the coordinates.
#include "editors/forms/offsetpositioner.h"
#include "model/zqodata.h"

#include <string>

class TGPositioner : public TOffsetPositioner {
    Q_OBJECT
public:
    TGPositioner();

    OSMRootType ORoot; // the working copy: the whole tree

    QLabel* Label1;
    QLabel* Label2;

    void ReloadJpg();
    void Save(OSMRootType& ORT);

    void btnSaveClick() override;

protected:
    int16_t& XO() override { return ORoot.XO; }
    int16_t& YO() override { return ORoot.YO; }
    void ShowNode() override;
    void ReleaseCopy() override;
};

extern TGPositioner* GPositioner;

// Opens the global adjuster on a copy of `tree` with the source tag of its opener. Its Save moves
// the navigator's copy for the navigator's tag, else `tree` itself.
void AdjustGlobalPositions(OSMRootType& tree, const std::string& source);
