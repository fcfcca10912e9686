// A value renamed and given a conversion in "Value Properties" and saved from the navigator
// reaches the profile file, and the next picture's observation line reads it under its new name.
#include "app/consolefixture.h"
#include "windowdriver.h"

#include "editors/forms/gsettings2.h"
#include "editors/forms/vsettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

QString LastLine(const QString& text) {
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

class VSettingsRoundTrip : public QObject, public ConsoleWindowFixture {
    Q_OBJECT

    // The cycle looks at most once per second of the clock.
    void Tick() {
        QTest::qWait(1100);
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout"));
    }

private slots:
    void init() { StartOnTheDemo(); }
    void cleanup() { EndWork(); }

    void RenamedConvertedValueReachesTheFileAndTheObservationLine() {
        QVERIFY(!DropConsole("20201103_101500").isEmpty());
        Tick();
        const QString output = work_->Path("output/Airport_20201103.txt");
        const QStringList before = LastLine(QtWorkFolder::Read(output)).split(',');
        QCOMPARE(before.size(), 10);
        QCOMPARE(before[2], QString("215")); // 21.5 degrees, multiplied by 10

        // Settings, value "Properties", the rename and the conversion, Save there; Save and
        // Back in the navigator.
        // The steps inside the modal windows only act and record: a check failing there would
        // leave a window open.
        bool valueWindowShown = false;
        QString shownName;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                TVSettingsForm* v = VSettingsForm;
                valueWindowShown = v->isVisible();
                shownName = v->edValueName->text();
                SetAndLeave(v->edValueName, "Tx-A");
                v->cbConversion->setCurrentIndex(1); // CtoF
                emit v->cbConversion->activated(1);
                v->btnSave->click();
                v->btnBack->click();
            });
            GSF2->btnVProp->click();
            GSF2->btnSave->click();
            GSF2->btnBack->click();
        });
        form_->BtnSettings->click();
        QVERIFY(valueWindowShown);
        QCOMPARE(shownName, QString("Te-A"));
        QVERIFY(!GSF2->isVisible());

        const QString ini = QtWorkFolder::Read(work_->Path("dalmir.ini"));
        QVERIFY(ini.contains("  Value Tx-A\n"));
        QVERIFY(!ini.contains("Te-A"));
        QVERIFY(ini.contains("    Convert CtoF\n"));
        QVERIFY(ini.contains("%Tx-A%"));
        QVERIFY(ini.contains("+CalcDewPoint(Tx-A,RH-A)"));
        QVERIFY(ini.contains("# Temperature, top left")); // the comments stay

        form_->btnHold->click(); // the cycle was held for the settings
        QVERIFY(!DropConsole("20201103_102000").isEmpty());
        Tick();
        const QStringList after = LastLine(QtWorkFolder::Read(output)).split(',');
        QCOMPARE(after.size(), 10);
        QCOMPARE(after[2], QString("707")); // 70.7 degrees Fahrenheit
        QCOMPARE(after[3], before[3]);      // the humidity, read as before
        // The dew point still finds its temperature under the new name (now in Fahrenheit), and
        // no field went missing: only the wind chill, nil above 10 degrees, is nil as before.
        QVERIFY(after[4] != before[4]);
        for (int i = 0; i < after.size(); ++i)
            QVERIFY2((after[i] == "nil") == (before[i] == "nil"), qPrintable(after.join(',')));
    }
};

QTEST_MAIN(VSettingsRoundTrip)
#include "test_vsettingsroundtrip.moc"
