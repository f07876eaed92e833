// Tests of the summary page on the real form: the figures of the published example and of plans
// worked out by hand, what a prepayment saves, what refreshes the page, the chart's series and
// what a screen reader is told; and on its own: every figure whole at every size and scale, each
// part's pricing under its part, the interest setting's figures, and where the chart goes.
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

#include <QHeaderView>
#include <QMenuBar>
#include <QStyle>
#include <cstdio>

#include "DialogUnits.h"
#include "InfoSheet.h"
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
    const char* adjusted;  // 调整后月供, nullptr: no such figure
};

class PrepaymentSaves : public SummaryPage, public ::testing::WithParamInterface<SavedCase> {};

// 12,000 over 12 months at 12 % (1 % a month) by equal principal: 1,000 of principal a month and
// 780 of interest in all (1 % of 12,000 + 11,000 + ... + 1,000). Payments 1 to 6 owe 570 of
// interest; 3,000 prepaid with payment 6 leaves 3,000.
// - Lowering the payment: 3,000 over the 6 payments left, 500 each: 30 + 25 + 20 + 15 + 10 + 5 = 105
//   of interest, 675 in all, 105 saved; from payment 7 on the payment is 500 + 30 = 530.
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
    if (c.adjusted) {
        EXPECT_EQ(Figure("调整后月供"), QString::fromUtf8(c.adjusted));
        EXPECT_TRUE(Page().FigureLines().contains(QStringLiteral("调整后月供：") + QString::fromUtf8(c.adjusted)));
    } else {
        EXPECT_FALSE(Shows("调整后月供")) << "no lowering prepayment";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrepaymentSaves,
                         ::testing::Values(SavedCase{"LowerPayment", 1, "", "675.00 元", "105.00 元", "0个月", "12个月", "530.00 元"},
                                           SavedCase{"ShortenByThreeMonths", 0, "3", "630.00 元", "150.00 元", "3个月",
                                                     "9个月", nullptr}),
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

// ---------------------------------------------------------------------------------------------
// The page on its own, in the results sheet of a window-sized host

/// One part as Calculate leaves it: 99,999,999.99 over 360 months (the largest figures a part has),
/// the first payment on 2026-12-15, one prepayment of 1,000,000 with payment 41 (slot 40).
struct CalculatedPart {
    CPlanTable table;
    CPlanInputs inputs;
    int term = 0;

    CSummaryInfo::CPart Part(const QString& pricing) const { return {&table, inputs, term, pricing}; }
};

std::unique_ptr<CalculatedPart> LargestPart(double rate, int method, std::int32_t handling)
{
    auto part = std::make_unique<CalculatedPart>();
    part->inputs = CPlanInputs{99999999.99, 360, rate, method, CLocalDate{2026, 12, 15}, nullptr};
    part->table.BookPrepayment(40, 1000000, handling, 0, handling == PREPAY_SHORTEN_TERM ? 1 : 0);
    part->term = part->table.Calculate(rate, method, part->inputs.loanAmount, 360);
    return part;
}

const QString kLprPricing = QStringLiteral("LPR 3.50% + 加点 −60BP，每年1月1日重定价");
const QString kFundPricing = QStringLiteral("公积金利率表，每年1月1日重定价");

/// The results sheet where the window puts it: below the menu bar and the tab bar of a 组合贷款's
/// parts, at x 2, y 240, width W − 10 and height H − 245 of the rest of a window of W × H.
class SheetHost {
public:
    SheetHost()
    {
        m_window.setFont(DialogFont());
        auto* menus = new QMenuBar(&m_window);
        for (const char* menu : {"文件(&F)", "贷款(&L)", "利率(&R)", "帮助(&H)"})
            menus->addMenu(QString::fromUtf8(menu));
        auto* parts = new QTabBar(&m_window);
        parts->addTab(QStringLiteral("商业贷款"));
        parts->addTab(QStringLiteral("公积金贷款"));
        m_top = menus->sizeHint().height() + parts->sizeHint().height();
        m_sheet.Create(&m_window);
        m_window.show();
    }
    void Resize(const QSize& size)
    {
        m_window.resize(size);
        m_sheet.MoveWindow(QRect(2, m_top + 240, size.width() - 10, size.height() - m_top - 245));
        QApplication::processEvents();
    }
    CInfoSheet& Sheet() { return m_sheet; }
    CSummaryInfo& Page() { return m_sheet.m_summaryPage; }
    void ShowPage(QWidget& page)
    {
        m_sheet.setCurrentWidget(&page);
        QApplication::processEvents();
    }

private:
    QWidget m_window;
    int m_top = 0;
    CInfoSheet m_sheet;  // a child of the window, so gone before it
};

/// The caption beside a figure's value.
QLabel* CaptionOf(CSummaryInfo& page, const QLabel* value)
{
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->buddy() == value)
            return label;
    return nullptr;
}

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

