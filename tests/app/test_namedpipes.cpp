// The program's start with a named pipe in place of one of the files it reads before its window
// shows: the pipe is never waited on, a warning names it, the window comes up and Exit ends the
// program.
#include "app/appfixture.h"

#include "shared/pipereader.h"
#include "shared/pipewatchdog.h"
#include "shared/qtwatchdog.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>

namespace {

bool IsPipe(const QString& path) {
    std::error_code ec;
    return std::filesystem::is_fifo(std::filesystem::symlink_status(path.toStdString(), ec));
}

} // namespace

class NamedPipesAtStartTest : public QObject, public MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { StartWork(); }
    void cleanup() { EndWork(); }

    void aPipeIsNeverWaitedOn_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("setAside");
        QTest::addColumn<QString>("said");
        QTest::newRow("history") << "history.txt" << false
                                 << "history.txt is passed over: it is a named pipe";
        QTest::newRow("default valid map")
            << "DefaultValidMap.txt" << false << "cannot be read (it is a named pipe)";
        QTest::newRow("aux settings")
            << "auxsettings.ini" << false << "auxsettings.ini: cannot be read (it is a named pipe)";
        QTest::newRow("journal") << "dalmir.journal" << true
                                 << "dalmir.journal cannot be read: it is a named pipe";
        QTest::newRow("waiting") << "dalmir.waiting" << true
                                 << "dalmir.waiting cannot be read: it is a named pipe";
        // Guards: the profile has always been passed over this way.
        QTest::newRow("profile") << "dalmir.ini" << false << "no profile: neither dalmir.ini";
    }
    void aPipeIsNeverWaitedOn() {
        QFETCH(QString, file);
        QFETCH(bool, setAside);
        QFETCH(QString, said);
        if (file != "dalmir.ini")
            QVERIFY(
                QtWorkFolder::Write(work_->Path("dalmir.ini"), "V2\nUseHistory\nLocation Alpha\n"));
        const QString pipe = work_->Path(file);
        QVERIFY(MakePipe(pipe.toStdString()));
        {
            PipeWatchdog watchdog({pipe.toStdString()});
            ShowWindow();
            QVERIFY2(watchdog.Opened().empty(),
                     "the start waited on the pipe until the watchdog wrote to it");
        }
        const QStringList lines = work_->LogLines().filter(said);
        QVERIFY2(!lines.isEmpty(), qPrintable(work_->LogLines().join('\n')));
        QVERIFY2(lines.first().contains(":WARNING: ") || lines.first().contains(":ERROR: "),
                 qPrintable(lines.first()));
        QCOMPARE(IsPipe(pipe + ".bad"), setAside);
        QCOMPARE(IsPipe(pipe), !setAside);

        QTimer::singleShot(0, form_->btnExit, &QPushButton::click);
        QCOMPARE(RunLoopWithWatchdog(), 0);
    }

    // The log is opened before the window exists, and cannot tell of itself that it is not
    // written: the status line says so once the window shows.
    void aDebugLogThatIsAPipeIsPassedOverWithAWarning() {
        QVERIFY(QtWorkFolder::Write(work_->Path("dalmir.ini"), "V2\nLocation Alpha\n"));
        const QString pipe = work_->Path("debug.txt");
        QVERIFY(MakePipe(pipe.toStdString()));
        PipeReader watchdog({pipe.toStdString()});
        ShowWindow();
        QCOMPARE(form_->LblStatus->text(),
                 QString("Status: debug.txt cannot be written (it is a named pipe): the debug "
                         "log is passed over"));
        QVERIFY(IsPipe(pipe));

        QTimer::singleShot(0, form_->btnExit, &QPushButton::click);
        QCOMPARE(RunLoopWithWatchdog(), 0);
        QVERIFY2(watchdog.Written().empty(), "the program wrote its log into the pipe");
    }
};

QTEST_MAIN(NamedPipesAtStartTest)
#include "test_namedpipes.moc"
