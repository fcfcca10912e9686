// The reading editor as a window: its marks and the enabling of its buttons, the questions it
// asks, and what its Save hands to the history window.
#include "historywindowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

class ReadingEditorTest : public QObject, public HistoryWindowFixture {
    Q_OBJECT
private slots:
    // Every slot starts with the history window showing Airport.
    void init() {
        StartHistory();
        // If StartHistory failed a check, showing the window would act on a history that was never
        // set up.
        if (QTest::currentTestFailed()) return;
        ShowHistory();
    }
    void cleanup() { EndHistory(); }

    void opensTheGridsRowWithItsTexts() {
        Open(2);
        QCOMPARE(HRForm->objectName(), QString("HRForm"));
        QCOMPARE(HRForm->windowTitle(), QString("History Readings Set"));
        // The editor writes the time with spaced " @ ", where the grid writes "@".
        QCOMPARE(HRForm->Label2->text(), QString("2019-05-04 @ 13:25"));
        QCOMPARE(Box("fTe")->text(), QString("12.3"));
        QCOMPARE(Box("fPr")->text(), QString("nil")); // the location has no precipitation
        QCOMPARE(Box("fSky")->text(), QString("Sunny"));
        QCOMPARE(HRForm->Labels[TE]->text(), QString("Teperature (C):"));
        QCOMPARE(HRForm->Labels[SKY]->text(), QString("Sky Obervation:"));
        QCOMPARE(HRForm->Label16->text(), QString("indicates an error with the  value input."));
        QCOMPARE(HRForm->cbPrU->currentText(), QString("mm (Rain)"));
        // Nothing is marked and neither Save nor Undo is enabled until an entry changes.
        for (QLabel* mark : HRForm->Marks)
            QVERIFY(!mark->isVisible());
        QVERIFY(!HRForm->btnSave->isEnabled());
        QVERIFY(!HRForm->btnUndo->isEnabled());
    }

    void prevAndNextFollowTheGridRow() {
        Open(1);
        QVERIFY(!HRForm->btnPrev->isEnabled());
        QVERIFY(HRForm->btnNext->isEnabled());
        QTest::mouseClick(HRForm->btnNext, Qt::LeftButton);
        QCOMPARE(HistForm->Row(), 2);
        QCOMPARE(Box("fTe")->text(), QString("12.3"));
        QVERIFY(HRForm->btnPrev->isEnabled());
        QTest::mouseClick(HRForm->btnNext, Qt::LeftButton);
        QCOMPARE(HistForm->Row(), 3);
        QVERIFY(!HRForm->btnNext->isEnabled());
        // Called directly on the last row, which bypasses the disabled button, Next still leaves
        // the row where it is.
        HRForm->btnNextClick(); // on the last reading: nothing
        QCOMPARE(HistForm->Row(), 3);

        // With a change pending, moving on asks first; No stays.
        Enter(Box("fBP"), "1000", Box("fRH"));
        ScriptedAsker asker;
        asker.AnswerNo();
        // Answering No keeps row 3 and the typed 1000.
        QTest::mouseClick(HRForm->btnPrev, Qt::LeftButton);
        QCOMPARE(asker.Asked.at(0).Text,
                 std::string("You have unsaved changes. Do you wish to abandon them?"));
        QCOMPARE(asker.Asked.at(0).Caption, std::string("Unsaved Changes"));
        QCOMPARE(HistForm->Row(), 3);
        QCOMPARE(Box("fBP")->text(), QString("1000"));
    }

