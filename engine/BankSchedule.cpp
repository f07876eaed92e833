// The bank's schedule: periods between payment dates counted by days or as plain months, payments
// held between resets, all in integer fen.
#include "BankSchedule.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <limits>

#include "PaymentCalendar.h"

namespace {

using Fen = std::int64_t;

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

/// An amount of fen as the table stores it: fen / 100.0.
[[gnu::always_inline]] inline double Yuan(Fen fen)
{
    return static_cast<double>(fen) / 100.0;
}

struct CYuanPair {
    double first;
    double second;
};

/// fen / 100.0 of two amounts at once: both quotients in one packed division where the compiler
/// has vector types (seven divisions a period are most of the schedule's loop).
[[gnu::always_inline]] inline CYuanPair YuanPair(Fen first, Fen second)
{
#if defined(__GNUC__)
    typedef double CTwoDoubles __attribute__((vector_size(16)));
    const CTwoDoubles quotients =
        CTwoDoubles{static_cast<double>(first), static_cast<double>(second)} / CTwoDoubles{100.0, 100.0};
    return CYuanPair{quotients[0], quotients[1]};
#else
    return CYuanPair{static_cast<double>(first) / 100.0, static_cast<double>(second) / 100.0};
#endif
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

/// Days of a period at one balance and one rate.
struct CPiece {
    Fen balance;
    Fen r4;
    Fen days;
};

/// round(Σ balance × R4 × days / divisor) over the pieces, rounded once, on exact integers. Below
/// 2^34 fen and an R4 of 2^20 the sums fit 64 bits as they are; above, each balance is split into
/// q × divisor + r, so that no product leaves 64 bits (balances below 2^50, R4 × days below 2^33).
Fen RoundedSum(const CPiece* pieces, int count, Fen divisor)
{
    bool narrow = true;
    for (int i = 0; i < count; ++i)
        narrow = narrow && pieces[i].balance < kNarrowBalance && pieces[i].r4 < kNarrowRate;
    if (narrow) [[likely]] {
        std::uint64_t sum = 0;
        for (int i = 0; i < count; ++i)
            sum += static_cast<std::uint64_t>(pieces[i].balance * pieces[i].r4 * pieces[i].days);
        return static_cast<Fen>(RoundDiv<std::uint64_t>(sum, static_cast<std::uint64_t>(divisor)));
    }
    const std::uint64_t d = static_cast<std::uint64_t>(divisor);
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t factor = static_cast<std::uint64_t>(pieces[i].r4 * pieces[i].days);
        const std::uint64_t balance = static_cast<std::uint64_t>(pieces[i].balance);
        const std::uint64_t rest = (balance % d) * factor;
        quotient += (balance / d) * factor + rest / d;
        remainder += rest % d;
    }
    quotient += remainder / d;
    remainder %= d;
    // Half up: the quotient, and one more where the remainder is at least half the divisor.
    return static_cast<Fen>(quotient + (2 * remainder >= d ? 1 : 0));
}

/// A month's interest at R4 on a balance: round(B × R4 / 12,000,000).
[[gnu::always_inline]] inline Fen MonthInterest(Fen balance, Fen r4)
{
    if (balance < kNarrowBalance && r4 < kNarrowRate) [[likely]]
        return static_cast<Fen>(RoundDiv<std::uint64_t>(static_cast<std::uint64_t>(balance * r4), kMonthDivisor));
    const CPiece piece{balance, r4, 1};
    return RoundedSum(&piece, 1, kMonthDivisor);
}

/// round(Σ balance × R4 × days / 360,000,000) over the pieces of a period counted by days.
Fen DaysInterest(const CPiece* pieces, int count)
{
    return RoundedSum(pieces, count, kDayDivisor);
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

/// Days in a month (1 to 12) of the proleptic Gregorian calendar, inlined into the period loop.
[[gnu::always_inline]] inline int MonthLength(long long year, int month)
{
    if (month != 2)
        return 30 + ((month + (month >> 3)) & 1);  // 31 in January, March, May, July, August, October, December
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
}

std::int64_t Clamp(std::int64_t day, std::int64_t first, std::int64_t last)
{
    return day < first ? first : (day > last ? last : day);
}

/// The days of the periods one after the other, from the payment calendar: period k + 1 (slot k)
/// runs from payment date k to payment date k + 1, dates as PaymentDayNumber gives them.
class CPeriodDays {
public:
    explicit CPeriodDays(const CLocalDate& firstPayDate) : m_payDay(firstPayDate.day)
    {
        // The first payment's month, a month outside 1 to 12 carried into the years.
        const long long index = static_cast<long long>(firstPayDate.month) - 1;
        const long long years = index >= 0 ? index / 12 : -((11 - index) / 12);
        m_year = firstPayDate.year + years;
        m_month = static_cast<int>(index - years * 12) + 1;
        const int length = MonthLength(m_year, m_month);
        m_rest = length - (m_payDay > length ? length : m_payDay);
    }

    /// Slots whose days are written (slot 0, which starts at the 放款日, is the caller's).
    int Filled() const { return m_filled; }

    /// Writes the days of the slots from Filled() up to `upTo` − 1.
    void Fill(std::array<int, MAX_PAYMENTS>& days, int upTo)
    {
        for (; m_filled < upTo; ++m_filled) {
            if (++m_month > 12) {
                m_month = 1;
                ++m_year;
            }
            const int length = MonthLength(m_year, m_month);
            const int dayOfMonth = m_payDay > length ? length : m_payDay;
            // The rest of the previous payment's month, then this month up to its payment day.
            days[static_cast<std::size_t>(m_filled)] = m_rest + dayOfMonth;
            m_rest = length - dayOfMonth;
        }
    }

private:
    int m_payDay;
    int m_filled = 1;
    long long m_year = 0;
    int m_month = 1;
    int m_rest = 0;  ///< days of the current payment's month after its payment day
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

/// What runs from one period into the next.
struct CSchedule {
    bool installment = true;
    Fen balance = 0;            ///< owed before the period
    int term = 0;               ///< the term as the handlings so far left it
    Fen held = -1;              ///< equal installment: the payment A; equal principal: the P of the last reset
    double rate = std::numeric_limits<double>::quiet_NaN();  ///< the rate whose R4 is r4
    Fen r4 = 0;                 ///< the R4 of the period before, then of this one
    Fen previousR4 = 0;         ///< the R4 of the period before
    std::int64_t previousDay = 0;  ///< the day number of the previous payment (the 放款日 before the first)
};

/// What one period pays.
struct CPeriod {
    Fen prepay = 0;
    Fen principal = 0;
    Fen interest = 0;
    Fen remaining = 0;
    bool byDays = false;
    int newRateDays = 0;
};

/// A period that is not a plain month at the held payment: the first, one with a booking, or one
/// whose rate differs from the period before's; `lastDay` is its payment date's day number. False
/// for a plan the fen cannot hold.
[[gnu::noinline]] bool SpecialPeriod(CPlanTable& t, const CBookingDates& dates, int k, std::int64_t lastDay,
                                     CSchedule& s, CPeriod& period)
{
    const std::int64_t firstDay = s.previousDay + 1;
    if (t.m_rate[k] != s.rate) {
        s.rate = t.m_rate[k];
        if (!(s.rate >= 0 && s.rate <= BANK_MAX_RATE))
            return false;
        s.r4 = RateUnitsOf(s.rate);
    }
    const Fen r4 = s.r4;
    const bool rateChanged = k > 0 && r4 != s.previousR4;
    // The first day at this slot's rate: a booked rate counts from its own day.
    std::int64_t rateDay = firstDay;
    if (rateChanged && t.m_rateChangedAt[k] && dates.rateFrom[k].year != 0)
        rateDay = Clamp(DayNumber(dates.rateFrom[k]), firstDay, lastDay);

    const Fen balance = s.balance;
    const double amount = t.m_prepay[k];
    const std::int32_t mode = t.m_prepayModeAt[k];
    const bool booked = mode != PREPAY_NONE || amount != 0.0;
    std::int64_t balanceDay = firstDay;  // the first day on the balance after the prepayment
    bool endsHere = false;
    if (booked) {
        if (!(amount >= 0))
            return false;
        period.prepay = amount * 100 + 0.5 >= kFenCeiling ? balance : FenOf(amount);
        if (dates.prepayDate[k].year != 0)
            balanceDay = Clamp(DayNumber(dates.prepayDate[k]), firstDay, lastDay);
        if (period.prepay >= balance) {
            // It pays off what is owed: the plan ends with this period; a shortening booking
            // records the months that were left after it.
            period.prepay = balance;
            endsHere = true;
            if (mode == PREPAY_SHORTEN_TERM)
                t.m_reduceMonthsAt[k] = s.term - (k + 1);
        }
        t.m_prepay[k] = Yuan(period.prepay);
    }
    const Fen after = balance - period.prepay;

    // Interest: a plain month, or the days of the period's pieces.
    const bool plain = k > 0 && rateDay == firstDay && balanceDay == firstDay;
    // The month's interest at the period's rate, which an equal-installment principal is found from.
    const Fen monthInterest = MonthInterest(after, r4);
    if (plain) {
        period.interest = monthInterest;
    } else {
        const std::int64_t cutA = rateDay < balanceDay ? rateDay : balanceDay;
        const std::int64_t cutB = rateDay < balanceDay ? balanceDay : rateDay;
        const std::int64_t bounds[4] = {firstDay, cutA, cutB, lastDay + 1};
        CPiece pieces[3];
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            if (bounds[i + 1] > bounds[i])
                pieces[count++] = CPiece{bounds[i] < balanceDay ? balance : after,
                                         bounds[i] < rateDay ? s.previousR4 : r4, bounds[i + 1] - bounds[i]};
        }
        period.interest = DaysInterest(pieces, count);
    }
    period.byDays = !plain;
    period.newRateDays = rateDay > firstDay ? static_cast<int>(lastDay + 1 - rateDay) : 0;

    if (!endsHere) {
        if (booked && mode == PREPAY_SHORTEN_TERM) {
            const int left = s.term - k;
            int months;
            if (t.m_reduceMonthsAt[k] != 0 && t.m_autoAdjustAt[k] == 0) {
                const std::int64_t asked = static_cast<std::int64_t>(left) - t.m_reduceMonthsAt[k];
                const int most = MAX_PAYMENTS - k;
                months = asked < 1 ? 1 : (asked > most ? most : static_cast<int>(asked));
            } else {
                months = k == 0 ? left : FewestMonths(s.installment, after, r4, left, s.held);
            }
            t.m_reduceMonthsAt[k] = left - months;
            s.term = k + months;
        }
        const int left = s.term - k;
        if (s.installment) {
            if (k == 0 || booked || rateChanged)
                s.held = Annuity(after, r4, left);
            period.principal = s.held - monthInterest;
            if (period.principal < 0)
                period.principal = 0;
        } else {
            if (k == 0 || booked)
                s.held = RoundDiv<Fen>(after, left);
            period.principal = s.held;
        }
        if (left <= 1 || period.principal >= after)
            period.principal = after;
    }
    period.remaining = after - period.principal;
    return true;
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
    t.SetResultingTerm(0);
    if (periods != nullptr)
        *periods = CBankPeriods{};
    if (termMonths <= 0)
        return termMonths;
    const int askedTerm = CPlanTable::SlotsOfTerm(termMonths);
    if (!(loanAmount >= 0 && loanAmount * 100 + 0.5 < static_cast<double>(BANK_MAX_LOAN_FEN)))
        return Refuse(t, askedTerm, periods);

    // The periods' days: the first from the 放款日, the others from the payment calendar, filled a
    // year at a time as the plan reaches them.
    std::array<int, MAX_PAYMENTS> days;
    CPeriodDays calendar(firstPayDate);
    const std::int64_t disbursedDay = IsValidDisbursedDate(disbursed, firstPayDate)
                                          ? DayNumber(disbursed)
                                          : PaymentDayNumber(firstPayDate, 0);
    days[0] = static_cast<int>(PaymentDayNumber(firstPayDate, 1) - disbursedDay);

    // What runs from one period into the next, in locals so that a plain month keeps them in
    // registers; the long way takes them in a CSchedule and gives them back.
    const bool installment = method != METHOD_EQUAL_PRINCIPAL;
    const Fen loan = FenOf(loanAmount);
    Fen balance = loan;
    int term = askedTerm;
    Fen held = -1;
    double rate = std::numeric_limits<double>::quiet_NaN();
    Fen r4 = 0;
    bool narrow = true;  // a month's interest fits 64 bits as it is
    Fen paidPrincipal = 0;
    Fen paidInterest = 0;
    Fen paidTotal = 0;
    std::int64_t previousDay = disbursedDay;

    for (int k = 0;; ++k) {
        if (k >= calendar.Filled()) [[unlikely]]
            calendar.Fill(days, k + 12 < MAX_PAYMENTS ? k + 12 : MAX_PAYMENTS);
        const int periodDays = days[static_cast<std::size_t>(k)];
        Fen principal;
        Fen interest;
        Fen remaining;
        // A booking (any handling, or an amount without one), a new rate or the first period go
        // the long way; every other period is a plain month at the held payment.
        if (k == 0 || t.m_rate[k] != rate || t.m_prepayModeAt[k] != PREPAY_NONE || t.m_prepay[k] != 0.0)
            [[unlikely]] {
            CSchedule s{installment, balance, term, held, rate, r4, r4, previousDay};
            CPeriod period;
            if (!SpecialPeriod(t, dates, k, previousDay + periodDays, s, period))
                return Refuse(t, askedTerm, periods);
            term = s.term;
            held = s.held;
            rate = s.rate;
            r4 = s.r4;
            narrow = loan < kNarrowBalance && r4 < kNarrowRate;
            principal = period.principal;
            interest = period.interest;
            remaining = period.remaining;
            paidPrincipal += period.prepay;
            paidTotal += period.prepay;
            if (periods != nullptr) {
                periods->byDays[k] = period.byDays;
                periods->newRateDays[k] = period.newRateDays;
            }
        } else {
            interest = narrow ? static_cast<Fen>(RoundDiv<std::uint64_t>(
                                    static_cast<std::uint64_t>(balance * r4), kMonthDivisor))
                              : MonthInterest(balance, r4);
            principal = installment ? held - interest : held;
            if (principal < 0) [[unlikely]]
                principal = 0;
            if (term - k <= 1 || principal >= balance)
                principal = balance;
            remaining = balance - principal;
        }

        paidPrincipal += principal;
        paidInterest += interest;
        paidTotal += principal + interest;
        const CYuanPair parts = YuanPair(principal, interest);
        const CYuanPair owed = YuanPair(principal + interest, remaining);
        const CYuanPair paid = YuanPair(paidPrincipal, paidInterest);
        const CYuanPair paidAll = YuanPair(paidTotal, 0);
        t.m_principal[k] = parts.first;
        t.m_interest[k] = parts.second;
        t.m_payment[k] = owed.first;
        t.m_remaining[k] = owed.second;
        t.m_paidPrincipal[k] = paid.first;
        t.m_paidInterest[k] = paid.second;
        t.m_paidTotal[k] = paidAll.first;
        t.m_paidPrincipal[k + 1] = paid.first;
        t.m_paidInterest[k + 1] = paid.second;
        t.m_paidTotal[k + 1] = paidAll.first;
        if (periods != nullptr)
            periods->days[k] = periodDays;

        if (remaining == 0) {
            t.SetResultingTerm(k + 1);
            return k + 1;
        }
        balance = remaining;
        previousDay += periodDays;
    }
}

int CalculateByDays(CPlanTable& table, double annualRate, int method, double loanAmount, int termMonths,
                    const CLocalDate& firstPayDate, const CBankContext& bank, CBankPeriods* periods)
{
    table.PrepareCalculation(annualRate);
    return ComputeBankSchedule(table, method, loanAmount, termMonths, firstPayDate, bank.disbursed, bank.dates,
                               periods);
}
