// The extra sky condition set by hand in the main window: the twelve toggles, whose handlers run
// whenever a toggle changes (by a click or from code) so that at most one is on; the duration
// field they read; the sky label; the precipitation entry checked when the focus leaves it; and
// the condition carried over a restart in "auxsettings.ini".
#include "app/consolefixture.h"

#include "app/auxsettings.h"
#include "app/unit1.h"
#include "app/unit1state.h"
#include "model/jpegio.h"
#include "model/zqodata.h"
#include "support/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QColor Red(0xFF, 0, 0);
const QColor Black(0, 0, 0);

// Pixels of the rendered button that are clearly red: its caption, when drawn in red.
int RedPixels(QWidget* w) {
    const QImage image = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}
} // namespace

class SkyTogglesTest : public QObject, public ConsoleWindowFixture {
    Q_OBJECT

private slots:
    void init() { StartWork(); }
    void cleanup() { EndWork(); }

    void aToggleSetsTheConditionForItsDuration() {
        OpenWindow();
        form_->Edit1->setText("30");
        form_->tbFog->click();
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Fog"));
        QCOMPARE(int(ExtraSkyCount), 6);
        QVERIFY(form_->tbFog->isChecked());
        QCOMPARE(form_->tbFog->CaptionColour(), Red);
        QVERIFY2(RedPixels(form_->tbFog) > 0, "the caption is drawn in red");
        QCOMPARE(form_->LSky->text(), QString("Not Observed, Fog"));
        QCOMPARE(form_->Edit1->text(), QString("30")); // the field keeps what the user typed

        // Clicking it again clears the condition and puts the default duration back.
        form_->tbFog->click();
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString());
        QCOMPARE(int(ExtraSkyCount), 0);
        QVERIFY(!form_->tbFog->isChecked());
        QCOMPARE(form_->tbFog->CaptionColour(), Black);
        QCOMPARE(RedPixels(form_->tbFog), 0);
        QCOMPARE(form_->Edit1->text(), QString("20"));
        QCOMPARE(form_->LSky->text(), QString("Not Observed"));
    }

    void anotherToggleTakesTheDurationTypedBeforeTheClick() {
        OpenWindow();
        form_->Edit1->setText("30");
        form_->tbFog->click();
        form_->Edit1->setText("60");
        form_->tbRn->click();
        // Fog's own handler ran as it was turned off; Rain still has the duration typed.
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Rain"));
        QCOMPARE(int(ExtraSkyCount), 12);
        QCOMPARE(form_->Edit1->text(), QString("60"));
        QVERIFY(form_->tbRn->isChecked());
        QCOMPARE(form_->tbRn->CaptionColour(), Red);
        QVERIFY(!form_->tbFog->isChecked());
        QCOMPARE(form_->tbFog->CaptionColour(), Black);
        int on = 0;
        for (ToggleBox* t : form_->SkyToggles())
            on += t->isChecked();
        QCOMPARE(on, 1);
    }

    // "ExtraSky.txt" arrives while Fog, set by hand for 30 minutes, is lit; the cycle takes it
    // on a tick, or by Release One while held. Then pictures run through the cycle, each saving
    // an observation line with the extra condition it was read with.
    void aConditionFromTheFileKeepsItsCount_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("pressed"); // clicked while held, before the file arrives
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("lit");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("duration");
        QTest::newRow("hail") << false << "" << QByteArray("Hail\n10\n") << "tbHail"
                              << "Hail" << 10 << "50";
        QTest::newRow("hail, held") << true << "" << QByteArray("Hail\n10\n") << "tbHail"
                                    << "Hail" << 10 << "50";
        QTest::newRow("fog again, held") << true << "" << QByteArray("Fog\n10\n") << "tbFog"
                                         << "Fog" << 10 << "50";
        QTest::newRow("rain pressed while held")
            << true << "tbRn" << QByteArray("Rain\n7\n") << "tbRn"
            << "Rain" << 7 << "35";
        QTest::newRow("pellets, held")
            << true << "tbHail" << QByteArray("Snow/Ice Pellets\n3\n") << "tbIP"
            << "Ice/Snow Pellets" << 3 << "15";
        QTest::newRow("reset, held") << true << "tbRn" << QByteArray("Reset\n0\n") << ""
                                     << "" << 4 << "20";
        // No toggle stands for it: the one lit for Fog goes off all the same.
        QTest::newRow("dust") << false << "" << QByteArray("Dust\n6\n") << ""
                              << "Dust" << 6 << "30";
        QTest::newRow("dust, held") << true << "tbRn" << QByteArray("Dust\n6\n") << ""
                                    << "Dust" << 6 << "30";
    }
    void aConditionFromTheFileKeepsItsCount() {
        QFETCH(bool, held);
        QFETCH(QString, pressed);
        QFETCH(QByteArray, file);
        QFETCH(QString, lit);
        QFETCH(QString, condition);
        QFETCH(int, count);
        QFETCH(QString, duration);
        OpenWindow("V2\nLocation Alpha\n  Value Ex-A\n    ExtraSky\n");
        OSMRoot.OSMLocations[1].OutputFileName = "obs.txt";
        OSMRoot.OSMLocations[1].OutputDefinition = "%Time%|%Ex-A%";
        form_->Edit1->setText("30");
        form_->tbFog->click();
        if (held) form_->btnHold->click();
        if (!pressed.isEmpty()) form_->findChild<QPushButton*>(pressed)->click();

        QVERIFY(QtWorkFolder::Write(work_->Path("ExtraSky.txt"), file));
        Step(held);
        QVERIFY(!QFile::exists(work_->Path("ExtraSky.txt")));
        QCOMPARE(Hold, held);
        for (ToggleBox* t : form_->SkyToggles()) {
            const bool on = t->objectName() == lit;
            QCOMPARE(t->isChecked(), on);
            QCOMPARE(t->CaptionColour(), on ? Red : Black);
        }
        QCOMPARE(QString::fromStdString(CurrentExtraSky), condition);
        QCOMPARE(int(ExtraSkyCount), count);
        QCOMPARE(form_->Edit1->text(), duration);

        // Each picture counts the condition down before it is read: it runs out with the
        // count's last picture.
        QStringList expected;
        for (int i = 0; i <= count; ++i) {
            const QString minute = QString::number(i * 5).rightJustified(2, '0');
            const Picture grey = MakePicture(640, 480, Rgb{200, 200, 200});
            QVERIFY(SaveJpegFile(
                grey, work_->Path("zqread_20200602_12" + minute + "_-EST.jpg").toStdString()));
            Step(held);
            if (i < count - 1) QCOMPARE(form_->Edit1->text(), QString::number((count - 1 - i) * 5));
            expected << "12:" + minute + "|" + (i < count - 1 ? condition : QString());
        }
        if (held) form_->btnHold->click(); // Rel All saves the last picture read while held
        QCOMPARE(work_->Lines("obs.txt"), expected);
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString());
        QCOMPARE(form_->Edit1->text(), QString("20"));
        for (ToggleBox* t : form_->SkyToggles())
            QVERIFY(!t->isChecked());
    }

    // A differential value that rises sets "Rain" for four pictures: its toggle is lit in place
    // of the one lit before, also when Release One reads the picture while held.
    void aRisingDifferentialValueLightsRainAlone_data() {
        QTest::addColumn<bool>("held");
        QTest::newRow("on a tick") << false;
        QTest::newRow("held") << true;
    }
    void aRisingDifferentialValueLightsRainAlone() {
        QFETCH(bool, held);
        for (const char* sub : {"input", "output", "sky"})
            QVERIFY(QDir(work_->Path("")).mkpath(sub));
        QFile demo(DALMIR_SOURCE_DIR "/demo/dalmir.ini");
        QVERIFY(demo.open(QIODevice::ReadOnly));
        QByteArray profile = demo.readAll();
        // The wind speed read as a differential value, from a last reading of 0.
        const qsizetype wind = profile.indexOf("  Value WS-A\n");
        QVERIFY(wind >= 0);
        profile.insert(profile.indexOf("    Measure\n", wind), "    Differential\n");
        OpenWindow(profile);
        form_->Edit1->setText("60");
        form_->tbFog->click();
        if (held) form_->btnHold->click();

        camsim::demo::Readings r;
        r.WindSpeed = 14;
        QVERIFY(!DropConsole("20200602_123000", r).isEmpty());
        Step(held);
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Rain"));
        QCOMPARE(int(ExtraSkyCount), 4);
        QCOMPARE(form_->Edit1->text(), QString("20"));
        for (ToggleBox* t : form_->SkyToggles()) {
            const bool on = t == form_->tbRn;
            QCOMPARE(t->isChecked(), on);
            QCOMPARE(t->CaptionColour(), on ? Red : Black);
        }
        if (held) form_->btnHold->click();

        // Written when it was set: after a power cut it is in force again.
        Restart();
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Rain"));
        QCOMPARE(int(ExtraSkyCount), 4);
        QVERIFY(form_->tbRn->isChecked());
    }

    void aHeldCycleIgnoresTheToggles() {
        OpenWindow();
        form_->Edit1->setText("30");
        form_->tbFog->click();
        form_->btnHold->click();
        QVERIFY(Hold);
        form_->Edit1->setText("50");
        form_->tbRn->click();
        form_->tbFog->click();
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Fog"));
        QCOMPARE(int(ExtraSkyCount), 6);
        QCOMPARE(form_->Edit1->text(), QString("50"));
        // The toggles keep the pressed state the clicks gave them, and nothing else changed.
        QVERIFY(form_->tbRn->isChecked());
        QCOMPARE(form_->tbRn->CaptionColour(), Black);
        QVERIFY(!form_->tbFog->isChecked());
        QCOMPARE(form_->tbFog->CaptionColour(), Red);
    }

    void aToggleChangedFromCodeRunsItsHandlerOnlyOnAChange() {
        OpenWindow();
        form_->Edit1->setText("45");
        form_->tbSnow->setChecked(true);
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Snow"));
        QCOMPARE(int(ExtraSkyCount), 9);
        // The same state again runs nothing: the count stays what the handler made it.
        ExtraSkyCount = 2;
        form_->tbSnow->setChecked(true);
        QCOMPARE(int(ExtraSkyCount), 2);
        // The cycle turns every toggle off when the count runs out: the lit one clears itself.
        form_->Edit1->setText("10");
        form_->TurnOffAll(0);
        QVERIFY(!form_->tbSnow->isChecked());
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString());
        QCOMPARE(form_->Edit1->text(), QString("20"));
        for (ToggleBox* t : form_->SkyToggles())
            QCOMPARE(t->CaptionColour(), Black);
    }

    void theDurationGivesTheCount_data() {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("logged");
        QTest::newRow("25") << "25" << 5 << false;
        QTest::newRow("4 never runs out") << "4" << 0 << false;
        QTest::newRow("no number") << "soon" << 0 << false;
        QTest::newRow("1280 capped") << "1280" << 255 << true;
        QTest::newRow("negative") << "-30" << 0 << true;
    }
    void theDurationGivesTheCount() {
        QFETCH(QString, minutes);
        QFETCH(int, count);
        QFETCH(bool, logged);
        OpenWindow();
        form_->Edit1->setText(minutes);
        form_->tbDriz->click();
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Drizzle"));
        QCOMPARE(int(ExtraSkyCount), count);
        QCOMPARE(!work_->LogLines().filter(":WARNING: Sky duration").isEmpty(), logged);
    }

    void hailAndFreezingRainJoinTheSkyTextWithoutABlank_data() {
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("label");
        QTest::newRow("hail") << "tbHail"
                              << "Clear,Hail";
        QTest::newRow("freezing rain") << "tbFrzRn"
                                       << "Clear,Freezing Rain";
        QTest::newRow("thunderstorm") << "tbTStorm"
                                      << "Clear, Thunderstorm";
        QTest::newRow("pellets") << "tbIP"
                                 << "Clear, Ice/Snow Pellets";
    }
    void hailAndFreezingRainJoinTheSkyTextWithoutABlank() {
        QFETCH(QString, toggle);
        QFETCH(QString, label);
        OpenWindow();
        CurrentSky = "Clear";
        form_->findChild<QPushButton*>(toggle)->click();
        QCOMPARE(form_->LSky->text(), label);
        // The readings display always joins them with ", ".
        form_->AssignOSMReadings();
        QCOMPARE(form_->LSky->text(), "Clear, " + label.section(',', 1).trimmed());
    }

    void anExtraSkyTextLightsItsToggle() {
        OpenWindow();
        // As the cycle does for "ExtraSky.txt": the file's condition and count, then LightUp.
        CurrentExtraSky = "Snow/Ice Pellets";
        ExtraSkyCount = 3;
        form_->SetSkyDurationText("15");
        form_->LightUp("Snow/Ice Pellets");
        QVERIFY(form_->tbIP->isChecked());
        QCOMPARE(form_->tbIP->CaptionColour(), Red);
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Ice/Snow Pellets"));
        QCOMPARE(int(ExtraSkyCount), 3);

        // A text no toggle stands for leaves the toggles and the cycle's condition alone.
        CurrentExtraSky = "Dust";
        form_->LightUp("Dust");
        QVERIFY(form_->tbIP->isChecked());
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Dust"));

        form_->LightUp("Reset");
        for (ToggleBox* t : form_->SkyToggles()) {
            QVERIFY(!t->isChecked());
            QCOMPARE(t->CaptionColour(), Black);
        }
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString());
        QCOMPARE(int(ExtraSkyCount), 4);
        QCOMPARE(form_->Edit1->text(), QString("20"));
    }

    void thePrecipitationEntryIsCheckedWhenTheFocusLeavesIt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("pending");
        QTest::newRow("2.5") << "2.5"
                             << "2.5" << 2.5;
        QTest::newRow("0.25") << "0.25"
                              << "0.25" << 0.25;
        QTest::newRow("12") << "12"
                            << "12" << 12.0;
        QTest::newRow("comma") << "2,5"
                               << "0.0" << 1.5;
        QTest::newRow("negative") << "-1"
                                  << "0.0" << 1.5;
        QTest::newRow("two points") << "1.2.3"
                                    << "0.0" << 1.5;
        QTest::newRow("lone point") << "."
                                    << "0.0" << 1.5;
        QTest::newRow("too long") << QString(256, '1') << "0.0" << 1.5;
        QTest::newRow("empty") << ""
                               << "" << 1.5;
    }
    void thePrecipitationEntryIsCheckedWhenTheFocusLeavesIt() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(double, pending);
        OpenWindow();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        ManualPrecipitationPending = 1.5;
        form_->EdMPA->setFocus();
        QVERIFY(form_->EdMPA->hasFocus());
        form_->EdMPA->setText(text);
        QCOMPARE(ManualPrecipitationPending, 1.5); // nothing is taken while the entry has the focus
        form_->Edit1->setFocus();
        QCOMPARE(form_->EdMPA->text(), field);
        QCOMPARE(ManualPrecipitationPending, pending);
    }

    void theConditionSurvivesARestart() {
        OpenWindow();
        form_->Edit1->setText("15");
        form_->tbHail->click();
        QCOMPARE(int(ExtraSkyCount), 3);
        SaveAuxOSM();
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Hail\n3\n"));

        Restart();
        QCOMPARE(form_->Edit1->text(), QString("15"));
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Hail"));
        QCOMPARE(int(ExtraSkyCount), 3);
        for (ToggleBox* t : form_->SkyToggles()) {
            const bool lit = t == form_->tbHail;
            QCOMPARE(t->isChecked(), lit);
            QCOMPARE(t->CaptionColour(), lit ? Red : Black);
        }
    }

    // The condition is written whenever it changes, so a start after a power cut (the window
    // gone without Exit) has it in force with the pictures it has left. Each run begins on the
    // condition an earlier Exit stored: Fog for 6 pictures.
    void theConditionInForceSurvivesAPowerCut_data() {
        QTest::addColumn<QString>("clicked"); // with the duration 50 minutes
        QTest::addColumn<QByteArray>("file"); // then an extra-sky file, taken on a tick
        QTest::addColumn<int>("pictures");    // then pictures read before the power cut
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lit");
        QTest::newRow("extra-sky file")
            << "" << QByteArray("Hail\n10\n") << 2 << "Hail" << 8 << "tbHail";
        QTest::newRow("toggle click") << "tbHail" << QByteArray() << 2 << "Hail" << 8 << "tbHail";
        QTest::newRow("toggle clicked off") << "tbFog" << QByteArray() << 1 << "" << 0 << "";
        QTest::newRow("reset") << "tbHail" << QByteArray("Reset\n0\n") << 1 << "" << 0 << "";
        QTest::newRow("run out") << "" << QByteArray("Hail\n2\n") << 2 << "" << 0 << "";
    }
    void theConditionInForceSurvivesAPowerCut() {
        QFETCH(QString, clicked);
        QFETCH(QByteArray, file);
        QFETCH(int, pictures);
        QFETCH(QString, condition);
        QFETCH(int, count);
        QFETCH(QString, lit);
        QVERIFY(QtWorkFolder::Write(work_->Path("auxsettings.ini"), "Fog\n6\n"));
        OpenWindow("V2\nLocation Alpha\n  OutputFile 'obs.txt'\n  Output = '%Time%|%Ex-A%'\n"
                   "  Value Ex-A\n    ExtraSky\n");
        QVERIFY(form_->tbFog->isChecked());
        if (!clicked.isEmpty()) {
            form_->Edit1->setText("50");
            form_->findChild<QPushButton*>(clicked)->click();
        }
        if (!file.isEmpty()) {
            QVERIFY(QtWorkFolder::Write(work_->Path("ExtraSky.txt"), file));
            Step(false);
        }
        int minute = 0;
        for (int i = 0; i < pictures; ++i)
            QVERIFY(DropGrey(minute++));

        Restart(); // no SaveAuxOSM: the power went
        QCOMPARE(QString::fromStdString(CurrentExtraSky), condition);
        QCOMPARE(int(ExtraSkyCount), count);
        QCOMPARE(form_->Edit1->text(), count ? QString::number(count * 5) : QString("20"));
        for (ToggleBox* t : form_->SkyToggles())
            QCOMPARE(t->isChecked(), t->objectName() == lit);
        QVERIFY(DropGrey(minute));
        QCOMPARE(work_->Lines("obs.txt").last(),
                 QString("12:%1|%2").arg(minute * 5, 2, 10, QChar('0')).arg(condition));
    }

    // A picture read with Release One still waits for its save when the power goes: the start
    // reads it again, and it counts the condition down once.
    void aHeldPictureReadAgainAfterAPowerCutCountsTheConditionDownOnce() {
        QVERIFY(QtWorkFolder::Write(work_->Path("auxsettings.ini"), "Fog\n6\n"));
        OpenWindow("V2\nLocation Alpha\n  OutputFile 'obs.txt'\n  Output = '%Time%|%Ex-A%'\n"
                   "  Value Ex-A\n    ExtraSky\n");
        form_->btnHold->click();
        QVERIFY(Hold);
        QVERIFY(DropGrey(0)); // the tick does nothing while held
        Step(true);
        QVERIFY(form_->Cycle().HeldScanWaiting());
        QCOMPARE(int(ExtraSkyCount), 5);
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Fog\n6\n"));

        Restart(); // no SaveAuxOSM: the power went
        QCOMPARE(int(ExtraSkyCount), 6);
        Step(false);
        QCOMPARE(work_->Lines("obs.txt"), QStringList{"12:00|Fog"});
        QCOMPARE(int(ExtraSkyCount), 5);
        QCOMPARE(form_->Edit1->text(), QString("25"));
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Fog\n5\n"));
    }

    // A save waits (its journal cannot be written, so the picture is read again): the condition
    // the user clicks meanwhile is in the file at once, and in force after a power cut, where the
    // picture read again counts it down.
    void aConditionClickedWhileASaveWaitsSurvivesAPowerCut() {
        QVERIFY(QtWorkFolder::Write(work_->Path("auxsettings.ini"), "Fog\n6\n"));
        OpenWindow("V2\nLocation Alpha\n  OutputFile 'obs.txt'\n  Output = '%Time%|%Ex-A%'\n"
                   "  Value Ex-A\n    ExtraSky\n");
        Step(false); // the start's settling, before the journal's place is taken
        QVERIFY(QDir(work_->Path("")).mkpath("dalmir.journal/blocked"));
        QVERIFY(DropGrey(0));
        QCOMPARE(int(ExtraSkyCount), 5);
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Fog\n6\n"));
        QVERIFY(!QFile::exists(work_->Path("obs.txt")));

        form_->Edit1->setText("60");
        form_->tbRn->click();
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Rain\n12\n"));

        QVERIFY(QDir(work_->Path("dalmir.journal")).removeRecursively());
        Restart(); // no SaveAuxOSM: the power went
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Rain"));
        QCOMPARE(int(ExtraSkyCount), 12);
        Step(false);
        QCOMPARE(work_->Lines("obs.txt"), QStringList{"12:00|Rain"});
        QCOMPARE(int(ExtraSkyCount), 11);
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Rain\n11\n"));
    }

    // Guard: closed by its frame, the window saves the held picture's readings, and the file
    // follows that save.
    void aHeldPictureSavedAsTheFrameClosesLeavesTheCountItCountedDown() {
        QVERIFY(QtWorkFolder::Write(work_->Path("auxsettings.ini"), "Fog\n6\n"));
        OpenWindow("V2\nLocation Alpha\n  OutputFile 'obs.txt'\n  Output = '%Time%|%Ex-A%'\n"
                   "  Value Ex-A\n    ExtraSky\n");
        form_->btnHold->click();
        QVERIFY(DropGrey(0));
        Step(true);
        form_->close();
        QCOMPARE(work_->Lines("obs.txt"), QStringList{"12:00|Fog"});
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Fog\n5\n"));
    }

    // A condition that cannot be written stays in force, and the failure is in the log; the
    // next change writes the file again.
    void aConditionThatCannotBeWrittenStaysInForce() {
        QVERIFY(QtWorkFolder::Write(work_->Path("auxsettings.ini"), "Fog\n6\n"));
        OpenWindow("V2\nLocation Alpha\n  OutputFile 'obs.txt'\n  Output = '%Time%|%Ex-A%'\n"
                   "  Value Ex-A\n    ExtraSky\n");
        const std::string file = work_->Path("auxsettings.ini").toStdString();
        KeepFromRewrite(file, "is refused by the test");
        form_->Edit1->setText("50");
        form_->tbHail->click();
        AllowRewrite(file);
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Hail"));
        QCOMPARE(int(ExtraSkyCount), 10);
        QVERIFY(form_->tbHail->isChecked());
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Fog\n6\n"));
        QCOMPARE(work_->LogLines().filter(":ERROR: ").filter("auxsettings.ini is behind").size(),
                 1);

        QVERIFY(DropGrey(0));
        QCOMPARE(work_->Lines("obs.txt"), QStringList{"12:00|Hail"});
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Hail\n9\n"));
    }

    // A condition with a count of 0 never counts down, so no later change would write it: a
    // write that failed is tried again at every tick, without a line in the log each time, and
    // a power cut once it has landed finds the condition in force.
    void aFailedWriteIsTriedAgainAtTheNextTick() {
        OpenWindow("V2\nLocation Alpha\n  OutputFile 'obs.txt'\n  Output = '%Time%|%Ex-A%'\n"
                   "  Value Ex-A\n    ExtraSky\n");
        // A folder in the way makes the rename fail, as a working folder that cannot be written.
        QVERIFY(QDir(work_->Path("")).mkpath("auxsettings.ini/blocked"));
        form_->Edit1->setText("0");
        form_->tbFog->click();
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Fog"));
        QCOMPARE(int(ExtraSkyCount), 0);
        Step(false);
        Step(false);
        // Why the write failed, and what that means; the tries after it add nothing.
        QCOMPARE(work_->LogLines().filter(":ERROR: ").filter("auxsettings.ini").size(), 2);

        QVERIFY(QDir(work_->Path("auxsettings.ini")).removeRecursively());
        Step(false);
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Fog\n0\n"));

        Restart(); // no SaveAuxOSM: the power went
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString("Fog"));
        QCOMPARE(int(ExtraSkyCount), 0);
        QVERIFY(DropGrey(0));
        QCOMPARE(work_->Lines("obs.txt"), QStringList{"12:00|Fog"});
    }

    void theSettingsFileAtStart_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("lit");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("warned");
        QTest::newRow("pellets") << QByteArray("Snow/Ice Pellets\n2\n") << "10"
                                 << "tbIP"
                                 << "Ice/Snow Pellets" << 2 << false;
        QTest::newRow("unknown text") << QByteArray("Dust\n5\n") << "25"
                                      << ""
                                      << "Dust" << 5 << false;
        QTest::newRow("count 0") << QByteArray("Fog\n0\n") << "20"
                                 << ""
                                 << "Fog" << 0 << false;
        QTest::newRow("empty file") << QByteArray("") << "20"
                                    << ""
                                    << "" << 0 << false;
        QTest::newRow("comments") << QByteArray("# saved\n\nRain\n# left\n7\n") << "35"
                                  << "tbRn"
                                  << "Rain" << 7 << false;
        QTest::newRow("count missing") << QByteArray("Fog\n") << "20"
                                       << ""
                                       << "Fog" << 0 << true;
        QTest::newRow("count no number") << QByteArray("Fog\nsix\n") << "20"
                                         << ""
                                         << "Fog" << 0 << true;
        QTest::newRow("count too big") << QByteArray("Fog\n999\n") << "1275"
                                       << "tbFog"
                                       << "Fog" << 255 << true;
    }
    void theSettingsFileAtStart() {
        QFETCH(QByteArray, file);
        QFETCH(QString, duration);
        QFETCH(QString, lit);
        QFETCH(QString, condition);
        QFETCH(int, count);
        QFETCH(bool, warned);
        QVERIFY(QtWorkFolder::Write(work_->Path("auxsettings.ini"), file));
        OpenWindow();
        QCOMPARE(form_->Edit1->text(), duration);
        QCOMPARE(QString::fromStdString(CurrentExtraSky), condition);
        QCOMPARE(int(ExtraSkyCount), count);
        for (ToggleBox* t : form_->SkyToggles())
            QCOMPARE(t->isChecked(), t->objectName() == lit);
        QCOMPARE(!work_->LogLines().filter(":WARNING: ").filter("auxsettings.ini").isEmpty(),
                 warned);
        QCOMPARE(form_->windowTitle(), QString("Dalmir 3.29b8")); // the start went on
    }

