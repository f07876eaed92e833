// The key figures of a calculated plan: what the summary page and the planner show.
#pragma once

#include <string>

#include "PaymentCalendar.h"
#include "PlanTable.h"

/// Repayment methods, as the form's combo box numbers them.
inline constexpr int METHOD_EQUAL_PRINCIPAL = 0;
inline constexpr int METHOD_EQUAL_INSTALLMENT = 1;

/// What a plan was calculated from (the form's fields at Calculate).
struct CPlanInputs {
    double loanAmount = 0.0;
    int termMonths = 0;
    double annualRate = 0.0;
    int method = METHOD_EQUAL_PRINCIPAL;
    CLocalDate firstPayDate;
};

/// Totals of one plan: the last row's running totals and its number of payments.
struct CPlanTotals {
    double totalInterest = 0.0;  ///< 已还利息 of the last payment
    double totalPaid = 0.0;      ///< 已还总额 of the last payment
    int payments = 0;            ///< the resulting term
};

struct CPlanSummary {
    int method = METHOD_EQUAL_PRINCIPAL;
    double paymentFirst = 0.0;     ///< the first month's payment
    double paymentLast = 0.0;      ///< the last month's payment
    double monthlyDecrease = 0.0;  ///< equal principal: first payment minus the second; else 0
    CPlanTotals totals;
    std::string lastPayDate;       ///< "YYYY-MM-DD", as the form shows it
    bool hasPrepayments = false;   ///< a prepayment above 0 is booked within the plan
    double interestSaved = 0.0;    ///< interest of the plan without its prepayments, less this one's
    int monthsSaved = 0;           ///< payments of the plan without its prepayments, less this one's
    CPlanTotals otherMethod;       ///< the same loan and bookings by the other method
};

/// The key figures of `calculated`, a table on which Calculate has just run with `inputs` and
/// returned `resultingTerm`. Works on copies of the table: `calculated` is not changed. The plan
/// without prepayments keeps the rate changes; the other method's plan keeps every booking.
CPlanSummary SummarizePlan(const CPlanTable& calculated, const CPlanInputs& inputs, int resultingTerm);
