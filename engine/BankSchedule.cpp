// The bank's schedule: periods between payment dates counted by days or as plain months, payments
// held between resets, all in integer fen.
#include "BankSchedule.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "PaymentCalendar.h"

namespace {

using Fen = std::int64_t;
// Sums of balance × rate × days of loans above a few hundred million 元 do not fit 64 bits.
__extension__ typedef __int128 WideFen;

/// 12 months × 100 (percent) × 10,000 (R4 units): round(B × R4 / this) is a month's interest.
constexpr Fen kMonthDivisor = 12'000'000;
/// 360 days × 100 × 10,000: round(Σ B × R4 × days / this) is the interest of days.
constexpr Fen kDayDivisor = 360'000'000;
/// Below these a balance × R4 × days summed over a period (at most 62 days) fits 64 bits twice over.
constexpr Fen kNarrowBalance = Fen{1} << 34;
constexpr Fen kNarrowRate = Fen{1} << 20;
/// Amounts at or above this many fen are above every balance (BANK_MAX_LOAN_FEN).
constexpr double kFenCeiling = 4611686018427387904.0;  // 2^62

/// round(a / b) half up for a ≥ 0 and b > 0, on exact integers: (2a + b) div (2b).
template <typename Int>
[[gnu::always_inline]] inline Int RoundDiv(Int a, Int b)
{
    return (2 * a + b) / (2 * b);
}

/// floor(x × 100 + 0.5) for an amount whose fen the caller knows to lie in 0..2^62.
[[gnu::always_inline]] inline Fen FenOf(double amount)
{
    return static_cast<Fen>(std::floor(amount * 100 + 0.5));
}

/// R4 of a rate in percent that the caller knows to lie in 0..BANK_MAX_RATE.
[[gnu::always_inline]] inline Fen RateUnitsOf(double rate)
{
    return static_cast<Fen>(std::floor(rate * 10000 + 0.5));
}

/// A month's interest at R4 on a balance: round(B × R4 / 12,000,000).
[[gnu::always_inline]] inline Fen MonthInterest(Fen balance, Fen r4)
{
    if (balance < kNarrowBalance && r4 < kNarrowRate) [[likely]]
        return RoundDiv<Fen>(balance * r4, kMonthDivisor);
    return static_cast<Fen>(RoundDiv<WideFen>(static_cast<WideFen>(balance) * r4, kMonthDivisor));
}

/// Days of a period at one balance and one rate.
struct CPiece {
    Fen balance;
    Fen r4;
    Fen days;
};

/// round(Σ balance × R4 × days / 360,000,000) over the pieces, rounded once.
Fen DaysInterest(const CPiece* pieces, int count, bool narrow)
{
    if (narrow) [[likely]] {
        Fen sum = 0;
        for (int i = 0; i < count; ++i)
            sum += pieces[i].balance * pieces[i].r4 * pieces[i].days;
        return RoundDiv<Fen>(sum, kDayDivisor);
    }
    WideFen sum = 0;
    for (int i = 0; i < count; ++i)
        sum += static_cast<WideFen>(pieces[i].balance) * pieces[i].r4 * pieces[i].days;
    return static_cast<Fen>(RoundDiv<WideFen>(sum, kDayDivisor));
}

/// The equal-installment payment that repays a balance over `months` (≥ 1) at R4.
Fen Annuity(Fen balance, Fen r4, int months)
{
    if (r4 == 0 || balance == 0)
        return RoundDiv<Fen>(balance, months);
    const double r = static_cast<double>(r4) / 12000000.0;
    const double q = std::pow(1 + r, months);
    // Where q overflows, q / (q − 1) is inf / inf; its limit is 1: the payment is the interest.
    const double x = std::isinf(q) ? (static_cast<double>(balance) / 100.0) * r
                                   : ((static_cast<double>(balance) / 100.0) * r) * q / (q - 1);
    return FenOf(x);
}

/// The fewest months from 1 to m over which a balance's payment at R4 is not above `held`; m where
/// none is. Equal installment by its annuity, equal principal (and a rate of 0) by round(B / m').
int FewestMonths(bool installment, Fen balance, Fen r4, int m, Fen held)
{
    if (!installment || r4 == 0) {
        // round(B / m') ≤ P exactly where 2B < m' × (2P + 1).
        if (held < 0)
            return m;
        const Fen fewest = (2 * balance) / (2 * held + 1) + 1;
        return fewest > m ? m : static_cast<int>(fewest);
    }
    if (Annuity(balance, r4, m) > held)
        return m;
    // Start from the continuous solution of B × r / (1 − (1 + r)^−n) = held, then walk to the
    // fewest whole months: the payment falls as the months grow.
    const double r = static_cast<double>(r4) / 12000000.0;
    const double ratio = static_cast<double>(balance) * r / static_cast<double>(held);
    int months = m;
    if (ratio < 1) {
        const double estimate = std::ceil(-std::log1p(-ratio) / std::log1p(r));
        if (estimate >= 1 && estimate < m)
            months = static_cast<int>(estimate);
        else if (estimate < 1)
            months = 1;
    }
    if (Annuity(balance, r4, months) <= held) {
        while (months > 1 && Annuity(balance, r4, months - 1) <= held)
            --months;
    } else {
        while (months < m && Annuity(balance, r4, months) > held)
            ++months;
    }
    return months;
}

std::int64_t Clamp(std::int64_t day, std::int64_t first, std::int64_t last)
{
    return day < first ? first : (day > last ? last : day);
}

/// The payment dates' day numbers one after the other, as PaymentDayNumber gives them.
class CPaymentDays {
public:
    explicit CPaymentDays(const CLocalDate& firstPayDate)
        : m_payDay(firstPayDate.day), m_day(PaymentDayNumber(firstPayDate, 1))
    {
        // The first payment's month, a month outside 1 to 12 carried into the years.
        const long long index = static_cast<long long>(firstPayDate.month) - 1;
        const long long years = index >= 0 ? index / 12 : -((11 - index) / 12);
        m_year = firstPayDate.year + years;
        m_month = static_cast<int>(index - years * 12) + 1;
        m_length = DaysInMonth(m_year, m_month);
        m_dayOfMonth = m_payDay > m_length ? m_length : m_payDay;
    }

