// Tests of the results sheet and its three list pages: columns, cell texts and remarks, which slots
// become rows, and the sheet's tabs and place in the main form.
#include "InfoSheet.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>

#include "CombinedInfo.h"
#include "Resource.h"
#include "TessvaleDlg.h"
#include "UiTestSupport.h"

namespace {

// A quiet NaN, fed into money slots and a booked prepayment amount, checks that the pages still
// fill every row and that a NaN amount gives no remark.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A calculated plan of `count` payments whose slots 0 to count − 1 then carry distinct non-zero
/// figures (payment 100 + k, and so on).
CPlanTable PlanOf(int count)
{
    CPlanTable plan;
    // Calculate runs first so the table holds a plan of `count` payments and, as the rate test
    // relies on, every rate slot carries the base 4.9. The loop then overwrites the figures, e.g.
    // PlanOf(3) slot 2 has principal 12, interest 1.0, payment 102, paid total 3002 and remaining
    // 3998.
    plan.Calculate(4.9, METHOD_EQUAL_PRINCIPAL, 1000.0, count);
    for (int k = 0; k < count; ++k) {
        plan.m_principal[k] = 10 + k;
        plan.m_interest[k] = 0.5 * k;
        plan.m_payment[k] = 100 + k;
        plan.m_paidPrincipal[k] = 1000 + k;
        plan.m_paidInterest[k] = 2000 + k;
        plan.m_paidTotal[k] = 3000 + k;
        plan.m_remaining[k] = 4000 - k;
    }
    return plan;
}

/// The three pages, each with its list set up as the sheet sets them up.
class Pages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // OnInitDialog builds each list's columns; before it the lists have none, and every Pages
        // test needs them.
        m_repay.OnInitDialog();
        m_prepay.OnInitDialog();
        m_rate.OnInitDialog();
    }
    CRepayInfo m_repay;
    CPayBeforeLastDayInfo m_prepay;
    CInterestRatInfo m_rate;
};

// Reads each column title through the model's horizontal header in display role, the text the user
// sees.
QStringList Titles(const CListCtrl& list)
{
    QStringList titles;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        titles.append(list.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    return titles;
}

// Reads the current pixel width of each column; it is compared against the widths the pages set
// when they first build their columns.
QList<int> Widths(const CListCtrl& list)
{
    QList<int> widths;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        widths.append(list.columnWidth(c));
    return widths;
}

// ---------------------------------------------------------------------------------------------
// Columns

TEST_F(Pages, ColumnTitlesWidthsAndStyles)
{
    // The schedule has ten columns with the remark last at 200 pixels, so index 9 is the remark
    // column in later tests while no day counts are set.
    EXPECT_EQ(Titles(m_repay.m_list), (QStringList{"还款日期", "月份", "还款本金", "还款利息", "月还款额", "已还本金(含本月)",
                                                   "已还利息(含本月)", "已还总额(含本月)", "剩余本金", "备注"}));
    EXPECT_EQ(Widths(m_repay.m_list), (QList<int>{90, 50, 80, 80, 80, 120, 120, 120, 80, 200}));
    EXPECT_EQ(Titles(m_prepay.m_list), (QStringList{"月份", "还款额", "处理方式", "减少还款期"}));
    EXPECT_EQ(Widths(m_prepay.m_list), (QList<int>{50, 80, 80, 80}));
    EXPECT_EQ(Titles(m_rate.m_list), (QStringList{"月份", "年利率（%）"}));
    EXPECT_EQ(Widths(m_rate.m_list), (QList<int>{50, 180}));

    // The three lists share one setup: the same object name, grid lines, full-row and multi-row
    // selection, no editing, no sorting, centred titles, and no rows before a fill.
    for (CResultPage* page : std::initializer_list<CResultPage*>{&m_repay, &m_prepay, &m_rate}) {
        const CListCtrl& list = page->m_list;
        EXPECT_EQ(list.objectName(), QStringLiteral("1019"));
        EXPECT_EQ(list.GetExtendedStyle() & CListCtrl::LVS_EX_GRIDLINES, unsigned(CListCtrl::LVS_EX_GRIDLINES));
        EXPECT_EQ(list.GetExtendedStyle() & CListCtrl::LVS_EX_FULLROWSELECT, unsigned(CListCtrl::LVS_EX_FULLROWSELECT));
        EXPECT_TRUE(list.showGrid());
        EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_FALSE(list.isSortingEnabled());
        for (int c = 0; c < list.GetColumnCount(); ++c) {
            const int align = list.model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
            // Only the horizontal bits are compared, so whatever vertical alignment the header
            // adds does not matter.
            EXPECT_EQ(align & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter)) << "title " << c << " centred";
        }
        EXPECT_EQ(list.GetItemCount(), 0);
    }
}