    void anEntryThatIsNoNumberIsMarkedAndKeepsSaveDisabled() {
        Open(1);
        // A BP that is not a number shows the ieBP mark and keeps Save disabled; a valid number
        // hides the mark and enables Save and Undo.
        Enter(Box("fBP"), "abc", Box("fRH"));
        QVERIFY(Mark("ieBP")->isVisible());
        QVERIFY(!HRForm->btnSave->isEnabled());
        Enter(Box("fBP"), "1001", Box("fRH"));
        QVERIFY(!Mark("ieBP")->isVisible());
        QVERIFY(HRForm->btnSave->isEnabled());
        QVERIFY(HRForm->btnUndo->isEnabled());

        // Save writes into the window's copy: the reading is marked Changed, and the grid shows
        // "1001" unpadded on a yellow fill.
        QTest::mouseClick(HRForm->btnSave, Qt::LeftButton);
        QVERIFY(!HRForm->btnSave->isEnabled());
        QVERIFY(History::OHist->Readings[1].Changed);
        QCOMPARE(History::OHist->Readings[1].BP, std::string("1001"));
        QCOMPARE(Cell(1, 2).data().toString(), QString("1001"));
        QCOMPARE(Painted(1, 2), QColor(255, 255, 0)); // differs from the live history now
    }

    void recalcButtonsFollowTheAutomaticBoxAlsoAfterReopening() {
        Open(1);
        QVERIFY(HRForm->cbAuto->isChecked());
        for (QPushButton* b : {HRForm->btnRCDP, HRForm->btnRCHx, HRForm->btnRCWC})
            QVERIFY(!b->isEnabled());
        // The tick box is clicked near its right edge and not at its centre.
        QTest::mouseClick(HRForm->cbAuto, Qt::LeftButton, {},
                          QPoint(HRForm->cbAuto->width() - 8, HRForm->cbAuto->height() / 2));
        QVERIFY(!HRForm->cbAuto->isChecked());
        QVERIFY(HRForm->btnRCDP->isEnabled());
        // Reopening on another row keeps the box unticked and the recalculate buttons enabled.
        Open(2);
        for (QPushButton* b : {HRForm->btnRCDP, HRForm->btnRCHx, HRForm->btnRCWC})
            QVERIFY(b->isEnabled());

        // Unticked, a new temperature recalculates only by the buttons.
        Enter(Box("fTe"), "30", Box("fBP"));
        // With the box unticked, the dew point keeps 10.0 after the new temperature until the
        // recalculate button gives 21.4; Humidex then follows the 21.4 the field shows.
        QCOMPARE(Box("fDP")->text(), QString("10.0"));
        QTest::mouseClick(HRForm->btnRCDP, Qt::LeftButton);
        QCOMPARE(Box("fDP")->text(), QString("21.4"));
        QTest::mouseClick(HRForm->btnRCHx, Qt::LeftButton);
        QCOMPARE(Box("fHx")->text(), QString("39")); // from the dew point the field shows
        HRForm->cbAuto->click();
        QVERIFY(HRForm->cbAuto->isChecked());
        QVERIFY(!HRForm->btnRCDP->isEnabled());
    }

