// Fuzz target of the engine: the bytes become a sequence of Clear, Calculate, prepayment and
// rate-change operations on one plan table, and the table's invariants are checked after each;
// every Calculate also runs the bank's schedule on a copy and checks its properties.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "BankSchedule.h"
#include "CellText.h"
#include "FuzzSupport.h"
#include "PaymentCalendar.h"
#include "PlanTable.h"
#include "Time.h"

namespace {

using Table = CPlanTable;

/// Characters of UTF-8 text; -1 where it is not well-formed UTF-8.
int Utf8Length(const std::string& text)
{
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return -1;
        for (std::size_t j = 1; j < length; ++j) {
            if ((static_cast<unsigned char>(text[i + j]) & 0xC0u) != 0x80u)
                return -1;
        }
        i += length;
        ++count;
    }
    return count;
}

/// A list cell never holds more than CELL_TEXT_LEN - 1 characters, and never a cut character.
void CheckCell(const std::string& text)
{
    const int length = Utf8Length(text);
    FUZZ_CHECK(length >= 0);
    FUZZ_CHECK(length <= CELL_TEXT_LEN - 1);
}

bool SameColumn(const Table::Column<double>& a, const Table::Column<double>& b, int k)
{
    return SameBits(a[k], b[k]);
}

bool SameColumn(const Table::Column<std::int32_t>& a, const Table::Column<std::int32_t>& b, int k)
{
    return a[k] == b[k];
}

bool SameBookings(const Table& a, const Table& b, int k)
{
    return SameColumn(a.m_prepay, b.m_prepay, k) && SameColumn(a.m_prepayModeAt, b.m_prepayModeAt, k) &&
           SameColumn(a.m_reduceMonthsAt, b.m_reduceMonthsAt, k) &&
           SameColumn(a.m_autoAdjustAt, b.m_autoAdjustAt, k);
}

bool SameResults(const Table& a, const Table& b, int k)
{
    return SameColumn(a.m_payment, b.m_payment, k) && SameColumn(a.m_principal, b.m_principal, k) &&
           SameColumn(a.m_interest, b.m_interest, k) && SameColumn(a.m_paidPrincipal, b.m_paidPrincipal, k) &&
           SameColumn(a.m_paidInterest, b.m_paidInterest, k) && SameColumn(a.m_paidTotal, b.m_paidTotal, k) &&
           SameColumn(a.m_remaining, b.m_remaining, k);
}

bool SameSlot(const Table& a, const Table& b, int k)
{
    return SameBookings(a, b, k) && SameColumn(a.m_rate, b.m_rate, k) &&
           a.m_rateChangedAt[k] == b.m_rateChangedAt[k] && SameResults(a, b, k);
}

bool ResultsCleared(const Table& t, int k)
{
    return SameBits(t.m_payment[k], 0.0) && SameBits(t.m_principal[k], 0.0) && SameBits(t.m_interest[k], 0.0) &&
           SameBits(t.m_paidPrincipal[k], 0.0) && SameBits(t.m_paidInterest[k], 0.0) &&
           SameBits(t.m_paidTotal[k], 0.0) && SameBits(t.m_remaining[k], 0.0);
}

bool IsInitialSlot(const Table& t, int k)
{
    return SameBits(t.m_prepay[k], 0.0) && t.m_prepayModeAt[k] == PREPAY_NONE && t.m_reduceMonthsAt[k] == 0 &&
           t.m_autoAdjustAt[k] == 0 && SameBits(t.m_rate[k], 0.0) && !t.m_rateChangedAt[k] && ResultsCleared(t, k);
}

/// Every cell text that the three lists would show for the term fits its cell.
void CheckListTexts(const Table& t, int termMonths)
{
    const int rows = t.ScheduleRowCount();
    for (int k = 0; k < rows; ++k) {
        CheckCell(PaymentNumberText(k));
        for (double value : {t.m_principal[k], t.m_interest[k], t.m_payment[k], t.m_paidPrincipal[k],
                             t.m_paidInterest[k], t.m_paidTotal[k], t.m_remaining[k]})
            CheckCell(MoneyText(value));
        CheckCell(PrepayRemarkText(t.m_prepay[k], t.m_prepayModeAt[k]));
    }
    for (int k = 0; k < t.ListSlotCount(termMonths); ++k) {
        CheckCell(MoneyText(t.m_rate[k]));
        CheckCell(MoneyText(t.m_prepay[k]));
        CheckCell(PrepayModeText(t.m_prepayModeAt[k]));
        CheckCell(MonthsText(t.m_reduceMonthsAt[k]));
    }
}

