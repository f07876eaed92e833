// CSummaryInfo: the summary page, the key figures of the last calculated plan in groups that stack
// when the page is narrow, and a chart of its months wherever it fits whole.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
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
class QScrollArea;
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
        /// The pricing the part's rates come from, shown as its 利率定价 (empty: none).
        QString pricingText = QString();
    };
    /// Shows a 组合贷款: the combined plan's figures first, then each part's (with the other
    /// method's, what the other handling of its prepayments would give and its own 利率定价), and
    /// charts the combined months.
    void FillCombined(const CCombinedPlan& combined, const CPart& commercial, const CPart& fund);

    /// Names the pricing the single loan's rates come from ("LPR 3.50% + 加点 −30BP，每年1月1日重定价")
    /// as its figure 利率定价; an empty text takes the figure away. A 组合贷款 shows each part's own.
    void SetPricingText(const QString& text);
    /// Names the plan's interest setting as the figure 计息方式 (InterestSettingText: "按日计息，放款日
    /// 2021-06-15"), with the plan's (the combined plan's) first figures; an empty text takes it away.
    void SetInterestSetting(const QString& text);
    /// The total interest counted by days less that counted by months, shown as 与按月计息相差
    /// ("+71.94 元") beside the interest setting; none takes the figure away.
    void SetDailyDifference(std::optional<double> difference);

    /// The figures as lines: a group's heading alone ("商业贷款"), a figure as "caption：value";
    /// for a printout; empty before a plan is shown.
    QStringList FigureLines() const;
    /// The loan the figures are of (amount, rate, term, method, first payment date) as lines
    /// "caption：value", for a printout; empty before a plan is shown.
    QStringList LoanLines() const { return m_loanLines; }
    /// The value label of the first figure shown with that caption (nullptr when there is none).
    QLabel* Figure(const QString& caption);
    /// The value label of a figure in the column headed `heading` ("组合贷款", "商业贷款",
    /// "公积金贷款"), nullptr when that column has no such figure.
    QLabel* Figure(const QString& heading, const QString& caption);
    /// The label of a column's heading, nullptr when no column has it.
    QLabel* Heading(const QString& heading);
    /// The scroll area the figures lie in; its widget holds every figure's labels.
    QScrollArea* FigureArea() const { return m_scroll; }
    /// The chart, made when the page is first shown (nullptr before).
    QChartView* ChartView() const { return m_chartView; }
    QChart* Chart() const { return m_chart; }
    /// The chart's series are brought up to date when the page is shown (or at once if it is).
    bool ChartIsCurrent() const { return !m_chartStale; }
    /// True while the chart lies beside the figures, false while below them or hidden.
    bool ChartBeside() const { return m_chartBeside; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// Figures shown together, under a heading or none.
    struct CGroup {
        std::string heading;
        std::vector<CKeyFigure> figures;
    };
    /// Groups stacked in one column: a column is never split.
    using CColumn = std::vector<CGroup>;
    /// One part's figures: its own, the other method's and the other handling's.
    struct CPartFigures {
        std::vector<CKeyFigure> own, otherMethod, otherHandling;
        QString pricingText;
    };
    /// The labels of a row of a column: a heading, or a figure's caption and value (a long value
    /// stands on a line of its own under its caption).
    struct CRowLabels {
        QLabel* heading = nullptr;
        QLabel* caption = nullptr;
        QLabel* value = nullptr;
        bool startsGroup = false;
        bool valueBelow = false;
    };
    struct CFigureLabels {
        QLabel* caption;
        QLabel* value;
    };

    /// The columns to show, from the figures and texts set.
    std::vector<CColumn> Columns() const;
    /// The labels no longer show the figures: brought up to date at once while the page is shown,
    /// else when it is shown or a label is asked for.
    void MarkLabelsStale();
    /// Shows the columns in labels (hiding the labels left) and lays them out.
    void SyncLabels();
    static void SetFigure(const CFigureLabels& figure, const QString& caption, const QString& value);
    /// The months charted: each month's principal and payment, and the remaining principal.
    void SetChartPoints(QList<QPointF> principal, QList<QPointF> payment, QList<QPointF> remaining);
    void UpdateChart();
    /// Places the columns of figures in the scroll area, side by side as far as its width allows
    /// and stacked below one another after that, and the chart beside them, below them or nowhere.
    void LayOutFigures();
    /// The least width at which the chart's axis labels are read whole.
    int ChartLeastWidth() const;
    /// The least height at which the chart's axis titles are read whole along its plot.
    int ChartLeastHeight() const;
    void ApplyPaletteToChart();
    /// Builds the chart.
    void CreateChart();

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;  // the scroll area's widget: every figure's labels
    std::vector<CFigureLabels> m_figureLabels;  // shown first, then spare ones
    std::vector<QLabel*> m_headingLabels;       // shown first, then spare ones
    std::vector<std::vector<CRowLabels>> m_laidColumns;

    // What the page shows: a single loan's figures, or a 组合贷款's.
    bool m_combined = false;
    CPartFigures m_single;
    std::vector<CKeyFigure> m_combinedFigures;
    CPartFigures m_parts[2];
    QString m_pricingText;
    QString m_interestSetting;
    std::optional<double> m_dailyDifference;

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
    bool m_chartBeside = false;
    bool m_hasPlan = false;
    bool m_labelsStale = false;
};
