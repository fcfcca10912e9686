// One copy of the program per working folder: a second start beside a running copy says so and
// ends without touching a file of the folder, and a copy that crashed never stops a start. The
// running copy is the program itself, in a process of its own, as a double launch starts it.
#include "app/onecopy.h"
#include "editors/kit/asker.h"
#include "shared/qtworkfolder.h"
#include "support/folderlock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace {

const QString Program = QStringLiteral(DALMIR_BINARY_DIR "/dalmir");

// The program started in a folder, offscreen, until the test ends it.
class ProgramCopy {
public:
    explicit ProgramCopy(const QString& folder) {
        process_.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(Program, {});
    }
    ~ProgramCopy() { Kill(); }
    bool Started() { return process_.waitForStarted(10000); }
    bool Running() const { return process_.state() == QProcess::Running; }
    // As a crash or a power cut ends it: none of its own code runs.
    void Kill() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
};

// Every entry of the folder with its bytes and its modification time.
struct Entry {
    QByteArray Content;
    QDateTime Modified;
    bool operator==(const Entry&) const = default;
};
QMap<QString, Entry> Snapshot(const QtWorkFolder& work) {
    QMap<QString, Entry> entries;
    for (const std::string& name : work.Names()) {
        const QString path = QString::fromStdString(work.File(name));
        QFile f(path);
        Entry e;
        if (f.open(QIODevice::ReadOnly)) e.Content = f.readAll();
        e.Modified = QFileInfo(path).lastModified();
        entries.insert(QString::fromStdString(name), e);
    }
    return entries;
}

QString Here(const QtWorkFolder& work) {
    return QString::fromStdString(std::filesystem::canonical(work.Str()).string());
}

QString RefusalLineEnd(const QtWorkFolder& work) {
    return ":WARNING: Another copy of Dalmir is already running in the working folder " +
           Here(work);
}

int CountRefusals(const QtWorkFolder& work) {
    int n = 0;
    for (const QString& line : work.LogLines())
        if (line.contains(RefusalLineEnd(work))) ++n;
    return n;
}

} // namespace

class SecondCopyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QtWorkFolder> work_;
    std::unique_ptr<ProgramCopy> first_;

    // The folder of a console at work: its profile, its extra sky condition, its history, and
    // the program running in it with its log begun.
    void StartFirstCopy() {
        QVERIFY(QtWorkFolder::Write(work_->Path("dalmir.ini"), "V2\n"));
        QVERIFY(QtWorkFolder::Write(work_->Path("auxsettings.ini"), "Fog\n6\n"));
        QVERIFY(QtWorkFolder::Write(work_->Path("debug.txt"), "an earlier run's log\n"));
        first_ = std::make_unique<ProgramCopy>(work_->Path("."));
        QVERIFY(first_->Started());
        QTRY_VERIFY_WITH_TIMEOUT(work_->LogLines().size() >= 1 &&
                                     work_->LogLines().first().endsWith(":INFO: Initializing"),
                                 20000);
        // Its window is up and its first tick has run.
        QTest::qWait(6000);
        QVERIFY(first_->Running());
    }

    // The folder as it was before the second start, with the running copy's log only grown by
    // the one refusal line.
    void VerifyUntouched(const QMap<QString, Entry>& before) {
        QMap<QString, Entry> after = Snapshot(*work_);
        QCOMPARE(after.keys(), before.keys());
        const QByteArray logBefore = before.value("debug.txt").Content;
        QVERIFY2(after.value("debug.txt").Content.startsWith(logBefore),
                 "the running copy's log was begun afresh");
        QCOMPARE(CountRefusals(*work_), 1);
        after.remove("debug.txt");
        QMap<QString, Entry> rest = before;
        rest.remove("debug.txt");
        for (auto it = rest.cbegin(); it != rest.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + " was touched"));
    }

private slots:
    void init() {
        work_ = std::make_unique<QtWorkFolder>();
        QVERIFY(work_->Valid());
    }
    void cleanup() {
        first_.reset();
        work_.reset();
    }

    void aSecondProgramBesideARunningOneTouchesNothing() {
        StartFirstCopy();
        const QMap<QString, Entry> before = Snapshot(*work_);
        ProgramCopy second(work_->Path("."));
        QVERIFY(second.Started());
        QTRY_COMPARE_WITH_TIMEOUT(CountRefusals(*work_), 1, 20000);
        // It waits on its message box; a copy that went on would have begun the log afresh.
        QTest::qWait(1500);
        QVERIFY(second.Running());
        second.Kill();
        VerifyUntouched(before);
        QVERIFY(first_->Running());
    }

    void theRefusalIsToldOnceAndAppendedToTheRunningCopysLog() {
        StartFirstCopy();
        const QMap<QString, Entry> before = Snapshot(*work_);
        const FolderLock second = FolderLock::Take(".");
        QVERIFY(second.HeldElsewhere());
        ScriptedAsker asker;
        RefuseSecondCopy();
        QCOMPARE(asker.Asked.size(), std::size_t(1));
        QCOMPARE(asker.Asked[0].Kind, std::string("Inform"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Dalmir is already running"));
        QCOMPARE(QString::fromStdString(asker.Asked[0].Text),
                 "Dalmir is already running in the working folder " + Here(*work_) +
                     ". Two copies in one folder would write each observation line twice and "
                     "spoil each other's readings, so this copy ends without touching any of its "
                     "files. Use the copy that is running, or start this one in a folder of its "
                     "own.");
        VerifyUntouched(before);
        const QStringList log = work_->LogLines();
        const auto refusal = std::find_if(log.begin(), log.end(), [&](const QString& line) {
            return line.contains(RefusalLineEnd(*work_));
        });
        QVERIFY(refusal != log.end());
        QVERIFY(refusal->endsWith("ends without touching its files."));
    }

    void aCopyThatCrashedNeverStopsTheNextStart() {
        StartFirstCopy();
        first_->Kill();
        QVERIFY(FolderLock::Take(".").Taken());
        ProgramCopy next(work_->Path("."));
        QVERIFY(next.Started());
        // A start that goes on begins its log afresh.
        QTRY_VERIFY_WITH_TIMEOUT(work_->LogLines().size() >= 1 &&
                                     work_->LogLines().first().endsWith(":INFO: Initializing") &&
                                     !work_->Read(work_->Path("debug.txt")).contains("earlier run"),
                                 20000);
        QTest::qWait(500);
        QVERIFY(next.Running());
        QCOMPARE(CountRefusals(*work_), 0);
    }
};

QTEST_MAIN(SecondCopyTest)
#include "test_secondcopy.moc"
