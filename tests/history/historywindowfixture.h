#pragma once
// The main window over a profile of two locations with a stored history, and the history window
// prepared over it as the History button prepares it, for the history windows' tests.
#include "app/appfixture.h"

#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/kit/controls.h"
#include "history/forms/history.h"
#include "history/forms/historyforms.h"
#include "history/forms/histread.h"
#include "history/historycopy.h"
#include "shared/qtmodalwindow.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Airport stores temperature (x10), pressure, dew point (x10), humidity, wind and its bearing,
// humidex and wind chill, and the sky; Beach only its temperature.
inline const QByteArray TwoLocationProfile = R"(V2
OutputPath ./
UseHistory
Location Airport
  OutputFile 'obs_%sDate%.txt'
  Output = '%Date% %Time%,%Te-A%,%DP-A%,%Hx-A%,%Obs-A%'
  Value Te-A
    Mul10
  Value BP-A
  Value DP-A
    Mul10
  Value RH-A
  Value WS-A
  Value WB-A
  Value Hx-A
  Value WC-A
  Value Obs-A
    Sky
Location Beach
  OutputFile 'beach.txt'
  Output = '%Te-B%'
  Value Te-B
)";

inline const QByteArray TwoLocationHistory = R"(Airport
TTTTTTTTFFT
1,2,3,4,5,6,7,8,0,0,9
3
2019-05-04@13:30,250,1013,140,50,20,270,nil,nil,,,,Cloudy
2019-05-04@13:25,123,1012,100,60,10,180,nil,nil,,,,Sunny
2019-05-04@13:20,nil,1011,nil,70,5,90,nil,nil,,,,Sunny
Beach
TFFFFFFFFFF
1,0,0,0,0,0,0,0,0,0,0
1
2019-05-04@13:30,21,,,,,,,,,,,
)";

class HistoryWindowFixture : public MainWindowFixture {
protected:
    void StartHistory(const QByteArray& history = TwoLocationHistory,
                      const QByteArray& profile = TwoLocationProfile) {
        StartWork();
        if (QTest::currentTestFailed()) return;
        QVERIFY(QtWorkFolder::Write(work_->Path("history.txt"), history));
        OpenWindow(profile);
        if (QTest::currentTestFailed()) return;
        Hold = true; // no tick of the cycle in between
        History::ThisLoc = 1;
        QCOMPARE(int(OSMRoot.LocationsCnt), 2);
        PrepareHistoryWindow();
    }
    void EndHistory() {
        if (HistForm) HistForm->hide();
        if (HRForm) HRForm->hide();
        DestroyHistoryForms();
        ReleaseWorkingCopy();
        History::Changes = false;
        EndWork();
    }
    // The history window shown without its own event loop, so that a test drives it directly.
    void ShowHistory() {
        HistForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(HistForm));
    }
    QTableView* Grid() const { return HistForm->StringGrid1; }
    QModelIndex Cell(int row, int col) const { return Grid()->model()->index(row - 1, col); }
    // The colour painted at the top right corner of a cell, away from its text.
    QColor Painted(int row, int col) const {
        const QRect r = Grid()->visualRect(Cell(row, col));
        return Grid()->viewport()->grab().toImage().pixelColor(r.right() - 3, r.top() + 3);
    }
    bool Bold(int row, int col) const {
        return Cell(row, col).data(Qt::FontRole).value<QFont>().bold();
    }
    // Corrects one field of a stored reading as the user does: a double click on its row opens
    // the reading editor, the new text is typed into the field, and the editor saves and closes.
    void Correct(int row, const char* field, const QString& text);
};

// Types text into the box as the user would and leaves it for the next box.
inline void Enter(QLineEdit* box, const QString& text, QWidget* next) {
    // Focus moves only inside the active window: a window just shown may not be active yet.
    QVERIFY(QTest::qWaitForWindowActive(box->window()));
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    next->setFocus(Qt::TabFocusReason);
}

inline void HistoryWindowFixture::Correct(int row, const char* field, const QString& text) {
    bool corrected = false;
    WhenShown(HRForm, [&] {
        Enter(Control<QLineEdit>(HRForm, field), text, Control<QLineEdit>(HRForm, "fSun"));
        QTest::mouseClick(HRForm->btnSave, Qt::LeftButton);
        QTest::mouseClick(HRForm->btnBack, Qt::LeftButton);
        corrected = true;
    });
    const QPoint at = Grid()->visualRect(Cell(row, 1)).center();
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(corrected);
}
