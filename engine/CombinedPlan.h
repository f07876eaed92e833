// The combined plan of a 组合贷款: the commercial part and the 公积金 part summed month by month.
#pragma once

#include <string>
#include <vector>

#include "PlanTable.h"
#include "Time.h"

/// One month of the combined plan. Every amount is the commercial part's plus the 公积金 part's, in
/// that order, a part past its last payment counting as 0.
struct CCombinedRow {
    int month = 0;                   ///< 1 for the first payment
    std::string date;                ///< the payment date of this month, "YYYY-MM-DD"
    double commercialPayment = 0.0;  ///< the commercial part's 月还款额 (0 after its last payment)
    double fundPayment = 0.0;        ///< the 公积金 part's 月还款额 (0 after its last payment)
    double payment = 0.0;            ///< commercialPayment + fundPayment
    double principal = 0.0;          ///< both parts' 还款本金
    double interest = 0.0;           ///< both parts' 还款利息
    double remaining = 0.0;          ///< both parts' 剩余本金 (0 for a part that has ended)
};

/// Key figures of the combined plan.
struct CCombinedSummary {
    double paymentFirst = 0.0;    ///< the first combined row's payment
    double paymentLast = 0.0;     ///< the last combined row's payment
    double totalInterest = 0.0;   ///< commercial 已还利息 + 公积金 已还利息, each of its last payment
    double totalPaid = 0.0;       ///< commercial 已还总额 + 公积金 已还总额, each of its last payment
    double totalPrincipal = 0.0;  ///< commercial 已还本金 + 公积金 已还本金, each of its last payment
    int payments = 0;             ///< the number of combined rows
    std::string lastPayDate;      ///< the later part's last payment date, "YYYY-MM-DD"
};

struct CCombinedPlan {
    std::vector<CCombinedRow> rows;
    CCombinedSummary summary;
};

/// The combined plan of two calculated parts: `commercial` and `fund` are tables on which
/// Calculate ran and returned `commercialTerm` and `fundTerm`; both share `firstPayDate`.
/// - A part's payments are its resulting term bounded to 0..MAX_PAYMENTS (a term of 0 or less is a
///   part without payments); the plan has one row for each payment of the longer part.
/// - Row m reads slot m − 1 of each part that still pays in month m (its payment, principal,
///   interest and remaining), 0 for the other; each figure is the commercial part's plus the
///   公积金 part's. Its date is ComputeLastPayDate(firstPayDate, m).
/// - The summary's totals are each part's running totals of its last payment (the totals its own
///   summary shows), the commercial part's plus the 公积金 part's; the first and last payment are
///   read off the first and last row; the last payment date is the later part's.
/// Nothing outside slots 0 to 359 is read, whatever the terms.
CCombinedPlan CombinePlans(const CPlanTable& commercial, int commercialTerm, const CPlanTable& fund,
                           int fundTerm, const CLocalDate& firstPayDate);
