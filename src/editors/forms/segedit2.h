#pragma once
// "Segments Manager": the segment list of one character in a grid beside the current picture,
// with the segments drawn on it; edits each segment's corners, bit value, threshold and
// comments, and adds, inserts, deletes, clears and resets segments. What is typed into the boxes
// is stored into the working copy when another segment is selected.
#include "editors/kit/formbase.h"
#include "editors/kit/wiring.h"
#include "editors/segmentlist.h"

#include <cstdint>
#include <string>

class PictureView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TSEForm : public FormBase {
    Q_OBJECT
public:
    TSEForm();

    SegmentEdit Edit; // TheChar, ThisSeg, Start and the change flags
    uint8_t ThisLoc = 0, ThisVal = 0, ThisChar = 0;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label12;
    QTableWidget* sgSegs;
    QPushButton *btnNew, *btnIns, *btnDel;
    QLineEdit *edValue, *edThresh, *edX1, *edY1, *edX2, *edY2;
    QPushButton *btnHashComment, *btnHashThresh, *btnHashXY1, *btnHashXY2;
    QPushButton *btnClear, *btnReset, *btnBack, *btnSave;
    PictureView* Image1;

    // The opener's preparation: the working copy, the selection and the boxes' enabled state.
    void Init(const OSMCharacterType& TheChar);
    void ShowSegments();
    void ShowSegmentValues();
    void ShowSegment();

    void sgSegsSelection(int row); // row 0 the title row, 1..16 the data rows
    void btnNewClick();
    void btnInsClick();
    void btnDelClick();
    void btnClearClick();
    void btnResetClick();
    void btnSaveClick();

    // The character this window edits, in the navigator's copy.
    OSMCharacterType& NavigatorChar() const;

protected:
    void Opening() override;
    void Back() override;

private:
    void BuildLayout();
    void WatchBoxes();
    void BoxExit(QLineEdit* box, int max, bool coordinate);
    void CommentClick(const CommentButton<OSMSegmentType>& c);
    SegmentBoxes Boxes() const;
};

extern TSEForm* SEForm;

// "Segments Properties" in the navigator: prepares character C of value V of location L of the
// navigator's copy (a character laid out automatically is laid out afresh there at once) and
// shows the segments manager on it.
void EditSegments(uint8_t L, uint8_t V, uint8_t C);
