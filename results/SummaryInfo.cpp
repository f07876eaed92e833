// The summary page: the figures SummarizePlan gives, formatted, in columns of groups laid out to
// the page's size inside a scroll area, beside or above a chart of the plan's months.
#include "SummaryInfo.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "PaymentCalendar.h"

namespace {

// The margin around the figures, the gap between two columns of figures and between two groups of
// a column, the gap between a caption and its value, and the space below a column's heading.
constexpr int kMargin = 6;
constexpr int kColumnGap = 20;
constexpr int kGroupGap = 8;
constexpr int kCaptionGap = 12;
constexpr int kHeadingGap = 2;
// The least size at which the chart's legend is read whole.
constexpr int kChartMinWidth = 260;
constexpr int kChartMinHeight = 150;
// The chart gives each of its two vertical axes at most a fifth of its width and shortens labels
// that need more; an axis needs its longest label, its title's line and this for its ticks.
constexpr int kChartWidthPerAxisWidth = 5;
constexpr int kAxisTicks = 16;
constexpr int kChartMargins = 8;
// The height the chart takes around its plot (margins, the month axis, the legend), and the room an
// axis title needs beyond its text so that it is not elided.
constexpr int kChartAroundPlot = 120;
constexpr int kTitlePadding = 8;
// A chart below the figures is no taller than this: it is read whole without filling a tall page.
constexpr int kChartMaxHeightBelow = 420;
// From this amount on, an axis of the chart counts in 万元 (ten thousand yuan).
constexpr double kTenThousandsFrom = 1000000.0;

const char* const kPartNames[] = {"商业贷款", "公积金贷款"};
constexpr const char* kCombinedHeading = "组合贷款";

/// The colour of the same lightness and saturation as `colour` with the hue turned half round: a
/// second series colour that the palette's highlight implies.
QColor OppositeHue(const QColor& colour)
{
    const QColor hsl = colour.toHsl();
    const int hue = hsl.hslHue() < 0 ? 30 : (hsl.hslHue() + 180) % 360;
    return QColor::fromHsl(hue, std::max(hsl.hslSaturation(), 120), hsl.lightness());
}

/// Every figure's value replaced by "—": the captions of a page without a plan.
std::vector<CKeyFigure> WithoutValues(std::vector<CKeyFigure> figures)
{
    for (CKeyFigure& figure : figures)
        figure.value = NO_FIGURE;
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

/// The room a label takes at its size hint.
QSize Hint(const QLabel* label)
{
    return label->sizeHint();
}

}  // namespace

CSummaryInfo::CSummaryInfo()
{
    setObjectName(QStringLiteral("summaryPage"));
    setAccessibleName(Caption());

    // The figures lie in a scroll area: on a page too small for them they are scrolled to, never
    // cut. Its widget is sized and its labels placed by LayOutFigures.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("summaryFigures"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setAccessibleName(QStringLiteral("汇总数字"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("summaryFigureList"));
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);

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

