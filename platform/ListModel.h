// CListModel: the cells of a report list, each a text or a value formatted only when it is shown
// or read.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

/// Formats a cell's stored value into its text: the number and a code (a slot, a handling, ...).
using CellFormat = std::string (*)(double number, std::int32_t code);

/// A cell kept as the value it shows and formatted only when it is drawn or read.
struct CCellValue {
    CellFormat format = nullptr;
    double number = 0.0;
    std::int32_t code = 0;
};

/// The cells of a report list: rows of cells, one per column, each a text or a stored value.
class CListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void AddColumn(int position, const QString& title);
    /// Removes the column at the position with its cells; false when there is none.
    bool RemoveColumn(int position);
    /// Between BeginBatch and EndBatch rows change without a notification each; EndBatch tells
    /// the views once that everything may have changed. Batches nest.
    void BeginBatch();
    void EndBatch();
    void Clear();
    int AppendRow(const QString& firstCell);
    int AppendRow(const CCellValue& firstCell);
    bool SetCell(int row, int column, const QString& text);
    bool SetCell(int row, int column, const CCellValue& value);
    QString Cell(int row, int column) const;
    QString Title(int column) const { return m_titles.value(column); }

private:
    struct CCell {
        QString text;
        CCellValue value;  // formatted when its format is set, else the text is the cell
    };
    int AppendRow(CCell firstCell);
    bool SetCell(int row, int column, CCell cell);
    void Changed(int row, int column);

    QStringList m_titles;
    std::vector<CCell> m_cells;  // row by row, m_titles.size() cells each
    int m_rows = 0;
    int m_batchDepth = 0;
};
