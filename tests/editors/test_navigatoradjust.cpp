// The navigator's Adjust buttons and "Segments Properties": each fills its window's copy from the
// navigator's, hands over the selection, the source tag and the box, and marks the navigator
// changed; an automatic character is laid out afresh where its window says.
#include "editors/boundingbox.h"
#include "editors/forms/charpositioner.h"
#include "editors/forms/globalpositioner.h"
#include "editors/forms/gsettings2.h"
#include "editors/forms/segedit2.h"
#include "editors/forms/vpos.h"
#include "editors/navigatorcopy.h"
#include "model/zqmutils.h"
#include "navigatordemo.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Clicks the navigator's button and runs `inside` while the window it opened is shown.
void OpenFrom(QPushButton* button, const std::function<void(QWidget*)>& inside) {
    // The zero-delay timer fires inside the modal window's own event loop once the click has
    // opened it, so the check sees that window as active.
    QTimer::singleShot(0, [inside] {
        QWidget* shown = QApplication::activeModalWidget();
        QVERIFY(shown);
        inside(shown);
        // done(0) closes a dialog that is still open so that mouseClick returns; a window already
        // left by Back is skipped.
        if (auto* d = qobject_cast<QDialog*>(shown); d && d->isVisible()) d->done(0);
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class NavigatorAdjustTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Clearing Initialized makes GInit build afresh from the demo tree.
        Navigator::Initialized = false;
        FillNavigatorWithDemo();
        form_ = std::make_unique<TGSF2>();
        form_->GInit();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Cleared after opening so that each test sees only what its button sets.
        Navigator::Changes = false;
    }
    void cleanup() { form_.reset(); }

    void globalAdjusterGetsTheWholeCopyAndItsBox() {
        // The box is computed before the click and compared with the one that the window receives.
        const BoundingBox box = GlobalBoundingBox(Navigator::ORoot);
        OpenFrom(form_->btnGAdj, [box](QWidget* shown) {
            QCOMPARE(shown->objectName(), QString("GPositioner"));
            const TGPositioner* g = GPositioner;
            QCOMPARE(g->Source, std::string("GS2"));
            QCOMPARE(g->Limits, box);
            QCOMPARE(g->ORoot.OSMLocations[1].ValuesCnt, uint8_t(5));
        });
        QVERIFY(Navigator::Changes);
    }

    void valueAdjusterGetsTheSelectedValuesLocation() {
        form_->cbVal->setCurrentIndex(2);
        // The activated signal is invoked as a user pick would send it; index 2 selects value 3.
        QMetaObject::invokeMethod(form_->cbVal, "activated", Q_ARG(int, 2));
        QCOMPARE(int(Navigator::ThisVal), 3);
        Navigator::Changes = false;
        OpenFrom(form_->btnVAdj, [](QWidget* shown) {
            QCOMPARE(shown->objectName(), QString("VPosForm"));
            QCOMPARE(int(VPosForm->ThisLoc), 1);
            QCOMPARE(int(VPosForm->ThisVal), 3);
            QCOMPARE(VPosForm->Source, std::string("GS2"));
            QCOMPARE(VPosForm->Limits.XMin,
                     ValueBoundingBox(Navigator::ORoot.OSMLocations[1]).XMin);
        });
        QVERIFY(Navigator::Changes);
    }

    void characterAdjusterLaysOutItsOwnCopyOnly() {
        // SegCnt is zeroed; the adjuster's copy comes back with 7 while the navigator's stays 0.
        NavChar(1, 1).SegCnt = 0; // laid out afresh in the adjuster's copy, not here
        OpenFrom(form_->btnCAdj, [](QWidget* shown) {
            QCOMPARE(shown->objectName(), QString("CPositioner"));
            const TCPositioner* c = CPositioner;
            QCOMPARE(c->OOValue.OSMChars[1].SegCnt, uint8_t(7));
            QCOMPARE(c->TrackBarW->value(), 37);
            QVERIFY(!c->Changes);
            QCOMPARE(c->Source, std::string("GS2"));
            QCOMPARE(c->MinX, CharacterBoundingBox(c->OOValue.OSMChars[1]).XMin);
        });
        QCOMPARE(NavChar(1, 1).SegCnt, uint8_t(0));
        QVERIFY(Navigator::Changes);
    }

    void segmentsManagerLaysTheCharacterOutInTheNavigatorsCopy() {
        // Unlike the character adjuster, the segments window lays the character out in the
        // navigator's copy, so its SegCnt becomes 7.
        NavChar(1, 1).SegCnt = 0;
        NavChar(1, 1).Thresh = 80;
        OpenFrom(form_->btnSProp, [](QWidget* shown) {
            QCOMPARE(shown->objectName(), QString("SEForm"));
            QCOMPARE(SEForm->Label2->text(), QString("for Char #1"));
            QCOMPARE(SEForm->Label3->text(), QString("Char Thresh: 80"));
            QCOMPARE(SEForm->Label4->text(), QString("SegCnt: 7"));
            QCOMPARE(SEForm->Label5->text(), QString("Segment Editor for Segment #1"));
            QTest::mouseClick(SEForm->btnBack, Qt::LeftButton);
        });
        QCOMPARE(NavChar(1, 1).SegCnt, uint8_t(7)); // even though the window was left by Back
        QVERIFY(Navigator::Changes);
    }

private:
    std::unique_ptr<TGSF2> form_;
};

// A custom main lets the windows held in globals be deleted after every test has run, followed by
// the navigator's tree.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    NavigatorAdjustTest test;
    const int rc = QTest::qExec(&test, argc, argv);
    delete GPositioner;
    delete VPosForm;
    delete CPositioner;
    delete SEForm;
    ReleaseOSMRoot(Navigator::ORoot);
    return rc;
}
#include "test_navigatoradjust.moc"
