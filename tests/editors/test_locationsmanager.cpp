// The locations window and the output definitions editor as the user meets them: the name
// check, what marks the window changed, the questions, New and Delete, and the definition
// composed from token buttons.
#include "editorslogic/treefixture.h"
#include "shared/qtworkfolder.h"
#include "windowdriver.h"

#include "editors/forms/commentform.h"
#include "editors/forms/gsettings2.h"
#include "editors/forms/locationsmanager.h"
#include "editors/forms/outputdefseditor.h"
#include "editors/kit/asker.h"
#include "editors/locationsmanagerlogic.h"
#include "editors/navigatorcopy.h"
#include "editors/outputdefslogic.h"
#include "model/ocrxfer.h"
#include "model/zqmutils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace editorstest;

class LocationsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Clears the navigator's tree before each test, so locations added by an earlier test
        // never carry over.
        InitOSMRoot(Navigator::ORoot, true);
        // Builds two locations, each holding one value named from its initial: Alpha gets the
        // definition "%Te-A%" and the value "Te-A", and Bravo gets "%Te-B%" and "Te-B".
        for (const char* name : {"Alpha", "Bravo"})
            AddValue(AddLocation(Navigator::ORoot, name, "%Te-" + std::string(1, name[0]) + "%"),
                     std::string("Te-") + name[0]);
        Navigator::ThisLoc = 1;
        // Clearing Initialized makes the new form set itself up afresh, and the global
        // LocationsForm only borrows the window that form_ owns.
        Locations::Initialized = false;
        form_ = std::make_unique<TLocationsForm>();
        LocationsForm = form_.get();
    }
    void cleanup() {
        // Windows opened from the location form are held in globals, so they are deleted here
        // before the form itself is reset.
        delete OutputDefsForm;
        delete CForm;
        CForm = nullptr;
        form_.reset();
    }

    void identifiesItselfAndShowsTheLocations() {
        Open();
        QCOMPARE(form_->objectName(), QString("LocationsForm"));
        QCOMPARE(form_->windowTitle(), QString("Location Properties"));
        QCOMPARE(form_->edLocName->text(), QString("Alpha"));
        QCOMPARE(form_->cbLocation->currentText(), QString("Alpha"));
        // Row 1 is the second location: column 0 holds its number "#2" and column 1 its name.
        QCOMPARE(form_->sgLocs->item(1, 0)->text(), QString("#2"));
        QCOMPARE(form_->sgLocs->item(1, 1)->text(), QString("Bravo"));
        // Only opening the window must leave it unchanged.
        QVERIFY(!Locations::Changes);
    }

    void aNameSharingAnotherInitialIsPutBackSilently() {
        Open();
        ScriptedAsker asker;
        // "Beta" begins with B, as Bravo does, so it is undone with no question and no change;
        // "Andromeda" keeps Alpha's initial A and is taken into grid row 0.
        Enter(form_->edLocName, "Beta");
        QCOMPARE(form_->edLocName->text(), QString("Alpha"));
        QVERIFY(!Locations::Changes);
        QVERIFY(asker.Asked.empty());
        Enter(form_->edLocName, "Andromeda");
        QCOMPARE(form_->sgLocs->item(0, 1)->text(), QString("Andromeda"));
        QVERIFY(Locations::Changes);
    }

    void anEmptyOrUnsafeNameIsPutBackWithAMessage_data() {
        QTest::addColumn<QString>("name");
        // One row is empty and one holds a slash; each must be undone with exactly one Inform
        // message.
        QTest::newRow("empty") << "";
        QTest::newRow("slash") << "Air/port";
    }
    void anEmptyOrUnsafeNameIsPutBackWithAMessage() {
        QFETCH(QString, name);
        Open();
        ScriptedAsker asker;
        Enter(form_->edLocName, name);
        QCOMPARE(form_->edLocName->text(), QString("Alpha"));
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Kind, std::string("Inform"));
        QVERIFY(!Locations::Changes);
    }

    void whatMarksTheWindowChanged() {
        Open();
        // Changes is cleared after each check, so each assertion tests one control only: the check
        // box, typing in the definition, or the output file.
        QTest::mouseClick(form_->cbEC, Qt::LeftButton);
        QVERIFY(Locations::Changes);
        Locations::Changes = false;
        form_->edOutputDef->setFocus();
        QTest::keyClicks(form_->edOutputDef, ",%RH-A%");
        QVERIFY(Locations::Changes);
        Locations::Changes = false;
        // Alpha has no output file, so entering an empty one changes nothing, while a new file
        // name does.
        Enter(form_->edOutputFile, "");
        QCOMPARE(form_->edOutputFile->text(), QString(""));
        QVERIFY(!Locations::Changes);
        Enter(form_->edOutputFile, "obs.txt");
        QVERIFY(Locations::Changes);
    }

    void backAndSwitchingLocationAskBeforeDroppingChanges() {
        Open();
        ScriptedAsker asker;
        Enter(form_->edLocName, "Andromeda");
        // An answer is queued before the action that asks; the switch below is refused, so the
        // edited name stays and ThisLoc stays 1.
        asker.AnswerNo();
        // Emitting activated stands in for the user picking entry index 1, which is location 2.
        emit form_->cbLocation->activated(1);
        QCOMPARE(asker.Asked.at(0).Text, std::string("Lose Your Changes?"));
        QCOMPARE(asker.Asked.at(0).Caption, std::string("Pending Changes"));
        QCOMPARE(form_->edLocName->text(), QString("Andromeda"));
        QCOMPARE(int(Locations::ThisLoc), 1);

        asker.AnswerNo();
        QTest::mouseClick(form_->btnBack, Qt::LeftButton);
        // Back asks in different wording from switching, and the texts are compared exactly,
        // capitals included.
        QCOMPARE(asker.Asked.at(1).Text, std::string("Lose your changes?"));
        QVERIFY(form_->isVisible());

        // With Yes the switch goes ahead and the boxes show Bravo, while Alpha's edit stays in
        // LORoot.
        asker.AnswerYes();
        emit form_->cbLocation->activated(1);
        QCOMPARE(int(Locations::ThisLoc), 2);
        QCOMPARE(form_->edLocName->text(), QString("Bravo"));
        // The entries of the location left stay in the window's copy.
        QCOMPARE(Locations::LORoot.OSMLocations[1].Name.str(), std::string("Andromeda"));
    }

    void newUpToFourDeleteEnablesNewAgain() {
        Open();
        ScriptedAsker asker;
        // The pending output file is stored into location 1 of the window's copy before New moves
        // on.
        Enter(form_->edOutputFile, "pending.txt");
        // Each New appends a location and selects it: 2 becomes 3, then 4, at which point New is
        // disabled.
        QTest::mouseClick(form_->btnNew, Qt::LeftButton);
        QCOMPARE(int(Locations::LORoot.LocationsCnt), 3);
        QCOMPARE(int(Locations::ThisLoc), 3);
        QCOMPARE(form_->edLocName->text(), QString(""));
        QVERIFY(Locations::Changes); // the pending output file is still to be saved
        QCOMPARE(Locations::LORoot.OSMLocations[1].OutputFileName, std::string("pending.txt"));
        QTest::mouseClick(form_->btnNew, Qt::LeftButton);
        QCOMPARE(int(Locations::LORoot.LocationsCnt), 4);
        QVERIFY(!form_->btnNew->isEnabled());
        QCOMPARE(form_->cbLocation->count(), 4);

        // Delete asks two questions in order, so both answers are queued in that order before the
        // click.
        asker.AnswerYes(); // lose changes
        asker.AnswerYes(); // delete
        QTest::mouseClick(form_->btnDelete, Qt::LeftButton);
        QCOMPARE(asker.Asked.at(0).Text, std::string("Lose any unsaved changes?"));
        QCOMPARE(asker.Asked.at(1).Text, std::string("Delete this location?"));
        QCOMPARE(asker.Asked.at(1).Caption, std::string("Delete?"));
        // Deleting from four leaves three, with ThisLoc on the last of them, and New is enabled
        // again.
        QCOMPARE(int(Locations::LORoot.LocationsCnt), 3);
        QCOMPARE(int(Locations::ThisLoc), 3);
        QVERIFY(form_->btnNew->isEnabled());
        QVERIFY(Locations::Changes);
    }

    void saveRefusesAnUnnamedLocation() {
        Open();
        ScriptedAsker asker;
        QTest::mouseClick(form_->btnNew, Qt::LeftButton);
        // Set by hand so that the Save below runs with changes pending.
        Locations::Changes = true;
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        // The refusal names the unnamed location by number, "#3", and nothing reaches the
        // navigator, which keeps its 2 locations.
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(asker.Asked[0].Text).contains("#3"));
        QCOMPARE(int(Navigator::ORoot.LocationsCnt), 2);
        Enter(form_->edLocName, "Charlie");
        // Once the location is named, Save writes all three locations to the navigator and clears
        // Changes.
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        QCOMPARE(int(Navigator::ORoot.LocationsCnt), 3);
        QVERIFY(!Locations::Changes);
    }

    void saveRewritesAndRefreshesTheNavigator() {
        // A live navigator window is built so that the test can see Save refresh its location box.
        TGSF2 navigator;
        Navigator::Initialized = false;
        navigator.GInit();
        Open();
        Enter(form_->edLocName, "Zulu");
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        // The rename from Alpha to Zulu rewrites the definition from "%Te-A%" to "%Te-Z%" in the
        // navigator's tree.
        QCOMPARE(Navigator::ORoot.OSMLocations[1].OutputDefinition, std::string("%Te-Z%"));
        QCOMPARE(navigator.cbLoc->currentText(), QString("#1 Zulu"));
        // The current text and the list item are formatted differently ("#1 Zulu" and "# 1 Zulu"),
        // and both are checked.
        QCOMPARE(navigator.cbLoc->itemText(0), QString("# 1 Zulu"));
        QVERIFY(form_->isVisible());
    }

    void afterSaveTheBoxesShowWhatWasSaved() {
        Open();
        Enter(form_->edLocName, "Zulu");
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        QCOMPARE(form_->edLocName->text(), QString("Zulu"));
        QCOMPARE(form_->cbLocation->currentText(), QString("Zulu"));
        QCOMPARE(form_->edOutputDef->text(), QString("%Te-Z%"));
        QCOMPARE(Navigator::ORoot.OSMLocations[1].OSMValues[1].Name.str(), std::string("Te-Z"));
        // A later Save gathers the boxes again: the old references must not come back.
        Enter(form_->edOutputFile, "zulu.txt");
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        QCOMPARE(Navigator::ORoot.OSMLocations[1].OutputDefinition, std::string("%Te-Z%"));
        QCOMPARE(Navigator::ORoot.OSMLocations[1].OutputFileName, std::string("zulu.txt"));
        QVERIFY(!Locations::Changes);
    }

    // Alpha holds a Te-C of its own, so renamed Cairo its Te-A keeps its name; Bravo, renamed
    // Apex in the same Save, turns its Te-B into Te-A, which every reference to Te-A then reads.
    void aKeptNameThatWouldReadAnotherLocationsValueIsWarnedOfAtSave() {
        // Te-C is Alpha's second value, OSMValues[2]; OSMValues[1] stays Te-A.
        AddValue(Navigator::ORoot.OSMLocations[1], "Te-C");
        Open();
        ScriptedAsker asker;
        Enter(form_->edLocName, "Cairo");
        asker.AnswerYes(); // "Lose Your Changes?": the name stays in the window's copy
        emit form_->cbLocation->activated(1);
        Enter(form_->edLocName, "Apex");
        // One Save commits both renames, Cairo from the earlier switch and Apex from the boxes.
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);

        const OSMLocationType& cairo = Navigator::ORoot.OSMLocations[1];
        const OSMLocationType& apex = Navigator::ORoot.OSMLocations[2];
        QCOMPARE(cairo.Name.str(), std::string("Cairo"));
        QCOMPARE(cairo.OSMValues[1].Name.str(), std::string("Te-A"));
        QCOMPARE(cairo.OutputDefinition, std::string("%Te-A%"));
        QCOMPARE(apex.OSMValues[1].Name.str(), std::string("Te-A"));
        // Exactly two questions are asked: the switch, then the single warning, which does not
        // block the Save.
        QCOMPARE(asker.Asked.size(), std::size_t{2});
        QCOMPARE(asker.Asked[1].Kind, std::string("Inform"));
        QCOMPARE(asker.Asked[1].Caption, std::string("Value Names"));
        QCOMPARE(asker.Asked[1].Text,
                 std::string("Location Cairo's Te-A: every output, copy source and formula that "
                             "names Te-A reads the Te-A of location Apex instead, whose name "
                             "begins with A. Give Cairo's Te-A a name of its own in its value "
                             "settings, and use that name where it is meant."));
        QVERIFY(!Locations::Changes);
        QVERIFY(form_->isVisible());
    }

    void resetAsksForItsScope() {
        Open();
        ScriptedAsker asker;
        Enter(form_->edLocName, "Andromeda");
        // Answers queue in the order asked: Yes to losing the changes, then Current for the scope,
        // which puts back Alpha's saved name and clears Changes.
        asker.AnswerYes();
        asker.AnswerScope(ResetScope::Current);
        QTest::mouseClick(form_->btnReset, Qt::LeftButton);
        QCOMPARE(asker.Asked.at(0).Text, std::string("Lose Your Changes?"));
        QCOMPARE(asker.Asked.at(1).Kind, std::string("ResetScope"));
        QCOMPARE(asker.Asked.at(1).Text,
                 std::string("Do you wish to reset the Current Location only, or All Locations?"));
        QCOMPARE(form_->edLocName->text(), QString("Alpha"));
        QVERIFY(!Locations::Changes);
    }

    void editComposesTheDefinitionFromTokens() {
        Open();
        // The definition box is emptied so that the editor composes from nothing.
        form_->edOutputDef->setText("");
        bool seen = false;
        // The check is registered before the click opens the editor and runs while it is shown;
        // seen proves that it ran.
        WhenShown([] { return OutputDefsForm; },
                  [&] {
                      TOutputDefsForm& e = *OutputDefsForm;
                      QCOMPARE(e.objectName(), QString("OutputDefsForm"));
                      QCOMPARE(e.windowTitle(), QString("Output Definitions Editor"));
                      QCOMPARE(e.edForLoc->text(), QString("Alpha"));
                      for (const char* b : {"btnDate", "btnTime", "btnTe", "btnPr", "btnObs"})
                          QTest::mouseClick(e.findChild<QPushButton*>(b), Qt::LeftButton);
                      QCOMPARE(e.mOutputDef->toPlainText(),
                               QString("%Date%,%Time%%Te-A%%Pr-A%,\"%Obs-A%\","));
                      QCOMPARE(e.mOutputDef->textCursor().position(),
                               e.mOutputDef->toPlainText().size());
                      // A selection is replaced, the caret stands after the token.
                      QTextCursor c = e.mOutputDef->textCursor();
                      // "%Date%," is 7 characters, so positions 7 to 13 select "%Time%"; the
                      // replacing "%RH-A%" is also 6 long, so the caret lands at 7+6=13.
                      c.setPosition(7);
                      c.setPosition(13, QTextCursor::KeepAnchor);
                      e.mOutputDef->setTextCursor(c);
                      QTest::mouseClick(e.findChild<QPushButton*>("btnRH"), Qt::LeftButton);
                      QCOMPARE(e.mOutputDef->toPlainText(),
                               QString("%Date%,%RH-A%%Te-A%%Pr-A%,\"%Obs-A%\","));
                      QCOMPARE(e.mOutputDef->textCursor().position(), 13);
                      // A trailing newline is appended before Save; the text that comes back to
                      // the location box has none.
                      e.mOutputDef->setPlainText(e.mOutputDef->toPlainText() + "\n");
                      QTest::mouseClick(e.btnSave, Qt::LeftButton);
                      QTest::mouseClick(e.btnBack, Qt::LeftButton); // saved: no question
                      seen = true;
                  });
        QTest::mouseClick(form_->btnEdit, Qt::LeftButton);
        QVERIFY(seen);
        // The composed definition reaches the location window and marks it changed.
        QCOMPARE(form_->edOutputDef->text(), QString("%Date%,%RH-A%%Te-A%%Pr-A%,\"%Obs-A%\","));
        QVERIFY(Locations::Changes);
    }

    void aCommentMarksChangesWhenOpenedAndItsSaveReachesTheLocation() {
        Open();
        // Leaving the comment window by Back still marks the location window changed.
        WhenShown([] { return static_cast<QWidget*>(CForm); },
                  [] {
                      QCOMPARE(CForm->lFieldName->text(),
                               QString("Location:OutputDefinitionComments"));
                      QTest::mouseClick(CForm->btnBack, Qt::LeftButton);
                  });
        QTest::mouseClick(form_->btnHashOutputDef, Qt::LeftButton);
        QVERIFY(Locations::Changes); // opened, even though left by Back
        Locations::Changes = false;
        WhenShown([] { return static_cast<QWidget*>(CForm); },
                  [] {
                      CForm->mFieldVal->setPlainText("the station's name");
                      QTest::mouseClick(CForm->btnSave, Qt::LeftButton);
                  });
        // The saved comment text is stored in location 1 of the window's copy with a leading "#".
        QTest::mouseClick(form_->btnHashLocName, Qt::LeftButton);
        QVERIFY(Locations::Changes);
        QCOMPARE(Locations::LORoot.OSMLocations[1].NameComments,
                 std::string("#the station's name"));
    }

    void editorQuestionsGuardTypedAndInsertedText() {
        // The editor is run on its own here; its inputs are the two OutputDefs globals, set before
        // Init.
        OutputDefs::LocationName = "Home";
        OutputDefs::OutputDef = "%Te-H%";
        TOutputDefsForm e;
        e.Init();
        e.show();
        ScriptedAsker asker;
        QTest::mouseClick(e.btnReset, Qt::LeftButton); // nothing to reset: no question
        QVERIFY(asker.Asked.empty());
        e.mOutputDef->setFocus();
        QTest::keyClicks(e.mOutputDef, "x");
        QVERIFY(OutputDefs::Changes);                  // typing is a change
        // No answer is queued, so the question is answered No and the text stays.
        QTest::mouseClick(e.btnClear, Qt::LeftButton); // unanswered: No
        QCOMPARE(asker.Asked.at(0).Text, std::string("Lose your Changes?"));
        QCOMPARE(asker.Asked.at(0).Caption, std::string("Pending Changes"));
        QVERIFY(!e.mOutputDef->toPlainText().isEmpty());
        asker.AnswerYes();
        QTest::mouseClick(e.btnReset, Qt::LeftButton);
        QCOMPARE(asker.Asked.at(1).Text, std::string("Lose any unsaved Changes?"));
        QCOMPARE(e.mOutputDef->toPlainText(), QString("%Te-H%"));
        QVERIFY(!OutputDefs::Changes);
        // With no pending changes, Clear asks nothing but still marks the editor changed.
        QTest::mouseClick(e.btnClear, Qt::LeftButton); // no question, but now changed
        QCOMPARE(e.mOutputDef->toPlainText(), QString(""));
        QVERIFY(OutputDefs::Changes);
        // Back then asks and, unanswered, keeps the editor open.
        QTest::mouseClick(e.btnBack, Qt::LeftButton);
        QCOMPARE(asker.Asked.at(2).Text, std::string("Lose any changes?"));
        QCOMPARE(asker.Asked.at(2).Caption, std::string("Changes?"));
        QVERIFY(e.isVisible());
    }

    void withoutALocationNameOnlyDateAndTimeWork() {
        OutputDefs::LocationName = "";
        OutputDefs::OutputDef = "";
        TOutputDefsForm e;
        e.Init();
        QStringList enabled;
        // The enabled buttons are collected in TokenButtons order, so the comparison also checks
        // that order.
        for (QPushButton* b : e.TokenButtons)
            if (b->isEnabled()) enabled << b->objectName();
        QCOMPARE(enabled, (QStringList{"btnDate", "btnTime"}));
    }

private:
    void Open() {
        // The navigator's tree is copied into the window's own tree LORoot, and origins are set,
        // before Init and EditLoc, which fill the boxes for location ThisLoc.
        InitOSMRoot(Locations::LORoot, true);
        XferOSM(Navigator::ORoot, Locations::LORoot, true);
        OriginsAsPlaces(Locations::Origin, Locations::LORoot.LocationsCnt);
        form_->Init();
        Locations::ThisLoc = 1;
        form_->EditLoc();
        form_->show();
        // Waiting for the window to be exposed makes later mouse clicks reach it.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    std::unique_ptr<TLocationsForm> form_;
};

QTEST_MAIN(LocationsTest)
#include "test_locationsmanager.moc"