/// Every label shown on the page is whole (its text fits its width, its line its height), within
/// the scroll area's widget and over no other label; the figures need no sideways scrolling; each
/// column's figures stand in one column under its heading, in order; the chart, where shown, is
/// whole, over no label, and its texts are not shortened.
void ExpectWhole(CSummaryInfo& page, const std::string& where)
{
    SCOPED_TRACE(where);
    QWidget* content = page.FigureArea()->widget();
    std::vector<std::pair<QRect, QString>> taken;
    for (QLabel* label : content->findChildren<QLabel*>()) {
        if (label->isHidden())
            continue;
        const QRect at(label->mapTo(content, QPoint(0, 0)), label->size());
        const std::string text = label->text().toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << text;
        EXPECT_LE(label->fontMetrics().height(), label->height()) << text;
        EXPECT_TRUE(content->rect().contains(at)) << text;
        for (const auto& [other, otherText] : taken)
            EXPECT_FALSE(at.intersects(other)) << text << " overlaps " << otherText.toStdString();
        taken.emplace_back(at, label->text());
    }
    EXPECT_GE(taken.size(), 30u) << "every caption and figure";
    EXPECT_LE(content->width(), page.FigureArea()->viewport()->width()) << "no sideways scrolling";
    EXPECT_FALSE(page.FigureArea()->horizontalScrollBar()->isVisible());

    // Rows never spill into another column: the lines of a column (under its heading) are its
    // figures, each caption under the heading's left edge, each below the one before.
    QString heading;
    int lastTop = -1;
    for (const QString& line : page.FigureLines()) {
        const qsizetype colon = line.indexOf(QStringLiteral("："));
        if (colon < 0) {
            heading = line;
            ASSERT_NE(page.Heading(heading), nullptr) << line.toStdString();
            lastTop = page.Heading(heading)->y();
            continue;
        }
        if (heading.isEmpty())
            continue;
        QLabel* value = page.Figure(heading, line.left(colon));
        ASSERT_NE(value, nullptr) << line.toStdString();
        QLabel* caption = CaptionOf(page, value);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->x(), page.Heading(heading)->x()) << line.toStdString();
        EXPECT_GT(caption->y(), lastTop) << line.toStdString();
        lastTop = caption->y();
    }

    QChartView* chart = page.ChartView();
    ASSERT_NE(chart, nullptr);
    if (!chart->isVisible())
        return;
    const QRect chartAt(chart->mapTo(&page, QPoint(0, 0)), chart->size());
    if (page.ChartBeside()) {
        EXPECT_TRUE(page.rect().contains(chartAt));
        EXPECT_GE(chartAt.left(), page.FigureArea()->geometry().right() + 1) << "beside the figures";
    } else {
        EXPECT_EQ(chart->parentWidget(), content);
        const QRect inContent(chart->mapTo(content, QPoint(0, 0)), chart->size());
        EXPECT_TRUE(content->rect().contains(inContent));
        EXPECT_LE(chart->height(), page.FigureArea()->viewport()->height()) << "seen whole when scrolled to";
        for (const auto& [label, text] : taken)
            EXPECT_FALSE(inContent.intersects(label)) << "the chart over " << text.toStdString();
    }
    const QStringList texts = ChartTexts(chart);
    EXPECT_GE(texts.size(), 6);
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(QChar(0x2026)) || text.contains(QStringLiteral("..."))) << text.toStdString();
}