TEST(CombinedPage, DateAndMonthFirstAndKeptInView)
{
    CCombinedInfo page;
    page.OnInitDialog();
    EXPECT_EQ(Titles(page.m_list), (QStringList{"还款日期", "月份", "商贷月供", "公积金月供", "合计月供", "合计本金", "合计利息",
                                                "剩余本金合计"}));
    // Two frozen columns keep the date and the month in view while the other columns scroll
    // sideways.
    EXPECT_EQ(page.m_list.FrozenColumns(), 2);
}

TEST_F(Pages, ClickingATitleDoesNotSort)
{
    CPlanTable plan = PlanOf(3);
    m_rate.FillList(plan, 3);
    // A descending indicator is set and title 0 is clicked; if the list sorted, row 0 would hold
    // month "     3" rather than "     1".
    m_rate.m_list.horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    QTest::mouseClick(m_rate.m_list.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(m_rate.m_list.horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    // Months are right-aligned in six characters, so month 1 reads as five spaces and a 1.
    EXPECT_EQ(m_rate.m_list.GetItemText(0, 0), QStringLiteral("     1"));
}

// ---------------------------------------------------------------------------------------------
// Schedule page

TEST_F(Pages, ScheduleRowHasEveryColumnInItsFormat)
{
    CPlanTable plan = PlanOf(1);
    // These values fix the money format of two decimals right-aligned in eight characters: 0.125
    // shows as "0.12", 500.125 as "500.12", 99999.995 as "99999.99", 0.004 as "0.00", and
    // 1234567.891 takes ten characters without being cut.
    plan.m_principal[0] = 500;
    plan.m_interest[0] = 0.125;
    plan.m_payment[0] = 500.125;
    plan.m_paidPrincipal[0] = 1234567.891;
    plan.m_paidInterest[0] = -3.5;
    plan.m_paidTotal[0] = 99999.995;
    plan.m_remaining[0] = 0.004;
    m_repay.FillList(plan, 1, CLocalDate{2024, 1, 15});
    ASSERT_EQ(m_repay.m_list.GetItemCount(), 1);
    // Note the column order: the date, the month, principal, interest, then payment.
    EXPECT_EQ(ui::Rows(m_repay.m_list).front(),
              (QStringList{"2024-01-15", "     1", "  500.00", "    0.12", "  500.12", "1234567.89", "   -3.50", "99999.99",
                           "    0.00", ""}));
}

// One remark case: the amount and handling booked at slot 2, and the remark text row 2 must show;
// the name becomes the test's suffix.
struct RemarkCase {
    const char* name;
    double amount;
    int mode;
    const char* remark;
};

// Makes gtest print the case by its name rather than by its raw bytes.
void PrintTo(const RemarkCase& c, std::ostream* os) { *os << c.name; }

class ScheduleRemark : public Pages, public ::testing::WithParamInterface<RemarkCase> {};

TEST_P(ScheduleRemark, FollowsTheBookedAmountAndHandling)
{
    CPlanTable plan = PlanOf(5);
    plan.m_prepay[2] = GetParam().amount;
    plan.m_prepayModeAt[2] = GetParam().mode;
    m_repay.FillList(plan, 5);
    ASSERT_EQ(m_repay.m_list.GetItemCount(), 5);
    // Column 9 is the remark; only the row of the booked slot gets one, so rows 1 and 3 stay
    // empty.
    EXPECT_EQ(m_repay.m_list.GetItemText(2, 9), QString::fromUtf8(GetParam().remark));
    EXPECT_EQ(m_repay.m_list.GetItemText(1, 9), QString());
    EXPECT_EQ(m_repay.m_list.GetItemText(3, 9), QString());
}

// Handling 0 and 1 each add their text after the amount and -1 adds none; zero, negative and NaN
// amounts give no remark at all. For 1e30 the 4 leading characters, 34 of number and 1 unit
// character fill all 39, so the handling text that mode 0 would add is lost.
const RemarkCase kRemarks[] = {
    {"ShortenTerm", 500, 0, "提前还款500.00元 缩短还款期"},
    {"LowerPayment", 500, 1, "提前还款500.00元 减少月还款额"},
    {"NoHandlingChosen", 500, -1, "提前还款500.00元"},
    {"RoundedAmount", 1234.567, 0, "提前还款1234.57元 缩短还款期"},
    {"Cent", 0.01, 1, "提前还款0.01元 减少月还款额"},
    {"Zero", 0, 0, ""},
    {"Negative", -20, 0, ""},
    {"NotANumber", kNaN, 0, ""},
    // The cell buffer holds 39 characters: a huge amount is cut.
    {"CutTo39Characters", 1e30, 0, "提前还款1000000000000000019884624838656.00元"},
};

// The name generator uses each case's name, so a failure reads e.g. Pages/ScheduleRemark.Zero.
INSTANTIATE_TEST_SUITE_P(Pages, ScheduleRemark, ::testing::ValuesIn(kRemarks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pages, ScheduleListsEveryPaymentOfThePlan)
{
    // One row per payment of the plan the table holds, whatever term is passed; a payment of 0.0
    // within the plan is listed like any other.
    struct Case {
        const char* name;
        int payments;
        int zeroAt;  // -1: none
        int term;
        int rows;
    };
    // Rows follow the plan the table holds, never the term passed: a term of 5, 0, -3, 1000 or the
    // largest int still lists the plan's 12 or 360 payments, and an empty plan lists none.
    for (const Case& c : {Case{"WholeTerm", 12, -1, 12, 12}, Case{"ZeroPaymentWithin", 12, 9, 12, 12},
                          Case{"PlanPastTheTerm", 12, -1, 5, 12}, Case{"ZeroFirstPayment", 12, 0, 12, 12},
                          Case{"TermZero", 12, -1, 0, 12}, Case{"TermNegative", 12, -1, -3, 12},
                          Case{"NoPlan", 0, -1, 12, 0}, Case{"FullTable", 360, -1, 1000, 360},
                          Case{"LargestTerm", 360, -1, 2147483647, 360}}) {
        CPlanTable plan = PlanOf(c.payments);
        if (c.zeroAt >= 0)
            plan.m_payment[c.zeroAt] = 0.0;
        m_repay.FillList(plan, c.term);
        EXPECT_EQ(m_repay.m_list.GetItemCount(), c.rows) << c.name;
    }
    // A term lengthened by negative months lists its later months.
    CPlanTable lengthened;
    // A shortening of -6 months at slot 2 lengthens the 12-month plan to 18 payments, which
    // Calculate returns, so the schedule lists 18 rows for an asked term of 12.
    lengthened.BookPrepayment(2, 0.0, PREPAY_SHORTEN_TERM, -6, 0);
    ASSERT_EQ(lengthened.Calculate(4.9, METHOD_EQUAL_PRINCIPAL, 12000.0, 12), 18);
    m_repay.FillList(lengthened, 12);
    ASSERT_EQ(m_repay.m_list.GetItemCount(), 18);
    // Row 17 is the last of the lengthened plan, whose remaining principal has reached 0.00.
    EXPECT_EQ(m_repay.m_list.GetItemText(17, 8), QStringLiteral("    0.00"));
}

// Payment dates never leave their month: after a first payment on the 31st, a shorter month's
// payment falls on its last day (by hand from the calendar).
TEST_F(Pages, EveryRowIsDatedFromTheFirstPayment)
{
    CPlanTable plan = PlanOf(14);
    // With the 31st as the first payment, each later month keeps the 31st where it exists: Feb
    // 2024 falls on the 29th, Mar on the 31st, and the 14th payment, row 13, on 2025-02-28.
    m_repay.FillList(plan, 14, CLocalDate{2024, 1, 31});
    const QStringList expected = {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30"};
    for (int k = 0; k < expected.size(); ++k)
        EXPECT_EQ(m_repay.m_list.GetItemText(k, 0), expected[k]) << "payment " << k + 1;
    EXPECT_EQ(m_repay.m_list.GetItemText(13, 0), QStringLiteral("2025-02-28"));
    // A refill from another first payment dates every row again; a fill without one keeps it.
    m_repay.FillList(plan, CPlanInputs{1000.0, 14, 4.9, METHOD_EQUAL_PRINCIPAL, CLocalDate{1999, 12, 15}, nullptr});
    EXPECT_EQ(m_repay.m_list.GetItemText(0, 0), QStringLiteral("1999-12-15"));
    EXPECT_EQ(m_repay.m_list.GetItemText(1, 0), QStringLiteral("2000-01-15"));
    // This fill passes no date, so the page keeps 1999-12-15 and row 2 is dated two months on,
    // 2000-02-15.
    m_repay.FillList(PlanOf(3), 3);
    EXPECT_EQ(m_repay.m_list.GetItemText(2, 0), QStringLiteral("2000-02-15"));
}

TEST_F(Pages, DayCountsAreAColumnAfterTheMonthWhileGiven)
{
    CPlanTable plan = PlanOf(4);
    m_repay.FillList(plan, 4, CLocalDate{2024, 1, 15});
    {
        // The vector lives only inside this block; the refill below still shows 29 for row 1, so
        // the page keeps its own copy of the counts.
        const std::vector<int> days = {31, 29, 31};
        m_repay.SetDayCounts(&days);
    }
    ASSERT_TRUE(m_repay.HasDayCounts());
    // The day count column goes in at index 2, after the date and the month, which shifts
    // principal to 3 and the remark to 10.
    EXPECT_EQ(Titles(m_repay.m_list).mid(0, 4), (QStringList{"还款日期", "月份", "计息天数", "还款本金"}));
    EXPECT_EQ(ui::Rows(m_repay.m_list)[0].mid(0, 4), (QStringList{"2024-01-15", "     1", "31", "   10.00"}));
    EXPECT_EQ(m_repay.m_list.GetItemText(2, 2), QStringLiteral("31"));
    // Three counts for four rows: row 3 has no count and its cell stays empty.
    EXPECT_EQ(m_repay.m_list.GetItemText(3, 2), QString()) << "a row without a count shows none";
    EXPECT_EQ(m_repay.m_list.GetItemText(3, 10), QString()) << "the remark stays last";

    // A refill keeps the column and fills it; the days were copied.
    CPlanTable other = PlanOf(2);
    other.m_payment[1] = 77;
    m_repay.FillList(other, 2, CLocalDate{2024, 1, 15});
    EXPECT_EQ(ui::Rows(m_repay.m_list)[1], (QStringList{"2024-02-15", "     2", "29", "   11.00", "    0.50", "   77.00",
                                                        " 1001.00", " 2001.00", " 3001.00", " 3999.00", ""}));

    // Without counts the column goes, and the others are as before.
    m_repay.SetDayCounts(nullptr);
    EXPECT_FALSE(m_repay.HasDayCounts());
    EXPECT_EQ(m_repay.m_list.GetColumnCount(), 10);
    EXPECT_EQ(ui::Rows(m_repay.m_list)[1][2], QStringLiteral("   11.00"));
    m_repay.FillList(other, 2, CLocalDate{2024, 1, 15});
    EXPECT_EQ(ui::Rows(m_repay.m_list)[1].size(), 10);
    // The frozen count stays 2 after the column is added and removed.
    EXPECT_EQ(m_repay.m_list.FrozenColumns(), 2) << "the date and the month stay in view";
}

TEST_F(Pages, ScheduleListsANotANumberPaymentAndGoesOn)
{
    CPlanTable plan = PlanOf(4);
    // A NaN payment and principal must still give a row; the test fixes no text for them, only
    // that both cells match and are not empty.
    plan.m_payment[1] = kNaN;
    plan.m_principal[1] = kNaN;
    m_repay.FillList(plan, 4);
    ASSERT_EQ(m_repay.m_list.GetItemCount(), 4);
    EXPECT_EQ(m_repay.m_list.GetItemText(1, 1), QStringLiteral("     2"));
    EXPECT_EQ(m_repay.m_list.GetItemText(1, 4), m_repay.m_list.GetItemText(1, 2));
    EXPECT_FALSE(m_repay.m_list.GetItemText(1, 4).isEmpty());
    // Row 3 is untouched by the NaN row: payment 103 shows as "  103.00".
    EXPECT_EQ(m_repay.m_list.GetItemText(3, 4), QStringLiteral("  103.00"));
}

TEST_F(Pages, HugeMoneyValueIsCutTo39Characters)
{
    CPlanTable plan = PlanOf(1);
    // 1e40 with two decimals is 41 digits and ".00", 44 characters; the cell keeps the first 39,
    // so only digits are left and the point is lost.
    plan.m_remaining[0] = 1e40;
    m_repay.FillList(plan, 1);
    EXPECT_EQ(m_repay.m_list.GetItemText(0, 8), QStringLiteral("100000000000000003037860284270036668907"));
}

TEST_F(Pages, RefillReplacesEveryRow)
{
    CPlanTable plan = PlanOf(30);
    m_repay.FillList(plan, 30);
    // A refill with the same plan still gives 30 rows, not 60: old rows are removed first.
    m_repay.FillList(plan, 30);
    EXPECT_EQ(m_repay.m_list.GetItemCount(), 30);
    // A 7-payment plan under a term of 30 leaves 7 rows; row 6 shows month 7 and payment 106.00.
    m_repay.FillList(PlanOf(7), 30);
    ASSERT_EQ(m_repay.m_list.GetItemCount(), 7);
    EXPECT_EQ(m_repay.m_list.GetItemText(6, 1), QStringLiteral("     7"));
    EXPECT_EQ(m_repay.m_list.GetItemText(6, 4), QStringLiteral("  106.00"));
}

TEST_F(Pages, ViewShowsEveryRowOfARefill)
{
    // The view is told of the new rows when the refill ends, not row by row: it must still know
    // all of them, drop the old ones, and show the new texts.
    m_repay.m_list.resize(600, 300);
    CPlanTable plan = PlanOf(360);
    m_repay.FillList(plan, 360);
    // The vertical header's count and the model's row count must both match, so the view has taken
    // in the rows added during the fill.
    EXPECT_EQ(m_repay.m_list.verticalHeader()->count(), 360);
    EXPECT_EQ(m_repay.m_list.model()->rowCount(), 360);
    // A non-empty rectangle for row 0 shows the view has laid the new rows out, and updates are
    // enabled again after the fill.
    EXPECT_FALSE(m_repay.m_list.visualRect(m_repay.m_list.model()->index(0, 4)).isEmpty());
    EXPECT_TRUE(m_repay.m_list.updatesEnabled());

    CPlanTable shorter = PlanOf(12);
    shorter.m_payment[0] = 42;
    // A 12-payment plan replaces the 360 rows; its changed first payment, 42, must be what the
    // model returns.
    m_repay.FillList(shorter, 360);
    EXPECT_EQ(m_repay.m_list.verticalHeader()->count(), 12);
    EXPECT_EQ(m_repay.m_list.model()->data(m_repay.m_list.model()->index(0, 4)).toString(),
              QStringLiteral("   42.00"));
    // An empty table with a long term clears the list to zero rows.
    m_repay.FillList(CPlanTable(), 360);
    EXPECT_EQ(m_repay.m_list.verticalHeader()->count(), 0);
}

TEST_F(Pages, ColumnsAreAsWideAsTheirTitlesInTheListsFont)
{
    m_repay.resize(640, 300);
    // The page is shown and exposed so that font changes lay out the header before widths are
    // read.
    m_repay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_repay));
    m_repay.FillList(PlanOf(3), 3, CLocalDate{2024, 1, 15});
    for (const int points : {9, 20}) {
        QFont font = m_repay.m_list.font();
        font.setPointSize(points);
        m_repay.m_list.setFont(font);
        QApplication::processEvents();
        QHeaderView* header = m_repay.m_list.horizontalHeader();
        for (int c = 0; c < m_repay.m_list.GetColumnCount(); ++c) {
            const QString title = m_repay.m_list.GetColumnTitle(c);
            // At 9 and at 20 points each column must be at least its header's size hint and wider
            // than its title in the header's font.
            EXPECT_GE(m_repay.m_list.columnWidth(c), header->sectionSizeHint(c)) << points << " pt: " << title.toStdString();
            EXPECT_GT(m_repay.m_list.columnWidth(c), header->fontMetrics().horizontalAdvance(title))
                << points << " pt: " << title.toStdString();
        }
    }
}

TEST_F(Pages, RowsFitALineOfTheListsFont)
{
    CPlanTable plan = PlanOf(3);
    for (const int points : {9, 20, 6}) {
        QFont font = m_repay.m_list.font();
        font.setPointSize(points);
        m_repay.m_list.setFont(font);
        // The list is refilled after each font change; the 6-point step checks that rows shrink
        // again after 20 points.
        m_repay.FillList(plan, 3);
        const int line = m_repay.m_list.fontMetrics().height();
        // A row holds at least one line of text and one grid line, and at most five pixels more.
        EXPECT_GE(m_repay.m_list.rowHeight(0), line + 1) << points << " pt: a line and the grid line";
        EXPECT_LE(m_repay.m_list.rowHeight(0), line + 6) << points << " pt";
    }
}

// ---------------------------------------------------------------------------------------------
// Prepayment page

TEST_F(Pages, PrepaymentRowsForBookedSlotsBelowTheTerm)
{
    CPlanTable plan;
    // Writes the three per-slot booking arrays directly, with no Calculate, so the table holds
    // bookings but no plan.
    auto book = [&](int slot, double amount, int mode, int months) {
        plan.m_prepay[slot] = amount;
        plan.m_prepayModeAt[slot] = mode;
        plan.m_reduceMonthsAt[slot] = months;
    };
    book(3, 500, 0, 4);
    book(5, 2000, -1, 0);  // amount without a handling: not listed
    book(7, -12.5, 1, 0);  // any sign is listed
    book(9, 5, 7, 2);      // unknown handling: listed with no handling text
    book(20, 100, 0, 1);   // at the term: not listed

    // Term 20 lists slots 3, 7 and 9 as months 4, 8 and 10; slot 5 has no handling and slot 20 is
    // at the term, so both are dropped.
    m_prepay.FillList(plan, 20);
    EXPECT_EQ(ui::Rows(m_prepay.m_list),
              (std::vector<QStringList>{{"     4", "  500.00", "缩短还款期", "4"},
                                        {"     8", "  -12.50", "减少月还款额", "0"},
                                        {"    10", "    5.00", "", "2"}}));

    // Listed once the term reaches past its slot.
    m_prepay.FillList(plan, 21);
    // Term 21 takes in slot 20, listed as month 21.
    ASSERT_EQ(m_prepay.m_list.GetItemCount(), 4);
    EXPECT_EQ(m_prepay.m_list.GetItemText(3, 0), QStringLiteral("    21"));

    for (int term : {0, -1}) {
        // A term of 0 or less lists no prepayment, unlike the rate page, which still lists the
        // plan's months.
        m_prepay.FillList(plan, term);
        EXPECT_EQ(m_prepay.m_list.GetItemCount(), 0) << term;
    }

    // A plan lengthened past the asked term lists the bookings of its later months too.
    CPlanTable lengthened;
    lengthened.BookPrepayment(2, 0.0, PREPAY_SHORTEN_TERM, -6, 0);
    lengthened.BookPrepayment(15, 100.0, PREPAY_LOWER_PAYMENT, 0, 0);
    // The plan grows to 18 payments, so the slot 15 booking, month 16, is listed though the asked
    // term is 12; the zero-amount shortening at slot 2 is listed too, giving two rows.
    ASSERT_EQ(lengthened.Calculate(4.9, METHOD_EQUAL_PRINCIPAL, 12000.0, 12), 18);
    m_prepay.FillList(lengthened, 12);
    ASSERT_EQ(m_prepay.m_list.GetItemCount(), 2);
    EXPECT_EQ(m_prepay.m_list.GetItemText(1, 0), QStringLiteral("    16"));
}

TEST_F(Pages, PrepaymentPageReadsNoSlotPastTheTable)
{
    CPlanTable plan;
    plan.m_prepayModeAt[359] = 1;
    plan.m_prepay[359] = 1;
    plan.m_prepayModeAt[360] = 1;  // slot 360 is never listed
    // A term of 100000 is cut to the table, so slot 359 is listed as month 360 and nothing past
    // it.
    m_prepay.FillList(plan, 100000);
    ASSERT_EQ(m_prepay.m_list.GetItemCount(), 1);
    EXPECT_EQ(m_prepay.m_list.GetItemText(0, 0), QStringLiteral("   360"));
}

// ---------------------------------------------------------------------------------------------
// Rate page

TEST_F(Pages, RateRowForEveryMonthOfTheTermAndOfThePlan)
{
    CPlanTable plan = PlanOf(100);  // a plan shorter than the term does not matter
    // Rates show two decimals in eight characters: 5.814 as 5.81 and 12.345 as 12.35; slots left
    // alone keep Calculate's 4.90.
    plan.m_rate[0] = 5.814;
    plan.m_rate[1] = 0;
    plan.m_rate[2] = 12.345;
    m_rate.FillList(plan, 240);
    const auto rows = ui::Rows(m_rate.m_list);
    ASSERT_EQ(rows.size(), 240u);
    EXPECT_EQ(rows[0], (QStringList{"     1", "    5.81"}));
    EXPECT_EQ(rows[1], (QStringList{"     2", "    0.00"}));
    EXPECT_EQ(rows[2], (QStringList{"     3", "   12.35"}));
    EXPECT_EQ(rows[3], (QStringList{"     4", "    4.90"}));
    EXPECT_EQ(rows[239], (QStringList{"   240", "    4.90"}));  // Calculate gave every slot the base rate
    // Every month of the asked term and of the plan: the plan's 100 where the term is shorter.
    for (int term : {0, -7, 50}) {
        m_rate.FillList(plan, term);
        EXPECT_EQ(m_rate.m_list.GetItemCount(), 100) << term;
    }
    m_rate.FillList(CPlanTable(), 0);
    EXPECT_EQ(m_rate.m_list.GetItemCount(), 0);
    // A term of 361 is cut to the table's 360 rows.
    m_rate.FillList(plan, 361);
    EXPECT_EQ(m_rate.m_list.GetItemCount(), 360);
}

// ---------------------------------------------------------------------------------------------
// The sheet in the main form

class SheetInForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test builds a fresh form and waits until it is exposed, so geometry and visibility
        // are those of a shown window.
        m_dlg = std::make_unique<CTessvaleDlg>();
        m_dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get()));
    }
    CInfoSheet& Sheet() { return m_dlg->m_resultSheet; }
    ui::BoxAnswerer m_boxes;
    // Members are destroyed in reverse order, so the form goes before m_boxes.
    std::unique_ptr<CTessvaleDlg> m_dlg;
};

