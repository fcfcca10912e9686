// A value renamed and given a conversion in "Value Properties" and saved from the navigator
// reaches the profile file, and the next picture's observation line reads it under its new name.
#include "app/appfixture.h"

#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "editors/forms/vsettings.h"
#include "editors/navigatorcopy.h"
#include "model/jpegio.h"
#include "model/ocrxfer.h"
#include "model/profilewrite.h"
#include "model/zqmutils.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

void Leave(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::OtherFocusReason);
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

QString LastLine(const QString& text) {
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

class VSettingsRoundTrip : public QObject, public MainWindowFixture {
    Q_OBJECT

    void DropPicture(const char* stamp) {
        const Picture p = camsim::DrawConsole(camsim::demo::Cells({}), camsim::ConsoleLook{});
        const QString path =
            work_->Path("input/" + QString::fromStdString(camsim::PictureName(stamp, "EST")));
        QVERIFY(SaveJpegFile(p, path.toStdString()).Ok);
    }
    // The cycle looks at most once per second of the clock.
    void Tick() {
        QTest::qWait(1100);
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout"));
    }

    // The navigator's part: its copy made from the live tree, and its Save.
    void OpenNavigatorCopy() {
        ReleaseOSMRoot(Navigator::ORoot);
        InitOSMRoot(Navigator::ORoot, true);
        XferOSM(OSMRoot, Navigator::ORoot, true);
        Navigator::ThisLoc = 1;
        Navigator::ThisVal = 1;
    }
    void NavigatorSave() {
        XferOSM(Navigator::ORoot, OSMRoot, true);
        QVERIFY(WriteOSMProfile());
    }

private slots:
    void init() {
        StartWork();
        for (const char* sub : {"input", "output", "sky"})
            QVERIFY(QDir(work_->Path("")).mkpath(sub));
        const QString demo = QString(DALMIR_SOURCE_DIR) + "/demo/";
        QVERIFY(QFile::copy(demo + "DefaultValidMap.txt", work_->Path("DefaultValidMap.txt")));
        QVERIFY(QFile::copy(demo + "dalmir.ini", work_->Path("dalmir.ini")));
        ShowWindow();
    }
    void cleanup() {
        if (VSettingsForm) VSettingsForm->hide();
        EndWork();
    }

    void RenamedConvertedValueReachesTheFileAndTheObservationLine() {
        DropPicture("20201103_101500");
        Tick();
        const QString output = work_->Path("output/Airport_20201103.txt");
        const QStringList before = LastLine(WorkFolder::Read(output)).split(',');
        QCOMPARE(before.size(), 10);
        QCOMPARE(before[2], QString("215")); // 21.5 degrees, multiplied by 10

        OpenNavigatorCopy();
        HandOverValueProperties();
        TVSettingsForm* form = VSettingsForm;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        Leave(form->edValueName, "Tx-A");
        form->cbConversion->setCurrentIndex(1); // CtoF
        emit form->cbConversion->activated(1);
        form->btnSave->click();
        form->btnBack->click();
        QVERIFY(!form->isVisible());
        NavigatorSave();

        const QString ini = WorkFolder::Read(work_->Path("dalmir.ini"));
        QVERIFY(ini.contains("  Value Tx-A\n"));
        QVERIFY(!ini.contains("Te-A"));
        QVERIFY(ini.contains("    Convert CtoF\n"));
        QVERIFY(ini.contains("%Tx-A%"));
        QVERIFY(ini.contains("+CalcDewPoint(Tx-A,RH-A)"));
        QVERIFY(ini.contains("# Temperature, top left")); // the comments stay

        DropPicture("20201103_102000");
        Tick();
        const QStringList after = LastLine(WorkFolder::Read(output)).split(',');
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
