#pragma once
// The reading editor: one stored reading of the history window's working copy, field by field,
// each entry checked as the user leaves its field, dew point, humidex and wind chill recalculated
// from their sources, Prev and Next moving the history grid's row (through ReadingRows).
#include "editors/kit/formbase.h"
#include "history/readingedit.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The rows of the history window's grid as the editor steps through them; the history window is
// one, a test may give its own.
class ReadingRows {
public:
    virtual ~ReadingRows() = default;
    // The current row: 1..EntryCnt, 0 when there is none.
    virtual int Row() const = 0;
    virtual void SetRow(int row) = 0;
    // Shows the working copy again, after the editor saved a reading into it.
    virtual void RefreshView() = 0;
};

class THRForm : public FormBase {
    Q_OBJECT
public:
    explicit THRForm(QWidget* parent = nullptr);

    // The rows Prev, Next, Undo and Save work on; none (nullptr) disables them.
    void SetRows(ReadingRows* rows) { rows_ = rows; }
    // Makes R the reading being edited and loads it (EditReading).
    void OpenReading(const OSMHistoryReadingsType& R);
    // Loads OReading into the fields.
    void EditReading();

    ReadingEditState State;

    QLabel* Label1;
    QLabel* Label2;
    std::array<QLabel*, HRFieldCnt> Labels;
    std::array<QLineEdit*, HRFieldCnt> Edits;
    std::array<QLabel*, HRFieldCnt> Marks;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    QComboBox* cbPrU;
    QPushButton* btnRCDP;
    QPushButton* btnRCHx;
    QPushButton* btnRCWC;
    QCheckBox* cbAuto;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QPushButton* btnUndo;
    QPushButton* btnSave;
    QPushButton* btnBack;

    void FieldExit(HRField F);
    void btnRCDPClick();
    void btnRCHxClick();
    void btnRCWCClick();
    void cbAutoClick();
    void btnPrevClick();
    void btnNextClick();
    void btnUndoClick();
    void btnSaveClick();
    void btnBackClick();

protected:
    void Back() override { btnBackClick(); }
    // Esc or the frame: an entry still being typed counts, as if its field had been left.
    void FrameClose() override;

private:
    // Shows the state's texts, marks and buttons.
    void ShowState();
    // Moves the history grid's row by Step and loads that reading, after asking about unsaved
    // changes.
    void Step(int step);

    ReadingRows* rows_ = nullptr;
};

extern THRForm* HRForm;
