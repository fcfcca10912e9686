// The readings display and the commands of the main window: the labels of the location shown,
// the statistics and their button, the location list and the Cycle box, Hold and Rel All,
// Release One, Settings and History holding the cycle, Reprocess, and Reload following the
// profile's history switch.
#include "app/appfixture.h"

#include "app/unit1.h"
#include "app/unit1state.h"
#include "model/jpegio.h"
#include "model/zqodata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

namespace {

const QColor Red(0xFF, 0, 0);
const QColor Black(0, 0, 0);
// The name tail gives 2 June 2020, 12:34, standard time.
const char* const PictureName = "zqread_20200602_1234_-EST.jpg";

OSMValueType& AddReading(int L, const std::string& name, double r, const std::string& shown) {
    OSMLocationType& loc = OSMRoot.OSMLocations[L];
    OSMValueType& v = loc.OSMValues[++loc.ValuesCnt];
    v.Name = name;
    v.RValue = r;
    v.SValue = shown;
    v.SDValue = shown;
    return v;
}

void SetStats(StatsType& s, int images, int good, int bad, int values, int badValues, int ec) {
    s.ImageScans = images;
    s.GoodImages = good;
    s.BadImages = bad;
    s.DataScans = values;
    s.BadData = badValues;
    s.ECData = ec;
}

QStringList StatsShown(const TMainForm& f) {
    QStringList shown;
    for (const QLabel* l :
         {f.lImagesScanned, f.Label24, f.lImagesBad, f.Label27, f.lGoodValues, f.lEC, f.lBadValues})
        shown << l->text();
    return shown;
}

} // namespace

