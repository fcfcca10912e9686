/*
 * Keeps the history grid's texts in a table that Refill fills, and computes each cell's colours on
 * demand in data through LookOf. LookOf reads the shared working copy and ThisLoc's live buffer at
 * that moment. The delegate clears the selected state for any cell with a background so that those
 * colours are painted. It then draws a highlight-coloured line above and below such a cell to mark
 * the selection.
 */
#include "history/forms/historygrid.h"

#include "history/gridtext.h"
#include "history/historycopy.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>

namespace {

struct CellLook {
    QColor Brush, Font;
    bool Bold;
};

// The colours of a cell of the grid's row Row (1-based) and column Col; false for rows past the
// working copy's readings, which keep the grid's defaults.
bool LookOf(int Row, int Col, CellLook& look) {
    const OSMHistoryBuffType* work = History::OHist.get();
    // Row counts from 1, and rows past the working copy's readings get no colours.
    if (!work || Row < 1 || Row > ReadingCount(*work)) return false;
    const QColor yellow(255, 255, 0), black(0, 0, 0);
    // The time column is yellow bold on green. A weather cell that differs from the live history
    // is black bold on yellow, and any other cell is yellow on black.
    if (Col == 0)
        look = {QColor(0, 127, 0), yellow, true};
    else if (CellDiffers(*work, LiveBuffer(History::ThisLoc), Row, Col))
        look = {yellow, black, true};
    else
        look = {black, yellow, false};
    return true;
}

} // namespace

HistoryGridModel::HistoryGridModel(QObject* parent) : QAbstractTableModel(parent) {
    texts_.resize(MaxReadings); // a fresh window's empty rows
}

void HistoryGridModel::Refill(const OSMHistoryBuffType& H) {
    beginResetModel();
    // The rows are replaced wholesale inside the reset, so the view loses its current index, which
    // RefreshView reads beforehand.
    texts_.assign(static_cast<std::size_t>(ReadingCount(H)), {});
    for (int n = 1; n <= ReadingCount(H); ++n)
        for (int c = 0; c < HistoryGridColumns; ++c)
            texts_[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(c)] =
                QString::fromStdString(GridCellText(H, H.Readings[n], c));
    endResetModel();
}

int HistoryGridModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent has no rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

int HistoryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : HistoryGridColumns;
}

QVariant HistoryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The display text comes from the stored table, while the colours are worked out afresh on
    // each call.
    if (role == Qt::DisplayRole)
        return texts_[static_cast<std::size_t>(index.row())]
                     [static_cast<std::size_t>(index.column())];
    CellLook look;
    if (!LookOf(index.row() + 1, index.column(), look)) return {};
    switch (role) {
    case Qt::BackgroundRole:
        return QBrush(look.Brush);
    case Qt::ForegroundRole:
        return QBrush(look.Font);
    case Qt::FontRole: {
        // The bold and regular cells both start from the font given to SetCellFont.
        QFont f = font_;
        f.setBold(look.Bold);
        return f;
    }
    default:
        return {};
    }
}

QVariant HistoryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    // Section 0 is the time, and sections 1 onwards map to WeatherColumns entry section - 1.
    if (section == 0) return QString(DateTimeTitle);
    if (section < 1 || section >= HistoryGridColumns) return {};
    return QString(WeatherColumns()[static_cast<std::size_t>(section - 1)].Title);
}

void HistoryGridDelegate::initStyleOption(QStyleOptionViewItem* option,
                                          const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The cell's own colours show in the selected row too, as in an unselected one.
    if (index.data(Qt::BackgroundRole).isValid()) option->state &= ~QStyle::State_Selected;
}

void HistoryGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    // Cells without a background role keep the normal selection painting and get no lines.
    if ((option.state & QStyle::State_Selected) && index.data(Qt::BackgroundRole).isValid()) {
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->drawLine(option.rect.topLeft(), option.rect.topRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
}
