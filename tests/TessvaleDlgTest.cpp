// Tests of the main form driven as a person would: start state, Calculate and Clear, the term
// limit, keys (Tab, Enter, Esc), combo-box items and what a screen reader is told.
#include "TessvaleDlg.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <memory>
#include <ostream>
#include <vector>

#include "ComboBox.h"
#include "DateTimeCtrl.h"
#include "DialogUnits.h"
#include "MessageBox.h"
#include "Resource.h"
#include "UiTestSupport.h"

namespace {

/// The form shown and active, with every message box answered and recorded.
class MainForm : public ui::FormTest {
protected:
    /// Fills in the loan group as a user would.
    void EnterLoan(const QString& amount, const QString& months, const QString& rate, int method, QDate first)
    {
        ui::Type(Edit(IDC_LOAN_AMOUNT), amount);
        ui::Type(Edit(IDC_TERM_MONTHS), months);
        ui::Type(Edit(IDC_ANNUAL_RATE), rate);
        ui::Choose(Combo(IDC_REPAY_METHOD), method);
        ui::Pick(Picker(IDC_FIRST_PAY_DATE), first);
    }
    void Calculate() { ui::Click(Button(IDC_CALCULATE)); }
    void Clear() { ui::Click(Button(IDC_CLEAR)); }

    /// Books a prepayment through the prepayment group, shortening with months worked out.
    void BookShorteningPrepayment(QDate date, const QString& amount)
    {
        ui::Pick(Picker(IDC_PREPAY_DATE), date);
        ui::Type(Edit(IDC_PREPAY_AMOUNT), amount);
        ui::Choose(Combo(IDC_PREPAY_MODE), PREPAY_SHORTEN_TERM);
        auto* check = ui::Find<QCheckBox>(*m_dlg, IDC_AUTO_ADJUST);
        if (!check->isChecked())
            ui::Click(check);
        ui::Click(Button(IDC_SUBMIT_PREPAY));
    }
};

/// The numbered control (or the results sheet) that holds a widget, for following the focus.
QString OwnerName(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        bool isId = false;
        w->objectName().toInt(&isId);
        if (isId || w->objectName() == QLatin1String("resultSheet"))
            return w->objectName();
    }
    return QStringLiteral("<none>");
}

// ---------------------------------------------------------------------------------------------
// Start state

TEST_F(MainForm, OpensWithTheInitialFieldsInItsControls)
{
    for (int id : {IDC_LOAN_AMOUNT, IDC_TERM_MONTHS, IDC_ANNUAL_RATE, IDC_PREPAY_AMOUNT, IDC_REDUCE_MONTHS, IDC_NEW_RATE})
        EXPECT_EQ(Edit(id)->text(), QStringLiteral("0")) << id;
    EXPECT_EQ(Edit(IDC_LAST_PAY_DATE)->text(), QString());
    EXPECT_TRUE(Edit(IDC_LAST_PAY_DATE)->isReadOnly());
    EXPECT_FALSE(Edit(IDC_REDUCE_MONTHS)->isReadOnly());
    for (int id : {IDC_REPAY_METHOD, IDC_PREPAY_MODE}) {
        EXPECT_EQ(Combo(id)->GetCurSel(), 0) << id;
        EXPECT_EQ(Combo(id)->currentText(), Combo(id)->itemText(0)) << id;
    }
    for (int id : {IDC_FIRST_PAY_DATE, IDC_PREPAY_DATE, IDC_RATE_CHANGE_DATE})
        EXPECT_EQ(Picker(id)->date(), QDate::currentDate()) << id;
    auto* check = ui::Find<QCheckBox>(Dlg(), IDC_AUTO_ADJUST);
    EXPECT_FALSE(check->isChecked());
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), Edit(IDC_LOAN_AMOUNT));
    EXPECT_EQ(Dlg().windowTitle(), QStringLiteral("房屋贷款还款计算器"));
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(MainForm, DateFieldsStartAtTheTimeOfConstruction)
{
    const std::int64_t now = CTime::GetCurrentTime().GetTime();
    for (const CTime* field : {&Dlg().m_firstPayDate, &Dlg().m_prepayDate, &Dlg().m_rateChangeDate}) {
        EXPECT_LE(field->GetTime(), now);
        EXPECT_GE(field->GetTime(), now - 60);
    }
    // The pickers show the time of day as well, not midnight.
    CLocalDate date;
    int hour = 0, minute = 0, second = 0;
    Dlg().m_firstPayDate.GetLocalDateTime(date, hour, minute, second);
    EXPECT_EQ(Picker(IDC_FIRST_PAY_DATE)->dateTime().time(), QTime(hour, minute, second));
}

TEST_F(MainForm, ComboBoxesHoldTheirItemsInIndexOrder)
{
    const QStringList methods = {QStringLiteral("等额本金"), QStringLiteral("等额本息")};
    const QStringList modes = {QStringLiteral("缩短还款期"), QStringLiteral("减少月还款额")};
    for (const auto& [id, items] : {std::pair{IDC_REPAY_METHOD, methods}, std::pair{IDC_PREPAY_MODE, modes}}) {
        CComboBox* combo = Combo(id);
        ASSERT_EQ(combo->count(), items.size()) << id;
        for (int i = 0; i < items.size(); ++i)
            EXPECT_EQ(combo->itemText(i), items[i]) << id << " item " << i;
        EXPECT_FALSE(combo->isEditable()) << id << " is a list to pick from";
    }
}