/// Every column of a list is as wide as its title in the list's font, and its cells.
void ExpectTitlesWhole(CListCtrl& list, const std::string& where)
{
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        const QString title = list.GetColumnTitle(c);
        const int margins = 2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list.horizontalHeader());
        EXPECT_GE(list.columnWidth(c), list.horizontalHeader()->fontMetrics().horizontalAdvance(title) + margins)
            << where << ": " << title.toStdString();
        for (int r = 0; r < std::min(list.GetItemCount(), 3); ++r)
            EXPECT_GE(list.columnWidth(c), list.fontMetrics().horizontalAdvance(list.GetItemText(r, c)))
                << where << ": " << list.GetItemText(r, c).toStdString();
    }
}

constexpr const char* kScaleChild = "TESSVALE_SUMMARY_SCALE_CHILD";

// The summary never cuts a figure or a label: for a 组合贷款 of 99,999,999.99 + 99,999,999.99 over
// 360 months (the largest figures), by either method, with a prepayment in each part, each part
// priced, counted by days, and for a single loan of the same size, in windows from the default
// size up, at scale factors 1, 1.5 and 2. The lists' titles are whole too. Each scale factor needs
// an application of its own: this program starts itself once for each, on a screen of 3840 × 2160
// pixels (1920 × 1080 at scale 2).
TEST(SummaryAtScale, EveryFigureWholeAtEverySizeFromTheDefaultUp)
{
    if (!qEnvironmentVariableIsSet(kScaleChild)) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 3840, "height": 2160,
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
                        {QStringLiteral("--gtest_filter=SummaryAtScale.EveryFigureWholeAtEverySizeFromTheDefaultUp")});
            ASSERT_TRUE(child.waitForFinished(300000));
            const QString output = QString::fromUtf8(child.readAll());
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        }
        return;
    }

    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(3840, 2160) / scale);
    SheetHost host;
    CSummaryInfo& page = host.Page();
    const QSize sizes[] = {{647, 587}, {700, 620}, {800, 600}, {1024, 768}, {1280, 800}, {1600, 900}, {1900, 1040}};

    struct LoanCase {
        const char* name;
        int method;
        bool combined;
    };
    for (const LoanCase c : {LoanCase{"组合贷款 等额本金", METHOD_EQUAL_PRINCIPAL, true},
                             LoanCase{"组合贷款 等额本息", METHOD_EQUAL_INSTALLMENT, true},
                             LoanCase{"单一贷款 等额本金", METHOD_EQUAL_PRINCIPAL, false}}) {
        const auto commercial = LargestPart(4.9, c.method, PREPAY_LOWER_PAYMENT);
        const auto fund = LargestPart(3.1, c.method, PREPAY_SHORTEN_TERM);
        if (c.combined) {
            const CCombinedPlan combined = CombinePlans(commercial->table, commercial->term, fund->table, fund->term,
                                                        commercial->inputs.firstPayDate);
            page.FillCombined(combined, commercial->Part(kLprPricing), fund->Part(kFundPricing));
        } else {
            page.FillList(commercial->table, commercial->inputs, commercial->term);
            page.SetPricingText(kLprPricing);
        }
        page.SetInterestSetting(QString::fromStdString(InterestSettingText({2026, 11, 15})));
        page.SetDailyDifference(-1234567.89);
        host.ShowPage(page);
        for (const QSize& size : sizes) {
            host.Resize(size);
            const std::string where = std::string(c.name) + " in " + std::to_string(size.width()) + "×" +
                                      std::to_string(size.height()) + " at scale " +
                                      qEnvironmentVariable("QT_SCALE_FACTOR").toStdString();
            ExpectWhole(page, where);
            // At every size from the default up the page has room for the chart, beside the
            // figures where it leaves them their columns, else under them.
            EXPECT_TRUE(page.ChartView()->isVisible()) << where;
            std::printf("%s: chart %s\n", where.c_str(),
                        page.ChartView()->isVisible() ? (page.ChartBeside() ? "beside" : "below") : "hidden");
        }
        EXPECT_TRUE(page.ChartBeside()) << c.name << ": in a large window the chart is beside the figures";
    }

    // The lists at the default size: every title whole, and the widest cells.
    host.Resize(sizes[0]);
    const auto plan = LargestPart(4.9, METHOD_EQUAL_PRINCIPAL, PREPAY_SHORTEN_TERM);
    CRepayInfo& schedule = host.Sheet().m_repayPage;
    schedule.FillList(plan->table, plan->inputs);
    const std::vector<int> days(360, 31);
    schedule.SetDayCounts(&days);
    host.Sheet().m_prepayPage.FillList(plan->table, plan->inputs);
    host.Sheet().m_ratePage.FillList(plan->table, plan->inputs);
    for (CResultPage* list : std::initializer_list<CResultPage*>{&schedule, &host.Sheet().m_prepayPage,
                                                                  &host.Sheet().m_ratePage}) {
        host.ShowPage(*list);
        ExpectTitlesWhole(list->m_list, list->Caption().toStdString());
    }
}

