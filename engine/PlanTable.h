// The plan table: twelve parallel columns of payment slots, the record of which slots a rate change
// wrote, and the operations commands run on it.
#pragma once

#include <array>
#include <cstdint>

/// Payment slots 0 to 359; slot k belongs to payment k + 1.
inline constexpr int MAX_PAYMENTS = 360;
/// Slot 360 lies behind the last payment slot and only receives running totals carried on.
inline constexpr int PLAN_SLOTS = MAX_PAYMENTS + 1;

/// Handling codes of a prepayment.
inline constexpr std::int32_t PREPAY_NONE = -1;
inline constexpr std::int32_t PREPAY_SHORTEN_TERM = 0;
inline constexpr std::int32_t PREPAY_LOWER_PAYMENT = 1;

/// Repayment methods, as the form's combo box numbers them; any code but 0 computes equal
/// installments.
inline constexpr int METHOD_EQUAL_PRINCIPAL = 0;
inline constexpr int METHOD_EQUAL_INSTALLMENT = 1;

/// The refusal of a plan whose figures are not all finite.
inline constexpr char PLAN_TOO_LARGE_TEXT[] = "数额过大，无法计算";

/// The principal and interest parts of one monthly payment.
struct CMonthParts {
    double principal;
    double interest;
};
/// Equal-installment annuity step for a balance, an annual rate in percent and n ≥ 1 payments left.
CMonthParts ComputeAnnuityStep(double balance, double annualRate, int paymentsLeft);

class CPlanTable {
public:
    template <typename T>
    using Column = std::array<T, PLAN_SLOTS>;

    // Booking columns.
    Column<double> m_prepay;
    Column<std::int32_t> m_prepayModeAt;
    Column<std::int32_t> m_reduceMonthsAt;
    Column<std::int32_t> m_autoAdjustAt;
    // Rate column: annual rate in percent; 0.0 means that no rate has been set.
    Column<double> m_rate;
    // True where a rate change wrote m_rate: Calculate gives every other slot the base rate.
    Column<bool> m_rateChangedAt;
    // Result columns.
    Column<double> m_payment;
    Column<double> m_principal;
    Column<double> m_interest;
    Column<double> m_paidPrincipal;
    Column<double> m_paidInterest;
    Column<double> m_paidTotal;
    Column<double> m_remaining;

    CPlanTable() { Clear(); }

    /// Sets every column of every slot, 360 included, to its initial value: no rate change is
    /// remembered afterwards.
    void Clear();

    /// Calculate's preparation: the result columns of slots 0 to 359 become 0.0, and every rate of
    /// those slots that no rate change wrote becomes the base rate, whatever the term. So the plan
    /// is always computed at the base rate the form shows, and booked changes win from their slot on.
    void PrepareCalculation(double annualRate);

    /// True for the slots that a booking may be stored at: 1 to 360.
    static constexpr bool IsBookableSlot(int slot) { return slot > 0 && slot <= MAX_PAYMENTS; }

    /// Books a prepayment at the slot, replacing what it held; months are kept only for handling 0.
    /// Does nothing at a slot that is not bookable.
    void BookPrepayment(int slot, double amount, std::int32_t mode, std::int32_t reduceMonths,
                        std::int32_t autoAdjust);

    /// Writes the rate into slots from `slot` up to the end of the term, never past slot 359, and
    /// marks them as written by a rate change. Does nothing for a slot of 0 or less or one not
    /// below the term.
    void BookRateChange(int slot, int termMonths, double newRate);

    /// Number of slots of a term that the lists show: the term bounded to 0..MAX_PAYMENTS.
    static constexpr int SlotsOfTerm(int termMonths)
    {
        return termMonths < 0 ? 0 : (termMonths > MAX_PAYMENTS ? MAX_PAYMENTS : termMonths);
    }

    /// Equal-principal plan of the loan over the term with the bookings of the table; returns the
    /// resulting term, which the table also keeps (ResultingTerm). A term of 0 or less writes
    /// nothing and is returned; a longer term than MAX_PAYMENTS is cut to it.
    ///
    /// A prepayment above 0 never pays more than is owed: where it reaches the balance left after
    /// its month's principal, it is cut to that balance, the balance becomes 0 and the plan ends
    /// with that month (where that balance is not above 0 the prepayment is cut to 0). The booking
    /// keeps the amount actually paid; a shortening booking whose months are worked out records
    /// the months that were left after this one.
    ///
    /// Months given by hand (handling 0, months not 0, auto-adjust 0) never end a plan that still
    /// owes, nor end it before their month k: where they would leave a term of k + 1 or less (the
    /// term they ask for, before MAX_PAYMENTS bounds it: months that lengthen a term of 360 never
    /// count as ending the plan), the term becomes k + 2 while a balance is left after the month's
    /// prepayment, otherwise k + 1, and the booking records the months actually taken off. Where the month was the term's last
    /// payment or nothing is owed after it, the plan ends with it: negative months lengthen no
    /// plan that is repaid. So the resulting term is the number of computed payments, at least 1,
    /// and the last of them leaves nothing owed.
    int ComputeEqualPrincipal(double loanAmount, int termMonths);

    /// Equal-installment plan, with the same interface and term rules as ComputeEqualPrincipal.
    int ComputeEqualInstallment(double loanAmount, int termMonths);

    /// What Calculate does to the table: the preparation with the base rate, then the schedule of
    /// the method (METHOD_EQUAL_PRINCIPAL, or equal installment for any other code). Returns the
    /// resulting term.
    int Calculate(double annualRate, int repayMethod, double loanAmount, int termMonths);

    /// The term that the last schedule computation returned: the number of payments of the plan
    /// the result columns hold (0 after Clear, the preparation, or a term of 0 or less).
    int ResultingTerm() const { return m_resultingTerm; }
    /// Keeps the term of a schedule computed outside the table (the bank's schedule), which
    /// ResultingTerm then returns: 0 for a term of 0 or less, at most MAX_PAYMENTS.
    void SetResultingTerm(int resultingTerm) { m_resultingTerm = SlotsOfTerm(resultingTerm); }

    /// Rows the schedule list shows: one per payment of the plan, its resulting term (at most
    /// MAX_PAYMENTS, 0 when nothing was computed).
    int ScheduleRowCount() const;
    /// The same row count for callers that pass the term asked for: every payment is shown
    /// whatever that term, so the argument is not used.
    int ScheduleRowCount(int termMonths) const;

    /// Slots the prepayment and rate lists show: every month of the asked term and of the plan
    /// (a term lengthened by negative given months reaches past the asked one), at most
    /// MAX_PAYMENTS.
    int ListSlotCount(int termMonths) const;

    /// True when every figure of the first `resultingTerm` slots (payments, parts, running totals,
    /// remaining and prepayments) is finite; false where a loan too large for doubles overflowed.
    bool HasFiniteFigures(int resultingTerm) const;

private:
    int m_resultingTerm = 0;

    template <typename MonthParts>
    int ComputeSchedule(double loanAmount, int termMonths, MonthParts parts);
};
