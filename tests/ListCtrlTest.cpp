// Tests of what a person takes away from the result lists, driven on the real form: the lists'
// context menu, copying with Ctrl+C, exporting CSV, printing to a PDF, and the schedule's month
// column that stays in view when the list scrolls sideways, and the export against the planner's CSV.
#include "ListCtrl.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QAccessible>
#include <QPrintDialog>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstring>
#include <sys/resource.h>

#include "MessageBox.h"
#include "PaymentCalendar.h"
#include "PlanReport.h"
#include "PlanResult.h"
#include "Resource.h"
#include "UiTestSupport.h"

namespace {

/// One CSV line split into its fields (quoted fields with doubled quotes as the writer makes them).
QStringList CsvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote, so both characters are
            // consumed; the bound check keeps a closing quote at the very end of the line from
            // reading past it.
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is appended after the loop, so an empty line gives one empty field and a
    // trailing comma gives an empty last field; for example `"a""b",c` traces to the fields `a"b`
    // and `c`.
    fields.append(field);
    return fields;
}

/// A menu as it was shown: its object name and its actions' texts, states and shortcuts.
struct ShownMenu {
    // The object name the menu carried, so a test can tell the list's menu from any other popup.
    QString name;
    // Texts, enabled states and shortcuts are parallel lists in menu order with separators left
    // out, so index 0 is the first real item in each.
    QStringList texts;
    QList<bool> enabled;
    QStringList shortcuts;
    // Guarded pointers turn null once their action is destroyed, which lets a test see whether the
    // actions outlived their menu.
    QList<QPointer<QAction>> actions;
};

/// Presses a menu's item as a screen reader does, through the accessibility interface.
void PressAccessibly(QMenu* menu, const QString& itemName)
{
    // Goes through the accessibility tree rather than the widget, so the press takes the same path
    // an assistive tool would.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(iface, nullptr);
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* item = iface->child(i);
        if (item && item->text(QAccessible::Name) == itemName) {
            ASSERT_NE(item->actionInterface(), nullptr);
            // The press action is asked for by its standard name; the item is matched on its
            // accessible Name, which for a menu item is its text.
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
    }
    // Reached only when no child has the name; as with the ASSERTs above, this ends only this
    // helper, and the calling test goes on.
    FAIL() << "no item named " << itemName.toStdString();
}

/// The text pdftotext reads from a PDF, page by page, with the look-alike radicals some fonts map
/// Han characters to (⽉ for 月) folded into the characters.
QStringList PdfPages(const QString& pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // EXPECT rather than ASSERT so the helper can still return; the empty list it returns then
    // fails the caller's page-count check.
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils, from scripts/install-deps) is needed";
    if (pdftotext.isEmpty())
        return {};
    QProcess process;
    // "-layout" keeps the columns of each line together, and "-" sends the text to standard output
    // instead of a file.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits at most 30 seconds; on a timeout only what was read so far is returned.
    EXPECT_TRUE(process.waitForFinished(30000));
    // NFKC folds compatibility forms such as the radicals and full-width punctuation into their
    // plain characters; pdftotext separates pages with form feeds, and SkipEmptyParts drops the
    // empty piece after the last one.
    return QString::fromUtf8(process.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .split(u'\f', Qt::SkipEmptyParts);
}

bool PageHas(const QString& page, const QString& text)
{
    // The searched text is folded the same way as the page, or a full-width colon in the needle
    // would never match the folded page.
    return page.contains(text.normalized(QString::NormalizationForm_KC));
}

