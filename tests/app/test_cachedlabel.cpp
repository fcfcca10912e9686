// The status line and the clock draw from kept pictures of their texts: whatever changes (the
// text, back to one shown before, the colour Hold gives, the font, the size, the enabled state),
// the window must show exactly what a plain label shows in its place.
#include "app/cachedlabel.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QtTest>

#include <functional>

class CachedLabelTest : public QObject {
    Q_OBJECT

private slots:
    void ShowsWhatAPlainLabelShows() {
        QWidget window;
        window.resize(420, 80);
        QLabel plain("Status: Idle", &window);
        CachedLabel cached("Status: Idle", &window);
        plain.setGeometry(4, 4, 350, 20);
        cached.setGeometry(4, 40, 350, 20);
        // Both labels start bold, so that the later "a plain font" step is a real change of font
        // for both.
        for (QLabel* l : {static_cast<QLabel*>(&plain), static_cast<QLabel*>(&cached)}) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Each change goes to both labels, so the plain label always shows what the cached one
        // should show in the same state.
        const auto both = [&](const std::function<void(QLabel&)>& change) {
            change(plain);
            change(cached);
        };
        const auto text = [](const char* t) { return [t](QLabel& l) { l.setText(t); }; };
        const auto colour = [](const QColor& c) {
            return [c](QLabel& l) {
                QPalette p = l.palette();
                p.setColor(QPalette::WindowText, c);
                l.setPalette(p);
            };
        };
        struct Step {
            const char* what;
            std::function<void(QLabel&)> change;
        };
        // The steps run in order on the same two labels, and each builds on what the ones before
        // left. For example, "released" checks the return to black only because "Hold colours it"
        // turned the text red first. Reordering the steps changes what is tested.
        const Step steps[] = {
            {"as made", [](QLabel&) {}},
            {"the cycle looks for a picture", text("Status:  Checking...")},
            {"back to the text before", text("Status: Idle")},
            {"Hold colours it", colour(Qt::red)},
            {"held, looking again", text("Status:  Checking...")},
            {"released", colour(Qt::black)},
            {"a text never shown", text("Status: Set aside a.jpg: not a readable picture")},
            {"more texts than are kept", text("Status:  Found JPG Image...")},
            {"and more", text("Status:  Extracting Data...")},
            {"and more still", text("Status: Hold")},
            {"the first text again", text("Status: Idle")},
            {"a plain font", [](QLabel& l) { l.setFont(QFont(l.font().family(), 9)); }},
            {"narrower", [](QLabel& l) { l.resize(120, 20); }},
            {"disabled", [](QLabel& l) { l.setEnabled(false); }},
            {"empty", text("")},
        };
        for (const Step& s : steps) {
            both(s.change);
            const QImage shown = window.grab().toImage();
            // This takes the plain label's current size, not a fixed one, because the "narrower"
            // step shrinks both labels from 350x20 to 120x20. Both compared areas then shrink with
            // them.
            const QRect place(QPoint(0, 0), plain.size());
            const QImage expected = shown.copy(place.translated(plain.pos()));
            const QImage actual = shown.copy(place.translated(cached.pos()));
            // The check stops at the first step whose pixels differ and reports that step's
            // description.
            QVERIFY2(actual == expected, s.what);
        }
    }
};

// This builds the application object that the widgets, window.show() and grab() need.
QTEST_MAIN(CachedLabelTest)
#include "test_cachedlabel.moc"
