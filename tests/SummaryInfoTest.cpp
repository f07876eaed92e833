// Tests of the summary page on the real form: the figures of the published example and of plans
// worked out by hand, what a prepayment saves, what refreshes the page, the chart's series and
// what a screen reader is told.
#include "SummaryInfo.h"

#include <QAccessible>
#include <QFile>
#include <QScreen>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QProcess>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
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
    EXPECT_EQ(MoneyFigureText(GetParam().value), GetParam().text);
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
    EXPECT_EQ(MonthsFigureText(360), "360个月");
    EXPECT_EQ(MonthsFigureText(0), "0个月");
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
    EXPECT_EQ(Page().Chart(), nullptr) << "the chart is made when the page is first shown";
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

/// Relative luminance of a colour, as contrast between text and its background is measured.
double Luminance(const QColor& colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The chart takes its colours from the palette: in a dark theme it is dark, its labels light, and
// every series stands out from its background.
TEST_F(SummaryPage, ChartColoursComeFromThePalette)
{
    Plan("1000000", "360", "4.9", 1);
    Calculate();
    ShowPage();
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QPalette palette = QApplication::palette();
        if (dark) {
            palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
            palette.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
            palette.setColor(QPalette::Text, Qt::white);
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
            palette.setColor(QPalette::Mid, QColor(0x50, 0x50, 0x50));
        }
        m_dlg->setPalette(palette);
        QApplication::processEvents();
        const QColor base = palette.color(QPalette::Base);
        const QColor text = palette.color(QPalette::Text);
        QChart* chart = Page().Chart();
        EXPECT_EQ(chart->backgroundBrush().color(), base);
        EXPECT_EQ(chart->legend()->labelColor(), text);
        for (QAbstractAxis* axis : chart->axes()) {
            EXPECT_EQ(axis->labelsBrush().color(), text);
            EXPECT_EQ(axis->titleBrush().color(), text);
        }
        auto* principal = qobject_cast<QAreaSeries*>(chart->series()[0]);
        auto* interest = qobject_cast<QAreaSeries*>(chart->series()[1]);
        auto* remaining = qobject_cast<QLineSeries*>(chart->series()[2]);
        ASSERT_TRUE(principal && interest && remaining);
        for (const QColor& colour : {principal->color(), interest->color(), remaining->pen().color()})
            EXPECT_GE(Contrast(colour, base), 3.0) << colour.name().toStdString() << " on " << base.name().toStdString();
        // The two stacked parts are told apart by their hue.
        const int hues = std::abs(principal->color().hslHue() - interest->color().hslHue());
        EXPECT_GE(std::min(hues, 360 - hues), 90);
    }
}

constexpr const char* kScaleChild = "TESSVALE_SUMMARY_SCALE_CHILD";

/// Every text of the chart's scene (axis labels and titles, legend), as drawn.
QStringList ChartTexts(QChartView* view)
{
    QStringList texts;
    for (QGraphicsItem* item : view->scene()->items()) {
        if (!item->isVisible())
            continue;
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            texts.append(text->toPlainText());
        else if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            texts.append(simple->text());
    }
    return texts;
}