/// The 1,000,000 over 360 months at 4.9 % plan by equal installment, calculated on the form, with
/// the first payment on 15 January 2024.
class ListsOfAPlan : public ui::FormTest {
protected:
    void SetUp() override
    {
        ui::FormTest::SetUp();
        // The fields are typed as a user would, so the form's own parsing and validation run
        // before the calculation.
        ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("1000000"));
        ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("360"));
        ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("4.9"));
        // Index 1 of the method box is the equal-installment method, the same pairing the planner
        // comparison at the end uses.
        ui::Choose(Combo(IDC_REPAY_METHOD), 1);
        ui::Pick(Picker(IDC_FIRST_PAY_DATE), QDate(2024, 1, 15));
        ui::Click(Button(IDC_CALCULATE));
        // An ASSERT in SetUp stops every test of the fixture when the calculation did not give 360
        // rows, so no test runs on a missing plan.
        ASSERT_EQ(Schedule().GetItemCount(), 360);
    }

    // The repayment page's list, the one most tests drive.
    CListCtrl& List() { return m_dlg->m_resultSheet.m_repayPage.m_list; }

    /// Opens the list's context menu with a right click on a row, notes what it shows, then clicks
    /// the action with the text (or closes the menu when the text is empty).
    ShownMenu RightClick(CListCtrl& list, const QString& choose, int row = 0)
    {
        ShownMenu shown;
        // Queued before the context-menu event is sent, so it runs only once the menu is up and
        // the active popup is that menu; when no menu appears it returns and the result stays
        // empty.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown.name = menu->objectName();
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                shown.texts.append(action->text());
                shown.enabled.append(action->isEnabled());
                shown.shortcuts.append(action->shortcut().toString());
                shown.actions.append(action);
                // Matching is on the exact text; when no action matches, as with an empty choice,
                // the menu is closed instead.
                if (action->text() == choose)
                    chosen = action;
            }
            // Clicking at the centre of the action's own rectangle makes the menu trigger it as
            // for a real mouse click.
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            else
                menu->close();
        });
        // Column 1 of the row is aimed at; for a list with no rows the rectangle is invalid and
        // the fallback point (5, 5) is used.
        const QRect cell = list.visualRect(list.model()->index(row, 1));
        const QPoint at = cell.isValid() ? cell.center() : QPoint(5, 5);
        // The event carries its position in viewport coordinates and again on screen, as a real
        // right click would.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        // Lets queued work finish before the caller looks at the result, such as the clipboard,
        // the file written or the menu's destruction.
        QApplication::processEvents();
        return shown;
    }

    // Made fresh for each test and removed with the fixture, so files from one test never reach
    // the next.
    QTemporaryDir m_dir;
};

TEST_F(ListsOfAPlan, EveryListHasTheMenuWithFreshActions)
{
    for (CListCtrl* list : {&m_dlg->m_resultSheet.m_repayPage.m_list, &m_dlg->m_resultSheet.m_ratePage.m_list,
                            &m_dlg->m_resultSheet.m_prepayPage.m_list}) {
        // The list's page is made current first, so its rows are laid out and the right click hits
        // a real cell.
        m_dlg->m_resultSheet.setCurrentWidget(list->parentWidget());
        const ShownMenu first = RightClick(*list, QString());
        EXPECT_EQ(first.name, QStringLiteral("listMenu"));
        EXPECT_EQ(first.texts, (QStringList{"复制", "全选", "导出 CSV...", "打印..."}));
        // Shortcuts are compared with the platform's standard keys rather than a fixed string, so
        // the test holds on any platform.
        EXPECT_EQ(first.shortcuts[0], QKeySequence(QKeySequence::Copy).toString());
        EXPECT_EQ(first.shortcuts[1], QKeySequence(QKeySequence::SelectAll).toString());
        // The actions of a closed menu are gone: the next menu names its own.
        for (const QPointer<QAction>& action : first.actions)
            EXPECT_TRUE(action.isNull());
        // A second menu right after the first must show the same items, though the first's actions
        // are already gone.
        const ShownMenu second = RightClick(*list, QString());
        EXPECT_EQ(second.texts, first.texts);
        // Opening and closing the menu must not raise any message box.
        EXPECT_EQ(m_boxes.Count(), 0);
    }
    // An empty list offers nothing to take away; copying needs a selection.
    const ShownMenu empty = RightClick(m_dlg->m_resultSheet.m_prepayPage.m_list, QString());
    EXPECT_EQ(empty.enabled, (QList<bool>{false, false, false, false}));
    // With rows but no selection only the first item, the copy, is disabled: {false, true, true,
    // true}.
    List().clearSelection();
    m_dlg->m_resultSheet.setCurrentWidget(&m_dlg->m_resultSheet.m_repayPage);
    EXPECT_EQ(RightClick(List(), QString()).enabled, (QList<bool>{false, true, true, true}));
}