/// Nothing ever computes a payment for slot 360: only running totals are carried into it.
void CheckSlot360(const Table& t)
{
    const int k = MAX_PAYMENTS;
    FUZZ_CHECK(SameBits(t.m_payment[k], 0.0) && SameBits(t.m_principal[k], 0.0) &&
               SameBits(t.m_interest[k], 0.0) && SameBits(t.m_remaining[k], 0.0) && SameBits(t.m_rate[k], 0.0));
}

bool InSumDomain(double value, double smallest, double largest)
{
    return value == 0.0 || (std::fabs(value) >= smallest && std::fabs(value) <= largest);
}

/// Without bookings that change the balance or the term, the principal parts of the payments
/// repay exactly the loan (up to rounding), and the running total of principal is their sum.
void CheckPrincipalSum(const Table& t, double loan, int termMonths, bool equalPrincipal)
{
    if (termMonths <= 0 || !InSumDomain(loan, 1e-200, 1e200))
        return;
    const int slots = Table::SlotsOfTerm(termMonths);
    for (int k = 0; k < slots; ++k) {
        if (t.m_prepay[k] != 0.0 || t.m_prepayModeAt[k] == PREPAY_SHORTEN_TERM)
            return;
        // Equal principal ignores the rates for the principal parts; the annuity step's principal
        // part is accurate where the monthly rate is well above the rounding of 1 + rate / 1200.
        if (!equalPrincipal && !(t.m_rate[k] >= -100.0 && t.m_rate[k] <= 1000.0 && InSumDomain(t.m_rate[k], 0.01, 1000.0)))
            return;
    }
    double sum = 0.0;
    for (int k = 0; k < slots; ++k)
        sum = sum + t.m_principal[k];
    FUZZ_CHECK(std::fabs(sum - loan) <= 1e-9 * std::fabs(loan));
    FUZZ_CHECK(t.m_paidPrincipal[slots - 1] == sum);
    FUZZ_CHECK(t.m_paidPrincipal[slots] == sum);
    FUZZ_CHECK(std::fabs(t.m_remaining[slots - 1]) <= 1e-9 * std::fabs(loan));
}

/// The fen of a stored amount, and whether the amount is exactly that many fen / 100.0.
bool WholeFen(double amount, std::int64_t& fen)
{
    if (!(std::fabs(amount) < 9e16))
        return false;
    fen = std::llround(amount * 100);
    return static_cast<double>(fen) / 100.0 == amount;
}

/// R4 of a table's rate, as the bank's schedule takes it.
std::int64_t RateUnits(double rate)
{
    return static_cast<std::int64_t>(std::floor(rate * 10000 + 0.5));
}

/// A day inside period k + 1 (after payment date k, up to payment date k + 1), chosen by `seed`,
/// or no date at all for some seeds: where a booking's date would fall.
CLocalDate DayInPeriod(const CLocalDate& first, int k, std::uint64_t seed)
{
    if (seed % 7 == 0)
        return CLocalDate{};
    const std::int64_t start = PaymentDayNumber(first, k);
    const std::int64_t days = PaymentDayNumber(first, k + 1) - start;
    return DateOfDayNumber(start + static_cast<std::int64_t>(seed % static_cast<std::uint64_t>(days > 0 ? days : 1)));
}

