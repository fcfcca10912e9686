// The segments manager as a user drives it: the grid, the boxes' checks, the automatic store,
// the list commands, Reset's two scopes and Save All into the navigator's copy.
#include "editors/forms/commentform.h"
#include "editors/forms/segedit2.h"
#include "editors/kit/asker.h"
#include "editors/kit/pictureview.h"
#include "editors/navigatorcopy.h"
#include "modalsteps.h"
#include "model/zqmutils.h"
#include "navigatordemo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Types text into a box and leaves it for the next box, as a user's Tab does.
void TypeAndLeave(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    // Moving focus away is what makes the form check the box: a refused entry such as 700 in edX1
    // is put back to 10 only on leaving. Focus goes to edValue when the box is edThresh and to
    // edThresh otherwise, so it always leaves the typed box.
    SEForm->edThresh == box ? SEForm->edValue->setFocus(Qt::TabFocusReason)
                            : SEForm->edThresh->setFocus(Qt::TabFocusReason);
}

// Rows are counted from 1 and the grid's items from 0. Clicking the viewport at the centre of
// column 1 sends a real mouse press, so the form's own click handling runs. That handling is what
// stores the previous segment before the selection moves.
void ClickRow(int dataRow) {
    QTableWidget* grid = SEForm->sgSegs;
    const QRect cell = grid->visualItemRect(grid->item(dataRow - 1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Value 1 character 1: a hand-placed plain character of 6 segments; slot s at (10s, 20)-(10s+5,
// 40), bit 2^(s-1), threshold 60. Value 2 character 1: a weighted character of 10 slots.
void FillNavigatorCopy() {
    FillNavigatorWithDemo();
    // Two passes: value 1 gets a plain character of 6 segments and value 2 a weighted one of 10,
    // both with character threshold 66.
    for (bool weighted : {false, true}) {
        OSMCharacterType& C = NavChar(weighted ? 2 : 1, 1);
        InitOSMChar(C, true);
        C.Weighted = weighted;
        C.SegCnt = weighted ? 10 : 6;
        C.Thresh = 66;
        // Every slot up to MaxSegSlot is filled, not just the first SegCnt. Slot 3, for example,
        // lies at (30, 20)-(35, 40) with SegValue 1<<3 = 8; that is the 30 that edX1 shows for
        // grid row 4. Slot 8 wraps back to SegValue 1.
        for (int s = 0; s <= MaxSegSlot; ++s) {
            OSMSegmentType& g = C.OSMSegments[s];
            g.X1 = int16_t(10 * s), g.Y1 = 20, g.X2 = int16_t(10 * s + 5), g.Y2 = 40;
            g.SegValue = uint8_t(1u << (s % 8));
            g.SegThresh = 60;
        }
    }
}

// Same 1-based row counting as ClickRow.
QString Cell(int dataRow, int column) {
    return SEForm->sgSegs->item(dataRow - 1, column)->text();
}

} // namespace

class SegmentsManagerTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, so each one starts from the same freshly
    // filled navigator copy.
    void init() { FillNavigatorCopy(); }

    void weightedCharacterListsItsSlotsAndEmptyRowsKeepTheSelection() {
        WhileShown(SEForm, [] {
            QCOMPARE(SEForm->Label2->text(), QString("for Char #1"));
            QCOMPARE(SEForm->Label3->text(), QString("Char Thresh: 66"));
            QCOMPARE(SEForm->Label4->text(), QString("SegCnt: 10"));
            QCOMPARE(Cell(1, 0), QString("0"));
            QCOMPARE(Cell(10, 0), QString("9"));
            QCOMPARE(Cell(10, 1), QString("90"));
            // Row 11 lies past the ten slots and stays empty. Clicking it at 328 leaves segment 3
            // selected and its row highlighted.
            QCOMPARE(Cell(11, 0), QString(""));
            QCOMPARE(SEForm->sgSegs->item(0, 3)->background().color(), QColor(Qt::yellow));
            QCOMPARE(SEForm->sgSegs->item(1, 3)->foreground().color(), QColor(Qt::white));
            ClickRow(4);
            QCOMPARE(SEForm->Label5->text(), QString("Segment Editor for Segment #3"));
            QCOMPARE(SEForm->edX1->text(), QString("30"));
            ClickRow(11);
            QCOMPARE(SEForm->Edit.ThisSeg, uint8_t(3));
            QCOMPARE(SEForm->sgSegs->item(3, 0)->background().color(), QColor(Qt::yellow));
        });
        EditSegments(1, 2, 1);
    }

    // Refused entries restore the box and set no change: 201 and 2a in the threshold box, 700 in
    // X1. Accepted ones, 200 and 600..639, mark Changes and redraw.
    void boxesPutBackRefusedEntriesAndTheBlueBoxFollowsAccepted() {
        WhileShown(SEForm, [] {
            TypeAndLeave(SEForm->edX1, "700");
            QCOMPARE(SEForm->edX1->text(), QString("10"));
            QVERIFY(!SEForm->Edit.Changes);
            TypeAndLeave(SEForm->edThresh, "201");
            QCOMPARE(SEForm->edThresh->text(), QString("60"));
            TypeAndLeave(SEForm->edThresh, "2a");
            QCOMPARE(SEForm->edThresh->text(), QString("60"));
            TypeAndLeave(SEForm->edThresh, "200");
            QCOMPARE(SEForm->edThresh->text(), QString("200"));
            TypeAndLeave(SEForm->edX1, "600");
            TypeAndLeave(SEForm->edX2, "639");
            QVERIFY(SEForm->Edit.Changes);
            const QImage shown = SEForm->Image1->Shown();
            // At (620, 30) the selected segment is drawn blue at its new place. Its old spot at x
            // 12 is grey, and slot 2 at x 22 is still red.
            QCOMPARE(shown.pixelColor(620, 30), QColor(0, 0, 255)); // the selected one, moved
            QCOMPARE(shown.pixelColor(12, 30), QColor(210, 210, 210));
            QCOMPARE(shown.pixelColor(22, 30), QColor(255, 0, 0)); // slot 2 stays red
            // The segment itself changes only when the boxes are stored.
            QCOMPARE(int(SEForm->Edit.TheChar.OSMSegments[1].X1), 10);
        });
        EditSegments(1, 1, 1);
    }

    // The two questions come in order: first the pending-changes confirmation, then the scope.
    void resetOfTheCurrentSegmentKeepsWhatTheAutomaticStoreSaved() {
        ScriptedAsker asker;
        asker.AnswerYes(); // Lose Your Changes?
        asker.AnswerScope(ResetScope::Current);
        WhileShown(SEForm, [] {
            TypeAndLeave(SEForm->edY2, "44");
            // After the click segment 2 is current. So Reset of the current segment puts 99 back
            // to 40 for segment 2 only, while segment 1 keeps the 44 already stored.
            ClickRow(2); // stores segment 1 before the selection moves
            QCOMPARE(Cell(1, 4), QString("44"));
            TypeAndLeave(SEForm->edY2, "99");
            QTest::mouseClick(SEForm->btnReset, Qt::LeftButton);
            QCOMPARE(SEForm->edY2->text(), QString("40"));
            QTest::mouseClick(SEForm->btnSave, Qt::LeftButton);
            QVERIFY(!SEForm->isVisible());
        });
        EditSegments(1, 1, 1);
        QCOMPARE(asker.Asked.size(), std::size_t{2});
        QCOMPARE(asker.Asked[0].Text, std::string("Lose Your Changes?"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Pending Changes"));
        QCOMPARE(asker.Asked[1].Text,
                 std::string("Do you wish to reset the Current Segment only, or All Segments?"));
        QCOMPARE(int(NavChar(1, 1).OSMSegments[1].Y2), 44);
        QCOMPARE(int(NavChar(1, 1).OSMSegments[2].Y2), 40);
    }

    // New adds segment 7. Reset All takes the navigator's 6-segment character again, so nothing is
    // pending and the count of questions stays at the two Reset asked.
    void resetAllTakesTheNavigatorsCharacterAgainAndShowsIt() {
        ScriptedAsker asker;
        asker.AnswerYes();
        asker.AnswerScope(ResetScope::All);
        WhileShown(SEForm, [] {
            QTest::mouseClick(SEForm->btnNew, Qt::LeftButton);
            QCOMPARE(SEForm->Edit.ThisSeg, uint8_t(7));
            QTest::mouseClick(SEForm->btnReset, Qt::LeftButton);
            QCOMPARE(Cell(7, 0), QString(""));
            QCOMPARE(SEForm->Edit.TheChar.SegCnt, uint8_t(6));
            QVERIFY(!SEForm->Edit.Pending());
            QTest::mouseClick(SEForm->btnBack, Qt::LeftButton); // nothing pending: no question
            QVERIFY(!SEForm->isVisible());
        });
        EditSegments(1, 1, 1);
        QCOMPARE(asker.Asked.size(), std::size_t{2});
    }

    void aReturnFromTheCommentEditorKeepsWhatWasTyped() {
        WhileShown(SEForm, [] {
            TypeAndLeave(SEForm->edX1, "123");
            // btnHashXY1 opens the comment editor modally. The zero-delay timer is queued first so
            // that it fires inside that editor's loop, fills the text and saves. The stored
            // comment gains a leading '#'.
            QTimer::singleShot(0, CForm, [] {
                CForm->mFieldVal->setPlainText("left edge");
                QTest::mouseClick(CForm->btnSave, Qt::LeftButton);
            });
            QTest::mouseClick(SEForm->btnHashXY1, Qt::LeftButton);
            QCOMPARE(SEForm->edX1->text(), QString("123"));
            // Re-activating the window must not reload the boxes over the unsaved 123.
            SEForm->activateWindow();
            QCOMPARE(SEForm->edX1->text(), QString("123"));
            QTest::mouseClick(SEForm->btnSave, Qt::LeftButton);
        });
        EditSegments(1, 1, 1);
        QCOMPARE(NavChar(1, 1).OSMSegments[1].XY1Comments, std::string("#left edge"));
        QCOMPARE(int(NavChar(1, 1).OSMSegments[1].X1), 123);
    }

    // With segment 6 selected, Ins adds segment 7 with X1 0 and shows 66 in column 6. At seven
    // segments New and Ins are both disabled. Delete enables New again and moves the selection
    // back to segment 6, whose X1 is 60.
    void newAndInsertStopAtTheLimitAndDeleteOpensItAgain() {
        WhileShown(SEForm, [] {
            ClickRow(6);
            QTest::mouseClick(SEForm->btnIns, Qt::LeftButton);
            QCOMPARE(SEForm->Edit.ThisSeg, uint8_t(7));
            QCOMPARE(Cell(7, 1), QString("0"));
            QCOMPARE(Cell(7, 6), QString("66"));
            QVERIFY(!SEForm->btnNew->isEnabled());
            QVERIFY(!SEForm->btnIns->isEnabled());
            QTest::mouseClick(SEForm->btnDel, Qt::LeftButton);
            QVERIFY(SEForm->btnNew->isEnabled());
            QCOMPARE(SEForm->Edit.ThisSeg, uint8_t(6));
            QCOMPARE(Cell(6, 1), QString("60"));
            QTest::mouseClick(SEForm->btnSave, Qt::LeftButton);
        });
        EditSegments(1, 1, 1);
        QCOMPARE(NavChar(1, 1).SegCnt, uint8_t(6));
    }

    // With SegCnt 0 the automatic layout fills the character on opening: coordinate and value
    // boxes are disabled, the threshold box is not. That layout reaches the navigator's copy even
    // though Save only closes the form, giving 7 segments whose first Y1 equals AutoY1.
    void automaticCharacterIsLaidOutInTheNavigatorsCopyEvenOnBack() {
        OSMCharacterType& digit = NavChar(3, 2); // BP's second digit, laid out automatically
        digit.SegCnt = 0;
        digit.OSMSegments[1] = {};
        WhileShown(SEForm, [] {
            QVERIFY(!SEForm->edX1->isEnabled());
            QVERIFY(!SEForm->edValue->isEnabled());
            QVERIFY(SEForm->edThresh->isEnabled());
            QCOMPARE(Cell(7, 0), QString("7"));
            QTest::mouseClick(SEForm->btnSave, Qt::LeftButton); // nothing changed: just closes
            QVERIFY(!SEForm->isVisible());
        });
        EditSegments(1, 3, 2);
        QCOMPARE(digit.SegCnt, uint8_t(7));
        QCOMPARE(int(digit.OSMSegments[1].Y1), digit.AutoY1);
    }
};

// The two forms are created once and shared by every test; CForm serves the comment editor test.
// The navigator tree is released after the run.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SEForm = new TSEForm;
    CForm = new TCForm;
    SegmentsManagerTest test;
    const int rc = QTest::qExec(&test, argc, argv);
    delete SEForm;
    delete CForm;
    ReleaseOSMRoot(Navigator::ORoot);
    return rc;
}
#include "test_segedit2.moc"