TEST_F(MainForm, NoPushButtonIsADefaultButton)
{
    for (QPushButton* button : Dlg().findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// Tab order

// Tab follows the form as it is read: the loan's fields row by row and its two buttons, then each
// booking group's fields and its 提交, then the results.
TEST_F(MainForm, TabWalksTheControlsInReadingOrderThenTheSheet)
{
    const QStringList expected = {"1000", "1001", "1002", "1007", "1008", "1009", "1013", "1014", "1011",
                                  "1010", "1016", "1015", "1017", "1012", "1018", "1003", "1020", "resultSheet"};
    Edit(IDC_LOAN_AMOUNT)->setFocus(Qt::TabFocusReason);
    QStringList visited = {OwnerName(QApplication::focusWidget())};
    for (int i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(OwnerName(QApplication::focusWidget()));
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(m_boxes.Count(), 0) << "moving the focus runs no exchange";
}

TEST_F(MainForm, ShiftTabGoesBackFromTheFirstRateChangeControl)
{
    Picker(IDC_RATE_CHANGE_DATE)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(OwnerName(QApplication::focusWidget()), QStringLiteral("1012")) << "the prepayment's 提交";
}

// ---------------------------------------------------------------------------------------------
// Calculate

struct MethodCase {
    const char* name;
    int method;  // item chosen in combo box 1007
    const char* firstRow[9];
    const char* lastRow[9];
};

void PrintTo(const MethodCase& c, std::ostream* os) { *os << c.name; }

class CalculateByMethod : public MainForm, public ::testing::WithParamInterface<MethodCase> {};

// 1,000,000 over 360 months at 4.9 %: the published level payment is 5307.27 (spreadsheet
// PMT(4.9%/12, 360, -1000000) = 5307.2672) with 910,616.19 interest in all; equal principal
// starts at 1000000/360 + 1000000 × 4.9/1200 = 2777.78 + 4083.33 = 6861.11 and ends at
// 2777.78 + 2777.78 × 4.9/1200 = 2789.12, with 4083.33 × 361/2 = 737,041.67 interest in all.
const MethodCase kMethodCases[] = {
    {"EqualPrincipal",
     0,
     {"     1", " 2777.78", " 4083.33", " 6861.11", " 2777.78", " 4083.33", " 6861.11", "997222.22", ""},
     {"   360", " 2777.78", "   11.34", " 2789.12", "1000000.00", "737041.67", "1737041.67", "    0.00", ""}},
    {"EqualInstallment",
     1,
     {"     1", " 1223.93", " 4083.33", " 5307.27", " 1223.93", " 4083.33", " 5307.27", "998776.07", ""},
     {"   360", " 5285.68", "   21.58", " 5307.27", "1000000.00", "910616.19", "1910616.19", "    0.00", ""}},
};

TEST_P(CalculateByMethod, ListsThePublishedPlan)
{
    const MethodCase& c = GetParam();
    EnterLoan(QStringLiteral("1000000"), QStringLiteral("360"), QStringLiteral("4.9"), c.method, QDate(2025, 1, 15));
    Calculate();
    ASSERT_EQ(m_boxes.Count(), 0);

    const auto rows = ui::Rows(Schedule());
    ASSERT_EQ(rows.size(), 360u);
    QStringList first, last;
    for (int i = 0; i < 9; ++i) {
        first.append(QString::fromUtf8(c.firstRow[i]));
        last.append(QString::fromUtf8(c.lastRow[i]));
    }
    EXPECT_EQ(rows.front().mid(1), first);
    EXPECT_EQ(rows.back().mid(1), last);
    for (std::size_t r = 0; r < rows.size(); ++r)
        ASSERT_EQ(rows[r][1], QString::asprintf("%6d", int(r) + 1));
    if (c.method == 1) {
        for (const QStringList& row : rows)
            ASSERT_EQ(row[4], QStringLiteral(" 5307.27")) << "a level payment";
    }
    EXPECT_EQ(Edit(IDC_LAST_PAY_DATE)->text(), QStringLiteral("2054-12-15"));
    EXPECT_EQ(Dlg().m_lastPayDate, QStringLiteral("2054-12-15"));

    const auto rates = ui::Rows(Rates());
    ASSERT_EQ(rates.size(), 360u);
    EXPECT_EQ(rates.front(), (QStringList{"     1", "    4.90"}));
    EXPECT_EQ(rates.back(), (QStringList{"   360", "    4.90"}));
    EXPECT_EQ(Prepayments().GetItemCount(), 0) << "Calculate does not refresh the prepayment list";
}

INSTANTIATE_TEST_SUITE_P(MainForm, CalculateByMethod, ::testing::ValuesIn(kMethodCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainForm, TextTypedAtTheMethodBoxLeavesTheShownMethodToCount)
{
    EnterLoan(QStringLiteral("1000000"), QStringLiteral("360"), QStringLiteral("4.9"), 0, QDate(2025, 1, 15));
    ui::Type(Combo(IDC_REPAY_METHOD), QStringLiteral("abc"));
    ASSERT_EQ(Combo(IDC_REPAY_METHOD)->currentText(), QStringLiteral("等额本金")) << "typing blanks nothing";
    Calculate();
    EXPECT_EQ(Dlg().m_repayMethod, 0);
    ASSERT_EQ(Schedule().GetItemCount(), 360);
    // The equal-principal plan of the cases above: 2777.78 + 4083.33 in month 1.
    EXPECT_EQ(Schedule().GetItemText(0, 4), QStringLiteral(" 6861.11"));
    EXPECT_EQ(Combo(IDC_REPAY_METHOD)->GetCurSel(), 0);
    EXPECT_EQ(Combo(IDC_REPAY_METHOD)->currentText(), QStringLiteral("等额本金"));
}

TEST_F(MainForm, EditedBaseRateReachesThePlanAtTheNextCalculate)
{
    EnterLoan(QStringLiteral("1000000"), QStringLiteral("360"), QStringLiteral("4.9"), 1, QDate(2025, 1, 15));
    Calculate();
    // Hand computation: 1,000,000 × 4.9 / 1200 = 4083.33 interest in month 1.
    EXPECT_EQ(Schedule().GetItemText(0, 3), QStringLiteral(" 4083.33"));

    ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("3.5"));
    Calculate();
    // 1,000,000 × 3.5 / 1200 = 2916.67; spreadsheet PMT(3.5%/12, 360, -1000000) = 4490.45.
    EXPECT_EQ(Schedule().GetItemText(0, 3), QStringLiteral(" 2916.67"));
    EXPECT_EQ(Schedule().GetItemText(0, 4), QStringLiteral(" 4490.45"));
    EXPECT_EQ(Rates().GetItemText(0, 1), QStringLiteral("    3.50"));
    EXPECT_EQ(Rates().GetItemText(359, 1), QStringLiteral("    3.50"));
}

TEST_F(MainForm, BookedRateChangesKeepTheirRateWhenTheBaseRateIsEdited)
{
    EnterLoan(QStringLiteral("1000000"), QStringLiteral("360"), QStringLiteral("4.9"), 1, QDate(2025, 1, 15));
    // 0 % from slot 13 on, 6 % from slot 25 on (a change dated on a payment day belongs with the
    // next payment).
    for (const auto& [date, rate] : {std::pair{QDate(2026, 1, 15), QStringLiteral("0")},
                                     std::pair{QDate(2027, 1, 15), QStringLiteral("6")}}) {
        ui::Pick(Picker(IDC_RATE_CHANGE_DATE), date);
        ui::Type(Edit(IDC_NEW_RATE), rate);
        ui::Click(Button(IDC_SUBMIT_RATE));
    }
    ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("4.2"));
    Calculate();
    for (const auto& [slot, text] : {std::pair{0, "    4.20"}, std::pair{12, "    4.20"}, std::pair{13, "    0.00"},
                                     std::pair{24, "    0.00"}, std::pair{25, "    6.00"}, std::pair{359, "    6.00"}})
        EXPECT_EQ(Rates().GetItemText(slot, 1), QString::fromLatin1(text)) << slot;
    EXPECT_EQ(Schedule().GetItemText(13, 3), QStringLiteral("    0.00")) << "no interest at 0 %";

    // Clear forgets the changes: the next Calculate is at the base rate everywhere.
    Clear();
    Calculate();
    EXPECT_EQ(Rates().GetItemText(13, 1), QStringLiteral("    4.20"));
    EXPECT_EQ(Rates().GetItemText(359, 1), QStringLiteral("    4.20"));
}

TEST_F(MainForm, PrepaymentAboveWhatIsOwedPaysItOffAndTheBookingKeepsWhatWasPaid)
{
    // 100,000 over 120 months at 4.9 %, 500,000 prepaid with payment 10.
    EnterLoan(QStringLiteral("100000"), QStringLiteral("120"), QStringLiteral("4.9"), 1, QDate(2025, 1, 15));
    BookShorteningPrepayment(QDate(2025, 9, 15), QStringLiteral("500000"));
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("已登记提前还款：2025-09-15，随第10期还款，500,000.00 元，缩短还款期（自动调整还款期）"));
    Calculate();

    const auto rows = ui::Rows(Schedule());
    ASSERT_EQ(rows.size(), 10u);
    const double paid = Dlg().Plan().m_prepay[9];
    EXPECT_GT(paid, 0.0);
    EXPECT_LT(paid, 100000.0);
    EXPECT_EQ(rows[9][9], QString::asprintf("提前还款%.2f元 缩短还款期", paid));
    EXPECT_EQ(rows[9][5], QStringLiteral("100000.00"));
    EXPECT_EQ(rows[9][8], QStringLiteral("    0.00"));
    EXPECT_FALSE(rows[9][6].contains(QLatin1Char('-'))) << "total interest is never negative";
    EXPECT_EQ(Edit(IDC_LAST_PAY_DATE)->text(), QStringLiteral("2025-10-15"));
    // The 110 months that were left after payment 10 are recorded and shown.
    EXPECT_EQ(Edit(IDC_REDUCE_MONTHS)->text(), QStringLiteral("110"));
    // The prepayment list shows the cut amount and those months at once.
    const auto prepayments = ui::Rows(Prepayments());
    ASSERT_EQ(prepayments.size(), 1u);
    EXPECT_EQ(prepayments[0][1], QString::asprintf("%8.2f", paid));
    EXPECT_EQ(prepayments[0][3], QStringLiteral("110"));

    // The booking keeps what was submitted, and the cut is worked out again at every 计算:
    // choosing its date again loads the amount typed.
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2025, 9, 16));
    EXPECT_EQ(Edit(IDC_PREPAY_AMOUNT)->text(), QStringLiteral("500000"));
}

