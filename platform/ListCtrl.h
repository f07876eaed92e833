// CListCtrl: a report list of text cells with centred column titles, grid lines and row selection,
// and a context menu that copies, selects, exports and prints its rows.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPrinter;
class QTextDocument;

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
    /// The same with a first cell formatted from its value when it is shown.
    int InsertItem(int row, const CCellValue& value);
    bool SetItemText(int row, int column, const QString& text);
    /// A cell formatted from its value when it is shown or read.
    bool SetItemText(int row, int column, const CCellValue& value);
    QString GetItemText(int row, int column) const;
    int GetItemCount() const;
    int GetColumnCount() const;
    QString GetColumnTitle(int column) const { return m_model.Title(column); }

    /// False: rows may change many times without the list being laid out or drawn; true: the
    /// list is told once of everything that changed and draws what it shows.
    void SetRedraw(bool redraw);

    unsigned GetExtendedStyle() const { return m_extendedStyle; }
    void SetExtendedStyle(unsigned style);

    /// Widens every column whose title or cells need more than its width; none is narrowed.
    void WidenColumnsToContents();

    /// Keeps the first column in view when the list scrolls sideways.
    void SetFrozenFirstColumn(bool frozen);
    QTableView* FrozenColumnView() const { return m_frozen; }

    // What the list gives away: its rows copied, exported as CSV and printed.

    /// A column put before the list's own in an export and a printout (e.g. a date per row).
    struct CLeadColumn {
        QString title;
        std::function<QString(int row)> text;
    };
    void SetLeadColumn(CLeadColumn column) { m_leadColumn = std::move(column); }
    /// Lines printed above the rows (the plan's key figures), asked for when printing.
    void SetPrintHeading(std::function<QStringList()> heading) { m_printHeading = std::move(heading); }
    /// The document's title in a printout and the file name an export proposes (without ".csv").
    void SetDocumentName(const QString& name) { m_documentName = name; }
    QString DocumentName() const;

    /// Asks for the file to export to; an empty answer cancels. The save dialog by default.
    using SaveNameChooser = std::function<QString(QWidget* parent, const QString& proposedPath)>;
    void SetSaveNameChooser(SaveNameChooser chooser) { m_chooseSaveName = std::move(chooser); }
    /// Lets the user set up the printer; false cancels. The print dialog by default.
    using PrinterChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;
    void SetPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }

    /// The selected rows with the column titles: tab-separated, a line per row, cells unpadded; a
    /// cell holding a tab, a line break or a quote is quoted, its quotes doubled.
    QString SelectionText() const;
    /// Puts SelectionText on the clipboard (nothing when no row is selected).
    void CopySelection();
    /// Every row (with the lead column) as a CSV document.
    std::string CsvText() const;
    /// Asks for a file name and writes every row there as CSV; a failure is told in a message box.
    void ExportCsv();
    /// Writes the CSV document to the path: a temporary file renamed into place, so that no
    /// half-written file is left; false with the reason on failure.
    bool WriteCsv(const QString& path, QString* error = nullptr) const;
    /// Asks for a printer and prints every row with the heading lines.
    void Print();
    /// Prints every row, titles repeated on every page, the heading lines above them.
    void PrintTo(QPrinter& printer) const;

protected:
    /// Rows are as tall as a line of the list's font, also once it takes its dialog's font.
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateFrozenColumn();
    /// Where a menu opened from the keyboard appears: at the current row.
    QPoint KeyboardMenuPosition() const;
    /// The printout: the title, the heading lines and every row under titles repeated on every page.
    void BuildPrintDocument(QTextDocument& document) const;
    /// The printout laid out in pages of the printer as it is set up.
    void LayOutForPrinter(QTextDocument& document, QPrinter& printer) const;
    QStringList RowTexts(int row, bool withLead) const;
    QStringList TitleTexts(bool withLead) const;

    CListModel m_model;
    unsigned m_extendedStyle = 0;
    bool m_redraw = true;
    QTableView* m_frozen = nullptr;
    CLeadColumn m_leadColumn;
    std::function<QStringList()> m_printHeading;
    QString m_documentName;
    SaveNameChooser m_chooseSaveName;
    PrinterChooser m_choosePrinter;
};
