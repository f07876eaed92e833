// A report list's rows as a text document laid out in the printer's pages.
#include "ListPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "ListModel.h"
#include "ListText.h"

CListPrinter::CListPrinter(const CListModel& model, const std::function<QStringList()>& heading,
                           QString documentName, QFont font)
    : m_model(model), m_heading(heading), m_documentName(std::move(documentName)),
      m_font(std::move(font))
{
}

void CListPrinter::Print(QWidget* parent, const PrinterChooser& chooser) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_documentName);
    printer.setPageOrientation(m_model.columnCount() > 4 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The dialog offers the pages the document takes on the printer as it is set up, so that a
    // range of them can be chosen.
    QTextDocument document;
    LayOutForPrinter(document, printer);
    bool accepted = false;
    if (chooser) {
        accepted = chooser(parent, printer);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("打印"));
        dialog.setOptions(dialog.options() | QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(1, document.pageCount());
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted)
        PrintTo(printer);
}

void CListPrinter::PrintTo(QPrinter& printer) const
{
    // Laid out again: the page size or orientation may have changed in the print dialog. The
    // printer's page range (none: every page) is kept by the print.
    QTextDocument document;
    LayOutForPrinter(document, printer);
    document.print(&printer);
}

void CListPrinter::LayOutForPrinter(QTextDocument& document, QPrinter& printer) const
{
    BuildPrintDocument(document);
    document.documentLayout()->setPaintDevice(&printer);
    document.setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
}

void CListPrinter::BuildPrintDocument(QTextDocument& document) const
{
    QFont font = m_font;
    font.setPointSizeF(8);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);

    QTextCharFormat titleFormat;
    titleFormat.setFontPointSize(12);
    titleFormat.setFontWeight(QFont::Bold);
    cursor.insertText(m_documentName, titleFormat);
    QTextCharFormat plain;
    if (m_heading) {
        for (const QString& line : m_heading()) {
            cursor.insertBlock();
            cursor.insertText(line, plain);
        }
    }
    cursor.insertBlock();

    const QStringList titles = ListTitleTexts(m_model);
    QTextTableFormat tableFormat;
    tableFormat.setHeaderRowCount(1);  // repeated at the top of every page
    tableFormat.setCellPadding(2);
    tableFormat.setCellSpacing(0);
    tableFormat.setBorder(0.5);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tableFormat.setBorderCollapse(true);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable* table = cursor.insertTable(m_model.rowCount() + 1, static_cast<int>(titles.size()), tableFormat);
    QTextCharFormat headFormat;
    headFormat.setFontWeight(QFont::Bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    for (int c = 0; c < titles.size(); ++c) {
        QTextCursor cell = table->cellAt(0, c).firstCursorPosition();
        cell.setBlockFormat(centred);
        cell.insertText(titles.at(c), headFormat);
    }
    for (int r = 0; r < m_model.rowCount(); ++r) {
        const QStringList cells = ListRowTexts(m_model, r);
        for (int c = 0; c < cells.size(); ++c) {
            QTextCursor cell = table->cellAt(r + 1, c).firstCursorPosition();
            if (c > 0)
                cell.setBlockFormat(centred);
            cell.insertText(cells.at(c), plain);
        }
    }
}