TEST_F(MainForm, PrepaymentShortensThePlanToTenPayments)
{
    // 120 over 12 months at 6 %, 30 prepaid with the third payment: principal parts 10, 20, 30
    // reach 30 at the second month, so the plan loses 2 months and ends with payment 10.
    EnterLoan(QStringLiteral("120"), QStringLiteral("12"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    BookShorteningPrepayment(QDate(2024, 4, 15), QStringLiteral("30"));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("已登记提前还款：2024-04-15，随第3期还款，30.00 元，缩短还款期（自动调整还款期）"));
    const auto bookedRow = ui::Rows(Prepayments());
    ASSERT_EQ(bookedRow.size(), 1u);

    Calculate();
    const auto rows = ui::Rows(Schedule());
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[2][5], QStringLiteral("   60.00"));
    EXPECT_EQ(rows[2][8], QStringLiteral("   60.00"));
    EXPECT_EQ(rows[2][9], QStringLiteral("提前还款30.00元 缩短还款期"));
    EXPECT_EQ(rows[3][2], QStringLiteral("    8.57"));
    EXPECT_EQ(rows[9][8], QStringLiteral("    0.00"));
    EXPECT_EQ(Edit(IDC_LAST_PAY_DATE)->text(), QStringLiteral("2024-12-15"));
    // The form's prepayment date lies on the booking: the months worked out are shown.
    EXPECT_EQ(Edit(IDC_REDUCE_MONTHS)->text(), QStringLiteral("2"));
    EXPECT_EQ(Dlg().Plan().m_reduceMonthsAt[2], 2);
    // The prepayment list shows the months worked out at once.
    ASSERT_EQ(bookedRow[0].size(), 4);
    EXPECT_EQ(bookedRow[0][3], QStringLiteral("0"));
    const auto refreshedRow = ui::Rows(Prepayments());
    ASSERT_EQ(refreshedRow.size(), 1u);
    EXPECT_EQ(refreshedRow[0], (QStringList{bookedRow[0][0], bookedRow[0][1], bookedRow[0][2], QStringLiteral("2")}));
    // Rates are listed for the whole term although the plan ends earlier.
    EXPECT_EQ(Rates().GetItemCount(), 12);

    // Calculating again without changes gives the same plan.
    Calculate();
    EXPECT_EQ(ui::Rows(Schedule()), rows);
}

TEST_F(MainForm, MonthsShownAfterCalculateFollowTheFormsPrepaymentDate)
{
    EnterLoan(QStringLiteral("120"), QStringLiteral("12"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    BookShorteningPrepayment(QDate(2024, 4, 15), QStringLiteral("30"));
    Calculate();
    ASSERT_EQ(Edit(IDC_REDUCE_MONTHS)->text(), QStringLiteral("2"));

    // Before the first payment date: the months shown stay as they were.
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2024, 1, 10));
    Calculate();
    EXPECT_EQ(Edit(IDC_REDUCE_MONTHS)->text(), QStringLiteral("2"));

    // On a slot without a booking: 0.
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2024, 8, 20));
    Calculate();
    EXPECT_EQ(Edit(IDC_REDUCE_MONTHS)->text(), QStringLiteral("0"));

    // Thirty years on (slot 361, beyond the table): unchanged, nothing read.
    ui::Type(Edit(IDC_REDUCE_MONTHS), QStringLiteral("4"));
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2054, 3, 15));
    Calculate();
    EXPECT_EQ(Dlg().m_reduceMonths, 4);
}

// ---------------------------------------------------------------------------------------------
// Clear

