#pragma once
// The history window: one location's stored readings in a grid, newest first, on a working copy
// that reaches the live profile only by Save; a double click opens a reading in the reading
// editor, Resend writes the corrected readings again as observation files.
#include "editors/kit/formbase.h"
#include "history/forms/histread.h"

#include <cstdint>

class QComboBox;
class QLabel;
class QTableView;
class HistoryGridModel;

class THistForm : public FormBase, public ReadingRows {
    Q_OBJECT
public:
    explicit THistForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label2;
    QTableView* StringGrid1;
    QPushButton* btnUndo;
    QPushButton* btnResend;
    QPushButton* btnSave;
    QPushButton* btnBack;

    // The location names into the combo, showing ThisLoc's.
    void FillLocations();
    // The grid from the working copy.
    void RefreshView() override;
    // The grid's current row: 1..EntryCnt, 0 when there is none.
    int Row() const override;
    void SetRow(int row) override;

    void StringGrid1DblClick();
    void ComboBox1Select();
    void btnUndoClick();
    void btnResendClick();
    void btnSaveClick();
    void btnBackClick();
    // Saves the working copy as location TL's live history, after asking whether to resend;
    // false when nothing was saved (refused, or the files could not be written) and the edits
    // stay unsaved.
    bool DoSave(uint8_t TL);

protected:
    void Back() override { btnBackClick(); }

private:
    HistoryGridModel* grid_;
};

extern THistForm* HistForm;
