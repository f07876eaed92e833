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


}  // namespace

CSummaryInfo::CSummaryInfo()
{
    setObjectName(QStringLiteral("summaryPage"));
    setAccessibleName(Caption());

    // The figures on the left, in as many columns as the page's height needs: never cut, never
    // under a scrollbar.
    m_figurePanel = new QWidget;
    m_figurePanel->setObjectName(QStringLiteral("summaryFigures"));
    m_figurePanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // On the left also when the chart has no room beside them. The chart joins them when the page
    // is first shown: a window that never shows this page never builds it.
    layout->addWidget(m_figurePanel, 0, Qt::AlignLeft);

    // The empty page: captions in place, every value "—". Its labels are made when they are
    // first shown or asked for: a window that never shows this page never lays out its text.
    FillList(CPlanTable(), CPlanInputs(), 0);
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

void CSummaryInfo::SetFigure(const CFigure& figure, const QString& caption, const QString& value)
{
    figure.caption->setText(caption);
    figure.value->setText(value);
    // A screen reader announces the figure with its caption, whichever of the two it reaches.
    const QString both = value.isEmpty() ? caption : caption + QStringLiteral("：") + value;
    figure.value->setAccessibleName(both);
    figure.caption->setAccessibleName(both);
}

void CSummaryInfo::ShowFigures(const std::vector<CKeyFigure>& figures)
{
    m_shownFigures = figures;
    MarkLabelsStale();
}

void CSummaryInfo::MarkLabelsStale()
{
    m_labelsStale = true;
    if (isVisible())
        SyncLabels();
}

void CSummaryInfo::SyncLabels()
{
    if (!m_labelsStale)
        return;
    m_labelsStale = false;
    const std::vector<CKeyFigure>& figures = m_shownFigures;
    while (m_figures.size() < figures.size()) {
        auto* caption = new QLabel(m_figurePanel);
        auto* value = new QLabel(m_figurePanel);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setBuddy(value);
        m_figures.push_back({caption, value});
    }
    for (std::size_t i = 0; i < m_figures.size(); ++i) {
        const CFigure& figure = m_figures[i];
        const bool shown = i < figures.size();
        figure.caption->setVisible(shown);
        figure.value->setVisible(shown);
        if (!shown)
            continue;
        SetFigure(figure, QString::fromStdString(figures[i].caption), QString::fromStdString(figures[i].value));
        // The first payment is the figure a buyer looks for first: large, at the top; a figure
        // without a value heads the group of figures under it.
        const bool heading = figures[i].value.empty();
        QFont captionFont = font();
        captionFont.setBold(heading);
        figure.caption->setFont(captionFont);
        QFont valueFont = font();
        const bool first = i == 0 || (i == 1 && figures[0].value.empty());
        if (first) {
            valueFont.setPointSizeF(valueFont.pointSizeF() * 1.5);
            valueFont.setBold(true);
        }
        figure.value->setFont(valueFont);
    }
    if (!m_pricing.caption) {
        m_pricing = {new QLabel(m_figurePanel), new QLabel(m_figurePanel)};
        m_pricing.value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_pricing.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pricing.caption->setBuddy(m_pricing.value);
    }
    SetFigure(m_pricing, QStringLiteral("利率定价"), m_pricingText);
    m_pricing.caption->setVisible(!m_pricingText.isEmpty());
    m_pricing.value->setVisible(!m_pricingText.isEmpty());
    LayOutFigures();
}

void CSummaryInfo::SetChartPoints(QList<QPointF> principal, QList<QPointF> payment, QList<QPointF> remaining)
{
    m_principalPoints = std::move(principal);
    m_paymentPoints = std::move(payment);
    m_remainingPoints = std::move(remaining);
    const int months = static_cast<int>(m_paymentPoints.size());
    m_chartDescription =
        m_hasPlan && months > 0
            ? QStringLiteral("每月本金与利息（堆叠）及剩余本金，共%1；首月本金%2，利息%3，剩余本金%4")
                  .arg(QString::fromStdString(MonthsFigureText(months)),
                       QString::fromStdString(MoneyFigureText(m_principalPoints[0].y())),
                       QString::fromStdString(MoneyFigureText(m_paymentPoints[0].y() - m_principalPoints[0].y())),
                       QString::fromStdString(MoneyFigureText(m_remainingPoints[0].y())))
            : QStringLiteral("尚无还款计划");
    if (m_chartView)
        m_chartView->setAccessibleDescription(m_chartDescription);
    m_chartStale = true;
    if (isVisible() && m_chart)
        UpdateChart();
}

namespace {

/// Every figure's value replaced by "—": the captions of a page without a plan.
std::vector<CKeyFigure> WithoutValues(std::vector<CKeyFigure> figures)
{
    for (CKeyFigure& figure : figures)
        figure.value = NO_FIGURE;
    return figures;
}

/// A part's figures with what the other handling of its prepayments would give.
std::vector<CKeyFigure> PartFigures(const CPlanSummary& summary)
{
    std::vector<CKeyFigure> figures = PlanKeyFigures(summary);
    for (CKeyFigure& figure : OtherHandlingFigures(summary))
        figures.push_back(std::move(figure));
    return figures;
}

QStringList Lines(const std::vector<CKeyFigure>& figures, const QString& prefix = QString())
{
    QStringList lines;
    for (const CKeyFigure& figure : figures)
        lines.append(prefix + QString::fromStdString(figure.caption) + QStringLiteral("：") +
                     QString::fromStdString(figure.value));
    return lines;
}

}  // namespace

void CSummaryInfo::FillList(const CPlanTable& plan, const CPlanInputs& inputs, int resultingTerm)
{
    // The months the schedule lists.
    const int months = plan.ScheduleRowCount(inputs.termMonths);
    m_hasPlan = months > 0;
    if (m_hasPlan) {
        ShowFigures(PartFigures(SummarizePlan(plan, inputs, resultingTerm)));
        m_loanLines = Lines(LoanFigures(inputs));
    } else {
        CPlanSummary empty;
        empty.method = METHOD_EQUAL_INSTALLMENT;
        ShowFigures(WithoutValues(PlanKeyFigures(empty)));
        m_loanLines.clear();
    }
    QList<QPointF> principal, payment, remaining;
    principal.reserve(months);
    payment.reserve(months);
    remaining.reserve(months);
    for (int k = 0; k < months; ++k) {
        principal.append(QPointF(k + 1, plan.m_principal[k]));
        payment.append(QPointF(k + 1, plan.m_payment[k]));
        remaining.append(QPointF(k + 1, plan.m_remaining[k]));
    }
    SetChartPoints(std::move(principal), std::move(payment), std::move(remaining));
}

void CSummaryInfo::FillCombined(const CCombinedPlan& combined, const CPart& commercial, const CPart& fund)
{
    m_hasPlan = !combined.rows.empty();
    std::vector<CKeyFigure> figures = {{"组合贷款", ""}};
    for (CKeyFigure& figure : CombinedKeyFigures(combined.summary))
        figures.push_back(std::move(figure));
    m_loanLines.clear();
    const std::pair<const char*, const CPart*> parts[] = {{"商业贷款", &commercial}, {"公积金贷款", &fund}};
    for (const auto& [name, part] : parts) {
        figures.push_back({name, ""});
        for (CKeyFigure& figure : PartFigures(SummarizePlan(*part->plan, part->inputs, part->resultingTerm)))
            figures.push_back(std::move(figure));
        m_loanLines += Lines(LoanFigures(part->inputs), QString::fromUtf8(name) + QStringLiteral(" "));
    }
    ShowFigures(figures);
    QList<QPointF> principal, payment, remaining;
    for (const CCombinedRow& row : combined.rows) {
        principal.append(QPointF(row.month, row.principal));
        payment.append(QPointF(row.month, row.payment));
        remaining.append(QPointF(row.month, row.remaining));
    }
    SetChartPoints(std::move(principal), std::move(payment), std::move(remaining));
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
    // Before the page has a size of its own, one column. Labels about to be rebuilt are laid out then.
    if (m_labelsStale || !m_pricing.caption)
        return;
    const int available = height() > 1 ? std::max(height() - 2 * kFiguresTopMargin, 1) : INT_MAX;
    delete m_figurePanel->layout();
    auto* grid = new QGridLayout(m_figurePanel);
    grid->setContentsMargins(kFiguresMargin, kFiguresTopMargin, kFiguresMargin, kFiguresTopMargin);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    int column = 0;
    int row = 0;
    int used = 0;
    std::vector<CFigure> shown = m_figures;
    shown.push_back(m_pricing);
    for (const CFigure& figure : shown) {
        if (figure.caption->isHidden())
            continue;
        const int rowHeight = std::max(figure.caption->sizeHint().height(), figure.value->sizeHint().height());
        // A group's heading (a figure without a value) starts a column of its own.
        const bool heading = figure.value->text().isEmpty() && figure.caption != m_pricing.caption;
        if (row > 0 && (heading || used + grid->verticalSpacing() + rowHeight > available)) {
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
    SyncLabels();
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
    // From the figures themselves, not from what the labels show.
    if (!m_hasPlan)
        return {};
    QStringList lines;
    for (const CKeyFigure& figure : m_shownFigures) {
        const QString caption = QString::fromStdString(figure.caption);
        lines.append(figure.value.empty() ? caption : caption + QStringLiteral("：") + QString::fromStdString(figure.value));
    }
    if (!m_pricingText.isEmpty())
        lines.append(QStringLiteral("利率定价：") + m_pricingText);
    return lines;
}

QLabel* CSummaryInfo::Figure(const QString& caption)
{
    SyncLabels();
    for (const CFigure& figure : m_figures)
        if (!figure.caption->isHidden() && figure.caption->text() == caption)
            return figure.value;
    return m_pricing.caption->text() == caption ? m_pricing.value : nullptr;
}

void CSummaryInfo::SetPricingText(const QString& text)
{
    // Calculate names the same pricing again and again: the labels are rebuilt only for a new one.
    if (text == m_pricingText)
        return;
    m_pricingText = text;
    MarkLabelsStale();
}
