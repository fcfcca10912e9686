// A correction from end to end: the demo profile reads simulated console pictures through the
// main window's cycle, the user corrects one stored reading in the history windows, saves and
// resends, and the files on disk carry the correction.
#include "app/consolefixture.h"
#include "historywindowfixture.h"

#include "support/zefdatetime.h"

#include <QDir>
#include <QRegularExpression>

#include <string>

class HistoryEndToEnd : public QObject, public ConsoleWindowFixture {
    Q_OBJECT
private slots:
    void cleanup() {
        DestroyHistoryForms();
        ReleaseWorkingCopy();
        EndWork();
    }

    void aCorrectedReadingReachesTheHistoryTheProfileAndItsResendFile() {
        StartOnTheDemo();
        if (QTest::currentTestFailed()) return;
        CreateHistoryForms();

        // Three pictures, three cycles: the history holds them newest first.
        struct Shot {
            const char* stamp;
            double te;
            int rh;
        };
        for (const Shot& s : {Shot{"20190504_132400", 11.0, 62}, Shot{"20190504_132900", 12.3, 60},
                              Shot{"20190504_133400", 13.1, 58}}) {
            camsim::demo::Readings r;
            r.Temperature = s.te;
            r.Humidity = s.rh;
            r.Pressure = 1012.5;
            r.WindSpeed = 10;
            r.WindBearing = 180;
            const QString path = DropConsole(s.stamp, r);
            QVERIFY(!path.isEmpty());
            form_->Cycle().CheckOSMData(); // what a tick does, without waiting for the clock
            QVERIFY(!QFile::exists(path));
        }
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout")); // shows the History button
        const QStringList live = work_->Lines("output/Airport_20190504.txt");
        QCOMPARE(live.size(), 3);
        QVERIFY2(live[1].startsWith("2019-05-04 13:29,") && live[1].contains(",123,60,"),
                 qPrintable(live[1]));

        // The user opens the history, corrects the temperature of 13:29 to 25 degrees, saves
        // the reading, saves the history and resends.
        ScriptedAsker asker;
        asker.AnswerYes(); // "Resend changes?"
        bool corrected = false;
        WhenShown(HistForm, [&] {
            WhenShown(HRForm, [&] {
                Enter(Control<QLineEdit>(HRForm, "fTe"), "25", Control<QLineEdit>(HRForm, "fBP"));
                QTest::mouseClick(HRForm->btnSave, Qt::LeftButton);
                QTest::mouseClick(HRForm->btnBack, Qt::LeftButton);
                corrected = true;
            });
            QTableView* grid = HistForm->StringGrid1;
            const QPoint at = grid->visualRect(grid->model()->index(1, 1)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(HistForm->btnSave, Qt::LeftButton);
            QTest::mouseClick(HistForm->btnBack, Qt::LeftButton);
        });
        QTest::mouseClick(form_->btnHist, Qt::LeftButton);
        QVERIFY(corrected);
        QCOMPARE(asker.Asked.size(), size_t(1));
        QVERIFY(Hold);

        // The resend file holds the live line of 13:29 with the corrected temperature and the
        // dew point (16.7) and humidex (30) worked out from it.
        QStringList expected = live[1].split(',');
        expected[2] = "250";
        expected[4] = "167";
        expected[5] = "30";
        QCOMPARE(QtWorkFolder::Read(work_->Path("output/Airport_20190504.-OV.txt")),
                 expected.join(',') + "\n");
        QCOMPARE(work_->Lines("output/Airport_20190504.txt"), live);

        // history.txt and the profile carry it across a reload.
        const QStringList history = work_->Lines("history.txt");
        QVERIFY2(history.size() == 7 && history[5].startsWith("2019-05-04@13:29,250,"),
                 qPrintable(history.join('\n')));
        form_->btnReloadClick();
        const OSMHistoryBuffType& h = *OSMRoot.OSMLocations[1].History;
        QCOMPARE(int(h.EntryCnt), 3);
        QCOMPARE(h.Readings[2].Temp, std::string("250"));
        QCOMPARE(h.Readings[2].DP, std::string("167"));
        QCOMPARE(h.Readings[2].HX, std::string("30"));
        QCOMPARE(h.Readings[1].Temp, std::string("131"));
    }

    // The program stopped while it saved a picture, after the profile and before the history.
    // Right after the next start the user holds the cycle and saves in the history window: once
    // released, the cycle reads the picture again, and its reading reaches the history.
    void aHistorySaveRightAfterTheStartKeepsTheReadingOfAnUnfinishedSave() {
        StartOnTheDemo();
        if (QTest::currentTestFailed()) return;
        camsim::demo::Readings r;
        r.Temperature = 11.0;
        QVERIFY(!DropConsole("20190504_132400", r).isEmpty());
        form_->Cycle().CheckOSMData();
        r.Temperature = 12.3;
        const QString unfinished = DropConsole("20190504_132900", r);
        QVERIFY(!unfinished.isEmpty());
        struct Killed {};
        form_->Cycle().SetCrashPoint([](const std::string& step) {
            if (step == "profile rewritten") throw Killed{};
        });
        bool killed = false;
        try {
            form_->Cycle().CheckOSMData();
        } catch (const Killed&) {
            killed = true;
        }
        QVERIFY(killed);
        QCOMPARE(work_->Lines("output/Airport_20190504.txt").size(), 2);

        // The next start.
        form_.reset();
        Unit1ModuleEnd();
        ShowWindow();
        CreateHistoryForms();
        QTest::mouseClick(form_->btnHold, Qt::LeftButton);
        QVERIFY(Hold);
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout")); // shows the History button
        ScriptedAsker asker;
        asker.AnswerNo(); // "Resend changes?"
        bool opened = false;
        WhenShown(HistForm, [&] {
            WhenShown(HRForm, [&] {
                QTest::mouseClick(HRForm->btnBack, Qt::LeftButton);
                opened = true;
            });
            QTableView* grid = HistForm->StringGrid1;
            const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(HistForm->btnSave, Qt::LeftButton);
            QTest::mouseClick(HistForm->btnBack, Qt::LeftButton);
        });
        QTest::mouseClick(form_->btnHist, Qt::LeftButton);
        QVERIFY(opened);
        QCOMPARE(asker.Asked.size(), size_t(1));
        QCOMPARE(asker.Asked[0].Text, std::string("Resend changes?"));

        QTest::mouseClick(form_->btnHold, Qt::LeftButton); // Rel All
        QVERIFY(!Hold);
        form_->Cycle().CheckOSMData();
        QVERIFY(!QFile::exists(unfinished));
        const QStringList lines = work_->Lines("output/Airport_20190504.txt");
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("2019-05-04 13:24,") &&
                     lines[1].startsWith("2019-05-04 13:29,"),
                 qPrintable(lines.join('\n')));
        const QStringList history = work_->Lines("history.txt");
        QCOMPARE(history.filter(QRegularExpression("^2019-05-04@13:29,")).size(), 1);
        QCOMPARE(history.filter(QRegularExpression("^2019-05-04@13:24,")).size(), 1);
        const OSMHistoryBuffType& h = *OSMRoot.OSMLocations[1].History;
        QCOMPARE(int(h.EntryCnt), 2);
        QCOMPARE(PTtoC(h.Readings[1].Time % 86400), std::string("13:29"));
    }

