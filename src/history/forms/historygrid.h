#pragma once
// The history window's grid: the texts of the working copy's readings as the last refresh left
// them, each cell coloured at painting time by how its stored text compares with the live
// history. Coloured cells keep their colours in the selected row, which an outline marks instead.
#include <QAbstractTableModel>
#include <QFont>
#include <QStyledItemDelegate>

#include <array>
#include <vector>

struct OSMHistoryBuffType;

class HistoryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HistoryGridModel(QObject* parent = nullptr);

    // The rows and their texts from working copy H (no rows for an empty one).
    void Refill(const OSMHistoryBuffType& H);
    // The font of the grid's cells, made bold where a cell's colours say so.
    void SetCellFont(const QFont& font) { font_ = font; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::array<QString, 12>> texts_;
    QFont font_;
};

class HistoryGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