    /// The day number of the current payment.
    std::int64_t Day() const { return m_day; }

    /// Moves on to the next payment: the rest of this month, then the payment day of the next.
    void Next()
    {
        m_day += m_length - m_dayOfMonth;
        if (++m_month > 12) {
            m_month = 1;
            ++m_year;
        }
        m_length = DaysInMonth(m_year, m_month);
        m_dayOfMonth = m_payDay > m_length ? m_length : m_payDay;
        m_day += m_dayOfMonth;
    }

private:
    int m_payDay;
    std::int64_t m_day;
    long long m_year = 0;
    int m_month = 1;
    int m_length = 31;
    int m_dayOfMonth = 1;
};

/// Not-a-number in every result column of the asked term's slots: a plan the fen cannot hold.
int Refuse(CPlanTable& t, int term, CBankPeriods* periods)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int k = 0; k < term; ++k) {
        t.m_payment[k] = nan;
        t.m_principal[k] = nan;
        t.m_interest[k] = nan;
        t.m_paidPrincipal[k] = nan;
        t.m_paidInterest[k] = nan;
        t.m_paidTotal[k] = nan;
        t.m_remaining[k] = nan;
    }
    if (periods != nullptr)
        *periods = CBankPeriods{};
    t.SetResultingTerm(term);
    return term;
}

