// CSummaryInfo: the summary page, the key figures of the last calculated plan and a chart of its
// months.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "PlanSummary.h"
#include "PlanTable.h"
#include "Time.h"

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;

/// Money as the summary shows it: two decimals, a comma between thousands, "元"; "—" for a value
/// that is not a number.
QString SummaryMoneyText(double value);
/// A count of months: "N个月".
QString SummaryMonthsText(int months);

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
    template <typename Dialog>
    void FillList(const Dialog& dialog)
    {
        CPlanInputs inputs;
        inputs.loanAmount = dialog.m_loanAmount;
        inputs.termMonths = dialog.m_termMonths;
        inputs.annualRate = dialog.m_annualRate;
        inputs.method = dialog.m_repayMethod == 0 ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
        dialog.m_firstPayDate.GetLocalDate(inputs.firstPayDate);
        FillList(dialog.Plan(), inputs, dialog.m_resultingTerm);
    }

    /// One more line naming how the rates were priced ("利率定价：…"); none for the empty text.
    void SetPricingText(const QString& text);
    QLabel* PricingLine() const { return m_pricingLine; }

    /// The figures as lines "caption：value", for a printout; empty before a plan is shown.
    QStringList FigureLines() const;
    /// The value label of a figure by its caption (nullptr when the page has no such figure).
    QLabel* Figure(const QString& caption) const;
    QChartView* ChartView() const { return m_chartView; }
    QChart* Chart() const { return m_chart; }
    /// The chart's series are brought up to date when the page is shown (or at once if it is).
    bool ChartIsCurrent() const { return !m_chartStale; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct CFigure {
        QLabel* caption;
        QLabel* value;
    };
    enum FigureId {
        kPayment, kLastPayment, kDecrease, kMethod, kTotalInterest, kTotalPaid, kPayments, kLastDate,
        kInterestSaved, kMonthsSaved, kOtherInterest, kOtherPaid, kOtherPayments, kFigureCount
    };
    void SetFigure(FigureId id, const QString& caption, const QString& value, bool shown = true);
    void UpdateChart();

    std::vector<CFigure> m_figures;
    QLabel* m_pricingLine = nullptr;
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
};
