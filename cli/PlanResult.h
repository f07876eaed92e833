// A plan worked out from a request: the bookings applied as the form submits them, then Calculate.
#pragma once

#include <memory>
#include <string>

#include "CombinedPlan.h"
#include "PlanRequest.h"
#include "PlanSummary.h"
#include "PlanTable.h"

struct CPlanResult {
    CPlanTable table;
    int termMonths = 0;     ///< the term asked for; the prepayment and rate lists show ListSlotCount(termMonths) slots
    int resultingTerm = 0;  ///< the term that the schedule computation returned
    std::string lastPayDate;
    CLocalDate firstPayDate;  ///< the calendar of every payment date
    CPlanSummary summary;     ///< the key figures, as the summary page shows them
    CPricingRule pricingRule;  ///< the request's pricing rule (kind None when none)
    CPricedRates pricing;      ///< the changes the rule booked and the base rate it priced
};

/// Starts from a copy of the request's file bookings (or a fresh table), books the rate changes of
/// the request's pricing rule (where it asks, the base rate is the priced one; a refused pricing
/// throws CUsageError with the refusal), then every prepayment and rate change of the request
/// (slot of the date counted from the first payment date; nothing stored at a slot that takes no
/// booking; a rate change reaches up to the requested term), then prepares the table with the base
/// rate, computes the plan by the request's method, dates its last payment and sums it up.
/// Throws CUsageError with PLAN_TOO_LARGE_TEXT where a figure of the plan or of its summary is
/// not finite (a loan too large for doubles).
std::unique_ptr<CPlanResult> ComputePlan(const CPlanRequest& request);

/// Date of the payment of slot k, "YYYY-MM-DD": the date ComputeLastPayDate gives for k + 1 payments.
std::string PaymentDateText(const CPlanResult& plan, int slot);

/// A 组合贷款 worked out: each part computed alone as a single loan, and their combined plan.
struct CCombinedPlanResult {
    std::unique_ptr<CPlanResult> commercial;  ///< the request's own loan and bookings
    std::unique_ptr<CPlanResult> fund;        ///< the request's 公积金 part
    CCombinedPlan combined;                   ///< the two summed month by month
};

/// The request of the 公积金 part of `request` as a single loan: its loan, term, base rate, bookings
/// (its file's first) and pricing rule, with the whole plan's method, first payment date, format
/// and rate tables. `request.fund` must be set.
CPlanRequest FundPartRequest(const CPlanRequest& request);

/// Both parts of a request with a 公积金 part, each by ComputePlan, then CombinePlans of the two
/// calculated tables with their resulting terms. `request.fund` must be set.
std::unique_ptr<CCombinedPlanResult> ComputeCombinedPlan(const CPlanRequest& request);