/// Appends the decimal digits of a non-negative count.
void AppendCount(std::string& text, int count)
{
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    text.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

std::string BankPeriodRemark(const CBankPeriods& periods, int slot)
{
    if (slot < 0 || slot >= PLAN_SLOTS || !periods.byDays[slot])
        return {};
    std::string text = "按";
    AppendCount(text, periods.days[slot]);
    text += "天计息";
    if (periods.newRateDays[slot] > 0) {
        text += "，其中";
        AppendCount(text, periods.newRateDays[slot]);
        text += "天按新利率";
    }
    return text;
}

bool IsValidDisbursedDate(const CLocalDate& disbursed, const CLocalDate& firstPayDate)
{
    for (const CLocalDate* date : {&disbursed, &firstPayDate}) {
        if (date->month < 1 || date->month > 12 || date->day < 1 || date->day > DaysInMonth(date->year, date->month))
            return false;
    }
    const std::int64_t days = DaysBetween(disbursed, firstPayDate);
    return days >= 1 && days <= 62;
}

CLocalDate DefaultDisbursedDate(const CLocalDate& firstPayDate)
{
    return PaymentDate(firstPayDate, 0);
}

int ComputeBankSchedule(CPlanTable& t, int method, double loanAmount, int termMonths,
                        const CLocalDate& firstPayDate, const CLocalDate& disbursed,
                        const CBookingDates& dates, CBankPeriods* periods)
{
    if (periods != nullptr)
        *periods = CBankPeriods{};
    t.SetResultingTerm(0);
    if (termMonths <= 0)
        return termMonths;
    const int askedTerm = CPlanTable::SlotsOfTerm(termMonths);
    if (!(loanAmount >= 0 && loanAmount * 100 + 0.5 < static_cast<double>(BANK_MAX_LOAN_FEN)))
        return Refuse(t, askedTerm, periods);

    const bool installment = method != METHOD_EQUAL_PRINCIPAL;
    const Fen loan = FenOf(loanAmount);
    // Every balance stays within the loan: no principal part or prepayment is below 0.
    const bool narrowLoan = loan < kNarrowBalance;

    CPaymentDays payDays(firstPayDate);
    // The day before the first period's first day: the 放款日.
    std::int64_t previousDay = IsValidDisbursedDate(disbursed, firstPayDate) ? DayNumber(disbursed)
                                                                             : PaymentDayNumber(firstPayDate, 0);
    Fen balance = loan;
    int term = askedTerm;
    Fen held = -1;  // equal installment: the payment A; equal principal: the P of the last reset
    Fen previousR4 = 0;
    Fen paidPrincipal = 0;
    Fen paidInterest = 0;
    Fen paidTotal = 0;

    for (int k = 0;; ++k) {
        const std::int64_t firstDay = previousDay + 1;
        const std::int64_t lastDay = payDays.Day();

        const double rate = t.m_rate[k];
        if (!(rate >= 0 && rate <= BANK_MAX_RATE)) [[unlikely]]
            return Refuse(t, askedTerm, periods);
        const Fen r4 = RateUnitsOf(rate);
        const bool rateChanged = k > 0 && r4 != previousR4;
        // The first day at this slot's rate: a booked rate counts from its own day.
        std::int64_t rateDay = firstDay;
        if (rateChanged && t.m_rateChangedAt[k] && dates.rateFrom[k].year != 0) [[unlikely]]
            rateDay = Clamp(DayNumber(dates.rateFrom[k]), firstDay, lastDay);

        // A booking: any handling, or an amount without one.
        const double amount = t.m_prepay[k];
        const std::int32_t mode = t.m_prepayModeAt[k];
        const bool booked = mode != PREPAY_NONE || amount != 0.0;
        Fen prepay = 0;
        std::int64_t balanceDay = firstDay;  // the first day on the balance after the prepayment
        bool endsHere = false;
        if (booked) [[unlikely]] {
            if (!(amount >= 0))
                return Refuse(t, askedTerm, periods);
            prepay = amount * 100 + 0.5 >= kFenCeiling ? balance : FenOf(amount);
            if (dates.prepayDate[k].year != 0)
                balanceDay = Clamp(DayNumber(dates.prepayDate[k]), firstDay, lastDay);
            if (prepay >= balance) {
                // It pays off what is owed: the plan ends with this period; a shortening booking
                // records the months that were left after it.
                prepay = balance;
                endsHere = true;
                if (mode == PREPAY_SHORTEN_TERM)
                    t.m_reduceMonthsAt[k] = term - (k + 1);
            }
            t.m_prepay[k] = static_cast<double>(prepay) / 100.0;
        }
        const Fen after = balance - prepay;

        // Interest: a plain month, or the days of the period's pieces.
        const bool plain = k > 0 && rateDay == firstDay && balanceDay == firstDay;
        Fen interest;
        if (plain) [[likely]] {
            interest = MonthInterest(after, r4);
        } else {
            const std::int64_t cutA = rateDay < balanceDay ? rateDay : balanceDay;
            const std::int64_t cutB = rateDay < balanceDay ? balanceDay : rateDay;
            const std::int64_t bounds[4] = {firstDay, cutA, cutB, lastDay + 1};
            CPiece pieces[3];
            int count = 0;
            for (int i = 0; i < 3; ++i) {
                if (bounds[i + 1] > bounds[i])
                    pieces[count++] = CPiece{bounds[i] < balanceDay ? balance : after,
                                             bounds[i] < rateDay ? previousR4 : r4, bounds[i + 1] - bounds[i]};
            }
            interest = DaysInterest(pieces, count, narrowLoan && r4 < kNarrowRate && previousR4 < kNarrowRate);
        }

        Fen principal = 0;
        if (!endsHere) [[likely]] {
            if (booked) [[unlikely]] {
                if (mode == PREPAY_SHORTEN_TERM) {
                    const int left = term - k;
                    int months;
                    if (t.m_reduceMonthsAt[k] != 0 && t.m_autoAdjustAt[k] == 0) {
                        const std::int64_t asked = static_cast<std::int64_t>(left) - t.m_reduceMonthsAt[k];
                        const int most = MAX_PAYMENTS - k;
                        months = asked < 1 ? 1 : (asked > most ? most : static_cast<int>(asked));
                    } else {
                        months = k == 0 ? left : FewestMonths(installment, after, r4, left, held);
                    }
                    t.m_reduceMonthsAt[k] = left - months;
                    term = k + months;
                }
            }
            const int left = term - k;
            if (installment) {
                if (k == 0 || booked || rateChanged)
                    held = Annuity(after, r4, left);
                principal = held - MonthInterest(after, r4);
                if (principal < 0) [[unlikely]]
                    principal = 0;
            } else {
                if (k == 0 || booked)
                    held = RoundDiv<Fen>(after, left);
                principal = held;
            }
            if (left <= 1 || principal >= after)
                principal = after;
        }

        const Fen remaining = after - principal;
        const Fen payment = principal + interest;
        paidPrincipal += prepay + principal;
        paidInterest += interest;
        paidTotal += principal + interest + prepay;
        t.m_principal[k] = static_cast<double>(principal) / 100.0;
        t.m_interest[k] = static_cast<double>(interest) / 100.0;
        t.m_payment[k] = static_cast<double>(payment) / 100.0;
        t.m_remaining[k] = static_cast<double>(remaining) / 100.0;
        const double paidPrincipalYuan = static_cast<double>(paidPrincipal) / 100.0;
        const double paidInterestYuan = static_cast<double>(paidInterest) / 100.0;
        const double paidTotalYuan = static_cast<double>(paidTotal) / 100.0;
        t.m_paidPrincipal[k] = paidPrincipalYuan;
        t.m_paidInterest[k] = paidInterestYuan;
        t.m_paidTotal[k] = paidTotalYuan;
        t.m_paidPrincipal[k + 1] = paidPrincipalYuan;
        t.m_paidInterest[k + 1] = paidInterestYuan;
        t.m_paidTotal[k + 1] = paidTotalYuan;
        if (periods != nullptr) {
            periods->days[k] = static_cast<int>(lastDay - previousDay);
            periods->byDays[k] = !plain;
            periods->newRateDays[k] = rateDay > firstDay ? static_cast<int>(lastDay + 1 - rateDay) : 0;
        }

        if (remaining == 0) {
            t.SetResultingTerm(k + 1);
            return k + 1;
        }
        balance = remaining;
        previousR4 = r4;
        previousDay = lastDay;
        payDays.Next();
    }
}
