// A plan worked out from a request: the bookings applied as the form submits them, then Calculate.
#pragma once

#include <memory>
#include <string>

#include "PlanRequest.h"
#include "PlanSummary.h"
#include "PlanTable.h"

struct CPlanResult {
    CPlanTable table;
    int termMonths = 0;     ///< the term asked for; the lists show SlotsOfTerm(termMonths) slots
    int resultingTerm = 0;  ///< the term that the schedule computation returned
    std::string lastPayDate;
    CLocalDate firstPayDate;  ///< the calendar of every payment date
    CPlanSummary summary;     ///< the key figures, as the summary page shows them
    CPricingRule pricingRule;  ///< the request's pricing rule (kind None when none)
    CPricedRates pricing;      ///< the changes the rule booked and the base rate it priced
};

/// Books the rate changes of the request's pricing rule first (where it asks, the base rate is the
/// priced one; a refused pricing throws CUsageError with the refusal), then every prepayment and
/// rate change of the request into a fresh table in the order given
/// (slot of the date counted from the first payment date; nothing stored at a slot that takes no
/// booking; a rate change reaches up to the requested term), then prepares the table with the base
/// rate, computes the plan by the request's method, dates its last payment and sums it up.
std::unique_ptr<CPlanResult> ComputePlan(const CPlanRequest& request);

/// Date of the payment of slot k, "YYYY-MM-DD": the date ComputeLastPayDate gives for k + 1 payments.
std::string PaymentDateText(const CPlanResult& plan, int slot);
