// Resets, bookings and the two schedule computations on the plan table, in their fixed order of
// operations.
#include "PlanTable.h"

#include <cmath>
#include <cstdint>

namespace {

/// The current term after taking months off; a negative count lengthens it, never past the table.
int ShortenTerm(int term, std::int32_t months)
{
    const std::int64_t shortened = static_cast<std::int64_t>(term) - months;
    return shortened > MAX_PAYMENTS ? MAX_PAYMENTS : static_cast<int>(shortened);
}

/// The term that months given by hand ask for, before it is bounded to the table: the floor of
/// given months compares this, so that months lengthening a term of 360 never read as months that
/// end the plan at its last payment.
std::int64_t AskedTerm(int term, std::int32_t months)
{
    return static_cast<std::int64_t>(term) - months;
}

int BoundTerm(int termMonths)
{
    return termMonths > MAX_PAYMENTS ? MAX_PAYMENTS : termMonths;
}

/// q to the power n by squaring from the lowest bit of n up.
[[gnu::always_inline]] inline double PowerBySquaring(double q, unsigned n)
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

/// Below this monthly rate the annuity formula loses the rate's digits; its limit is used instead.
constexpr double kLeastAnnuityMonthlyRate = 0x1p-20;

// Inlined into the schedule's loop, where a call per month (and per month searched) would cost
// as much as the arithmetic.
[[gnu::always_inline]] inline CMonthParts AnnuityStep(double balance, double annualRate, int paymentsLeft)
{
    const double q = annualRate / 1200 + 1;
    const double p = PowerBySquaring(q, static_cast<unsigned>(paymentsLeft));
    const double rateTimesBalance = annualRate * balance;
    const double denominator = p * 1200 - 1200;
    CMonthParts step;
    // Where q rounds to 1 the formula is 0/0; its limit is the balance spread over the months left.
    // So it is where q is within 2^-20 of 1 (a rate below about 0.00114 %): q - 1 keeps too few of the
    // rate's digits there, and the payments would not repay the loan (at 1e-8 % the last month of a
    // loan of 1,000,000 left -0.88 owing), while the limit differs from the annuity by less than
    // the rate makes.
    if (denominator == 0 || std::fabs(q - 1) < kLeastAnnuityMonthlyRate) [[unlikely]]
        step.principal = balance / paymentsLeft;
    else
        step.principal = rateTimesBalance / denominator;
    step.interest = rateTimesBalance / 1200;
    return step;
}

/// The running totals up to the month before the current one.
struct CRunningTotals {
    double paidPrincipal;
    double paidInterest;
    double paidTotal;
};

/// Running totals of slot k: the month's parts and prepayment added to the totals before it, the
/// sums stored into slot k and carried into slot k + 1, where the plan's last month leaves them.
/// The totals stay in `paid` between months, so no month reads back what the one before stored.
[[gnu::always_inline]] inline void StoreTotals(CPlanTable& t, int k, const CMonthParts& month, double prepay,
                                               CRunningTotals& paid)
{
    paid.paidPrincipal = (prepay + month.principal) + paid.paidPrincipal;
    paid.paidInterest = paid.paidInterest + month.interest;
    paid.paidTotal = ((month.principal + month.interest) + prepay) + paid.paidTotal;
    t.m_paidPrincipal[k] = paid.paidPrincipal;
    t.m_paidInterest[k] = paid.paidInterest;
    t.m_paidTotal[k] = paid.paidTotal;
    t.m_paidPrincipal[k + 1] = paid.paidPrincipal;
    t.m_paidInterest[k + 1] = paid.paidInterest;
    t.m_paidTotal[k + 1] = paid.paidTotal;
}

}  // namespace