TEST_F(MainForm, ClearKeepsTheScheduleEmptiesBookingsZeroesRatesAndUndoesEdits)
{
    EnterLoan(QStringLiteral("120"), QStringLiteral("12"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    BookShorteningPrepayment(QDate(2024, 4, 15), QStringLiteral("30"));
    ASSERT_EQ(Prepayments().GetItemCount(), 1);
    Calculate();
    const auto plan = ui::Rows(Schedule());
    ASSERT_EQ(plan.size(), 10u);

    // Edits since the last read of the form are undone by Clear.
    ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("999"));
    ui::Type(Edit(IDC_ANNUAL_RATE), QStringLiteral("abc"));
    ui::Choose(Combo(IDC_REPAY_METHOD), 1);
    ui::Pick(Picker(IDC_FIRST_PAY_DATE), QDate(2030, 1, 1));
    Clear();

    EXPECT_EQ(m_boxes.Count(), 1) << "Clear reads nothing, so the bad rate shows no message";
    EXPECT_EQ(Edit(IDC_LOAN_AMOUNT)->text(), QStringLiteral("120"));
    EXPECT_EQ(Edit(IDC_ANNUAL_RATE)->text(), QStringLiteral("6"));
    EXPECT_EQ(Combo(IDC_REPAY_METHOD)->GetCurSel(), 0);
    EXPECT_EQ(Picker(IDC_FIRST_PAY_DATE)->date(), QDate(2024, 3, 15));
    EXPECT_EQ(Edit(IDC_LAST_PAY_DATE)->text(), QStringLiteral("2024-12-15"));
    EXPECT_EQ(Edit(IDC_REDUCE_MONTHS)->text(), QStringLiteral("2"));

    EXPECT_EQ(ui::Rows(Schedule()), plan);
    EXPECT_EQ(Prepayments().GetItemCount(), 0);
    const auto rates = ui::Rows(Rates());
    ASSERT_EQ(rates.size(), 12u);
    for (const QStringList& row : rates)
        EXPECT_EQ(row[1], QStringLiteral("    0.00"));

    // The table is empty again: the next Calculate has no prepayment.
    Calculate();
    EXPECT_EQ(Schedule().GetItemCount(), 12);
    EXPECT_EQ(Schedule().GetItemText(2, 9), QString());
}

// ---------------------------------------------------------------------------------------------
// Values that make no loan

/// What the form shows, control by control, to tell that a refusal changed nothing on it.
QStringList FormState(CTessvaleDlg& dlg)
{
    QStringList state;
    for (int id : {IDC_LOAN_AMOUNT, IDC_TERM_MONTHS, IDC_ANNUAL_RATE, IDC_LAST_PAY_DATE, IDC_PREPAY_AMOUNT,
                   IDC_REDUCE_MONTHS, IDC_NEW_RATE}) {
        QLineEdit* edit = ui::Find<QLineEdit>(dlg, id);
        state.append(QStringLiteral("%1:%2%3").arg(id).arg(edit->text(), edit->isReadOnly() ? "(ro)" : ""));
    }
    for (int id : {IDC_REPAY_METHOD, IDC_PREPAY_MODE}) {
        CComboBox* combo = ui::Find<CComboBox>(dlg, id);
        state.append(QStringLiteral("%1:%2#%3").arg(id).arg(combo->currentText()).arg(combo->GetCurSel()));
    }
    for (int id : {IDC_FIRST_PAY_DATE, IDC_PREPAY_DATE, IDC_RATE_CHANGE_DATE})
        state.append(QStringLiteral("%1:%2").arg(id).arg(ui::Find<CDateTimeCtrl>(dlg, id)->dateTime().toString(Qt::ISODate)));
    auto* check = ui::Find<QCheckBox>(dlg, IDC_AUTO_ADJUST);
    state.append(QStringLiteral("1017:%1%2").arg(check->checkState()).arg(check->isEnabled() ? "" : "(disabled)"));
    return state;
}

/// Every column of the plan table equal, bit for bit.
void ExpectSamePlan(const CPlanTable& now, const CPlanTable& before)
{
    EXPECT_EQ(now.m_prepay, before.m_prepay);
    EXPECT_EQ(now.m_prepayModeAt, before.m_prepayModeAt);
    EXPECT_EQ(now.m_reduceMonthsAt, before.m_reduceMonthsAt);
    EXPECT_EQ(now.m_autoAdjustAt, before.m_autoAdjustAt);
    EXPECT_EQ(now.m_rate, before.m_rate);
    EXPECT_EQ(now.m_payment, before.m_payment);
    EXPECT_EQ(now.m_principal, before.m_principal);
    EXPECT_EQ(now.m_interest, before.m_interest);
    EXPECT_EQ(now.m_paidPrincipal, before.m_paidPrincipal);
    EXPECT_EQ(now.m_paidInterest, before.m_paidInterest);
    EXPECT_EQ(now.m_paidTotal, before.m_paidTotal);
    EXPECT_EQ(now.m_remaining, before.m_remaining);
}

struct Entry {
    int id;
    const char* text;
};

struct RefusalCase {
    const char* name;
    std::vector<Entry> typed;
    int button;     // the command's button
    bool byEnter;   // Enter in the last edit typed into, instead of a click
    const char* message;
    int focusId;    // the edit that gets the focus with its text selected
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public MainForm, public ::testing::WithParamInterface<RefusalCase> {};

// A plan, a prepayment and a rate change are in place; the refused command must leave all of it,
// and every control's text, as it was, and show only its own message.
TEST_P(Refusal, ShowsItsMessageFocusesTheEditAndChangesNothingElse)
{
    const RefusalCase& c = GetParam();
    EnterLoan(QStringLiteral("120"), QStringLiteral("12"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    BookShorteningPrepayment(QDate(2024, 6, 15), QStringLiteral("30"));
    ui::Type(Edit(IDC_NEW_RATE), QStringLiteral("4"));
    ui::Pick(Picker(IDC_RATE_CHANGE_DATE), QDate(2024, 9, 15));
    ui::Click(Button(IDC_SUBMIT_RATE));
    Calculate();
    ASSERT_EQ(m_boxes.Count(), 2) << "the two booking messages";
    ASSERT_GT(Schedule().GetItemCount(), 0);
    ASSERT_EQ(Prepayments().GetItemCount(), 1);

    for (const Entry& e : c.typed)
        ui::Type(Edit(e.id), QString::fromUtf8(e.text));
    const CPlanTable plan = Dlg().Plan();
    const auto schedule = ui::Rows(Schedule());
    const auto prepayments = ui::Rows(Prepayments());
    const auto rates = ui::Rows(Rates());
    const QStringList form = FormState(Dlg());

    if (c.byEnter)
        QTest::keyClick(Edit(c.typed.back().id), Qt::Key_Return);
    else
        ui::Click(Button(c.button));

    ASSERT_EQ(m_boxes.Count(), 3) << "one message, and no slot message";
    const ui::ShownBox& box = m_boxes.Last();
    EXPECT_EQ(box.text, QString::fromUtf8(c.message));
    EXPECT_EQ(box.caption, AppName());
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.owner, m_dlg.get());

    EXPECT_TRUE(Dlg().isVisible());
    ExpectSamePlan(Dlg().Plan(), plan);
    EXPECT_EQ(ui::Rows(Schedule()), schedule);
    EXPECT_EQ(ui::Rows(Prepayments()), prepayments);
    EXPECT_EQ(ui::Rows(Rates()), rates);
    EXPECT_EQ(FormState(Dlg()), form) << "the form is not written back";

    QLineEdit* focus = Edit(c.focusId);
    EXPECT_EQ(Dlg().focusWidget(), focus);
    ASSERT_TRUE(ui::Reactivate(Dlg()));
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_EQ(focus->selectedText(), focus->text());
    EXPECT_FALSE(focus->text().isEmpty());
}

const char* const kLoanNotAboveZero = "贷款额必须大于0";
const char* const kTermBelowOne = "还款期至少为1个月";
const char* const kTermAbove360 = "还款期不能超过360个月";
const char* const kNegativeRate = "贷款利率不能为负数";
const char* const kNegativePrepayment = "提前还款额不能为负数";
const char* const kTooLarge = "数额过大，无法计算";

const RefusalCase kRefusals[] = {
    {"LoanOfZero", {{IDC_LOAN_AMOUNT, "0"}}, IDC_CALCULATE, false, kLoanNotAboveZero, IDC_LOAN_AMOUNT},
    {"NegativeLoan", {{IDC_LOAN_AMOUNT, "-5000"}}, IDC_CALCULATE, false, kLoanNotAboveZero, IDC_LOAN_AMOUNT},
    {"LoanOfMinusZero", {{IDC_LOAN_AMOUNT, "-0"}}, IDC_CALCULATE, true, kLoanNotAboveZero, IDC_LOAN_AMOUNT},
    {"TermOfZero", {{IDC_TERM_MONTHS, "0"}}, IDC_CALCULATE, false, kTermBelowOne, IDC_TERM_MONTHS},
    {"NegativeTerm", {{IDC_TERM_MONTHS, "-8"}}, IDC_CALCULATE, true, kTermBelowOne, IDC_TERM_MONTHS},
    {"TermAbove360", {{IDC_TERM_MONTHS, "361"}, {IDC_ANNUAL_RATE, "7"}}, IDC_CALCULATE, false, kTermAbove360,
     IDC_TERM_MONTHS},
    {"NegativeBaseRate", {{IDC_ANNUAL_RATE, "-0.01"}}, IDC_CALCULATE, false, kNegativeRate, IDC_ANNUAL_RATE},
    // The checks run in the order loan, term below 1, term above 360, rate: the first one speaks.
    {"LoanBeforeTerm", {{IDC_TERM_MONTHS, "0"}, {IDC_LOAN_AMOUNT, "0"}}, IDC_CALCULATE, false, kLoanNotAboveZero,
     IDC_LOAN_AMOUNT},
    {"TermBelowOneBeforeRate", {{IDC_ANNUAL_RATE, "-3"}, {IDC_TERM_MONTHS, "0"}}, IDC_CALCULATE, false,
     kTermBelowOne, IDC_TERM_MONTHS},
    {"TermAbove360BeforeRate", {{IDC_ANNUAL_RATE, "-3"}, {IDC_TERM_MONTHS, "400"}}, IDC_CALCULATE, false,
     kTermAbove360, IDC_TERM_MONTHS},
    {"NegativePrepayment", {{IDC_PREPAY_AMOUNT, "-1"}}, IDC_SUBMIT_PREPAY, false, kNegativePrepayment,
     IDC_PREPAY_AMOUNT},
    {"NegativePrepaymentWhateverTheLoan", {{IDC_LOAN_AMOUNT, "0"}, {IDC_PREPAY_AMOUNT, "-0.5"}}, IDC_SUBMIT_PREPAY,
     false, kNegativePrepayment, IDC_PREPAY_AMOUNT},
    {"NegativeNewRate", {{IDC_NEW_RATE, "-3.5"}}, IDC_SUBMIT_RATE, false, kNegativeRate, IDC_NEW_RATE},
    // A loan that doubles cannot carry through the plan: refused whole, the plan shown stays.
    {"LoanTooLargeForDoubles", {{IDC_LOAN_AMOUNT, "1e308"}}, IDC_CALCULATE, false, kTooLarge, IDC_LOAN_AMOUNT},
    {"LoanTooLargeByEnter", {{IDC_LOAN_AMOUNT, "1.7e308"}}, IDC_CALCULATE, true, kTooLarge, IDC_LOAN_AMOUNT},
};

INSTANTIATE_TEST_SUITE_P(MainForm, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The values next to the refused ones are taken: a loan of a cent, one month, a rate of 0 and
// prepayments and rate changes of 0.
TEST_F(MainForm, ValuesAtTheEdgeOfTheRefusedOnesAreTaken)
{
    EnterLoan(QStringLiteral("0.01"), QStringLiteral("1"), QStringLiteral("0"), 1, QDate(2024, 3, 15));
    Calculate();
    EXPECT_EQ(m_boxes.Count(), 0);
    ASSERT_EQ(Schedule().GetItemCount(), 1);
    EXPECT_EQ(Schedule().GetItemText(0, 4), QStringLiteral("    0.01"));
    EXPECT_EQ(Edit(IDC_LAST_PAY_DATE)->text(), QStringLiteral("2024-03-15"));

    ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("12"));
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2024, 5, 15));
    ui::Type(Edit(IDC_PREPAY_AMOUNT), QStringLiteral("0"));
    ui::Choose(Combo(IDC_PREPAY_MODE), PREPAY_SHORTEN_TERM);
    ui::Click(Button(IDC_SUBMIT_PREPAY));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("已登记提前还款：2024-05-15，随第4期还款，0.00 元，缩短还款期"));
    EXPECT_EQ(Dlg().Plan().m_prepayModeAt[3], PREPAY_SHORTEN_TERM) << "a prepayment of 0 is booked";

    ui::Type(Edit(IDC_NEW_RATE), QStringLiteral("-0"));
    ui::Pick(Picker(IDC_RATE_CHANGE_DATE), QDate(2024, 5, 15));
    ui::Click(Button(IDC_SUBMIT_RATE));
    ASSERT_EQ(m_boxes.Count(), 2);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("已登记利率调整：2024-05-15起，自第4期起年利率 0%"));
    EXPECT_EQ(Rates().GetItemCount(), 12);
}

