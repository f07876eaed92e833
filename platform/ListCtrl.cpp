// Report list over a table view and a model that formats a cell only when it is shown or read.
#include "ListCtrl.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "CsvText.h"
#include "MessageBox.h"

// ---------------------------------------------------------------------------------------------
// Model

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
    const int oldCount = columnCount();
    position = qBound(0, position, oldCount);
    beginInsertColumns({}, position, position);
    m_titles.insert(position, title);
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
    if (m_rows == 0)
        return;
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
    const bool notify = m_batchDepth == 0;
    if (notify)
        beginInsertRows({}, row, row);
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
    if (m_batchDepth == 0) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
}

bool CListModel::SetCell(int row, int column, CCell cell)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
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
    if (cell.value.format)
        return QString::fromStdString(cell.value.format(cell.value.number, cell.value.code));
    return cell.text;
}

// ---------------------------------------------------------------------------------------------
// View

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
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

int CListCtrl::InsertColumn(int position, const QString& title, int width)
{
    position = qBound(0, position, m_model.columnCount());
    m_model.AddColumn(position, title);
    setColumnWidth(position, width);
    if (m_frozen) {
        m_frozen->setAccessibleName(GetColumnTitle(0));
        for (int c = 1; c < m_model.columnCount(); ++c)
            m_frozen->setColumnHidden(c, true);
        m_frozen->setColumnWidth(0, columnWidth(0));
        UpdateFrozenColumn();
    }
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

int CListCtrl::InsertItem(int /*row*/, const CCellValue& value)
{
    return m_model.AppendRow(value);
}

bool CListCtrl::SetItemText(int row, int column, const QString& text)
{
    return m_model.SetCell(row, column, text);
}

bool CListCtrl::SetItemText(int row, int column, const CCellValue& value)
{
    return m_model.SetCell(row, column, value);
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
    if (event->type() == QEvent::FontChange) {
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        if (m_frozen) {
            m_frozen->setFont(font());
            m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        }
    }
    QTableView::changeEvent(event);
}

void CListCtrl::SetRedraw(bool redraw)
{
    // The model's reset at the end of a batch lays the list out and schedules one paint of what
    // changed; switching the widget's updates off and on would repaint all of it once more.
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    if (redraw)
        m_model.EndBatch();
    else
        m_model.BeginBatch();
}

void CListCtrl::SetExtendedStyle(unsigned style)
{
    m_extendedStyle = style;
    setShowGrid((style & LVS_EX_GRIDLINES) != 0);
    setSelectionBehavior((style & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
    if (m_frozen) {
        m_frozen->setShowGrid(showGrid());
        m_frozen->setSelectionBehavior(selectionBehavior());
    }
}

void CListCtrl::WidenColumnsToContents()
{
    // A column keeps the width it was given unless its title or a cell needs more: no text is cut.
    for (int c = 0; c < GetColumnCount(); ++c) {
        const int needed = std::max(sizeHintForColumn(c), horizontalHeader()->sectionSizeHint(c));
        if (needed > columnWidth(c))
            setColumnWidth(c, needed);
    }
}

// ---------------------------------------------------------------------------------------------
// Frozen first column: a second view of the same model and selection over the list's left edge,
// shown while the list is scrolled sideways.

void CListCtrl::SetFrozenFirstColumn(bool frozen)
{
    if (frozen == (m_frozen != nullptr))
        return;
    if (!frozen) {
        delete m_frozen;
        m_frozen = nullptr;
        return;
    }
    m_frozen = new QTableView(this);
    m_frozen->setObjectName(QStringLiteral("frozenColumn"));
    m_frozen->setModel(&m_model);
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setSelectionMode(selectionMode());
    m_frozen->setSelectionBehavior(selectionBehavior());
    m_frozen->setShowGrid(showGrid());
    m_frozen->setWordWrap(false);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->horizontalHeader()->setHighlightSections(false);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(verticalScrollMode());
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setContextMenuPolicy(Qt::NoContextMenu);
    m_frozen->setAccessibleName(GetColumnTitle(0));
    for (int c = 1; c < m_model.columnCount(); ++c)
        m_frozen->setColumnHidden(c, true);
    if (m_model.columnCount() > 0)
        m_frozen->setColumnWidth(0, columnWidth(0));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section == 0 && m_frozen) {
            m_frozen->setColumnWidth(0, size);
            UpdateFrozenColumn();
        }
    });
    m_frozen->hide();
    UpdateFrozenColumn();
}