CMonthParts ComputeAnnuityStep(double balance, double annualRate, int paymentsLeft)
{
    return AnnuityStep(balance, annualRate, paymentsLeft);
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
    m_resultingTerm = 0;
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
    m_resultingTerm = 0;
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

// The main loop both methods share; they differ only in how a month's parts are found.
// `parts(balance, slot, paymentsLeft)` gives the principal and interest parts of payment slot + 1.
template <typename MonthParts>
int CPlanTable::ComputeSchedule(double loanAmount, int termMonths, MonthParts parts)
{
    m_resultingTerm = 0;
    if (termMonths <= 0)
        return termMonths;
    double balance = loanAmount;
    int term = BoundTerm(termMonths);
    // The totals before the first month, as slot 0 holds them (0 after the preparation).
    CRunningTotals paid{m_paidPrincipal[0], m_paidInterest[0], m_paidTotal[0]};
    int k = 0;
    for (;;) {
        const CMonthParts month = parts(balance, k, term - k);
        m_principal[k] = month.principal;
        m_interest[k] = month.interest;
        m_payment[k] = month.interest + month.principal;
        const double afterPayment = balance - month.principal;

        double prepay = m_prepay[k];
        const bool givenMonths = m_prepayModeAt[k] == PREPAY_SHORTEN_TERM && m_reduceMonthsAt[k] != 0 &&
                                 m_autoAdjustAt[k] == 0;
        // A prepayment that reaches what is owed comes once in a plan at most.
        if (prepay > 0 && prepay >= afterPayment) [[unlikely]] {
            if (afterPayment > 0) {
                // The prepayment pays off what is owed: the plan ends with this month. Worked-out
                // months, and given months that would have ended the plan here or before, become
                // the months that were left after this one.
                prepay = afterPayment;
                m_prepay[k] = prepay;
                if (m_prepayModeAt[k] == PREPAY_SHORTEN_TERM &&
                    (!givenMonths || AskedTerm(term, m_reduceMonthsAt[k]) <= k + 1))
                    m_reduceMonthsAt[k] = term - (k + 1);
                StoreTotals(*this, k, month, prepay, paid);
                m_remaining[k] = 0.0;
                m_resultingTerm = k + 1;
                return k + 1;
            }
            // Nothing is owed after this month's principal (a residue of the arithmetic).
            prepay = 0.0;
            m_prepay[k] = prepay;
        }

        if (givenMonths) {
            const bool endsHereOrBefore = AskedTerm(term, m_reduceMonthsAt[k]) <= k + 1;
            // Given months never end a plan that still owes, nor before this month. Where this
            // payment was the last of the term (its principal was all that was owed) or nothing is
            // owed after it, the plan ends here whatever the months say; otherwise a term that
            // would end here or before keeps one more payment, which repays the rest. Where that
            // floor holds, the booking records the months actually taken off; months that lengthen
            // the term (negative, even where the table's 360 slots bound it) stay as given.
            const bool owes = k + 1 < term && afterPayment - prepay > 0;
            if (!owes) {
                if (endsHereOrBefore)
                    m_reduceMonthsAt[k] = term - (k + 1);
                term = k + 1;
            } else if (endsHereOrBefore) {
                m_reduceMonthsAt[k] = term - (k + 2);
                term = k + 2;
            } else {
                term = ShortenTerm(term, m_reduceMonthsAt[k]);
            }
        } else if (m_prepayModeAt[k] == PREPAY_SHORTEN_TERM) {
            // The principal parts the following payments would have without this prepayment,
            // added up in order; the months before the sum reaches the prepayment (equality too)
            // are taken off.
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

        balance = afterPayment - prepay;
        StoreTotals(*this, k, month, prepay, paid);
        m_remaining[k] = balance;
        if (!(k + 1 < term)) [[unlikely]] {
            m_resultingTerm = term;
            return term;
        }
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
        return AnnuityStep(balance, m_rate[k], paymentsLeft);
    });
}

int CPlanTable::Calculate(double annualRate, int repayMethod, double loanAmount, int termMonths)
{
    PrepareCalculation(annualRate);
    return repayMethod == METHOD_EQUAL_PRINCIPAL ? ComputeEqualPrincipal(loanAmount, termMonths)
                                                 : ComputeEqualInstallment(loanAmount, termMonths);
}

int CPlanTable::ScheduleRowCount() const
{
    return SlotsOfTerm(m_resultingTerm);
}

int CPlanTable::ScheduleRowCount(int /*termMonths*/) const
{
    return ScheduleRowCount();
}

int CPlanTable::ListSlotCount(int termMonths) const
{
    const int asked = SlotsOfTerm(termMonths);
    const int rows = ScheduleRowCount();
    return asked > rows ? asked : rows;
}

bool CPlanTable::HasFiniteFigures(int resultingTerm) const
{
    const int slots = SlotsOfTerm(resultingTerm);
    for (int k = 0; k < slots; ++k) {
        for (const Column<double>* column : {&m_prepay, &m_payment, &m_principal, &m_interest, &m_paidPrincipal,
                                             &m_paidInterest, &m_paidTotal, &m_remaining}) {
            if (!std::isfinite((*column)[k]))
                return false;
        }
    }
    return true;
}
