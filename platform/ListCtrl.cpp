// Report list over a table view with frozen first columns and a model that formats a cell only
// when it is shown or read.
#include "ListCtrl.h"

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
#include <QStandardPaths>

#include <algorithm>
#include <set>
#include <vector>

#include "AtomicFile.h"
#include "ListHeader.h"
#include "MessageBox.h"

CListCtrl::CListCtrl(QWidget* parent) : CFrozenColumnView(parent), m_model(this)
{
    // Titles are measured in the list's font; Qt's own header would load a bold face to measure them.
    setHorizontalHeader(new CListHeader(this));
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
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

int CListCtrl::InsertColumn(int position, const QString& title, int width)
{
    position = qBound(0, position, m_model.columnCount());
    m_model.AddColumn(position, title);
    setColumnWidth(position, width);
    SyncFrozenColumns();
    return position;
}

bool CListCtrl::DeleteColumn(int position)
{
    if (!m_model.RemoveColumn(position))
        return false;
    SyncFrozenColumns();
    return true;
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
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    CFrozenColumnView::changeEvent(event);
    // Titles and cells in a larger font need wider columns.
    if (event->type() == QEvent::FontChange)
        WidenColumnsToContents();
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
    SyncFrozenStyle();
}

void CListCtrl::WidenColumnsToContents()
{
    // A column keeps the width it was given unless its title or a cell needs more: no text is cut.
    if (!isVisible()) {
        m_widenWhenShown = true;
        return;
    }
    m_widenWhenShown = false;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const int needed = std::max(sizeHintForColumn(c), horizontalHeader()->sectionSizeHint(c));
        if (needed > columnWidth(c))
            setColumnWidth(c, needed);
    }
}

void CListCtrl::showEvent(QShowEvent* event)
{
    CFrozenColumnView::showEvent(event);
    if (m_widenWhenShown)
        WidenColumnsToContents();
}

// ---------------------------------------------------------------------------------------------
// Copy, select all, export and print: the text from ListText, the file written atomically, the
// printout laid out by CListPrinter

QString CListCtrl::SelectionText() const
{
    std::set<int> rows;  // in list order, each once
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.insert(index.row());
    return TabSeparatedRows(m_model, std::vector<int>(rows.begin(), rows.end()));
}

void CListCtrl::CopySelection()
{
    const QString text = SelectionText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

std::string CListCtrl::CsvText() const
{
    return ListCsvText(m_model);
}

QString CListCtrl::DocumentName() const
{
    return m_documentName.isEmpty() ? accessibleName() : m_documentName;
}

bool CListCtrl::WriteCsv(const QString& path, QString* error) const
{
    return WriteAtomicFile(path, CsvText(), error);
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

CListPrinter CListCtrl::Printer() const
{
    return CListPrinter(m_model, m_printHeading, DocumentName(), font());
}

void CListCtrl::Print()
{
    Printer().Print(this, m_choosePrinter);
}

void CListCtrl::PrintTo(QPrinter& printer) const
{
    Printer().PrintTo(printer);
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
    CFrozenColumnView::keyPressEvent(event);
}