// The summary never cuts a figure: at the window's default size, at scale factors 1, 1.5 and 2 on a
// common 1920 × 1080 screen, every figure of a loan of 10,000,000 and of 99,999,999.99 is whole,
// with no scrollbar over the figures, and the chart's labels are never elided. Each scale factor
// needs an application of its own: this program starts itself once for each.
TEST(SummaryAtScale, EveryFigureIsWholeAndTheChartReadable)
{
    if (!qEnvironmentVariableIsSet(kScaleChild)) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1920, "height": 1080,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        for (const char* scale : {"1", "1.5", "2"}) {
            SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + scale);
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kScaleChild), QStringLiteral("1"));
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=SummaryAtScale.EveryFigureIsWholeAndTheChartReadable")});
            ASSERT_TRUE(child.waitForFinished(120000));
            const QString output = QString::fromUtf8(child.readAll());
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        }
        return;
    }

    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1920, 1080) / qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    ui::BoxAnswerer boxes;
    CTessvaleDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CSummaryInfo& page = dlg.m_resultSheet.m_summaryPage;
    QTabBar* tabs = dlg.m_resultSheet.tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    ASSERT_EQ(dlg.m_resultSheet.currentWidget(), &page);

    struct LoanCase {
        const char* loan;
        int method;
    };
    for (const LoanCase c : {LoanCase{"10000000", 0}, LoanCase{"10000000", 1}, LoanCase{"99999999.99", 0},
                             LoanCase{"99999999.99", 1}}) {
        SCOPED_TRACE(std::string(c.loan) + (c.method == 0 ? " 等额本金" : " 等额本息"));
        ui::Type(ui::Find<QLineEdit>(dlg, IDC_LOAN_AMOUNT), QString::fromUtf8(c.loan));
        ui::Type(ui::Find<QLineEdit>(dlg, IDC_TERM_MONTHS), QStringLiteral("360"));
        ui::Type(ui::Find<QLineEdit>(dlg, IDC_ANNUAL_RATE), QStringLiteral("4.9"));
        ui::Choose(ui::Find<CComboBox>(dlg, IDC_REPAY_METHOD), c.method);
        ui::Pick(ui::Find<CDateTimeCtrl>(dlg, IDC_FIRST_PAY_DATE), QDate(2026, 12, 15));
        // A prepayment, so that what it saves is shown too.
        ui::Pick(ui::Find<CDateTimeCtrl>(dlg, IDC_PREPAY_DATE), QDate(2030, 6, 15));
        ui::Type(ui::Find<QLineEdit>(dlg, IDC_PREPAY_AMOUNT), QStringLiteral("1000000"));
        ui::Choose(ui::Find<CComboBox>(dlg, IDC_PREPAY_MODE), 0);
        if (!ui::Find<QCheckBox>(dlg, IDC_AUTO_ADJUST)->isChecked())
            ui::Click(ui::Find<QCheckBox>(dlg, IDC_AUTO_ADJUST));
        ui::Click(ui::Find<QPushButton>(dlg, IDC_SUBMIT_PREPAY));
        ui::Click(ui::Find<QPushButton>(dlg, IDC_CALCULATE));
        QApplication::processEvents();
        ASSERT_EQ(dlg.m_resultSheet.m_repayPage.m_list.GetItemCount(), dlg.m_resultingTerm);

        // The page is within the window, and each figure within the page at its whole size.
        const QRect pageInWindow(page.mapTo(&dlg, QPoint(0, 0)), page.size());
        EXPECT_TRUE(dlg.rect().contains(pageInWindow));
        int figures = 0;
        for (QLabel* label : page.findChildren<QLabel*>()) {
            if (!label->isVisible())
                continue;
            ++figures;
            const QRect at(label->mapTo(&page, QPoint(0, 0)), label->size());
            EXPECT_TRUE(page.rect().contains(at)) << label->text().toStdString();
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
        }
        EXPECT_GE(figures, 24) << "every caption and figure shown";
        EXPECT_TRUE(page.Figure(QStringLiteral("还款总额"))->text().endsWith(QStringLiteral(" 元")));
        for (QScrollBar* bar : page.findChildren<QScrollBar*>())
            EXPECT_FALSE(bar->isVisible()) << "no scrollbar over the figures";

        // The chart, where there is room for it beside the figures, shows every label whole.
        if (page.ChartView()->isVisible()) {
            const QStringList texts = ChartTexts(page.ChartView());
            EXPECT_GE(texts.size(), 6);
            for (const QString& text : texts)
                EXPECT_FALSE(text.contains(QChar(0x2026)) || text.contains(QStringLiteral("..."))) << text.toStdString();
        }
        std::printf("scale %s: chart %s\n", qPrintable(qEnvironmentVariable("QT_SCALE_FACTOR")),
                    page.ChartView()->isVisible() ? "shown" : "hidden");
    }
    // At the usual scale the chart has room at the window's default size.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("1")) {
        EXPECT_TRUE(page.ChartView()->isVisible());
    }
    // In a window as large as the screen the chart has room up to scale 1.5 (at 2 this screen is
    // 960 × 540 and the plot would be too short for its axis titles); where shown, its labels whole.
    dlg.resize(QGuiApplication::primaryScreen()->availableSize() - QSize(8, 40));
    QApplication::processEvents();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QStringLiteral("2")) {
        ASSERT_TRUE(page.ChartView()->isVisible());
    }
    if (page.ChartView()->isVisible()) {
        for (const QString& text : ChartTexts(page.ChartView()))
            EXPECT_FALSE(text.contains(QChar(0x2026)) || text.contains(QStringLiteral("..."))) << text.toStdString();
    }

    // In 提前还款信息 the handling column is as wide as its text.
    CListCtrl& prepayments = dlg.m_resultSheet.m_prepayPage.m_list;
    ASSERT_GE(prepayments.GetItemCount(), 1);
    QTabBar* sheetTabs = dlg.m_resultSheet.tabBar();
    QTest::mouseClick(sheetTabs, Qt::LeftButton, {}, sheetTabs->tabRect(1).center());
    QApplication::processEvents();
    const int textWidth = prepayments.fontMetrics().horizontalAdvance(prepayments.GetItemText(0, 2));
    EXPECT_GE(prepayments.columnWidth(2), textWidth + 6) << prepayments.GetItemText(0, 2).toStdString();
}

}  // namespace
