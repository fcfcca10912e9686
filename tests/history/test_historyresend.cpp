// Resending from the history window: a corrected reading goes out again in a file of its own,
// and never over a file that the program appends its observation lines to.
#include "historywindowfixture.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// Every file and link under the folder with what it holds, the debug log left out: what a
// resend that is refused must leave as it was.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        if (name == "debug.txt") continue;
        if (e.is_symlink())
            files[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            files[name] =
                QtWorkFolder::Read(QString::fromStdString(e.path().string())).toStdString();
    }
    return files;
}

QByteArray Replaced(QByteArray profile, const QByteArray& what, const QByteArray& by) {
    return profile.replace(what, by);
}

const QByteArray DaysLines = "2019-05-04 13:20,nil,nil,nil,Sunny\n"
                             "2019-05-04 13:25,123,100,nil,Sunny\n"
                             "2019-05-04 13:30,250,140,nil,Cloudy\n";

} // namespace

class HistoryResendTest : public QObject, public HistoryWindowFixture {
    Q_OBJECT
private slots:
    void cleanup() { EndHistory(); }

    void aResendNeverWritesOverAFileTheProgramAppendsTo_data() {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("appended"); // the file the resend would hit; none: it writes
        QTest::addColumn<QString>("link");     // a link to that file, made beforehand
        QTest::addColumn<QString>("resent");   // the file a resend writes
        QTest::addColumn<QString>("says");     // what the refusal says of the file

        // Airport writes ".//obs_20190504.txt"; its resend goes to ".//obs_20190504.-OV.txt".
        QTest::newRow("a normal resend") << TwoLocationProfile << ""
                                         << ""
                                         << "obs_20190504.-OV.txt"
                                         << "";

        // 239 characters of folder, "/" and a name of 19: the observation file's path has 259
        // characters and ends in "-OV.txt", so cut to 255 and given its ending again it is the
        // resend file's name too.
        const QByteArray folder = "out/" + QByteArray(235, 'd');
        QTest::newRow("its own observation file, its name cut to 255")
            << Replaced(Replaced(TwoLocationProfile, "OutputPath ./", "OutputPath " + folder),
                        "'obs_%sDate%.txt'", "'obs_%sDate%-OV.txt'")
            << QString(folder + "/obs_20190504-OV.txt") << ""
            << ""
            << "appends";

        // Beach's observation file is Airport's resend file, spelt another way.
        QTest::newRow("another location's observation file")
            << Replaced(TwoLocationProfile, "'beach.txt'", "'./obs_%sDate%.-OV.txt'")
            << "obs_20190504.-OV.txt"
            << ""
            << ""
            << "appends";

        // The resend file's name is a link to the month's archive.
        QTest::newRow("a monthly archive")
            << TwoLocationProfile << "Airport-Observations_2019-05.txt"
            << "obs_20190504.-OV.txt"
            << ""
            << "appends";

        // An archive of a month gone by holds its lines as well.
        QTest::newRow("an archive of a month gone by")
            << TwoLocationProfile << "Airport-Observations_2019-04.txt"
            << "obs_20190504.-OV.txt"
            << ""
            << "appends";

        // The resend file's name is a link to the profile, which the window has just read.
        QTest::newRow("the profile") << TwoLocationProfile << "dalmir.ini"
                                     << "obs_20190504.-OV.txt"
                                     << ""
                                     << "the profile";
    }
    void aResendNeverWritesOverAFileTheProgramAppendsTo() {
        QFETCH(QByteArray, profile);
        QFETCH(QString, appended);
        QFETCH(QString, link);
        QFETCH(QString, resent);
        QFETCH(QString, says);
        StartHistory(TwoLocationHistory, profile);
        if (!appended.isEmpty() && !fs::exists(fs::path(work_->Str()) / appended.toStdString())) {
            const fs::path file = fs::path(work_->Str()) / appended.toStdString();
            fs::create_directories(file.parent_path());
            QVERIFY(QtWorkFolder::Write(QString::fromStdString(file.string()), DaysLines));
        }
        if (!link.isEmpty())
            fs::create_symlink(appended.toStdString(), fs::path(work_->Str()) / link.toStdString());
        const auto before = FilesUnder(work_->Str());
        ShowHistory();
        QVERIFY(QTest::qWaitForWindowActive(HistForm));
        Correct(2, "fTe", "13.5");
        QVERIFY(History::Changes);

        ScriptedAsker asker;
        QTest::mouseClick(HistForm->btnResend, Qt::LeftButton);
        if (!resent.isEmpty()) {
            QCOMPARE(asker.Asked.size(), size_t(0));
            const QString line = QtWorkFolder::Read(work_->Path(resent));
            QVERIFY2(line.startsWith("2019-05-04 13:25,135,") && line.endsWith(",Sunny\n"),
                     qPrintable(line));
            QCOMPARE(line.count('\n'), 1);
            return;
        }
        QCOMPARE(asker.Asked.size(), size_t(1));
        QCOMPARE(asker.Asked[0].Kind, std::string("Inform"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Resend"));
        const QString text = QString::fromStdString(asker.Asked[0].Text);
        QVERIFY2(text.contains("2019-05-04@13:25") && text.contains(says), qPrintable(text));
        QVERIFY(FilesUnder(work_->Str()) == before); // nothing written
        QVERIFY(History::Changes);
    }
};

QTEST_MAIN(HistoryResendTest)
#include "test_historyresend.moc"
