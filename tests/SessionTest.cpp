// A whole session on the main form, as a person would run it: a loan, a calculation, a prepayment
// that shortens the term by months worked out, a rate change, a second calculation, then Clear.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <map>

#include "PlanTable.h"
#include "Resource.h"
#include "TessvaleDlg.h"
#include "UiTestSupport.h"

namespace {

/// One schedule row as the schedule list shows it.
struct PlanRow {
    double principal, interest, payment, paidPrincipal, paidInterest, paidTotal, remaining, prepay;
    int mode;
};

/// An independent equal-principal plan with prepayments that shorten the term by months worked
/// out: each month repays the balance over the payments left, plus the month's rate on the balance;
/// a prepayment takes off the following months whose principal parts, added up in order, stay
/// below it.
std::vector<PlanRow> EqualPrincipalPlan(double loan, int term, const std::vector<double>& rates,
                                        const std::map<int, double>& shortenings)
{
    std::vector<PlanRow> rows;
    double owed = loan, paidPrincipal = 0, paidInterest = 0, paidTotal = 0;
    for (int k = 0; k < term; ++k) {
        PlanRow row{};
        row.principal = owed / (term - k);
        row.interest = (rates[k] * owed) / 1200;
        row.payment = row.interest + row.principal;
        const double afterPayment = owed - row.principal;
        const auto booking = shortenings.find(k);
        row.prepay = booking == shortenings.end() ? 0.0 : booking->second;
        row.mode = booking == shortenings.end() ? -1 : 0;
        if (booking != shortenings.end()) {
            double sum = 0;
            int months = 0;
            for (int j = k + 1; j < term; ++j) {
                sum = sum + (afterPayment - sum) / (term - j);
                if (sum >= row.prepay)
                    break;
                ++months;
            }
            term -= months;
        }
        owed = afterPayment - row.prepay;
        paidPrincipal = (row.prepay + row.principal) + paidPrincipal;
        paidInterest = paidInterest + row.interest;
        paidTotal = ((row.principal + row.interest) + row.prepay) + paidTotal;
        row.paidPrincipal = paidPrincipal;
        row.paidInterest = paidInterest;
        row.paidTotal = paidTotal;
        row.remaining = owed;
        rows.push_back(row);
    }
    return rows;
}

/// "%8.2f", where a value that rounds to zero has no sign: never "-0.00".
QString Money(double value)
{
    const QString text = QString::asprintf("%8.2f", value);
    return text == QStringLiteral("   -0.00") ? QStringLiteral("    0.00") : text;
}

/// The cell texts of a plan as the schedule list shows them, payment k + 1 dated k months after the
/// first payment (on a day every month has).
std::vector<QStringList> ScheduleTexts(const std::vector<PlanRow>& plan, const QDate& firstPayDate)
{
    std::vector<QStringList> rows;
    for (std::size_t k = 0; k < plan.size(); ++k) {
        const PlanRow& r = plan[k];
        QString remark;
        if (r.prepay > 0)
            remark = QString::asprintf("提前还款%.2f元 ", r.prepay) + (r.mode == 0 ? "缩短还款期" : "减少月还款额");
        rows.push_back({firstPayDate.addMonths(static_cast<int>(k)).toString(Qt::ISODate),
                        QString::asprintf("%6d", static_cast<int>(k) + 1), Money(r.principal), Money(r.interest),
                        Money(r.payment), Money(r.paidPrincipal), Money(r.paidInterest), Money(r.paidTotal),
                        Money(r.remaining), remark});
    }
    return rows;
}

QStringList Column(const std::vector<QStringList>& rows, int column)
{
    QStringList cells;
    for (const QStringList& row : rows)
        cells.append(row.at(column));
    return cells;
}

QStringList Repeat(const QString& text, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(text);
    return texts;
}

// Loan 100000 over 24 months at 6 %, equal principal, first payment 2010-05-20. Hand figures:
// 4166.67 a month and 500.00 of interest in the first month. 20000 prepaid on 2010-09-20 (slot 5,
// with payment 6) leaves 100000 − 6 × 4166.67 − 20000 = 55000; the 18 payments left would repay
// 4166.67 each, and 20000 / 4166.67 = 4.8, so 4 months are taken off: 20 payments, the last on
// 2011-12-20, with 55000 / 14 = 3928.57 from payment 7 on. A change to 4.8 % on 2011-05-20 (slot
// 13) meets a balance of 55000 − 7 × 3928.57 = 27500, whose interest is 110.00. Interest in all:
// 0.5 % of 537500 (payments 1–6), 0.5 % of 302500 (7–13) and 0.4 % of 110000 (14–20), 4640.00.
TEST(Session, LoanPrepaymentRateChangeRecalculateAndClear)
{
    CTessvaleDlg dlg;
    dlg.show();
    auto edit = [&](int id) { return ui::Find<QLineEdit>(dlg, id); };
    auto press = [&](int id) {
        ui::BoxAnswerer answerer;
        ui::Click(ui::Find<QPushButton>(dlg, id));
        return answerer.Boxes();
    };
    auto& schedule = dlg.m_resultSheet.m_repayPage.m_list;
    auto& prepayments = dlg.m_resultSheet.m_prepayPage.m_list;
    auto& rates = dlg.m_resultSheet.m_ratePage.m_list;

    // The loan, and a first calculation.
    ui::Type(edit(IDC_LOAN_AMOUNT), "100000");
    ui::Type(edit(IDC_TERM_MONTHS), "24");
    ui::Type(edit(IDC_ANNUAL_RATE), "6");
    ui::Choose(ui::Find<CComboBox>(dlg, IDC_REPAY_METHOD), 0);
    ui::Pick(ui::Find<CDateTimeCtrl>(dlg, IDC_FIRST_PAY_DATE), QDate(2010, 5, 20));
    ASSERT_TRUE(press(IDC_CALCULATE).empty());
    EXPECT_EQ(edit(IDC_LAST_PAY_DATE)->text(), "2012-04-20");
    auto rows = ui::Rows(schedule);
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[0].mid(2, 3), (QStringList{" 4166.67", "  500.00", " 4666.67"}));
    EXPECT_EQ(rows[23][8], "    0.00");
    EXPECT_EQ(Column(ui::Rows(rates), 1), Repeat("    6.00", 24));
    EXPECT_EQ(prepayments.GetItemCount(), 0);

