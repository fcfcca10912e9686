// The valid map editor as the user meets it: the digit's bars under the mouse, the pairs it adds
// and the questions it asks before losing what was done.
#include "digitclick.h"
#include "editors/forms/vmedit.h"
#include "editors/kit/asker.h"
#include "editors/kit/pictureview.h"
#include "editors/vmeditrules.h"
#include "model/zqmutils.h"
#include "shared/qtworkfolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The bits whose bars the digit shows red.
int LitBars(const TVMForm& f) {
    int lit = 0;
    for (const SegmentShape& s : DigitShapes()) {
        // Each bar is sampled at its centre. DigitShapes gives positions in form coordinates, and
        // DigitLeft/DigitTop are subtracted to reach the pixel in the shown image. The segment's
        // Bit is OR-ed in only when that pixel is exactly pure red.
        const QColor c = f.imgDigit->Shown().pixelColor(s.Left - TVMForm::DigitLeft + s.Width / 2,
                                                        s.Top - TVMForm::DigitTop + s.Height / 2);
        if (c == QColor(255, 0, 0)) lit |= s.Bit;
    }
    return lit;
}

// Reads the editor's selection. The form marks the current pair this way after opening, Add and
// Show.
QString Selected(const TVMForm& f) {
    return f.mVM->textCursor().selectedText();
}

} // namespace

// Every test opens a fresh editor on target_, and target_ also receives what Save writes, so each
// check on a saved result reads target_.
class TestVMEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<QtWorkFolder> work_;
    // Replacing form_ in Open destroys the editor opened before, so a test may call Open more than
    // once.
    std::unique_ptr<TVMForm> form_;
    OSMCharacterType target_;

    // The editor on a character with this definition, shown without a modal loop.
    TVMForm& Open(const std::string& definition) {
        // target_ goes through InitOSMChar before its definition is set, so the stored pairs
        // differ between tests only by the definition passed in.
        InitOSMChar(target_, true);
        target_.OSMValidMapsDef = definition;
        form_ = std::make_unique<TVMForm>();
        form_->OChar = target_;
        // OChar is the editor's own copy to work on, and SaveTarget is where Save writes, which
        // lets the tests compare target_ before and after Save.
        form_->SaveTarget = &target_;
        form_->TheValue = 0;
        form_->TheChar = '$';
        form_->Init();
        // show() rather than a modal loop, so each QTest click returns at once and the test can
        // check the form straight away.
        form_->show();
        return *form_;
    }