class ReadingsDisplayTest : public QObject, public MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { StartWork(); }
    void cleanup() { EndWork(); }

    void theLabelsShowTheLocationsReadings() {
        OpenWindow("V2\nLocation Alpha\nLocation Beta\n");
        AddReading(1, "BP-A", 1013.2, "1013.2");
        AddReading(1, "Te-A", 21.5, "21.5");
        AddReading(1, "WB-A", 247.6, "247");
        AddReading(1, "Pr-A", 0.4, "0.4").MPrecipUnit = "c";
        AddReading(1, "WC-A", INIL, "nil");
        AddReading(2, "Te-B", -3.0, "-3.0");
        AddReading(2, "WB-B", 5.9, "5");
        CurrentSky = "Sunny";
        CurrentExtraSky = "Fog";

        form_->AssignOSMReadings();
        QCOMPARE(form_->cbLoc->currentText(), QString("Alpha"));
        QCOMPARE(form_->LBPO->text(), QString("1013.2"));
        QCOMPARE(form_->LTO->text(), QString("21.5"));
        QCOMPARE(form_->LWBO->text(), QString("247 (WSW)"));
        QCOMPARE(form_->LPrO->text(), QString("0.4"));
        QCOMPARE(form_->Label17->text(), QString("cm"));
        QCOMPARE(form_->LWCO->text(), QString("nil"));
        QCOMPARE(form_->RHO->text(), QString(""));
        QCOMPARE(form_->LSky->text(), QString("Sunny, Fog"));

        // The second location has no BP, no Pr: those labels are emptied, the unit is mm.
        form_->Cycle().LocNo = 2;
        form_->AssignOSMReadings();
        QCOMPARE(form_->cbLoc->currentText(), QString("Beta"));
        QCOMPARE(form_->LTO->text(), QString("-3.0"));
        QCOMPARE(form_->LWBO->text(), QString("005 (N)"));
        QCOMPARE(form_->LBPO->text(), QString(""));
        QCOMPARE(form_->LPrO->text(), QString(""));
        QCOMPARE(form_->Label17->text(), QString("mm"));
        QCOMPARE(form_->LWCO->text(), QString(""));

        OSMRoot.OSMLocations[2].ValuesCnt = 1; // the bearing gone
        form_->AssignOSMReadings();
        QCOMPARE(form_->LWBO->text(), QString("- (-)"));
    }

    void theStatisticsOfTodayOrOfThisRun() {
        OpenWindow("V2\nLocation Alpha\n");
        SetStats(MasterStats[1].TodayStats, 4, 3, 1, 10, 2, 1);
        SetStats(MasterStats[1].RunStats, 40, 35, 5, 100, 6, 4);
        QCOMPARE(form_->Label2->text(), QString("Statistics for (today)"));

        form_->AssignOSMReadings();
        QCOMPARE(form_->Label2->text(), QString("Statistics for Alpha (Today)"));
        // Good values are computed: 10 scanned, 2 bad, 1 error-corrected.
        QCOMPARE(StatsShown(*form_), QStringList({"4", "3", "1", "10", "7", "1", "2"}));

        form_->btnRunToday->click();
        QCOMPARE(form_->btnRunToday->text(), QString("Today"));
        QCOMPARE(form_->Label2->text(), QString("Statistics for Alpha (This Run)"));
        QCOMPARE(StatsShown(*form_), QStringList({"40", "35", "5", "100", "90", "4", "6"}));

        form_->btnRunToday->click();
        QCOMPARE(form_->btnRunToday->text(), QString("This Run"));
        QCOMPARE(form_->Label2->text(), QString("Statistics for Alpha (Today)"));
    }

    void choosingALocationAndUntickingCycle() {
        OpenWindow("V2\nLocation Alpha\nLocation Beta\n");
        AddReading(1, "Te-A", 21.5, "21.5");
        AddReading(2, "Te-B", -3.0, "-3.0");
        SetStats(MasterStats[2].TodayStats, 9, 9, 0, 18, 0, 0);
        QCOMPARE(form_->cbLoc->count(), 2);

        // The user picks the second location in the list.
        form_->cbLoc->setFocus();
        QTest::keyClick(form_->cbLoc, Qt::Key_Down);
        QCOMPARE(int(form_->Cycle().LocNo), 2);
        QCOMPARE(form_->cbLoc->count(), 2);
        QCOMPARE(form_->cbLoc->currentText(), QString("Beta"));
        QCOMPARE(form_->LTO->text(), QString("-3.0"));
        QCOMPARE(form_->Label2->text(), QString("Statistics for Beta (Today)"));
        QCOMPARE(form_->lImagesScanned->text(), QString("9"));

        // Ticking Cycle changes nothing by itself; unticking it returns to the first location.
        form_->cbCycle->click();
        QVERIFY(form_->cbCycle->isChecked());
        QCOMPARE(int(form_->Cycle().LocNo), 2);
        form_->cbCycle->click();
        QCOMPARE(int(form_->Cycle().LocNo), 1);
        QCOMPARE(form_->cbLoc->currentText(), QString("Alpha"));
        QCOMPARE(form_->LTO->text(), QString("21.5"));
    }

    void holdAndRelAll() {
        OpenWindow();
        form_->btnHold->click();
        QVERIFY(Hold);
        QCOMPARE(form_->btnHold->text(), QString("Rel All"));
        QCOMPARE(form_->btnHold->palette().color(QPalette::ButtonText), Red);
        QCOMPARE(form_->LblStatus->palette().color(QPalette::WindowText), Red);
        QCOMPARE(form_->LblStatus->text(), QString("Status: Hold"));
        QVERIFY(form_->btnRelOne->isVisible());

        form_->btnHold->click();
        QVERIFY(!Hold);
        QCOMPARE(form_->btnHold->text(), QString("Hold"));
        QCOMPARE(form_->btnHold->palette().color(QPalette::ButtonText), Black);
        QCOMPARE(form_->LblStatus->palette().color(QPalette::WindowText), Black);
        QCOMPARE(form_->LblStatus->text(), QString("Status: Idle"));
        QVERIFY(!form_->btnRelOne->isVisible());
    }

    void settingsAndHistoryHoldTheCycleAndNeverReleaseIt_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("settings") << "BtnSettings";
        QTest::newRow("history") << "btnHist";
    }
    void settingsAndHistoryHoldTheCycleAndNeverReleaseIt() {
        QFETCH(QString, button);
        OpenWindow();
        auto* b = form_->findChild<QPushButton*>(button);
        b->setEnabled(true);
        b->setVisible(true);
        // The window the button opens is left at once by its Back.
        QTimer leave;
        leave.setInterval(10);
        connect(&leave, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                if (auto* back = modal->findChild<QPushButton*>("btnBack")) back->click();
        });
        leave.start();
        b->click();
        QVERIFY(Hold);
        QCOMPARE(form_->btnHold->text(), QString("Rel All"));
        QVERIFY(form_->btnRelOne->isVisible());
        b->click();
        QVERIFY(Hold);
        QCOMPARE(form_->btnHold->text(), QString("Rel All"));
        QCOMPARE(form_->LblStatus->text(), QString("Status: Hold"));
    }

    void releaseOneSavesTheHeldPictureThenTakesTheNext() {
        const QString obs = OpenWithObservationFile("V2\nLocation Alpha\n", "reading");
        form_->btnHold->click();

        // Nothing scanned yet: nothing to save, and the step takes the waiting picture.
        DropPicture();
        form_->btnRelOne->click();
        QVERIFY(QFile::exists(work_->Path(PictureName))); // until its readings are saved
        QVERIFY(InMem);
        QVERIFY(!QFile::exists(obs));
        QVERIFY(Hold);

        // The next Release One saves that picture under its own time, and finds no other.
        form_->btnRelOne->click();
        QVERIFY(!QFile::exists(work_->Path(PictureName)));
        QCOMPARE(QtWorkFolder::Read(obs), QString("reading\n"));
        QVERIFY(QFile::exists(work_->Path("Alpha-Observations_2020-06.txt")));
        // A step that found no picture leaves no reading time: nothing more is saved.
        form_->btnRelOne->click();
        QCOMPARE(QtWorkFolder::Read(obs), QString("reading\n"));
        QCOMPARE(QDir(work_->Path("")).entryList({"*-Observations_1800-*"}).size(), 0);
        QVERIFY(Hold);
        QCOMPARE(form_->btnHold->text(), QString("Rel All"));
    }

    void releaseOneRightAfterHoldSavesNothingTwice() {
        const QString obs = OpenWithObservationFile("V2\nUseHistory\nLocation Alpha\n", "%Time%");
        AddReading(1, "Te-A", 0, "0"); // the history keeps a location's values
        const QString archive = work_->Path("Alpha-Observations_2020-06.txt");
        DropPicture();
        Tick(); // not held: read and saved
        QCOMPARE(QtWorkFolder::Read(obs), QString("12:34\n"));

        form_->btnHold->click();
        DropPicture("zqread_20200602_1239_-EST.jpg");
        form_->btnRelOne->click(); // takes the 12:39 picture, saves nothing
        form_->btnRelOne->click(); // saves 12:39
        QCOMPARE(QtWorkFolder::Read(obs), QString("12:34\n12:39\n"));
        QCOMPARE(QtWorkFolder::Read(archive), QString("12:34\n12:39\n"));
        const QStringList history = work_->Lines("history.txt");
        QCOMPARE(history.filter(QRegularExpression("^2020-06-02@12:34,")).size(), 1);
        QCOMPARE(history.filter(QRegularExpression("^2020-06-02@12:39,")).size(), 1);
        QCOMPARE(history.filter(QRegularExpression("^2020-06-02@")).size(), 2);
    }

    void relAllSavesThePictureScannedWhileHeld() {
        const QString obs = OpenWithObservationFile("V2\nLocation Alpha\n", "%Time%");
        form_->btnHold->click();
        DropPicture();
        form_->btnRelOne->click();
        QVERIFY(!QFile::exists(obs));
        form_->btnHold->click(); // Rel All
        QVERIFY(!Hold);
        QCOMPARE(QtWorkFolder::Read(obs), QString("12:34\n"));
        // Holding and releasing again saves nothing more.
        form_->btnHold->click();
        form_->btnHold->click();
        QCOMPARE(QtWorkFolder::Read(obs), QString("12:34\n"));
    }

    void reprocessRescansTheLoadedPicture() {
        OpenWindow("V2\nLocation Alpha\n");
        form_->BtnRepro->setEnabled(true);
        form_->BtnRepro->click(); // no picture yet: nothing to rescan
        QCOMPARE(MasterStats[1].RunStats.ImageScans, 0);

        DropPicture();
        form_->btnHold->click();
        form_->btnRelOne->click();
        QCOMPARE(MasterStats[1].RunStats.ImageScans, 1);
        form_->BtnRepro->click();
        QCOMPARE(MasterStats[1].RunStats.ImageScans, 2);
        QCOMPARE(form_->lImagesScanned->text(), QString("2"));
        QVERIFY(!form_->LblStatus->text().contains("Error"));
    }

    void reloadShowsTheHistoryButtonOnlyWhenTheProfileUsesIt() {
        OpenWindow("V2\nUseHistory\nLocation Alpha\n");
        form_->btnReload->click();
        QVERIFY(OSMRoot.UseHistory);
        QVERIFY(form_->btnHist->isVisible());
        QVERIFY(form_->btnHist->isEnabled());

        QVERIFY(
            QtWorkFolder::Write(work_->Path("dalmir.ini"), "V2\nLocation Gamma\nLocation Delta\n"));
        form_->btnHold->click();
        form_->btnReload->click();
        QVERIFY(!OSMRoot.UseHistory);
        QVERIFY(!form_->btnHist->isVisible());
        QVERIFY(!form_->btnHist->isEnabled());
        QCOMPARE(int(OSMRoot.LocationsCnt), 2);
        QCOMPARE(QString::fromStdString(OSMRoot.OSMLocations[1].Name), QString("Gamma"));
        // The location list follows the profile; the hold stays.
        QCOMPARE(form_->cbLoc->count(), 2);
        QCOMPARE(form_->cbLoc->itemText(0), QString("Gamma"));
        QCOMPARE(form_->cbLoc->itemText(1), QString("Delta"));
        QCOMPARE(form_->cbLoc->currentText(), QString("Gamma"));
        QVERIFY(Hold);
        QCOMPARE(form_->LblStatus->text(), QString("Status: Hold"));

        // A profile that cannot be read leaves the list as it was.
        QVERIFY(QFile::remove(work_->Path("dalmir.ini")));
        form_->btnReload->click();
        QCOMPARE(form_->cbLoc->itemText(0), QString("Gamma"));
    }

private:
    // Opens the window; its first location writes the definition to "obs.txt", whose path is
    // the result.
    QString OpenWithObservationFile(const QByteArray& profile, const std::string& definition) {
        OpenWindow(profile);
        OSMRoot.OSMLocations[1].OutputFileName = "obs.txt";
        OSMRoot.OSMLocations[1].OutputDefinition = definition;
        return work_->Path("obs.txt");
    }
    void DropPicture(const char* name = PictureName) {
        const Picture grey = MakePicture(640, 480, Rgb{200, 200, 200});
        QVERIFY(SaveJpegFile(grey, work_->Path(name).toStdString()));
    }
    // One tick of the timer, through its handler as the event loop would run it; a new clock
    // second for the cycle, so the tick takes its step.
    void Tick() {
        form_->Cycle().LastTimerCheck.clear();
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout"));
    }
};

QTEST_MAIN(ReadingsDisplayTest)
#include "test_readingsdisplay.moc"
