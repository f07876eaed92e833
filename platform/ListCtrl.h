// CListCtrl: a report list of text cells with centred column titles, grid lines and row selection.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <vector>

/// The cells of a report list: rows of texts, one per column.
class CListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void AddColumn(int position, const QString& title);
    /// Between BeginBatch and EndBatch rows change without a notification each; EndBatch tells
    /// the views once that everything may have changed. Batches nest.
    void BeginBatch();
    void EndBatch();
    void Clear();
    int AppendRow(const QString& firstCell);
    bool SetCell(int row, int column, const QString& text);
    QString Cell(int row, int column) const;

private:
    QStringList m_titles;
    std::vector<QStringList> m_rows;
    int m_batchDepth = 0;
};

class CListCtrl : public QTableView {
    Q_OBJECT
public:
    /// Extended styles of a report list.
    enum ExtendedStyle : unsigned { LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20 };

    explicit CListCtrl(QWidget* parent = nullptr);

    /// Inserts a column with a centred title and a width in pixels; returns its position.
    int InsertColumn(int position, const QString& title, int width);
    bool DeleteAllItems();
    /// Inserts a row whose first cell is the text; rows are appended, and the new row's index is
    /// returned.
    int InsertItem(int row, const QString& text);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    int GetItemCount() const;
    int GetColumnCount() const;

    /// False: rows may change many times without the list being laid out or drawn; true: the
    /// list is brought up to date once and drawn again.
    void SetRedraw(bool redraw);

    unsigned GetExtendedStyle() const { return m_extendedStyle; }
    void SetExtendedStyle(unsigned style);

protected:
    /// Rows are as tall as a line of the list's font, also once it takes its dialog's font.
    void changeEvent(QEvent* event) override;

private:
    CListModel m_model;
    unsigned m_extendedStyle = 0;
    bool m_redraw = true;
};
