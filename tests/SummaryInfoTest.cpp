// Tests of the summary page on the real form: the figures of the published example and of plans
// worked out by hand, what a prepayment saves, what refreshes the page, the chart's series and
// what a screen reader is told.
#include "SummaryInfo.h"

#include <QAccessible>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QTabBar>
#include <QValueAxis>
#include <cmath>
#include <limits>

#include "Resource.h"
#include "UiTestSupport.h"

namespace {

struct MoneyCase {
    const char* name;
    double value;
    const char* text;
};

class SummaryMoney : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(SummaryMoney, TwoDecimalsThousandsSeparatorsAndYuan)
{
    EXPECT_EQ(SummaryMoneyText(GetParam().value), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SummaryMoney,
    ::testing::Values(MoneyCase{"Zero", 0.0, "0.00 元"}, MoneyCase{"BelowAThousand", 999.5, "999.50 元"},
                      MoneyCase{"AThousand", 1000, "1,000.00 元"},
                      MoneyCase{"PublishedInterest", 910616.1858, "910,616.19 元"},
                      MoneyCase{"Millions", 1910616.19, "1,910,616.19 元"},
                      MoneyCase{"Negative", -1234.5, "-1,234.50 元"},
                      MoneyCase{"NegativeHundreds", -100, "-100.00 元"},
                      MoneyCase{"Huge", 1e21, "1,000,000,000,000,000,000,000.00 元"},
                      MoneyCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "—"},
                      MoneyCase{"Infinite", std::numeric_limits<double>::infinity(), "—"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SummaryMonths, CountInMonths)
{
    EXPECT_EQ(SummaryMonthsText(360), QStringLiteral("360个月"));
    EXPECT_EQ(SummaryMonthsText(0), QStringLiteral("0个月"));
}

class SummaryPage : public ui::FormTest {
protected:
    CSummaryInfo& Page() { return m_dlg->m_resultSheet.m_summaryPage; }
    QString Figure(const char* caption)
    {
        QLabel* label = Page().Figure(QString::fromUtf8(caption));
        return label ? label->text() : QStringLiteral("(no figure %1)").arg(QString::fromUtf8(caption));
    }
    bool Shows(const char* caption)
    {
        QLabel* label = Page().Figure(QString::fromUtf8(caption));
        return label && !label->isHidden();
    }
    void Plan(const char* loan, const char* term, const char* rate, int method, QDate first = QDate(2024, 1, 15))
    {
        ui::Type(Edit(IDC_LOAN_AMOUNT), QString::fromUtf8(loan));
        ui::Type(Edit(IDC_TERM_MONTHS), QString::fromUtf8(term));
        ui::Type(Edit(IDC_ANNUAL_RATE), QString::fromUtf8(rate));
        ui::Choose(Combo(IDC_REPAY_METHOD), method);
        ui::Pick(Picker(IDC_FIRST_PAY_DATE), first);
    }
    void Calculate() { ui::Click(Button(IDC_CALCULATE)); }
    void ShowPage()
    {
        QTabBar* tabs = m_dlg->m_resultSheet.tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        ASSERT_EQ(m_dlg->m_resultSheet.currentWidget(), &Page());
    }
};

TEST_F(SummaryPage, EmptyUntilTheFirstCalculate)
{
    ShowPage();
    for (const char* caption : {"每月还款", "末月还款", "总利息", "还款总额", "还款期数", "最后还款日"})
        EXPECT_EQ(Figure(caption), QStringLiteral("—")) << caption;
    EXPECT_FALSE(Shows("每月递减"));
    EXPECT_TRUE(Page().FigureLines().isEmpty());
}

TEST_F(SummaryPage, PublishedExampleByEqualInstallment)
{
    Plan("1000000", "360", "4.9", 1);
    Calculate();
    EXPECT_EQ(Figure("每月还款"), QStringLiteral("5,307.27 元"));
    EXPECT_EQ(Figure("还款方式"), QStringLiteral("等额本息"));
    EXPECT_EQ(Figure("总利息"), QStringLiteral("910,616.19 元"));
    EXPECT_EQ(Figure("还款总额"), QStringLiteral("1,910,616.19 元"));
    EXPECT_EQ(Figure("还款期数"), QStringLiteral("360个月"));
    EXPECT_EQ(Figure("最后还款日"), Edit(IDC_LAST_PAY_DATE)->text());
    EXPECT_EQ(Figure("最后还款日"), QStringLiteral("2053-12-15"));
    EXPECT_EQ(Figure("提前还款节省利息"), QStringLiteral("无提前还款"));
    EXPECT_FALSE(Shows("每月递减")) << "a level payment does not decrease";
    // The other method on the same loan: the published 737,041.67 of interest.
    EXPECT_EQ(Figure("等额本金总利息"), QStringLiteral("737,041.67 元"));
    EXPECT_EQ(Figure("等额本金还款总额"), QStringLiteral("1,737,041.67 元"));
    EXPECT_EQ(Figure("等额本金还款期数"), QStringLiteral("360个月"));
}

TEST_F(SummaryPage, EqualPrincipalShowsFirstLastAndDecrease)
{
    // By hand: 1,000,000 / 360 = 2,777.78 of principal; the first month's interest is
    // 1,000,000 × 4.9 / 1200 = 4,083.33, the last one's 2,777.78 × 4.9 / 1200 = 11.34, and every
    // month's interest falls by that same 11.34.
    Plan("1000000", "360", "4.9", 0);
    Calculate();
    EXPECT_EQ(Figure("首月还款"), QStringLiteral("6,861.11 元"));
    EXPECT_EQ(Figure("末月还款"), QStringLiteral("2,789.12 元"));
    ASSERT_TRUE(Shows("每月递减"));
    EXPECT_EQ(Figure("每月递减"), QStringLiteral("11.34 元"));
    EXPECT_EQ(Figure("总利息"), QStringLiteral("737,041.67 元"));
    EXPECT_EQ(Figure("等额本息总利息"), QStringLiteral("910,616.19 元"));
}

struct SavedCase {
    const char* name;
    int mode;            // handling of the prepayment
    const char* months;  // months of shortening given by hand
    const char* interest;
    const char* saved;
    const char* savedMonths;
    const char* payments;
};

class PrepaymentSaves : public SummaryPage, public ::testing::WithParamInterface<SavedCase> {};

// 12,000 over 12 months at 12 % (1 % a month) by equal principal: 1,000 of principal a month and
// 780 of interest in all (1 % of 12,000 + 11,000 + ... + 1,000). Payments 1 to 6 owe 570 of
// interest; 3,000 prepaid with payment 6 leaves 3,000.
// - Lowering the payment: 3,000 over the 6 payments left, 500 each: 30 + 25 + 20 + 15 + 10 + 5 = 105
//   of interest, 675 in all, 105 saved.
// - Shortening by 3 months given by hand: 3,000 over 3 payments, 1,000 each: 30 + 20 + 10 = 60, 630
//   in all, 150 and 3 months saved.
TEST_P(PrepaymentSaves, AgainstThePlanWithoutIt)
{
    const SavedCase& c = GetParam();
    Plan("12000", "12", "12", 0);
    ui::Pick(Picker(IDC_PREPAY_DATE), QDate(2024, 5, 15));  // slot 5: payment 6
    ui::Type(Edit(IDC_PREPAY_AMOUNT), QStringLiteral("3000"));
    ui::Choose(Combo(IDC_PREPAY_MODE), c.mode);
    if (c.mode == 0)
        ui::Type(Edit(IDC_REDUCE_MONTHS), QString::fromUtf8(c.months));
    ui::Click(Button(IDC_SUBMIT_PREPAY));
    ASSERT_EQ(m_boxes.Count(), 1);
    Calculate();
    EXPECT_EQ(Figure("总利息"), QString::fromUtf8(c.interest));
    EXPECT_EQ(Figure("提前还款节省利息"), QString::fromUtf8(c.saved));
    EXPECT_EQ(Figure("提前还款缩短"), QString::fromUtf8(c.savedMonths));
    EXPECT_EQ(Figure("还款期数"), QString::fromUtf8(c.payments));
    EXPECT_EQ(Schedule().GetItemCount(), QString::fromUtf8(c.payments).chopped(2).toInt());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrepaymentSaves,
                         ::testing::Values(SavedCase{"LowerPayment", 1, "", "675.00 元", "105.00 元", "0个月", "12个月"},
                                           SavedCase{"ShortenByThreeMonths", 0, "3", "630.00 元", "150.00 元", "3个月",
                                                     "9个月"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SummaryPage, RefreshedByCalculateOnlyAndEmptiedByNothingElse)
{
    Plan("120", "12", "6", 0);
    Calculate();
    const QStringList figures = Page().FigureLines();
    ASSERT_FALSE(figures.isEmpty());
    EXPECT_TRUE(figures.contains(QStringLiteral("还款期数：12个月")));

    // Clear and a rate change refresh other lists; the summary keeps the last calculated plan, as
    // the schedule does.
    ui::Click(Button(IDC_CLEAR));
    ui::Type(Edit(IDC_NEW_RATE), QStringLiteral("9"));
    ui::Click(Button(IDC_SUBMIT_RATE));
    EXPECT_EQ(Page().FigureLines(), figures);

    // A refused Calculate changes nothing: the figures stay those of the last plan.
    ui::Type(Edit(IDC_LOAN_AMOUNT), QStringLiteral("0"));
    Calculate();
    ASSERT_GE(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("贷款额必须大于0"));
    EXPECT_EQ(Schedule().GetItemCount(), 12);
    EXPECT_EQ(Page().FigureLines(), figures);
}

TEST_F(SummaryPage, ChartHoldsEveryListedMonthOnceShown)
{
    Plan("1000000", "360", "4.9", 1);
    Calculate();
    EXPECT_FALSE(Page().ChartIsCurrent()) << "a hidden chart is brought up to date when shown";
    ShowPage();
    ASSERT_TRUE(Page().ChartIsCurrent());
    QChart* chart = Page().Chart();
    ASSERT_EQ(chart->series().size(), 3);
    auto* principal = qobject_cast<QAreaSeries*>(chart->series()[0]);
    auto* interest = qobject_cast<QAreaSeries*>(chart->series()[1]);
    auto* remaining = qobject_cast<QLineSeries*>(chart->series()[2]);
    ASSERT_TRUE(principal && interest && remaining);
    EXPECT_EQ(principal->name(), QStringLiteral("本金"));
    EXPECT_EQ(interest->name(), QStringLiteral("利息"));
    EXPECT_EQ(remaining->name(), QStringLiteral("剩余本金"));
    // Interest is stacked on the principal: its lower edge is the principal's upper edge, its upper
    // edge the payment.
    EXPECT_EQ(interest->lowerSeries(), principal->upperSeries());
    const CPlanTable& plan = Dlg().Plan();
    ASSERT_EQ(principal->upperSeries()->count(), 360);
    ASSERT_EQ(remaining->count(), 360);
    for (int k : {0, 179, 359}) {
        EXPECT_EQ(principal->upperSeries()->at(k), QPointF(k + 1, plan.m_principal[k]));
        EXPECT_EQ(interest->upperSeries()->at(k), QPointF(k + 1, plan.m_payment[k]));
        EXPECT_EQ(remaining->at(k), QPointF(k + 1, plan.m_remaining[k]));
    }
    QStringList titles;
    for (QAbstractAxis* axis : chart->axes())
        titles.append(axis->titleText());
    EXPECT_EQ(titles, (QStringList{"月份", "每月还款（元）", "剩余本金（元）"}));

    // While the page is shown a Calculate redraws the chart at once.
    ui::Type(Edit(IDC_TERM_MONTHS), QStringLiteral("120"));
    Calculate();
    EXPECT_TRUE(Page().ChartIsCurrent());
    EXPECT_EQ(remaining->count(), 120);
}

TEST_F(SummaryPage, EveryFigureIsAnnouncedWithItsCaption)
{
    Plan("1000000", "360", "4.9", 1);
    Calculate();
    ShowPage();
    int announced = 0;
    for (QLabel* label : Page().findChildren<QLabel*>()) {
        if (label->isHidden() || !label->buddy())
            continue;
        // Caption and figure are both read out as "caption：value".
        auto* value = qobject_cast<QLabel*>(label->buddy());
        ASSERT_NE(value, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(value);
        ASSERT_NE(iface, nullptr);
        const QString spoken = label->text() + QStringLiteral("：") + value->text();
        EXPECT_EQ(iface->text(QAccessible::Name), spoken);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), spoken);
        ++announced;
    }
    EXPECT_GE(announced, 10);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Page().Figure(QStringLiteral("总利息")))->text(QAccessible::Name),
              QStringLiteral("总利息：910,616.19 元"));
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(Page().ChartView());
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(chart->text(QAccessible::Description).contains(QStringLiteral("360个月")));
}

}  // namespace
