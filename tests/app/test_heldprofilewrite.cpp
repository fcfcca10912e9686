// The main window puts its reading cycle behind the windows' rewrites of the profile: while the
// readings of a picture read with Release One wait, the settings navigator's and the history
// window's Saves write the last readings of the last saved picture.
#include "app/consolefixture.h"

#include "app/unit1.h"
#include "camsim/simprofile.h"
#include "model/profilewrite.h"
#include "model/zqodata.h"

#include <QPushButton>
#include <QtTest>

#include <string>

namespace {

// One location whose wind speed is read as the differential value Pr-A.
void OneGauge(OSMRootType& root) {
    root.LocationsCnt = 1;
    camsim::FillDemoLocation(root, 1, "Airport", 50);
    OSMValueType& gauge = root.OSMLocations[1].OSMValues[4];
    gauge.Name = "Pr-A";
    gauge.Diff_On = true;
    root.OSMLocations[1].OutputFileName = "airport.txt";
    root.OSMLocations[1].OutputDefinition = "%Time% %Pr-A%";
}

} // namespace

class HeldProfileWriteTest : public QObject, public ConsoleWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        StartConsoleWork();
        if (QTest::currentTestFailed()) return;
        WriteConsoleProfile(OneGauge);
        if (QTest::currentTestFailed()) return;
        ShowWindow();
        form_->Timer1->stop(); // the test gives the ticks
    }
    void cleanup() { EndWork(); }

    void aWindowsSaveWritesTheLastSavedPicturesLastReading() {
        QVERIFY(!Drop("20190504_132000", 5).isEmpty());
        Tick();
        QTest::mouseClick(form_->btnHold, Qt::LeftButton);
        QVERIFY(!Drop("20190504_132400", 8).isEmpty());
        QTest::mouseClick(form_->btnRelOne, Qt::LeftButton);
        QVERIFY(form_->Cycle().HeldScanWaiting());

        QVERIFY(WriteLiveProfile(OSMRoot, "."));
        QVERIFY(Profile().contains("LastValue 5.0\n"));
        QTest::mouseClick(form_->btnRelOne, Qt::LeftButton); // saves 13:24
        QCOMPARE(work_->Lines("output/airport.txt"), (QStringList{"13:20 50", "13:24 30"}));
        QVERIFY(Profile().contains("LastValue 8.0\n"));
    }

private:
    QString Drop(const std::string& stamp, int wind) {
        camsim::demo::Readings r;
        r.WindSpeed = wind;
        return DropConsole(stamp, r);
    }
    void Tick() {
        form_->Cycle().LastTimerCheck.clear(); // a step, whatever the clock says
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout"));
    }
    QString Profile() const { return QtWorkFolder::Read(work_->Path("dalmir.ini")); }
};

QTEST_MAIN(HeldProfileWriteTest)
#include "test_heldprofilewrite.moc"