// ---------------------------------------------------------------------------------------------
// Enter, Esc and the close box

struct EnterCase {
    const char* name;
    int id;  // the control that has the focus; 0 for the schedule list
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class EnterKey : public MainForm, public ::testing::WithParamInterface<EnterCase> {
protected:
    /// Puts the focus into the control.
    void Focus(int id)
    {
        QWidget* target = id == 0 ? static_cast<QWidget*>(&m_dlg->m_resultSheet.m_repayPage.m_list)
                                  : ui::Find<QWidget>(Dlg(), id);
        target->setFocus(Qt::TabFocusReason);
    }
};

// Enter away from a push button calculates, as a click on "计算" does, and the form stays open.
TEST_P(EnterKey, CalculatesAndKeepsTheFormOpen)
{
    const EnterCase& c = GetParam();
    EnterLoan(QStringLiteral("120"), QStringLiteral("12"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("240"));  // read by the Calculate that Enter runs
    Focus(c.id);
    QWidget* target = Dlg().focusWidget();
    ASSERT_NE(target, nullptr);
    if (c.id == 0) {
        const CListCtrl& list = Schedule();
        ASSERT_TRUE(target == &list || list.isAncestorOf(target));
    } else {
        ASSERT_EQ(OwnerName(target), QString::number(c.id));
    }

    QTest::keyClick(target, c.modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, c.modifiers);

    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_TRUE(Dlg().isVisible());
    EXPECT_EQ(Dlg().result(), QDialog::Rejected) << "no result set";
    EXPECT_EQ(Dlg().m_loanAmount, 240.0);
    ASSERT_EQ(Schedule().GetItemCount(), 12);
    EXPECT_EQ(Schedule().GetItemText(0, 2), QStringLiteral("   20.00"));
    EXPECT_EQ(Rates().GetItemCount(), 12);
    EXPECT_EQ(Edit(IDC_LAST_PAY_DATE)->text(), QStringLiteral("2025-02-15"));
}

const EnterCase kEnterCases[] = {
    {"LoanEdit", IDC_LOAN_AMOUNT, Qt::NoModifier},
    {"KeypadEnterInTheRateEdit", IDC_ANNUAL_RATE, Qt::KeypadModifier},
    {"ReadOnlyLastPayDate", IDC_LAST_PAY_DATE, Qt::NoModifier},
    {"MethodBox", IDC_REPAY_METHOD, Qt::NoModifier},
    {"FirstPayDatePicker", IDC_FIRST_PAY_DATE, Qt::NoModifier},
    {"ScheduleList", 0, Qt::NoModifier},
};

INSTANTIATE_TEST_SUITE_P(MainForm, EnterKey, ::testing::ValuesIn(kEnterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In the fields of the two booking groups Enter books, as the group's "提交" does: a person typing a
// prepayment or a new rate means to book it. Nothing is calculated.
struct GroupEnterCase {
    const char* name;
    int id;         // the control that has the focus
    int submit;  // the "提交" that Enter clicks: IDC_SUBMIT_PREPAY or IDC_SUBMIT_RATE
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const GroupEnterCase& c, std::ostream* os) { *os << c.name; }

class GroupEnterKey : public MainForm, public ::testing::WithParamInterface<GroupEnterCase> {};

TEST_P(GroupEnterKey, ClicksTheGroupsSubmit)
{
    const GroupEnterCase& c = GetParam();
    EnterLoan(QStringLiteral("120"), QStringLiteral("12"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2024, 5, 15));
    ui::Type(Edit(IDC_PREPAY_AMOUNT), QStringLiteral("30"));
    ui::Choose(Combo(IDC_PREPAY_MODE), PREPAY_SHORTEN_TERM);  // the check box stays enabled
    ui::Pick(Picker(IDC_RATE_CHANGE_DATE), QDate(2024, 6, 15));
    ui::Type(Edit(IDC_NEW_RATE), QStringLiteral("4"));
    QWidget* target = ui::Find<QWidget>(Dlg(), c.id);
    target->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(OwnerName(Dlg().focusWidget()), QString::number(c.id));

    QTest::keyClick(Dlg().focusWidget(), c.modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return,
                    c.modifiers);

    ASSERT_EQ(m_boxes.Count(), 1) << "the booking's slot message";
    EXPECT_TRUE(Dlg().isVisible());
    EXPECT_EQ(Schedule().GetItemCount(), 0) << "no Calculate ran";
    // Slots by hand from a first payment on 2024-03-15: May is slot 3, June slot 4.
    if (c.submit == IDC_SUBMIT_PREPAY) {
        EXPECT_EQ(m_boxes.Last().text, QStringLiteral("已登记提前还款：2024-05-15，随第4期还款，30.00 元，缩短还款期"));
        EXPECT_EQ(Dlg().Plan().m_prepay[3], 30.0);
        EXPECT_EQ(Prepayments().GetItemCount(), 1);
        EXPECT_FALSE(Dlg().Plan().m_rateChangedAt[4]);
    } else {
        EXPECT_EQ(m_boxes.Last().text, QStringLiteral("已登记利率调整：2024-06-15起，自第5期起年利率 4%"));
        EXPECT_TRUE(Dlg().Plan().m_rateChangedAt[4]);
        EXPECT_EQ(Dlg().Plan().m_rate[4], 4.0);
        EXPECT_EQ(Dlg().Plan().m_prepay[3], 0.0);
    }
}

const GroupEnterCase kGroupEnterCases[] = {
    {"PrepaymentAmount", IDC_PREPAY_AMOUNT, IDC_SUBMIT_PREPAY, Qt::NoModifier},
    {"KeypadEnterInThePrepaymentAmount", IDC_PREPAY_AMOUNT, IDC_SUBMIT_PREPAY, Qt::KeypadModifier},
    {"PrepaymentDatePicker", IDC_PREPAY_DATE, IDC_SUBMIT_PREPAY, Qt::NoModifier},
    {"HandlingBoxText", IDC_PREPAY_MODE, IDC_SUBMIT_PREPAY, Qt::NoModifier},
    {"MonthsEdit", IDC_REDUCE_MONTHS, IDC_SUBMIT_PREPAY, Qt::NoModifier},
    {"CheckBox", IDC_AUTO_ADJUST, IDC_SUBMIT_PREPAY, Qt::NoModifier},
    {"NewRateEdit", IDC_NEW_RATE, IDC_SUBMIT_RATE, Qt::NoModifier},
    {"RateChangeDatePicker", IDC_RATE_CHANGE_DATE, IDC_SUBMIT_RATE, Qt::KeypadModifier},
};

INSTANTIATE_TEST_SUITE_P(MainForm, GroupEnterKey, ::testing::ValuesIn(kGroupEnterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainForm, EnterWithAnUnreadableFieldShowsTheMessageAndCalculatesNothing)
{
    EnterLoan(QStringLiteral("120"), QStringLiteral("12"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    ui::Type(Edit(IDC_NEW_RATE), QStringLiteral("x"));
    QTest::keyClick(Edit(IDC_LOAN_AMOUNT), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("请输入一个数字。"));
    EXPECT_TRUE(Dlg().isVisible());
    // As after a click on "计算": the command stops at the field it could not read.
    EXPECT_EQ(Schedule().GetItemCount(), 0);
    EXPECT_EQ(Edit(IDC_NEW_RATE)->text(), QStringLiteral("x"));
    ASSERT_TRUE(ui::Reactivate(Dlg()));
    EXPECT_EQ(QApplication::focusWidget(), Edit(IDC_NEW_RATE));
}

TEST_F(MainForm, EnterWithARefusedValueShowsTheRefusalAndStaysOpen)
{
    ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("12"));
    QTest::keyClick(Edit(IDC_TERM_MONTHS), Qt::Key_Return);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("贷款额必须大于0"));
    EXPECT_TRUE(Dlg().isVisible());
    EXPECT_EQ(Schedule().GetItemCount(), 0);
}

// Down on the closed list of 处理方式 chooses the next item (its handler runs); Enter then
// books with that handling instead of closing the form with every entry.
TEST_F(MainForm, DownThenEnterInTheHandlingBoxChoosesThenBooks)
{
    EnterLoan(QStringLiteral("120"), QStringLiteral("12"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2024, 5, 15));
    ui::Type(Edit(IDC_PREPAY_AMOUNT), QStringLiteral("30"));
    ui::Choose(Combo(IDC_PREPAY_MODE), PREPAY_SHORTEN_TERM);
    Combo(IDC_PREPAY_MODE)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Dlg().focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Combo(IDC_PREPAY_MODE)->GetCurSel(), PREPAY_LOWER_PAYMENT);
    EXPECT_TRUE(Edit(IDC_REDUCE_MONTHS)->isReadOnly()) << "the handling handler ran";
    QTest::keyClick(Dlg().focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Dlg().isVisible());
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("已登记提前还款：2024-05-15，随第4期还款，30.00 元，减少月还款额"));
    EXPECT_EQ(Dlg().Plan().m_prepayModeAt[3], PREPAY_LOWER_PAYMENT);
    EXPECT_EQ(Schedule().GetItemCount(), 0);
    EXPECT_EQ(Combo(IDC_PREPAY_MODE)->count(), 2) << "Enter inserts no item";
}

// Inside an open drop-down list or calendar, Enter picks the item or day, as before; it neither
// calculates nor closes the form.
TEST_F(MainForm, EnterInsideAnOpenListPicksTheItem)
{
    CComboBox* method = Combo(IDC_REPAY_METHOD);
    method->setFocus(Qt::TabFocusReason);
    method->showPopup();
    QAbstractItemView* view = method->view();
    ASSERT_TRUE(view->isVisible());
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(method->GetCurSel(), 1);
    EXPECT_EQ(method->currentText(), QStringLiteral("等额本息"));
    EXPECT_TRUE(Dlg().isVisible());
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_EQ(Schedule().GetItemCount(), 0) << "no Calculate ran";
}

TEST_F(MainForm, EnterInsideAnOpenCalendarPicksTheDay)
{
    for (int id : {IDC_FIRST_PAY_DATE, IDC_PREPAY_DATE, IDC_RATE_CHANGE_DATE}) {
        SCOPED_TRACE(id);
        CDateTimeCtrl* picker = Picker(id);
        ui::Pick(picker, QDate(2024, 3, 15));
        picker->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picker, Qt::Key_F4);
        QWidget* calendar = picker->DroppedCalendar();
        ASSERT_NE(calendar, nullptr);
        QWidget* keys = calendar->focusWidget() ? calendar->focusWidget() : calendar;
        QTest::keyClick(keys, Qt::Key_Right);
        QTest::keyClick(keys, Qt::Key_Return);
        EXPECT_EQ(picker->DroppedCalendar(), nullptr);
        EXPECT_EQ(picker->date(), QDate(2024, 3, 16));
        EXPECT_TRUE(Dlg().isVisible());
        EXPECT_EQ(Schedule().GetItemCount(), 0) << "no Calculate ran";
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(MainForm, EnterOnAPushButtonClicksIt)
{
    EnterLoan(QStringLiteral("120"), QStringLiteral("12"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    Button(IDC_CALCULATE)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button(IDC_CALCULATE), Qt::Key_Return);
    EXPECT_TRUE(Dlg().isVisible());
    EXPECT_EQ(Schedule().GetItemCount(), 12);

    Button(IDC_CLEAR)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button(IDC_CLEAR), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(Dlg().isVisible());
    EXPECT_EQ(Rates().GetItemText(0, 1), QStringLiteral("    0.00"));
}

TEST_F(MainForm, EscClosesAtOnceWithoutAnExchange)
{
    ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("not a number"));
    QTest::keyClick(Edit(IDC_LOAN_AMOUNT), Qt::Key_Escape);
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_FALSE(Dlg().isVisible());
    EXPECT_EQ(Dlg().result(), QDialog::Rejected);
    EXPECT_EQ(Dlg().m_loanAmount, 0.0);
}

TEST_F(MainForm, CloseBoxClosesWithoutAnExchange)
{
    ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("x"));
    EXPECT_TRUE(Dlg().close());
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_FALSE(Dlg().isVisible());
    EXPECT_EQ(Dlg().result(), QDialog::Rejected);
}

// ---------------------------------------------------------------------------------------------
// Dates typed into the pickers

struct TypedDateCase {
    const char* name;
    int id;
    const char* keys;
    QDate date;
};

void PrintTo(const TypedDateCase& c, std::ostream* os) { *os << c.name; }

class TypedDate : public MainForm, public ::testing::WithParamInterface<TypedDateCase> {};

// Typed whole once the focus arrives, digit by digit as a person types, with or without leading
// zeros and with or without "/" between the parts, then Tab to the next field; the prepayment
// date's handler, which writes the form back at the date typed, must not lose a digit.
TEST_P(TypedDate, GivesTheTypedDate)
{
    const TypedDateCase& c = GetParam();
    // A first payment long before: every date typed lies on a slot of the table, so the
    // prepayment date's handler loads the slot and writes the form back.
    Picker(IDC_FIRST_PAY_DATE)->SetTime(CTime::FromLocal(2010, 5, 20, 12));
    ASSERT_TRUE(Dlg().UpdateData(true));
    CDateTimeCtrl* picker = Picker(c.id);
    Edit(IDC_LOAN_AMOUNT)->setFocus(Qt::TabFocusReason);
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(picker, c.keys);
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), picker);
    EXPECT_EQ(picker->date(), c.date) << picker->text().toStdString();
    ASSERT_TRUE(Dlg().UpdateData(true));
    const CTime& field = c.id == IDC_FIRST_PAY_DATE ? Dlg().m_firstPayDate
                         : c.id == IDC_PREPAY_DATE  ? Dlg().m_prepayDate
                                                    : Dlg().m_rateChangeDate;
    CLocalDate local;
    ASSERT_TRUE(field.GetLocalDate(local));
    EXPECT_EQ(QDate(local.year, local.month, local.day), c.date);
    EXPECT_EQ(m_boxes.Count(), 0);
}

const TypedDateCase kTypedDates[] = {
    {"FirstPayDateZeroPaddedMonth", IDC_FIRST_PAY_DATE, "20220620", QDate(2022, 6, 20)},
    {"FirstPayDateJanuaryWithSlashes", IDC_FIRST_PAY_DATE, "2022/01/05", QDate(2022, 1, 5)},
    {"FirstPayDateShortParts", IDC_FIRST_PAY_DATE, "2022/6/20", QDate(2022, 6, 20)},
    {"PrepayDateZeroPaddedMonth", IDC_PREPAY_DATE, "20220620", QDate(2022, 6, 20)},
    {"PrepayDateZeroPaddedWithSlashes", IDC_PREPAY_DATE, "2022/06/20", QDate(2022, 6, 20)},
    {"PrepayDateShortParts", IDC_PREPAY_DATE, "2022/6/20", QDate(2022, 6, 20)},
    {"PrepayDateJanuary", IDC_PREPAY_DATE, "20220105", QDate(2022, 1, 5)},
    {"PrepayDateJanuaryWithSlashes", IDC_PREPAY_DATE, "2022/01/05", QDate(2022, 1, 5)},
    {"PrepayDateJanuaryShort", IDC_PREPAY_DATE, "2022/1/5", QDate(2022, 1, 5)},
    {"PrepayDateOctoberThirtyFirst", IDC_PREPAY_DATE, "20231031", QDate(2023, 10, 31)},
    {"PrepayDateTwoDigitMonthWithSlashes", IDC_PREPAY_DATE, "2023/10/31", QDate(2023, 10, 31)},
    {"RateChangeDateZeroPaddedMonth", IDC_RATE_CHANGE_DATE, "20220620", QDate(2022, 6, 20)},
    {"RateChangeDateJanuaryWithSlashes", IDC_RATE_CHANGE_DATE, "2022/01/05", QDate(2022, 1, 5)},
    {"RateChangeDateShortParts", IDC_RATE_CHANGE_DATE, "2022/6/2", QDate(2022, 6, 2)},
};

INSTANTIATE_TEST_SUITE_P(MainForm, TypedDate, ::testing::ValuesIn(kTypedDates),
                         [](const auto& info) { return std::string(info.param.name); });

// Typing the date of a booking loads that booking, as picking the date does.
TEST_F(MainForm, TypingTheDateOfABookingLoadsIt)
{
    ui::Pick(Picker(IDC_FIRST_PAY_DATE), QDate(2022, 3, 20));
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2022, 6, 20));
    ui::Type(Edit(IDC_PREPAY_AMOUNT), QStringLiteral("500"));
    ui::Choose(Combo(IDC_PREPAY_MODE), PREPAY_LOWER_PAYMENT);
    ui::Click(Button(IDC_SUBMIT_PREPAY));
    ASSERT_EQ(m_boxes.Count(), 1);
    ASSERT_EQ(m_boxes.Last().text, QStringLiteral("已登记提前还款：2022-06-20，随第5期还款，500.00 元，减少月还款额"));
    ASSERT_EQ(Dlg().Plan().m_prepay[4], 500.0);
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2022, 9, 1));
    ASSERT_EQ(Edit(IDC_PREPAY_AMOUNT)->text(), QStringLiteral("0"));

    Edit(IDC_LOAN_AMOUNT)->setFocus(Qt::TabFocusReason);
    Picker(IDC_PREPAY_DATE)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(Picker(IDC_PREPAY_DATE), "2022/06/20");
    EXPECT_EQ(Picker(IDC_PREPAY_DATE)->date(), QDate(2022, 6, 20));
    EXPECT_EQ(Edit(IDC_PREPAY_AMOUNT)->text(), QStringLiteral("500"));
    EXPECT_EQ(Dlg().m_prepayAmount, 500.0);
}

