#pragma once
// A label that keeps the picture of the last few texts it showed. The status line and the
// clock go back and forth between a handful of texts all day ("Checking", the status before it,
// the minute): laying out and drawing the letters again for each of them is most of what an idle
// tick costs, where a kept picture is only copied.
#include <QLabel>
#include <QPixmap>

#include <array>
#include <memory>

// No Q_OBJECT: to the rest of the program (and to the window's tests) it stays a QLabel.
class CachedLabel : public QLabel {
public:
    CachedLabel(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // All that the picture of a text depends on.
    struct Look {
        QString text;
        QSize size;
        qint64 palette = 0;
        QString font;
        bool enabled = true;
        qreal ratio = 0;
        friend bool operator==(const Look&, const Look&) = default;
    };
    struct Shown {
        Look look;
        QPixmap picture; // null: a place not taken yet
    };
    Look Current() const;
    QPixmap Draw();

    std::array<Shown, 4> kept_;
    std::size_t next_ = 0;         // the oldest, taken by the next new text
    std::unique_ptr<QLabel> twin_; // never shown: draws the texts
};