    m_chartView = new QChartView(m_chart, this);
    m_chartView->setObjectName(QStringLiteral("summaryChart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setAccessibleName(QStringLiteral("每月本金、利息与剩余本金图"));
    m_chartView->setAccessibleDescription(m_chartDescription);
    ApplyPaletteToChart();
    LayOutFigures();
}

QString CSummaryInfo::Caption() const
{
    return QStringLiteral("汇总");
}

void CSummaryInfo::SetFigure(const CFigureLabels& figure, const QString& caption, const QString& value)
{
    figure.caption->setText(caption);
    figure.value->setText(value);
    // A screen reader announces the figure with its caption, whichever of the two it reaches.
    const QString both = value.isEmpty() ? caption : caption + QStringLiteral("：") + value;
    figure.value->setAccessibleName(both);
    figure.caption->setAccessibleName(both);
}

std::vector<CSummaryInfo::CColumn> CSummaryInfo::Columns() const
{
    // The plan's first figures, then what belongs to the whole plan: its interest setting and
    // what counting by days changes.
    auto planWide = [this](std::vector<CKeyFigure> figures) {
        if (!m_interestSetting.isEmpty())
            figures.push_back({INTEREST_SETTING_CAPTION, m_interestSetting.toStdString()});
        if (m_dailyDifference)
            figures.push_back({DAILY_DIFFERENCE_CAPTION, DailyDifferenceText(*m_dailyDifference)});
        return figures;
    };
    // A part's own figures end with its pricing.
    auto withPricing = [](std::vector<CKeyFigure> figures, const QString& pricing) {
        if (!pricing.isEmpty())
            figures.push_back({PRICING_CAPTION, pricing.toStdString()});
        return figures;
    };
    // The other method's figures, then the other handling's where there are prepayments.
    auto comparisons = [](const CPartFigures& part) {
        CColumn groups{{"", part.otherMethod}};
        if (!part.otherHandling.empty())
            groups.push_back({"", part.otherHandling});
        return groups;
    };
    // A single loan: its figures, and beside them what the comparisons give.
    if (!m_combined)
        return {{{"", withPricing(planWide(m_single.own), m_pricingText)}}, comparisons(m_single)};
    // A 组合贷款: the combined figures, then each part's in a column of its own.
    std::vector<CColumn> columns = {{{kCombinedHeading, planWide(m_combinedFigures)}}};
    for (int part = 0; part < 2; ++part) {
        CColumn column{{kPartNames[part], withPricing(m_parts[part].own, m_parts[part].pricingText)}};
        for (CGroup& group : comparisons(m_parts[part]))
            column.push_back(std::move(group));
        columns.push_back(std::move(column));
    }
    return columns;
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
    const std::vector<CColumn> columns = Columns();
    std::size_t figuresUsed = 0;
    std::size_t headingsUsed = 0;
    m_laidColumns.clear();
    QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    QFont large = bold;
    large.setPointSizeF(plain.pointSizeF() * 1.5);
    bool first = true;
    for (const CColumn& column : columns) {
        std::vector<CRowLabels>& rows = m_laidColumns.emplace_back();
        for (const CGroup& group : column) {
            bool startsGroup = true;
            if (!group.heading.empty()) {
                if (headingsUsed == m_headingLabels.size()) {
                    m_headingLabels.push_back(new QLabel(m_content));
                }
                QLabel* heading = m_headingLabels[headingsUsed++];
                heading->setText(QString::fromStdString(group.heading));
                heading->setFont(bold);
                heading->setAccessibleName(heading->text());
                heading->show();
                rows.push_back({heading, nullptr, nullptr, true});
                startsGroup = false;
            }
            for (const CKeyFigure& figure : group.figures) {
                if (figuresUsed == m_figureLabels.size()) {
                    auto* caption = new QLabel(m_content);
                    auto* value = new QLabel(m_content);
                    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
                    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                    caption->setBuddy(value);
                    m_figureLabels.push_back({caption, value});
                }
                const CFigureLabels& labels = m_figureLabels[figuresUsed++];
                SetFigure(labels, QString::fromStdString(figure.caption), QString::fromStdString(figure.value));
                labels.caption->setFont(plain);
                // The first payment is the figure a buyer looks for first: large, at the top.
                labels.value->setFont(first ? large : plain);
                first = false;
                labels.caption->show();
                labels.value->show();
                // A pricing is a sentence: it takes a line of its own rather than widen the column.
                const bool valueBelow = figure.caption == PRICING_CAPTION;
                rows.push_back({nullptr, labels.caption, labels.value, startsGroup, valueBelow});
                startsGroup = false;
            }
        }
    }
    for (std::size_t i = figuresUsed; i < m_figureLabels.size(); ++i) {
        m_figureLabels[i].caption->hide();
        m_figureLabels[i].value->hide();
    }
    for (std::size_t i = headingsUsed; i < m_headingLabels.size(); ++i)
        m_headingLabels[i]->hide();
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

void CSummaryInfo::FillList(const CPlanTable& plan, const CPlanInputs& inputs, int resultingTerm)
{
    // The months the schedule lists.
    const int months = plan.ScheduleRowCount(inputs.termMonths);
    m_hasPlan = months > 0;
    m_combined = false;
    if (m_hasPlan) {
        const CPlanSummary summary = SummarizePlan(plan, inputs, resultingTerm);
        m_single.own = OwnKeyFigures(summary);
        m_single.otherMethod = OtherMethodFigures(summary);
        m_single.otherHandling = OtherHandlingFigures(summary);
        m_loanLines = Lines(LoanFigures(inputs));
    } else {
        CPlanSummary empty;
        empty.method = METHOD_EQUAL_INSTALLMENT;
        m_single.own = WithoutValues(OwnKeyFigures(empty));
        m_single.otherMethod = WithoutValues(OtherMethodFigures(empty));
        m_single.otherHandling.clear();
        m_loanLines.clear();
    }
    MarkLabelsStale();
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
    m_combined = true;
    m_combinedFigures = CombinedKeyFigures(combined.summary);
    m_loanLines.clear();
    const CPart* parts[] = {&commercial, &fund};
    for (int i = 0; i < 2; ++i) {
        const CPart& part = *parts[i];
        const CPlanSummary summary = SummarizePlan(*part.plan, part.inputs, part.resultingTerm);
        m_parts[i].own = OwnKeyFigures(summary);
        m_parts[i].otherMethod = OtherMethodFigures(summary);
        m_parts[i].otherHandling = OtherHandlingFigures(summary);
        m_parts[i].pricingText = part.pricingText;
        m_loanLines += Lines(LoanFigures(part.inputs), QString::fromUtf8(kPartNames[i]) + QStringLiteral(" "));
    }
    MarkLabelsStale();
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


int CSummaryInfo::ChartLeastWidth() const
{
    // The longest label of a value axis is its top's (the range starts at 0).
    int axisWidth = 0;
    for (const QValueAxis* axis : {m_paymentAxis, m_remainingAxis}) {
        const int decimals = axis->labelFormat().contains(QStringLiteral(".1f")) ? 1 : 0;
        const QString top = QString::number(axis->max(), 'f', decimals);
        axisWidth = std::max(axisWidth, QFontMetrics(axis->labelsFont()).horizontalAdvance(top) +
                                            QFontMetrics(axis->titleFont()).height() + kAxisTicks);
    }
    return std::max(kChartMinWidth, kChartWidthPerAxisWidth * axisWidth + kChartMargins);
}

int CSummaryInfo::ChartLeastHeight() const
{
    // The vertical axes' titles run along the plot's height, which is the chart's less the legend,
    // the month axis and the margins: it must hold the longer title whole.
    int titleLength = 0;
    for (const QValueAxis* axis : {m_paymentAxis, m_remainingAxis})
        titleLength = std::max(titleLength, QFontMetrics(axis->titleFont()).horizontalAdvance(axis->titleText()));
    return std::max(kChartMinHeight, kChartAroundPlot + titleLength + kTitlePadding);
}

void CSummaryInfo::LayOutFigures()
{
    // Labels about to be rebuilt are laid out then; a page never shown is laid out when shown.
    if (m_labelsStale || m_laidColumns.empty())
        return;

    // Each column's size: its captions' width, its values' and its heading's, and its rows' heights.
    struct CSize {
        int captionWidth = 0;
        int width = 0;
        int height = 0;
    };
    auto rowHeight = [](const CRowLabels& row) {
        if (row.heading)
            return Hint(row.heading).height() + kHeadingGap;
        if (row.valueBelow)
            return Hint(row.caption).height() + Hint(row.value).height();
        return std::max(Hint(row.caption).height(), Hint(row.value).height());
    };
    std::vector<CSize> sizes;
    for (const std::vector<CRowLabels>& rows : m_laidColumns) {
        CSize size;
        int valueWidth = 0;
        int lineWidth = 0;  // of a heading, or a caption or value on a line of its own
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const CRowLabels& row = rows[r];
            if (row.heading) {
                lineWidth = std::max(lineWidth, Hint(row.heading).width());
            } else if (row.valueBelow) {
                lineWidth = std::max({lineWidth, Hint(row.caption).width(), Hint(row.value).width()});
            } else {
                size.captionWidth = std::max(size.captionWidth, Hint(row.caption).width());
                valueWidth = std::max(valueWidth, Hint(row.value).width());
            }
            size.height += (row.startsGroup && r > 0 ? kGroupGap : 0) + rowHeight(row);
        }
        size.width = std::max(lineWidth, size.captionWidth + kCaptionGap + valueWidth);
        sizes.push_back(size);
    }

    // The columns side by side from the left as long as they fit in the width, then on a new line
    // below the tallest of the line before: the top left corner of each, and the size of them all.
    auto flow = [&](int width, std::vector<QPoint>* corners) {
        int x = kMargin, y = kMargin, lineHeight = 0, right = 0;
        for (const CSize& size : sizes) {
            if (x > kMargin && x + size.width + kMargin > width) {
                x = kMargin;
                y += lineHeight + kGroupGap;
                lineHeight = 0;
            }
            if (corners)
                corners->push_back(QPoint(x, y));
            right = std::max(right, x + size.width);
            lineHeight = std::max(lineHeight, size.height);
            x += size.width + kColumnGap;
        }
        return QSize(right + kMargin, y + lineHeight + kMargin);
    };
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    // The figures laid out in an area of that width and the page's height: the width the flow has
    // (less a scrollbar where they are taller than the area) and the size they take.
    auto flowIn = [&](int areaWidth, std::vector<QPoint>* corners) {
        QSize size = flow(areaWidth, nullptr);
        if (size.height() > height())
            size = flow(areaWidth - bar, nullptr);
        const int width = size.height() > height() ? areaWidth - bar : areaWidth;
        if (corners)
            flow(width, corners);
        return size;
    };
    // The width an area needs to show figures of that size whole across: theirs and a scrollbar's
    // where they are taller than the page.
    auto areaWidthOf = [&](const QSize& size) { return size.width() + (size.height() > height() ? bar : 0); };

    // The chart beside the figures where it keeps its least width: laid out in all the page's
    // width the figures leave it room; else in fewer columns where those still fit the page's
    // height. Below the figures where the page shows it whole; else nowhere.
    const int chartHeight = m_chartView ? ChartLeastHeight() : 0;
    const int chartWidth = m_chartView ? ChartLeastWidth() : 0;
    bool beside = false;
    int figuresWidth = width();
    if (m_chartView && height() >= chartHeight) {
        const QSize whole = flowIn(width(), nullptr);
        if (width() - areaWidthOf(whole) >= chartWidth) {
            beside = true;
            figuresWidth = areaWidthOf(whole);
        } else {
            const QSize narrower = flowIn(width() - chartWidth, nullptr);
            if (narrower.height() <= height() && width() - areaWidthOf(narrower) >= chartWidth) {
                beside = true;
                figuresWidth = areaWidthOf(narrower);
            }
        }
    }
    std::vector<QPoint> corners;
    QSize content = flowIn(figuresWidth, &corners);
    bool below = false;
    QRect chartBelow;
    if (m_chartView && !beside) {
        // Under the figures the content is taller than the page: the scrollbar takes its width.
        const int viewportWidth = figuresWidth - bar;
        const int viewportHeight = height() - (content.width() > viewportWidth ? bar : 0);
        const int belowWidth = viewportWidth - 2 * kMargin;
        const int belowHeight = std::min(viewportHeight - 2 * kMargin, kChartMaxHeightBelow);
        if (belowWidth >= chartWidth && belowHeight >= chartHeight) {
            below = true;
            corners.clear();
            content = flow(viewportWidth, &corners);
            chartBelow = QRect(kMargin, content.height(), std::max(belowWidth, content.width() - 2 * kMargin),
                               belowHeight);
            content.setHeight(chartBelow.bottom() + 1 + kMargin);
        }
    }

    // Each column's rows: captions at its left, values at its right edge, headings across it.
    for (std::size_t c = 0; c < m_laidColumns.size(); ++c) {
        const std::vector<CRowLabels>& rows = m_laidColumns[c];
        const QPoint corner = corners[c];
        int y = corner.y();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const CRowLabels& row = rows[r];
            if (row.startsGroup && r > 0)
                y += kGroupGap;
            const int h = rowHeight(row);
            if (row.heading) {
                row.heading->setGeometry(corner.x(), y, sizes[c].width, h - kHeadingGap);
            } else if (row.valueBelow) {
                const int captionHeight = Hint(row.caption).height();
                row.caption->setGeometry(corner.x(), y, sizes[c].width, captionHeight);
                row.value->setGeometry(corner.x(), y + captionHeight, sizes[c].width, h - captionHeight);
            } else {
                const int valueLeft = corner.x() + sizes[c].captionWidth + kCaptionGap;
                row.caption->setGeometry(corner.x(), y, sizes[c].captionWidth, h);
                row.value->setGeometry(valueLeft, y, corner.x() + sizes[c].width - valueLeft, h);
            }
            y += h;
        }
    }
    m_scroll->setGeometry(0, 0, beside ? figuresWidth : width(), height());
    const QSize viewport = m_scroll->maximumViewportSize();
    m_content->resize(std::max(content.width(), viewport.width() - (content.height() > viewport.height() ? bar : 0)),
                      content.height());

    m_chartBeside = beside;
    if (!m_chartView)
        return;
    if (beside) {
        if (m_chartView->parentWidget() != this)
            m_chartView->setParent(this);
        m_chartView->setGeometry(figuresWidth, 0, width() - figuresWidth, height());
    } else if (below) {
        if (m_chartView->parentWidget() != m_content)
            m_chartView->setParent(m_content);
        m_chartView->setGeometry(chartBelow);
    }
    m_chartView->setVisible(beside || below);
}

void CSummaryInfo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutFigures();
}

void CSummaryInfo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_chartView) {
        ApplyPaletteToChart();
    } else if (event->type() == QEvent::FontChange && m_scroll) {
        // The labels take the new font in their sizes, the first figure in its larger one.
        MarkLabelsStale();
    }
}

void CSummaryInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    SyncLabels();
    if (!m_chart)
        CreateChart();
    if (m_chartStale)
        UpdateChart();
    LayOutFigures();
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
    // Longer labels may need a wider chart.
    LayOutFigures();
}


QStringList CSummaryInfo::FigureLines() const
{
    // From the figures themselves, not from what the labels show.
    if (!m_hasPlan)
        return {};
    QStringList lines;
    for (const CColumn& column : Columns()) {
        for (const CGroup& group : column) {
            if (!group.heading.empty())
                lines.append(QString::fromStdString(group.heading));
            lines += Lines(group.figures);
        }
    }
    return lines;
}

QLabel* CSummaryInfo::Figure(const QString& caption)
{
    SyncLabels();
    for (const std::vector<CRowLabels>& rows : m_laidColumns)
        for (const CRowLabels& row : rows)
            if (row.caption && row.caption->text() == caption)
                return row.value;
    return nullptr;
}

QLabel* CSummaryInfo::Figure(const QString& heading, const QString& caption)
{
    SyncLabels();
    for (const std::vector<CRowLabels>& rows : m_laidColumns) {
        if (rows.empty() || !rows.front().heading || rows.front().heading->text() != heading)
            continue;
        for (const CRowLabels& row : rows)
            if (row.caption && row.caption->text() == caption)
                return row.value;
    }
    return nullptr;
}

QLabel* CSummaryInfo::Heading(const QString& heading)
{
    SyncLabels();
    for (const std::vector<CRowLabels>& rows : m_laidColumns)
        for (const CRowLabels& row : rows)
            if (row.heading && row.heading->text() == heading)
                return row.heading;
    return nullptr;
}

void CSummaryInfo::SetPricingText(const QString& text)
{
    // Calculate names the same pricing again and again: the labels are rebuilt only for a new one.
    if (text == m_pricingText)
        return;
    m_pricingText = text;
    if (!m_combined)
        MarkLabelsStale();
}

void CSummaryInfo::SetInterestSetting(const QString& text)
{
    if (text == m_interestSetting)
        return;
    m_interestSetting = text;
    MarkLabelsStale();
}

void CSummaryInfo::SetDailyDifference(std::optional<double> difference)
{
    if (difference == m_dailyDifference)
        return;
    m_dailyDifference = difference;
    MarkLabelsStale();
}
