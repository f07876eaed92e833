// The summary page: the figures SummarizePlan gives, formatted, beside a chart of the plan's months.
#include "SummaryInfo.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScrollArea>
#include <QValueAxis>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QString kDash = QStringLiteral("—");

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

    // The figures on the left, in a panel that scrolls when the window is made small.
    auto* figures = new QWidget;
    figures->setObjectName(QStringLiteral("summaryFigures"));
    auto* grid = new QGridLayout(figures);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    for (int i = 0; i < kFigureCount; ++i) {
        auto* caption = new QLabel(figures);
        auto* value = new QLabel(kDash, figures);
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
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
        m_figures.push_back({caption, value});
    }
    m_pricingLine = new QLabel(figures);
    m_pricingLine->setObjectName(QStringLiteral("summaryPricing"));
    m_pricingLine->setWordWrap(true);
    m_pricingLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pricingLine->hide();
    grid->addWidget(m_pricingLine, kFigureCount, 0, 1, 2);
    grid->setRowStretch(kFigureCount + 1, 1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(figures);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(230);
    scroll->setMaximumWidth(300);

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
    principal->setColor(QColor(0x4e, 0x79, 0xa7));
    principal->setBorderColor(QColor(0x4e, 0x79, 0xa7));
    auto* interest = new QAreaSeries(m_paymentLine, m_principalLine);
    interest->setName(QStringLiteral("利息"));
    interest->setColor(QColor(0xf2, 0x8e, 0x2b));
    interest->setBorderColor(QColor(0xf2, 0x8e, 0x2b));
    m_remainingLine->setName(QStringLiteral("剩余本金"));
    QPen remainingPen(QColor(0x59, 0xa1, 0x4f));
    remainingPen.setWidthF(2);
    m_remainingLine->setPen(remainingPen);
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
    m_chartView->setMinimumSize(200, 150);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll);
    layout->addWidget(m_chartView, 1);

    // The empty page: captions in place, every value "—".
    FillList(CPlanTable(), CPlanInputs(), 0);
}

CSummaryInfo::~CSummaryInfo() = default;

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
    if (m_hasPlan) {
        m_chartView->setAccessibleDescription(
            QStringLiteral("每月本金与利息（堆叠）及剩余本金，共%1；首月本金%2，利息%3，剩余本金%4")
                .arg(SummaryMonthsText(months), SummaryMoneyText(plan.m_principal[0]),
                     SummaryMoneyText(plan.m_interest[0]), SummaryMoneyText(plan.m_remaining[0])));
    } else {
        m_chartView->setAccessibleDescription(QStringLiteral("尚无还款计划"));
    }
    m_chartStale = true;
    if (isVisible())
        UpdateChart();
}

void CSummaryInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_chartStale)
        UpdateChart();
}

void CSummaryInfo::UpdateChart()
{
    m_chartStale = false;
    m_principalLine->replace(m_principalPoints);
    m_paymentLine->replace(m_paymentPoints);
    m_remainingLine->replace(m_remainingPoints);
    double paymentTop = 0.0;
    double remainingTop = 0.0;
    for (const QPointF& point : m_paymentPoints)
        paymentTop = std::max(paymentTop, point.y());
    for (const QPointF& point : m_remainingPoints)
        remainingTop = std::max(remainingTop, point.y());
    const int months = m_paymentPoints.isEmpty() ? 1 : static_cast<int>(m_paymentPoints.last().x());
    m_monthAxis->setRange(m_paymentPoints.isEmpty() ? 0 : 1, std::max(months, 2));
    m_monthAxis->setTickInterval(months > 120 ? 60 : (months > 24 ? 12 : (months > 6 ? 3 : 1)));
    m_paymentAxis->setRange(0, paymentTop > 0 ? paymentTop : 1);
    m_paymentAxis->applyNiceNumbers();
    m_remainingAxis->setRange(0, remainingTop > 0 ? remainingTop : 1);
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
    if (!m_pricingLine->isHidden())
        lines.append(m_pricingLine->text());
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
    m_pricingLine->setText(text.isEmpty() ? QString() : QStringLiteral("利率定价：") + text);
    m_pricingLine->setAccessibleName(m_pricingLine->text());
    m_pricingLine->setVisible(!text.isEmpty());
}