// ---------------------------------------------------------------------------------------------
// What a screen reader is told

QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

/// Names of the labels that a control is labelled by.
QStringList LabelledBy(QWidget* widget)
{
    QStringList names;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    for (const auto& [label, relation] : iface->relations(QAccessible::Label))
        names.append(label->text(QAccessible::Name).trimmed());
    return names;
}

TEST_F(MainForm, InputsAreNamedByTheirLabels)
{
    const std::pair<int, const char*> labels[] = {
        {IDC_LOAN_AMOUNT, "总贷款额:"},      {IDC_TERM_MONTHS, "还款期:"},        {IDC_ANNUAL_RATE, "贷款利率(%):"},
        {IDC_REPAY_METHOD, "还款方式:"},     {IDC_FIRST_PAY_DATE, "首个还款日:"}, {IDC_LAST_PAY_DATE, "最后还款日:"},
        {IDC_PREPAY_AMOUNT, "提前还款额:"},  {IDC_PREPAY_DATE, "提前还款日:"},    {IDC_REDUCE_MONTHS, "减少还款期:"},
        {IDC_PREPAY_MODE, "处理方式:"},      {IDC_NEW_RATE, "贷款利率(%):"},      {IDC_RATE_CHANGE_DATE, "利率调整日:"},
    };
    for (const auto& [id, label] : labels) {
        QWidget* control = ui::Find<QWidget>(Dlg(), id);
        ASSERT_NE(control, nullptr) << id;
        const QString text = QString::fromUtf8(label);
        // Every input is labelled by the label before it.
        EXPECT_EQ(LabelledBy(control), QStringList{text}) << id;
        // Edits and date pickers also carry the label as their name; a combo box's name is its
        // text on this platform, and readers announce its label from the relation above.
        if (!qobject_cast<CComboBox*>(control)) {
            EXPECT_EQ(AccessibleName(control), text) << id;
        }
    }
}

