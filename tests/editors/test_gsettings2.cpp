// The settings navigator as the user meets it: which levels it lets the user open, the texts it
// shows, the questions it asks, and what its Save puts on disk.
#include "editorslogic/treefixture.h"
#include "shared/filesizelimit.h"
#include "shared/qtworkfolder.h"

#include "editors/forms/gsettings2.h"
#include "editors/forms/locationsmanager.h"
#include "editors/forms/vsettings.h"
#include "editors/kit/asker.h"
#include "editors/locationsmanagerlogic.h"
#include "editors/navigatorcopy.h"
#include "model/profileread.h"
#include "model/zqmutils.h"
#include "support/atomicfile.h"
#include "windowdriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace editorstest;

namespace {

// This describes how the navigator copy is built. Only location 1 gets values, only value 1 gets
// characters, and only character 1 gets a segment count; the defaults build one of each, with 7
// segments.
struct Opening {
    int locations = 1;
    int values = 1;   // of location 1
    int chars = 1;    // of value 1
    int segments = 7; // of character 1
};

// The copy is rebuilt from empty on each call, so a second call replaces the first tree. Location
// l is named by the letter 'A'+l-1 followed by "lpha", which gives "Alpha" and "Blpha" for 1 and
// 2, and values are named "V1-A", "V2-A" and so on.
void FillCopy(const Opening& o) {
    OSMRootType& R = Navigator::ORoot;
    InitOSMRoot(R, true);
    for (int l = 1; l <= o.locations; ++l) {
        OSMLocationType& loc = AddLocation(R, std::string(1, char('A' + l - 1)) + "lpha");
        // Locations after the first stay empty, which is why picking location 2 shows no values.
        if (l > 1) continue;
        for (int v = 1; v <= o.values; ++v) {
            OSMValueType& val = AddValue(loc, "V" + std::to_string(v) + "-A");
            if (v > 1) continue;
            for (int c = 1; c <= o.chars; ++c) {
                OSMCharacterType& ch = AddChar(val);
                // Only the segment count is set and no segments are added; the segment label and
                // the segment buttons follow this count.
                if (c == 1) ch.SegCnt = static_cast<uint8_t>(o.segments);
            }
        }
    }
}

// The controls are checked in a fixed order, and the expected lists in the data rows follow the
// same order, so a list compare shows exactly which controls are enabled.
QStringList Enabled(TGSF2& f) {
    QStringList on;
    for (QWidget* w : std::initializer_list<QWidget*>{
             f.btnGProp, f.btnGAdj, f.cbLoc, f.btnLProp, f.cbVal, f.btnVProp, f.btnVAdj, f.cbChar,
             f.btnCProp, f.btnCAdj, f.btnSProp, f.btnBack, f.btnSave})
        if (w->isEnabled()) on << w->objectName();
    return on;
}

// These are the four count labels, from locations down to segments.
QStringList Counts(TGSF2& f) {
    return {f.lLocCnt->text(), f.lValCnt->text(), f.lCharCnt->text(), f.lSegCnt->text()};
}

QStringList Items(QComboBox* c) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT

private slots:
    // Each test gets its own work folder, so a dalmir.ini written by one test is not seen by
    // another. The navigator flags and OSMRoot are reset so nothing pending carries over, and
    // OSMRoot reads 0 until a Save fills it.
    void init() {
        work_ = std::make_unique<QtWorkFolder>();
        Navigator::Initialized = false;
        Navigator::Changes = false;
        ReleaseOSMRoot(OSMRoot);
        InitOSMRoot(OSMRoot, true);
        form_ = std::make_unique<TGSF2>();
    }
    // The form is released before the folder it may have written into.
    void cleanup() {
        form_.reset();
        work_.reset();
    }

    // The form registers itself as the navigator refresh target while it exists, and the target is
    // null again once the form is destroyed.
    void identifiesItselfAndItsControls() {
        QCOMPARE(form_->objectName(), QString("GSF2"));
        QCOMPARE(form_->windowTitle(), QString("Settings"));
        QCOMPARE(TheNavigatorRefresh(), static_cast<NavigatorRefresh*>(form_.get()));
        QCOMPARE(form_->btnSProp->text(), QString("Segments Properties"));
        QCOMPARE(form_->btnGAdj->text(), QString("Adjust Positions"));
        QCOMPARE(form_->btnVAdj->text(), QString("Adjust Position"));
        QVERIFY(!form_->cbChar->isEnabled());
        form_.reset();
        QCOMPARE(TheNavigatorRefresh(), static_cast<NavigatorRefresh*>(nullptr));
    }

