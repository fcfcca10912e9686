// The status line cuts a long text at the window's edge; the whole text can then be read as the
// line's tooltip, as the user sees it when resting the pointer on the line.
#include "app/appfixture.h"

#include <QHelpEvent>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

namespace {
QString PlainTip(const QLabel* label) {
    return QTextDocumentFragment::fromHtml(label->toolTip()).toPlainText();
}
} // namespace

class StatusTipTest : public QObject, public MainWindowFixture {
    Q_OBJECT

private slots:
    void init() { StartWork(); }
    void cleanup() {
        QToolTip::hideText();
        EndWork();
    }

    void aCutTextIsWholeInTheTooltipAndAShortOneHasNone() {
        OpenWindow();
        QLabel* status = form_->LblStatus;
        const std::string reason =
            "Status: Save waits: history.txt could not be read at the start: make it readable "
            "and Reload; the lines of location <Airport> & Beach wait in dalmir.waiting";
        const struct {
            const char* What;
            std::string Text;
            bool Cut;
        } steps[] = {
            {"as the window opens", "Status: Idle", false},
            {"a reason longer than the line", reason, true},
            {"the cycle looks for a picture", "Status:  Checking...", false},
            {"the reason again", reason, true},
            {"held", "Status: Hold", false},
        };
        for (const auto& s : steps) {
            form_->SetStatusText(s.Text);
            const QString text = QString::fromStdString(s.Text);
            QCOMPARE(status->text(), text);
            const bool cut =
                status->fontMetrics().horizontalAdvance(text) > status->contentsRect().width();
            QVERIFY2(cut == s.Cut, s.What); // the fixture's texts are as long as they mean to be
            QCOMPARE(PlainTip(status), s.Cut ? text : QString());
        }

        // Resting the pointer on the line shows the whole text.
        form_->SetStatusText(reason);
        const QPoint at(10, status->height() / 2);
        QHelpEvent help(QEvent::ToolTip, at, status->mapToGlobal(at));
        QCoreApplication::sendEvent(status, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(),
                 QString::fromStdString(reason));
    }
};

QTEST_MAIN(StatusTipTest)
#include "test_statustip.moc"