TEST_F(SheetInForm, SitsBelowTheGroupsAtItsPixelOffsets)
{
    const QRect client = m_dlg->ClientRect();
    const QRect sheet = Sheet().geometry();
    EXPECT_EQ(Sheet().parentWidget(), m_dlg.get());
    EXPECT_TRUE(Sheet().isVisible());
    // Offsets are in pixels from the client area: 2 from the left, 240 below the top, 8 from the
    // right and 5 from the bottom.
    EXPECT_EQ(sheet.x(), 2);
    EXPECT_EQ(sheet.y(), client.top() + 240);
    EXPECT_EQ(client.right() - sheet.right(), 8);
    EXPECT_EQ(client.bottom() - sheet.bottom(), 5);
    // Below the rate adjustment group, whose bottom edge is at 156 dialog units.
    for (QWidget* child : m_dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Every other visible direct child of the form must end at or above the sheet's top edge.
        if (child != &Sheet() && child->isVisible()) {
            EXPECT_LE(child->geometry().bottom(), sheet.top()) << child->objectName().toStdString();
        }
    }
}

TEST_F(SheetInForm, OpensOnTheScheduleTabWithThreeEmptyListsAndTheSummary)
{
    // The sheet has four tabs with the summary last; the schedule tab is current on opening.
    ASSERT_EQ(Sheet().count(), 4);
    EXPECT_EQ(Sheet().tabText(0), QStringLiteral("还款信息"));
    EXPECT_EQ(Sheet().tabText(1), QStringLiteral("提前还款信息"));
    EXPECT_EQ(Sheet().tabText(2), QStringLiteral("年利率"));
    EXPECT_EQ(Sheet().tabText(3), QStringLiteral("汇总"));
    EXPECT_EQ(Sheet().widget(0), &Sheet().m_repayPage);
    EXPECT_EQ(Sheet().widget(1), &Sheet().m_prepayPage);
    EXPECT_EQ(Sheet().widget(2), &Sheet().m_ratePage);
    EXPECT_EQ(Sheet().widget(3), &Sheet().m_summaryPage);
    EXPECT_EQ(Sheet().currentIndex(), 0);
    EXPECT_TRUE(Sheet().m_repayPage.m_list.isVisible());
    EXPECT_EQ(Sheet().m_repayPage.m_list.GetColumnCount(), 10);
    EXPECT_EQ(Sheet().m_prepayPage.m_list.GetColumnCount(), 4);
    EXPECT_EQ(Sheet().m_ratePage.m_list.GetColumnCount(), 2);
    for (CResultPage* page :
         std::initializer_list<CResultPage*>{&Sheet().m_repayPage, &Sheet().m_prepayPage, &Sheet().m_ratePage}) {
        EXPECT_EQ(page->m_list.GetItemCount(), 0);
        // Headers are shown even while the lists are empty.
        EXPECT_FALSE(page->m_list.horizontalHeader()->isHidden());
    }
}