// ---------------------------------------------------------------------------------------------
// What the page shows where, on its own

class SummaryOnItsOwn : public ::testing::Test {
protected:
    void SetUp() override { m_host.Resize({900, 700}); }

    void FillCombined(const QString& commercialPricing, const QString& fundPricing)
    {
        m_commercial = LargestPart(4.9, METHOD_EQUAL_INSTALLMENT, PREPAY_LOWER_PAYMENT);
        m_fund = LargestPart(3.1, METHOD_EQUAL_INSTALLMENT, PREPAY_SHORTEN_TERM);
        const CCombinedPlan combined = CombinePlans(m_commercial->table, m_commercial->term, m_fund->table,
                                                    m_fund->term, m_commercial->inputs.firstPayDate);
        Page().FillCombined(combined, m_commercial->Part(commercialPricing), m_fund->Part(fundPricing));
        m_host.ShowPage(Page());
    }
    CSummaryInfo& Page() { return m_host.Page(); }
    QString Text(const char* heading, const char* caption)
    {
        QLabel* label = Page().Figure(QString::fromUtf8(heading), QString::fromUtf8(caption));
        return label ? label->text() : QStringLiteral("(none)");
    }
    /// True when the value lies in the column headed `heading`: under it, its caption at its left
    /// edge.
    bool InColumn(const char* heading, QLabel* value)
    {
        QLabel* head = Page().Heading(QString::fromUtf8(heading));
        QLabel* caption = CaptionOf(Page(), value);
        return head && caption && caption->x() == head->x() && caption->y() > head->y() &&
               value->geometry().right() <= head->geometry().right();
    }

    SheetHost m_host;
    std::unique_ptr<CalculatedPart> m_commercial, m_fund;
};

// A 组合贷款 with the commercial part priced on the LPR and the 公积金 part on the 公积金 table: each
// part's pricing stands in its own column, whichever part the form shows.
TEST_F(SummaryOnItsOwn, EachPartsPricingUnderItsOwnPart)
{
    FillCombined(kLprPricing, kFundPricing);
    EXPECT_EQ(Text("商业贷款", "利率定价"), kLprPricing);
    EXPECT_EQ(Text("公积金贷款", "利率定价"), kFundPricing);
    EXPECT_EQ(Page().Figure(QStringLiteral("组合贷款"), QStringLiteral("利率定价")), nullptr);
    EXPECT_TRUE(InColumn("商业贷款", Page().Figure(QStringLiteral("商业贷款"), QStringLiteral("利率定价"))));
    EXPECT_TRUE(InColumn("公积金贷款", Page().Figure(QStringLiteral("公积金贷款"), QStringLiteral("利率定价"))));
    const QStringList lines = Page().FigureLines();
    const qsizetype commercial = lines.indexOf(QStringLiteral("商业贷款"));
    const qsizetype fund = lines.indexOf(QStringLiteral("公积金贷款"));
    const qsizetype lpr = lines.indexOf(QStringLiteral("利率定价：") + kLprPricing);
    const qsizetype table = lines.indexOf(QStringLiteral("利率定价：") + kFundPricing);
    EXPECT_TRUE(commercial < lpr && lpr < fund && fund < table) << lines.join(u'\n').toStdString();

    // A part without pricing shows none; the single loan's pricing is not a part's.
    Page().SetPricingText(QStringLiteral("单一贷款的定价"));
    FillCombined(QString(), kFundPricing);
    EXPECT_EQ(Page().Figure(QStringLiteral("商业贷款"), QStringLiteral("利率定价")), nullptr);
    EXPECT_EQ(Text("公积金贷款", "利率定价"), kFundPricing);
    EXPECT_FALSE(Page().FigureLines().join(u'\n').contains(QStringLiteral("单一贷款的定价")));
    // Back to a single loan, its own pricing is shown.
    Page().FillList(m_commercial->table, m_commercial->inputs, m_commercial->term);
    ASSERT_NE(Page().Figure(QStringLiteral("利率定价")), nullptr);
    EXPECT_EQ(Page().Figure(QStringLiteral("利率定价"))->text(), QStringLiteral("单一贷款的定价"));
    Page().SetPricingText(QString());
    EXPECT_EQ(Page().Figure(QStringLiteral("利率定价")), nullptr);
}

