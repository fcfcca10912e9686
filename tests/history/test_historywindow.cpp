// The history window: what its grid shows and colours, and the questions it asks before edits
// are lost or saved.
#include "historywindowfixture.h"

#include "model/historyfile.h"
#include "model/profilewrite.h"
#include "shared/filesizelimit.h"
#include "support/atomicfile.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>

namespace {
// The colours the grid's painting is checked against: a newest-row date cell is dark green, a cell
// that differs from the live history is yellow, and a plain cell is black, with yellow then used
// as its text colour.
const QColor DarkGreen(0, 127, 0), Yellow(255, 255, 0), Black(0, 0, 0);
}

// Every slot starts from the fixture's history and profile, which hold two locations, Airport and
// Beach, and works on the window's copy of a location's readings in History::OHist, compared
// against the live tree in OSMRoot.
class HistoryWindowTest : public QObject, public HistoryWindowFixture {
    Q_OBJECT
private slots:
    // Qt runs cleanup after each slot, failed or not, so EndHistory leaves no window, copy or
    // Changes flag behind for the next slot.
    void cleanup() { EndHistory(); }

    // Airport's three readings are shown newest first, so row 1 is 13:30 and row 3 is the oldest.
    void theGridShowsTheLocationsReadingsNewestFirst() {
        StartHistory();
        ShowHistory();
        QCOMPARE(HistForm->objectName(), QString("HistForm"));
        QCOMPARE(HistForm->windowTitle(), QString("History"));
        QCOMPARE(HistForm->ComboBox1->count(), 2);
        QCOMPARE(HistForm->ComboBox1->currentText(), QString("Airport"));
        // Twelve columns in this order; the date column is 126 pixels wide, Sun is 100, and every
        // other column is 64.
        const QStringList titles = {"Date+Time", "Temp",    "BP",        "DP",     "RH",  "WindVel",
                                    "WindBrg",   "Humidex", "WindChill", "Precip", "Sky", "Sun"};
        const QList<int> widths = {126, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 100};
        for (int c = 0; c < 12; ++c) {
            QCOMPARE(Grid()->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
            QCOMPARE(Grid()->columnWidth(c), widths[c]);
        }
        QCOMPARE(Grid()->model()->rowCount(), 3);
        QCOMPARE(Cell(1, 0).data().toString(), QString("2019-05-04@13:30"));
        // A stored "123" is shown as "    12.3": the value divided by ten, with one decimal,
        // padded to eight characters.
        QCOMPARE(Cell(2, 1).data().toString(), QString("    12.3"));
        QCOMPARE(Cell(3, 1).data().toString(), QString("nil"));
        QCOMPARE(Cell(1, 3).data().toString(), QString("    14.0"));
        // An empty precipitation shows as "nil " with a trailing space, where an empty temperature
        // in row 3 shows as plain "nil".
        QCOMPARE(Cell(1, 9).data().toString(), QString("nil ")); // no precipitation value
        QCOMPARE(Cell(1, 10).data().toString(), QString("Cloudy"));
        // Rows count from 1, so the newest reading is selected when the window opens; an empty
        // history reports 0.
        QCOMPARE(HistForm->Row(), 1);

        // The title row is red.
        QHeaderView* header = Grid()->horizontalHeader();
        // A grab of the header is sampled three pixels into the Temp section, and red is checked
        // by ranges rather than by an exact colour.
        const QColor title = header->grab().toImage().pixelColor(header->sectionPosition(1) + 3, 3);
        QVERIFY2(title.red() > 200 && title.green() < 60 && title.blue() < 60,
                 qPrintable(title.name()));
    }

    void aCellThatDiffersFromTheLiveHistoryStandsOutUntilSaved() {
        StartHistory();
        ShowHistory();
        QCOMPARE(Painted(1, 0), DarkGreen);
        QVERIFY(Bold(1, 0));
        QCOMPARE(Painted(2, 1), Black);
        QVERIFY(!Bold(2, 1));
        QCOMPARE(Cell(2, 1).data(Qt::ForegroundRole).value<QBrush>().color(), Yellow);

        // The window's copy is edited directly and Changes is set by hand, standing in for an
        // editor Save, so only the painting is under test.
        History::OHist->Readings[2].Temp = "135";
        History::Changes = true;
        HistForm->RefreshView();
        QCOMPARE(Painted(2, 1), Yellow);
        QVERIFY(Bold(2, 1));
        QCOMPARE(Cell(2, 1).data(Qt::ForegroundRole).value<QBrush>().color(), Black);
        // The BP cell in the same row matches the live history, so it stays black.
        QCOMPARE(Painted(2, 2), Black); // only the changed cell
        // Selecting the changed row does not replace the difference colour with a selection
        // colour.
        HistForm->SetRow(2);            // the selected row keeps the colours
        QCOMPARE(Painted(2, 1), Yellow);

        ScriptedAsker asker;
        // Save asks only about resending; the No answer lets the save go ahead without a resend.
        asker.AnswerNo(); // no resend
        QTest::mouseClick(HistForm->btnSave, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), size_t(1));
        QCOMPARE(asker.Asked[0].Text, std::string("Resend changes?"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Resend?"));
        // Once saved, the live tree holds 135 as well, so nothing differs any more: the cell is
        // black again and Changes is cleared.
        QCOMPARE(Painted(2, 1), Black);
        QVERIFY(!History::Changes);
        QCOMPARE(OSMRoot.OSMLocations[1].History->Readings[2].Temp, std::string("135"));
        // The saved line writes the time as "@" and the corrected 135 in the temperature field,
        // and the profile is rewritten still holding the Beach location.
        QVERIFY(QtWorkFolder::Read(work_->Path("history.txt"))
                    .contains("2019-05-04@13:25,135,1012,100,60,10,180,nil,nil,,,,Sunny"));
        QVERIFY(QtWorkFolder::Read(work_->Path("dalmir.ini")).contains("Location Beach"));
    }

    void anEmptyHistoryShowsNoRowsAndADoubleClickOpensNothing() {
        // A history text for both locations with no reading lines.
        StartHistory("Airport\nTFFFFFFFFFF\n1,0,0,0,0,0,0,0,0,0,0\n0\n"
                     "Beach\nTFFFFFFFFFF\n1,0,0,0,0,0,0,0,0,0,0\n0\n");
        ShowHistory();
        QCOMPARE(Grid()->model()->rowCount(), 0);
        QCOMPARE(HistForm->Row(), 0);
        // With no row selected, a double click opens no editor and does not set Changes.
        HistForm->StringGrid1DblClick();
        QVERIFY(!HRForm->isVisible());
        QVERIFY(!History::Changes);
    }

    void leavingWithChangesAsksFirst_data() {
        QTest::addColumn<QString>("how");
        // Back, Escape and closing the frame must all go through the same question.
        QTest::newRow("Back") << "Back";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("frame") << "frame";
    }
    void leavingWithChangesAsksFirst() {
        QFETCH(QString, how);
        StartHistory();
        ShowHistory();
        QVERIFY(QTest::qWaitForWindowActive(HistForm));
        const auto leave = [&] {
            if (how == "Back")
                QTest::mouseClick(HistForm->btnBack, Qt::LeftButton);
            else if (how == "Esc")
                QTest::keyClick(HistForm, Qt::Key_Escape);
            else
                HistForm->close();
        };
        // Changes is set by hand to stand for pending edits.
        History::Changes = true;
        ScriptedAsker asker;
        // Queued answers are used in the order the questions come: the first leave is answered No,
        // so the window and its copy stay.
        asker.AnswerNo();
        leave();
        QCOMPARE(asker.Asked.size(), size_t(1));
        QCOMPARE(asker.Asked[0].Text, std::string("Lose any unsaved changes?"));
        QCOMPARE(asker.Asked[0].Caption, std::string("Changes?"));
        QVERIFY(HistForm->isVisible());
        QVERIFY(History::OHist);
        // On Yes the window hides, Changes is cleared and the copy is released.
        asker.AnswerYes();
        leave();
        QVERIFY(!HistForm->isVisible());
        QVERIFY(!History::Changes);
        QVERIFY(!History::OHist);
    }

    void undoAsksAndPutsTheLiveHistoryBack() {
        StartHistory();
        ShowHistory();
        History::OHist->Readings[1].Temp = "999";
        History::Changes = true;
        ScriptedAsker asker;
        // No for the first Undo, Yes for the second.
        asker.AnswerNo();
        asker.AnswerYes();
        HistForm->btnUndoClick();
        QCOMPARE(asker.Asked.at(0).Text, std::string("Undo changes since last save?"));
        QCOMPARE(asker.Asked.at(0).Caption, std::string("Undo All?"));
        // After No the edit stays and Changes remains set.
        QCOMPARE(History::OHist->Readings[1].Temp, std::string("999"));
        QVERIFY(History::Changes);
        HistForm->btnUndoClick();
        // On Yes the copy is taken again from the live tree, so 250 comes back and the grid shows
        // "    25.0".
        QCOMPARE(History::OHist->Readings[1].Temp, std::string("250"));
        QVERIFY(!History::Changes);
        QCOMPARE(Cell(1, 1).data().toString(), QString("    25.0"));
    }

    void anotherLocationAsksWhetherToSaveFirst() {
        struct Case {
            bool saveFirst;
            std::string stored; // Airport's newest temperature in the live tree afterwards
        };
        // Yes saves Airport's 999 into the live tree before the switch, and then the resend
        // question follows; No drops the edit, so the live tree keeps 250. In either case the
        // window moves to Beach with Changes cleared.
        for (const Case& c : {Case{true, "999"}, Case{false, "250"}}) {
            StartHistory();
            ShowHistory();
            History::OHist->Readings[1].Temp = "999";
            History::Changes = true;
            ScriptedAsker asker;
            c.saveFirst ? asker.AnswerYes() : asker.AnswerNo();
            HistForm->ComboBox1->setCurrentIndex(1);
            HistForm->ComboBox1Select();
            QCOMPARE(asker.Asked.at(0).Text,
                     std::string("Save your changes to this loctation first?"));
            QCOMPARE(asker.Asked.at(0).Caption, std::string("Pending Changes"));
            QCOMPARE(asker.Asked.size(), size_t(c.saveFirst ? 2 : 1)); // then "Resend changes?"
            QCOMPARE(OSMRoot.OSMLocations[1].History->Readings[1].Temp, c.stored);
            // ThisLoc counts from 1, so 2 is Beach. Its single reading shows "21" without the
            // padding Airport's temperatures get.
            QCOMPARE(int(History::ThisLoc), 2);
            QVERIFY(!History::Changes);
            QCOMPARE(Grid()->model()->rowCount(), 1);
            QCOMPARE(Cell(1, 1).data().toString(), QString("21"));
            // Each case must start from a fresh history; cleanup ends only the last one.
            EndHistory();
        }
    }

    void saveIsRefusedWhileTheProfileCouldNotBeReadAtStart() {
        StartHistory();
        ShowHistory();
        const QString before = QtWorkFolder::Read(work_->Path("history.txt"));
        // The history file is kept from being rewritten, so the Save has to stop before it writes
        // anything.
        KeepFromRewrite("./history.txt");
        History::OHist->Readings[1].Temp = "999";
        History::Changes = true;
        ScriptedAsker asker;
        HistForm->btnSaveClick();
        // The rewrite is allowed again before any check, because a failing QCOMPARE returns at
        // once and would otherwise leave the file locked for later slots.
        AllowRewrite("./history.txt");
        QCOMPARE(asker.Asked.size(), size_t(1));
        QCOMPARE(asker.Asked[0].Kind, std::string("Inform"));
        QVERIFY(asker.Asked[0].Text.find("history.txt") != std::string::npos);
        // After the refusal the edit stays pending, the live tree still holds 250, and history.txt
        // is byte for byte as before.
        QVERIFY(History::Changes); // the edits stay
        QCOMPARE(OSMRoot.OSMLocations[1].History->Readings[1].Temp, std::string("250"));
        QCOMPARE(QtWorkFolder::Read(work_->Path("history.txt")), before);
    }

    // A history not read whole by a Reload, when the disk had no room for its copy: the Save
    // says that no copy could be made rather than that the file could not be read, and a Save
    // once there is room keeps the copy and saves.
    void aDamagedHistoryWithoutACopyIsSavedOnceThereIsRoom() {
        StartHistory();
        QByteArray damaged = TwoLocationHistory;
        // Twenty thousand extra lines make the file large enough that a limit of half its size
        // blocks a full copy of it.
        for (int i = 0; i < 20000; ++i)
            damaged += "the user's padding " + QByteArray::number(i) + "\n";
        QVERIFY(QtWorkFolder::Write(work_->Path("history.txt"), damaged));
        {
            // The size cap holds only inside these braces and covers the Reload, which then cannot
            // keep a copy of the file it could not read whole.
            FileSizeLimit full(damaged.size() / 2);
            QTest::mouseClick(form_->btnReload, Qt::LeftButton);
        }
        QVERIFY2(form_->StatusText().find("could be kept, so it is not rewritten") !=
                     std::string::npos,
                 form_->StatusText().c_str());
        // The window is prepared again so that it works on the history the Reload just read.
        PrepareHistoryWindow();
        ShowHistory();
        History::OHist->Readings[1].Temp = "999";
        History::Changes = true;
        {
            // Under the same cap the Save must report that no copy could be made, not that the
            // file is unreadable, and must leave the file unchanged.
            FileSizeLimit full(damaged.size() / 2);
            ScriptedAsker asker;
            HistForm->btnSaveClick();
            QCOMPARE(asker.Asked.size(), size_t(1));
            QCOMPARE(asker.Asked[0].Kind, std::string("Inform"));
            QVERIFY2(asker.Asked[0].Text.find("history.txt was not read whole and no copy of it "
                                              "could be made (the disk may be full)") !=
                         std::string::npos,
                     asker.Asked[0].Text.c_str());
            QVERIFY2(asker.Asked[0].Text.find("not readable") == std::string::npos,
                     asker.Asked[0].Text.c_str());
        }
        QVERIFY(History::Changes);
        QVERIFY(QtWorkFolder::Read(work_->Path("history.txt")) == QString(damaged));

        ScriptedAsker asker;
        // Without the cap, the Save first asks about resending and then reports the copy, so there
        // are two questions in all.
        asker.AnswerNo(); // "Resend changes?"
        HistForm->btnSaveClick();
        QCOMPARE(asker.Asked.size(), size_t(2));
        QCOMPARE(asker.Asked[1].Text,
                 std::string("history.txt as it was is now kept as ./history.txt.bak."));
        QVERIFY(QtWorkFolder::Read(work_->Path("history.txt.bak")) == QString(damaged));
        QVERIFY(!History::Changes);
        QVERIFY(QtWorkFolder::Read(work_->Path("history.txt")).contains("2019-05-04@13:30,999,"));
    }

    // A full disk when the history is saved: nothing is saved, so the corrections stay unsaved,
    // marks and all, until a save that lands. Nor is anything resent: the corrections go out
    // with the save that keeps them, so a retry resends them once.
    void aSaveThatCannotBeWrittenKeepsTheCorrectionsUnsaved_data() {
        QTest::addColumn<bool>("byLocation"); // saved on the way to another location
        QTest::addColumn<bool>("resend");     // the answer to "Resend changes?"
        QTest::newRow("Save") << false << false;
        QTest::newRow("another location") << true << false;
        QTest::newRow("Save and resend") << false << true;
        QTest::newRow("another location, resending") << true << true;
    }
    void aSaveThatCannotBeWrittenKeepsTheCorrectionsUnsaved() {
        QFETCH(bool, byLocation);
        QFETCH(bool, resend);
        StartHistory();
        // A file under this name must exist only if a resend went out.
        const QString resent = work_->Path("obs_20190504.-OV.txt"); // a line fits the room left
        ShowHistory();
        QVERIFY(QTest::qWaitForWindowActive(HistForm));
        // Row 2 is the 13:25 reading; its BP goes from 1012 to 1000, and the cell is marked until
        // a save lands.
        Correct(2, "fBP", "1000");
        QCOMPARE(Painted(2, 2), Yellow);
        const QString history = QtWorkFolder::Read(work_->Path("history.txt"));
        const QString profile = QtWorkFolder::Read(work_->Path("dalmir.ini"));

        ScriptedAsker asker;
        // Answers are queued in question order: the location question comes first, if asked, then
        // the resend question.
        if (byLocation) asker.AnswerYes(); // "Save your changes to this loctation first?"
        if (resend)
            asker.AnswerYes(); // "Resend changes?"
        else
            asker.AnswerNo();
        {
            // A 64-byte cap is too small for the history file but large enough for one resend
            // line, so an absent resend file below shows that the resend was held back and did not
            // simply run out of room.
            FileSizeLimit full(64);
            if (byLocation) {
                HistForm->ComboBox1->setCurrentIndex(1);
                HistForm->ComboBox1Select();
            } else {
                QTest::mouseClick(HistForm->btnSave, Qt::LeftButton);
            }
        }
        // One or two questions are asked, depending on the path, and the failure notice comes
        // last. Only when a resend was wanted does the notice begin by saying that nothing was
        // resent.
        QCOMPARE(asker.Asked.size(), size_t(byLocation ? 3 : 2));
        QCOMPARE(asker.Asked.back().Kind, std::string("Inform"));
        QCOMPARE(asker.Asked.back().Caption, std::string("Save"));
        QVERIFY2(asker.Asked.back().Text.find("debug.txt") != std::string::npos,
                 asker.Asked.back().Text.c_str());
        QVERIFY(!QFile::exists(resent));
        QCOMPARE(asker.Asked.back().Text.starts_with("Nothing was saved and nothing was resent:"),
                 resend);
        QVERIFY(History::Changes);
        QVERIFY(History::OHist->Readings[2].Changed);
        // The switch is abandoned: ThisLoc stays 1, the combo shows Airport again, and the cell
        // keeps its value, yellow fill and bold.
        QCOMPARE(int(History::ThisLoc), 1);
        QCOMPARE(HistForm->ComboBox1->currentText(), QString("Airport"));
        QCOMPARE(Cell(2, 2).data().toString(), QString("1000"));
        QCOMPARE(Painted(2, 2), Yellow);
        QVERIFY(Bold(2, 2));
        // The live tree and both files on disk are unchanged.
        QCOMPARE(OSMRoot.OSMLocations[1].History->Readings[2].BP, std::string("1012"));
        QCOMPARE(QtWorkFolder::Read(work_->Path("history.txt")), history);
        QCOMPARE(QtWorkFolder::Read(work_->Path("dalmir.ini")), profile);

        asker.Asked.clear();
        // Changes is still set, so leaving asks; No keeps the window and its pending correction.
        asker.AnswerNo(); // keep them
        QTest::mouseClick(HistForm->btnBack, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), size_t(1));
        QCOMPARE(asker.Asked[0].Text, std::string("Lose any unsaved changes?"));
        QVERIFY(HistForm->isVisible());

        // With room again the save lands and the marks go, and the resend goes out with it.
        asker.Asked.clear();
        if (resend)
            asker.AnswerYes(); // "Resend changes?"
        else
            asker.AnswerNo();
        // With room again, only the resend question is asked. The resend file then holds the 13:25
        // line, or reads as empty when no resend was chosen.
        QTest::mouseClick(HistForm->btnSave, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), size_t(1));
        QCOMPARE(QtWorkFolder::Read(resent),
                 QString(resend ? "2019-05-04 13:25,123,100,nil,Sunny\n" : ""));
        QVERIFY(!History::Changes);
        QVERIFY(!History::OHist->Readings[2].Changed);
        QCOMPARE(Painted(2, 2), Black);
        // The live tree, the grid marks and history.txt all take the saved BP of 1000.
        QCOMPARE(OSMRoot.OSMLocations[1].History->Readings[2].BP, std::string("1000"));
        QVERIFY(QtWorkFolder::Read(work_->Path("history.txt"))
                    .contains("2019-05-04@13:25,123,1000,100,60,10,180,nil,nil,,,,Sunny"));
    }

