// The key figures' captions and texts: money with thousands and 元 whatever the locale, the names
// of methods and handlings, the loan's lines and a summary's figures in their order.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "KeyFigures.h"

namespace {

struct MoneyCase {
    double value;
    const char* text;
};

TEST(KeyFigures, MoneyHasTwoDecimalsThousandsAndYuan)
{
    const MoneyCase cases[] = {
        {0.0, "0.00 元"},
        {999.994, "999.99 元"},
        {999.995, "1,000.00 元"},  // 999.995 is stored just above, and rounds up
        {1234.5, "1,234.50 元"},
        {910616.19, "910,616.19 元"},
        {99999999.99, "99,999,999.99 元"},
        {-1234567.891, "-1,234,567.89 元"},
        {-0.68, "-0.68 元"},
        {std::numeric_limits<double>::quiet_NaN(), "—"},
        {std::numeric_limits<double>::infinity(), "—"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_EQ(MoneyFigureText(c.value), c.text) << c.value;
}

TEST(KeyFigures, TextsDoNotFollowTheLocale)
{
    const char* before = std::setlocale(LC_ALL, nullptr);
    const std::string saved = before ? before : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_EQ(MoneyFigureText(1234.5), "1,234.50 元");
    EXPECT_EQ(RateFigureText(4.9), "4.9%");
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
    const std::vector<CKeyFigure> without = {
        {"首月还款", "6,861.11 元"},        {"末月还款", "2,785.23 元"},    {"每月递减", "11.34 元"},
        {"总利息", "737,041.67 元"},        {"还款总额", "1,737,041.67 元"},
        {"还款期数", "360个月"},            {"最后还款日", "2054-12-15"},  {"提前还款节省利息", "无提前还款"},
        {"等额本息总利息", "910,616.19 元"}, {"等额本息还款总额", "1,910,616.19 元"}, {"等额本息还款期数", "360个月"},
    };
    EXPECT_EQ(PlanKeyFigures(summary), without);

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

TEST(KeyFigures, TheOtherHandlingOnlyForAPlanWithPrepayments)
{
    CPlanSummary summary;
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