TEST_F(SummaryOnItsOwn, TheInterestSettingAndTheDifferenceWithThePlansFirstFigures)
{
    FillCombined(QString(), QString());
    EXPECT_EQ(Page().Figure(QStringLiteral("计息方式")), nullptr) << "counted by months: nothing to name";
    Page().SetInterestSetting(QString::fromStdString(InterestSettingText({2021, 6, 15})));
    Page().SetDailyDifference(71.94);
    EXPECT_EQ(Text("组合贷款", "计息方式"), QStringLiteral("按日计息，放款日 2021-06-15"));
    EXPECT_EQ(Text("组合贷款", "与按月计息相差"), QStringLiteral("+71.94 元"));
    EXPECT_TRUE(InColumn("组合贷款", Page().Figure(QStringLiteral("与按月计息相差"))));
    EXPECT_TRUE(Page().FigureLines().contains(QStringLiteral("与按月计息相差：+71.94 元")));
    Page().SetDailyDifference(-0.5);
    EXPECT_EQ(Text("组合贷款", "与按月计息相差"), QStringLiteral("-0.50 元"));

    // A single loan shows them with its own figures.
    Page().FillList(m_commercial->table, m_commercial->inputs, m_commercial->term);
    ASSERT_NE(Page().Figure(QStringLiteral("计息方式")), nullptr);
    EXPECT_EQ(Page().Figure(QStringLiteral("计息方式"))->text(), QStringLiteral("按日计息，放款日 2021-06-15"));
    Page().SetInterestSetting(QString());
    Page().SetDailyDifference(std::nullopt);
    EXPECT_EQ(Page().Figure(QStringLiteral("计息方式")), nullptr);
    EXPECT_EQ(Page().Figure(QStringLiteral("与按月计息相差")), nullptr);
}

// The groups stack when the page is narrow; the chart is beside them where it keeps its least
// width, below them where the page shows it whole, and nowhere on a page too small for it.
TEST_F(SummaryOnItsOwn, GroupsStackWhenNarrowAndTheChartGoesWhereItFitsWhole)
{
    FillCombined(kLprPricing, kFundPricing);
    QLabel* combined = Page().Heading(QStringLiteral("组合贷款"));
    QLabel* fund = Page().Heading(QStringLiteral("公积金贷款"));
    ASSERT_TRUE(combined && fund);
    m_host.Resize({1900, 1040});
    EXPECT_EQ(fund->y(), combined->y()) << "side by side in a wide page";
    EXPECT_TRUE(Page().ChartBeside());
    m_host.Resize({647, 587});
    EXPECT_GT(fund->y(), combined->y()) << "stacked in a narrow page";
    EXPECT_TRUE(Page().ChartView()->isVisible());
    EXPECT_FALSE(Page().ChartBeside());
    EXPECT_TRUE(Page().FigureArea()->verticalScrollBar()->isVisible()) << "the figures are scrolled to";
    // On a page lower than the chart can be read at, no chart.
    m_host.Resize({647, 420});
    EXPECT_FALSE(Page().ChartView()->isVisible());
    ExpectWhole(Page(), "a low page");
}

}  // namespace