private:
    // One step of the cycle: a tick, or Release One while held.
    void Step(bool held) {
        if (held) {
            form_->btnRelOne->click();
            return;
        }
        form_->Cycle().LastTimerCheck.clear(); // a new clock second, so the tick takes its step
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout"));
    }
    // Keeps a profile the test (or the run before a restart) left in the folder.
    void OpenWindow(const QByteArray& profile = "V2\n") {
        if (!QFile::exists(work_->Path("dalmir.ini")))
            QVERIFY(QtWorkFolder::Write(work_->Path("dalmir.ini"), profile));
        ShowWindow();
    }
    // Drops a grey picture taken at 12:(minute x 5) and reads it on a tick.
    bool DropGrey(int minute) {
        const QString stamp = QString::number(minute * 5).rightJustified(2, '0');
        const Picture grey = MakePicture(640, 480, Rgb{200, 200, 200});
        if (!SaveJpegFile(grey,
                          work_->Path("zqread_20200602_12" + stamp + "_-EST.jpg").toStdString()))
            return false;
        Step(false);
        return true;
    }
    // A new run in the same folder: after an exit when the test saved the settings, else as
    // after a power cut.
    void Restart() {
        form_.reset();
        Unit1ModuleEnd();
        ResetLogger();
        OpenWindow();
    }
};

QTEST_MAIN(SkyTogglesTest)
#include "test_skytoggles.moc"
