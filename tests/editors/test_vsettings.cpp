// "Value Properties" as the user meets it: what it enables for a value's mode, how it answers a
// box left with a refused entry, its questions, and what its Save hands to the navigator.
#include "editors/forms/commentform.h"
#include "editors/forms/vpos.h"
#include "editors/forms/vsettings.h"
#include "editors/kit/asker.h"
#include "editors/navigatorcopy.h"
#include "model/zqmutils.h"
#include "windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

using namespace VSettings;

OSMValueType& NavValue(int l, int v) {
    // The navigator's own copy, which the window's Save hands values to.
    return Navigator::ORoot.OSMLocations[l].OSMValues[v];
}

OSMValueType& WinValue(int l, int v) {
    // The window's working copy. Edits gathered from the boxes land here first, and comparing it
    // with NavValue shows whether a hand-over happened.
    return VSettings::ORoot.OSMLocations[l].OSMValues[v];
}

// The navigator's copy: Airport with Te-A (measured), RH-A (measured), DP-A (a formula) and
// Obs-A (sky); Beach with a copy of Te-A.
void MakeNavigatorCopy() {
    OSMRootType& R = Navigator::ORoot;
    // Released and re-initialised every time, so each Open starts from the same root.
    // DefaultThresh 75 and Slant 3 are the defaults a new or reset value takes.
    ReleaseOSMRoot(R);
    InitOSMRoot(R, true);
    R.DefaultThresh = 75;
    R.Slant = 3;
    R.LocationsCnt = 2;
    OSMLocationType& a = R.OSMLocations[1];
    a.Name = "Airport";
    a.OutputDefinition = "%Date%,%Te-A%,%RH-A%,%DP-A%";
    const char* names[] = {"Te-A", "RH-A", "DP-A", "Obs-A"};
    for (const char* n : names) {
        // The pre-increment stores the values at indexes 1 to 4, the numbering ThisVal and the
        // tests use.
        OSMValueType& v = a.OSMValues[++a.ValuesCnt];
        v.Name = n;
    }
    for (int v : {1, 2}) {
        NavValue(1, v).Measure = true;
        NavValue(1, v).Thresh = 40;
        NavValue(1, v).Slant = -10;
        NavValue(1, v).CharsCnt = 2;
    }
    NavValue(1, 3).Formula = "CalcDewPoint(Te-A,RH-A)";
    NavValue(1, 4).Sky = true;
    OSMLocationType& b = R.OSMLocations[2];
    b.Name = "Beach";
    b.ValuesCnt = 1;
    b.OSMValues[1].Name = "Te-B";
    b.OSMValues[1].CopyFrom = "Te-A";
    // Open overrides ThisLoc and ThisVal afterwards; Changes is cleared so that what opening sets
    // can be checked.
    Navigator::ThisLoc = 1;
    Navigator::ThisVal = 1;
    Navigator::Changes = false;
}

} // namespace

class VSettingsTest : public QObject {
    Q_OBJECT

    TVSettingsForm* form = nullptr;

