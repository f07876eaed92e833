// The key figures of a calculated plan, with the same plan recomputed without its prepayments and
// by the other method on copies of the table.
#include "PlanSummary.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "KeyFigures.h"

namespace {

/// Slot of the last payment of a plan of `payments` payments, or -1 when it has none. A plan never
/// has more payments than MAX_PAYMENTS, but the bound holds whatever the caller passes.
int LastSlot(int payments)
{
    return CPlanTable::SlotsOfTerm(payments) - 1;
}

CPlanTotals TotalsOf(const CPlanTable& table, int resultingTerm)
{
    CPlanTotals totals;
    totals.payments = resultingTerm;
    const int last = LastSlot(resultingTerm);
    if (last >= 0) {
        totals.totalPrincipal = table.m_paidPrincipal[last];
        totals.totalInterest = table.m_paidInterest[last];
        totals.totalPaid = table.m_paidTotal[last];
    }
    return totals;
}

/// a − b, kept within int for any two terms a caller may pass.
int BoundedDifference(int a, int b)
{
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    if (difference > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (difference < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(difference);
}

/// Every prepayment booking removed, in every slot; rates and rate changes stay.
void RemovePrepayments(CPlanTable& table)
{
    table.m_prepay.fill(0.0);
    table.m_prepayModeAt.fill(PREPAY_NONE);
    table.m_reduceMonthsAt.fill(0);
    table.m_autoAdjustAt.fill(0);
}

/// A recomputation as Calculate does it: by the formula, or by days where the plan is counted so.
int Recalculate(CPlanTable& work, const CPlanInputs& inputs, int method)
{
    if (inputs.bank)
        return CalculateByDays(work, inputs.annualRate, method, inputs.loanAmount, inputs.termMonths,
                               inputs.firstPayDate, *inputs.bank);
    return work.Calculate(inputs.annualRate, method, inputs.loanAmount, inputs.termMonths);
}

}  // namespace

CPlanSummary SummarizePlan(const CPlanTable& calculated, const CPlanInputs& inputs, int resultingTerm)
{
    CPlanSummary summary;
    // Calculate runs the equal-installment schedule for every method code other than 0.
    summary.method =
        inputs.method == METHOD_EQUAL_PRINCIPAL ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
    const int otherMethod = summary.method == METHOD_EQUAL_PRINCIPAL ? METHOD_EQUAL_INSTALLMENT
                                                                     : METHOD_EQUAL_PRINCIPAL;

    const int last = LastSlot(resultingTerm);
    if (last >= 0) {
        summary.paymentFirst = calculated.m_payment[0];
        summary.paymentLast = calculated.m_payment[last];
        if (summary.method == METHOD_EQUAL_PRINCIPAL && last >= 1)
            summary.monthlyDecrease = calculated.m_payment[0] - calculated.m_payment[1];
    }
    summary.adjustedPayment = AdjustedPayment(calculated, resultingTerm);
    summary.totals = TotalsOf(calculated, resultingTerm);
    summary.lastPayDate = ComputeLastPayDate(inputs.firstPayDate, resultingTerm);
    for (int k = 0; k <= last; ++k) {
        if (calculated.m_prepay[k] > 0.0) {
            summary.hasPrepayments = true;
            break;
        }
    }

    // One work table serves both recomputations: the copy is cheap next to a schedule.
    CPlanTable work = calculated;
    RemovePrepayments(work);
    const CPlanTotals without = TotalsOf(work, Recalculate(work, inputs, summary.method));
    summary.interestSaved = without.totalInterest - summary.totals.totalInterest;
    summary.monthsSaved = BoundedDifference(without.payments, summary.totals.payments);

    work = calculated;
    summary.otherMethod = TotalsOf(work, Recalculate(work, inputs, otherMethod));

    summary.otherHandling = SummarizeOtherHandling(calculated, inputs);
    return summary;
}

COtherHandling SummarizeOtherHandling(const CPlanTable& calculated, const CPlanInputs& inputs)
{
    CPlanTable work = calculated;
    for (int k = 0; k < MAX_PAYMENTS; ++k) {
        if (work.m_prepayModeAt[k] == PREPAY_SHORTEN_TERM) {
            work.m_prepayModeAt[k] = PREPAY_LOWER_PAYMENT;
            work.m_reduceMonthsAt[k] = 0;
            work.m_autoAdjustAt[k] = 0;
        } else if (work.m_prepayModeAt[k] == PREPAY_LOWER_PAYMENT) {
            work.m_prepayModeAt[k] = PREPAY_SHORTEN_TERM;
            work.m_reduceMonthsAt[k] = 0;
            work.m_autoAdjustAt[k] = 1;
        }
    }
    const int method = inputs.method == METHOD_EQUAL_PRINCIPAL ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
    const int term = Recalculate(work, inputs, method);
    COtherHandling other;
    other.totals = TotalsOf(work, term);
    const int last = LastSlot(term);
    if (last >= 0)
        other.paymentLast = work.m_payment[last];
    return other;
}

bool HasFiniteFigures(const CPlanSummary& summary)
{
    for (const double figure :
         {summary.paymentFirst, summary.paymentLast, summary.monthlyDecrease, summary.totals.totalPrincipal,
          summary.totals.totalInterest, summary.totals.totalPaid, summary.interestSaved,
          summary.otherMethod.totalPrincipal, summary.otherMethod.totalInterest, summary.otherMethod.totalPaid,
          summary.otherHandling.totals.totalPrincipal, summary.otherHandling.totals.totalInterest,
          summary.otherHandling.totals.totalPaid, summary.otherHandling.paymentLast}) {
        if (!std::isfinite(figure))
            return false;
    }
    return !summary.adjustedPayment || std::isfinite(*summary.adjustedPayment);
}
