// The main window's Settings button: it holds the cycle, opens the navigator on a fresh copy of
// the live profile, and after the navigator closes the cycle is still held.
#include "app/appfixture.h"

#include "editors/forms/gsettings2.h"
#include "editors/kit/asker.h"
#include "editors/navigatorcopy.h"
#include "model/zqodata.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

const QByteArray Profile = "V2\n"
                           "DefaultThresh 40\n"
                           "Location Airport\n"
                           "  Output = '%Te-A%'\n"
                           "  Value Te-A\n"
                           "    Measure\n";

} // namespace

class SettingsButtonTest : public QObject, public MainWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        StartWork();
        Navigator::Initialized = false;
        Navigator::Changes = false;
    }
    void cleanup() {
        delete GSF2;
        EndWork();
    }

    void holdsOpensTheNavigatorOnACopyAndStaysHeld_data() {
        QTest::addColumn<bool>("heldBefore");
        QTest::newRow("idle") << false;
        QTest::newRow("already held") << true;
    }
    void holdsOpensTheNavigatorOnACopyAndStaysHeld() {
        QFETCH(bool, heldBefore);
        OpenWindow(Profile);
        if (heldBefore) form_->btnHoldClick();
        bool seen = false;
        // Runs once the navigator is up, from inside its modal loop.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            if (!GSF2 || !GSF2->isVisible()) return;
            poll.stop();
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(GSF2));
            QVERIFY(Hold);
            QCOMPARE(int(Navigator::ORoot.LocationsCnt), 1);
            QCOMPARE(Navigator::ORoot.OSMLocations[1].OSMValues[1].Name.str(), std::string("Te-A"));
            QCOMPARE(GSF2->cbLoc->currentText(), QString("#1 Airport"));
            // The copy is the navigator's own: editing it leaves the live tree alone.
            Navigator::ORoot.DefaultThresh = 90;
            QCOMPARE(int(OSMRoot.DefaultThresh), 40);
            seen = true;
            ScriptedAsker asker;
            asker.AnswerYes();
            QTest::mouseClick(GSF2->btnBack, Qt::LeftButton);
        });
        poll.start();
        form_->BtnSettingsClick();
        QVERIFY(seen);
        QVERIFY(Hold);
        QCOMPARE(form_->StatusText(), std::string("Status: Hold"));
        QCOMPARE(form_->btnHold->text(), QString("Rel All"));
        QCOMPARE(int(OSMRoot.DefaultThresh), 40);
    }
};

QTEST_MAIN(SettingsButtonTest)
#include "test_settingsbutton.moc"
