// Closing the main window by its frame ends the program without ProgramExit: the auxiliary
// settings stay as the last change wrote them (the frame writes nothing of its own), the
// records are not released, and the module end still logs "Shutting down".
#include "app/appfixture.h"

#include "app/unit1.h"
#include "app/unit1state.h"
#include "model/zqodata.h"
#include "shared/qtwatchdog.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWindow>
#include <QtTest>

class FrameCloseTest : public QObject {
    Q_OBJECT

private slots:
    void closingByTheFrameSkipsProgramExit() {
        QtWorkFolder work;
        QVERIFY(work.Valid());
        QVERIFY(QtWorkFolder::Write(work.Path("auxsettings.ini"), "Fog\n6\n"));
        Unit1ModuleStart();
        {
            TMainForm form(nullptr, [] {});
            MainForm = &form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // A condition set behind the handlers' back, so not yet written: closing by the
            // frame does not write it.
            CurrentExtraSky = "Hail";
            ExtraSkyCount = 3;

            QTimer::singleShot(0, &form, [&form] {
                // What the window system sends when the user closes the frame.
                QCloseEvent close;
                QCoreApplication::sendEvent(form.windowHandle(), &close);
            });
            QCOMPARE(RunLoopWithWatchdog(), 0);
            QVERIFY(!form.isVisible());
        }
        QCOMPARE(QtWorkFolder::Read(work.Path("auxsettings.ini")), QString("Fog\n6\n"));
        QVERIFY(OSMRoot.OSMLocations[1].OSMValues.Held(1));
        QVERIFY(OSMRoot.OSMLocations[1].History.Held());

        Unit1ModuleEnd();
        const QStringList lines = work.LogLines();
        QVERIFY(lines.first().endsWith(":INFO: Initializing"));
        QVERIFY(lines.last().endsWith(":INFO: Shutting down"));
    }
};

QTEST_MAIN(FrameCloseTest)
#include "test_frameclose.moc"
