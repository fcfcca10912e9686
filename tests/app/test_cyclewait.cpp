// The main window during the reading cycle's one-second pause: it paints and takes clicks, and a
// command that needs the cycle, clicked meanwhile, acts right after the tick. No tick runs inside
// another, no picture is read twice and none is lost.
#include "app/consolefixture.h"

#include "app/cyclewait.h"
#include "app/unit1.h"
#include "app/unit1state.h"
#include "camsim/simprofile.h"
#include "editors/forms/editorforms.h"
#include "editors/forms/gsettings2.h"
#include "history/forms/history.h"
#include "history/forms/historyforms.h"
#include "history/historycopy.h"
#include "model/zqodata.h"
#include "shared/qtmodalwindow.h"
#include "shared/qtwatchdog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

// Two locations that read the simulated console, each writing "hh:mm temperature" per picture.
std::function<void(OSMRootType&)> TwoLocations(const std::string& first = "Home",
                                               const std::string& second = "Beach") {
    return [first, second](OSMRootType& root) {
        root.UseHistory = true;
        root.LocationsCnt = 2;
        const std::string names[] = {first, second};
        for (int L = 1; L <= 2; ++L) {
            const std::string& name = names[L - 1];
            camsim::FillDemoLocation(root, L, name, 50);
            root.OSMLocations[L].OutputFileName = name == "Home" ? "home.txt" : "beach.txt";
            root.OSMLocations[L].OutputDefinition = "%Time% %Te-" + name.substr(0, 1) + "%";
        }
    };
}

} // namespace

