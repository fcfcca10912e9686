// The whole road of a setting, through the real windows: the Settings button, the global
// settings and locations windows, the navigator's Save; then "dalmir.ini" on disk holds the
// change and the reading cycle reads the next picture with it.
#include "app/consolefixture.h"
#include "windowdriver.h"

#include "editors/forms/gsettings.h"
#include "editors/forms/gsettings2.h"
#include "editors/forms/locationsmanager.h"
#include "editors/kit/asker.h"
#include "editors/locationsmanagerlogic.h"
#include "editors/navigatorcopy.h"
#include "model/zqodata.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

void Click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class SettingsRoundTripTest : public QObject, public ConsoleWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        StartConsoleWork();
        Navigator::Initialized = false;
        Locations::Initialized = false;
    }
    void cleanup() {
        delete LocationsForm;
        delete GSettingsForm;
        delete GSF2;
        EndWork();
    }

    void aSavedThresholdAndNameReachTheFileAndTheNextPicture() {
        CopyDemo();
        ShowWindow();

        // Lit segments at half the background: read at the demo's threshold of 75.
        Drop("20190504_132500");
        QVERIFY(form_->Cycle().CheckOSMData());
        const OSMValueType& te = OSMRoot.OSMLocations[1].OSMValues[1];
        QCOMPARE(te.Name.str(), std::string("Te-A"));
        QCOMPARE(te.SValue.str(), std::string("215"));

        bool global = false, locations = false;
        WhenShown([] { return GSF2; },
                  [&] {
                      WhenShown([] { return GSettingsForm; },
                                [&] {
                                    Enter(GSettingsForm->edDefThresh, "40");
                                    Click(GSettingsForm->btnSave);
                                    Click(GSettingsForm->btnBack);
                                    global = true;
                                });
                      Click(GSF2->btnGProp);
                      WhenShown([] { return LocationsForm; },
                                [&] {
                                    Enter(LocationsForm->edLocName, "Bravo");
                                    Click(LocationsForm->btnSave);
                                    Click(LocationsForm->btnBack);
                                    locations = true;
                                });
                      Click(GSF2->btnLProp);
                      Click(GSF2->btnSave);
                      Click(GSF2->btnBack); // saved: no question
                  });
        ScriptedAsker asker;
        Click(form_->BtnSettings);
        QVERIFY(global);
        QVERIFY(locations);
        QVERIFY2(asker.Asked.empty(), asker.Asked.empty() ? "" : asker.Asked[0].Text.c_str());

        const QString profile = QtWorkFolder::Read(work_->Path("dalmir.ini"));
        QVERIFY(profile.contains("\nDefaultThresh 40\n"));
        QVERIFY(profile.contains("\nLocation Bravo\n"));
        QVERIFY(profile.contains("%Te-B%"));
        QVERIFY(!profile.contains("DefaultThresh 75"));
        // The picture in hand was read again at the new threshold: half-lit is not lit now.
        QCOMPARE(te.SValue.str(), std::string("nil"));
        QCOMPARE(form_->StatusText(), std::string("Status: Hold"));

        // The next picture, with the cycle released, is read and saved under the new settings.
        form_->btnHoldClick();
        Drop("20190504_133000");
        QVERIFY(form_->Cycle().CheckOSMData());
        QCOMPARE(te.SValue.str(), std::string("nil"));
        // The first picture went into the archive under the old name, the next one under the new.
        const QStringList archives = QDir(work_->Path("")).entryList({"*-Observations_*"});
        QCOMPARE(archives.size(), 2);
        QVERIFY2(archives[0].startsWith("Airport-"), qPrintable(archives[0]));
        QVERIFY2(archives[1].startsWith("Bravo-"), qPrintable(archives[1]));
        QVERIFY(QtWorkFolder::Read(work_->Path(archives[0])).contains("215"));
        // Its values keep their names until the value window renames them, so the rewritten
        // definition finds none of them yet.
        const QString archive = QtWorkFolder::Read(work_->Path(archives[1]));
        QVERIFY2(!archive.contains("215"), qPrintable(archive));
    }

    // The demo profile sets a WGet result path and no report address, so the global settings
    // window shows the path's box disabled and empty; saving other settings keeps the path.
    void savingTheGlobalSettingsKeepsAPathTheirBoxDoesNotShow() {
        CopyDemo();
        ShowWindow();
        Drop("20190504_132500"); // the first picture enables Settings
        QVERIFY(form_->Cycle().CheckOSMData());
        for (const char* thresholds : {"40 41", "42"}) {
            bool saved = false;
            WhenShown([] { return GSF2; },
                      [&] {
                          WhenShown([] { return GSettingsForm; },
                                    [&] {
                                        QVERIFY(!GSettingsForm->edWGETPath->isEnabled());
                                        QCOMPARE(GSettingsForm->edWGETPath->text(), QString());
                                        for (const QString& t : QString(thresholds).split(' ')) {
                                            Enter(GSettingsForm->edDefThresh, t);
                                            Click(GSettingsForm->btnSave);
                                        }
                                        Click(GSettingsForm->btnBack);
                                        saved = true;
                                    });
                          Click(GSF2->btnGProp);
                          Click(GSF2->btnSave);
                          Click(GSF2->btnBack);
                      });
            ScriptedAsker asker;
            Click(form_->BtnSettings);
            QVERIFY(saved);
            const QString profile = QtWorkFolder::Read(work_->Path("dalmir.ini"));
            QVERIFY(profile.contains(
                QString("\nDefaultThresh %1\n").arg(QString(thresholds).section(' ', -1))));
            QVERIFY2(profile.contains("\nWGetResultPath ./\n"), thresholds);
            QCOMPARE(OSMRoot.WGetResultPath, std::string("./"));
        }
    }

    // What the main window's location list shows after each opening of the settings, on the
    // demo profile (one location, "Airport").
    void theLocationListFollowsTheSavedLocations() {
        CopyDemo();
        ShowWindow();
        Drop("20190504_132500"); // the first picture enables Settings
        QVERIFY(form_->Cycle().CheckOSMData());
        // In the locations window, opened from the navigator on its selected location.
        const auto rename = [](const char* name) {
            return [name] { Enter(LocationsForm->edLocName, name); };
        };
        const auto addNew = [](QStringList names) {
            return [names] {
                for (const QString& name : names) {
                    Click(LocationsForm->btnNew);
                    Enter(LocationsForm->edLocName, name);
                    Enter(LocationsForm->edOutputFile, name + ".txt");
                    Click(LocationsForm->btnSave);
                }
            };
        };
        const auto deleteFirst = [] {
            LocationsForm->cbLocation->setFocus();
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(LocationsForm->cbLocation, Qt::Key_Up);
            QCOMPARE(LocationsForm->edLocName->text(), QString("Harbour"));
            Click(LocationsForm->btnDelete);
        };
        struct Step {
            const char* what;
            std::function<void()> edit;
            bool saved;    // the navigator's Save, or Back answered Yes
            bool pickNext; // the next entry of the main window's list picked first
            QStringList list;
            QString current;
        };
        const Step steps[] = {
            {"renamed", rename("Harbour"), true, false, {"Harbour"}, "Harbour"},
            {"added",
             addNew({"Marina", "Quay"}),
             true,
             false,
             {"Harbour", "Marina", "Quay"},
             "Harbour"},
            {"the one before deleted", deleteFirst, true, true, {"Marina", "Quay"}, "Marina"},
            {"renamed, not saved", rename("Pier"), false, false, {"Marina", "Quay"}, "Marina"},
        };
        for (const Step& step : steps) {
            if (step.pickNext) {
                form_->cbLoc->setFocus();
                QTest::keyClick(form_->cbLoc, Qt::Key_Down);
                QCOMPARE(form_->cbLoc->currentText(), QString("Marina"));
            }
            bool edited = false;
            WhenShown([] { return GSF2; },
                      [&] {
                          WhenShown([] { return LocationsForm; },
                                    [&] {
                                        step.edit();
                                        Click(LocationsForm->btnSave);
                                        Click(LocationsForm->btnBack);
                                        edited = true;
                                    });
                          Click(GSF2->btnLProp);
                          if (step.saved) Click(GSF2->btnSave);
                          Click(GSF2->btnBack);
                      });
            ScriptedAsker asker;
            for (int i = 0; i < 3; ++i)
                asker.AnswerYes(); // deleting, and leaving the navigator unsaved
            Click(form_->BtnSettings);
            QVERIFY2(edited, step.what);
            QStringList shown;
            for (int i = 0; i < form_->cbLoc->count(); ++i)
                shown << form_->cbLoc->itemText(i);
            QCOMPARE(shown, step.list);
            QCOMPARE(form_->cbLoc->currentText(), step.current);
            QCOMPARE(QString::fromStdString(OSMRoot.OSMLocations[form_->Cycle().LocNo].Name),
                     step.current);
        }
    }

    // The demo's Airport with a second value named for the initial B, and a location Coast that
    // names Airport's values in its line, a copy and a formula. Renamed Bravo in the locations
    // window, Airport's temperature cannot become Te-B: it keeps its name and its references.
    void aValueThatKeepsItsNameKeepsItsReferences() {
        CopyDemo();
        QByteArray profile = QtWorkFolder::Read(work_->Path("dalmir.ini")).toUtf8();
        profile += "  Value Te-B\n"
                   "    Copy RH-A\n"
                   "Location Coast\n"
                   "  OutputFile 'coast.txt'\n"
                   "  Output = '%Te-A%,%Te-B%,%Cp-C%,%Dw-C%'\n"
                   "  Value Cp-C\n"
                   "    Mul10\n"
                   "    Copy Te-A\n"
                   "  Value Dw-C\n"
                   "    Mul10\n"
                   "    +CalcDewPoint(Te-A,RH-A)\n";
        QVERIFY(QtWorkFolder::Write(work_->Path("dalmir.ini"), profile));
        ShowWindow();
        const auto coastLines = [this] {
            return QtWorkFolder::Read(work_->Path("output/coast.txt"))
                .split('\n', Qt::SkipEmptyParts);
        };
        Drop("20190504_132500");
        QVERIFY(form_->Cycle().CheckOSMData());

        bool renamed = false;
        WhenShown([] { return GSF2; },
                  [&] {
                      WhenShown([] { return LocationsForm; },
                                [&] {
                                    Enter(LocationsForm->edLocName, "Bravo");
                                    Click(LocationsForm->btnSave);
                                    Click(LocationsForm->btnBack);
                                    renamed = true;
                                });
                      Click(GSF2->btnLProp);
                      Click(GSF2->btnSave);
                      Click(GSF2->btnBack);
                  });
        Click(form_->BtnSettings);
        QVERIFY(renamed);

        const OSMLocationType& bravo = OSMRoot.OSMLocations[1];
        const OSMLocationType& coast = OSMRoot.OSMLocations[2];
        QCOMPARE(bravo.OSMValues[1].Name.str(), std::string("Te-A"));
        QCOMPARE(bravo.OSMValues[2].Name.str(), std::string("RH-B"));
        QCOMPARE(coast.OutputDefinition, std::string("%Te-A%,%Te-B%,%Cp-C%,%Dw-C%"));
        QCOMPARE(coast.OSMValues[1].CopyFrom.str(), std::string("Te-A"));
        QCOMPARE(coast.OSMValues[2].Formula, std::string("CalcDewPoint(Te-A,RH-B)"));
        QVERIFY(
            QtWorkFolder::Read(work_->Path("debug.txt"))
                .contains("Te-A keeps its name: location Bravo already has a value named Te-B"));

        form_->btnHoldClick();
        Drop("20190504_133000");
        QVERIFY(form_->Cycle().CheckOSMData());
        // Before the rename and after it: Airport's temperature, the humidity its Te-B copies,
        // the copy of the temperature and the dew point.
        QCOMPARE(coastLines(), (QStringList{"215,45,215,90", "215,45,215,90"}));
    }

private:
    void Drop(const std::string& stamp) {
        camsim::ConsoleLook look;
        look.Contrast = 0.5;
        QVERIFY(!DropConsole(stamp, {}, look).isEmpty());
    }
};

QTEST_MAIN(SettingsRoundTripTest)
#include "test_settingsroundtrip.moc"
