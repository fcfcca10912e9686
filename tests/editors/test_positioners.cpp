// The three position adjusters as a user drives them: the arrow images with Ctrl and Shift, the
// red square, the W and H track bars, the questions, and where Save sends the result.
#include "editors/forms/charpositioner.h"
#include "editors/forms/globalpositioner.h"
#include "editors/forms/vpos.h"
#include "editors/kit/asker.h"
#include "editors/navigatorcopy.h"
#include "modalsteps.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"
#include "navigatordemo.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

QString Text(QWidget* form, const char* label) {
    return form->findChild<QLabel*>(label)->text();
}

// The navigator's copy: the demo console as location 1, plus a copied value that holds
// characters of its own.
void FillNavigatorCopy() {
    FillNavigatorWithDemo();
    OSMLocationType& loc = Navigator::ORoot.OSMLocations[1];
    OSMValueType& copied = loc.OSMValues[++loc.ValuesCnt];
    copied = loc.OSMValues[1];
    copied.Measure = false;
    copied.CopyFrom = "Te-A";
}

} // namespace

class PositionersTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FillNavigatorCopy(); }

    void arrowsStepOneTenFiftyWithShiftAndCtrlAndRedSquareResets() {
        const int x1 = NavChar(1, 1).OSMSegments[1].X1;
        WhileShown(GPositioner, [] {
            TGPositioner* g = GPositioner;
            Click(g, "btnRight");
            QCOMPARE(Text(g, "Label1"), QString("X: 1"));
            Click(g, "btnRight", Qt::ShiftModifier);
            QCOMPARE(Text(g, "Label1"), QString("X: 11"));
            Click(g, "btnRight", Qt::ControlModifier);
            QCOMPARE(Text(g, "Label1"), QString("X: 61"));
            Click(g, "btnDown", Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(Text(g, "Label2"), QString("Y: 50"));
            // The demo's layout starts at row 34: Up with Ctrl takes 50 back, then only 10 fit
            // three times, then single pixels up to row 0.
            Click(g, "btnUp", Qt::ControlModifier);
            QCOMPARE(Text(g, "Label2"), QString("Y: 0"));
            for (int i = 0; i < 3; ++i)
                Click(g, "btnUp", Qt::ControlModifier);
            QCOMPARE(Text(g, "Label2"), QString("Y: -30"));
            for (int i = 0; i < 6; ++i)
                Click(g, "btnUp", Qt::ControlModifier);
            QCOMPARE(Text(g, "Label2"), QString("Y: -34"));
            QVERIFY(g->Changes);
            // The picture shows the moved segments: the first digit's top bar, 61 right.
            const QImage shown = g->Picture()->Shown();
            const OSMSegmentType& top = NavChar(1, 2).OSMSegments[1];
            QCOMPARE(shown.pixelColor(top.X1 + 61 + 1, top.Y1 - 34 + 1), QColor(255, 0, 0));
            Click(g, "btnReset");
            QCOMPARE(Text(g, "Label1"), QString("X: 0"));
            QCOMPARE(Text(g, "Label2"), QString("Y: 0"));
            QVERIFY(!g->Changes);
            QTest::mouseClick(g->btnSave, Qt::LeftButton); // closes, nothing to hand back
            QVERIFY(!g->isVisible());
        });
        AdjustGlobalPositions(Navigator::ORoot, Source::Navigator);
        QCOMPARE(int(NavChar(1, 1).OSMSegments[1].X1), x1);
    }

    void globalSaveMovesMeasuredValuesOfTheOpenersTreeOnly() {
        OSMRootType opener;
        InitOSMRoot(opener, true);
        XferOSM(Navigator::ORoot, opener, true);
        const int measured = NavChar(1, 3).AutoX1;
        const int copied = NavChar(6, 3).AutoX1;
        WhileShown(GPositioner, [] {
            Click(GPositioner, "btnLeft", Qt::ShiftModifier);
            Click(GPositioner, "btnDown");
            QTest::mouseClick(GPositioner->btnSave, Qt::LeftButton);
        });
        AdjustGlobalPositions(opener, Source::GlobalSettings);
        const OSMValueType& te = opener.OSMLocations[1].OSMValues[1];
        QCOMPARE(int(te.OSMChars[3].AutoX1), measured - 10);
        QCOMPARE(int(te.OSMChars[3].OSMSegments[1].Y1), NavChar(1, 3).OSMSegments[1].Y1 + 1);
        QCOMPARE(int(opener.OSMLocations[1].OSMValues[6].OSMChars[3].AutoX1), copied);
        QCOMPARE(int(NavChar(1, 3).AutoX1), measured); // the navigator's copy is not the target
        ReleaseOSMRoot(opener);
    }

    void backAsksOnlyWithChangesAndNoKeepsTheMovePending() {
        ScriptedAsker asker;
        asker.AnswerNo();
        const int x2 = NavChar(2, 1).OSMSegments[7].X2;
        WhileShown(VPosForm, [] {
            TVPosForm* v = VPosForm;
            Click(v, "btnLeft");
            QCOMPARE(Text(v, "lX"), QString("XO: -1"));
            QTest::mouseClick(v->btnBack, Qt::LeftButton);
            QVERIFY(v->isVisible());
            QTest::mouseClick(v->btnSave, Qt::LeftButton);
            QVERIFY(!v->isVisible());
        });
        AdjustValuePosition(Navigator::ORoot, 1, 2, Source::Navigator);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Text, std::string("Lose your unsaved changes?"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Changes?"));
        QCOMPARE(int(NavChar(2, 1).OSMSegments[7].X2), x2 - 1);

        // Without changes Back leaves at once, and Save stays open.
        WhileShown(VPosForm, [] {
            QTest::mouseClick(VPosForm->btnSave, Qt::LeftButton);
            QVERIFY(VPosForm->isVisible());
            QTest::mouseClick(VPosForm->btnBack, Qt::LeftButton);
            QVERIFY(!VPosForm->isVisible());
        });
        AdjustValuePosition(Navigator::ORoot, 1, 2, Source::Navigator);
        QCOMPARE(asker.Asked.size(), std::size_t{1});

        asker.AnswerYes();
        WhileShown(GPositioner, [] {
            Click(GPositioner, "btnUp");
            QTest::keyClick(GPositioner, Qt::Key_Escape); // Esc asks as Back does
            QVERIFY(!GPositioner->isVisible());
        });
        AdjustGlobalPositions(Navigator::ORoot, Source::Navigator);
        QCOMPARE(asker.Asked.back().Text, std::string("Lose any unsaved changes?"));
        QCOMPARE(int(NavChar(2, 1).OSMSegments[7].X2), x2 - 1);
    }

    void trackBarsAreSetWithoutRunningTheirHandlers() {
        ScriptedAsker asker;
        WhileShown(CPositioner, [] {
            TCPositioner* c = CPositioner;
            QCOMPARE(c->TrackBarW->value(), 37);
            QCOMPARE(c->TrackBarH->value(), 73);
            QVERIFY(c->TrackBarW->isEnabled());
            QVERIFY(!c->Changes);
            QCOMPARE(Text(c, "Label4"), QString("W:37"));
            QCOMPARE(Text(c, "Label3"), QString("H:73"));
            QTest::mouseClick(c->btnBack, Qt::LeftButton); // no question: nothing changed
        });
        AdjustCharacterPosition(Navigator::ORoot.OSMLocations[1].OSMValues[1], 1, 1, 3,
                                Source::Navigator);
        QVERIFY(asker.Asked.empty());

        // A hand-placed character: both bars at 3 and disabled, still without a change.
        Navigator::ORoot.OSMLocations[1].OSMValues[1].OSMChars[2].AutoDefinition = false;
        WhileShown(CPositioner, [] {
            QCOMPARE(CPositioner->TrackBarW->value(), 3);
            QVERIFY(!CPositioner->TrackBarW->isEnabled());
            QVERIFY(!CPositioner->TrackBarH->isEnabled());
            QVERIFY(!CPositioner->Changes);
        });
        AdjustCharacterPosition(Navigator::ORoot.OSMLocations[1].OSMValues[1], 1, 1, 2,
                                Source::Navigator);
    }

    void widthRelaysTheCharacterAndSaveHandsItToTheOpener() {
        OSMValueType opener = Navigator::ORoot.OSMLocations[1].OSMValues[3]; // BP, at x 40..
        const int autoX1 = opener.OSMChars[1].AutoX1;
        WhileShown(CPositioner, [] {
            TCPositioner* c = CPositioner;
            c->TrackBarW->setValue(40);
            QVERIFY(c->Changes);
            QCOMPARE(Text(c, "Label4"), QString("W:40"));
            c->btnResetClick(); // Reset forgets the change, not the width
            QVERIFY(!c->Changes);
            QTest::mouseClick(c->btnSave, Qt::LeftButton);
            QVERIFY(c->isVisible());
            Click(c, "btnLeft", Qt::ControlModifier); // 40 pixels from the edge: 10, not 50
            QCOMPARE(Text(c, "Label1"), QString("X:-10"));
            QTest::mouseClick(c->btnSave, Qt::LeftButton);
            QVERIFY(!c->isVisible());
        });
        AdjustCharacterPosition(opener, 1, 3, 1, Source::CharacterSettings);
        const OSMCharacterType& moved = opener.OSMChars[1];
        QCOMPARE(int(moved.AutoX1), autoX1 - 10);
        QCOMPARE(int(moved.AutoX2), autoX1 - 10 + 39);
        QCOMPARE(int(moved.OSMSegments[6].X2), autoX1 - 10 + 39);
        QCOMPARE(int(moved.XO), 0);
        QCOMPARE(int(NavChar(3, 1).AutoX2), autoX1 + 36); // the navigator's copy is untouched
    }

    void widthNeverPushesTheBoxOutOfThePicture() {
        // WB's last digit ends at x 512; widened to 100 it reaches 575, and Right then stops at
        // the picture's edge with the widened box, not the box the opener measured.
        WhileShown(CPositioner, [] {
            TCPositioner* c = CPositioner;
            c->TrackBarW->setValue(100);
            QCOMPARE(c->TrackBarW->value(), 100);
            for (int i = 0; i < 10; ++i)
                Click(c, "btnRight", Qt::ControlModifier | Qt::ShiftModifier);
            for (int i = 0; i < 20; ++i)
                Click(c, "btnRight");
            const OSMCharacterType& ch = c->OOValue.OSMChars[3];
            QCOMPARE(ch.AutoX2 + ch.XO, 639);
            c->TrackBarW->setValue(99); // narrower is fine
            c->TrackBarW->setValue(100);
            QCOMPARE(int(ch.AutoX2 + ch.XO), 639);
        });
        AdjustCharacterPosition(Navigator::ORoot.OSMLocations[1].OSMValues[5], 1, 5, 3,
                                Source::Navigator);
        // Once moved to the edge, a wider box is refused and the bar goes back.
        WhileShown(CPositioner, [] {
            TCPositioner* c = CPositioner;
            for (int i = 0; i < 200; ++i)
                Click(c, "btnRight", Qt::ShiftModifier);
            c->TrackBarW->setValue(60);
            QCOMPARE(c->TrackBarW->value(), 37);
            QCOMPARE(int(c->OOValue.OSMChars[3].AutoX2 + c->OOValue.OSMChars[3].XO), 639);
        });
        AdjustCharacterPosition(Navigator::ORoot.OSMLocations[1].OSMValues[5], 1, 5, 3,
                                Source::Navigator);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    GPositioner = new TGPositioner;
    VPosForm = new TVPosForm;
    CPositioner = new TCPositioner;
    PositionersTest test;
    const int rc = QTest::qExec(&test, argc, argv);
    delete GPositioner;
    delete VPosForm;
    delete CPositioner;
    ReleaseOSMRoot(Navigator::ORoot);
    return rc;
}
#include "test_positioners.moc"
