// A Save that puts an output file the reading cycle would refuse in the tree being edited
// (Location Properties, Global Properties, the navigator): the user is told at once, in a message
// box naming the location and the file, and the entry is saved as typed.
#include "editorslogic/treefixture.h"
#include "shared/qtworkfolder.h"
#include "windowdriver.h"

#include "editors/forms/gsettings.h"
#include "editors/forms/gsettings2.h"
#include "editors/forms/locationsmanager.h"
#include "editors/gsettingslogic.h"
#include "editors/kit/asker.h"
#include "editors/locationsmanagerlogic.h"
#include "editors/navigatorcopy.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace editorstest;

class OutputFileWarningTest : public QObject {
    Q_OBJECT

private slots:
    void aRefusedOutputFileIsToldAtSaveAndAGoodOneIsNot() {
        QtWorkFolder work;
        QVERIFY(work.Valid());
        QVERIFY(QDir(work.Path(".")).mkdir("output"));
        InitOSMRoot(OSMRoot, true);
        InitOSMRoot(Navigator::ORoot, true);
        Navigator::ORoot.OutputPath = "output";
        AddLocation(Navigator::ORoot, "Alpha").OutputFileName = "Alpha_%sDate%.txt";
        XferOSM(Navigator::ORoot, OSMRoot, true);
        Navigator::ThisLoc = 1;
        Locations::Initialized = false;
        TLocationsForm form;
        LocationsForm = &form;
        InitOSMRoot(Locations::LORoot, true);
        XferOSM(Navigator::ORoot, Locations::LORoot, true);
        OriginsAsPlaces(Locations::Origin, Locations::LORoot.LocationsCnt);
        form.Init();
        Locations::ThisLoc = 1;
        form.EditLoc();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        ScriptedAsker asker;
        Enter(form.edOutputFile, "../dalmir.ini");
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Kind, std::string("Inform"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Output File"));
        QCOMPARE(asker.Asked[0].Text,
                 std::string("Location Alpha's output file ../dalmir.ini is the profile "
                             "dalmir.ini, which the program rewrites: its observation lines "
                             "would not be appended there but kept in dalmir.waiting, and they "
                             "wait until Alpha's Output File names a file that is not one of the "
                             "program's own."));
        // Told, not refused: the entry is saved as typed, as a shared value name is.
        QCOMPARE(Navigator::ORoot.OSMLocations[1].OutputFileName, std::string("../dalmir.ini"));
        QVERIFY(!Locations::Changes);
        QVERIFY(form.isVisible());

        Enter(form.edOutputFile, "Alpha_%sDate%.txt");
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(Navigator::ORoot.OSMLocations[1].OutputFileName, std::string("Alpha_%sDate%.txt"));
        LocationsForm = nullptr;
    }

    // The output folder typed in Global Properties moves Beta's file onto the history; the tree
    // in use still saves to the output folder.
    void globalPropertiesSaveTellsOfAnOutputFolderThatPutsAFileOnTheHistory() {
        QtWorkFolder work;
        QVERIFY(work.Valid());
        QVERIFY(QDir(work.Path(".")).mkdir("output"));
        TwoLocationsInUse();
        TGSettingsForm form;
        InitOSMRoot(GSettings::ORoot, true);
        XferOSM(Navigator::ORoot, GSettings::ORoot, true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        ScriptedAsker asker;
        const std::string working = QDir(work.Path(".")).absolutePath().toStdString();
        form.ChooseFolder = [working](const std::string&) { return working; };
        QTest::mouseClick(form.BbtnOP, Qt::LeftButton);
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        QCOMPARE(Navigator::ORoot.OutputPath, working);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Caption, std::string("Output File"));
        QCOMPARE(asker.Asked[0].Text,
                 std::string("Location Beta's output file history.txt is the history "
                             "history.txt, which the program rewrites: its observation lines "
                             "would not be appended there but kept in dalmir.waiting, and they "
                             "wait until Beta's Output File names a file that is not one of the "
                             "program's own."));

        form.ChooseFolder = [working](const std::string&) { return working + "/output"; };
        QTest::mouseClick(form.BbtnOP, Qt::LeftButton);
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
    }

    // The navigator's Save puts such a tree in use: it tells, judged on its copy, only when the
    // Save changes where lines go.
    void navigatorSaveTellsWhenItPutsARefusedOutputFileInUse() {
        QtWorkFolder work;
        QVERIFY(work.Valid());
        QVERIFY(QDir(work.Path(".")).mkdir("output"));
        TwoLocationsInUse();
        Navigator::Initialized = false;
        TGSF2 form;
        form.GInit();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        ScriptedAsker asker;
        // An archive of any month is one the program keeps.
        AddLocation(Navigator::ORoot, "Cove").OutputFileName = "../Cove-Observations_2025-03.txt";
        Navigator::Changes = true;
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        QCOMPARE(int(OSMRoot.LocationsCnt), 3);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Caption, std::string("Output File"));
        QVERIFY2(asker.Asked[0].Text.starts_with("Location Cove's output file "
                                                 "../Cove-Observations_2025-03.txt is the "
                                                 "monthly archive"),
                 asker.Asked[0].Text.c_str());

        // A Save that leaves the files where they were says nothing again.
        Navigator::ORoot.DefaultThresh = 41;
        Navigator::Changes = true;
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        QCOMPARE(int(OSMRoot.DefaultThresh), 41);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
    }

private:
    // In use and in the navigator's copy: Alpha and Beta saving to the output folder, Beta to a
    // file named like the history.
    static void TwoLocationsInUse() {
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        InitOSMRoot(Navigator::ORoot, true);
        Navigator::ORoot.OutputPath = "output";
        AddLocation(Navigator::ORoot, "Alpha").OutputFileName = "Alpha_%sDate%.txt";
        AddLocation(Navigator::ORoot, "Beta").OutputFileName = "history.txt";
        XferOSM(Navigator::ORoot, OSMRoot, true);
        Navigator::Changes = false;
    }
};

QTEST_MAIN(OutputFileWarningTest)
#include "test_outputfilewarning.moc"
