// The main window running the reading cycle on its timer: a picture dropped into the input
// folder is read and shown, the control files reach the window, and "SHUTDOWN" ends the program
// through ProgramExit.
#include "app/appfixture.h"
#include "app/shownpicture.h"

#include "app/unit1.h"
#include "app/unit1state.h"
#include "app/warmup.h"
#include "model/jpegio.h"
#include "model/zqodata.h"
#include "shared/qtwatchdog.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// The name tail gives 2 June 2020, 12:34, standard time.
const char* const PictureName = "zqread_20200602_1234_-EST.jpg";

QColor PixelOf(const QLabel* l, int x, int y) {
    return l->pixmap().toImage().pixelColor(x, y);
}

// The picture box as it paints itself.
QColor PixelOf(CanvasView* c, int x, int y) {
    return c->grab().toImage().pixelColor(x, y);
}

// Counts the paints a control receives, and what they covered.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++count;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
    int count = 0;
    QRegion painted;
};
} // namespace

class CycleWindowTest : public QObject, public MainWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        StartWork();
        if (QTest::currentTestFailed()) return;
        OpenWindow();
    }
    void cleanup() { EndWork(); }

    void aDroppedPictureIsReadAndShown() {
        const Picture grey = MakePicture(640, 480, Rgb{200, 200, 200});
        QVERIFY(SaveJpegFile(grey, work_->Path(PictureName).toStdString()));
        Tick();

        QVERIFY(!QFile::exists(work_->Path(PictureName)));
        QCOMPARE(form_->LblStatus->text(), QString("Status: Idle"));
        QVERIFY(form_->BtnSettings->isEnabled());
        QVERIFY(form_->BtnRepro->isEnabled());
        QVERIFY(!form_->btnHist->isVisible());
        QVERIFY(!form_->currtime->text().startsWith("currtime"));
        // The picture with the green status square at its top left, and the green status box.
        QCOMPARE(form_->Image1->Shown().size(), QSize(640, 480));
        const QColor square = PixelOf(form_->Image1, 10, 10);
        QVERIFY2(square.green() > 100 && square.red() < 40 && square.blue() < 40,
                 qPrintable(square.name()));
        const QColor beside = PixelOf(form_->Image1, 30, 30);
        QVERIFY2(qAbs(beside.red() - 200) < 8 && qAbs(beside.green() - 200) < 8,
                 qPrintable(beside.name()));
        QCOMPARE(PixelOf(form_->Image3, 37, 22), QColor(0, 0x80, 0));
        QCOMPARE(PixelOf(form_->Image3, 73, 43), QColor(0, 0x80, 0));
        QCOMPARE(PixelOf(form_->Image3, 74, 44).alpha(), 0);
    }

    void theWarmUpAtStartShowsNothingBeforeTheFirstPicture() {
        // As at start: no picture yet (an earlier case may have left one).
        Img = Picture{};
        Jpg = Picture{};
        const QString status = form_->LblStatus->text();
        WarmUpForPictures(*form_);
        QVERIFY(form_->Image1->Shown().isNull());
        QVERIFY(Img.Empty());
        QVERIFY(Jpg.Empty());
        QCOMPARE(form_->LblStatus->text(), status);
        QVERIFY(!form_->BtnRepro->isEnabled());

        const Picture grey = MakePicture(640, 480, Rgb{200, 200, 200});
        QVERIFY(SaveJpegFile(grey, work_->Path(PictureName).toStdString()));
        Tick();
        QCOMPARE(form_->Image1->Shown().size(), QSize(640, 480));
        const QColor beside = PixelOf(form_->Image1, 30, 30);
        QVERIFY2(qAbs(beside.red() - 200) < 8 && qAbs(beside.green() - 200) < 8,
                 qPrintable(beside.name()));
        QCOMPARE(Img.RGB.size(), std::size_t{640 * 480 * 3});
    }

    void repaintNowShowsTheCanvasAsItStandsAtOnce() {
        Jpg = MakePicture(640, 480, Rgb{200, 200, 200});
        form_->ShowPicture();
        form_->RepaintNow();
        QCOMPARE(PixelOf(form_->Image1, 105, 105), QColor(200, 200, 200));

        // What the scan draws between two calls shows at the next one, and the window is
        // painted then, before the event loop runs again.
        FillRect(Jpg, 100, 100, 110, 110, Colours::Red);
        SetPixel(Jpg, 639, 479, Colours::Blue);
        PaintCounter painted(form_->LblStatus);
        PaintCounter canvasPainted(form_->Image1);
        form_->SetStatusText("Status: Extracting Data - Please Wait...");
        form_->RepaintNow();
        QVERIFY(painted.count > 0);
        QVERIFY(canvasPainted.painted.contains(QRect(100, 100, 10, 10)));
        QVERIFY(canvasPainted.painted.contains(QPoint(639, 479)));
        QCOMPARE(PixelOf(form_->Image1, 105, 105), QColor(0xFF, 0, 0));
        QCOMPARE(PixelOf(form_->Image1, 639, 479), QColor(0, 0, 0xFF));

        // A canvas replaced by one of another size is taken whole.
        Jpg = MakePicture(320, 240, Rgb{10, 10, 10});
        form_->RepaintNow();
        QCOMPARE(form_->Image1->Shown().size(), QSize(320, 240));
        Jpg = Picture{};
    }

    // A new picture shows in the window's next paint also when nothing is drawn on it and
    // RepaintNow does not come (a scan that failed): not the picture before. What is drawn on
    // it afterwards shows at the next RepaintNow.
    void aTakenPictureShowsBeforeAnythingIsDrawnOnIt() {
        Jpg = MakePicture(640, 480, Rgb{200, 200, 200});
        form_->ShowPicture();
        form_->RepaintNow();

        const Picture blue = MakePicture(640, 480, Rgb{20, 40, 220});
        PaintCounter canvasPainted(form_->Image1);
        form_->TakePicture(blue);
        QCoreApplication::sendPostedEvents(form_.get(), QEvent::UpdateRequest);
        QVERIFY(canvasPainted.painted.contains(QRect(0, 0, 640, 480)));
        QCOMPARE(PixelOf(form_->Image1, 30, 30), QColor(20, 40, 220));
        QCOMPARE(PixelOf(form_->Image1, 639, 479), QColor(20, 40, 220));

        FillRect(Jpg, 100, 100, 110, 110, Colours::Red);
        form_->RepaintNow();
        QCOMPARE(PixelOf(form_->Image1, 105, 105), QColor(0xFF, 0, 0));
        QCOMPARE(PixelOf(form_->Image1, 30, 30), QColor(20, 40, 220));
        Jpg = Picture{};
    }

    // The picture box shows the canvas as the step left it, status square and all, picture after
    // picture; a picture that cannot be read leaves the one before shown as it was.
    void eachPictureShowsAsTheCanvasHoldsIt() {
        struct Row {
            const char* what;
            const char* name;
            Rgb colour;
            bool readable;
        };
        const Row rows[] = {
            {"the first picture", "zqread_20200602_1234_-EST.jpg", Rgb{200, 200, 200}, true},
            {"a second one of its size", "zqread_20200602_1239_-EST.jpg", Rgb{40, 90, 160}, true},
            {"one that is no picture", "zqread_20200602_1244_-EST.jpg", Rgb{}, false},
        };
        QImage shownBefore;
        for (const Row& r : rows) {
            const std::string path = work_->Path(r.name).toStdString();
            if (r.readable) {
                Picture picture = MakePicture(640, 480, r.colour);
                FillRect(picture, 300, 200, 340, 260, Rgb{250, 250, 20});
                QVERIFY(SaveJpegFile(picture, path));
            } else {
                QVERIFY(QtWorkFolder::Write(QString::fromStdString(path), "no JPEG at all"));
            }
            form_->Cycle().LastTimerCheck.clear();
            Tick();
            QVERIFY2(!QFile::exists(QString::fromStdString(path)), r.what);
            const QString wrong = FirstWrongPixel(Jpg, form_->Image1->Shown());
            QVERIFY2(wrong.isEmpty(), qPrintable(QString(r.what) + ": " + wrong));
            const QColor square = form_->Image1->Shown().pixelColor(10, 10);
            QVERIFY2(square.green() > 100 && square.red() < 40, r.what);
            const QColor beside = form_->Image1->Shown().pixelColor(30, 30);
            if (r.readable)
                QVERIFY2(qAbs(beside.blue() - r.colour.B) < 8, qPrintable(beside.name()));
            else
                QVERIFY2(form_->Image1->Shown() == shownBefore, r.what);
            shownBefore = form_->Image1->Shown();
        }
    }

    void anExtraSkyFileLightsItsToggle_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("lit");
        QTest::newRow("fog") << QByteArray("Fog\n6\n") << "30"
                             << "tbFog";
        QTest::newRow("pellets") << QByteArray("Snow/Ice Pellets\n2\n") << "10"
                                 << "tbIP";
        QTest::newRow("unknown") << QByteArray("Dust\n3\n") << "15"
                                 << "";
    }
    void anExtraSkyFileLightsItsToggle() {
        QFETCH(QByteArray, file);
        QFETCH(QString, duration);
        QFETCH(QString, lit);
        QVERIFY(QtWorkFolder::Write(work_->Path("ExtraSky.txt"), file));
        Tick();
        QVERIFY(!QFile::exists(work_->Path("ExtraSky.txt")));
        QCOMPARE(form_->Edit1->text(), duration);
        for (QPushButton* t : form_->SkyToggles()) {
            const bool on = t->objectName() == lit;
            QCOMPARE(t->isChecked(), on);
            QCOMPARE(t->palette().color(QPalette::ButtonText),
                     on ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
        }
    }

    void resetTurnsEveryToggleOff() {
        QVERIFY(QtWorkFolder::Write(work_->Path("ExtraSky.txt"), "Hail\n5\n"));
        Tick();
        QVERIFY(form_->tbHail->isChecked());
        form_->Cycle().LastTimerCheck.clear(); // a second tick within the same clock second
        QVERIFY(QtWorkFolder::Write(work_->Path("ExtraSky.txt"), "Reset\n0\n"));
        Tick();
        for (QPushButton* t : form_->SkyToggles())
            QVERIFY(!t->isChecked());
        QCOMPARE(QString::fromStdString(CurrentExtraSky), QString());
        QCOMPARE(int(ExtraSkyCount), 4);
        QCOMPARE(form_->Edit1->text(), QString("20"));
    }

    void theEntriesTheCycleReads() {
        QVERIFY(!form_->PrecipUnitIsCm());
        form_->ListBox4->setCurrentRow(1);
        QVERIFY(form_->PrecipUnitIsCm());
        form_->ResetPrecipUnit();
        QCOMPARE(form_->ListBox4->currentRow(), 0);
        QVERIFY(!form_->CycleBoxTicked());
    }

    void aShutdownFileEndsTheProgramThroughProgramExit() {
        CurrentExtraSky = "Drizzle";
        ExtraSkyCount = 7;
        QVERIFY(QtWorkFolder::Write(work_->Path("SHUTDOWN"), ""));
        const Picture grey = MakePicture(640, 480, Rgb{200, 200, 200});
        QVERIFY(SaveJpegFile(grey, work_->Path(PictureName).toStdString()));

        QTimer::singleShot(0, form_.get(), [this] { Tick(); });
        QCOMPARE(RunLoopWithWatchdog(), 0);

        QVERIFY(!QFile::exists(work_->Path("SHUTDOWN")));
        QVERIFY(QFile::exists(work_->Path(PictureName))); // the shutdown beats the picture
        QCOMPARE(QtWorkFolder::Read(work_->Path("auxsettings.ini")), QString("Drizzle\n7\n"));
        QVERIFY(!OSMRoot.OSMLocations[1].OSMValues.Held(1));
        // No later tick works on the released tree.
        form_->Cycle().LastTimerCheck.clear();
        Tick();
        QVERIFY(QFile::exists(work_->Path(PictureName)));
        QVERIFY(!form_->LblStatus->text().contains("Error"));
    }

private:
    // One tick of the timer, through its handler as the event loop would run it.
    void Tick() { QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout")); }
};

QTEST_MAIN(CycleWindowTest)
#include "test_cyclewindow.moc"
