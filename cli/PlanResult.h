// A plan worked out from a request: the plan model built from the options, then 计算.
#pragma once

#include <memory>
#include <string>

#include "CombinedPlan.h"
#include "PlanRequest.h"
#include "PlanModel.h"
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
    bool byDays = false;       ///< counted by days (按日计息)
    CBankPeriods periods;      ///< how each period was counted, when counted by days
    CLocalDate disbursed;      ///< 放款日, when counted by days
    double monthlyInterest = 0.0;  ///< the formula's total interest of the plan, when counted by days
};

/// The plan a request describes: its parts as a 方案 file holds them (or as a fresh form holds them:
/// no prepayment and no rate change typed, both dates the first payment date), their loan, term,
/// base rate, method and first payment date replaced by the request's, the request's pricing rule
/// where it gives one (a base rate given on the command line is never priced), and the request's
/// bookings submitted after the file's, in the order given, as the form's "提交" submits them.
CScenario PlanOfRequest(const CPlanRequest& request);

/// The plan model of a request, calculated: its plan as PlanOfRequest gives it, and 计算 on the
/// request's rate tables. Throws CUsageError with the refusal where the plan cannot be calculated
/// (a refused pricing, figures too large for doubles); a refusal of the 公积金 part names it.
CPlanModel CalculateRequest(const CPlanRequest& request);

/// The single loan of a request (its 公积金 part, if any, left out), calculated as above.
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

/// The parts of a calculated 组合贷款 model and their combined plan.
std::unique_ptr<CCombinedPlanResult> CombinedResultOf(const CPlanModel& model);

/// A request with a 公积金 part, calculated by CalculateRequest. `request.fund` must be set.
std::unique_ptr<CCombinedPlanResult> ComputeCombinedPlan(const CPlanRequest& request);

/// What the lists show of one calculated part.
std::unique_ptr<CPlanResult> PartResultOf(const CPlanModel& model, int part);