TEST_F(ListsOfAPlan, CopyPutsTheSelectedRowsWithTitlesAsTabSeparatedText)
{
    CPlanTable plan = Dlg().Plan();
    // Click row 2, Shift+click row 4, Ctrl+click row 300, then Ctrl+C.
    auto clickRow = [&](int row, Qt::KeyboardModifiers modifiers) {
        // Scrolls first so row 300 is on screen; a click on a row out of view would land on
        // another row.
        List().scrollTo(List().model()->index(row, 0));
        QTest::mouseClick(List().viewport(), Qt::LeftButton, modifiers,
                          List().visualRect(List().model()->index(row, 2)).center());
    };
    // Row 2, Shift+click row 4 for rows 2 to 4, then Ctrl+click adds row 300: rows {2, 3, 4, 300},
    // which with the title line is 5 lines.
    clickRow(2, {});
    clickRow(4, Qt::ShiftModifier);
    clickRow(300, Qt::ControlModifier);
    // Emptied first so text left from an earlier copy cannot pass the check.
    QApplication::clipboard()->clear();
    QTest::keyClick(&List(), Qt::Key_C, Qt::ControlModifier);

    // Each line ends in a newline, and SkipEmptyParts drops the empty piece after the last one.
    const QStringList lines = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].split(u'\t'), (QStringList{"还款日期", "月份", "还款本金", "还款利息", "月还款额", "已还本金(含本月)",
                                                   "已还利息(含本月)", "已还总额(含本月)", "剩余本金", "备注"}));
    const int copied[] = {2, 3, 4, 300};
    for (int i = 0; i < 4; ++i) {
        const QStringList cells = lines[i + 1].split(u'\t');
        ASSERT_EQ(cells.size(), 10);
        const int k = copied[i];
        // Payments fall on the 15th, by hand from the first payment date.
        EXPECT_EQ(cells[0], QDate(2024, 1, 15).addMonths(k).toString(Qt::ISODate)) << "each row with its date";
        // The month is the row index plus one, so row 300 reads "301".
        EXPECT_EQ(cells[1], QString::number(k + 1)) << "no padding";
        const double expected[] = {plan.m_principal[k], plan.m_interest[k], plan.m_payment[k], plan.m_paidPrincipal[k],
                                   plan.m_paidInterest[k], plan.m_paidTotal[k], plan.m_remaining[k]};
        for (int c = 0; c < 7; ++c) {
            bool ok = false;
            // A tolerance of 0.005 allows for the cell's rounding to two decimals, and the ok flag
            // catches text that is not a number at all.
            EXPECT_NEAR(cells[c + 2].toDouble(&ok), expected[c], 0.005) << k << " column " << c + 2;
            EXPECT_TRUE(ok) << cells[c + 2].toStdString();
        }
        // The remarks column is empty in a plan without prepayments.
        EXPECT_EQ(cells[9], QString());
    }

    // The menu's "复制" does the same; "全选" then copies every row.
    QApplication::clipboard()->clear();
    // Right-clicking row 3, already selected, keeps the selection, so the title and the same four
    // rows come out: five newlines.
    RightClick(List(), QStringLiteral("复制"), 3);
    EXPECT_EQ(QApplication::clipboard()->text().count(u'\n'), 5);
    RightClick(List(), QStringLiteral("全选"));
    QTest::keyClick(&List(), Qt::Key_C, Qt::ControlModifier);
    const QStringList all = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    // 361 lines, the title line plus all 360 rows.
    ASSERT_EQ(all.size(), 361);
    // Column 7 of the last row is the total paid, the 1,000,000 principal plus 910,616.19
    // interest.
    EXPECT_EQ(all[360].split(u'\t')[7], QStringLiteral("1910616.19"));
}

TEST_F(ListsOfAPlan, ExportWritesEveryRowWithItsDateAsUtf8Csv)
{
    const CPlanTable plan = Dlg().Plan();
    QString proposed;
    const QString path = m_dir.filePath(QStringLiteral("plan.csv"));
    // The chooser stands in for the save dialog: it records the name proposed and answers with the
    // test's path.
    List().SetSaveNameChooser([&](QWidget*, const QString& name) {
        proposed = name;
        return path;
    });
    RightClick(List(), QStringLiteral("导出 CSV..."));
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("还款计划.csv"));
    EXPECT_EQ(m_boxes.Count(), 0);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The UTF-8 byte-order mark comes first; it is cut off with mid(3) before decoding.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "byte-order mark";
    // Lines end in CRLF, which is why the file is split on "\r\n" and not on newline alone.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 361);
    EXPECT_EQ(CsvFields(lines[0]), (QStringList{"还款日期", "月份", "还款本金", "还款利息", "月还款额", "已还本金(含本月)",
                                                 "已还利息(含本月)", "已还总额(含本月)", "剩余本金", "备注"}));
    // Dates by hand: payment k + 1 falls on the 15th, k months after January 2024.
    const std::pair<int, const char*> dates[] = {{0, "2024-01-15"}, {1, "2024-02-15"}, {11, "2024-12-15"},
                                                 {12, "2025-01-15"}, {359, "2053-12-15"}};
    for (const auto& [k, date] : dates)
        EXPECT_EQ(CsvFields(lines[k + 1])[0], QString::fromLatin1(date)) << k;
    for (int k = 0; k < 360; ++k) {
        const QStringList cells = CsvFields(lines[k + 1]);
        ASSERT_EQ(cells.size(), 10) << k;
        EXPECT_EQ(cells[1].toInt(), k + 1);
        const double expected[] = {plan.m_principal[k], plan.m_interest[k], plan.m_payment[k], plan.m_paidPrincipal[k],
                                   plan.m_paidInterest[k], plan.m_paidTotal[k], plan.m_remaining[k]};
        for (int c = 0; c < 7; ++c)
            ASSERT_NEAR(cells[c + 2].toDouble(), expected[c], 0.005) << k << " column " << c + 2;
    }
    // The published totals of this plan.
    EXPECT_EQ(CsvFields(lines[360])[6], QStringLiteral("910616.19"));
    EXPECT_EQ(CsvFields(lines[360])[7], QStringLiteral("1910616.19"));
    EXPECT_EQ(CsvFields(lines[360])[8], QStringLiteral("0.00"));

    // Exporting again replaces the file whole and leaves no temporary file beside it.
    RightClick(List(), QStringLiteral("导出 CSV..."));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The second export into the same path must give exactly the same bytes as the first.
    EXPECT_EQ(again.readAll(), bytes);
    // Only the exported file is in the folder; nothing else written beside it is left over.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"plan.csv"});
}

