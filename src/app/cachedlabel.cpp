#include "app/cachedlabel.h"

#include <QPainter>

CachedLabel::CachedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // The kept pictures carry the window's background: nothing under the label is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CachedLabel::Look CachedLabel::Current() const {
    return Look{text(),       size(),      palette().cacheKey(),
                font().key(), isEnabled(), devicePixelRatioF()};
}

QPixmap CachedLabel::Draw() {
    // A twin that is never shown draws the text as this label would, over the background the
    // label stands on (it takes the window's palette).
    if (!twin_) twin_ = std::make_unique<QLabel>();
    QLabel& twin = *twin_;
    twin.setText(text());
    twin.setFont(font());
    twin.setPalette(palette());
    twin.setAlignment(alignment());
    twin.setFrameStyle(frameStyle());
    twin.setLineWidth(lineWidth());
    twin.setMargin(margin());
    twin.setIndent(indent());
    twin.setContentsMargins(contentsMargins());
    twin.setWordWrap(wordWrap());
    twin.setTextFormat(textFormat());
    twin.setForegroundRole(foregroundRole());
    twin.setBackgroundRole(backgroundRole());
    twin.setLayoutDirection(layoutDirection());
    twin.setEnabled(isEnabled());
    twin.resize(size());

    const qreal ratio = devicePixelRatioF();
    QPixmap picture(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    twin.render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return picture;
}

void CachedLabel::paintEvent(QPaintEvent*) {
    const Look look = Current();
    Shown* shown = nullptr;
    for (Shown& s : kept_)
        if (!s.picture.isNull() && s.look == look) shown = &s;
    if (!shown) {
        shown = &kept_[next_];
        next_ = (next_ + 1) % kept_.size();
        *shown = Shown{look, Draw()};
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, shown->picture);
}
