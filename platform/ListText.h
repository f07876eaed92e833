// The text a report list gives away: its rows copied as tab-separated lines and exported as CSV.
// Plain functions of the list's cells, so that they work (and are checked) without a widget.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class CListModel;

/// A column put before the list's own in an export and a printout (e.g. a date per row).
struct CLeadColumn {
    QString title;
    std::function<QString(int row)> text;
};

/// The column titles, the lead column's first when it is given and has a text.
QStringList ListTitleTexts(const CListModel& model, const CLeadColumn* lead);
/// A row's cells trimmed of the padding they are shown with, the lead column's first when it is
/// given and has a text.
QStringList ListRowTexts(const CListModel& model, int row, const CLeadColumn* lead);

/// One line of tab-separated cells ended by a line feed, as a spreadsheet reads it when pasted:
/// a cell holding a tab, a line break or a quote is quoted, its quotes doubled.
QString TabSeparatedLine(const QStringList& cells);
/// The titles line and then the given rows (in the order given), each a tab-separated line;
/// empty when no row is given.
QString TabSeparatedRows(const CListModel& model, const std::vector<int>& rows);

/// Every row under the titles, the lead column first, as a CSV document of the one CSV writer.
std::string ListCsvText(const CListModel& model, const CLeadColumn& lead);
