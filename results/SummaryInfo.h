// CSummaryInfo: the summary page, the key figures of the last calculated plan and a chart of its
// months.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "CombinedPlan.h"
#include "KeyFigures.h"
#include "PlanSummary.h"
#include "PlanTable.h"
#include "Time.h"

class QAreaSeries;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;

class CSummaryInfo : public QWidget {
    Q_OBJECT
public:
    CSummaryInfo();
    ~CSummaryInfo() override;

    QString Caption() const;

    /// Shows the figures of `plan`, on which Calculate has just run with `inputs` and returned
    /// `resultingTerm`, and charts the months the schedule lists. Without a month to list every
    /// figure shows "—".
    void FillList(const CPlanTable& plan, const CPlanInputs& inputs, int resultingTerm);

    /// One part of a 组合贷款 as Calculate left it.
    struct CPart {
        const CPlanTable* plan;
        CPlanInputs inputs;
        int resultingTerm;
    };
    /// Shows a 组合贷款: the combined plan's figures first, then each part's (with what the other
    /// handling of its prepayments would give), and charts the combined months.
    void FillCombined(const CCombinedPlan& combined, const CPart& commercial, const CPart& fund);

    /// The figures as lines "caption：value", for a printout; empty before a plan is shown.
    QStringList FigureLines() const;
    /// The loan the figures are of (amount, rate, term, method, first payment date) as lines
    /// "caption：value", for a printout; empty before a plan is shown.
    QStringList LoanLines() const { return m_loanLines; }
    /// Names the pricing the plan's rates come from ("LPR 3.50% + 加点 −30BP，每年1月1日重定价") as
    /// the figure 利率定价; an empty text takes the figure away.
    void SetPricingText(const QString& text);
    /// The value label of the 利率定价 figure.
    QLabel* PricingLine()
    {
        SyncLabels();
        return m_pricing.value;
    }
    /// The value label of a figure by its caption (nullptr when the page has no such figure).
    QLabel* Figure(const QString& caption);
    /// The chart, made when the page is first shown (nullptr before).
    QChartView* ChartView() const { return m_chartView; }
    QChart* Chart() const { return m_chart; }
    /// The chart's series are brought up to date when the page is shown (or at once if it is).
    bool ChartIsCurrent() const { return !m_chartStale; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct CFigure {
        QLabel* caption;
        QLabel* value;
    };
    /// The figures to show in order (a figure without a value heads a group).
    void ShowFigures(const std::vector<CKeyFigure>& figures);
    /// The labels no longer show the figures: brought up to date at once while the page is shown,
    /// else when it is shown or a label is asked for.
    void MarkLabelsStale();
    /// Shows the figures and the pricing in labels (hiding the labels left) and lays them out.
    void SyncLabels();
    static void SetFigure(const CFigure& figure, const QString& caption, const QString& value);
    /// The months charted: each month's principal and payment, and the remaining principal.
    void SetChartPoints(QList<QPointF> principal, QList<QPointF> payment, QList<QPointF> remaining);
    void UpdateChart();
    /// Puts the figures shown into as many columns as the page's height needs; shows the chart
    /// beside them only where it has room to be read.
    void LayOutFigures();
    void ApplyPaletteToChart();
    /// Builds the chart beside the figures.
    void CreateChart();

    std::vector<CFigure> m_figures;  // the labels of the figures shown first, then spare ones
    CFigure m_pricing{};              // 利率定价, after the figures (made with the first labels)
    std::vector<CKeyFigure> m_shownFigures;
    QString m_pricingText;
    QWidget* m_figurePanel = nullptr;
    QAreaSeries* m_principalArea = nullptr;
    QAreaSeries* m_interestArea = nullptr;
    QStringList m_loanLines;
    QString m_chartDescription;
    QChartView* m_chartView = nullptr;
    QChart* m_chart = nullptr;
    QLineSeries* m_principalLine = nullptr;
    QLineSeries* m_paymentLine = nullptr;
    QLineSeries* m_remainingLine = nullptr;
    QValueAxis* m_monthAxis = nullptr;
    QValueAxis* m_paymentAxis = nullptr;
    QValueAxis* m_remainingAxis = nullptr;
    QList<QPointF> m_principalPoints, m_paymentPoints, m_remainingPoints;
    bool m_chartStale = false;
    bool m_hasPlan = false;
    bool m_labelsStale = false;
};
