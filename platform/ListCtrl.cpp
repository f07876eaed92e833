// Report list over a table view and a plain model of text cells.
#include "ListCtrl.h"

#include <QEvent>
#include <QHeaderView>

int CListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant CListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // The first column is drawn left-aligned whatever its format asks; the others centred.
        return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant CListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_titles.at(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void CListModel::AddColumn(int position, const QString& title)
{
    position = qBound(0, position, static_cast<int>(m_titles.size()));
    beginInsertColumns({}, position, position);
    m_titles.insert(position, title);
    for (QStringList& row : m_rows)
        row.insert(qMin(position, static_cast<int>(row.size())), QString());
    endInsertColumns();
}

void CListModel::BeginBatch()
{
    if (m_batchDepth++ == 0)
        beginResetModel();
}

void CListModel::EndBatch()
{
    if (m_batchDepth > 0 && --m_batchDepth == 0)
        endResetModel();
}

void CListModel::Clear()
{
    if (m_rows.empty())
        return;
    if (m_batchDepth > 0) {
        m_rows.clear();
        return;
    }
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int CListModel::AppendRow(const QString& firstCell)
{
    const int row = static_cast<int>(m_rows.size());
    const bool notify = m_batchDepth == 0;
    if (notify)
        beginInsertRows({}, row, row);
    QStringList cells;
    cells.reserve(m_titles.size());
    cells.append(firstCell);
    for (qsizetype c = 1; c < m_titles.size(); ++c)
        cells.append(QString());
    m_rows.push_back(std::move(cells));
    if (notify)
        endInsertRows();
    return row;
}

bool CListModel::SetCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    m_rows[row][column] = text;
    if (m_batchDepth == 0) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
    return true;
}

QString CListModel::Cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return m_rows[row].value(column);
}

CListCtrl::CListCtrl(QWidget* parent) : QTableView(parent), m_model(this)
{
    setModel(&m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    setFocusPolicy(Qt::StrongFocus);
}

int CListCtrl::InsertColumn(int position, const QString& title, int width)
{
    position = qBound(0, position, m_model.columnCount());
    m_model.AddColumn(position, title);
    setColumnWidth(position, width);
    return position;
}

bool CListCtrl::DeleteAllItems()
{
    m_model.Clear();
    return true;
}

int CListCtrl::InsertItem(int /*row*/, const QString& text)
{
    // Rows only ever go at the end of an unsorted list here.
    return m_model.AppendRow(text);
}

bool CListCtrl::SetItemText(int row, int column, const QString& text)
{
    return m_model.SetCell(row, column, text);
}

QString CListCtrl::GetItemText(int row, int column) const
{
    return m_model.Cell(row, column);
}

int CListCtrl::GetItemCount() const
{
    return m_model.rowCount();
}

int CListCtrl::GetColumnCount() const
{
    return m_model.columnCount();
}

void CListCtrl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QTableView::changeEvent(event);
}

void CListCtrl::SetRedraw(bool redraw)
{
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    if (redraw) {
        m_model.EndBatch();
        setUpdatesEnabled(true);
    } else {
        setUpdatesEnabled(false);
        m_model.BeginBatch();
    }
}

void CListCtrl::SetExtendedStyle(unsigned style)
{
    m_extendedStyle = style;
    setShowGrid((style & LVS_EX_GRIDLINES) != 0);
    setSelectionBehavior((style & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
}