TEST_F(MainForm, ButtonsAndCheckBoxAreNamedByTheirText)
{
    const std::pair<int, const char*> buttons[] = {
        {IDC_SUBMIT_PREPAY, "提交"}, {IDC_CALCULATE, "计算"}, {IDC_CLEAR, "清空"},
        {IDC_SUBMIT_RATE, "提交"},   {IDC_AUTO_ADJUST, "自动调整还款期"},
    };
    for (const auto& [id, text] : buttons)
        EXPECT_EQ(AccessibleName(ui::Find<QWidget>(Dlg(), id)), QString::fromUtf8(text)) << id;
    // The two submit buttons are told apart by their group.
    for (const auto& [id, group] : {std::pair{IDC_SUBMIT_PREPAY, "提前还款"}, std::pair{IDC_SUBMIT_RATE, "利率调整"}}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Button(id));
        EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(group)) << id;
    }
}

TEST_F(MainForm, ListsAreTablesWithTheirColumnTitles)
{
    EnterLoan(QStringLiteral("120"), QStringLiteral("12"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    Calculate();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(
        const_cast<CListCtrl*>(&Schedule()));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 10);
    EXPECT_EQ(table->rowCount(), 12);
    EXPECT_EQ(table->columnDescription(0), QStringLiteral("还款日期"));
    EXPECT_EQ(table->columnDescription(1), QStringLiteral("月份"));
    EXPECT_EQ(table->columnDescription(9), QStringLiteral("备注"));
    QAccessibleInterface* date = table->cellAt(0, 0);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->text(QAccessible::Name), QStringLiteral("2024-03-15"));
    QAccessibleInterface* cell = table->cellAt(0, 4);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("   10.60"));
}

