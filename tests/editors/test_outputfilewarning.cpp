// Location Properties' Save over an output file the reading cycle would refuse: the user is told
// at once, in a message box naming the location and the file, and the entry is saved as typed.
#include "editorslogic/treefixture.h"
#include "shared/qtworkfolder.h"
#include "windowdriver.h"

#include "editors/forms/locationsmanager.h"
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
                             "would not be appended there but wait in dalmir.waiting. Give the "
                             "location an output file of its own."));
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
};

QTEST_MAIN(OutputFileWarningTest)
#include "test_outputfilewarning.moc"
