// The text a report list gives away: its rows copied as tab-separated lines and exported as CSV.
// Plain functions of the list's cells, so that they work (and are checked) without a widget.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class CListModel;

/// The column titles, in the list's order.
QStringList ListTitleTexts(const CListModel& model);
/// A row's cells trimmed of the padding they are shown with.
QStringList ListRowTexts(const CListModel& model, int row);

/// One line of tab-separated cells ended by a line feed, as a spreadsheet reads it when pasted:
/// a cell holding a tab, a line break or a quote is quoted, its quotes doubled.
QString TabSeparatedLine(const QStringList& cells);
/// The titles line and then the given rows (in the order given), each a tab-separated line;
/// empty when no row is given.
QString TabSeparatedRows(const CListModel& model, const std::vector<int>& rows);

/// Every row under the titles as a CSV document of the one CSV writer.
std::string ListCsvText(const CListModel& model);