/// The bank's schedule of the plan `prepared` holds (bookings made, rates prepared), computed on a
/// copy with booking dates and a 放款日 drawn from `seed`, and its properties: every amount a whole
/// fen and not negative, payment = principal + interest, the balance falls by each principal and
/// prepayment to 0 at the last row and not before, the principal and prepayments repay the loan
/// to the fen, the running totals add up, the days are the dates' difference, and the payment
/// holds between resets. A plan it cannot count in fen must have a value outside its range.
void CheckBankSchedule(const Table& prepared, double loan, int term, bool equalPrincipal, const CLocalDate& first,
                       std::uint64_t seed)
{
    Table bank = prepared;
    CBookingDates dates;
    std::uint64_t draw = seed;
    for (int k = 1; k < MAX_PAYMENTS; ++k) {
        draw = draw * 6364136223846793005u + 1442695040888963407u;
        if (bank.m_prepayModeAt[k] != PREPAY_NONE || bank.m_prepay[k] != 0.0)
            dates.prepayDate[k] = DayInPeriod(first, k, draw >> 33);
        if (bank.m_rateChangedAt[k])
            dates.rateFrom[k] = DayInPeriod(first, k, draw >> 17);
    }
    const CLocalDate drawn = DateOfDayNumber(DayNumber(first) - 1 - static_cast<std::int64_t>(seed % 64));
    const CLocalDate disbursed = seed % 5 == 0 ? CLocalDate{} : drawn;
    CBankPeriods periods;
    const int resultingTerm = ComputeBankSchedule(bank, equalPrincipal ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT,
                                                  loan, term, first, disbursed, dates, &periods);
    if (term <= 0) {
        FUZZ_CHECK(resultingTerm == term && bank.ResultingTerm() == 0);
        return;
    }
    FUZZ_CHECK(resultingTerm >= 1 && resultingTerm <= MAX_PAYMENTS && bank.ResultingTerm() == resultingTerm);
    CheckSlot360(bank);
    if (!bank.HasFiniteFigures(resultingTerm)) {
        // Refused: a value the fen cannot hold is booked somewhere in the table.
        bool outside = !(loan >= 0 && loan * 100 + 0.5 < static_cast<double>(BANK_MAX_LOAN_FEN));
        for (int k = 0; k < MAX_PAYMENTS; ++k) {
            outside = outside || !(prepared.m_rate[k] >= 0 && prepared.m_rate[k] <= BANK_MAX_RATE) ||
                      ((prepared.m_prepayModeAt[k] != PREPAY_NONE || prepared.m_prepay[k] != 0.0) &&
                       !(prepared.m_prepay[k] >= 0));
        }
        FUZZ_CHECK(outside && resultingTerm == Table::SlotsOfTerm(term));
        return;
    }

    const std::int64_t loanFen = static_cast<std::int64_t>(std::floor(loan * 100 + 0.5));
    const std::int64_t startDay =
        IsValidDisbursedDate(disbursed, first) ? DayNumber(disbursed) : PaymentDayNumber(first, 0);
    std::int64_t owed = loanFen;
    std::int64_t repaid = 0;
    std::int64_t paidInterest = 0;
    std::int64_t held = -1;
    for (int k = 0; k < resultingTerm; ++k) {
        std::int64_t principal = 0, interest = 0, payment = 0, remaining = 0, prepay = 0;
        std::int64_t paidPrincipalFen = 0, paidInterestFen = 0, paidTotalFen = 0;
        FUZZ_CHECK(WholeFen(bank.m_principal[k], principal) && WholeFen(bank.m_interest[k], interest) &&
                   WholeFen(bank.m_payment[k], payment) && WholeFen(bank.m_remaining[k], remaining) &&
                   WholeFen(bank.m_prepay[k], prepay) && WholeFen(bank.m_paidPrincipal[k], paidPrincipalFen) &&
                   WholeFen(bank.m_paidInterest[k], paidInterestFen) && WholeFen(bank.m_paidTotal[k], paidTotalFen));
        FUZZ_CHECK(principal >= 0 && interest >= 0 && prepay >= 0 && remaining >= 0);
        FUZZ_CHECK(payment == principal + interest);
        FUZZ_CHECK(remaining == owed - prepay - principal);
        FUZZ_CHECK(k + 1 == resultingTerm ? remaining == 0 : remaining > 0);
        repaid += principal + prepay;
        paidInterest += interest;
        FUZZ_CHECK(paidPrincipalFen == repaid && paidInterestFen == paidInterest &&
                   paidTotalFen == repaid + paidInterest);
        const std::int64_t from = k == 0 ? startDay : PaymentDayNumber(first, k);
        FUZZ_CHECK(periods.days[k] == PaymentDayNumber(first, k + 1) - from);
        FUZZ_CHECK(periods.newRateDays[k] >= 0 && periods.newRateDays[k] <= periods.days[k]);
        // The payment holds between resets: the first period, a booking, and for equal installments
        // a rate that differs from the period before's.
        const bool booked = prepared.m_prepayModeAt[k] != PREPAY_NONE || prepared.m_prepay[k] != 0.0;
        const std::int64_t r4 = RateUnits(bank.m_rate[k]);
        const bool reset = k == 0 || booked || (!equalPrincipal && r4 != RateUnits(bank.m_rate[k - 1]));
        std::int64_t kept = principal;
        if (!equalPrincipal) {
            const std::int64_t base = owed - prepay;
            // round(base × R4 / 12,000,000) without leaving 64 bits.
            const std::int64_t q = base / 12000000, r = base % 12000000;
            const std::int64_t rest = r * r4;
            const std::int64_t rounded = q * r4 + rest / 12000000 + (2 * (rest % 12000000) >= 12000000 ? 1 : 0);
            kept = principal == 0 ? -1 : principal + rounded;  // a principal of 0 was held at 0
        }
        if (!reset && k + 1 < resultingTerm && kept >= 0 && held >= 0)
            FUZZ_CHECK(kept == held);
        if (reset || k + 1 < resultingTerm)
            held = kept;
        owed = remaining;
    }
    FUZZ_CHECK(owed == 0 && repaid == loanFen);
    std::int64_t carried = 0;
    FUZZ_CHECK(WholeFen(bank.m_paidPrincipal[resultingTerm], carried) && carried == loanFen);
    for (int k = resultingTerm; k < PLAN_SLOTS; ++k)
        FUZZ_CHECK(periods.days[k] == 0 && !periods.byDays[k] && periods.newRateDays[k] == 0);
}

