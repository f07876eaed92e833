// The bank's schedule (按日计息): interest counted by days where a period is not a plain month, the
// payment held until something resets it, and every amount in whole fen.
#pragma once

#include <array>
#include <string>

#include "PlanTable.h"
#include "Time.h"

/// The day each booking of the table counts from, per slot (a year of 0: no date known).
struct CBookingDates {
    std::array<CLocalDate, PLAN_SLOTS> prepayDate{};  ///< date of the prepayment booked at the slot
    std::array<CLocalDate, PLAN_SLOTS> rateFrom{};    ///< date of the rate booking (利率调整 date, or a repricing/加点 day) that set the slot's rate
};

/// What a plan counted by days needs beyond its table: the 放款日 and the dates of its bookings.
struct CBankContext {
    CLocalDate disbursed;
    CBookingDates dates;
};

/// How the bank schedule counted each period (slot k = period k + 1).
struct CBankPeriods {
    std::array<int, PLAN_SLOTS> days{};         ///< the period's days (after D(k) up to D(k+1) included; D(0) = 放款日)
    std::array<int, PLAN_SLOTS> newRateDays{};  ///< days at a new rate inside a period split by a rate change's day, else 0
    std::array<bool, PLAN_SLOTS> byDays{};      ///< the period's interest was counted by days (not a plain month)
};

/// The largest loan the bank schedule counts, in fen (2^50 fen, about 11 trillion 元).
inline constexpr long long BANK_MAX_LOAN_FEN = 1LL << 50;
/// The largest annual rate the bank schedule counts, in percent.
inline constexpr double BANK_MAX_RATE = 10000.0;

/// The remark of a period counted by days: "按31天计息", or "按31天计息，其中20天按新利率"; empty for a
/// plain month and for a slot outside 0..MAX_PAYMENTS.
std::string BankPeriodRemark(const CBankPeriods& periods, int slot);

/// The bank's schedule (按日计息) of a table whose bookings are made and whose rates were prepared
/// (PrepareCalculation with the base rate), written into the table's result columns as the formula
/// schedules write theirs: every amount a whole number of fen, stored as fen / 100.0; running totals
/// summed in fen and carried into the slot after the last payment. Returns the resulting term, which
/// the table also keeps (ResultingTerm); a term of 0 or less writes nothing and is returned, a longer
/// one than MAX_PAYMENTS is cut to it. `method` is METHOD_EQUAL_PRINCIPAL, or equal installment for
/// any other code.
///
/// - Money is whole fen: the loan and each prepayment are floor(x × 100 + 0.5) fen, a rate R percent
///   is R4 = floor(R × 10000 + 0.5) ten-thousandths of a percent, and every rounding is half up on
///   exact integers.
/// - Period k + 1 (slot k) holds the days after payment date k (the 放款日 for k = 0) up to payment
///   date k + 1 (PaymentDayNumber). A plain period (not the first, one rate and one balance on every
///   day) pays round(B × R4 / 12,000,000) on the balance B after a prepayment counted from its first
///   day; any other period pays round(Σ balance × R4 × days / 360,000,000) over its pieces. A slot's
///   rate that differs from the slot before counts from `dates.rateFrom` where a rate change wrote it
///   (m_rateChangedAt) and that date lies after the period's first day, else for the whole period.
/// - Equal installment holds the payment A = floor(x × 100 + 0.5), x = ((B / 100.0) × r) × q / (q − 1),
///   r = R4 / 12000000.0, q = pow(1 + r, m) (round(B / m) at a rate of 0), reset at the first
///   period, at a rate differing from the period before and at a prepayment; the principal is
///   A − round(B × R4 / 12,000,000). Equal principal holds P = round(B / m), reset at the first
///   period and at a prepayment. m is the months left, this one included. The last period, and
///   any where the principal reaches the balance, repays the balance: the plan ends owing 0.
/// - A booking at slot k (any handling, or an amount other than 0; an amount of 0 counts too) is
///   paid on `dates.prepayDate[k]` inside period k + 1 (a date not after the period's first day, or
///   none, counts for the whole period). An amount not below the balance is cut to it and the plan ends with the period
///   (principal 0, the period's interest paid). Otherwise 减少月还款额 (and any handling but 0) resets
///   over the same months; 缩短还款期 with months given (m_reduceMonthsAt not 0, m_autoAdjustAt 0)
///   resets over m − months, at least 1 and at most the months up to payment 360; 缩短还款期
///   worked out resets over the fewest months whose reset payment is not above the one in force
///   before (equal installment: the held A; equal principal: the P of the last reset), m where none
///   is. m_reduceMonthsAt of a shortening booking records the months taken off (for a cut one,
///   the months that were left after its period), and m_prepay of each booking the plan reaches
///   the fen actually paid.
/// - A 放款日 that IsValidDisbursedDate refuses is taken as DefaultDisbursedDate.
/// - A plan the schedule cannot count in fen (a loan below 0, above BANK_MAX_LOAN_FEN or not
///   finite; a rate the plan reaches below 0, above BANK_MAX_RATE or not a number; a prepayment the
///   plan reaches below 0 or not a number) writes not-a-number into every result column of the
///   asked term's slots and returns that term, so that HasFiniteFigures refuses it.
///
/// `periods`, where given, receives each period's days and how they were counted (zeros past the
/// plan).
int ComputeBankSchedule(CPlanTable& table, int method, double loanAmount, int termMonths,
                        const CLocalDate& firstPayDate, const CLocalDate& disbursed,
                        const CBookingDates& dates, CBankPeriods* periods = nullptr);

/// 放款日 must lie 1 to 62 days before the first payment date; both must be dates of the calendar.
bool IsValidDisbursedDate(const CLocalDate& disbursed, const CLocalDate& firstPayDate);
inline constexpr char DISBURSED_REFUSAL_TEXT[] = "放款日须在首个还款日之前两个月内";

/// The default 放款日: one month before the first payment date, the day cut to the month's end.
CLocalDate DefaultDisbursedDate(const CLocalDate& firstPayDate);

/// What Calculate does to a table counted by days: the preparation with the base rate (every slot
/// no rate change wrote takes it), then the bank's schedule of the method. Returns the resulting term.
int CalculateByDays(CPlanTable& table, double annualRate, int method, double loanAmount, int termMonths,
                    const CLocalDate& firstPayDate, const CBankContext& bank, CBankPeriods* periods = nullptr);