void CListCtrl::UpdateFrozenColumn()
{
    if (!m_frozen)
        return;
    const bool scrolled = horizontalScrollBar()->value() > 0 && m_model.columnCount() > 0;
    if (!scrolled) {
        m_frozen->hide();
        return;
    }
    m_frozen->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_frozen->show();
    m_frozen->raise();
}

void CListCtrl::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    UpdateFrozenColumn();
}

void CListCtrl::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        UpdateFrozenColumn();
}

// ---------------------------------------------------------------------------------------------
// Copy, select all, export and print

QStringList CListCtrl::TitleTexts(bool withLead) const
{
    QStringList titles;
    if (withLead && m_leadColumn.text)
        titles.append(m_leadColumn.title);
    for (int c = 0; c < GetColumnCount(); ++c)
        titles.append(GetColumnTitle(c));
    return titles;
}

QStringList CListCtrl::RowTexts(int row, bool withLead) const
{
    QStringList cells;
    if (withLead && m_leadColumn.text)
        cells.append(m_leadColumn.text(row));
    for (int c = 0; c < GetColumnCount(); ++c)
        cells.append(GetItemText(row, c).trimmed());
    return cells;
}

namespace {

QString ClipboardLine(const QStringList& cells)
{
    // A spreadsheet reads a cell holding a tab, a line break or a quote only when it is quoted,
    // with its quotes doubled.
    QStringList fields;
    for (const QString& cell : cells) {
        if (cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')) ||
            cell.contains(QLatin1Char('"'))) {
            QString quoted = cell;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            fields.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
        } else {
            fields.append(cell);
        }
    }
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

}  // namespace

QString CListCtrl::SelectionText() const
{
    std::set<int> rows;  // in list order, each once
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty())
        return {};
    QString text = ClipboardLine(TitleTexts(false));
    for (int row : rows)
        text += ClipboardLine(RowTexts(row, false));
    return text;
}

void CListCtrl::CopySelection()
{
    const QString text = SelectionText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

std::string CListCtrl::CsvText() const
{
    std::vector<std::string> titles;
    for (const QString& title : TitleTexts(true))
        titles.push_back(title.toStdString());
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(GetItemCount()));
    for (int r = 0; r < GetItemCount(); ++r) {
        std::vector<std::string> cells;
        for (const QString& cell : RowTexts(r, true))
            cells.push_back(cell.toStdString());
        rows.push_back(std::move(cells));
    }
    return CsvDocument(titles, rows);
}

QString CListCtrl::DocumentName() const
{
    return m_documentName.isEmpty() ? accessibleName() : m_documentName;
}

bool CListCtrl::WriteCsv(const QString& path, QString* error) const
{
    const std::string csv = CsvText();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A write that stops short (a full disk, a file-size limit) leaves the file's error string
    // empty: the system's own reason is taken at once, before anything else can change it.
    errno = 0;
    bool ok = file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size());
    if (ok)
        ok = file.commit();
    if (ok)
        return true;
    const int systemError = errno;
    // Taken before the file is given up: cancelling sets an error string of its own.
    QString reason = systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : file.errorString();
    if (file.isOpen())
        file.cancelWriting();
    if (error)
        *error = reason;
    return false;
}

namespace {

QString ExportFolder()
{
    // A folder that does not exist would leave the save dialog in the working folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString WithCsvSuffix(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".csv") : path;
}

}  // namespace

