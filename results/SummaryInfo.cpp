// The summary page: the figures SummarizePlan gives, formatted, beside a chart of the plan's months.
#include "SummaryInfo.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "NumberText.h"
#include "PaymentCalendar.h"

namespace {

const QString kDash = QStringLiteral("—");

// Margins of the figures panel and the gap between two of its columns of figures.
constexpr int kFiguresMargin = 6;
constexpr int kFiguresTopMargin = 4;
constexpr int kFigureColumnGap = 16;
// The least size at which the chart's axis labels and legend are read whole.
constexpr int kChartMinWidth = 260;
constexpr int kChartMinHeight = 150;
// The height the chart takes around its plot (margins, the month axis, the legend), and the room an
// axis title needs beyond its text so that it is not elided.
constexpr int kChartAroundPlot = 120;
constexpr int kTitlePadding = 8;
// From this amount on, an axis of the chart counts in 万元 (ten thousand yuan).
constexpr double kTenThousandsFrom = 1000000.0;

/// The colour of the same lightness and saturation as `colour` with the hue turned half round: a
/// second series colour that the palette's highlight implies.
QColor OppositeHue(const QColor& colour)
{
    const QColor hsl = colour.toHsl();
    const int hue = hsl.hslHue() < 0 ? 30 : (hsl.hslHue() + 180) % 360;
    return QColor::fromHsl(hue, std::max(hsl.hslSaturation(), 120), hsl.lightness());
}

QString MethodName(int method)
{
    return method == METHOD_EQUAL_PRINCIPAL ? QStringLiteral("等额本金") : QStringLiteral("等额本息");
}

}  // namespace

QString SummaryMoneyText(double value)
{
    if (!std::isfinite(value))
        return kDash;
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    std::string text(digits, result.ptr);
    const std::size_t start = text[0] == '-' ? 1 : 0;
    const std::size_t point = text.find('.');
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(point) - 3; at > static_cast<std::ptrdiff_t>(start); at -= 3)
        text.insert(static_cast<std::size_t>(at), 1, ',');
    return QString::fromStdString(text) + QStringLiteral(" 元");
}

QString SummaryMonthsText(int months)
{
    return QStringLiteral("%1个月").arg(months);
}