    void leavingWithChangesAsksEvenForAnEntryNotYetLeft_data() {
        QTest::addColumn<bool>("esc");
        QTest::newRow("Back") << false;
        QTest::newRow("Esc") << true;
    }
    void leavingWithChangesAsksEvenForAnEntryNotYetLeft() {
        QFETCH(bool, esc);
        Open(1);
        QVERIFY(QTest::qWaitForWindowActive(HRForm));
        Box("fWB")->setFocus();
        Box("fWB")->selectAll();
        // The text is typed but focus stays in the box, so the entry has not been taken yet.
        QTest::keyClicks(Box("fWB"), "90"); // still in the box
        ScriptedAsker asker;
        asker.AnswerNo();
        esc ? QTest::keyClick(Box("fWB"), Qt::Key_Escape)
            : QTest::mouseClick(HRForm->btnBack, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), size_t(1));
        QCOMPARE(asker.Asked[0].Caption, std::string("Unsaved Changes"));
        QVERIFY(HRForm->isVisible());
        // After Yes the editor closes, and the reading's WB keeps 270.
        asker.AnswerYes();
        QTest::mouseClick(HRForm->btnBack, Qt::LeftButton);
        QVERIFY(!HRForm->isVisible());
        QCOMPARE(History::OHist->Readings[1].WB, std::string("270")); // abandoned
    }

    void undoAsksAndPutsTheOpenedTextsBack() {
        Open(1);
        Enter(Box("fTe"), "30", Box("fBP"));
        // With the box ticked, entering the temperature recalculated Humidex from nil to 36.
        QCOMPARE(Box("fHx")->text(), QString("36"));
        ScriptedAsker asker;
        asker.AnswerYes();
        QTest::mouseClick(HRForm->btnUndo, Qt::LeftButton);
        QCOMPARE(asker.Asked.at(0).Text,
                 std::string("Are you sure you wish to undo your changes to this record?"));
        QCOMPARE(asker.Asked.at(0).Caption, std::string("Undo Changes?"));
        // Undo puts back the texts as they were when the reading was opened, including the nil
        // Humidex, and disables Undo again.
        QCOMPARE(Box("fTe")->text(), QString("25.0"));
        QCOMPARE(Box("fHx")->text(), QString("nil"));
        QVERIFY(!HRForm->btnUndo->isEnabled());
        // Passing through the fields afterwards changes nothing.
        Box("fTe")->setFocus(Qt::TabFocusReason);
        Box("fRH")->setFocus(Qt::TabFocusReason);
        Box("fDP")->setFocus(Qt::TabFocusReason);
        QCOMPARE(Box("fHx")->text(), QString("nil"));
        QVERIFY(!HRForm->btnSave->isEnabled());
    }

    void aDoubleClickOnARowOpensItModallyAndMarksTheWindowChanged() {
        bool shown = false;
        WhenShown(HRForm, [&] {
            shown = true;
            QCOMPARE(Box("fTe")->text(), QString("12.3"));
            HRForm->btnBackClick();
        });
        // A single click selects the row first; the double click then opens the editor modally,
        // and the callback closes it from inside the modal loop.
        const QRect r = Grid()->visualRect(Cell(2, 1));
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(shown);
        // Opening a reading sets Changes even with no edit, which is why Save then asks about
        // resending.
        QVERIFY(History::Changes);
        // Save now asks about resending although nothing was corrected.
        ScriptedAsker asker;
        HistForm->btnSaveClick();
        QCOMPARE(asker.Asked.at(0).Text, std::string("Resend changes?"));
    }

    void stepsAndSavesThroughRowsOtherThanTheGrids() {
        // The editor knows the history window only as its rows: a list of rows stands in.
        struct Rows : ReadingRows {
            // Starts on row 1, records every row it is moved to, and counts refreshes.
            int row = 1, refreshed = 0;
            int Row() const override { return row; }
            void SetRow(int r) override { row = r; }
            void RefreshView() override { ++refreshed; }
        } rows;
        HRForm->SetRows(&rows);
        HRForm->OpenReading(History::OHist->Readings[1]);
        HRForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(HRForm));
        QVERIFY(!HRForm->btnPrev->isEnabled());
        QTest::mouseClick(HRForm->btnNext, Qt::LeftButton);
        QCOMPARE(rows.row, 2);
        QCOMPARE(Box("fTe")->text(), QString("12.3"));
        Enter(Box("fBP"), "1000", Box("fRH"));
        QTest::mouseClick(HRForm->btnSave, Qt::LeftButton);
        // The Save refreshes the rows once.
        QCOMPARE(rows.refreshed, 1);
        QVERIFY(!HRForm->btnSave->isEnabled());
        // The history window's own rows are handed back for the slots that follow.
        HRForm->SetRows(HistForm);
    }

private:
    // As the history window's double click does, without the editor's own event loop.
    void Open(int row) {
        HistForm->SetRow(row);
        HRForm->OpenReading(History::OHist->Readings[row]);
        // Changes is set as the double click sets it, and the editor is shown without its modal
        // loop so the test keeps control.
        History::Changes = true;
        HRForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(HRForm));
    }
    // Box and Mark find the editor's entry boxes and error marks by the object names the checks
    // use.
    QLineEdit* Box(const char* name) { return Control<QLineEdit>(HRForm, name); }
    QLabel* Mark(const char* name) { return Control<QLabel>(HRForm, name); }
};

QTEST_MAIN(ReadingEditorTest)
#include "test_readingeditor.moc"
