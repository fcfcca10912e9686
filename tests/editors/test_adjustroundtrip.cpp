// The camera moved: once the demo layout is moved in the global adjuster by as much as the
// console moved on the picture, and saved, the moved console reads to the same observation line
// as the console did before the camera moved.
#include "app/consolefixture.h"
#include "modalsteps.h"

#include "editors/forms/globalpositioner.h"
#include "editors/forms/gsettings2.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class AdjustRoundTripTest : public QObject, public ConsoleWindowFixture {
    Q_OBJECT
private slots:
    void init() {
        StartConsoleWork();
        if (QTest::currentTestFailed()) return;
        CopyDemo({"dalmir.ini"});
        ShowWindow();
    }
    void cleanup() { EndWork(); }

    void aMovedLayoutReadsTheMovedConsoleAsBefore() {
        const QString before = Observe(0, 0);
        QVERIFY2(before.contains(",215,"), qPrintable(before)); // " 21.5" read as 215
        // The camera is knocked 12 pixels right and 9 down: the profile no longer fits.
        const QString knocked = Observe(12, 9);
        QVERIFY2(knocked != before, qPrintable(knocked));

        // The user opens the settings, moves the whole layout in the global adjuster
        // (Shift+Right once, Right twice, Down nine times), saves it there, saves the settings
        // and leaves them, and lets the cycle go on.
        QTimer::singleShot(0, [] {
            QTimer::singleShot(0, [] {
                TGPositioner* g = GPositioner;
                QVERIFY(g->isVisible());
                Click(g, "btnRight", Qt::ShiftModifier);
                Click(g, "btnRight");
                Click(g, "btnRight");
                for (int i = 0; i < 9; ++i)
                    Click(g, "btnDown");
                QCOMPARE(g->Label1->text(), QString("X: 12"));
                QCOMPARE(g->Label2->text(), QString("Y: 9"));
                QTest::mouseClick(g->btnSave, Qt::LeftButton);
            });
            QTest::mouseClick(GSF2->btnGAdj, Qt::LeftButton);
            QTest::mouseClick(GSF2->btnSave, Qt::LeftButton);
            QTest::mouseClick(GSF2->btnBack, Qt::LeftButton);
        });
        QTest::mouseClick(form_->BtnSettings, Qt::LeftButton);
        QVERIFY(!GSF2->isVisible());
        QTest::mouseClick(form_->btnHold, Qt::LeftButton);
        QVERIFY(!Hold);

        QCOMPARE(Observe(12, 9), before);
        // The profile file carries the move: a fresh start reads the same.
        const QString written = QtWorkFolder::Read(work_->Path("dalmir.ini"));
        QVERIFY(written.contains("Auto XY1 52,59"));
    }

private:
    // Drops a demo console picture drawn with the camera shifted by (dx, dy), lets the cycle
    // read it, and returns the observation line it appended to the location's archive.
    QString Observe(int dx, int dy) {
        camsim::ConsoleLook look;
        look.ShiftX = dx;
        look.ShiftY = dy;
        const QString path = DropConsole("20200602_123400", {}, look);
        if (path.isEmpty()) return "picture not written";
        form_->Cycle().LastTimerCheck.clear();
        QMetaObject::invokeMethod(form_->Timer1, "timeout");
        if (QFile::exists(path)) return "picture not read";
        const QStringList lines = work_->Lines("Airport-Observations_2020-06.txt");
        return lines.isEmpty() ? QString("no line") : lines.last();
    }
};

QTEST_MAIN(AdjustRoundTripTest)
#include "test_adjustroundtrip.moc"