CSummaryInfo::CSummaryInfo()
{
    setObjectName(QStringLiteral("summaryPage"));
    setAccessibleName(Caption());

    // The figures on the left, in as many columns as the page's height needs: never cut, never
    // under a scrollbar.
    m_figurePanel = new QWidget;
    m_figurePanel->setObjectName(QStringLiteral("summaryFigures"));
    m_figurePanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    for (int i = 0; i < kFigureCount; ++i) {
        auto* caption = new QLabel(m_figurePanel);
        auto* value = new QLabel(kDash, m_figurePanel);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setBuddy(value);
        if (i == kPayment) {
            // The monthly payment is the figure a buyer looks for first: large, at the top.
            QFont large = value->font();
            large.setPointSizeF(large.pointSizeF() * 1.8);
            large.setBold(true);
            value->setFont(large);
        }
        m_figures.push_back({caption, value});
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // On the left also when the chart has no room beside them. The chart joins them when the page
    // is first shown: a window that never shows this page never builds it.
    layout->addWidget(m_figurePanel, 0, Qt::AlignLeft);

    // The empty page: captions in place, every value "—".
    FillList(CPlanTable(), CPlanInputs(), 0);
    SetPricingText(QString());
}

CSummaryInfo::~CSummaryInfo() = default;

void CSummaryInfo::CreateChart()
{
    // The chart: principal and interest stacked as areas, the remaining principal as a line on an
    // axis of its own.
    m_chart = new QChart;
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_chart->setBackgroundRoundness(0);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    QFont small = font();
    small.setPointSizeF(8);
    m_chart->legend()->setFont(small);
    m_principalLine = new QLineSeries(m_chart);
    m_paymentLine = new QLineSeries(m_chart);
    m_remainingLine = new QLineSeries;
    auto* principal = new QAreaSeries(m_principalLine);
    principal->setName(QStringLiteral("本金"));
    auto* interest = new QAreaSeries(m_paymentLine, m_principalLine);
    interest->setName(QStringLiteral("利息"));
    m_remainingLine->setName(QStringLiteral("剩余本金"));
    m_principalArea = principal;
    m_interestArea = interest;
    m_chart->addSeries(principal);
    m_chart->addSeries(interest);
    m_chart->addSeries(m_remainingLine);

    auto makeAxis = [&](const QString& title, const char* format) {
        auto* axis = new QValueAxis;
        axis->setTitleText(title);
        axis->setLabelFormat(QString::fromLatin1(format));
        axis->setLabelsFont(small);
        QFont titleFont = small;
        titleFont.setBold(false);
        axis->setTitleFont(titleFont);
        return axis;
    };
    m_monthAxis = makeAxis(QStringLiteral("月份"), "%d");
    m_monthAxis->setTickType(QValueAxis::TicksDynamic);
    m_monthAxis->setTickAnchor(0);
    m_paymentAxis = makeAxis(QStringLiteral("每月还款（元）"), "%.0f");
    m_remainingAxis = makeAxis(QStringLiteral("剩余本金（元）"), "%.0f");
    m_chart->addAxis(m_monthAxis, Qt::AlignBottom);
    m_chart->addAxis(m_paymentAxis, Qt::AlignLeft);
    m_chart->addAxis(m_remainingAxis, Qt::AlignRight);
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(principal), static_cast<QAbstractSeries*>(interest)}) {
        series->attachAxis(m_monthAxis);
        series->attachAxis(m_paymentAxis);
    }
    m_remainingLine->attachAxis(m_monthAxis);
    m_remainingLine->attachAxis(m_remainingAxis);

    m_chartView = new QChartView(m_chart);
    m_chartView->setObjectName(QStringLiteral("summaryChart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setAccessibleName(QStringLiteral("每月本金、利息与剩余本金图"));
    m_chartView->setMinimumSize(kChartMinWidth, kChartMinHeight);
    m_chartView->setAccessibleDescription(m_chartDescription);
    ApplyPaletteToChart();
    static_cast<QHBoxLayout*>(layout())->addWidget(m_chartView, 1);
    LayOutFigures();

}

QString CSummaryInfo::Caption() const
{
    return QStringLiteral("汇总");
}

void CSummaryInfo::SetFigure(FigureId id, const QString& caption, const QString& value, bool shown)
{
    CFigure& figure = m_figures[static_cast<std::size_t>(id)];
    figure.caption->setText(caption);
    figure.value->setText(value);
    // A screen reader announces the figure with its caption, whichever of the two it reaches.
    figure.value->setAccessibleName(caption + QStringLiteral("：") + value);
    figure.caption->setAccessibleName(caption + QStringLiteral("：") + value);
    figure.caption->setVisible(shown);
    figure.value->setVisible(shown);
}

void CSummaryInfo::FillList(const CPlanTable& plan, const CPlanInputs& inputs, int resultingTerm)
{
    // The months the schedule lists.
    const int months = plan.ScheduleRowCount(inputs.termMonths);
    m_hasPlan = months > 0;

    const CPlanSummary summary = m_hasPlan ? SummarizePlan(plan, inputs, resultingTerm) : CPlanSummary();
    const bool principalMethod = summary.method == METHOD_EQUAL_PRINCIPAL;
    const QString other = MethodName(principalMethod ? METHOD_EQUAL_INSTALLMENT : METHOD_EQUAL_PRINCIPAL);
    auto money = [&](double value) { return m_hasPlan ? SummaryMoneyText(value) : kDash; };
    auto count = [&](int value) { return m_hasPlan ? SummaryMonthsText(value) : kDash; };

    SetFigure(kPayment, principalMethod && m_hasPlan ? QStringLiteral("首月还款") : QStringLiteral("每月还款"),
              money(summary.paymentFirst));
    SetFigure(kLastPayment, QStringLiteral("末月还款"), money(summary.paymentLast));
    SetFigure(kDecrease, QStringLiteral("每月递减"), money(summary.monthlyDecrease), principalMethod && m_hasPlan);
    SetFigure(kMethod, QStringLiteral("还款方式"), m_hasPlan ? MethodName(summary.method) : kDash);
    SetFigure(kTotalInterest, QStringLiteral("总利息"), money(summary.totals.totalInterest));
    SetFigure(kTotalPaid, QStringLiteral("还款总额"), money(summary.totals.totalPaid));
    SetFigure(kPayments, QStringLiteral("还款期数"), count(summary.totals.payments));
    SetFigure(kLastDate, QStringLiteral("最后还款日"), m_hasPlan ? QString::fromStdString(summary.lastPayDate) : kDash);
    const bool saved = m_hasPlan && summary.hasPrepayments;
    SetFigure(kInterestSaved, QStringLiteral("提前还款节省利息"),
              saved ? SummaryMoneyText(summary.interestSaved) : (m_hasPlan ? QStringLiteral("无提前还款") : kDash));
    SetFigure(kMonthsSaved, QStringLiteral("提前还款缩短"), saved ? SummaryMonthsText(summary.monthsSaved) : kDash);
    SetFigure(kOtherInterest, other + QStringLiteral("总利息"), money(summary.otherMethod.totalInterest));
    SetFigure(kOtherPaid, other + QStringLiteral("还款总额"), money(summary.otherMethod.totalPaid));
    SetFigure(kOtherPayments, other + QStringLiteral("还款期数"), count(summary.otherMethod.payments));

    m_principalPoints.clear();
    m_paymentPoints.clear();
    m_remainingPoints.clear();
    m_principalPoints.reserve(months);
    m_paymentPoints.reserve(months);
    m_remainingPoints.reserve(months);
    for (int k = 0; k < months; ++k) {
        if (!std::isfinite(plan.m_principal[k]) || !std::isfinite(plan.m_payment[k]) ||
            !std::isfinite(plan.m_remaining[k]))
            continue;
        m_principalPoints.append(QPointF(k + 1, plan.m_principal[k]));
        m_paymentPoints.append(QPointF(k + 1, plan.m_payment[k]));
        m_remainingPoints.append(QPointF(k + 1, plan.m_remaining[k]));
    }
    m_chartDescription =
        m_hasPlan ? QStringLiteral("每月本金与利息（堆叠）及剩余本金，共%1；首月本金%2，利息%3，剩余本金%4")
                        .arg(SummaryMonthsText(months), SummaryMoneyText(plan.m_principal[0]),
                             SummaryMoneyText(plan.m_interest[0]), SummaryMoneyText(plan.m_remaining[0]))
                  : QStringLiteral("尚无还款计划");
    if (m_chartView)
        m_chartView->setAccessibleDescription(m_chartDescription);
    m_loanLines.clear();
    if (m_hasPlan) {
        m_loanLines = QStringList{
            QStringLiteral("贷款金额：") + SummaryMoneyText(inputs.loanAmount),
            QStringLiteral("贷款利率：%1%").arg(QString::fromStdString(FormatNumber(inputs.annualRate))),
            QStringLiteral("还款期：") + SummaryMonthsText(inputs.termMonths),
            QStringLiteral("还款方式：") + MethodName(inputs.method),
            QStringLiteral("首个还款日：") + QString::fromStdString(ComputeLastPayDate(inputs.firstPayDate, 1)),
        };
    }
    // New texts may need other widths, and a figure shown or hidden other rows.
    LayOutFigures();
    m_chartStale = true;
    if (isVisible() && m_chart)
        UpdateChart();
}

void CSummaryInfo::ApplyPaletteToChart()
{
    // Every colour of the chart comes from the palette, so that it reads in a dark theme too: the
    // page's base behind it, its text for labels, titles and the remaining principal, the highlight
    // and its opposite hue for the two stacked parts.
    const QPalette colours = palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::Text);
    const QColor principal = colours.color(QPalette::Highlight);
    const QColor interest = OppositeHue(principal);
    QColor grid = colours.color(QPalette::Mid);
    m_chart->setBackgroundBrush(base);
    m_chart->setBackgroundPen(Qt::NoPen);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setTitleBrush(text);
    m_chart->legend()->setLabelColor(text);
    for (QValueAxis* axis : {m_monthAxis, m_paymentAxis, m_remainingAxis}) {
        axis->setLabelsColor(text);
        axis->setTitleBrush(text);
        axis->setLinePenColor(text);
        axis->setGridLineColor(grid);
    }
    m_principalArea->setColor(principal);
    m_principalArea->setBorderColor(principal);
    m_interestArea->setColor(interest);
    m_interestArea->setBorderColor(interest);
    QPen remainingPen(text);
    remainingPen.setWidthF(2);
    m_remainingLine->setPen(remainingPen);
    m_chartView->setBackgroundBrush(base);
}

