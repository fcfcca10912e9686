#pragma once
// "Character Position Adjuster": slides one character over the current picture, by the
// character's pending offset that Save adds to its coordinates, and for a character laid out
// automatically sets the width and height of its automatic box.
#include "editors/forms/positionerform.h"
#include "model/zqodata.h"

#include <string>

class QSlider;

class TCPositioner : public TPositionerForm {
    Q_OBJECT
public:
    TCPositioner();

    OSMValueType OOValue; // the working copy: the value of the character
    uint8_t ThisLoc = 0, ThisVal = 0, ThisChar = 0;
    int16_t MinX = 30000, MaxX = 0, MinY = 30000, MaxY = 0;
    // Where Save puts the character when Source is not the navigator's: the opener's value.
    OSMValueType* OpenerValue = nullptr;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QSlider* TrackBarW;
    QSlider* TrackBarH;

    void ShowCurrent();
    // Sets both track bars as the opener prepares the window: their handlers do not run.
    void SetTrackBars();

    void Move(Arrow arrow, StepKeys keys) override;
    void btnResetClick() override;
    void btnSaveClick() override;

protected:
    void Opening() override { ShowCurrent(); }

private:
    OSMCharacterType& Current() { return OOValue.OSMChars[ThisChar]; }
    void TrackBarChange(bool width);
};

extern TCPositioner* CPositioner;

// Opens the character adjuster for character C of a copy of `value` (location L, value V of the
// opener's tree), with the source tag of its opener. A character laid out automatically is laid
// out afresh in the copy first. Its Save puts the moved character into the navigator's copy for
// the navigator's tag, else into `value` itself.
void AdjustCharacterPosition(OSMValueType& value, uint8_t L, uint8_t V, uint8_t C,
                             const std::string& source);
