// The key figures of a calculated plan: what the summary page and the planner show.
#pragma once

#include <optional>
#include <memory>
#include <string>

#include "BankSchedule.h"
#include "PaymentCalendar.h"
#include "PlanTable.h"

/// What a plan was calculated from (the form's fields at Calculate).
struct CPlanInputs {
    double loanAmount = 0.0;
    int termMonths = 0;
    double annualRate = 0.0;
    int method = METHOD_EQUAL_PRINCIPAL;
    CLocalDate firstPayDate;
    /// Set for a plan counted by days (按日计息): its 放款日 and booking dates. Every plan the
    /// summary recomputes is then counted by days too.
    std::shared_ptr<const CBankContext> bank;
};

/// Totals of one plan: the last row's running totals and its number of payments.
struct CPlanTotals {
    double totalPrincipal = 0.0; ///< 已还本金 of the last payment, prepayments included
    double totalInterest = 0.0;  ///< 已还利息 of the last payment
    double totalPaid = 0.0;      ///< 已还总额 of the last payment
    int payments = 0;            ///< the resulting term
};

/// The plan with its prepayments handled the other way: its totals and its last payment.
struct COtherHandling {
    CPlanTotals totals;        ///< 总利息, 还款总额 and 还款期数 of that plan
    double paymentLast = 0.0;  ///< 末月还款: the last payment of that plan
};

struct CPlanSummary {
    int method = METHOD_EQUAL_PRINCIPAL;  ///< the method Calculate ran: 0, or 1 for any other code
    double paymentFirst = 0.0;     ///< the first month's payment
    double paymentLast = 0.0;      ///< the last month's payment
    double monthlyDecrease = 0.0;  ///< equal principal: first payment minus the second; else 0
    std::optional<double> adjustedPayment;  ///< 调整后月供 (AdjustedPayment), none without one
    CPlanTotals totals;
    std::string lastPayDate;       ///< "YYYY-MM-DD", as the form shows it
    bool hasPrepayments = false;   ///< a prepayment above 0 is booked within the plan
    double interestSaved = 0.0;    ///< interest of the plan without its prepayments, less this one's
    int monthsSaved = 0;           ///< payments of the plan without its prepayments, less this one's
    CPlanTotals otherMethod;       ///< the same loan and bookings by the other method
    COtherHandling otherHandling;  ///< the same plan with each prepayment handled the other way
};

/// The key figures of `calculated`, a table on which Calculate has just run with `inputs` and
/// returned `resultingTerm`. Works on a copy of the table: `calculated` is not changed.
/// - The payments are the resulting term; the first and last payment are those of slot 0 and of
///   slot resultingTerm − 1, the totals that slot's 已还本金, 已还利息 and 已还总额.
/// - The plan without prepayments is a copy with every prepayment booking removed (amount 0,
///   handling none, no months, no auto-adjust) and the rates kept, computed as Calculate does
///   (preparation with the base rate, then the method's schedule).
/// - The other method's plan is a copy with the bookings as Calculate left them (worked-out months
///   and cut prepayments included), computed the same way by the other method.
/// - The other handling is SummarizeOtherHandling's.
/// - The payment after the last lowering prepayment is AdjustedPayment's.
/// A resulting term of 0 or less gives no payment and totals of 0; a term above MAX_PAYMENTS reads
/// slot 359 at most. Nothing outside slots 0 to 360 is read whatever the arguments.
CPlanSummary SummarizePlan(const CPlanTable& calculated, const CPlanInputs& inputs, int resultingTerm);

/// What the plan would give with the other handling of its prepayments: a copy of `calculated` (a
/// table on which Calculate has just run with `inputs`), its bookings as that Calculate left them
/// (cut amounts and worked-out months included), with every shortening booking turned into one
/// that lowers the payment (no months, no auto-adjust) and every lowering booking into a
/// shortening one whose months are worked out (months 0, auto-adjust on), computed as Calculate
/// does. Bookings of any other handling stay as they are; `calculated` is not changed.
COtherHandling SummarizeOtherHandling(const CPlanTable& calculated, const CPlanInputs& inputs);

/// True when every figure of the summary is finite (a loan too large for doubles overflows in the
/// plans recomputed for it as in the plan itself).
bool HasFiniteFigures(const CPlanSummary& summary);