    // The global buttons, Back and Save are enabled in every row. Every other level is enabled
    // only when the level above it has entries.
    void firstOpeningEnablesOnlyLevelsWithEntries_data() {
        QTest::addColumn<int>("locations");
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("chars");
        QTest::addColumn<int>("segments");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("counts");
        const QStringList always{"btnGProp", "btnGAdj"};
        const QStringList end{"btnBack", "btnSave"};
        QTest::newRow("no locations")
            << 0 << 0 << 0 << 0 << always + end << QStringList{"0", "0", "0", "0"};
        QTest::newRow("location without values")
            << 2 << 0 << 0 << 0 << always + QStringList{"cbLoc", "btnLProp"} + end
            << QStringList{"2", "0", "0", "0"};
        // A value without characters also disables its Adjust Position.
        QTest::newRow("value without characters")
            << 1 << 3 << 0 << 0
            << always + QStringList{"cbLoc", "btnLProp", "cbVal", "btnVProp"} + end
            << QStringList{"1", "3", "0", "0"};
        // A value with characters enables its Adjust Position, but with no segments the
        // character's Adjust and the Segments Properties button stay off.
        QTest::newRow("character without segments")
            << 1 << 1 << 2 << 0
            << always + QStringList{"cbLoc",   "btnLProp", "cbVal",   "btnVProp",
                                    "btnVAdj", "cbChar",   "btnCProp"} +
                   end
            << QStringList{"1", "1", "2", "0"};
        QTest::newRow("every level")
            << 1 << 1 << 1 << 7
            << always + QStringList{"cbLoc",  "btnLProp", "cbVal",   "btnVProp", "btnVAdj",
                                    "cbChar", "btnCProp", "btnCAdj", "btnSProp"} +
                   end
            << QStringList{"1", "1", "1", "7"};
    }
    // After GInit each level selects its first entry, or 0 when it has none, and a first opening
    // marks no changes.
    void firstOpeningEnablesOnlyLevelsWithEntries() {
        QFETCH(int, locations);
        QFETCH(int, values);
        QFETCH(int, chars);
        QFETCH(int, segments);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, counts);
        FillCopy({locations, values, chars, segments});
        form_->GInit();
        QCOMPARE(Enabled(*form_), enabled);
        QCOMPARE(Counts(*form_), counts);
        QVERIFY(!Navigator::Changes);
        QCOMPARE(int(Navigator::ThisLoc), locations ? 1 : 0);
        QCOMPARE(int(Navigator::ThisVal), values ? 1 : 0);
        QCOMPARE(int(Navigator::ThisChar), chars ? 1 : 0);
    }

    // The location list items read "# 1 Alpha", but the current text shows "#1 Alpha" with no
    // space, while the value list shows the same text in both places.
    void showsNumberedNamesAndTheLocationTextWithoutPadding() {
        FillCopy({2, 2, 3, 7});
        form_->GInit();
        QCOMPARE(Items(form_->cbLoc), (QStringList{"# 1 Alpha", "# 2 Blpha"}));
        QCOMPARE(form_->cbLoc->currentText(), QString("#1 Alpha"));
        QCOMPARE(Items(form_->cbVal), (QStringList{"# 1 V1-A", "# 2 V2-A"}));
        QCOMPARE(form_->cbVal->currentText(), QString("# 1 V1-A"));
        QCOMPARE(Items(form_->cbChar), (QStringList{"#1", "#2", "#3"}));
        QCOMPARE(form_->cbChar->currentText(), QString("#1"));
    }

    // activated takes a zero-based index and the selection is one-based, so index 2 picks
    // character 3. Character 3 has a segment count of 0, so its segment buttons turn off, and each
    // pick marks changes.
    void pickingRefreshesTheLevelsBelowAndMarksChanges() {
        FillCopy({2, 2, 3, 7});
        form_->GInit();
        emit form_->cbChar->activated(2);
        QCOMPARE(int(Navigator::ThisChar), 3);
        QCOMPARE(form_->lSegCnt->text(), QString("0")); // character 3 has none
        QVERIFY(!form_->btnSProp->isEnabled());
        QVERIFY(!form_->btnCAdj->isEnabled());
        QVERIFY(Navigator::Changes);

        // Changes is cleared so this pick can be seen marking changes on its own.
        Navigator::Changes = false;
        emit form_->cbVal->activated(1); // value 2: no characters
        QCOMPARE(int(Navigator::ThisVal), 2);
        QCOMPARE(form_->cbVal->currentText(), QString("# 2 V2-A"));
        QCOMPARE(Counts(*form_), (QStringList{"2", "2", "0", "0"}));
        QVERIFY(!form_->btnVAdj->isEnabled());
        QVERIFY(!form_->btnCProp->isEnabled());
        QVERIFY(Navigator::Changes);

        // Location 2 has no values, so the value list is emptied and disabled, and the counts
        // below it drop to 0.
        emit form_->cbLoc->activated(1); // location 2: no values
        QCOMPARE(int(Navigator::ThisLoc), 2);
        QCOMPARE(form_->cbLoc->currentText(), QString("#2 Blpha"));
        QCOMPARE(Counts(*form_), (QStringList{"2", "0", "0", "0"}));
        QVERIFY(!form_->cbVal->isEnabled());
        QCOMPARE(form_->cbVal->count(), 0);
    }

    // The second FillCopy has only two values at location 1. The earlier pick of value 3 is out of
    // range, so the selection falls back to value 1, while Changes stays set because a later
    // opening does not clear it.
    void laterOpeningShowsTheFreshCopyKeepingTheSelectionWhileInRange() {
        FillCopy({2, 3, 2, 7});
        form_->GInit();
        emit form_->cbVal->activated(2);
        QCOMPARE(int(Navigator::ThisVal), 3);
        // The next opening's copy has a third location and only two values at location 1.
        FillCopy({3, 2, 1, 4});
        form_->GInit();
        QCOMPARE(form_->lLocCnt->text(), QString("3"));
        QCOMPARE(Items(form_->cbLoc).size(), 3);
        QCOMPARE(int(Navigator::ThisVal), 1); // value 3 has gone
        QCOMPARE(form_->cbVal->currentText(), QString("# 1 V1-A"));
        QCOMPARE(form_->lSegCnt->text(), QString("4"));
        QVERIFY(Navigator::Changes); // the earlier pick is still unsaved
    }

    // The copy starts with a location that has no values, so ThisVal is 0. After UpdateBelowLoc
    // the first new value and its character are selected, and the Adjust button is enabled because
    // that character has a segment.
    void windowSaveBringingEntriesToAnEmptyLevelSelectsTheFirst() {
        FillCopy({1, 0, 0, 0});
        form_->GInit();
        QCOMPARE(int(Navigator::ThisVal), 0);
        // A value window's Save adds two values and refreshes the navigator.
        OSMLocationType& loc = Navigator::ORoot.OSMLocations[1];
        AddSegment(AddChar(AddValue(loc, "Te-A")), 1, 1, 5, 5);
        AddValue(loc, "RH-A");
        TheNavigatorRefresh()->UpdateBelowLoc();
        QCOMPARE(int(Navigator::ThisVal), 1);
        QCOMPARE(int(Navigator::ThisChar), 1);
        QCOMPARE(form_->cbVal->currentText(), QString("# 1 Te-A"));
        QCOMPARE(Counts(*form_), (QStringList{"1", "2", "1", "1"}));
        QVERIFY(form_->btnCAdj->isEnabled());
    }

    // ThisLoc is set directly to the new location before the updates. UpdateLocName and
    // UpdateBelowLoc then rebuild the list with the new name, select location 2, and show its 0
    // values.
    void locationsSaveRebuildsTheLocationList() {
        FillCopy({1, 1, 1, 7});
        form_->GInit();
        AddLocation(Navigator::ORoot, "Beach");
        Navigator::ORoot.OSMLocations[1].Name = "Zulu";
        Navigator::ThisLoc = 2;
        TheNavigatorRefresh()->UpdateLocName();
        TheNavigatorRefresh()->UpdateBelowLoc();
        QCOMPARE(Items(form_->cbLoc), (QStringList{"# 1 Zulu", "# 2 Beach"}));
        QCOMPARE(form_->lLocCnt->text(), QString("2"));
        QCOMPARE(form_->cbLoc->currentText(), QString("#2 Beach"));
        QCOMPARE(form_->lValCnt->text(), QString("0"));
    }

    // With Changes set, Back asks; No keeps the window, the flag and the copy, and Esc asks the
    // same question. Yes closes the window, clears the flag and releases the copy. The three
    // answers leave Asked at 3, and a Back with no changes adds no fourth question.
    void backAsksOnlyWithChangesAndNoKeepsEverything() {
        FillCopy({1, 1, 1, 7});
        form_->GInit();
        form_->show();
        ScriptedAsker asker;
        Navigator::Changes = true;
        asker.AnswerNo();
        QTest::mouseClick(form_->btnBack, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Text, std::string("Lose any unsaved changes?"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Changes?"));
        QVERIFY(form_->isVisible());
        QVERIFY(Navigator::Changes);
        QCOMPARE(int(Navigator::ORoot.LocationsCnt), 1);

        QTest::keyClick(form_.get(), Qt::Key_Escape); // Esc asks the same
        QCOMPARE(asker.Asked.size(), std::size_t{2});
        QVERIFY(form_->isVisible());

        asker.AnswerYes();
        QTest::mouseClick(form_->btnBack, Qt::LeftButton);
        QVERIFY(!form_->isVisible());
        QVERIFY(!Navigator::Changes);
        QCOMPARE(int(Navigator::ORoot.LocationsCnt), 0); // the copy is released

        form_->show();
        QTest::mouseClick(form_->btnBack, Qt::LeftButton); // no changes: no question
        QCOMPARE(asker.Asked.size(), std::size_t{3});
        QVERIFY(!form_->isVisible());
    }

    // Without changes, Save writes no file and leaves OSMRoot at its empty 0. Picking the already
    // selected character is enough to mark changes; the next Save writes 61 to the file and into
    // OSMRoot, clears Changes, and keeps the window open, so the later Back asks nothing.
    void saveWritesOnlyWithChangesAndStaysOpen() {
        FillCopy({1, 1, 1, 7});
        Navigator::ORoot.DefaultThresh = 61;
        form_->GInit();
        form_->show();
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        QVERIFY(!QFile::exists(work_->Path("dalmir.ini")));
        QCOMPARE(int(OSMRoot.DefaultThresh), 0);

        emit form_->cbChar->activated(0); // browsing alone marks changes
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        QVERIFY(QtWorkFolder::Read(work_->Path("dalmir.ini")).contains("DefaultThresh 61"));
        QCOMPARE(int(OSMRoot.DefaultThresh), 61);
        QVERIFY(!Navigator::Changes);
        QVERIFY(form_->isVisible());
        ScriptedAsker asker;
        QTest::mouseClick(form_->btnBack, Qt::LeftButton);
        QVERIFY(asker.Asked.empty());
    }

    void saveOverAProfileUnreadableAtStartSaysSoAndWritesNothing() {
        QVERIFY(QtWorkFolder::Write(work_->Path("dalmir.ini"), "kept\n"));
        // The file is marked as not rewritable, and the mark is lifted right after the click,
        // before any check that could end the test early and leave it in place.
        KeepFromRewrite("dalmir.ini");
        FillCopy({1, 1, 1, 7});
        form_->GInit();
        Navigator::Changes = true;
        ScriptedAsker asker;
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        AllowRewrite("dalmir.ini");
        // Save only informs the user, naming the file. The file keeps its text, OSMRoot gets
        // nothing, and Changes stays set so the user can save again later.
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Kind, std::string("Inform"));
        QVERIFY(QString::fromStdString(asker.Asked[0].Text).contains("dalmir.ini"));
        QCOMPARE(QtWorkFolder::Read(work_->Path("dalmir.ini")), QString("kept\n"));
        QCOMPARE(int(OSMRoot.LocationsCnt), 0);
        QVERIFY(Navigator::Changes);
    }

    // A profile not read whole at the start, when the disk had no room for its copy: the Save
    // says that no copy could be made rather than that the file could not be read, and a Save
    // once there is room keeps the copy and saves.
    void saveOverADamagedProfileWithoutACopyWaitsForRoom() {
        // The damaged text is padded to 20000 lines so that half its size is a real limit, and
        // under that limit a full copy of it cannot be written.
        QByteArray damaged = "V2\nDefaultThresh 999\n";
        for (int i = 0; i < 20000; ++i)
            damaged += "the user's padding " + QByteArray::number(i) + "\n";
        QVERIFY(QtWorkFolder::Write(work_->Path("dalmir.ini"), damaged));
        {
            // The limit lasts only until the closing brace. Loading under it leaves BackupName
            // empty, so no copy was made at the start.
            FileSizeLimit full(damaged.size() / 2);
            InitOSMRoot(OSMRoot, true);
            QVERIFY(LoadOSMProfile().BackupName.empty());
        }
        FillCopy({1, 1, 1, 7});
        form_->GInit();
        Navigator::Changes = true;
        {
            FileSizeLimit full(damaged.size() / 2);
            ScriptedAsker asker;
            QTest::mouseClick(form_->btnSave, Qt::LeftButton);
            QCOMPARE(asker.Asked.size(), std::size_t{1});
            QCOMPARE(asker.Asked[0].Kind, std::string("Inform"));
            // QVERIFY2 prints the actual message if the expected text is not in it.
            QVERIFY2(asker.Asked[0].Text.find("dalmir.ini was not read whole, and no copy of it "
                                              "could be made (the disk may be full)") !=
                         std::string::npos,
                     asker.Asked[0].Text.c_str());
        }
        // The file is left byte for byte as it was, OSMRoot stays empty, and Changes stays set.
        QVERIFY(QtWorkFolder::Read(work_->Path("dalmir.ini")) == QString(damaged));
        QCOMPARE(int(OSMRoot.LocationsCnt), 0);
        QVERIFY(Navigator::Changes);

        // The limit has been lifted, so this Save first keeps the damaged text as dalmir.ini.bak,
        // then writes the new profile, fills OSMRoot and clears Changes.
        ScriptedAsker asker;
        QTest::mouseClick(form_->btnSave, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Text,
                 std::string("dalmir.ini as it was is now kept as dalmir.ini.bak."));
        QVERIFY(QtWorkFolder::Read(work_->Path("dalmir.ini.bak")) == QString(damaged));
        QVERIFY(QtWorkFolder::Read(work_->Path("dalmir.ini")).contains("Location Alpha"));
        QCOMPARE(int(OSMRoot.LocationsCnt), 1);
        QVERIFY(!Navigator::Changes);
    }

    // The value window opens on the navigator's selection, and its Save refreshes the navigator.
    void valuePropertiesOpensOnTheSelectionAndItsSaveRefreshesTheNavigator() {
        // Value 2 is picked and Changes is cleared, so the check inside the window shows that
        // opening the value window itself marks changes before it shows.
        FillCopy({1, 2, 1, 7});
        form_->GInit();
        form_->show();
        emit form_->cbVal->activated(1);
        Navigator::Changes = false;
        QString shown;
        bool changedBeforeShowing = false;
        // This is queued before the click at btnVProp, and the checks after that click rely on it
        // having run while the value window was up.
        QTimer::singleShot(0, [&] {
            TVSettingsForm* v = VSettingsForm;
            QVERIFY(v && v->isVisible());
            changedBeforeShowing = Navigator::Changes;
            shown = v->edValueName->text();
            v->edValueName->setFocus();
            v->edValueName->setText("Wx-A");
            QTest::keyClick(v->edValueName, Qt::Key_Return);
            v->btnSave->click();
            v->btnBack->click();
        });
        QTest::mouseClick(form_->btnVProp, Qt::LeftButton);
        QCOMPARE(shown, QString("V2-A"));
        QVERIFY(changedBeforeShowing);
        QVERIFY(!VSettingsForm->isVisible());
        QCOMPARE(Navigator::ORoot.OSMLocations[1].OSMValues[2].Name.str(), std::string("Wx-A"));
        QCOMPARE(form_->cbVal->currentText(), QString("# 2 Wx-A"));
        QCOMPARE(Items(form_->cbVal), (QStringList{"# 1 V1-A", "# 2 Wx-A"}));
    }

    // The locations window shows the selected location 2. Renaming it in Locations::LORoot and
    // leaving by Back leaves the navigator's name "Blpha", though opening the window has already
    // marked changes.
    void locationPropertiesOpensTheLocationsWindowOnACopy() {
        FillCopy({2, 1, 1, 7});
        form_->GInit();
        emit form_->cbLoc->activated(1);
        Navigator::Changes = false;
        form_->show();
        QString shown;
        WhenShown([] { return static_cast<QWidget*>(LocationsForm); },
                  [&] {
                      shown = LocationsForm->edLocName->text();
                      // The window edits its own copy: the navigator's stays as it was until its
                      // Save.
                      Locations::LORoot.OSMLocations[2].Name = "Changed";
                      QTest::mouseClick(LocationsForm->btnBack, Qt::LeftButton);
                  });
        QTest::mouseClick(form_->btnLProp, Qt::LeftButton);
        QCOMPARE(shown, QString("Blpha"));
        QVERIFY(Navigator::Changes);
        QCOMPARE(Navigator::ORoot.OSMLocations[2].Name.str(), std::string("Blpha"));
        delete LocationsForm;
    }

private:
    std::unique_ptr<QtWorkFolder> work_;
    std::unique_ptr<TGSF2> form_;
};

QTEST_MAIN(NavigatorTest)
#include "test_gsettings2.moc"
