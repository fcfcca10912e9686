// The global settings window as the user meets it: leaving boxes, the questions, the comment
// buttons, and what Save hands to the navigator's copy.
#include "editorslogic/treefixture.h"
#include "shared/qtworkfolder.h"
#include "windowdriver.h"

#include "editors/forms/commentform.h"
#include "editors/forms/globalpositioner.h"
#include "editors/forms/gsettings.h"
#include "editors/gsettingslogic.h"
#include "editors/kit/asker.h"
#include "editors/navigatorcopy.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace editorstest;

namespace {

// Leaves the box the way a user does: focus to another control of the window.
void Leave(QWidget* box, QWidget* next) {
    // The box gets focus first so that the move to the next control makes it lose focus, and that
    // loss is what runs the box's check; the tests below show the check running even when the text
    // is the same.
    box->setFocus(Qt::MouseFocusReason);
    next->setFocus(Qt::TabFocusReason);
}

// Selecting all before typing makes the typed text replace the box's text, so typing "50" into a
// box holding "40" gives "50" and not "4050"; the focus then moves on so the box's check runs on
// the new text.
void Type(QLineEdit* box, const QString& text, QWidget* next) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    next->setFocus(Qt::TabFocusReason);
}

} // namespace

class GlobalSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from one location "Alpha" with one value "Te-A" and one character, each at
    // threshold 40, so a Save can be seen carrying a new threshold down to each level.
    void init() {
        InitOSMRoot(Navigator::ORoot, true);
        Navigator::ORoot.DefaultThresh = 40;
        OSMValueType& v = AddValue(AddLocation(Navigator::ORoot, "Alpha"), "Te-A");
        v.Thresh = 40;
        AddChar(v).Thresh = 40;
        ReleaseOSMRoot(OSMRoot);
        // OSMRoot gets the same tree, so the Reset test can tell 40 from here apart from the 50
        // that Save hands to Navigator::ORoot.
        InitOSMRoot(OSMRoot, true);
        XferOSM(Navigator::ORoot, OSMRoot, true);
        form_ = std::make_unique<TGSettingsForm>();
    }
    // The comment editor is made only by the comment buttons, so it is deleted and nulled here to
    // keep one test's editor out of the next.
    void cleanup() {
        form_.reset();
        delete CForm;
        CForm = nullptr;
    }

    // Right after Open there are no pending changes, and the label counts the single location
    // built in init.
    void identifiesItself() {
        Open();
        QCOMPARE(form_->objectName(), QString("GSettingsForm"));
        QCOMPARE(form_->windowTitle(), QString("Global Properties"));
        QCOMPARE(form_->Label18->text(), QString("1 Locations Defined"));
        QVERIFY(!form_->edSearchPath->isEnabled());
        QVERIFY(!form_->edWGETPath->isEnabled()); // no URL
        QCOMPARE(form_->edDefThresh->text(), QString("40"));
        QVERIFY(!GSettings::Changes);
    }

    // Leaving the threshold box marks changes even though its text is unchanged. The first answer
    // is No, so Esc asks exactly once and the window stays; Yes on Back then closes it and clears
    // the flag.
    void leavingTheThresholdUnchangedStillAsksBeforeBack() {
        Open();
        ScriptedAsker asker;
        Leave(form_->edDefThresh, form_->edGSlant);
        QVERIFY(GSettings::Changes);
        asker.AnswerNo();
        QTest::keyClick(form_.get(), Qt::Key_Escape);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Text, std::string("Lose your changes?"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Pending Changes"));
        QVERIFY(form_->isVisible());
        asker.AnswerYes();
        QTest::mouseClick(form_->btnBack, Qt::LeftButton);
        QVERIFY(!form_->isVisible());
        QVERIFY(!GSettings::Changes);
    }

    // The slant box marks changes only when its text changes. The out-of-range 25 is replaced by
    // the earlier 0 without marking anything, and the letter in "4a1" is dropped, which leaves 41.
    void leavingSlantUnchangedDoesNotMarkChanges() {
        Open();
        QWidget* neutral = form_->edNullObservation; // its check marks only a changed text
        Leave(form_->edGSlant, neutral);
        QVERIFY(!GSettings::Changes);
        Type(form_->edGSlant, "25", neutral); // out of range: put back
        QCOMPARE(form_->edGSlant->text(), QString("0"));
        QVERIFY(!GSettings::Changes);
        Type(form_->edDefThresh, "4a1", neutral); // the box takes no letter
        QCOMPARE(form_->edDefThresh->text(), QString("41"));
    }

    // Leaving the combo box runs its check, so the Save sees a change. The new 50 replaces each 40
    // set in init, on the root and on the value and character below it, and Changes is cleared
    // while the window stays open.
    void saveCarriesTheNewThresholdDownAndStaysOpen() {
        Open();
        Type(form_->edDefThresh, "50", form_->edGSlant);
        form_->cbSaveGood->setCurrentIndex(0); // "Yes"
        Leave(form_->cbSaveGood, form_->edGSlant);
        form_->cbUseHist->setCurrentIndex(1); // "No"
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        QVERIFY(form_->isVisible());
        QVERIFY(!GSettings::Changes);
        QCOMPARE(int(Navigator::ORoot.DefaultThresh), 50);
        QCOMPARE(int(Navigator::ORoot.OSMLocations[1].OSMValues[1].Thresh), 50);
        QCOMPARE(int(Navigator::ORoot.OSMLocations[1].OSMValues[1].OSMChars[1].Thresh), 50);
        QVERIFY(Navigator::ORoot.SaveGood);
        QVERIFY(!Navigator::ORoot.UseHistory);

        // Reset goes back to the live profile, not to this Save.
        QTest::mouseClick(form_->btnReset, Qt::LeftButton);
        QCOMPARE(form_->edDefThresh->text(), QString("40"));
        QVERIFY(GSettings::Changes);
    }

    // setText alone runs no check, so Changes stays false and Save leaves the navigator's 40 as it
    // was.
    void saveWithoutChangesHandsNothingOn() {
        Open();
        form_->edDefThresh->setText("77"); // never left: no check ran
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        QCOMPARE(int(Navigator::ORoot.DefaultThresh), 40);
    }

    // The navigator copy is emptied before Open, so the window opens with no locations; after a
    // change is marked, its Save leaves the navigator copy with a location count of 1.
    void aTreeWithoutLocationsHandsOnOne() {
        InitOSMRoot(Navigator::ORoot, true);
        Open();
        QCOMPARE(form_->Label18->text(), QString("0 Locations Defined"));
        Leave(form_->edDefThresh, form_->edGSlant);
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        QCOMPARE(int(Navigator::ORoot.LocationsCnt), 1);
    }

    // With a URL set, the path box is enabled when the window opens. Clearing the URL and leaving
    // the box disables the browse button and marks changes; the observation box is only a place
    // for the focus to go.
    void anEmptiedUrlDisablesItsBrowseButton() {
        Navigator::ORoot.ReportURL = "http://example.org";
        Navigator::ORoot.WGetResultPath = "/tmp/";
        Open();
        QVERIFY(form_->edWGETPath->isEnabled());
        QCOMPARE(form_->edWGETPath->text(), QString("/tmp/"));
        form_->edWebURL->setFocus(Qt::MouseFocusReason);
        form_->edWebURL->clear();
        form_->edNullObservation->setFocus(Qt::TabFocusReason);
        QVERIFY(!form_->btnWGP->isEnabled());
        QVERIFY(GSettings::Changes);
    }

    // ChooseFolder is replaced so no dialog opens. A folder that comes back goes into the box and
    // marks changes, but an empty result counts as cancelled; Changes is reset in between so the
    // second check means something.
    void browsePutsThePickedFolderInItsBox() {
        Open();
        form_->ChooseFolder = [](const std::string&) { return std::string("/picked"); };
        QTest::mouseClick(form_->BbtnOP, Qt::LeftButton);
        QCOMPARE(form_->edOutputPath->text(), QString("/picked"));
        QVERIFY(GSettings::Changes);
        GSettings::Changes = false;
        form_->ChooseFolder = [](const std::string&) { return std::string(); };
        QTest::mouseClick(form_->btnSPB, Qt::LeftButton); // cancelled
        QVERIFY(!GSettings::Changes);
    }

    // No answer is queued for the first Clear, so the asker answers No and the threshold stays 40.
    // After Yes, the fields take their defaults (0 and 3), but the window's copy keeps its one
    // location.
    void clearAsksThenSetsDefaultsKeepingTheLocations() {
        Open();
        ScriptedAsker asker;
        QTest::mouseClick(form_->btnClear, Qt::LeftButton); // unanswered: No
        QCOMPARE(asker.Asked.at(0).Text, std::string("Clear all fields?"));
        QCOMPARE(asker.Asked.at(0).Caption, std::string("Clear Fields?"));
        QCOMPARE(form_->edDefThresh->text(), QString("40"));
        asker.AnswerYes();
        QTest::mouseClick(form_->btnClear, Qt::LeftButton);
        QCOMPARE(form_->edDefThresh->text(), QString("0"));
        QCOMPARE(form_->edSegWidth->text(), QString("3"));
        QCOMPARE(int(GSettings::ORoot.LocationsCnt), 1);
        QVERIFY(GSettings::Changes);
    }

    // Back from the editor leaves the stored comment as it was and still marks changes. The
    // editor's caption comes from the button: "Global>Default Threshold" for one button and
    // "UseHistory" for the other.
    void aCommentButtonMarksChangesEvenWhenTheCommentIsLeftByBack() {
        Open();
        // This is set after Open, because Open rebuilds GSettings::ORoot from the navigator copy
        // and would overwrite a comment set earlier.
        GSettings::ORoot.DefaultThreshComments = "#A comment\n";
        QString shown, field;
        LeaveCommentEditor(shown, field, "btnBack");
        QTest::mouseClick(form_->findChild<QPushButton*>("hashDefThresh"), Qt::LeftButton);
        QCOMPARE(field, QString("Global>Default Threshold"));
        // The editor shows the stored "#A comment\n" without its leading '#'.
        QCOMPARE(shown, QString("A comment\n"));
        QVERIFY(GSettings::Changes);
        QCOMPARE(GSettings::ORoot.DefaultThreshComments, std::string("#A comment\n"));

        LeaveCommentEditor(shown, field, "btnSave", " edited");
        QTest::mouseClick(form_->findChild<QPushButton*>("HashUseHist"), Qt::LeftButton);
        QCOMPARE(field, QString("UseHistory"));
        // The typed " edited" is stored with a leading '#', giving "# edited".
        QCOMPARE(GSettings::ORoot.UseHistoryComments, std::string("# edited"));
    }

    // The segment is added before Open so the window's copy has it. One Shift+Left in the
    // positioner moves X1 from 100 to 90, and the positioner's Save changes only this window's
    // copy; the navigator copy keeps 100.
    void adjustGlobalPositionsMovesThisWindowsCopy() {
        AddSegment(Navigator::ORoot.OSMLocations[1].OSMValues[1].OSMChars[1], 100, 50, 110, 60);
        Open();
        // This is queued before the click so it runs while the positioner is up, and the checks
        // after the click rely on it having run by then.
        QTimer::singleShot(0, [] {
            TGPositioner* g = GPositioner;
            QVERIFY(g->isVisible());
            QCOMPARE(g->Source, std::string("GS"));
            QTest::mouseClick(g->findChild<QWidget*>("btnLeft"), Qt::LeftButton, Qt::ShiftModifier);
            QTest::mouseClick(g->btnSave, Qt::LeftButton);
        });
        QTest::mouseClick(form_->btnAGP, Qt::LeftButton);
        QVERIFY(GSettings::Changes);
        QCOMPARE(int(GSettings::ORoot.OSMLocations[1].OSMValues[1].OSMChars[1].OSMSegments[1].X1),
                 90);
        QCOMPARE(int(Navigator::ORoot.OSMLocations[1].OSMValues[1].OSMChars[1].OSMSegments[1].X1),
                 100);
        // The positioner outlives the test, so it is deleted and nulled here so the next test does
        // not find it.
        delete GPositioner;
        GPositioner = nullptr;
    }

private:
    // Each test may change Navigator::ORoot before calling Open, so the window's copy is rebuilt
    // here. Waiting for the window to be active lets the focus moves in Leave and Type take
    // effect.
    void Open() {
        InitOSMRoot(GSettings::ORoot, true);
        XferOSM(Navigator::ORoot, GSettings::ORoot, true);
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // Answers the comment editor once it shows: notes what it shows, types, and leaves by the
    // named button.
    void LeaveCommentEditor(QString& shown, QString& field, const char* button,
                            const QString& typed = {}) {
        // The action runs after this method has returned, so typed and button are captured by
        // value; shown and field are captured by reference because the caller reads them after its
        // click.
        WhenShown([] { return static_cast<QWidget*>(CForm); },
                  [=, &shown, &field] {
                      shown = CForm->mFieldVal->toPlainText();
                      field = CForm->lFieldName->text();
                      if (!typed.isEmpty()) CForm->mFieldVal->setPlainText(typed);
                      QTest::mouseClick(CForm->findChild<QPushButton*>(button), Qt::LeftButton);
                  });
    }

    std::unique_ptr<TGSettingsForm> form_;
};

QTEST_MAIN(GlobalSettingsTest)
#include "test_gsettings.moc"