    // history.txt turned into a folder: the picture's save waits, and the history window's Save
    // is refused with the cause and the remedy the status line gives, not with a full disk.
    void aHistorySaveRefusedForAFolderGivesTheStatusLinesCause() {
        StartOnTheDemo();
        if (QTest::currentTestFailed()) return;
        CreateHistoryForms();
        camsim::demo::Readings r;
        r.Temperature = 11.0;
        QVERIFY(!DropConsole("20190504_132400", r).isEmpty());
        form_->Cycle().CheckOSMData();
        QVERIFY(QDir(work_->Path("")).rename("history.txt", "history.kept"));
        QVERIFY(QDir().mkpath(work_->Path("history.txt/blocked")));
        r.Temperature = 12.3;
        const QString waiting = DropConsole("20190504_132900", r);
        QVERIFY(!waiting.isEmpty());
        form_->Cycle().CheckOSMData();
        const std::string cause = "history.txt is a folder: move it away";
        QCOMPARE(form_->StatusText(), "Status: The picture's save waits: " + cause);
        QVERIFY(QFile::exists(waiting));
        const QString profile = QtWorkFolder::Read(work_->Path("dalmir.ini"));

        QTest::mouseClick(form_->btnHold, Qt::LeftButton);
        QVERIFY(Hold);
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout")); // shows the History button
        ScriptedAsker asker;
        asker.AnswerYes(); // "Lose any unsaved changes?", since nothing was saved
        bool opened = false;
        WhenShown(HistForm, [&] {
            WhenShown(HRForm, [&] {
                QTest::mouseClick(HRForm->btnBack, Qt::LeftButton);
                opened = true;
            });
            QTableView* grid = HistForm->StringGrid1;
            const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(HistForm->btnSave, Qt::LeftButton);
            QTest::mouseClick(HistForm->btnBack, Qt::LeftButton);
        });
        QTest::mouseClick(form_->btnHist, Qt::LeftButton);
        QVERIFY(opened);
        QCOMPARE(asker.Asked.size(), size_t(2));
        QCOMPARE(asker.Asked[0].Kind, std::string("Inform"));
        const std::string& told = asker.Asked[0].Text;
        QVERIFY2(told.starts_with("Nothing was saved: " + cause), told.c_str());
        QVERIFY2(told.find("disk") == std::string::npos, told.c_str());
        QCOMPARE(asker.Asked[1].Text, std::string("Lose any unsaved changes?"));
        QCOMPARE(QtWorkFolder::Read(work_->Path("dalmir.ini")), profile);
    }
};

QTEST_MAIN(HistoryEndToEnd)
#include "test_history_e2e.moc"