/// Returns the term asked for.
int Calculate(Table& t, CFuzzBytes& in)
{
    const double loan = in.Double();
    const int term = in.Int32();
    const double rate = in.Double();
    const bool equalPrincipal = in.Byte() % 2 == 0;
    const CTime firstPayDate(in.Raw<std::int64_t>());
    const CTime prepayDate(in.Raw<std::int64_t>());

    const Table before = t;
    t.PrepareCalculation(rate);
    CLocalDate first;
    firstPayDate.GetLocalDate(first);
    CheckBankSchedule(t, loan, term, equalPrincipal, first, static_cast<std::uint64_t>(prepayDate.GetTime()));
    const int resultingTerm = equalPrincipal ? t.ComputeEqualPrincipal(loan, term) : t.ComputeEqualInstallment(loan, term);
    // What Calculate does with the result: the last payment date and the months at the form's date.
    const std::string lastPayDate = ComputeLastPayDate(firstPayDate, resultingTerm);
    FUZZ_CHECK(!lastPayDate.empty() && lastPayDate.size() < 48);
    const int slot = SlotOfDate(prepayDate, firstPayDate);
    const std::int32_t formMonths = Table::IsBookableSlot(slot) ? t.m_reduceMonthsAt[slot] : 0;
    (void)formMonths;

    FUZZ_CHECK(resultingTerm <= MAX_PAYMENTS);
    if (term <= 0)
        FUZZ_CHECK(resultingTerm == term);
    const int slots = Table::SlotsOfTerm(term);
    // Only a booking that shortens (or, with negative months, lengthens) the term moves its end,
    // or a prepayment that pays off what is owed.
    bool termMoves = false;
    for (int k = 0; k < MAX_PAYMENTS; ++k)
        termMoves = termMoves || t.m_prepayModeAt[k] == PREPAY_SHORTEN_TERM || before.m_prepay[k] > 0;
    if (!termMoves && term > 0)
        FUZZ_CHECK(resultingTerm == slots);

    for (int k = 0; k < PLAN_SLOTS; ++k) {
        // Bookings stay; only a search may write its months, at a booking that shortens the term,
        // and a prepayment above what is owed is cut to it, never below 0.
        if (!SameColumn(t.m_prepay, before.m_prepay, k))
            FUZZ_CHECK(k < MAX_PAYMENTS && before.m_prepay[k] > 0 && t.m_prepay[k] >= 0 &&
                       t.m_prepay[k] <= before.m_prepay[k]);
        FUZZ_CHECK(SameColumn(t.m_prepayModeAt, before.m_prepayModeAt, k));
        FUZZ_CHECK(SameColumn(t.m_autoAdjustAt, before.m_autoAdjustAt, k));
        if (t.m_reduceMonthsAt[k] != before.m_reduceMonthsAt[k])
            FUZZ_CHECK(k < MAX_PAYMENTS && t.m_prepayModeAt[k] == PREPAY_SHORTEN_TERM);
        // Rates: the base rate fills every payment slot that no rate change wrote, whatever the term.
        FUZZ_CHECK(t.m_rateChangedAt[k] == before.m_rateChangedAt[k]);
        if (k < MAX_PAYMENTS && !before.m_rateChangedAt[k])
            FUZZ_CHECK(SameBits(t.m_rate[k], rate));
        else
            FUZZ_CHECK(SameColumn(t.m_rate, before.m_rate, k));
        // Nothing is computed past the term: the slot just behind it holds at most carried totals.
        if (!termMoves && k > slots && k < MAX_PAYMENTS)
            FUZZ_CHECK(ResultsCleared(t, k));
        if (!termMoves && k == slots && k < MAX_PAYMENTS)
            FUZZ_CHECK(SameBits(t.m_payment[k], 0.0) && SameBits(t.m_principal[k], 0.0) &&
                       SameBits(t.m_interest[k], 0.0) && SameBits(t.m_remaining[k], 0.0));
    }
    CheckSlot360(t);

    // A plan of a term of at least 1 has at least one payment, and the list shows each of them.
    if (term > 0)
        FUZZ_CHECK(resultingTerm >= 1 && t.ScheduleRowCount() == resultingTerm);
    else
        FUZZ_CHECK(t.ScheduleRowCount() == 0);
    CheckPrincipalSum(t, loan, term, equalPrincipal);
    return term;
}

