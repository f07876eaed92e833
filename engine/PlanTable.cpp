// Resets, bookings and the two schedule computations on the plan table, in their fixed order of
// operations.
#include "PlanTable.h"

#include <cstdint>

namespace {

/// The current term after taking months off; a negative count lengthens it, never past the table.
int ShortenTerm(int term, std::int32_t months)
{
    const std::int64_t shortened = static_cast<std::int64_t>(term) - months;
    return shortened > MAX_PAYMENTS ? MAX_PAYMENTS : static_cast<int>(shortened);
}

int BoundTerm(int termMonths)
{
    return termMonths > MAX_PAYMENTS ? MAX_PAYMENTS : termMonths;
}

/// q to the power n by squaring from the lowest bit of n up.
double PowerBySquaring(double q, unsigned n)
{
    double result = 1;
    double square = q;
    for (;;) {
        if (n & 1u)
            result = result * square;
        n >>= 1;
        if (n == 0)
            return result;
        square = square * square;
    }
}

}  // namespace

CMonthParts ComputeAnnuityStep(double balance, double annualRate, int paymentsLeft)
{
    const double q = annualRate / 1200 + 1;
    const double p = PowerBySquaring(q, static_cast<unsigned>(paymentsLeft));
    const double rateTimesBalance = annualRate * balance;
    const double denominator = p * 1200 - 1200;
    CMonthParts step;
    // Where q rounds to 1 the formula is 0/0; its limit is the balance spread over the months left.
    step.principal = denominator == 0 ? balance / paymentsLeft : rateTimesBalance / denominator;
    step.interest = rateTimesBalance / 1200;
    return step;
}

void CPlanTable::Clear()
{
    m_prepay.fill(0.0);
    m_prepayModeAt.fill(PREPAY_NONE);
    m_reduceMonthsAt.fill(0);
    m_autoAdjustAt.fill(0);
    m_rate.fill(0.0);
    m_rateChangedAt.fill(false);
    m_payment.fill(0.0);
    m_principal.fill(0.0);
    m_interest.fill(0.0);
    m_paidPrincipal.fill(0.0);
    m_paidInterest.fill(0.0);
    m_paidTotal.fill(0.0);
    m_remaining.fill(0.0);
}

void CPlanTable::PrepareCalculation(double annualRate)
{
    for (int k = 0; k < MAX_PAYMENTS; ++k) {
        m_payment[k] = 0.0;
        m_principal[k] = 0.0;
        m_interest[k] = 0.0;
        m_paidPrincipal[k] = 0.0;
        m_paidInterest[k] = 0.0;
        m_paidTotal[k] = 0.0;
        m_remaining[k] = 0.0;
    }
    for (int k = 0; k < MAX_PAYMENTS; ++k) {
        if (!m_rateChangedAt[k])
            m_rate[k] = annualRate;
    }
}

void CPlanTable::BookPrepayment(int slot, double amount, std::int32_t mode, std::int32_t reduceMonths,
                                std::int32_t autoAdjust)
{
    if (!IsBookableSlot(slot))
        return;
    m_prepay[slot] = amount;
    m_prepayModeAt[slot] = mode;
    m_reduceMonthsAt[slot] = mode == PREPAY_SHORTEN_TERM ? reduceMonths : 0;
    m_autoAdjustAt[slot] = autoAdjust;
}

void CPlanTable::BookRateChange(int slot, int termMonths, double newRate)
{
    if (slot <= 0)
        return;
    const int end = SlotsOfTerm(termMonths);
    for (int k = slot; k < end; ++k) {
        m_rate[k] = newRate;
        m_rateChangedAt[k] = true;
    }
}

// Running totals of slot k, carried into slot k + 1 where the next month finds them.
void CPlanTable::StoreTotals(int k)
{
    m_paidPrincipal[k] = (m_prepay[k] + m_principal[k]) + m_paidPrincipal[k];
    m_paidInterest[k] = m_paidInterest[k] + m_interest[k];
    m_paidTotal[k] = ((m_principal[k] + m_interest[k]) + m_prepay[k]) + m_paidTotal[k];
    m_paidPrincipal[k + 1] = m_paidPrincipal[k];
    m_paidInterest[k + 1] = m_paidInterest[k];
    m_paidTotal[k + 1] = m_paidTotal[k];
}

// The main loop both methods share; they differ only in how a month's parts are found.
// `parts(balance, slot, paymentsLeft)` gives the principal and interest parts of payment slot + 1.
template <typename MonthParts>
int CPlanTable::ComputeSchedule(double loanAmount, int termMonths, MonthParts parts)
{
    if (termMonths <= 0)
        return termMonths;
    double balance = loanAmount;
    int term = BoundTerm(termMonths);
    int k = 0;
    for (;;) {
        const CMonthParts month = parts(balance, k, term - k);
        m_principal[k] = month.principal;
        m_interest[k] = month.interest;
        m_payment[k] = m_interest[k] + m_principal[k];
        const double afterPayment = balance - m_principal[k];

        if (m_prepay[k] > 0 && m_prepay[k] >= afterPayment) {
            if (afterPayment > 0) {
                // The prepayment pays off what is owed: the plan ends with this month.
                m_prepay[k] = afterPayment;
                if (m_prepayModeAt[k] == PREPAY_SHORTEN_TERM &&
                    (m_reduceMonthsAt[k] == 0 || m_autoAdjustAt[k] != 0))
                    m_reduceMonthsAt[k] = term - (k + 1);
                StoreTotals(k);
                m_remaining[k] = 0.0;
                return k + 1;
            }
            // Nothing is owed after this month's principal (a residue of the arithmetic).
            m_prepay[k] = 0.0;
        }

        if (m_prepayModeAt[k] == PREPAY_SHORTEN_TERM) {
            if (m_reduceMonthsAt[k] != 0 && m_autoAdjustAt[k] == 0) {
                term = ShortenTerm(term, m_reduceMonthsAt[k]);
            } else {
                // The principal parts the following payments would have without this
                // prepayment, added up in order; the months before the sum reaches the
                // prepayment (equality too) are taken off.
                const double prepay = m_prepay[k];
                double sum = 0.0;
                std::int32_t months = 0;
                for (int j = k + 1; j < term; ++j) {
                    sum = sum + parts(afterPayment - sum, j, term - j).principal;
                    if (sum >= prepay)
                        break;
                    ++months;
                }
                m_reduceMonthsAt[k] = months;
                term = ShortenTerm(term, months);
            }
        }

        balance = afterPayment - m_prepay[k];
        StoreTotals(k);
        m_remaining[k] = balance;
        if (!(k + 1 < term))
            return term;
        ++k;
    }
}

int CPlanTable::ComputeEqualPrincipal(double loanAmount, int termMonths)
{
    return ComputeSchedule(loanAmount, termMonths, [this](double owed, int k, int paymentsLeft) {
        return CMonthParts{owed / paymentsLeft, (m_rate[k] * owed) / 1200};
    });
}

int CPlanTable::ComputeEqualInstallment(double loanAmount, int termMonths)
{
    return ComputeSchedule(loanAmount, termMonths, [this](double balance, int k, int paymentsLeft) {
        return ComputeAnnuityStep(balance, m_rate[k], paymentsLeft);
    });
}
