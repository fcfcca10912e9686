#pragma once
// What the three position adjusters share: the 640 by 480 picture at the left, and at the right
// the labels of the offset, the arrow pad, and Back and Save. Each adjuster adds its own labels
// (and track bars) and its own moves, Reset and Save.
#include "editors/forms/positionerpad.h"
#include "editors/kit/formbase.h"
#include "editors/kit/pictureview.h"
#include "editors/navigatorcopy.h"

#include <string>

class QLabel;
class QPushButton;
class QVBoxLayout;

class TPositionerForm : public FormBase {
    Q_OBJECT
public:
    TPositionerForm(const char* formName, const std::string& caption, const char* imageName,
                    const PadNames& shapes, const char* backQuestion);

    PictureView* Picture() const { return picture_; }
    QPushButton* btnSave;
    QPushButton* btnBack;

    std::string Source;   // the opener's tag: only the navigator's sends Save into its copy
    bool Changes = false; // a move (or W, H) that Save has not handed back

    // Where Save puts what was moved: the navigator's copy for the navigator's tag, or when the
    // opener gave no place of its own; else the opener's.
    template <class T> T& SaveTarget(T& navigators, T* openers) const {
        return Source == ::Source::Navigator || !openers ? navigators : *openers;
    }

    // The moves as the arrow images and the red square run them.
    virtual void Move(Arrow arrow, StepKeys keys) = 0;
    virtual void btnResetClick() = 0;
    virtual void btnSaveClick() = 0;

protected:
    // Back: the window's question while Changes is set; leaving releases the working copy.
    void Back() override;
    virtual void ReleaseCopy() {}

    QLabel* AddLabel(const char* name, const char* text);
    QVBoxLayout* Side() const { return side_; }

private:
    PictureView* picture_;
    QVBoxLayout* side_;
    std::string backQuestion_;
};