TEST_F(SheetInForm, SwitchingTabsRefreshesNothing)
{
    // Before any Calculate every tab shows an empty list.
    for (int tab : {1, 2, 0}) {
        QTest::mouseClick(Sheet().tabBar(), Qt::LeftButton, {}, Sheet().tabBar()->tabRect(tab).center());
        ASSERT_EQ(Sheet().currentIndex(), tab);
        auto* page = static_cast<CResultPage*>(Sheet().currentWidget());
        EXPECT_TRUE(page->m_list.isVisible());
        EXPECT_EQ(page->m_list.GetItemCount(), 0);
    }

    ui::Type(ui::Find<QLineEdit>(*m_dlg, IDC_LOAN_AMOUNT), QStringLiteral("120"));
    ui::Type(ui::Find<QLineEdit>(*m_dlg, IDC_TERM_MONTHS), QStringLiteral("12"));
    ui::Type(ui::Find<QLineEdit>(*m_dlg, IDC_ANNUAL_RATE), QStringLiteral("6"));
    // 120 over 12 months at 6% fills a 12-row schedule, and the sheet stays on the current tab.
    ui::Click(ui::Find<QPushButton>(*m_dlg, IDC_CALCULATE));
    const auto schedule = ui::Rows(Sheet().m_repayPage.m_list);
    ASSERT_EQ(schedule.size(), 12u);
    EXPECT_EQ(Sheet().currentIndex(), 0) << "Calculate does not switch tabs";

    // A change of the plan table that no command refreshes stays off the lists.
    ui::Click(ui::Find<QPushButton>(*m_dlg, IDC_CLEAR));
    for (int tab : {2, 1, 0}) {
        QTest::mouseClick(Sheet().tabBar(), Qt::LeftButton, {}, Sheet().tabBar()->tabRect(tab).center());
        ASSERT_EQ(Sheet().currentIndex(), tab);
    }
    EXPECT_EQ(ui::Rows(Sheet().m_repayPage.m_list), schedule);
    EXPECT_EQ(Sheet().m_ratePage.m_list.GetItemCount(), 12);
    EXPECT_EQ(Sheet().m_prepayPage.m_list.GetItemCount(), 0);
    EXPECT_EQ(m_boxes.Count(), 0);
}

}  // namespace
