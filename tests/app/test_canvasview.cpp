// The picture box takes the canvas into the screen's form in steps of several pixels at a time:
// every pixel must come out as the canvas holds it, at any width (rows that end inside a step,
// the last pixel of the buffer), whole and for boxes drawn since.
#include "app/canvasview.h"
#include "app/shownpicture.h"
#include "model/picture.h"

#include <QColor>
#include <QtTest>

#include <random>

namespace {

Picture Noise(int width, int height, unsigned seed) {
    Picture p;
    p.Width = width;
    p.Height = height;
    p.RGB.resize(static_cast<std::size_t>(width) * height * 3);
    // Exactly as large as the pixels: a read past the end shows under the address checker.
    p.RGB.shrink_to_fit();
    std::mt19937 random(seed);
    for (uint8_t& b : p.RGB)
        b = static_cast<uint8_t>(random());
    return p;
}

} // namespace

class CanvasViewTest : public QObject {
    Q_OBJECT

private slots:
    void TakesEveryPixelWhole_data() {
        QTest::addColumn<int>("width");
        for (int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 17, 18, 19, 20, 25, 26, 640})
            QTest::newRow(qPrintable(QString("%1 wide").arg(width))) << width;
    }
    void TakesEveryPixelWhole() {
        QFETCH(int, width);
        CanvasView view;
        Picture canvas = Noise(width, 3, static_cast<unsigned>(width));
        view.ShowWhole(canvas);
        const QString wrong = FirstWrongPixel(canvas, view.Shown());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void TakesTheBoxesDrawnSince() {
        CanvasView view;
        Picture canvas = Noise(23, 9, 1);
        view.ShowWhole(canvas);
        const Picture redrawn = Noise(23, 9, 2);
        struct Row {
            const char* what;
            PixelBox box;
        };
        const Row rows[] = {
            {"one pixel", {5, 1, 5, 1}},
            {"a box inside", {2, 2, 10, 4}},
            {"up to the right edge", {16, 3, 22, 5}},
            {"the last pixel of the buffer", {17, 8, 22, 8}},
            {"a whole row", {0, 6, 22, 6}},
        };
        for (const Row& r : rows) {
            for (int y = r.box.Y1; y <= r.box.Y2; ++y)
                for (int x = r.box.X1; x <= r.box.X2; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const std::size_t at = (static_cast<std::size_t>(y) * 23 + x) * 3 + c;
                        canvas.RGB[at] = redrawn.RGB[at];
                    }
            canvas.Drawn.push_back(r.box);
            view.ShowDrawn(canvas);
            const QString wrong = FirstWrongPixel(canvas, view.Shown());
            QVERIFY2(wrong.isEmpty(), qPrintable(QString(r.what) + ": " + wrong));
        }
    }

    // A new picture is copied into the canvas and shown in one pass when the canvas and the
    // display are of its size already; otherwise in two steps. Either way the canvas holds the
    // picture and the box shows the canvas, and what is drawn on the canvas afterwards shows
    // from there.
    void TakesACopyOfANewPicture() {
        struct Row {
            const char* what;
            int width, height; // of the picture shown before, if any
        };
        const Row rows[] = {
            {"the first picture", 0, 0},
            {"after one of its size", 21, 7},
            {"after a smaller one", 9, 4},
            {"after a larger one", 40, 30},
            {"after one as many pixels turned", 7, 21},
        };
        for (const Row& r : rows) {
            CanvasView view;
            Picture canvas;
            if (r.width > 0) {
                canvas = Noise(r.width, r.height, 3);
                view.ShowWhole(canvas);
            }
            canvas.Drawn.push_back(PixelBox{0, 0, 1, 1});
            const Picture picture = Noise(21, 7, 4);
            view.ShowCopy(picture, canvas);
            QVERIFY2(canvas.Width == 21 && canvas.Height == 7 && canvas.RGB == picture.RGB, r.what);
            QVERIFY2(canvas.Drawn.empty(), r.what);
            QString wrong = FirstWrongPixel(canvas, view.Shown());
            QVERIFY2(wrong.isEmpty(), qPrintable(QString(r.what) + ": " + wrong));

            DrawRectangle(canvas, 3, 2, 12, 6, Rgb{255, 0, 0}, 2, Rgb{0, 0, 255});
            SetPixel(canvas, 20, 6, Rgb{0, 255, 0});
            view.ShowDrawn(canvas);
            wrong = FirstWrongPixel(canvas, view.Shown());
            QVERIFY2(wrong.isEmpty(), qPrintable(QString(r.what) + ", drawn on: " + wrong));
        }
    }

    // A new picture of the shown size is taken into the display image when it is next needed:
    // a paint that comes before any box is drawn (a picture that is not scanned, a scan that
    // fails) must show the new picture, not the one before, and boxes drawn after that paint
    // must still show.
    void PaintsANewPictureBeforeAnythingIsDrawnOnIt() {
        CanvasView view;
        view.resize(21, 7);
        Picture canvas = Noise(21, 7, 5);
        view.ShowWhole(canvas);
        const Picture picture = Noise(21, 7, 6);
        view.ShowCopy(picture, canvas);
        QImage painted = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QString wrong = FirstWrongPixel(picture, painted);
        QVERIFY2(wrong.isEmpty(), qPrintable("painted: " + wrong));

        DrawRectangle(canvas, 3, 2, 12, 6, Rgb{255, 0, 0}, 2, Rgb{0, 0, 255});
        view.ShowDrawn(canvas);
        painted = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        wrong = FirstWrongPixel(canvas, painted);
        QVERIFY2(wrong.isEmpty(), qPrintable("drawn on after the paint: " + wrong));
    }
};

QTEST_MAIN(CanvasViewTest)
#include "test_canvasview.moc"