void CSummaryInfo::LayOutFigures()
{
    // The figures shown fill a column from the top until the next one would pass the page's
    // bottom, then the next column; the chart takes the width left when it can be read there.
    // Before the page has a size of its own, one column.
    const int available = height() > 1 ? std::max(height() - 2 * kFiguresTopMargin, 1) : INT_MAX;
    delete m_figurePanel->layout();
    auto* grid = new QGridLayout(m_figurePanel);
    grid->setContentsMargins(kFiguresMargin, kFiguresTopMargin, kFiguresMargin, kFiguresTopMargin);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    int column = 0;
    int row = 0;
    int used = 0;
    for (const CFigure& figure : m_figures) {
        if (figure.caption->isHidden())
            continue;
        const int rowHeight = std::max(figure.caption->sizeHint().height(), figure.value->sizeHint().height());
        if (row > 0 && used + grid->verticalSpacing() + rowHeight > available) {
            ++column;
            row = 0;
            used = 0;
        }
        used += (row > 0 ? grid->verticalSpacing() : 0) + rowHeight;
        grid->addWidget(figure.caption, row, 3 * column);
        grid->addWidget(figure.value, row, 3 * column + 1);
        ++row;
    }
    for (int c = 0; c < column; ++c)
        grid->setColumnMinimumWidth(3 * c + 2, kFigureColumnGap - grid->horizontalSpacing());
    grid->setRowStretch(grid->rowCount(), 1);
    grid->activate();
    bool chartFits = width() - m_figurePanel->sizeHint().width() >= kChartMinWidth && height() >= kChartMinHeight;
    if (m_chartView && chartFits) {
        // The vertical axes' titles run along the plot's height, which is the page's less the
        // legend, the month axis and the margins: it must hold the longer title whole.
        int titleLength = 0;
        for (const QValueAxis* axis : {m_paymentAxis, m_remainingAxis})
            titleLength = std::max(titleLength, QFontMetrics(axis->titleFont()).horizontalAdvance(axis->titleText()));
        chartFits = height() - kChartAroundPlot >= titleLength + kTitlePadding;
    }
    if (m_chartView)
        m_chartView->setVisible(chartFits);
}