class CycleWaitTest : public QObject, public ConsoleWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        StartConsoleWork();
        if (QTest::currentTestFailed()) return;
        WriteConsoleProfile(TwoLocations());
        if (QTest::currentTestFailed()) return;
        Unit1ModuleStart();
        const PauseFn wait = ServingWait(std::chrono::milliseconds(400));
        pauses = depth = deepest = 0;
        form_ = std::make_unique<TMainForm>(nullptr, [this, wait] {
            ++pauses;
            deepest = std::max(deepest, ++depth);
            wait();
            --depth;
        });
        MainForm = form_.get();
        form_->Timer1->stop(); // the test gives the ticks
        CreateEditorForms();
        CreateHistoryForms();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        a = Drop("20190504_132400", 11.0);
        QVERIFY(!a.isEmpty());
        b = Drop("20190504_132900", 12.0);
        QVERIFY(!b.isEmpty());
    }
    void cleanup() {
        if (GSF2) GSF2->hide();
        if (HistForm) HistForm->hide();
        DestroyHistoryForms();
        ReleaseWorkingCopy();
        DestroyEditorForms();
        EndWork();
    }

    // The commands whose effect shows in the window and the files right after the tick.
    void aCommandClickedDuringTheWaitActsRightAfterTheTick_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("holds");
        QTest::newRow("Hold") << "btnHold" << true;
        QTest::newRow("Reprocess") << "BtnRepro" << false;
        QTest::newRow("Reload") << "btnReload" << false;
        QTest::newRow("a timer tick") << "Timer1" << false;
    }
    void aCommandClickedDuringTheWaitActsRightAfterTheTick() {
        QFETCH(QString, command);
        QFETCH(bool, holds);
        form_->BtnRepro->setEnabled(true);
        TickClicking([&] {
            if (command == "Timer1")
                QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout"));
            else
                QTest::mouseClick(form_->findChild<QPushButton*>(command), Qt::LeftButton);
        });
        QVERIFY(clickedInWait);
        // The tick read its picture, unheld, and saved it, once; the next one waits.
        QCOMPARE(Lines("output/home.txt"), QStringList{"13:24 11"});
        QVERIFY(!QFile::exists(a));
        QVERIFY(QFile::exists(b));
        QCOMPARE(Hold, holds);
        QCOMPARE(form_->LblStatus->text(), QString(holds ? "Status: Hold" : "Status: Idle"));
        QCOMPARE(pauses, 1);
        QCOMPARE(deepest, 1);

        if (holds) QTest::mouseClick(form_->btnHold, Qt::LeftButton);
        TickClicking({});
        QCOMPARE(Lines("output/home.txt"), (QStringList{"13:24 11", "13:29 12"}));
        QCOMPARE(Lines("output/beach.txt"), (QStringList{"13:24 11", "13:29 12"}));
        QCOMPARE(pauses, 2);
        QCOMPARE(deepest, 1);
    }

    void releaseOneClickedDuringItsOwnWaitTakesTheNextStepAfterIt() {
        QTest::mouseClick(form_->btnHold, Qt::LeftButton);
        QVERIFY(form_->btnRelOne->isVisible());
        QTimer::singleShot(150, form_.get(), [this] {
            clickedInWait = form_->CycleBusy();
            QTest::mouseClick(form_->btnRelOne, Qt::LeftButton);
        });
        QTest::mouseClick(form_->btnRelOne, Qt::LeftButton); // scans 13:24, held
        QVERIFY(clickedInWait);
        QCOMPARE(Lines("output/home.txt"), QStringList{});
        QTest::qWait(100); // the second: saves 13:24, scans 13:29
        QCOMPARE(pauses, 2);
        QCOMPARE(deepest, 1);
        QCOMPARE(Lines("output/home.txt"), QStringList{"13:24 11"});
        QVERIFY(!QFile::exists(a));
        QVERIFY(QFile::exists(b)); // until its readings are saved
        QVERIFY(form_->Cycle().HeldScanWaiting());
        QTest::mouseClick(form_->btnHold, Qt::LeftButton); // Rel All saves 13:29
        QCOMPARE(Lines("output/home.txt"), (QStringList{"13:24 11", "13:29 12"}));
        QVERIFY(!QFile::exists(b));
    }

    // Settings and History open on the held cycle, after the tick's picture was saved.
    void settingsAndHistoryClickedDuringTheWaitOpenOnTheHeldCycleAfterTheTick_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Settings") << "BtnSettings";
        QTest::newRow("History") << "btnHist";
    }
    void settingsAndHistoryClickedDuringTheWaitOpenOnTheHeldCycleAfterTheTick() {
        QFETCH(QString, command);
        QWidget* opened = command == "BtnSettings" ? static_cast<QWidget*>(GSF2)
                                                   : static_cast<QWidget*>(HistForm);
        QVERIFY(opened);
        bool shown = false;
        QStringList linesSeen;
        bool heldSeen = false, busySeen = true;
        int historySeen = -1;
        WhenShown(opened, [&] {
            shown = true;
            heldSeen = Hold;
            busySeen = form_->CycleBusy();
            linesSeen = Lines("output/home.txt");
            historySeen = OSMRoot.OSMLocations[1].History->EntryCnt;
            if (opened == GSF2)
                GSF2->CloseForm();
            else
                HistForm->CloseForm();
        });
        // Both buttons are there once a picture was read and the history is on.
        form_->BtnSettings->setEnabled(true);
        form_->SetHistoryButtonShown(true);
        TickClicking(
            [&] { QTest::mouseClick(form_->findChild<QPushButton*>(command), Qt::LeftButton); });
        QVERIFY(clickedInWait);
        QTRY_VERIFY(shown);
        QVERIFY(heldSeen);
        QVERIFY(!busySeen);
        QCOMPARE(linesSeen, QStringList{"13:24 11"});
        QCOMPARE(historySeen, 1);
        QVERIFY(Hold);
        QTRY_COMPARE(form_->LblStatus->text(), QString("Status: Hold"));
        QCOMPARE(pauses, 1);

        // Released, the next picture is read once.
        QTest::mouseClick(form_->btnHold, Qt::LeftButton);
        TickClicking({});
        QCOMPARE(Lines("output/home.txt"), (QStringList{"13:24 11", "13:29 12"}));
        QCOMPARE(deepest, 1);
    }

    void aLocationPickDuringTheWaitIsTakenAfterTheTicksOwnMove() {
        // With Cycle ticked the tick moves the display on; the pick comes after that move.
        form_->cbCycle->setChecked(true);
        TickClicking([this] {
            form_->cbLoc->setCurrentIndex(1);
            emit form_->cbLoc->activated(1);
        });
        QVERIFY(clickedInWait);
        QCOMPARE(form_->Cycle().LocNo, 2);
        QCOMPARE(form_->cbLoc->currentText(), QString("Beach"));
    }

    void aLocationPickDuringTheWaitIsTheLocationItNamedAfterAReloadBeforeIt() {
        // No picture, so the tick rewrites no profile: the one the reload reads has the two
        // locations the other way round.
        QVERIFY(QFile::remove(a));
        QVERIFY(QFile::remove(b));
        WriteConsoleProfile(TwoLocations("Beach", "Home"));
        TickClicking([this] {
            QTest::mouseClick(form_->btnReload, Qt::LeftButton);
            form_->cbLoc->setCurrentIndex(1);
            emit form_->cbLoc->activated(1); // Beach, as the list stood
        });
        QVERIFY(clickedInWait);
        QCOMPARE(OSMRoot.OSMLocations[1].Name.str(), std::string("Beach"));
        QCOMPARE(form_->Cycle().LocNo, 1);
        QCOMPARE(form_->cbLoc->currentText(), QString("Beach"));
    }

    // Every way by which the readings of a picture read with Release One would go: they are
    // saved first, once, as Rel All saves them.
    void aPictureReadWithReleaseOneIsSavedBeforeItsReadingsGo_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Reload") << "Reload";
        QTest::newRow("Exit") << "Exit";
        QTest::newRow("frame") << "frame";
        QTest::newRow("SHUTDOWN") << "SHUTDOWN";
    }
    void aPictureReadWithReleaseOneIsSavedBeforeItsReadingsGo() {
        QFETCH(QString, way);
        QTest::mouseClick(form_->btnHold, Qt::LeftButton);
        QTest::mouseClick(form_->btnRelOne, Qt::LeftButton); // scans 13:24, held
        QVERIFY(form_->Cycle().HeldScanWaiting());
        QCOMPARE(Lines("output/home.txt"), QStringList{});
        QTimer::singleShot(0, form_.get(), [this, way] {
            if (way == "Reload") {
                QTest::mouseClick(form_->btnReload, Qt::LeftButton);
                QCoreApplication::exit(0);
            } else if (way == "Exit") {
                QTest::mouseClick(form_->btnExit, Qt::LeftButton);
            } else if (way == "frame") {
                QCloseEvent close;
                QCoreApplication::sendEvent(form_->windowHandle(), &close);
            } else {
                QVERIFY(QtWorkFolder::Write(work_->Path("input/SHUTDOWN"), ""));
                QTest::mouseClick(form_->btnRelOne, Qt::LeftButton);
            }
        });
        QCOMPARE(RunLoopWithWatchdog(std::chrono::seconds(10)), 0);
        QCOMPARE(Lines("output/home.txt"), QStringList{"13:24 11"});
        QCOMPARE(Lines("output/beach.txt"), QStringList{"13:24 11"});
        const QStringList history = Lines("history.txt");
        QCOMPARE(history.filter("2019-05-04@13:24,").size(), 2);
        QVERIFY(!QFile::exists(a));
        QVERIFY(QFile::exists(b)); // the next picture waits for its tick
        QVERIFY(!form_->Cycle().HeldScanWaiting());
    }

    void exitDuringTheWaitEndsTheProgramAfterTheTick() {
        CurrentExtraSky = "Hail";
        ExtraSkyCount = 3;
        QTimer::singleShot(0, form_.get(), [this] {
            TickClicking([this] { QTest::mouseClick(form_->btnExit, Qt::LeftButton); });
        });
        QCOMPARE(RunLoopWithWatchdog(std::chrono::seconds(10)), 0);
        QVERIFY(clickedInWait);
        QCOMPARE(Lines("output/home.txt"), QStringList{"13:24 11"});
        QVERIFY(QFile::exists(b)); // for the next run
        // ExtraSkyCount counted the tick's picture down before the exit saved it.
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Hail\n2\n"));
        QVERIFY(!OSMRoot.OSMLocations[1].OSMValues.Held(1));
    }

    void closingTheFrameDuringTheWaitClosesTheWindowAfterTheTick() {
        QTimer::singleShot(0, form_.get(), [this] {
            TickClicking([this] {
                QCloseEvent close;
                QCoreApplication::sendEvent(form_->windowHandle(), &close);
                QVERIFY(form_->isVisible()); // not in the middle of the step
            });
        });
        QCOMPARE(RunLoopWithWatchdog(std::chrono::seconds(10)), 0);
        QVERIFY(clickedInWait);
        QVERIFY(!form_->isVisible());
        QCOMPARE(Lines("output/home.txt"), QStringList{"13:24 11"});
        QVERIFY(QFile::exists(b));
        QVERIFY(!QFile::exists(work_->Path("auxsettings.ini"))); // no ProgramExit
    }

private:
    QString Drop(const std::string& stamp, double te) {
        camsim::demo::Readings r;
        r.Temperature = te;
        return DropConsole(stamp, r);
    }
    QStringList Lines(const char* name) const { return work_->Lines(name); }
    // One tick as the timer gives it, `during` run in the middle of its pause; then the
    // commands that waited for it run.
    void TickClicking(const std::function<void()>& during) {
        clickedInWait = false;
        form_->Cycle().LastTimerCheck.clear(); // a step, whatever the clock says
        if (during)
            QTimer::singleShot(150, form_.get(), [this, during] {
                clickedInWait = form_->CycleBusy();
                during();
            });
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout"));
        QCoreApplication::processEvents();
    }

    QString a, b;
    int pauses = 0, depth = 0, deepest = 0;
    bool clickedInWait = false;
};

QTEST_MAIN(CycleWaitTest)
#include "test_cyclewait.moc"
