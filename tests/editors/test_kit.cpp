// The window kit: what every settings and history window relies on when the user leaves a box,
// presses Return or Esc, closes the frame, or is asked a question.
#include "editors/kit/asker.h"
#include "editors/kit/boxes.h"
#include "editors/kit/exitcheck.h"
#include "editors/kit/formbase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// This is a minimal FormBase window with one watched box. Its counters let the tests see how often
// the exit check, Save and Back ran.
class TwoBoxForm : public FormBase {
public:
    TwoBoxForm() : FormBase("TwoBoxForm", "Two Boxes") {
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        first->setObjectName("edFirst");
        second = new QLineEdit(this);
        second->setObjectName("edSecond");
        save = new QPushButton("Save", this);
        save->setObjectName("btnSave");
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(save);
        // The check is tied to the filling flag, and while that flag is true, leaving the box runs
        // nothing.
        WatchExit(
            first, [this] { ++exits; }, &filling);
        connect(save, &QPushButton::clicked, this, [this] { ++saves; });
    }
    int exits = 0, saves = 0, backs = 0;
    bool filling = false;
    bool leaveOnBack = false;
    QLineEdit* first;
    QLineEdit* second;
    QPushButton* save;

protected:
    // Esc and closing the frame both come here, and the window closes only when leaveOnBack asks
    // for CloseForm; otherwise it stays open.
    void Back() override {
        ++backs;
        if (leaveOnBack) CloseForm();
    }
};

// A window's boxes listed with their fields, as the character and value windows list theirs.
struct PairBoxes {
    std::string Text;
    bool On = false;
};

struct PairForm {
    QLineEdit* edText = nullptr;
    QCheckBox* cbOn = nullptr;
};

// Each entry pairs a member of PairBoxes with the box on PairForm that shows it, and the Write and
// Read calls go through this list.
constexpr BoxField<PairBoxes, PairForm> PairFields[] = {
    TextBox(&PairBoxes::Text, &PairForm::edText),
    CheckBox(&PairBoxes::On, &PairForm::cbOn),
};

} // namespace

class TestKit : public QObject {
    Q_OBJECT
private slots:
    // Return runs the exit check once and presses no button. Moving focus runs the check again
    // even though the text is unchanged, while with filling set, a focus move runs nothing.
    void ExitRunsOnFocusMoveAndReturnButNotWhileFilling() {
        TwoBoxForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.first->setFocus();
        QTest::keyClick(form.first, Qt::Key_Return);
        QCOMPARE(form.exits, 1);
        QCOMPARE(form.saves, 0); // Return pressed no button
        form.second->setFocus(Qt::TabFocusReason);
        QCOMPARE(form.exits, 2); // left unchanged: the check still runs
        form.first->setFocus();
        form.filling = true;
        form.second->setFocus(Qt::OtherFocusReason);
        QCOMPARE(form.exits, 2);
    }

    // Both Esc and the frame's close call Back. The window hides only on the close that comes
    // after leaveOnBack is set.
    void EscAndFrameCloseGoThroughBack() {
        TwoBoxForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.backs, 1);
        QVERIFY(form.isVisible()); // Back chose to stay
        form.close();
        QCOMPARE(form.backs, 2);
        QVERIFY(form.isVisible());
        form.leaveOnBack = true;
        form.close();
        QVERIFY(!form.isVisible());
    }

    // Showing the window clears the autoDefault set before, so Return cannot press Save.
    void ButtonsAreNotDefaultOnceShown() {
        TwoBoxForm form;
        form.save->setAutoDefault(true);
        form.show();
        QVERIFY(!form.save->autoDefault());
        QVERIFY(!form.save->isDefault());
    }

    void StoredTextIsNeverCutByTheBox() {
        QLineEdit box;
        box.setMaxLength(3);
        SetBoxText(&box, "1234");
        QCOMPARE(box.text(), QString("1234"));
    }

    // Filling the boxes must reach each box of the list, the text ones and the check ones, and
    // run no handler of a check box; reading must give back what was filled.
    void BoxListFillsWithoutHandlersAndReadsBack() {
        // A maximum length of 2 shows that writing does not cut the text, and the toggle counter
        // shows that setting the check box ran no handler.
        QLineEdit text;
        text.setMaxLength(2);
        QCheckBox on;
        int toggles = 0;
        QObject::connect(&on, &QCheckBox::toggled, [&toggles] { ++toggles; });
        PairForm form{&text, &on};

        WriteBoxFields(form, PairFields, PairBoxes{"1234", true});
        QCOMPARE(text.text(), QString("1234"));
        QVERIFY(on.isChecked());
        QCOMPARE(toggles, 0);

        PairBoxes read;
        ReadBoxFields(form, PairFields, read);
        QCOMPARE(read.Text, std::string("1234"));
        QVERIFY(read.On);

        on.setChecked(false);
        ReadBoxFields(form, PairFields, read);
        QVERIFY(!read.On);
    }

    // Answers are used in the order they were queued. The third question has no answer left, so it
    // gets No and is counted as unanswered, and all three are recorded.
    void ScriptedAnswersInOrderAndNoWhenNoneLeft() {
        ScriptedAsker asker;
        asker.AnswerYes();
        asker.AnswerScope(ResetScope::All);
        QVERIFY(AskYesNo("Lose any unsaved changes?", "Changes?"));
        QCOMPARE(AskResetScope("Do you wish to reset the Current Value only, or All Values?"),
                 ResetScope::All);
        QVERIFY(!AskYesNo("again?", "Changes?"));
        QCOMPARE(asker.Unanswered, 1);
        QCOMPARE(asker.Asked.size(), std::size_t{3});
        QCOMPARE(asker.Asked[0].Caption, std::string("Changes?"));
    }

    // The check is queued before AskResetScope opens its modal dialog. The dialog's buttons come
    // in the order Current, All, Cancel, and closing it without a button gives Cancel.
    void ScopeDialogKeepsItsButtonOrderAndCloseIsCancel() {
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("Reset Scope"));
            QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            QCOMPARE(buttons.size(), 3);
            QStringList order;
            for (auto* b : buttons)
                order << b->text();
            QCOMPARE(order, (QStringList{"Current", "All", "Cancel"}));
            dialog->close();
        });
        QCOMPARE(AskResetScope("Do you wish to reset the Current Segment only, or All Segments?"),
                 ResetScope::Cancel);
    }
};

QTEST_MAIN(TestKit)
#include "test_kit.moc"
