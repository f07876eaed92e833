// Tab-separated and CSV text of a report list's rows.
#include "ListText.h"

#include "CsvText.h"
#include "ListModel.h"

QStringList ListTitleTexts(const CListModel& model)
{
    QStringList titles;
    for (int c = 0; c < model.columnCount(); ++c)
        titles.append(model.Title(c));
    return titles;
}

QStringList ListRowTexts(const CListModel& model, int row)
{
    QStringList cells;
    // The text is trimmed, so a cell shown as "  12 " is copied, exported and printed as "12".
    for (int c = 0; c < model.columnCount(); ++c)
        cells.append(model.Cell(row, c).trimmed());
    return cells;
}

QString TabSeparatedLine(const QStringList& cells)
{
    // A spreadsheet reads a cell holding a tab, a line break or a quote only when it is quoted,
    // with its quotes doubled.
    QStringList fields;
    for (const QString& cell : cells) {
        // Only these four characters cause quoting; a cell a"b becomes "a""b", while a cell of
        // spaces or commas is left as it is.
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

QString TabSeparatedRows(const CListModel& model, const std::vector<int>& rows)
{
    // With no rows selected nothing is given, not even the titles line, so CopySelection has
    // nothing to put on the clipboard.
    if (rows.empty())
        return {};
    QString text = TabSeparatedLine(ListTitleTexts(model));
    // The rows are not checked here; an out-of-range row gives a line of empty cells, because Cell
    // returns empty text for it.
    for (int row : rows)
        text += TabSeparatedLine(ListRowTexts(model, row));
    return text;
}

std::string ListCsvText(const CListModel& model)
{
    std::vector<std::string> titles;
    // Titles and cells are turned into UTF-8 std::strings with toStdString before they are passed
    // to CsvDocument.
    for (const QString& title : ListTitleTexts(model))
        titles.push_back(title.toStdString());
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(model.rowCount()));
    for (int r = 0; r < model.rowCount(); ++r) {
        std::vector<std::string> cells;
        for (const QString& cell : ListRowTexts(model, r))
            cells.push_back(cell.toStdString());
        rows.push_back(std::move(cells));
    }
    return CsvDocument(titles, rows);
}
