// The month-by-month sum of the two parts of a 组合贷款 and its key figures.
#include "CombinedPlan.h"

#include <algorithm>

#include "PaymentCalendar.h"

namespace {

/// One part's figures of one month, all 0 for a month after the part's last payment.
struct CPartMonth {
    double payment = 0.0;
    double principal = 0.0;
    double interest = 0.0;
    double remaining = 0.0;
};

CPartMonth PartMonth(const CPlanTable& part, int payments, int slot)
{
    if (slot >= payments)
        return {};
    return {part.m_payment[slot], part.m_principal[slot], part.m_interest[slot], part.m_remaining[slot]};
}

/// The running totals of a part's last payment; 0 for a part without payments.
struct CPartTotals {
    double interest = 0.0;
    double paid = 0.0;
    double principal = 0.0;
};

CPartTotals PartTotals(const CPlanTable& part, int payments)
{
    if (payments <= 0)
        return {};
    const int last = payments - 1;
    return {part.m_paidInterest[last], part.m_paidTotal[last], part.m_paidPrincipal[last]};
}

}  // namespace

CCombinedPlan CombinePlans(const CPlanTable& commercial, int commercialTerm, const CPlanTable& fund,
                           int fundTerm, const CLocalDate& firstPayDate)
{
    const int commercialPayments = CPlanTable::SlotsOfTerm(commercialTerm);
    const int fundPayments = CPlanTable::SlotsOfTerm(fundTerm);
    const int months = std::max(commercialPayments, fundPayments);

    CCombinedPlan plan;
    plan.rows.resize(static_cast<std::size_t>(months));
    for (int k = 0; k < months; ++k) {
        const CPartMonth c = PartMonth(commercial, commercialPayments, k);
        const CPartMonth f = PartMonth(fund, fundPayments, k);
        CCombinedRow& row = plan.rows[static_cast<std::size_t>(k)];
        row.month = k + 1;
        row.date = ComputeLastPayDate(firstPayDate, k + 1);
        row.commercialPayment = c.payment;
        row.fundPayment = f.payment;
        row.payment = c.payment + f.payment;
        row.principal = c.principal + f.principal;
        row.interest = c.interest + f.interest;
        row.remaining = c.remaining + f.remaining;
    }

    CCombinedSummary& summary = plan.summary;
    const CPartTotals c = PartTotals(commercial, commercialPayments);
    const CPartTotals f = PartTotals(fund, fundPayments);
    summary.totalInterest = c.interest + f.interest;
    summary.totalPaid = c.paid + f.paid;
    summary.totalPrincipal = c.principal + f.principal;
    summary.payments = months;
    if (!plan.rows.empty()) {
        summary.paymentFirst = plan.rows.front().payment;
        summary.paymentLast = plan.rows.back().payment;
    }
    // The later part ends with the last row; without rows, both parts' dates are that of 0 payments.
    summary.lastPayDate = ComputeLastPayDate(firstPayDate, months);
    return plan;
}