// ---------------------------------------------------------------------------------------------
// A window that grows

TEST_F(MainForm, OpensAtTheTemplatesSizeWithinTheScreen)
{
    // The template's size is the client area's, below the menu bar.
    const QSize templateSize = DluRect(0, 0, 431, 376).size() + QSize(0, Dlg().ClientRect().top());
    const QRect available = Dlg().screen()->availableGeometry();
    EXPECT_TRUE(Dlg().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Dlg().minimumWidth(), std::min(templateSize.width(), available.width()));
    EXPECT_GT(Dlg().maximumWidth(), templateSize.width()) << "not of a fixed size";
    EXPECT_GT(Dlg().maximumHeight(), templateSize.height());
    EXPECT_EQ(Dlg().width(), templateSize.width());
    EXPECT_LE(Dlg().height(), templateSize.height());
    EXPECT_TRUE(available.contains(Dlg().frameGeometry())) << "opens within the screen's free area";
}

TEST_F(MainForm, SheetTakesTheRestOfAResizedWindowAndTheFormStays)
{
    std::vector<std::pair<QWidget*, QRect>> form;
    // The menu bar spans the window; everything else of the form keeps its place.
    for (QWidget* child : Dlg().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != &Dlg().m_resultSheet && child != Dlg().MenuBar())
            form.emplace_back(child, child->geometry());
    EnterLoan(QStringLiteral("120"), QStringLiteral("360"), QStringLiteral("6"), 0, QDate(2024, 3, 15));
    Calculate();
    const int rowsBefore = Schedule().rowAt(Schedule().viewport()->height() - 1);

    for (const QSize size : {QSize(1000, 800), QSize(700, 420), QSize(1200, 900)}) {
        Dlg().resize(size);
        QApplication::processEvents();
        ASSERT_EQ(Dlg().size(), size);
        const QRect client = Dlg().ClientRect();
        EXPECT_EQ(Dlg().m_resultSheet.geometry(), QRect(2, client.top() + 240, size.width() - 10, client.height() - 245))
            << size.width() << "x" << size.height();
        for (const auto& [child, geometry] : form)
            EXPECT_EQ(child->geometry(), geometry) << child->objectName().toStdString();
        EXPECT_EQ(Dlg().MenuBar()->geometry(), QRect(0, 0, size.width(), Dlg().ClientRect().top()));
    }
    EXPECT_GT(Schedule().rowAt(Schedule().viewport()->height() - 1), rowsBefore) << "a taller window shows more rows";

    // Smaller than the least size it does not get.
    Dlg().resize(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(Dlg().size(), Dlg().minimumSize());
    EXPECT_GT(Dlg().m_resultSheet.height(), 100) << "the sheet keeps its tabs and a few rows";
}

}  // namespace

// The window opens where it was last closed, and within the screen when that place is off it.
TEST(MainWindowPlace, ReopensAtTheSizeAndPlaceItWasClosedWith)
{
    ui::BoxAnswerer boxes;
    QRect closedAt;
    QRect available;
    {
        CTessvaleDlg first;
        first.show();
        available = first.screen()->availableGeometry();
        // Wider than it opens, as far as the screen has room, a little way from its corner.
        first.resize(std::min(first.width() + 60, available.width() - 20), first.height());
        first.move(available.left() + 10, available.top() + 5);
        closedAt = QRect(first.frameGeometry().topLeft(), first.size());
        QTest::keyClick(&first, Qt::Key_Escape);
        ASSERT_FALSE(first.isVisible());
    }
    CTessvaleDlg second;
    second.show();
    EXPECT_EQ(second.size(), closedAt.size());
    // The frame's corner where it was, give or take what a window manager adds for its title bar.
    EXPECT_EQ(second.frameGeometry().left(), closedAt.left());
    EXPECT_NEAR(second.frameGeometry().top(), closedAt.top(), second.style()->pixelMetric(QStyle::PM_TitleBarHeight));

    // Closed far off the screen, it comes back onto it.
    second.move(available.right() + 500, available.bottom() + 500);
    ASSERT_FALSE(available.intersects(second.geometry()));
    QTest::keyClick(&second, Qt::Key_Escape);
    CTessvaleDlg third;
    third.show();
    EXPECT_TRUE(available.contains(third.frameGeometry()))
        << "within the screen: " << third.frameGeometry().x() << "," << third.frameGeometry().y() << " "
        << third.frameGeometry().width() << "x" << third.frameGeometry().height() << " in " << available.width()
        << "x" << available.height();
}