TEST_F(ListsOfAPlan, ExportOfTheOtherListsAndCancel)
{
    CListCtrl& rates = m_dlg->m_resultSheet.m_ratePage.m_list;
    m_dlg->m_resultSheet.setCurrentWidget(&m_dlg->m_resultSheet.m_ratePage);
    QString proposed;
    const QString path = m_dir.filePath(QStringLiteral("rates.csv"));
    rates.SetSaveNameChooser([&](QWidget*, const QString& name) {
        proposed = name;
        return path;
    });
    RightClick(rates, QStringLiteral("导出 CSV..."));
    // Each list proposes its own file name, here the one for the rate list.
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("年利率.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 361);
    // The rate list has just two columns, month and annual rate, with the header compared whole.
    EXPECT_EQ(lines[0], QStringLiteral("月份,年利率（%）"));
    // The last row is month 360 with the 4.9 rate written to two decimals.
    EXPECT_EQ(lines[360], QStringLiteral("360,4.90"));

    // Cancelling the save dialog writes nothing.
    const QString other = m_dir.filePath(QStringLiteral("never.csv"));
    // An empty name is what the chooser gives back for a cancelled dialog.
    rates.SetSaveNameChooser([](QWidget*, const QString&) { return QString(); });
    RightClick(rates, QStringLiteral("导出 CSV..."));
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(ListsOfAPlan, ExportFailureIsToldAndLeavesNothing)
{
    // A folder that cannot exist: its parent is a file (this fails for every user, root too).
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    {
        // A plain file named blocker is made, so a path under it cannot be created as a folder,
        // whatever the user's rights.
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Opening blocker/plan.csv fails with ENOTDIR, the error the message is checked for below.
    const QString path = blocker + QStringLiteral("/plan.csv");
    List().SetSaveNameChooser([&](QWidget*, const QString&) { return path; });
    RightClick(List(), QStringLiteral("导出 CSV..."));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().icon, QMessageBox::Warning);
    EXPECT_EQ(m_boxes.Last().caption, AppName());
    // The path shown uses the platform's separators, so it is looked for in that form.
    EXPECT_TRUE(m_boxes.Last().text.contains(QDir::toNativeSeparators(path))) << m_boxes.Last().text.toStdString();
    // The real reason, not the one the given-up file leaves behind.
    EXPECT_TRUE(m_boxes.Last().text.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))))
        << m_boxes.Last().text.toStdString();
    // Nothing was created beside the blocking file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"blocker"});
    EXPECT_EQ(List().GetItemCount(), 360) << "the plan stays";

    QString error;
    // WriteCsv called directly returns false and fills in the error text for the same path.
    EXPECT_FALSE(List().WriteCsv(path, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A file that cannot be written whole (here: larger than the process may write, as on a full disk)
// is told with the system's reason, and no part of it is left.
TEST_F(ListsOfAPlan, ExportThatCannotBeWrittenWholeTellsWhy)
{
    const QString path = m_dir.filePath(QStringLiteral("plan.csv"));
    List().SetSaveNameChooser([&](QWidget*, const QString&) { return path; });
    // The old limit is kept so it can be put back after the export.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG rather than ending the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // A 4096-byte file-size limit, far below a 361-line CSV of ten columns, so the export cannot
    // be written whole.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    RightClick(List(), QStringLiteral("导出 CSV..."));
    // The limit and the signal handler are put back before any ASSERT, so a failing check cannot
    // leave later tests under the small limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << m_boxes.Last().text.toStdString();
    // The folder is empty: the part written before the limit was hit is removed, and no temporary
    // file stays.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ListsOfAPlan, PrintWritesThePlanWithItsFiguresAndTitlesOnEveryPage)
{
    const QString pdf = m_dir.filePath(QStringLiteral("plan.pdf"));
    bool asked = false;
    // The chooser stands in for the print dialog and turns the printer into a PDF writer, so no
    // real printer is used.
    List().SetPrinterChooser([&](QWidget*, QPrinter& printer) {
        asked = true;
        EXPECT_EQ(printer.docName(), QStringLiteral("还款计划"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    RightClick(List(), QStringLiteral("打印..."));
    ASSERT_TRUE(asked);
    ASSERT_TRUE(QFile::exists(pdf));

    const QStringList pages = PdfPages(pdf);
    // 360 rows cannot fit on one page, so at least three pages are expected.
    ASSERT_GE(pages.size(), 3) << "360 rows take several pages";
    // The loan itself, then its key figures, then the schedule.
    const QString first = pages[0];
    const QStringList above = {QStringLiteral("贷款金额：1,000,000.00 元"), QStringLiteral("贷款利率：4.9%"),
                               QStringLiteral("还款期：360个月"), QStringLiteral("还款方式：等额本息"),
                               QStringLiteral("首个还款日：2024-01-15"), QStringLiteral("每月还款：5,307.27 元"),
                               QStringLiteral("总利息：910,616.19 元"), QStringLiteral("还款日期")};
    // at holds the furthest position found so far; each text must come after it, so a missing text
    // (-1) or one out of order fails.
    qsizetype at = -1;
    for (const QString& text : above) {
        // The needle is folded as the page was; the full-width colons in these texts would not
        // match otherwise.
        const qsizetype found = first.indexOf(text.normalized(QString::NormalizationForm_KC));
        EXPECT_GT(found, at) << text.toStdString() << " in order on the first page:\n" << first.left(900).toStdString();
        at = std::max(at, found);
    }
    // Each page, not only the first, must repeat the column titles.
    for (const QString& page : pages)
        EXPECT_TRUE(PageHas(page, QStringLiteral("月还款额")) && PageHas(page, QStringLiteral("还款日期")))
            << "titles on every page";
    // Every row, with its date (payments fall on the 15th, by hand), once; the first and the last
    // date also stand above the schedule.
    const QString all = pages.join(u'\f');
    for (int k = 0; k < 360; ++k) {
        const QString date = QDate(2024, 1, 15).addMonths(k).toString(Qt::ISODate);
        // The first and last dates are counted twice, once in the figures above the schedule and
        // once in their rows; every other date once.
        EXPECT_EQ(all.count(date), k == 0 || k == 359 ? 2 : 1) << "row " << k + 1 << " dated " << date.toStdString();
    }
    EXPECT_TRUE(pages.last().contains(QStringLiteral("1910616.19")));

    // A range of pages prints those pages only.
    QFile::remove(pdf);
    List().SetPrinterChooser([&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Pages 2 to 3 must come out the same as the second and third pages of the full printout,
        // pages[1] and pages[2].
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    });
    RightClick(List(), QStringLiteral("打印..."));
    const QStringList range = PdfPages(pdf);
    ASSERT_EQ(range.size(), 2);
    EXPECT_EQ(range[0], pages[1]);
    EXPECT_EQ(range[1], pages[2]);

    // Cancelling the print dialog prints nothing.
    QFile::remove(pdf);
    // A chooser returning false stands for a cancelled dialog, and no file may appear.
    List().SetPrinterChooser([](QWidget*, QPrinter&) { return false; });
    RightClick(List(), QStringLiteral("打印..."));
    EXPECT_FALSE(QFile::exists(pdf));
}

// The print dialog offers every page of the printout as a range to choose from.
TEST_F(ListsOfAPlan, PrintDialogOffersEveryPage)
{
    int minPage = -1, maxPage = -1;
    bool rangeOffered = false;
    // No printer chooser is set in this test, so the real print dialog opens; the action is
    // triggered directly from the menu once it is up.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("打印..."))
                action->trigger();
    });
    // The dialog's own loop blocks the caller, so a 5 ms timer polls for the active modal dialog,
    // reads its page range, then closes it.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        minPage = dialog->minPage();
        maxPage = dialog->maxPage();
        // Checks that the dialog lets the user pick a page range at all, besides the bounds it
        // offers.
        rangeOffered = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        dialog->reject();
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), List().viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(List().viewport(), &event);
    QApplication::processEvents();
    // Pages are numbered from 1, and the upper bound covers the several pages that 360 rows take.
    EXPECT_EQ(minPage, 1);
    EXPECT_GE(maxPage, 3) << "360 rows take several pages";
    EXPECT_TRUE(rangeOffered);
}

// A screen reader's Press on a menu item does what a click does, and the menu closes; opened from
// the keyboard, the menu appears at the current row.
TEST_F(ListsOfAPlan, MenuItemsActOnAnAccessiblePress)
{
    List().setFocus(Qt::TabFocusReason);
    // The current row is 3 with nothing selected, so a menu opened from the keyboard has a row to
    // appear at but nothing to copy yet.
    List().setCurrentIndex(List().model()->index(3, 1));
    List().clearSelection();
    QApplication::processEvents();
    const QRect row = List().visualRect(List().model()->index(3, 1));
    const QRect rowOnScreen(List().viewport()->mapToGlobal(row.topLeft()), row.size());

    auto openByKeyboardAndPress = [&](const QString& item) {
        QRect menuAt;
        // Runs once the menu is up: it notes where the menu was placed, then presses the item
        // through the accessibility interface.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menuAt = menu->geometry();
            PressAccessibly(menu, item);
        });
        // A keyboard-reason event, as the menu key sends, goes to the list itself rather than its
        // viewport; its position does not say where the menu opens.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), List().mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(&List(), &event);
        QApplication::processEvents();
        // The press must close the menu just as a click would.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closed";
        return menuAt;
    };

    const QRect menuAt = openByKeyboardAndPress(QStringLiteral("全选"));
    EXPECT_GE(menuAt.top(), rowOnScreen.top());
    // QRect::bottom() is one less than the row's lower edge, so bottom + 1 allows a menu starting
    // right at that edge.
    EXPECT_LE(menuAt.top(), rowOnScreen.bottom() + 1) << "the menu opens at the current row";
    // Select-all through the accessible press selects all 360 rows.
    EXPECT_EQ(List().selectionModel()->selectedRows().size(), 360);

    QApplication::clipboard()->clear();
    openByKeyboardAndPress(QStringLiteral("复制"));
    // Copy after select-all gives the title line and 360 rows, each ending in a newline: 361.
    EXPECT_EQ(QApplication::clipboard()->text().count(u'\n'), 361);

    bool exported = false;
    // The chooser only records that it was asked; returning an empty name cancels the export.
    List().SetSaveNameChooser([&](QWidget*, const QString&) {
        exported = true;
        return QString();
    });
    openByKeyboardAndPress(QStringLiteral("导出 CSV..."));
    EXPECT_TRUE(exported);
}

// A spreadsheet pastes a cell holding a tab, a line break or a quote only when it is quoted.
TEST(ListCopy, CellsWithTabsLineBreaksOrQuotesAreQuoted)
{
    // A list made apart from the form, with no plan, to check the quoting alone.
    CListCtrl list;
    // A title with a tab in it is quoted just as a cell would be.
    const QStringList titles = {"名称", "说明\t备注", "数"};
    for (int c = 0; c < titles.size(); ++c)
        list.InsertColumn(c, titles[c], 60);
    const QStringList cells = {"a\tb", "第一行\n第二行", "say \"hi\""};
    // The first row has a tab, a line break and quotes; the quotes inside a quoted cell are
    // doubled, as CsvFields reads them back.
    const int row = list.InsertItem(0, cells[0]);
    list.SetItemText(row, 1, cells[1]);
    list.SetItemText(row, 2, cells[2]);
    // The second row leaves column 1 unset, which copies as an empty cell between two tabs.
    const int plain = list.InsertItem(1, QStringLiteral("plain"));
    list.SetItemText(plain, 2, QStringLiteral("12.50"));
    list.selectAll();
    EXPECT_EQ(list.SelectionText(), QStringLiteral("名称\t\"说明\t备注\"\t数\n"
                                                   "\"a\tb\"\t\"第一行\n第二行\"\t\"say \"\"hi\"\"\"\n"
                                                   "plain\t\t12.50\n"));
}

TEST_F(ListsOfAPlan, ExportAddsTheSuffixWhenTheNameHasNone)
{
    struct Case {
        const char* typed;
        const char* written;
    };
    // "plan.txt" keeps its own suffix, while "v1.2/plan" gets ".csv" though its folder name has a
    // dot: the decision rests on the file's name alone.
    for (const Case c : {Case{"plan", "plan.csv"}, Case{"plan.csv", "plan.csv"}, Case{"plan.txt", "plan.txt"},
                         Case{"v1.2/plan", "v1.2/plan.csv"}}) {
        SCOPED_TRACE(c.typed);
        // The folder is needed for the last case; mkpath succeeds when it already exists.
        QDir(m_dir.path()).mkpath(QStringLiteral("v1.2"));
        List().SetSaveNameChooser([&](QWidget*, const QString&) { return m_dir.filePath(QString::fromUtf8(c.typed)); });
        RightClick(List(), QStringLiteral("导出 CSV..."));
        EXPECT_TRUE(QFile::exists(m_dir.filePath(QString::fromUtf8(c.written))));
        // Each file is removed so the next case cannot pass on a file left from an earlier one.
        QFile::remove(m_dir.filePath(QString::fromUtf8(c.written)));
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

// The save dialog opens in the documents folder, or the home folder where there is none; never in
// the working folder.
TEST_F(ListsOfAPlan, ExportProposesTheDocumentsFolderElseHome)
{
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString home = m_dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    // HOME points at a fresh folder, and XDG_CONFIG_HOME inside it, so the user's own folder
    // settings are not read.
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    QString proposed;
    List().SetSaveNameChooser([&](QWidget*, const QString& name) {
        proposed = name;
        return QString();
    });
    RightClick(List(), QStringLiteral("导出 CSV..."));
    // Without a Documents folder the dialog is expected to start in home itself.
    const QString withoutDocuments = QFileInfo(proposed).absolutePath();
    // Once home/Documents exists, the next export is expected to propose it.
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
    RightClick(List(), QStringLiteral("导出 CSV..."));
    const QString withDocuments = QFileInfo(proposed).absolutePath();
    qputenv("HOME", oldHome);
    // qgetenv returns a null array for an unset variable, and then the variable is unset again
    // rather than set to empty.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);

    EXPECT_EQ(withoutDocuments, home);
    EXPECT_EQ(withDocuments, home + QStringLiteral("/Documents"));
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("还款计划.csv"));
}

TEST_F(ListsOfAPlan, DateAndMonthColumnsStayInViewWhenScrolledSideways)
{
    QTableView* frozen = List().FrozenColumnView();
    ASSERT_NE(frozen, nullptr);
    // Hidden while the list is at its left edge, since the real date and month columns are still
    // in view.
    EXPECT_FALSE(frozen->isVisible()) << "not needed before scrolling";
    // Scrolled fully to the right, so the first two columns leave the view and the frozen copy
    // must show.
    List().horizontalScrollBar()->setValue(List().horizontalScrollBar()->maximum());
    ASSERT_GT(List().horizontalScrollBar()->value(), 0);
    QApplication::processEvents();
    ASSERT_TRUE(frozen->isVisible());
    const int frozenWidth = List().columnWidth(0) + List().columnWidth(1);
    // It sits just inside the list's frame, over the left edge of the viewport.
    EXPECT_EQ(frozen->geometry().left(), List().frameWidth());
    EXPECT_EQ(frozen->width(), frozenWidth);
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_FALSE(frozen->isColumnHidden(1));
    // Only columns 0 and 1 show in the frozen view; the other eight are hidden.
    for (int c = 2; c < 10; ++c)
        EXPECT_TRUE(frozen->isColumnHidden(c)) << c;
    EXPECT_EQ(frozen->columnWidth(0), List().columnWidth(0));
    EXPECT_EQ(frozen->columnWidth(1), List().columnWidth(1));
    EXPECT_EQ(frozen->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("还款日期"));
    EXPECT_EQ(frozen->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("月份"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(frozen);
    ASSERT_NE(iface, nullptr);
    // A screen reader hears the two titles joined with "、" as the view's name.
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("还款日期、月份")) << "a screen reader names the columns";
    // A row reads its date and month in the frozen columns.
    const QModelIndex first = frozen->indexAt(QPoint(2, 2));
    EXPECT_EQ(frozen->model()->data(first).toString(), QStringLiteral("2024-01-15"));

    // It follows the rows up and down and shares the selection.
    List().verticalScrollBar()->setValue(200);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), 200);
    const QModelIndex top = frozen->indexAt(QPoint(2, 2));
    // The list is probed right of the frozen columns, at frozenWidth + 5, where its own cells
    // show.
    EXPECT_EQ(top.row(), List().indexAt(QPoint(frozenWidth + 5, 2)).row());
    // A click in the frozen view selects the row in the list, since both share its selection.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(top).center());
    EXPECT_TRUE(List().selectionModel()->isRowSelected(top.row(), {}));

    List().horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    // Back at the left edge the real columns show again, and the frozen view hides.
    EXPECT_FALSE(frozen->isVisible());
}

TEST_F(ListsOfAPlan, CursorMovedSidewaysByKeyboardStaysClearOfTheFrozenColumns)
{
    CListCtrl& list = List();
    QTableView* frozen = list.FrozenColumnView();
    ASSERT_NE(frozen, nullptr);
    list.setFocus();
    // The cursor starts in column 2, the first column that scrolls.
    list.setCurrentIndex(list.model()->index(3, 2));
    const int last = list.GetColumnCount() - 1;
    // Where the current cell lies in the list's own coordinates, as the frozen column's geometry is.
    const auto currentCell = [&list] {
        const QRect cell = list.visualRect(list.currentIndex());
        return QRect(list.viewport()->mapTo(&list, cell.topLeft()), cell.size());
    };
    const auto expectClear = [&](const char* step, int column) {
        QApplication::processEvents();
        ASSERT_EQ(list.currentIndex().column(), column) << step;
        const QRect cell = currentCell();
        // The cell must lie wholly inside the viewport, not only partly.
        EXPECT_TRUE(QRect(list.viewport()->mapTo(&list, QPoint(0, 0)), list.viewport()->size()).contains(cell))
            << step << " column " << column << " is in view";
        // Overlap is checked only while the frozen view shows; before the list scrolls it is
        // hidden and covers nothing.
        if (frozen->isVisible()) {
            EXPECT_FALSE(frozen->geometry().intersects(cell)) << step << " column " << column << " is under the frozen columns";
        }
    };
    for (int c = 3; c <= last; ++c) {
        QTest::keyClick(&list, Qt::Key_Right);
        expectClear("right", c);
    }
    ASSERT_GT(list.horizontalScrollBar()->value(), 0) << "the list scrolled sideways";
    ASSERT_TRUE(frozen->isVisible());
    // Going back left, each column down to 2 must scroll into view beside the frozen columns, not
    // under them.
    for (int c = last - 1; c >= 2; --c) {
        QTest::keyClick(&list, Qt::Key_Left);
        expectClear("left", c);
    }
    // Home goes to the date column itself, shown in its place with the list scrolled back.
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    list.setCurrentIndex(list.model()->index(3, last));
    // Home goes to column 0 and scrolls the list back fully, so the frozen copy hides again.
    QTest::keyClick(&list, Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_EQ(list.currentIndex().column(), 0);
    EXPECT_EQ(list.horizontalScrollBar()->value(), 0) << "the date column itself is shown in place";
    EXPECT_FALSE(frozen->isVisible());
}

// The window's export and tessvale-plan --format csv write the very same bytes for the same plan.
TEST_F(ListsOfAPlan, ExportIsTheBytesThePlannerWritesForThePlan)
{
    // Two prepayments are made on the form, a 100,000 one shortening the term by 24 months and,
    // through the fixture's helper, a 50,000 one.
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2026, 3, 1));
    ui::Type(Edit(IDC_PREPAY_AMOUNT), QStringLiteral("100000"));
    ui::Choose(Combo(IDC_PREPAY_MODE), 0);
    ui::Type(Edit(IDC_REDUCE_MONTHS), QStringLiteral("24"));
    ui::Click(Button(IDC_SUBMIT_PREPAY));
    SubmitPrepayment(QDate(2030, 6, 15), QStringLiteral("50000"), 1);

    // The same loan and the same two bookings, built by hand for the planner's own calculation.
    CPlanRequest request;
    request.loanAmount = 1000000;
    request.termMonths = 360;
    request.annualRate = 4.9;
    request.firstPayDate = {2024, 1, 15};
    CPlanBooking shorten;
    shorten.date = {2026, 3, 1};
    shorten.amount = 100000;
    shorten.mode = PREPAY_SHORTEN_TERM;
    shorten.reduceMonths = 24;
    CPlanBooking lower;
    lower.date = {2030, 6, 15};
    lower.amount = 50000;
    lower.mode = PREPAY_LOWER_PAYMENT;
    request.bookings = {shorten, lower};

    const QString path = m_dir.filePath(QStringLiteral("plan.csv"));
    List().SetSaveNameChooser([&](QWidget*, const QString&) { return path; });
    // Index 0 of the method box is paired with equal principal and index 1 with equal installment,
    // and both are checked.
    for (const auto& [index, method] : {std::pair{0, EPlanMethod::EqualPrincipal}, std::pair{1, EPlanMethod::EqualInstallment}}) {
        ui::Choose(Combo(IDC_REPAY_METHOD), index);
        ui::Click(Button(IDC_CALCULATE));
        // The box count before the export, so any box the export raises is seen.
        const int boxes = m_boxes.Count();
        RightClick(List(), QStringLiteral("导出 CSV..."));
        ASSERT_EQ(m_boxes.Count(), boxes) << "the export is told no failure";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray exported = file.readAll();

        request.method = method;
        const std::string planned = FormatPlanCsv(*ComputePlan(request));
        // Row 26 is the payment dated 2026-03-15, the first one after the booking of 1 March 2026;
        // it must carry the 24 months.
        ASSERT_EQ(Dlg().Plan().m_reduceMonthsAt[26], 24) << "the months typed were booked";
        ASSERT_LT(List().GetItemCount(), 360) << "the prepayments shortened the plan";
        // The prepayments' remarks must reach the export, so the comparison covers that column as
        // well.
        EXPECT_NE(exported.indexOf("提前还款"), -1) << "the remarks are in the export";
        // The first line that differs is told rather than both documents whole.
        const QStringList window = QString::fromUtf8(exported).split(QStringLiteral("\r\n"));
        const QStringList planner = QString::fromStdString(planned).split(QStringLiteral("\r\n"));
        // Line by line, so a difference names its first line; then the line counts are compared.
        for (qsizetype line = 0; line < std::min(window.size(), planner.size()); ++line)
            ASSERT_EQ(window[line], planner[line]) << "method " << index << ", line " << line;
        EXPECT_EQ(window.size(), planner.size()) << "method " << index;
        // Last, the whole bytes are compared, catching anything the split into lines hides.
        EXPECT_TRUE(exported.toStdString() == planned) << "method " << index;
    }
}

}  // namespace
