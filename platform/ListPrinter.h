// CListPrinter: a report list's rows printed under its title and heading lines, the column titles
// repeated at the top of every page.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class CListModel;
class QPrinter;
class QTextDocument;
class QWidget;

class CListPrinter {
public:
    /// Lets the user set up the printer; false cancels.
    using PrinterChooser = std::function<bool(QWidget* parent, QPrinter& printer)>;

    /// The printer reads the list's cells and heading when it prints, so they must outlive it; the
    /// heading may be empty.
    CListPrinter(const CListModel& model, const std::function<QStringList()>& heading, QString documentName,
                 QFont font);

    /// Asks for a printer (through the chooser, else the print dialog offering the document's
    /// pages) and prints every row with the heading lines.
    void Print(QWidget* parent, const PrinterChooser& chooser) const;
    /// Prints every row, titles repeated on every page, the heading lines above them.
    void PrintTo(QPrinter& printer) const;

private:
    /// The printout: the title, the heading lines and every row under titles repeated on every page.
    void BuildPrintDocument(QTextDocument& document) const;
    /// The printout laid out in pages of the printer as it is set up.
    void LayOutForPrinter(QTextDocument& document, QPrinter& printer) const;

    const CListModel& m_model;
    const std::function<QStringList()>& m_heading;
    QString m_documentName;
    QFont m_font;
};