    void Open(int loc = 1, int val = 1) {
        MakeNavigatorCopy();
        Navigator::ThisLoc = static_cast<uint8_t>(loc);
        Navigator::ThisVal = static_cast<uint8_t>(val);
        // Builds and fills the global VSettingsForm from the navigator's copy. The form is then
        // shown without a modal loop, and the wait until it is exposed lets key clicks reach it.
        HandOverValueProperties();
        form = VSettingsForm;
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void Pick(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which is the signal the form reacts to as a
        // user's pick, so Pick emits it by hand.
        emit combo->activated(index);
    }

private slots:
    void cleanup() {
        // Only hidden, because the form lives on in the global VSettingsForm and Open reuses it.
        if (form) form->hide();
    }

    // The value list's current item is the value shown, so the arrow keys step on from it.
    void TheValueListStepsOnFromTheShownValue() {
        struct Case {
            const char* what;
            int openOn;
            std::function<void(TVSettingsForm*)> act;
            int shown; // the value shown afterwards, and the list's current item
            Qt::Key key;
            const char* nameAfterKey;
        };
        // Turns a button member of the form into an action that clicks it.
        const auto click = [](QPushButton* TVSettingsForm::*b) {
            return [b](TVSettingsForm* f) { QTest::mouseClick(f->*b, Qt::LeftButton); };
        };
        const Case cases[] = {
            {"opened on value 3", 3, [](TVSettingsForm*) {}, 3, Qt::Key_Down, "Obs-A"},
            {"opened on value 3, Up", 3, [](TVSettingsForm*) {}, 3, Qt::Key_Up, "RH-A"},
            {"New", 2, click(&TVSettingsForm::btnNew), 5, Qt::Key_Up, "Obs-A"},
            {"Delete", 2, click(&TVSettingsForm::btnDelete), 2, Qt::Key_Down, "Obs-A"},
            {"Reset All", 3, click(&TVSettingsForm::btnReset), 3, Qt::Key_Down, "Obs-A"},
        };
        for (const Case& c : cases) {
            Open(1, c.openOn);
            ScriptedAsker asker;
            // Every case gets the same script: Yes to any confirmation, and All for Reset's scope
            // question.
            asker.AnswerYes();
            asker.AnswerScope(ResetScope::All);
            c.act(form);
            QCOMPARE(int(ThisVal), c.shown);
            // The list counts from 0 while the values count from 1, so the current item is one
            // less than ThisVal.
            QVERIFY2(form->cbValue->currentIndex() == c.shown - 1, c.what);
            form->cbValue->setFocus();
            QTest::keyClick(form->cbValue, c.key);
            QVERIFY2(form->edValueName->text() == c.nameAfterKey,
                     qPrintable(QString(c.what) + ": " + form->edValueName->text()));
            QCOMPARE(form->cbValue->currentText(), QString(c.nameAfterKey));
            form->hide();
        }
    }

    void OpeningShowsTheLocationsValuesAndTheMeasuredGroups() {
        Open(1, 2);
        QCOMPARE(form->objectName(), QString("VSettingsForm"));
        QCOMPARE(form->windowTitle(), QString("Value Properties"));
        // Opening the window marks the navigator changed, while the window's own Changes stays
        // false.
        QVERIFY(Navigator::Changes);
        QCOMPARE(form->cbValue->count(), 4);
        QCOMPARE(form->cbValue->currentText(), QString("RH-A"));
        QCOMPARE(form->Label27->text(), QString("ValuesCnt: 4"));
        QCOMPARE(form->edValueName->text(), QString("RH-A"));
        QCOMPARE(form->edSlant->text(), QString("-10")); // not cut to the box's two characters
        QVERIFY(form->edThresh->isEnabled());
        QVERIFY(form->findChild<QPushButton*>("btnHashThresh")->isEnabled());
        QVERIFY(!form->cbCopyFrom->isEnabled());
        QVERIFY(!form->cbFormula->isEnabled());
        QVERIFY(!form->cbSky->isEnabled());
        QVERIFY(form->btnAdjust->isEnabled());
        QVERIFY(!Changes);
    }

    void ModeControlsSwitchTheGroupsAtOnce() {
        // The sky value enables only its sky controls; conversion, Measure and Adjust are off.
        Open(1, 4); // the sky value: only its sky boxes
        QVERIFY(form->cbSky->isEnabled());
        QVERIFY(!form->cbConversion->isEnabled());
        QVERIFY(!form->cbMeasure->isEnabled());
        QVERIFY(!form->btnAdjust->isEnabled());
        form->cbSky->click(); // no longer sky: nothing set
        QVERIFY(Changes);
        QVERIFY(form->cbMeasure->isEnabled());
        QVERIFY(form->cbCopyFrom->isEnabled());
        QVERIFY(form->cbFormula->isEnabled());
        // Copy-from index 1 is a copy mode: it turns on pre-calibration and the multipliers, and
        // turns off Measure and the valid range.
        Pick(form->cbCopyFrom, 1); // a copy: pre-calibration and multipliers, no Measure
        QVERIFY(form->findChild<QLineEdit*>("edPreAdd")->isEnabled());
        QVERIFY(form->cbMul10->isEnabled());
        QVERIFY(!form->cbMeasure->isEnabled());
        QVERIFY(!form->edMinValid->isEnabled());
        Pick(form->cbConversion, 2); // post-calibration follows a picked conversion at once
        QVERIFY(form->findChild<QLineEdit*>("edPostAdd")->isEnabled());
    }

    void ARefusedEntryGetsTheStoredValueBack() {
        Open();
        struct Case {
            QLineEdit* box;
            QString typed, shows;
            bool changes;
        };
        const Case cases[] = {
            {form->edSlant, "25", "-10", false},       {form->edSlant, "4", "4", true},
            {form->edThresh, "201", "40", false},      {form->edSegOffs, "9", "9", true},
            {form->edSegWidth, "-1", "0", false},      {form->edMinValid, "12.5", "-30000", false},
            {form->edMinValid, "", "", false},         {form->edValueName, "RH-A", "Te-A", false},
            {form->edValueName, "Te-A", "Te-A", true},
        };
        for (const Case& c : cases) {
            // Cleared before every case, so each case's flag reflects only its own entry.
            Changes = false;
            SetAndLeave(c.box, c.typed);
            QCOMPARE(c.box->text(), c.shows);
            QCOMPARE(Changes, c.changes);
        }
    }

    // Edits of one value survive showing another one and reach the navigator with Save.
    void EditsOfAValueShownBeforeAreSaved() {
        Open();
        SetAndLeave(form->edMinValid, "-20");
        // Showing value 2 gathers value 1's edit into the window's copy and clears Changes. The
        // navigator gets it only through Save, which also clears CopyChanged.
        Pick(form->cbValue, 1);
        QCOMPARE(form->edValueName->text(), QString("RH-A"));
        QVERIFY(!Changes);
        QCOMPARE(WinValue(1, 1).MinValid, -20);
        form->btnSave->click();
        QCOMPARE(NavValue(1, 1).MinValid, -20);
        QVERIFY(!Changes && !CopyChanged);
    }

    void BackAsksBeforeDroppingEditsOfAValueShownBefore() {
        Open();
        SetAndLeave(form->edMinValid, "-20");
        Pick(form->cbValue, 2);
        ScriptedAsker asker;
        asker.AnswerNo();
        // Escape is answered the same way as Back. The question comes because value 1's edit is
        // still unsaved in the window's copy.
        QTest::keyClick(form, Qt::Key_Escape);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Text, std::string("Lose any unsaved changes?"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Pending Changes"));
        QVERIFY(form->isVisible());
        asker.AnswerYes();
        form->btnBack->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(ThisVal, 1);
        // Back answered Yes hands nothing over, so the navigator's MinValid is still unset (INIL).
        QCOMPARE(NavValue(1, 1).MinValid, INIL);
    }

    void DeleteAsksTwiceAndRebuildsTheList() {
        Open(1, 2);
        SetAndLeave(form->edMinValid, "5");
        ScriptedAsker asker;
        // The first answer covers the pending-changes question, the second the delete
        // confirmation; with No to delete, nothing is removed.
        asker.AnswerYes();
        asker.AnswerNo();
        form->btnDelete->click();
        QCOMPARE(asker.Asked.size(), std::size_t{2});
        QCOMPARE(asker.Asked[0].Text, std::string("Lose your changes?"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Pending Changes"));
        QCOMPARE(asker.Asked[1].Text, std::string("Delete this value?"));
        QCOMPARE(asker.Asked[1].Caption, std::string("Delete Value?"));
        QCOMPARE(VSettings::ORoot.OSMLocations[1].ValuesCnt, 4);
        asker.AnswerYes();
        asker.AnswerYes();
        form->btnDelete->click();
        QCOMPARE(VSettings::ORoot.OSMLocations[1].ValuesCnt, 3);
        // After the delete, DP-A moves up into place 2 and is shown; the list and the count label
        // are rebuilt to 3.
        QCOMPARE(form->edValueName->text(), QString("DP-A"));
        QCOMPARE(form->cbValue->count(), 3);
        QCOMPARE(form->cbValue->itemText(1), QString("DP-A"));
        QCOMPARE(form->Label27->text(), QString("ValuesCnt: 3"));
        QVERIFY(Changes);
    }

    void TheOnlyValueOfALocationIsResetNotDeleted() {
        Open(2, 1);
        ScriptedAsker asker;
        asker.AnswerYes();
        // Deleting the only value of location 2 resets it in place: the name is emptied, copy-from
        // goes back to index 0, and the threshold to the root default of 75.
        form->btnDelete->click();
        QCOMPARE(VSettings::ORoot.OSMLocations[2].ValuesCnt, 1);
        QCOMPARE(form->edValueName->text(), QString());
        QCOMPARE(form->cbCopyFrom->currentIndex(), 0);
        QCOMPARE(form->edThresh->text(), QString("75"));
    }

    void NewValueAppendsAnItemUpToSixteen() {
        Open();
        form->btnNewClick();
        QCOMPARE(form->cbValue->itemText(4), QString("#5"));
        QCOMPARE(form->edValueName->text(), QString());
        // The new value takes the root's DefaultThresh, 75, and Slant, 3, with one character.
        QCOMPARE(form->edThresh->text(), QString("75"));
        QCOMPARE(form->edSlant->text(), QString("3"));
        QCOMPARE(WinValue(1, 5).CharsCnt, 1);
        QVERIFY(Changes);
        for (int i = 6; i <= 16; ++i)
            form->btnNewClick();
        QVERIFY(!form->btnNew->isEnabled());
        QCOMPARE(form->Label27->text(), QString("ValuesCnt: 16"));
    }

    void ClearAndResetAskFirst() {
        Open();
        SetAndLeave(form->edMinValid, "5");
        ScriptedAsker asker;
        form->btnClear->click(); // No: nothing happens
        QCOMPARE(asker.Asked.back().Text, std::string("Lose your Changes?"));
        QCOMPARE(form->edValueName->text(), QString("Te-A"));
        asker.AnswerYes();
        form->btnClear->click();
        QCOMPARE(form->edValueName->text(), QString());
        QVERIFY(Changes);

        asker.AnswerYes();
        asker.AnswerScope(ResetScope::All);
        // Reset asks two questions in turn: whether to lose changes, then the scope. All restores
        // Te-A from the navigator and clears Changes.
        form->btnReset->click();
        QCOMPARE(asker.Asked[asker.Asked.size() - 2].Text,
                 std::string("Lose any unsaved Changes?"));
        QCOMPARE(asker.Asked[asker.Asked.size() - 2].Caption, std::string("Changes?"));
        QCOMPARE(asker.Asked.back().Text,
                 std::string("Do you wish to reset the Current Value only, or All Values?"));
        QCOMPARE(form->edValueName->text(), QString("Te-A"));
        QVERIFY(!Changes);
    }

    void ResetCurrentDropsOnlyWhatTheBoxesHeld() {
        Open();
        SetAndLeave(form->edMinValid, "5");
        Pick(form->cbValue, 1); // value 1's edit is in the window's copy
        SetAndLeave(form->edMinValid, "7");
        ScriptedAsker asker;
        asker.AnswerYes();
        asker.AnswerScope(ResetScope::Current);
        // Current only empties the boxes of value 2. Value 1's edit, already gathered into the
        // window's copy, stays at 5.
        form->btnReset->click();
        QCOMPARE(form->edMinValid->text(), QString());
        QCOMPARE(WinValue(1, 1).MinValid, 5);
    }

    // Save rewrites the references to a renamed value and shows what it handed on.
    void SaveRenamesReferencesAndHandsTheConversionOn() {
        Open();
        SetAndLeave(form->edValueName, "Tx-A");
        // List index 1 is stored as the code "CF".
        Pick(form->cbConversion, 1); // CtoF
        // Save renames every reference to Te-A: in the output definition, in DP-A's formula and in
        // Beach's copy-from. ThisVal stays 1.
        form->btnSave->click();
        QCOMPARE(NavValue(1, 1).Name.str(), std::string("Tx-A"));
        QCOMPARE(NavValue(1, 1).ConversionType.str(), std::string("CF"));
        QCOMPARE(Navigator::ORoot.OSMLocations[1].OutputDefinition,
                 std::string("%Date%,%Tx-A%,%RH-A%,%DP-A%"));
        QCOMPARE(NavValue(1, 3).Formula, std::string("CalcDewPoint(Tx-A,RH-A)"));
        QCOMPARE(NavValue(2, 1).CopyFrom.str(), std::string("Tx-A"));
        QCOMPARE(Navigator::ThisVal, 1);

        // The formula value shown after the Save offers and keeps the new name.
        Pick(form->cbValue, 2);
        QCOMPARE(form->cbFormula->currentText(), QString("CalcDewPoint(Tx-A,RH-A)"));
        // Switching away gathers the formula as shown, so the window's copy keeps the new name
        // too.
        Pick(form->cbValue, 0);
        QCOMPARE(WinValue(1, 3).Formula, std::string("CalcDewPoint(Tx-A,RH-A)"));
    }

    void SaveWithNothingChangedHandsNothingOn() {
        Open();
        // Written straight into the navigator's copy; a Save with nothing changed must leave it in
        // place.
        NavValue(1, 1).MinValid = 99; // would be overwritten by a hand-over
        form->btnSave->click();
        QCOMPARE(NavValue(1, 1).MinValid, 99);
    }

    void ASavedCommentMarksTheWindowChanged() {
        Open();
        if (!CForm) CForm = new TCForm;
        // Runs inside the modal comment window that the hash button opens, typing a comment and
        // saving it.
        QTimer::singleShot(0, [] {
            CForm->mFieldVal->setPlainText("measured at the mast");
            CForm->btnSave->click();
        });
        form->findChild<QPushButton*>("btnHashName")->click();
        QCOMPARE(CForm->lFieldName->text(), QString("Value:NameComments"));
        QVERIFY(Changes);
        // The saved comment is stored with a leading #.
        QCOMPARE(WinValue(1, 1).NameComments, std::string("#measured at the mast"));
        QTimer::singleShot(0, [] { CForm->btnBack->click(); });
        Changes = false;
        CopyChanged = false;
        // Closing this comment window with Back, with nothing saved, leaves Changes false.
        form->findChild<QPushButton*>("btnHashMinValid")->click();
        QVERIFY(!Changes);
    }

    void AdjustPositionGathersAndHandsOver() {
        Open();
        OSMCharacterType& ch = WinValue(1, 1).OSMChars[1];
        ch.SegCnt = 1;
        // The comma operator sets X and Y of the same point on one line each.
        ch.OSMSegments[1].X1 = 100, ch.OSMSegments[1].Y1 = 50;
        ch.OSMSegments[1].X2 = 110, ch.OSMSegments[1].Y2 = 60;
        SetAndLeave(form->edMinValid, "3");
        // Runs inside the modal position window: one click on Right moves the segment, then Save.
        QTimer::singleShot(0, [] {
            QVERIFY(VPosForm->isVisible());
            QCOMPARE(VPosForm->Source, std::string("VS"));
            QCOMPARE(VPosForm->OLoc.OSMValues[1].MinValid, 3); // gathered before the copy
            QWidget* right = VPosForm->findChild<QWidget*>("btnRight");
            QTest::mouseClick(right, Qt::LeftButton, Qt::NoModifier, right->rect().center());
            QTest::mouseClick(VPosForm->btnSave, Qt::LeftButton);
        });
        form->btnAdjust->click();
        QVERIFY(!VPosForm->isVisible());
        QCOMPARE(WinValue(1, 1).MinValid, 3);
        // X1 moves from 100 to 101 in the window's copy only; the navigator's copy still holds 0.
        QCOMPARE(int(WinValue(1, 1).OSMChars[1].OSMSegments[1].X1), 101); // into this window's copy
        QCOMPARE(int(NavValue(1, 1).OSMChars[1].OSMSegments[1].X1), 0);
        QVERIFY(Changes);
    }
};

QTEST_MAIN(VSettingsTest)
#include "test_vsettings.moc"
