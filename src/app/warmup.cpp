#include "app/warmup.h"

#include "app/unit1.h"
#include "model/jpegio.h"
#include "model/zqodata.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSet>

void WarmUpForPictures(TMainForm& form) {
    // The camera's pictures fill the picture box.
    const int width = form.Image1->width();
    const int height = form.Image1->height();
    ReservePictureMemory(width, height, {&Img, &Jpg});
    form.Image1->Reserve(width, height);

    // Each font's glyphs are drawn from its outlines the first time they are shown, and kept from
    // then on, one for each quarter-pixel position a glyph is drawn at. Every label's font takes
    // the letters once and the figures of the readings, counters and clock, which move along
    // the line as the numbers change, at every quarter; the status line takes its texts as the
    // cycle shows them.
    QString letters;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        letters += QChar(c);
    const QString figures = QStringLiteral("0123456789 .-:@%\u00B0");
    // The window draws into an image of this form; drawn whole, every glyph is rasterised.
    QImage scratch(1024, 32, QImage::Format_RGB32);
    QPainter painter(&scratch);
    QSet<QString> drawn;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        const QFont& font = label->font();
        if (drawn.contains(font.key())) continue;
        drawn.insert(font.key());
        painter.setFont(font);
        painter.drawText(QPoint(0, 24), letters);
        for (int quarter = 1; quarter < 4; ++quarter)
            painter.drawText(QPointF(quarter / 4.0, 24), figures);
    }
    painter.setFont(form.LblStatus->font());
    for (const char* text : {StatusChecking, StatusFound, StatusExtracting})
        painter.drawText(QPoint(0, 24), QString::fromUtf8(text));
}
