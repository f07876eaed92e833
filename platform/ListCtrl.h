// CListCtrl: a report list of text cells with centred column titles, grid lines and row selection,
// and a context menu that copies, selects, exports and prints its rows. The cells are kept by
// CListModel, the first columns can be frozen (CFrozenColumnView), the rows' text comes from
// ListText, the printout from CListPrinter and the export is written by WriteAtomicFile.
#pragma once

#include <QStringList>
#include <functional>
#include <string>

#include "FrozenColumnView.h"
#include "ListModel.h"
#include "ListPrinter.h"
#include "ListText.h"

class CListCtrl : public CFrozenColumnView {
    Q_OBJECT
public:
    /// Extended styles of a report list.
    enum ExtendedStyle : unsigned { LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20 };

    explicit CListCtrl(QWidget* parent = nullptr);

    /// Inserts a column with a centred title and a width in pixels; returns its position.
    int InsertColumn(int position, const QString& title, int width);
    /// Removes the column at the position with its cells; false when there is none.
    bool DeleteColumn(int position);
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

    /// Widens every column whose title or cells need more than its width; none is narrowed. A
    /// hidden list does so when it is next shown: its text is not measured before it is seen.
    void WidenColumnsToContents();

    // What the list gives away: its rows copied, exported as CSV and printed, every column as
    // the list shows it.

    /// Lines printed above the rows (the plan's key figures), asked for when printing.
    void SetPrintHeading(std::function<QStringList()> heading) { m_printHeading = std::move(heading); }
    /// The document's title in a printout and the file name an export proposes (without ".csv").
    void SetDocumentName(const QString& name) { m_documentName = name; }
    QString DocumentName() const;

    /// Asks for the file to export to; an empty answer cancels. The save dialog by default.
    using SaveNameChooser = std::function<QString(QWidget* parent, const QString& proposedPath)>;
    void SetSaveNameChooser(SaveNameChooser chooser) { m_chooseSaveName = std::move(chooser); }
    /// Lets the user set up the printer; false cancels. The print dialog by default.
    using PrinterChooser = CListPrinter::PrinterChooser;
    void SetPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }

    /// The selected rows with the column titles: tab-separated, a line per row, cells unpadded; a
    /// cell holding a tab, a line break or a quote is quoted, its quotes doubled.
    QString SelectionText() const;
    /// Puts SelectionText on the clipboard (nothing when no row is selected).
    void CopySelection();
    /// Every row as a CSV document.
    std::string CsvText() const;
    /// Asks for a file name and writes every row there as CSV; a failure is told in a message box.
    void ExportCsv();
    /// Writes the CSV document to the path as an atomic file, so that no half-written file is
    /// left; false with the reason on failure.
    bool WriteCsv(const QString& path, QString* error = nullptr) const;
    /// Asks for a printer and prints every row with the heading lines.
    void Print();
    /// Prints every row, titles repeated on every page, the heading lines above them.
    void PrintTo(QPrinter& printer) const;

protected:
    /// Rows are as tall as a line of the list's font, and columns as wide as their titles and cells
    /// in it, also once it takes its dialog's font.
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    /// Where a menu opened from the keyboard appears: at the current row.
    QPoint KeyboardMenuPosition() const;
    /// The printer of the list's rows as they are now.
    CListPrinter Printer() const;

    CListModel m_model;
    unsigned m_extendedStyle = 0;
    bool m_redraw = true;
    bool m_widenWhenShown = false;
    std::function<QStringList()> m_printHeading;
    QString m_documentName;
    SaveNameChooser m_chooseSaveName;
    PrinterChooser m_choosePrinter;
};
