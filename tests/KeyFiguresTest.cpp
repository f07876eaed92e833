// The key figures' captions and texts: money with thousands and 元 whatever the locale, the names
// of methods and handlings, the loan's lines and a summary's figures in their order.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "BookedPlan.h"
#include "KeyFigures.h"

namespace {

// One input and the exact text expected for it, shared by the money test and the test of the
// daily-interest difference.
struct MoneyCase {
    double value;
    const char* text;
};

TEST(KeyFigures, MoneyHasTwoDecimalsThousandsAndYuan)
{
    // Money is rounded to two decimals, grouped by thousands and given 元. A value that rounds to
    // zero prints with no sign, so -0.004 reads "0.00 元". -0.005 as a double lies just past the
    // half cent, so it rounds away to -0.01. NaN and infinity print a dash.
    const MoneyCase cases[] = {
        {0.0, "0.00 元"},
        {999.994, "999.99 元"},
        {999.995, "1,000.00 元"},  // 999.995 is stored just above, and rounds up
        {1234.5, "1,234.50 元"},
        {910616.19, "910,616.19 元"},
        {99999999.99, "99,999,999.99 元"},
        {-1234567.891, "-1,234,567.89 元"},
        {-0.68, "-0.68 元"},
        {-0.004, "0.00 元"},  // nothing owed is never "-0.00"
        {-0.005, "-0.01 元"},
        {std::numeric_limits<double>::quiet_NaN(), "—"},
        {std::numeric_limits<double>::infinity(), "—"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_EQ(MoneyFigureText(c.value), c.text) << c.value;
}

TEST(KeyFigures, TextsDoNotFollowTheLocale)
{
    // setlocale with nullptr only reports the current locale. The name is copied because the next
    // setlocale call may overwrite the returned string.
    const char* before = std::setlocale(LC_ALL, nullptr);
    const std::string saved = before ? before : "C";
    // Under this locale printf-style formatting would use a comma for the decimal point. The
    // expectations below keep the point and the comma grouping, so they only pass if the texts
    // ignore the C locale.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_EQ(MoneyFigureText(1234.5), "1,234.50 元");
    EXPECT_EQ(RateFigureText(4.9), "4.9%");
    // Every check above is an EXPECT and not an ASSERT, so the test always reaches this restore
    // once the locale was switched.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(KeyFigures, NamesOfMethodsHandlingsAndCounts)
{
    EXPECT_STREQ(MethodName(METHOD_EQUAL_PRINCIPAL), "等额本金");
    EXPECT_STREQ(MethodName(METHOD_EQUAL_INSTALLMENT), "等额本息");
    EXPECT_STREQ(MethodName(7), "等额本息") << "any code but 0 computes equal installments";
    EXPECT_STREQ(HandlingName(PREPAY_SHORTEN_TERM), "缩短还款期");
    EXPECT_STREQ(HandlingName(PREPAY_LOWER_PAYMENT), "减少月还款额");
    EXPECT_STREQ(HandlingName(PREPAY_NONE), "无");
    EXPECT_EQ(MonthsFigureText(360), "360个月");
    EXPECT_EQ(RateFigureText(3.25), "3.25%");
    // Rates drop trailing zeros: 3.25 keeps two decimals, 4.9 keeps one, and 0 keeps none.
    EXPECT_EQ(RateFigureText(0.0), "0%");
}

TEST(KeyFigures, TheLoanItself)
{
    CPlanInputs inputs;
    inputs.loanAmount = 1000000;
    inputs.termMonths = 360;
    inputs.annualRate = 4.9;
    inputs.method = METHOD_EQUAL_INSTALLMENT;
    inputs.firstPayDate = {2025, 1, 15};
    // The loan's five figures come in this fixed order, with the date written as year-month-day.
    const std::vector<CKeyFigure> expected = {
        {"贷款金额", "1,000,000.00 元"}, {"贷款利率", "4.9%"}, {"还款期", "360个月"},
        {"还款方式", "等额本息"},        {"首个还款日", "2025-01-15"},
    };
    EXPECT_EQ(LoanFigures(inputs), expected);
}

TEST(KeyFigures, ASummarysFiguresInOrder)
{
    CPlanSummary summary;
    summary.method = METHOD_EQUAL_PRINCIPAL;
    summary.paymentFirst = 6861.11;
    summary.paymentLast = 2785.23;
    summary.monthlyDecrease = 11.34;
    summary.totals = {1000000.0, 737041.67, 1737041.67, 360};
    summary.lastPayDate = "2054-12-15";
    summary.otherMethod = {1000000.0, 910616.19, 1910616.19, 360};
    // An equal-principal plan with no prepayments gives eleven figures. It shows first, last and
    // monthly decrease, says 无提前还款 for the savings, and ends with the equal-installment totals.
    const std::vector<CKeyFigure> without = {
        {"首月还款", "6,861.11 元"},        {"末月还款", "2,785.23 元"},    {"每月递减", "11.34 元"},
        {"总利息", "737,041.67 元"},        {"还款总额", "1,737,041.67 元"},
        {"还款期数", "360个月"},            {"最后还款日", "2054-12-15"},  {"提前还款节省利息", "无提前还款"},
        {"等额本息总利息", "910,616.19 元"}, {"等额本息还款总额", "1,910,616.19 元"}, {"等额本息还款期数", "360个月"},
    };
    EXPECT_EQ(PlanKeyFigures(summary), without);
    // The plan's own figures, then the other method's: the two parts the summary shows apart.
    const std::vector<CKeyFigure> own(without.begin(), without.begin() + 8);
    const std::vector<CKeyFigure> otherMethod(without.begin() + 8, without.end());
    EXPECT_EQ(OwnKeyFigures(summary), own);
    EXPECT_EQ(OtherMethodFigures(summary), otherMethod);

    // For equal installments 每月递减 drops out and the first figure is captioned 每月还款. With
    // prepayments 提前还款缩短 takes the freed place, so the count stays 11, and the other method is now
    // equal principal.
    summary.method = METHOD_EQUAL_INSTALLMENT;
    summary.hasPrepayments = true;
    summary.interestSaved = 120000.5;
    summary.monthsSaved = 40;
    const std::vector<CKeyFigure> figures = PlanKeyFigures(summary);
    ASSERT_EQ(figures.size(), 11u);
    EXPECT_EQ(figures[0], (CKeyFigure{"每月还款", "6,861.11 元"}));
    EXPECT_EQ(figures[6], (CKeyFigure{"提前还款节省利息", "120,000.50 元"}));
    EXPECT_EQ(figures[7], (CKeyFigure{"提前还款缩短", "40个月"}));
    EXPECT_EQ(figures[8].caption, "等额本金总利息");
}

TEST(KeyFigures, TheAdjustedPaymentFollowsTheFirstPayment)
{
    CPlanSummary summary;
    summary.method = METHOD_EQUAL_INSTALLMENT;
    summary.paymentFirst = 5307.27;
    // When set, the adjusted payment is placed right after the first payment. Resetting it moves
    // 末月还款 back to index 1.
    summary.adjustedPayment = 4512.3;
    summary.paymentLast = 4512.31;
    const std::vector<CKeyFigure> figures = PlanKeyFigures(summary);
    ASSERT_GE(figures.size(), 3u);
    EXPECT_EQ(figures[0], (CKeyFigure{"每月还款", "5,307.27 元"}));
    EXPECT_EQ(figures[1], (CKeyFigure{"调整后月供", "4,512.30 元"}));
    EXPECT_EQ(figures[2], (CKeyFigure{"末月还款", "4,512.31 元"}));
    summary.adjustedPayment.reset();
    EXPECT_EQ(PlanKeyFigures(summary)[1].caption, "末月还款") << "no figure without a lowering prepayment";
}

/// The 12,000 over 12 months at 12 % (1 % a month) by equal principal, with the prepayments given.
struct AdjustedCase {
    // name labels the case in SCOPED_TRACE; adjusted is empty where no adjusted payment is
    // expected.
    const char* name;
    std::vector<test::Prepay> prepays;
    std::optional<double> adjusted;
};

// By hand: 1,000 of principal a month. 3,000 prepaid with payment 6 (slot 5) leaves 6,000 − 3,000 =
// 3,000 over the 6 payments left, 500 each; payment 7 owes 1 % of 3,000 = 30 of interest: 530.
// A second lowering prepayment of 1,000 with payment 8 (slot 7) leaves 3,000 − 2 × 500 − 1,000 =
// 1,000 over 4 payments, 250 each; payment 9 owes 10 of interest: 260. A shortening prepayment
// after the lowering one changes nothing of which is the last lowering one. 6,000 prepaid with
// payment 6 repays the loan: nothing is paid after it.
TEST(KeyFigures, AdjustedPaymentIsThePaymentAfterTheLastLoweringPrepayment)
{
    using test::Prepay;
    // An amount of 0 does not count as a lowering prepayment, and one that repays the whole loan
    // leaves no later payment to report.
    const AdjustedCase cases[] = {
        {"none", {}, std::nullopt},
        {"shortening only", {{5, 3000, PREPAY_SHORTEN_TERM, 0, 1}}, std::nullopt},
        {"one lowering", {{5, 3000, PREPAY_LOWER_PAYMENT, 0, 0}}, 530.0},
        {"the last of two lowering", {{5, 3000, PREPAY_LOWER_PAYMENT, 0, 0}, {7, 1000, PREPAY_LOWER_PAYMENT, 0, 0}}, 260.0},
        {"a shortening one after it", {{5, 3000, PREPAY_LOWER_PAYMENT, 0, 0}, {9, 100, PREPAY_SHORTEN_TERM, 1, 0}}, 530.0},
        {"an amount of 0", {{5, 0, PREPAY_LOWER_PAYMENT, 0, 0}}, std::nullopt},
        {"repaying the loan", {{5, 6000, PREPAY_LOWER_PAYMENT, 0, 0}}, std::nullopt},
    };
    for (const AdjustedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlanTable table;
        const CPlanInputs inputs{12000, 12, 12, METHOD_EQUAL_PRINCIPAL, {2024, 1, 15}, nullptr};
        // The helper books the prepayments, runs the calculation and returns the number of
        // payments the plan ended up with.
        const int term = test::BookAndCalculate(table, inputs, c.prepays, {});
        // The plan's term is passed so that only the slots inside the plan are read.
        const std::optional<double> adjusted = AdjustedPayment(table, term);
        ASSERT_EQ(adjusted.has_value(), c.adjusted.has_value());
        if (adjusted) {
            EXPECT_NEAR(*adjusted, *c.adjusted, 1e-9);
        }
        // The summary carries it, for the page and the planner alike.
        EXPECT_EQ(SummarizePlan(table, inputs, term).adjustedPayment, adjusted);
    }
}

TEST(KeyFigures, AdjustedPaymentReadsOnlyThePlansSlots)
{
    CPlanTable table;
    // A lowering prepayment booked past the plan's end is not the plan's.
    table.BookPrepayment(20, 500, PREPAY_LOWER_PAYMENT, 0, 0);
    const int term = table.Calculate(12, METHOD_EQUAL_PRINCIPAL, 12000, 12);
    EXPECT_FALSE(AdjustedPayment(table, term));
    // Terms beyond the table or below 0 read nothing outside it.
    table.BookPrepayment(358, 1, PREPAY_LOWER_PAYMENT, 0, 0);
    // Slot 359 is written straight into the arrays, which makes the table's last slot a lowering
    // prepayment.
    table.m_prepay[359] = 1;
    table.m_prepayModeAt[359] = PREPAY_LOWER_PAYMENT;
    // A term of 1000 runs past the table's end, so the read must stop at the table's size.
    EXPECT_FALSE(AdjustedPayment(table, 1000)) << "a lowering prepayment with the last payment lowers nothing after it";
    EXPECT_FALSE(AdjustedPayment(table, -5));
    EXPECT_FALSE(AdjustedPayment(table, 0));
}

TEST(KeyFigures, TheInterestSettingAndTheDifferenceCountingByDaysMakes)
{
    // Positive differences get an explicit plus sign and negatives keep theirs. Anything that
    // rounds to 0.00 is unsigned, and NaN prints a dash.
    EXPECT_EQ(InterestSettingText({2021, 6, 15}), "按日计息，放款日 2021-06-15");
    const MoneyCase cases[] = {
        {71.94, "+71.94 元"},
        {1234567.891, "+1,234,567.89 元"},
        {-12.3, "-12.30 元"},
        {0.0, "0.00 元"},
        {0.004, "0.00 元"},
        {-0.004, "0.00 元"},
        {std::numeric_limits<double>::quiet_NaN(), "—"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_EQ(DailyDifferenceText(c.value), c.text) << c.value;
}

TEST(KeyFigures, TheOtherHandlingOnlyForAPlanWithPrepayments)
{
    CPlanSummary summary;
    // The other handling's figures are filled in, yet without hasPrepayments the list must stay
    // empty.
    summary.otherHandling.totals = {1000000.0, 523456.789, 1523456.789, 287};
    summary.otherHandling.paymentLast = 1234.5;
    EXPECT_TRUE(OtherHandlingFigures(summary).empty());

    summary.hasPrepayments = true;
    const std::vector<CKeyFigure> expected = {
        {"另一种处理方式总利息", "523,456.79 元"},
        {"另一种处理方式还款期数", "287个月"},
        {"另一种处理方式末月还款", "1,234.50 元"},
    };
    EXPECT_EQ(OtherHandlingFigures(summary), expected);
}

TEST(KeyFigures, ACombinedPlansFigures)
{
    // A combined plan gives six figures only: no method, no prepayment savings and no other-method
    // part.
    CCombinedSummary summary;
    summary.paymentFirst = 5020.71;
    summary.paymentLast = 3715.09;
    summary.totalInterest = 1033730.77;
    summary.totalPaid = 2033730.77;
    summary.payments = 360;
    summary.lastPayDate = "2054-12-15";
    const std::vector<CKeyFigure> expected = {
        {"首月还款", "5,020.71 元"},       {"末月还款", "3,715.09 元"}, {"总利息", "1,033,730.77 元"},
        {"还款总额", "2,033,730.77 元"}, {"还款期数", "360个月"},     {"最后还款日", "2054-12-15"},
    };
    EXPECT_EQ(CombinedKeyFigures(summary), expected);
}

}  // namespace
