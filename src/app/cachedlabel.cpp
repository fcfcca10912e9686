#include "app/cachedlabel.h"

#include <QPainter>

CachedLabel::CachedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // The kept pictures carry the window's background: nothing under the label is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CachedLabel::Matches(const Shown& s) const {
    return !s.picture.isNull() && s.text == text() && s.size == size() &&
           s.palette == palette().cacheKey() && s.font == font().key() &&
           s.enabled == isEnabled() && s.ratio == devicePixelRatioF();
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
    Shown* shown = nullptr;
    for (Shown& s : kept_)
        if (Matches(s)) shown = &s;
    if (!shown) {
        shown = &kept_[next_];
        next_ = (next_ + 1) % kept_.size();
        *shown = Shown{text(),       size(),      palette().cacheKey(),
                       font().key(), isEnabled(), devicePixelRatioF(),
                       Draw()};
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, shown->picture);
}
