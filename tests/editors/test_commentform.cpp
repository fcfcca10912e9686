// The comment editor as the user meets it: the caption and text it shows, Save and Back, the
// Return key, and Esc or the frame leaving like Back.
#include "editors/forms/commentform.h"
#include "windowdriver.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Acts on the editor once it is up, from inside its modal loop.
void WhenEditorShown(std::function<void(TCForm&)> act) {
    WhenShown([] { return static_cast<QWidget*>(CForm); }, [act] { act(*CForm); });
}

} // namespace

class CommentFormTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        delete CForm;
        CForm = nullptr;
    }

    void showsTheCommentAndSaveStoresTheMemo() {
        std::string comment = "#first\n#second\n";
        QString caption, memo;
        WhenEditorShown([&](TCForm& f) {
            caption = f.lFieldName->text();
            memo = f.mFieldVal->toPlainText();
            f.mFieldVal->setFocus();
            f.mFieldVal->moveCursor(QTextCursor::End);
            QTest::keyClick(f.mFieldVal, Qt::Key_Return); // adds no line
            QTest::keyClicks(f.mFieldVal, "third");
            QTest::mouseClick(f.btnSave, Qt::LeftButton);
        });
        QVERIFY(EditComment("Global>Save Good", comment));
        QCOMPARE(caption, QString("Global>Save Good"));
        QCOMPARE(memo, QString("first\n#second\n"));
        QCOMPARE(comment, std::string("#first\n#second\nthird"));
        QVERIFY(Saved);
        QCOMPARE(CForm->objectName(), QString("CForm"));
        QCOMPARE(CForm->windowTitle(), QString("Comment Editor"));
    }

    void backEscAndTheFrameLeaveTheCommentAsItWas_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Back") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("frame") << 2;
    }
    void backEscAndTheFrameLeaveTheCommentAsItWas() {
        QFETCH(int, how);
        std::string comment = "#kept";
        WhenEditorShown([how](TCForm& f) {
            f.mFieldVal->setPlainText("changed");
            if (how == 0) QTest::mouseClick(f.btnBack, Qt::LeftButton);
            if (how == 1) QTest::keyClick(&f, Qt::Key_Escape);
            if (how == 2) f.close();
        });
        QVERIFY(!EditComment("Location:NameComments", comment));
        QCOMPARE(comment, std::string("#kept"));
        QVERIFY(!Saved);
    }
};

QTEST_MAIN(CommentFormTest)
#include "test_commentform.moc"