private slots:
    void init() { work_ = std::make_unique<QtWorkFolder>(); }
    // The editor is destroyed before the work folder, the reverse of the order in which they were
    // made.
    void cleanup() {
        form_.reset();
        work_.reset();
    }

    void OpensOnTheStoredPairs() {
        TVMForm& f = Open("'0=$,119=0,36=1'");
        // The quotes around the stored definition are not shown in the text box. The first pair is
        // selected, and value 0 lights no bar.
        QCOMPARE(f.mVM->toPlainText(), QString("0=$,119=0,36=1"));
        QCOMPARE(Selected(f), QString("0=$"));
        QCOMPARE(f.edValue->text(), QString("0"));
        QCOMPARE(f.edChar->text(), QString("$"));
        QCOMPARE(LitBars(f), 0);
        QVERIFY(!f.Changes);
        // A marker value shows whether Save wrote anything. With no change made, it must survive
        // the click.
        target_.OSMValidMapsDef = "untouched";
        QTest::mouseClick(f.btnSave, Qt::LeftButton);
        QCOMPARE(target_.OSMValidMapsDef, std::string("untouched"));
        // Quotes go only where they are.
        QCOMPARE(Open("0=.").mVM->toPlainText(), QString("0=."));
    }

    void BarsUnderTheMouseFormTheCode() {
        TVMForm& f = Open("'0=$'");
        ClickBar(f, 1);
        ClickBar(f, 32);
        ClickBar(f, 64);
        // Bars 1, 32 and 64 add up to 1 + 32 + 64 = 97. Clicking bar 32 a second time turns it off
        // again, leaving 97 - 32 = 65. Clicking bars is not counted as a change.
        QCOMPARE(f.edValue->text(), QString("97"));
        QCOMPARE(LitBars(f), 97);
        ClickBar(f, 32);
        QCOMPARE(f.edValue->text(), QString("65"));
        QVERIFY(!f.Changes);
        // Between the bars there is nothing to click.
        QTest::mouseClick(f.imgDigit, Qt::LeftButton, {},
                          QPoint(280 - TVMForm::DigitLeft, 130 - TVMForm::DigitTop));
        // A click on a point between bars leaves the value as it was.
        QCOMPARE(f.edValue->text(), QString("65"));
    }

    void ValueBoxLightsTheBarsOrFallsBackToZero() {
        TVMForm& f = Open("'0=$'");
        f.edValue->setFocus();
        f.edValue->setText("255");
        QTest::keyClick(f.edValue, Qt::Key_Return);
        // Of 255 only the seven bits that have a bar can light, giving 127. Return in the value
        // box marks the form changed.
        QCOMPARE(LitBars(f), 127);
        QVERIFY(f.Changes);
        f.edValue->setText("128");
        QTest::keyClick(f.edValue, Qt::Key_Return);
        // Entry 128 is refused: the box, TheValue and the digit all drop back to 0.
        QCOMPARE(f.edValue->text(), QString("0"));
        QCOMPARE(f.TheValue, uint8_t{0});
        QCOMPARE(LitBars(f), 0); // the digit shows the code Add would use
    }

    void AddKnowsPairsAlreadyThere() {
        // The asker records every question in Asked and hands out the scripted answers in order. A
        // question with no scripted answer gets No, as ClearAndResetAskFirst relies on.
        ScriptedAsker asker;
        TVMForm& f = Open("'0=$,119=0,36=1'");
        f.TheValue = 36;
        f.edChar->setText("1");
        // An exact duplicate, 36=1, only informs. It selects the existing pair and leaves nothing
        // changed.
        QTest::mouseClick(f.btnAdd, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Kind, std::string("Inform"));
        QCOMPARE(asker.Asked[0].Text, std::string("That combination is already defined."));
        QCOMPARE(Selected(f), QString("36=1"));
        QVERIFY(!f.Changes);

        f.edChar->setText("7");
        asker.AnswerNo();
        // The same value with another character asks to replace. No leaves the text alone, and Yes
        // rewrites that pair in place rather than appending it.
        QTest::mouseClick(f.btnAdd, Qt::LeftButton);
        QCOMPARE(asker.Asked.back().Text,
                 std::string("Definition already exists for that value. Replace?"));
        QCOMPARE(asker.Asked.back().Caption, std::string("Definition Already Exists"));
        QCOMPARE(f.mVM->toPlainText(), QString("0=$,119=0,36=1"));
        asker.AnswerYes();
        QTest::mouseClick(f.btnAdd, Qt::LeftButton);
        QCOMPARE(f.mVM->toPlainText(), QString("0=$,119=0,36=7"));

        f.TheValue = 6;
        f.edChar->setText("1");
        QTest::mouseClick(f.btnAdd, Qt::LeftButton);
        // A value not yet present is appended at the end.
        QCOMPARE(f.mVM->toPlainText(), QString("0=$,119=0,36=7,6=1"));
        f.edChar->clear();
        f.TheValue = 9;
        // With the character box empty, Add adds nothing.
        QTest::mouseClick(f.btnAdd, Qt::LeftButton);
        QCOMPARE(f.mVM->toPlainText(), QString("0=$,119=0,36=7,6=1"));

        QTest::mouseClick(f.btnSave, Qt::LeftButton);
        // Save puts the quotes back and rebuilds the parsed maps. Output "7" at index 3 belongs to
        // the third pair, 36=7, so the maps count from 1.
        QCOMPARE(target_.OSMValidMapsDef, std::string("'0=$,119=0,36=7,6=1'"));
        QCOMPARE(target_.ValidCnt, uint8_t{4});
        QCOMPARE(target_.OSMValidMaps[3].Output, std::string("7"));
        QVERIFY(!f.Changes);
    }

    void AddStopsAtAHundredPairs() {
        ScriptedAsker asker;
        // Builds MaxPairs pairs, 0=a up to (MaxPairs-1)=a, all inside one pair of quotes.
        std::string def = "'0=a";
        for (int i = 1; i < MaxPairs; ++i)
            def += "," + std::to_string(i) + "=a";
        TVMForm& f = Open(def + "'");
        f.TheValue = 120;
        f.edChar->setText("b");
        // A full map refuses a new pair with a single message and does not add it.
        QTest::mouseClick(f.btnAdd, Qt::LeftButton);
        QCOMPARE(asker.Asked.size(), std::size_t{1});
        QCOMPARE(asker.Asked[0].Text, std::string("A valid map holds at most 100 pairs."));
        QVERIFY(!f.mVM->toPlainText().contains("120=b"));
        // The long list came in lines of at most 80, later lines starting with a comma.
        const QStringList lines = f.mVM->toPlainText().split('\n');
        // More than one line proves the long definition was wrapped at all.
        QVERIFY(lines.size() > 1);
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY(lines[i].size() <= 80);
            if (i > 0) QVERIFY(lines[i].startsWith(','));
        }
    }

    void ShowReadsThePairAtTheCaret() {
        TVMForm& f = Open("'0=$,97=7,36=1'");
        QTextCursor c = f.mVM->textCursor();
        // Position 6 of "0=$,97=7,36=1" falls inside "97=7", which begins at position 4.
        c.setPosition(6);
        f.mVM->setTextCursor(c);
        QTest::mouseClick(f.btnShow, Qt::LeftButton);
        QCOMPARE(Selected(f), QString("97=7"));
        QCOMPARE(f.edValue->text(), QString("97"));
        QCOMPARE(f.edChar->text(), QString("7"));
        // Show selects the whole pair around the caret and loads both boxes. The digit lights 97 =
        // 1 + 32 + 64.
        QCOMPARE(LitBars(f), 97);
    }

    void QuestionsBeforeLosingChanges() {
        ScriptedAsker asker;
        TVMForm& f = Open("'0=$,36=1'");
        f.TheValue = 6;
        f.edChar->setText("1");
        QTest::mouseClick(f.btnAdd, Qt::LeftButton);

        asker.AnswerNo();
        // Clear's question is spelled "Lose Any changes?", with a capital A; Reset's, checked
        // below, has a small a. Answering No keeps the appended 6=1.
        QTest::mouseClick(f.btnClear, Qt::LeftButton);
        QCOMPARE(asker.Asked.back().Text, std::string("Lose Any changes?"));
        QCOMPARE(asker.Asked.back().Caption, std::string("Changes?"));
        QCOMPARE(f.mVM->toPlainText(), QString("0=$,36=1,6=1"));

        asker.AnswerYes();
        // Reset answered Yes goes back to the definition the editor was opened on, dropping 6=1.
        QTest::mouseClick(f.btnReset, Qt::LeftButton);
        QCOMPARE(asker.Asked.back().Text, std::string("Lose any changes?"));
        QCOMPARE(f.mVM->toPlainText(), QString("0=$,36=1"));
        QTest::mouseClick(f.btnSave, Qt::LeftButton);
        QCOMPARE(target_.OSMValidMapsDef, std::string("'0=$,36=1'"));

        QTest::mouseClick(f.btnClear, Qt::LeftButton); // nothing unsaved: no question
        // The last recorded question is still Reset's, which shows that Clear asked nothing.
        QCOMPARE(asker.Asked.back().Text, std::string("Lose any changes?"));
        QTest::mouseClick(f.btnSave, Qt::LeftButton);
        // Clear leaves the single pair 0=$, not an empty definition.
        QCOMPARE(target_.OSMValidMapsDef, std::string("'0=$'"));

        QTest::keyClicks(f.mVM, ",8=x");
        QVERIFY(f.Changes); // typing is a change
        asker.AnswerNo();
        // Back answered No keeps the editor open.
        QTest::mouseClick(f.btnBack, Qt::LeftButton);
        QCOMPARE(asker.Asked.back().Text, std::string("Lose your changes?"));
        QCOMPARE(asker.Asked.back().Caption, std::string("Pending Changes"));
        QVERIFY(f.isVisible());
        QTest::mouseClick(f.btnSave, Qt::LeftButton);
        QVERIFY(target_.OSMValidMapsDef.find("8=x") != std::string::npos);
        // Once the typed pair is saved, Back closes without needing an answer.
        QTest::mouseClick(f.btnBack, Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }

    void OpenedFromAnotherWindowSavesIntoItsCopy() {
        OSMCharacterType ch;
        ch.OSMValidMapsDef = "'125=0'";
        // The singleShot runs once EditValidMap's modal loop is running, and works on the global
        // VMForm. A failing QVERIFY in it only leaves the lambda.
        QTimer::singleShot(0, [] {
            QVERIFY(VMForm->isVisible());
            QCOMPARE(VMForm->Label2->text(), QString("for character #3"));
            VMForm->TheValue = 96;
            VMForm->edChar->setText("1");
            QTest::mouseClick(VMForm->btnAdd, Qt::LeftButton);
            QTest::mouseClick(VMForm->btnSave, Qt::LeftButton);
            QTest::mouseClick(VMForm->btnBack, Qt::LeftButton);
        });
        // Opens the editor modally on a copy of ch for character number 3. The result is written
        // back into ch only when Save is clicked before Back.
        EditValidMap(ch, 3);
        QCOMPARE(ch.OSMValidMapsDef, std::string("'125=0,96=1'"));
        QCOMPARE(ch.ValidCnt, uint8_t{2});
        // The global form is deleted and set to null.
        delete VMForm;
        VMForm = nullptr;
    }
};

QTEST_MAIN(TestVMEdit)
#include "test_vmedit.moc"