void CSummaryInfo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutFigures();
}

void CSummaryInfo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_chartView)
        ApplyPaletteToChart();
    else if (event->type() == QEvent::FontChange && m_figurePanel && layout())
        LayOutFigures();
}

void CSummaryInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_chart)
        CreateChart();
    if (m_chartStale)
        UpdateChart();
}

void CSummaryInfo::UpdateChart()
{
    m_chartStale = false;
    double paymentTop = 0.0;
    double remainingTop = 0.0;
    for (const QPointF& point : m_paymentPoints)
        paymentTop = std::max(paymentTop, point.y());
    for (const QPointF& point : m_remainingPoints)
        remainingTop = std::max(remainingTop, point.y());
    // An axis reaching a million yuan counts in 万元: its labels stay short enough to be read
    // whole beside the figures.
    auto unitOf = [](double top) { return top >= kTenThousandsFrom ? 10000.0 : 1.0; };
    const double paymentUnit = unitOf(paymentTop);
    const double remainingUnit = unitOf(remainingTop);
    auto inUnit = [](const QList<QPointF>& points, double unit) {
        if (unit == 1.0)
            return points;
        QList<QPointF> scaled;
        scaled.reserve(points.size());
        for (const QPointF& point : points)
            scaled.append(QPointF(point.x(), point.y() / unit));
        return scaled;
    };
    m_principalLine->replace(inUnit(m_principalPoints, paymentUnit));
    m_paymentLine->replace(inUnit(m_paymentPoints, paymentUnit));
    m_remainingLine->replace(inUnit(m_remainingPoints, remainingUnit));
    const QString yuan = QStringLiteral("元");
    const QString tenThousands = QStringLiteral("万元");
    m_paymentAxis->setTitleText(QStringLiteral("每月还款（%1）").arg(paymentUnit == 1.0 ? yuan : tenThousands));
    m_remainingAxis->setTitleText(QStringLiteral("剩余本金（%1）").arg(remainingUnit == 1.0 ? yuan : tenThousands));
    m_paymentAxis->setLabelFormat(paymentUnit == 1.0 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    m_remainingAxis->setLabelFormat(QStringLiteral("%.0f"));

    const int months = m_paymentPoints.isEmpty() ? 1 : static_cast<int>(m_paymentPoints.last().x());
    m_monthAxis->setRange(m_paymentPoints.isEmpty() ? 0 : 1, std::max(months, 2));
    m_monthAxis->setTickInterval(months > 120 ? 60 : (months > 24 ? 12 : (months > 6 ? 3 : 1)));
    m_paymentAxis->setRange(0, paymentTop > 0 ? paymentTop / paymentUnit : 1);
    m_paymentAxis->applyNiceNumbers();
    m_remainingAxis->setRange(0, remainingTop > 0 ? remainingTop / remainingUnit : 1);
    m_remainingAxis->applyNiceNumbers();
}

QStringList CSummaryInfo::FigureLines() const
{
    QStringList lines;
    if (!m_hasPlan)
        return lines;
    for (const CFigure& figure : m_figures)
        if (!figure.caption->isHidden())
            lines.append(figure.caption->text() + QStringLiteral("：") + figure.value->text());
    return lines;
}

QLabel* CSummaryInfo::Figure(const QString& caption) const
{
    for (const CFigure& figure : m_figures)
        if (figure.caption->text() == caption)
            return figure.value;
    return nullptr;
}

void CSummaryInfo::SetPricingText(const QString& text)
{
    SetFigure(kPricing, QStringLiteral("利率定价"), text, !text.isEmpty());
    LayOutFigures();
}
