// The main window as the program brings it up: caption, title, every control with its
// design-time state, the fixed client area, the fresh debug log, and the two ways its
// handlers end: Exit ends the event loop, and an error ends only the handler it occurs in.
#include "app/appfixture.h"

#include "app/appresources.h"
#include "app/auxsettings.h"
#include "app/mainformtexts.h"
#include "app/unit1.h"
#include "app/unit1state.h"
#include "model/zqodata.h"
#include "shared/qtwatchdog.h"
#include "support/handlerguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

namespace {

// Reads the text a control shows by trying each kind in turn: a label, any button (so the cbCycle
// check box is read here as well), a line edit, or a combo box's current entry. Any other kind,
// such as QFrame or QListWidget, gives an empty string, which is why the controls table expects ""
// for those rows.
QString TextOf(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return {};
}

} // namespace

// QtTest runs init before each private slot and cleanup after it, so every case starts with
// StartWork and ends with EndWork. Each case opens the window itself, because some cases need only
// the module start with no window, and anErrorEndsOnlyTheHandler builds its own window.
class MainWindowTest : public QObject, public MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { StartWork(); }
    void cleanup() { EndWork(); }

    // Leaves stale text in debug.txt before the module starts. The first line must then be the
    // Initializing entry and the stale text must be gone, so the start replaces the log instead of
    // appending to it.
    void startsAFreshDebugLog() {
        QVERIFY(QtWorkFolder::Write(work_->Path("debug.txt"), "left over from the last run\n"));
        Unit1ModuleStart();
        const QStringList lines = work_->LogLines();
        QVERIFY(!lines.isEmpty());
        // The line must have the "(1)" counter, a date, "@", a time down to milliseconds, the INFO
        // level and the message. Both ends are anchored, so no extra text may come before or
        // after.
        QVERIFY2(QRegularExpression(R"(^\(1\)\d{4}-\d\d-\d\d @ \d\d:\d\d:\d\d\.\d{3} :INFO: )"
                                    R"(Initializing$)")
                     .match(lines.first())
                     .hasMatch(),
                 qPrintable(lines.first()));
        QVERIFY(!lines.join('\n').contains("left over"));
    }

    // The window title, the label and both helpers must each give the version exactly once. A
    // helper that appended the version to a text already holding it would show it twice and fail
    // here.
    void captionAndTitleCarryTheVersionOnce() {
        OpenWindow();
        RegisterWindowIcon();
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(form_->windowTitle(), QString("Dalmir 3.29b8"));
        QCOMPARE(form_->LblTitle->text(), QString("DALMIR v. 3.29b8"));
        QCOMPARE(VersionedCaption("Dalmir"), std::string("Dalmir 3.29b8"));
        QCOMPARE(VersionedTitle("DALMIR v. "), std::string("DALMIR v. 3.29b8"));
    }

    // Each row's name becomes the data tag that controls() looks up. Row defaults enabled and
    // shown to true, so only the rows that differ list them. BtnSettings is disabled at start, and
    // btnRelOne is enabled but hidden.
    void controls_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("shown");
        struct Row {
            const char* name;
            const char* kind;
            const char* text;
            bool enabled = true;
            bool shown = true;
        };
        const Row rows[] = {
            {"currtime", "QLabel", "currtime"},
            {"Image2", "QLabel", ""},
            {"Label3", "QLabel", "Duration of selected Sky Observation (minutes):"},
            {"Edit1", "QLineEdit", "20"},
            {"tbLtRn", "QPushButton", "Light Rain"},
            {"tbRn", "QPushButton", "Rain"},
            {"tbHvyRn", "QPushButton", "Heavy Rain"},
            {"tbLtSnow", "QPushButton", "Light Snow"},
            {"tbSnow", "QPushButton", "Snow"},
            {"tbHvySnow", "QPushButton", "Heavy Snow"},
            {"tbFog", "QPushButton", "Fog"},
            {"tbTStorm", "QPushButton", "Thunderstorm"},
            {"tbHail", "QPushButton", "Hail"},
            {"tbFrzRn", "QPushButton", "Freezing Rain"},
            {"tbDriz", "QPushButton", "Drizzle"},
            {"tbIP", "QPushButton", "Ice/Snow Pellets"},
            {"Label16", "QLabel", "Action:"},
            {"BtnSettings", "QPushButton", "Settings", false},
            {"btnHist", "QPushButton", "History", false},
            {"btnHold", "QPushButton", "Hold"},
            {"btnRelOne", "QPushButton", "Release One", true, false},
            {"BtnRepro", "QPushButton", "Reprocess", false},
            {"btnReload", "QPushButton", "Reload"},
            {"btnExit", "QPushButton", "Exit"},
            {"Image1", "CanvasView", ""},
            {"LblStatus", "QLabel", "Status: Idle"},
            {"Label32", "QLabel", "Scan Status:"},
            {"Image3", "QLabel", ""},
            {"Panel1", "QFrame", ""},
            {"Label2", "QLabel", "Statistics for (today)"},
            {"btnRunToday", "QPushButton", "This Run"},
            {"LMPA", "QLabel", "Enter Precipitation: "},
            {"EdMPA", "QLineEdit", "0.0"},
            {"ListBox4", "QListWidget", ""},
            {"Label11", "QLabel", "Most Recent Readings:"},
            {"cbLoc", "QComboBox", ""},
            {"cbCycle", "QCheckBox", "Cycle"},
            {"LBPO", "QLabel", ""},
            {"LTO", "QLabel", ""},
            {"RHO", "QLabel", ""},
            {"LDPO", "QLabel", ""},
            {"LWSO", "QLabel", ""},
            {"LWBO", "QLabel", ""},
            {"LPrO", "QLabel", ""},
            {"Label17", "QLabel", "mm"},
            {"LSSO", "QLabel", ""},
            {"LSky", "QLabel", ""},
            {"LHxO", "QLabel", ""},
            {"LWCO", "QLabel", ""},
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << r.kind << r.text << r.enabled << r.shown;
    }

    // Finds the control named by the current data tag and checks its state at start. A missing
    // name fails with that name before any other check runs.
    void controls() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(bool, shown);
        OpenWindow();
        const QString name = QTest::currentDataTag();
        auto* w = form_->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable("no control named " + name));
        // className is compared exactly, so a subclass of the expected kind fails here too.
        QCOMPARE(QString(w->metaObject()->className()), kind);
        QCOMPARE(TextOf(w), text);
        QCOMPARE(w->isEnabled(), enabled);
        QCOMPARE(w->isVisible(), shown);
    }

    // Gathers the text of every label in the window and requires each caption to be among them.
    // Position and order are not checked, only that each caption is present.
    void readingCaptionsAndStatisticsCaptions() {
        OpenWindow();
        // Every caption beside a reading or a counter is one of the window's fixed texts.
        const QStringList captions = {"Barometric Pressure:",
                                      "Temperature:",
                                      "Relative Humidity:",
                                      "Dew Point:",
                                      "Wind Velocity:",
                                      "- from Bearing (Compass):",
                                      "Five-Minute Precipitation:",
                                      "Sunshine (Minutes):",
                                      "Obs:",
                                      "Humidex:",
                                      "Wind Chill Index:",
                                      "Images Scanned:",
                                      "- Good:",
                                      "- Bad:",
                                      "Values Scanned:",
                                      "- Good Values:",
                                      "- Error Correction:",
                                      "- Bad Values:",
                                      "Show statistics for:",
                                      "mb",
                                      "C",
                                      "%",
                                      "km/h"};
        QStringList shown;
        for (auto* l : form_->findChildren<QLabel*>())
            shown << l->text();
        for (const QString& c : captions)
            QVERIFY2(shown.contains(c), qPrintable("missing caption " + c));
        // The unit list offers mm and cm, mm chosen.
        QCOMPARE(form_->ListBox4->count(), 2);
        QCOMPARE(form_->ListBox4->item(0)->text(), QString("mm"));
        QCOMPARE(form_->ListBox4->item(1)->text(), QString("cm"));
        QCOMPARE(form_->ListBox4->currentRow(), 0);
        // Both entry boxes keep their numbers right-aligned. The test checks only the flag, so
        // other alignment flags may be set alongside it.
        QVERIFY(form_->Edit1->alignment() & Qt::AlignRight);
        QVERIFY(form_->EdMPA->alignment() & Qt::AlignRight);
        // The sky toggles keep their state until clicked again.
        for (QPushButton* t : form_->SkyToggles())
            QVERIFY(t && t->isCheckable() && !t->isChecked());
    }

    // Needs the window active, because focusWidget only reports focus inside the active window.
    void noTextBoxHoldsTheKeyboardAtStart() {
        // A box in focus shows a blinking caret, repainted for as long as the program runs.
        OpenWindow();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QWidget* focused = QApplication::focusWidget();
        // Having no focused widget at all also passes. Only a line edit in focus fails.
        QVERIFY(focused == nullptr || !focused->inherits("QLineEdit"));
        // Tab still takes the keyboard into the window's controls.
        QTest::keyClick(form_.get(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != nullptr);
        QVERIFY(QApplication::focusWidget() != form_.get());
    }

    // The title is 16 pixels high in bold navy. The clock, the status label and the Action label
    // are bold as well.
    void titleIsBoldNavySixteenPixels() {
        OpenWindow();
        const QFont f = form_->LblTitle->font();
        QVERIFY(f.bold());
        QCOMPARE(f.pixelSize(), 16);
        QCOMPARE(form_->LblTitle->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
        QVERIFY(form_->currtime->font().bold());
        QVERIFY(form_->LblStatus->font().bold());
        QVERIFY(form_->Label16->font().bold());
    }

    // The size equals both the minimum and the maximum, so the window cannot be resized. The
    // picture box is 640 by 480, matching the pictures the cycle shows.
    void clientAreaIsFixedAndControlsFitIt() {
        OpenWindow();
        QCOMPARE(form_->size(), QSize(1018, 676));
        QCOMPARE(form_->minimumSize(), QSize(1018, 676));
        QCOMPARE(form_->maximumSize(), QSize(1018, 676));
        QCOMPARE(form_->Image1->size(), QSize(640, 480));
        QCOMPARE(form_->Image2->size(), QSize(75, 51));
        QVERIFY(!form_->Image2->pixmap().isNull());
        QCOMPARE(form_->Image3->size(), QSize(75, 45));
        QCOMPARE(form_->LSky->width(), 215);
        QCOMPARE(form_->LBPO->width(), 90);
        // No control reaches outside its parent or covers a sibling, so every text is readable.
        for (QWidget* parent :
             {static_cast<QWidget*>(form_.get()), static_cast<QWidget*>(form_->Panel1)}) {
            // Only direct children are checked, so Panel1's own controls are checked against the
            // panel in the next pass of the outer loop.
            const QList<QWidget*> kids =
                parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            for (QWidget* a : kids) {
                // geometry() is in the parent's coordinates, so it must lie inside the rectangle
                // from (0, 0) to the parent's size.
                QVERIFY2(QRect(QPoint(0, 0), parent->size()).contains(a->geometry()),
                         qPrintable(a->objectName() + " leaves " + parent->objectName()));
                // The a < b pointer test checks each unordered pair once and never compares a
                // control with itself.
                for (QWidget* b : kids)
                    if (a < b)
                        QVERIFY2(!a->geometry().intersects(b->geometry()),
                                 qPrintable(a->objectName() + " covers " + b->objectName()));
            }
        }
    }

    // The timer fires every 5000 ms and is running once the window is open. Calling Timer1Timer
    // directly must leave the clock showing the date, "@", and hours and minutes with no seconds.
    void timerDrivesTheClock() {
        OpenWindow();
        QCOMPARE(form_->Timer1->interval(), 5000);
        QVERIFY(form_->Timer1->isActive());
        form_->Timer1Timer();
        const QString clock = form_->currtime->text();
        QVERIFY2(QRegularExpression(R"(^\d{4}-\d\d-\d\d @ \d\d:\d\d$)").match(clock).hasMatch(),
                 qPrintable(clock));
    }

    // Sets a condition, then clicks Exit from a zero-delay timer so the click runs inside the
    // event loop. The loop must end with code 0.
    void exitEndsTheEventLoopThroughProgramExit() {
        OpenWindow();
        CurrentExtraSky = "Hail";
        ExtraSkyCount = 3;
        QVERIFY(OSMRoot.OSMLocations[1].OSMValues.Held(1));
        QTimer::singleShot(0, form_->btnExit, &QPushButton::click);
        QCOMPARE(RunLoopWithWatchdog(), 0);
        // The settings file holds the condition and then the count, each on its own line. No .tmp
        // file remains, so the write through the temporary file finished.
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Hail\n3\n"));
        QVERIFY(!QFile::exists(work_->Path("auxsettings.ini.tmp")));
        // Each location from 1 to MaxLocations must have released both its values and its history.
        for (int l = 1; l <= MaxLocations; ++l) {
            QVERIFY(!OSMRoot.OSMLocations[l].OSMValues.Held(1));
            QVERIFY(!OSMRoot.OSMLocations[l].History.Held());
        }
        // A tick still queued after the exit must not reach the released tree.
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout"));
        // A timeout invoked after the exit must leave the status without "Error", so ticks stop
        // touching the released records.
        QVERIFY(!form_->LblStatus->text().contains("Error"));
        // The module end, called separately, logs Shutting down as the last line.
        Unit1ModuleEnd();
        QVERIFY(work_->LogLines().last().endsWith(":INFO: Shutting down"));
    }

    // A settings file already holding a condition is replaced by an empty file on Exit when no
    // condition is set, rather than being left as it was.
    void exitWithNoConditionWritesAnEmptyFile() {
        OpenWindow();
        QVERIFY(QtWorkFolder::Write(work_->Path("auxsettings.ini"), "Fog\n6\n"));
        QTimer::singleShot(0, form_->btnExit, &QPushButton::click);
        QCOMPARE(RunLoopWithWatchdog(), 0);
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString(""));
    }

    // A directory named auxsettings.ini, with a child so it is not empty, makes the final rename
    // fail.
    void exitEndsTheProgramEvenWhenTheSettingsCannotBeSaved() {
        OpenWindow();
        CurrentExtraSky = "Fog";
        ExtraSkyCount = 2;
        // A folder in the way of the file makes the rename fail.
        QVERIFY(QDir(work_->Path("")).mkpath("auxsettings.ini/blocked"));
        QTimer::singleShot(0, form_->btnExit, &QPushButton::click);
        QCOMPARE(RunLoopWithWatchdog(), 0);
        // The failure gives exactly one SaveAuxOSM error line, the loop still ends with code 0,
        // and the temporary file is removed.
        QVERIFY(work_->LogLines().filter(":ERROR: SaveAuxOSM: ").size() == 1);
        QVERIFY(!QFile::exists(work_->Path("auxsettings.ini.tmp")));
    }

    // The location list shows the names without the "Location " word that precedes them in the
    // profile text. The first name is selected, and the status stays Idle.
    void locationListShowsTheProfilesLocations() {
        OpenWindow("V2\nLocation Alpha\nLocation Beta\n");
        QCOMPARE(form_->LblStatus->text(), QString("Status: Idle"));
        QCOMPARE(form_->cbLoc->count(), 2);
        QCOMPARE(form_->cbLoc->itemText(0), QString("Alpha"));
        QCOMPARE(form_->cbLoc->itemText(1), QString("Beta"));
        QCOMPARE(form_->cbLoc->currentText(), QString("Alpha"));
    }

    // An empty profile leaves the status starting "Status: No profile" and at least one warning in
    // the log. It also leaves zero locations and an empty list, while the title is unchanged.
    void aMissingProfileLeavesTheDefaultsAndSaysSo() {
        OpenWindow("");
        QVERIFY2(form_->LblStatus->text().startsWith("Status: No profile"),
                 qPrintable(form_->LblStatus->text()));
        QVERIFY(!work_->LogLines().filter(":WARNING: ").isEmpty());
        QCOMPARE(form_->windowTitle(), QString("Dalmir 3.29b8"));
        QCOMPARE(int(OSMRoot.LocationsCnt), 0);
        QCOMPARE(form_->cbLoc->count(), 0);
    }

    // Only the first line of the file is kept, with its spaces and quotes as they stand. The
    // second line is ignored.
    void theDefaultValidMapIsReadAtStart() {
        QVERIFY(QtWorkFolder::Write(work_->Path("DefaultValidMap.txt"), " '0=0,6=1' \nsecond\n"));
        Unit1ModuleStart();
        QCOMPARE(QString::fromStdString(DefaultValidMap), QString(" '0=0,6=1' "));
    }

    // Shows a window whose location count is past the limit, so the show handler fails. The status
    // then starts "Status: Error - " and the log holds exactly one FormShow error.
    void anErrorEndsOnlyTheHandler() {
        QVERIFY(QtWorkFolder::Write(work_->Path("dalmir.ini"), "V2\n"));
        Unit1ModuleStart();
        OSMRoot.LocationsCnt = 5; // past the four locations: filling the list is refused
        form_ = std::make_unique<TMainForm>(nullptr, [] {});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QVERIFY2(form_->LblStatus->text().startsWith("Status: Error - "),
                 qPrintable(form_->LblStatus->text()));
        QCOMPARE(work_->LogLines().filter(":ERROR: FormShow: ").size(), 1);
        // The window goes on working: Exit still ends the loop.
        OSMRoot.LocationsCnt = 0;
        QTimer::singleShot(0, form_->btnExit, &QPushButton::click);
        QCOMPARE(RunLoopWithWatchdog(), 0);
    }

    // Kind 0 throws BoundError, kind 1 throws std::runtime_error, and kind 2 throws a plain int
    // that carries no message, which the guard reports as "unexpected error".
    void guardReportsEveryKindOfError_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("bound") << 0 << "index 5 outside 1..4";
        QTest::newRow("runtime") << 1 << "cannot open dalmir.ini";
        QTest::newRow("foreign") << 2 << "unexpected error";
    }
    void guardReportsEveryKindOfError() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        Unit1ModuleStart();
        std::string status;
        // RunGuarded returns false when the action throws. It passes "Status: Error - " plus the
        // message to the status callback and logs an ERROR line carrying the handler name and the
        // message.
        const bool ran = RunGuarded(
            "Handler",
            [kind] {
                if (kind == 0) throw BoundError("index 5 outside 1..4");
                if (kind == 1) throw std::runtime_error("cannot open dalmir.ini");
                throw 42;
            },
            [&status](const std::string& s) { status = s; });
        QVERIFY(!ran);
        QCOMPARE(QString::fromStdString(status), "Status: Error - " + message);
        QVERIFY(work_->LogLines().last().endsWith(":ERROR: Handler: " + message));
        // An action that throws nothing returns true, and a null status callback is accepted in
        // that case.
        QVERIFY(RunGuarded(
            "Handler", [] {}, nullptr));
    }
};

// QTEST_MAIN creates the application object the windows need and runs each private slot as a case,
// with the data functions supplying the rows for the cases that have them.
QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