    // A prepayment of 20000 on 2010-09-20 that shortens the term, the months worked out.
    ui::Pick(ui::Find<CDateTimeCtrl>(dlg, IDC_PREPAY_DATE), QDate(2010, 9, 20));
    ui::Type(edit(IDC_PREPAY_AMOUNT), "20000");
    ui::Choose(ui::Find<CComboBox>(dlg, IDC_PREPAY_MODE), 0);
    ui::Click(ui::Find<QCheckBox>(dlg, IDC_AUTO_ADJUST));
    EXPECT_TRUE(edit(IDC_REDUCE_MONTHS)->isReadOnly());
    auto boxes = press(IDC_SUBMIT_PREPAY);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "已登记提前还款：2010-09-20，随第6期还款，20,000.00 元，缩短还款期（自动调整还款期）");
    EXPECT_EQ(boxes[0].caption, QCoreApplication::applicationName());
    const std::vector<QStringList> prepaymentRows{
        {"     6", "20000.00", "缩短还款期", "0"}};
    EXPECT_EQ(ui::Rows(prepayments), prepaymentRows);

    // A change to 4.8 % from 2011-05-20.
    ui::Type(edit(IDC_NEW_RATE), "4.8");
    ui::Pick(ui::Find<CDateTimeCtrl>(dlg, IDC_RATE_CHANGE_DATE), QDate(2011, 5, 20));
    boxes = press(IDC_SUBMIT_RATE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "已登记利率调整：2011-05-20起，自第14期起年利率 4.8%");
    const QStringList rateTexts = Repeat("    6.00", 13) + Repeat("    4.80", 11);
    EXPECT_EQ(Column(ui::Rows(rates), 1), rateTexts);
    EXPECT_EQ(ui::Rows(schedule), rows);  // nothing recalculated yet

    // The second calculation.
    ASSERT_TRUE(press(IDC_CALCULATE).empty());
    EXPECT_EQ(edit(IDC_LAST_PAY_DATE)->text(), "2011-12-20");
    EXPECT_EQ(edit(IDC_REDUCE_MONTHS)->text(), "4");
    rows = ui::Rows(schedule);
    ASSERT_EQ(rows.size(), 20u);
    // The hand figures above.
    EXPECT_EQ(rows[5], (QStringList{"2010-10-20", "     6", " 4166.67", "  395.83", " 4562.50", "45000.00", " 2687.50", "47687.50",
                                    "55000.00", "提前还款20000.00元 缩短还款期"}));
    EXPECT_EQ(rows[6].mid(2, 2), (QStringList{" 3928.57", "  275.00"}));
    EXPECT_EQ(rows[13].mid(2, 2), (QStringList{" 3928.57", "  110.00"}));
    EXPECT_EQ(rows[19].mid(5, 4), (QStringList{"100000.00", " 4640.00", "104640.00", "    0.00"}));
    // Every cell against the independent plan, with 6 % up to slot 12 and 4.8 % from slot 13.
    std::vector<double> planRates(24, 6.0);
    std::fill(planRates.begin() + 13, planRates.end(), 4.8);
    EXPECT_EQ(rows, ScheduleTexts(EqualPrincipalPlan(100000, 24, planRates, {{5, 20000.0}}), QDate(2010, 5, 20)));
    EXPECT_EQ(Column(ui::Rows(rates), 1), rateTexts);
    // Calculate refills the prepayment list: it shows the months the plan takes off.
    ASSERT_EQ(prepaymentRows.size(), 1u);
    EXPECT_EQ(ui::Rows(prepayments),
              (std::vector<QStringList>{prepaymentRows[0].mid(0, 3) + QStringList{QStringLiteral("4")}}));

    // Clear, after the loan amount was retyped without a command reading it.
    ui::Type(edit(IDC_LOAN_AMOUNT), "250000");
    ASSERT_TRUE(press(IDC_CLEAR).empty());
    EXPECT_EQ(edit(IDC_LOAN_AMOUNT)->text(), "100000");
    EXPECT_EQ(Column(ui::Rows(rates), 1), Repeat("    0.00", 24));
    EXPECT_EQ(prepayments.GetItemCount(), 0);
    EXPECT_EQ(ui::Rows(schedule), rows);
    EXPECT_EQ(edit(IDC_LAST_PAY_DATE)->text(), "2011-12-20");
    EXPECT_EQ(edit(IDC_REDUCE_MONTHS)->text(), "4");
    for (int s = 0; s < MAX_PAYMENTS; ++s) {
        ASSERT_EQ(dlg.Plan().m_prepay[s], 0.0) << "slot " << s;
        ASSERT_EQ(dlg.Plan().m_prepayModeAt[s], PREPAY_NONE) << "slot " << s;
        ASSERT_EQ(dlg.Plan().m_reduceMonthsAt[s], 0) << "slot " << s;
        ASSERT_EQ(dlg.Plan().m_rate[s], 0.0) << "slot " << s;
        ASSERT_EQ(dlg.Plan().m_payment[s], 0.0) << "slot " << s;
    }

    // What remains is the loan alone: the next calculation is the plain 24-month plan.
    ASSERT_TRUE(press(IDC_CALCULATE).empty());
    EXPECT_EQ(edit(IDC_LAST_PAY_DATE)->text(), "2012-04-20");
    EXPECT_EQ(edit(IDC_REDUCE_MONTHS)->text(), "0");
    EXPECT_EQ(ui::Rows(schedule),
              ScheduleTexts(EqualPrincipalPlan(100000, 24, std::vector<double>(24, 6.0), {}), QDate(2010, 5, 20)));
    EXPECT_EQ(Column(ui::Rows(rates), 1), Repeat("    6.00", 24));
}

}  // namespace
