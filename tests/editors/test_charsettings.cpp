// The character settings window over the demo's profile: what it shows for each kind of
// character, the control area's two forms, the questions, what it keeps when it opens another
// window, and one round trip from its boxes to a reading of the next picture.
#include "camsim/console.h"
#include "camsim/demolayout.h"
#include "digitclick.h"
#include "editors/forms/charpositioner.h"
#include "editors/forms/charsettings.h"
#include "editors/forms/gsettings2.h"
#include "editors/forms/vmedit.h"
#include "editors/kit/asker.h"
#include "editors/kit/pictureview.h"
#include "editors/navigatorcopy.h"
#include "editors/vmeditrules.h"
#include "model/consolereadback.h"
#include "model/ocrxfer.h"
#include "model/profileread.h"
#include "model/profilewrite.h"
#include "model/zqmutils.h"
#include "shared/qtworkfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Values count from 1, as the OSMValues arrays are indexed, so a combo box that lists the values
// takes Humidity - 1.
constexpr int Temperature = 1, Humidity = 2; // values of the demo's location 1

// Leaves a box the way the user does: Return in it.
void Enter(QLineEdit* box, const QString& text) {
    // Setting the text alone is an entry typed but not yet left, as
    // TypedEntriesGoAlongToEditAndAdjust uses it; the Return key click is what makes the window
    // take it.
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

void Choose(QComboBox* combo, int index) {
    // setCurrentIndex does not emit activated, Qt's signal for a user's choice, so it is emitted
    // by hand and handlers connected to activated run as they would for a real choice.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Runs body in the window opened as the navigator opens it, and closes the window afterwards
// whatever body left.
void InWindow(int value, int character, const std::function<void(TCSForm&)>& body) {
    // The navigator's current location, value and character must be set before the window opens,
    // since it opens on them.
    Navigator::ThisLoc = 1;
    Navigator::ThisVal = static_cast<uint8_t>(value);
    Navigator::ThisChar = static_cast<uint8_t>(character);
    // Queued before OpenCharacterSettings, so body runs inside the window's own event loop; the
    // capture by reference needs the timer to fire before InWindow returns.
    QTimer::singleShot(0, [&] {
        body(*CSForm);
        // body may already have closed the window, for instance through Back, so it is closed only
        // if still shown.
        if (CSForm->isVisible()) CSForm->CloseForm();
    });
    OpenCharacterSettings();
}

// The navigator's working copy, not the live OSMRoot: the window edits this copy, and its Save
// writes only here.
OSMValueType& NavigatorValue(int v) {
    return Navigator::ORoot.OSMLocations[1].OSMValues[v];
}

// The demo console showing a humidity of 7 whose units digit is drawn with its upper left bar
// too (1+8+32+64 = 105), faintly: a lit bar is only 15 % darker than the background.
Picture FaintSevenWithAHook() {
    // With the demo's threshold of 75 and no map entry for 105, this picture reads as "<0 at
    // character 3>"; ThresholdAndValidMapReachTheNextPicture adds threshold 90 and the entry
    // 105=7.
    camsim::demo::Readings r;
    r.Humidity = 7;
    std::vector<camsim::CharCell> cells = camsim::demo::Cells(r);
    cells[7].Pattern = 105; // humidity's third position: Te has five before it
    camsim::ConsoleLook look;
    look.Contrast = 0.15;
    return camsim::DrawConsole(cells, look);
}

} // namespace

// Each test starts from the demo profile copied into a fresh work folder, loaded into the live
// tree and copied into the navigator's tree, which the windows then edit.
class TestCharSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<QtWorkFolder> work_;

private slots:
    void init() {
        work_ = std::make_unique<QtWorkFolder>();
        // The profile file must be in place before LoadOSMProfile reads it.
        QVERIFY(QFile::copy(DALMIR_SOURCE_DIR "/demo/dalmir.ini", work_->Path("dalmir.ini")));
        InitOSMRoot(OSMRoot, true);
        QVERIFY(LoadOSMProfile().Ok());
        InitOSMRoot(Navigator::ORoot, true);
        XferOSM(OSMRoot, Navigator::ORoot, true);
        // Uses the demo's digit map as the default valid map; cleanup clears it again.
        DefaultValidMap = camsim::demo::DigitMap;
    }
    void cleanup() {
        // The window globals are deleted and set to null, so the next test builds its windows
        // afresh rather than reusing one left from this test.
        delete CSForm;
        CSForm = nullptr;
        delete VMForm;
        VMForm = nullptr;
        ClearPicture();
        ReleaseOSMRoot(OSMRoot);
        ReleaseOSMRoot(Navigator::ORoot);
        DefaultValidMap.clear();
        work_.reset();
    }

    void DecimalPointKinds() {
        NavigatorValue(Temperature).OSMChars[4].OSMValidMapsDef = "'0=.'";
        InWindow(Temperature, 4, [](TCSForm& f) {
            QCOMPARE(f.windowTitle(), QString("Character Properties"));
            QVERIFY(f.cbDecimal->isChecked());
            QVERIFY(f.edValid->isEnabled());
            for (QWidget* w :
                 std::initializer_list<QWidget*>{f.edThresh, f.cbWeighted, f.cbAutoH,
                                                 f.cbControlType, f.edSlant, f.edX1, f.btnAdjust})
                QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        });
        // Typed without the quotes it is no decimal point box, and gathering it leaves the
        // character without segments.
        NavigatorValue(Temperature).OSMChars[4].OSMValidMapsDef = "0=.";
        InWindow(Temperature, 4, [](TCSForm& f) {
            QVERIFY(!f.cbDecimal->isChecked());
            // Gathering after the unquoted text leaves SegCnt at 0 where the quoted form is taken
            // as a decimal point.
            f.EditChar(5);
            QCOMPARE(f.OValue.OSMChars[4].SegCnt, uint8_t{0});
        });
    }

    void ControlAreaInItsTwoForms() {
        // Humidity's first digit: box (380,50)-(416,122), slant 3, width 5, gap 2, so its
        // segment slot 1 starts at (393,50); its control area is (388,34)-(408,44).
        InWindow(Humidity, 1, [](TCSForm& f) {
            QCOMPARE(f.cbControlType->currentText(), QString("Absolute"));
            QCOMPARE(f.Label8->text(), QString("Control X1 Abs:"));
            // Relative numbers are offsets from segment slot 1 at (393,50): 388 - 393 = -5 and 34
            // - 50 = -16, and the size 21 is 408 - 388 + 1, counting both edge columns.
            Choose(f.cbControlType, RelativeControl);
            QCOMPARE(f.EdCX1->text(), QString("-5"));
            QCOMPARE(f.edCY1->text(), QString("-16"));
            QCOMPARE(f.edCX2->text(), QString("21"));
            QCOMPARE(f.Label8->text(), QString("Control X1 Offs:"));
            QCOMPARE(f.Label11->text(), QString("Control Size:"));
            QVERIFY(f.edCY2->isHidden());
            QVERIFY(f.Changes);
            // Switching back gives the same absolute corners, so the two forms convert into each
            // other without loss.
            Choose(f.cbControlType, AbsoluteControl);
            QCOMPARE(f.EdCX1->text() + "," + f.edCY1->text() + "-" + f.edCX2->text(),
                     QString("388,34-408"));
            QVERIFY(!f.edCY2->isHidden());
            Choose(f.cbControlType, RelativeControl);
            // Saved while in relative form, so the navigator's copy holds IsRel with the offsets
            // and size rather than the corners.
            QTest::mouseClick(f.btnSave, Qt::LeftButton);
        });
        const OSMControlType& k = NavigatorValue(Humidity).OSMChars[1].Control;
        QVERIFY(k.IsCtrl && k.IsRel);
        QCOMPARE(k.X1, int16_t{-5});
        QCOMPARE(k.Y1, int16_t{-16});
        QCOMPARE(k.Size, uint8_t{21});
    }

    void NumberBoxesTakeDigitsAndOffsetsTheirSigns() {
        InWindow(Humidity, 1, [](TCSForm& f) {
            f.edThresh->clear();
            // The threshold box keeps only digits, so "a7-+5" becomes "75"; the offset box below
            // keeps a minus sign as well.
            QTest::keyClicks(f.edThresh, "a7-+5");
            QCOMPARE(f.edThresh->text(), QString("75"));
            f.EdCX1->clear();
            QTest::keyClicks(f.EdCX1, "x-12");
            QCOMPARE(f.EdCX1->text(), QString("-12"));
        });
    }

    void AnAbsoluteAreaOfZerosIsNone() {
        InWindow(Humidity, 2, [](TCSForm& f) {
            for (QLineEdit* b : {f.EdCX1, f.edCY1, f.edCX2, f.edCY2})
                Enter(b, "0");
            QTest::mouseClick(f.btnSave, Qt::LeftButton);
        });
        // An area of all zeros is stored as no control area at all, not as an area at the origin.
        QVERIFY(!NavigatorValue(Humidity).OSMChars[2].Control.IsCtrl);
    }

    void QuestionsOfTheWindow() {
        // ScriptedAsker answers the window's questions in the order the answers were queued and
        // records each question in Asked.
        ScriptedAsker asker;
        InWindow(Humidity, 1, [&](TCSForm& f) {
            Enter(f.edSlant, "4");
            QVERIFY(f.Changes);
            // Answering No to losing changes keeps both the combo box and ThisChar on character 1.
            asker.AnswerNo();
            Choose(f.cbCharNo, 1);
            QCOMPARE(asker.Asked.back().Text, std::string("Lose your changes?"));
            QCOMPARE(asker.Asked.back().Caption, std::string("Pending Changes"));
            QCOMPARE(f.cbCharNo->currentIndex(), 0);
            QCOMPARE(f.ThisChar, uint8_t{1});

            asker.AnswerNo();
            QTest::mouseClick(f.btnBack, Qt::LeftButton);
            QCOMPARE(asker.Asked.back().Text, std::string("Lose any unsaved changes?"));
            QCOMPARE(asker.Asked.back().Caption, std::string("Changes?"));
            QVERIFY(f.isVisible());

            asker.AnswerYes();
            asker.AnswerScope(ResetScope::Current);
            QTest::mouseClick(f.btnReset, Qt::LeftButton);
            // Reset asks two questions, first to confirm and then the scope, so the confirmation
            // is second to last in Asked.
            QCOMPARE(asker.Asked[asker.Asked.size() - 2].Text,
                     std::string("Lose Any Changes since Last Save?"));
            QCOMPARE(asker.Asked.back().Kind, std::string("ResetScope"));
            QCOMPARE(asker.Asked.back().Text,
                     std::string("Do you wish to reset the Current Character only, or All "
                                 "Characters?"));
            QCOMPARE(f.edSlant->text(), QString("3"));
            QVERIFY(!f.Changes);

            // Reset of all characters gives back the stored ones, their count included.
            QTest::mouseClick(f.btnAdd, Qt::LeftButton);
            QCOMPARE(f.OValue.CharsCnt, uint8_t{4});
            QCOMPARE(f.cbCharNo->currentText(), QString("#4"));
            asker.AnswerYes();
            asker.AnswerScope(ResetScope::All);
            QTest::mouseClick(f.btnReset, Qt::LeftButton);
            QCOMPARE(f.OValue.CharsCnt, uint8_t{3});
            QCOMPARE(f.cbCharNo->count(), 3);
            // After a reset of all characters the added #4 is gone, and the window falls back to
            // the last stored character, #3.
            QCOMPARE(f.ThisChar, uint8_t{3});
            // No queued answer is left over, so each question the test expected was actually
            // asked.
            QCOMPARE(asker.Unanswered, 0);
        });
    }

    void TypedEntriesGoAlongToEditAndAdjust() {
        ScriptedAsker asker;
        InWindow(Humidity, 1, [&](TCSForm& f) {
            f.edSlant->setText("7"); // typed, not yet left
            // Queued before btnEdit is clicked, so it runs inside the valid map editor's loop and
            // leaves it at once.
            QTimer::singleShot(0, [] { QTest::mouseClick(VMForm->btnBack, Qt::LeftButton); });
            QTest::mouseClick(f.btnEdit, Qt::LeftButton);
            QCOMPARE(f.edSlant->text(), QString("7"));
            QCOMPARE(f.OValue.OSMChars[1].Slant, int8_t{7});
            QVERIFY(f.Changes);

            f.edSegWidth->setText("4");
            const int autoX1 = f.OValue.OSMChars[1].AutoX1;
            // Runs inside the character positioner's loop; the width typed but not yet left must
            // already be in its copy.
            QTimer::singleShot(0, [] {
                QVERIFY(CPositioner->isVisible());
                QCOMPARE(CPositioner->Source, std::string("CP"));
                QCOMPARE(CPositioner->OOValue.OSMChars[1].SegWidth, uint8_t{4}); // gathered first
                QWidget* left = CPositioner->findChild<QWidget*>("btnLeft");
                QTest::mouseClick(left, Qt::LeftButton, Qt::ShiftModifier, left->rect().center());
                QTest::mouseClick(CPositioner->btnSave, Qt::LeftButton);
            });
            QTest::mouseClick(f.btnAdjust, Qt::LeftButton);
            // One Shift click on the left arrow moves 10 pixels, the same step that makes
            // Shift+Right plus two plain Rights equal 12 in the global adjuster.
            QCOMPARE(int(f.OValue.OSMChars[1].AutoX1), autoX1 - 10); // into this window's copy
            QCOMPARE(f.edSegWidth->text(), QString("4"));
            QVERIFY(f.Changes);
            QTest::mouseClick(f.btnSave, Qt::LeftButton);
        });
        // The Save inside the window carried both typed entries into the navigator's copy.
        QCOMPARE(NavigatorValue(Humidity).OSMChars[1].Slant, int8_t{7});
        QCOMPARE(NavigatorValue(Humidity).OSMChars[1].SegWidth, uint8_t{4});
    }

    void AddDeleteAndClearCharacters() {
        ScriptedAsker asker;
        // More Yes answers than the deletions need, so no question is ever left unanswered.
        for (int i = 0; i < 20; ++i)
            asker.AnswerYes();
        InWindow(Humidity, 2, [&](TCSForm& f) {
            QTest::mouseClick(f.btnDel, Qt::LeftButton);
            QCOMPARE(f.OValue.CharsCnt, uint8_t{2});
            QCOMPARE(f.cbCharNo->currentText(), QString("#2"));
            // Deleting #2 of three shifts the former #3 down into its place.
            QCOMPARE(f.edX1->text(), QString("476")); // the former third character
            while (f.OValue.CharsCnt < 10)
                QTest::mouseClick(f.btnAdd, Qt::LeftButton);
            // Add is disabled once there are ten characters.
            QVERIFY(!f.btnAdd->isEnabled());
            // A new character takes the value's threshold.
            QCOMPARE(f.edThresh->text(), QString("75")); // the value's threshold
            while (f.OValue.CharsCnt > 1)
                QTest::mouseClick(f.btnDel, Qt::LeftButton);
            QCOMPARE(f.edX1->text(), QString("380"));
            // Deleting the only character clears it instead of removing it: the count stays 1 and
            // its position and map are emptied.
            QTest::mouseClick(f.btnDel, Qt::LeftButton);
            QCOMPARE(f.OValue.CharsCnt, uint8_t{1});
            QCOMPARE(f.edValid->text(), QString(""));
            QCOMPARE(f.edX1->text(), QString("0"));
            QVERIFY(f.btnAdd->isEnabled());
        });
    }

    void ThresholdAndValidMapReachTheNextPicture() {
        ShowPicture(FaintSevenWithAHook());
        QCOMPARE(ReadValue(1, Humidity), std::string("<0 at character 3>"));

        // Through the navigator, as the main window's Settings button opens it.
        Navigator::Initialized = false;
        auto nav = std::make_unique<TGSF2>();
        nav->GInit();
        nav->show();
        Choose(nav->cbVal, Humidity - 1);
        Choose(nav->cbChar, 2);
        // Cleared so that the check after the window closes shows the window itself set it.
        Navigator::Changes = false;
        QTimer::singleShot(0, [] {
            TCSForm& f = *CSForm;
            QCOMPARE(f.cbCharNo->currentText(), QString("#3"));
            QCOMPARE(f.edThresh->text(), QString("75"));
            Enter(f.edThresh, "90");
            // Queued inside the character window's loop before btnEdit, so it runs inside the
            // valid map editor's loop.
            QTimer::singleShot(0, [] {
                // Lighting bars 1, 8, 32 and 64 gives the pattern 105 that the hooked seven is
                // drawn with.
                for (uint8_t bit : {1, 8, 32, 64})
                    ClickBar(*VMForm, bit);
                QCOMPARE(VMForm->edValue->text(), QString("105"));
                VMForm->edChar->setText("7");
                QTest::mouseClick(VMForm->btnAdd, Qt::LeftButton);
                QTest::mouseClick(VMForm->btnSave, Qt::LeftButton);
                QTest::mouseClick(VMForm->btnBack, Qt::LeftButton);
            });
            QTest::mouseClick(f.btnEdit, Qt::LeftButton);
            QVERIFY(f.edValid->text().endsWith(",105=7'"));
            QTest::mouseClick(f.btnSave, Qt::LeftButton);
            QVERIFY(!f.Changes);
            QTest::mouseClick(f.btnBack, Qt::LeftButton);
            if (f.isVisible()) f.CloseForm();
        });
        QTest::mouseClick(nav->btnCProp, Qt::LeftButton);
        QVERIFY(Navigator::Changes); // set once the window has closed
        QCOMPARE(nav->cbChar->currentText(), QString("#3"));
        // The navigator's Save is what reaches the live tree and the profile file; the window's
        // own Save only reached the navigator's copy.
        QTest::mouseClick(nav->btnSave, Qt::LeftButton);
        // The navigator is destroyed before the next picture is read.
        nav.reset();

        ShowPicture(FaintSevenWithAHook());
        QCOMPARE(ReadValue(1, Humidity), std::string("7"));
        // And so does the profile as written.
        QVERIFY(QtWorkFolder::Read(work_->Path("dalmir.ini")).contains(",105=7"));
        // Rebuilding the live tree from the written file shows that the threshold and map entry
        // survive a reload and not only the save in memory.
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        QVERIFY(LoadOSMProfile().Ok());
        ShowPicture(FaintSevenWithAHook());
        QCOMPARE(ReadValue(1, Humidity), std::string("7"));
    }
};

QTEST_MAIN(TestCharSettings)
#include "test_charsettings.moc"
