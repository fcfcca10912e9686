#pragma once
// What the global and the value adjuster share: each slides a whole node (the tree, one value)
// by the node's pending offset, inside the room the node's extent leaves in the picture, and
// shows the offset in two labels.
#include "editors/boundingbox.h"
#include "editors/forms/positionerform.h"
#include "model/zqodata.h"

#include <QString>

#include <cstdint>
#include <string>

class TOffsetPositioner : public TPositionerForm {
    Q_OBJECT
public:
    // The offset labels by name and by the text before the number ("X: ", "XO: ").
    TOffsetPositioner(const char* formName, const std::string& caption, const char* imageName,
                      const PadNames& shapes, const char* backQuestion, const char* xName,
                      const char* xText, const char* yName, const char* yText);

    // Where the moves keep the node: the box around what it holds, set as the window opens.
    BoundingBox Limits{32767, 32767, 0, 0};
    // Where Save puts the node when Source is not the navigator's: the opener's own tree.
    OSMRootType* OpenerTree = nullptr;

    void Move(Arrow arrow, StepKeys keys) override;
    void btnResetClick() override;

protected:
    // A fresh copy has no pending offset; the labels must not show the last opening's.
    void Opening() override;

    QLabel* XLabel() const { return xLabel_; }
    QLabel* YLabel() const { return yLabel_; }
    // The node's pending offset.
    virtual int16_t& XO() = 0;
    virtual int16_t& YO() = 0;
    // The node drawn over the picture where the offset puts it.
    virtual void ShowNode() = 0;

private:
    void ShowX();
    void ShowY();

    QLabel* xLabel_;
    QLabel* yLabel_;
    QString xText_, yText_;
};