void BookPrepayment(Table& t, CFuzzBytes& in)
{
    const int slot = in.Int32();
    const double amount = in.Double();
    const std::int32_t mode = in.Byte() % 4 == 0 ? in.Int32() : static_cast<std::int32_t>(in.Byte() % 3) - 1;
    const std::int32_t months = in.Int32();
    const std::int32_t autoAdjust = in.Byte() % 4 == 0 ? in.Int32() : in.Byte() % 2;

    const Table before = t;
    t.BookPrepayment(slot, amount, mode, months, autoAdjust);
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        if (k == slot && Table::IsBookableSlot(slot)) {
            FUZZ_CHECK(SameBits(t.m_prepay[k], amount) && t.m_prepayModeAt[k] == mode &&
                       t.m_reduceMonthsAt[k] == (mode == PREPAY_SHORTEN_TERM ? months : 0) &&
                       t.m_autoAdjustAt[k] == autoAdjust);
            FUZZ_CHECK(SameColumn(t.m_rate, before.m_rate, k) && SameResults(t, before, k));
        } else {
            FUZZ_CHECK(SameSlot(t, before, k));
        }
    }
}

void BookRateChange(Table& t, CFuzzBytes& in)
{
    const int slot = in.Int32();
    const int term = in.Int32();
    const double rate = in.Double();

    const Table before = t;
    t.BookRateChange(slot, term, rate);
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        FUZZ_CHECK(SameBookings(t, before, k) && SameResults(t, before, k));
        const bool covered = slot > 0 && k >= slot && k < term && k < MAX_PAYMENTS;
        FUZZ_CHECK(SameBits(t.m_rate[k], covered ? rate : before.m_rate[k]));
        FUZZ_CHECK(t.m_rateChangedAt[k] == (covered || before.m_rateChangedAt[k]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzBytes in(data, size);
    Table table;
    int lastTerm = 0;
    // At most 64 operations an input, so that one input stays fast.
    for (int op = 0; op < 64 && !in.Empty(); ++op) {
        switch (in.Byte() % 4) {
        case 0:
            table.Clear();
            for (int k = 0; k < PLAN_SLOTS; ++k)
                FUZZ_CHECK(IsInitialSlot(table, k));
            break;
        case 1:
            lastTerm = Calculate(table, in);
            break;
        case 2:
            BookPrepayment(table, in);
            break;
        default:
            BookRateChange(table, in);
            break;
        }
        CheckSlot360(table);
    }
    // The lists as the last Calculate's term shows them (formatting every cell is the slow part).
    CheckListTexts(table, lastTerm);
    return 0;
}
