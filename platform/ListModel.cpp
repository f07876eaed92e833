// The cells of a report list, stored row by row and formatted only when they are shown or read.
#include "ListModel.h"

// A table model has only top-level cells, so any valid parent has no rows; the count is kept in
// m_rows rather than derived from m_cells.
int CListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int CListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant CListModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range indexes give an empty QVariant for every role, so a view asking for a stale
    // cell after a removal reads nothing.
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

// The position is clamped into 0..count, so with 3 columns a position of 7 appends at 3 and -1
// inserts at 0.
void CListModel::AddColumn(int position, const QString& title)
{
    const int oldCount = columnCount();
    position = qBound(0, position, oldCount);
    beginInsertColumns({}, position, position);
    m_titles.insert(position, title);
    // m_cells is row-major with oldCount cells per row and is rebuilt with the new empty cell
    // spliced into each row; with oldCount 2 and position 1, row r takes old r*2, then an empty
    // cell, then old r*2+1.
    if (m_rows > 0) {
        std::vector<CCell> cells;
        cells.reserve(static_cast<std::size_t>(m_rows) * (oldCount + 1));
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c <= oldCount; ++c) {
                if (c == position)
                    cells.emplace_back();
                else
                    cells.push_back(std::move(m_cells[static_cast<std::size_t>(r) * oldCount + (c < position ? c : c - 1)]));
            }
        }
        m_cells = std::move(cells);
    }
    endInsertColumns();
}

bool CListModel::RemoveColumn(int position)
{
    const int oldCount = columnCount();
    if (position < 0 || position >= oldCount)
        return false;
    // The begin call comes before the title and cells change, as Qt requires, so that views still
    // see the old layout when they are told.
    beginRemoveColumns({}, position, position);
    m_titles.removeAt(position);
    if (m_rows > 0) {
        std::vector<CCell> cells;
        cells.reserve(static_cast<std::size_t>(m_rows) * (oldCount - 1));
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < oldCount; ++c) {
                if (c != position)
                    cells.push_back(std::move(m_cells[static_cast<std::size_t>(r) * oldCount + c]));
            }
        }
        m_cells = std::move(cells);
    }
    endRemoveColumns();
    return true;
}

void CListModel::BeginBatch()
{
    // Only the outermost BeginBatch starts a model reset; nested calls just count, and the views
    // stay unnotified until the depth falls back to 0.
    if (m_batchDepth++ == 0)
        beginResetModel();
}

void CListModel::EndBatch()
{
    // An EndBatch without a matching BeginBatch leaves the depth at 0 and sends nothing.
    if (m_batchDepth > 0 && --m_batchDepth == 0)
        endResetModel();
}

void CListModel::Clear()
{
    // An already empty list sends no reset at all.
    if (m_rows == 0)
        return;
    // Inside a batch the reset that EndBatch sends covers the clearing, so there is no second
    // begin/end pair.
    if (m_batchDepth > 0) {
        m_cells.clear();
        m_rows = 0;
        return;
    }
    beginResetModel();
    m_cells.clear();
    m_rows = 0;
    endResetModel();
}

int CListModel::AppendRow(CCell firstCell)
{
    const int row = m_rows;
    // Inside a batch the row is added silently, and EndBatch's reset tells the views about it.
    const bool notify = m_batchDepth == 0;
    if (notify)
        beginInsertRows({}, row, row);
    // The list grows by one row of empty cells; with no columns it does not grow, the first cell
    // is dropped, and the row is still counted.
    m_cells.resize(m_cells.size() + m_titles.size());
    if (!m_titles.isEmpty())
        m_cells[static_cast<std::size_t>(row) * m_titles.size()] = std::move(firstCell);
    ++m_rows;
    if (notify)
        endInsertRows();
    return row;
}

int CListModel::AppendRow(const QString& firstCell)
{
    return AppendRow(CCell{firstCell, {}});
}

int CListModel::AppendRow(const CCellValue& firstCell)
{
    return AppendRow(CCell{{}, firstCell});
}

void CListModel::Changed(int row, int column)
{
    // Changes made inside a batch send no dataChanged; the reset at the end of the batch redraws
    // them.
    if (m_batchDepth == 0) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
}

bool CListModel::SetCell(int row, int column, CCell cell)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    // The cell replaces the old one whole, so setting a text clears a value that was stored there
    // before, and the other way round.
    m_cells[static_cast<std::size_t>(row) * m_titles.size() + column] = std::move(cell);
    Changed(row, column);
    return true;
}

bool CListModel::SetCell(int row, int column, const QString& text)
{
    return SetCell(row, column, CCell{text, {}});
}

bool CListModel::SetCell(int row, int column, const CCellValue& value)
{
    return SetCell(row, column, CCell{{}, value});
}

QString CListModel::Cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const CCell& cell = m_cells[static_cast<std::size_t>(row) * m_titles.size() + column];
    // A set format takes precedence over the text, and it runs on each call, so a value cell is
    // formatted again every time it is drawn or read.
    if (cell.value.format)
        return QString::fromStdString(cell.value.format(cell.value.number, cell.value.code));
    return cell.text;
}