    void theHistoryButtonHoldsTheCycleAndShowsTheWindowModally() {
        StartHistory();
        // Invoking the timer's timeout once runs one tick at once, and that tick makes the history
        // button visible.
        QVERIFY(QMetaObject::invokeMethod(form_->Timer1, "timeout")); // shows the button
        QVERIFY(form_->btnHist->isVisible());
        form_->btnHoldClick(); // released
        QVERIFY(!Hold);
        // A ThisLoc left at 2 makes the window open on Beach.
        History::ThisLoc = 2; // kept from the last visit
        bool shown = false;
        // The callback runs while the window is shown modally. The click below returns only after
        // Back closes the window, and only then are Hold and the hold button's text checked.
        WhenShown(HistForm, [&] {
            shown = true;
            QCOMPARE(HistForm->ComboBox1->currentText(), QString("Beach"));
            QCOMPARE(Grid()->model()->rowCount(), 1);
            QTest::mouseClick(HistForm->btnBack, Qt::LeftButton);
        });
        QTest::mouseClick(form_->btnHist, Qt::LeftButton);
        QVERIFY(shown);
        QVERIFY(Hold);
        QCOMPARE(form_->btnHold->text(), QString("Rel All"));
        QVERIFY(!HistForm->isVisible());
    }
};

QTEST_MAIN(HistoryWindowTest)
#include "test_historywindow.moc"