void CListCtrl::ExportCsv()
{
    const QString proposed = QDir(ExportFolder()).filePath(DocumentName() + QStringLiteral(".csv"));
    QString path;
    if (m_chooseSaveName) {
        path = m_chooseSaveName(this, proposed);
    } else {
        QFileDialog dialog(this, QStringLiteral("导出 CSV"), proposed, QStringLiteral("CSV 文件 (*.csv)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.selectFile(proposed);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    if (path.isEmpty())
        return;
    path = WithCsvSuffix(path);
    QString error;
    if (!WriteCsv(path, &error))
        ShowMessageBox(this, QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), error),
                       MessageIcon::Exclamation);
}

void CListCtrl::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(DocumentName());
    printer.setPageOrientation(GetColumnCount() > 4 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The dialog offers the pages the document takes on the printer as it is set up, so that a
    // range of them can be chosen.
    QTextDocument document;
    LayOutForPrinter(document, printer);
    bool accepted = false;
    if (m_choosePrinter) {
        accepted = m_choosePrinter(this, printer);
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("打印"));
        dialog.setOptions(dialog.options() | QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(1, document.pageCount());
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        PrintTo(printer);
}

void CListCtrl::PrintTo(QPrinter& printer) const
{
    // Laid out again: the page size or orientation may have changed in the print dialog. The
    // printer's page range (none: every page) is kept by the print.
    QTextDocument document;
    LayOutForPrinter(document, printer);
    document.print(&printer);
}

void CListCtrl::LayOutForPrinter(QTextDocument& document, QPrinter& printer) const
{
    BuildPrintDocument(document);
    document.documentLayout()->setPaintDevice(&printer);
    document.setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
}

void CListCtrl::BuildPrintDocument(QTextDocument& document) const
{
    QFont font = this->font();
    font.setPointSizeF(8);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);

    QTextCharFormat titleFormat;
    titleFormat.setFontPointSize(12);
    titleFormat.setFontWeight(QFont::Bold);
    cursor.insertText(DocumentName(), titleFormat);
    QTextCharFormat plain;
    if (m_printHeading) {
        for (const QString& line : m_printHeading()) {
            cursor.insertBlock();
            cursor.insertText(line, plain);
        }
    }
    cursor.insertBlock();

    const QStringList titles = TitleTexts(true);
    QTextTableFormat tableFormat;
    tableFormat.setHeaderRowCount(1);  // repeated at the top of every page
    tableFormat.setCellPadding(2);
    tableFormat.setCellSpacing(0);
    tableFormat.setBorder(0.5);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tableFormat.setBorderCollapse(true);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable* table = cursor.insertTable(GetItemCount() + 1, static_cast<int>(titles.size()), tableFormat);
    QTextCharFormat headFormat;
    headFormat.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    for (int c = 0; c < titles.size(); ++c) {
        QTextCursor cell = table->cellAt(0, c).firstCursorPosition();
        cell.setBlockFormat(centred);
        cell.insertText(titles.at(c), headFormat);
    }
    for (int r = 0; r < GetItemCount(); ++r) {
        const QStringList cells = RowTexts(r, true);
        for (int c = 0; c < cells.size(); ++c) {
            QTextCursor cell = table->cellAt(r + 1, c).firstCursorPosition();
            if (c > 0)
                cell.setBlockFormat(centred);
            cell.insertText(cells.at(c), plain);
        }
    }
}

void CListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // The actions are made afresh every time: a screen reader gets empty names for actions that
    // an earlier menu showed.
    // Each action is chosen through its own signal, so that a screen reader's Press chooses it as
    // a click does (the menu does not return it then); the command runs once the menu has closed.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("listMenu"));
    const bool hasRows = GetItemCount() > 0;
    void (CListCtrl::*chosen)() = nullptr;
    auto add = [&](const QString& text, void (CListCtrl::*command)(), bool enabled) {
        QAction* action = menu.addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, &menu, [&chosen, &menu, command] {
            chosen = command;
            menu.close();
        });
        return action;
    };
    add(QStringLiteral("复制"), &CListCtrl::CopySelection, selectionModel()->hasSelection())
        ->setShortcut(QKeySequence::Copy);
    add(QStringLiteral("全选"), &CListCtrl::selectAll, hasRows)->setShortcut(QKeySequence::SelectAll);
    menu.addSeparator();
    add(QStringLiteral("导出 CSV..."), &CListCtrl::ExportCsv, hasRows);
    add(QStringLiteral("打印..."), &CListCtrl::Print, hasRows);
    menu.exec(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : KeyboardMenuPosition());
    if (chosen)
        (this->*chosen)();
    event->accept();
}

QPoint CListCtrl::KeyboardMenuPosition() const
{
    // Opened from the keyboard, the menu appears at the current row, or at the list's top left
    // when no row is current or the current one is scrolled out of view.
    const QModelIndex current = currentIndex();
    QRect row = current.isValid() ? visualRect(current) : QRect();
    if (!row.isValid() || !viewport()->rect().intersects(row))
        return viewport()->mapToGlobal(QPoint(0, 0));
    const int left = std::clamp(row.left(), 0, std::max(viewport()->width() - 1, 0));
    return viewport()->mapToGlobal(QPoint(left, row.bottom()));
}

void CListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
