// The planner's plan: the plan model built from the options, as the window builds it from the form.
#include "PlanResult.h"

#include "PaymentCalendar.h"
#include "Scenario.h"

namespace {

/// A part as the file holds it, or as a fresh form holds it, with the options' values over it.
void StartPart(CScenarioPart& part, const std::shared_ptr<const CScenarioPart>& file, const CLocalDate& firstPayDate,
               double loanAmount, std::int32_t termMonths, double annualRate, bool annualRateGiven,
               const CPricingRule& pricing)
{
    // With a file part, every field and the pricing rule come from the file, and the loan, term
    // and rate are overwritten just below. Without one, a default part has both its prepayment
    // date and its rate change date set to the first payment date.
    if (file) {
        part = *file;
    } else {
        part = CScenarioPart();
        part.fields.prepayDate = firstPayDate;
        part.fields.rateChangeDate = firstPayDate;
    }
    // The request's loan, term and base rate always win, even over a part copied from a file.
    part.fields.loanAmount = loanAmount;
    part.fields.termMonths = termMonths;
    part.fields.annualRate = annualRate;
    // A rule given on the command line becomes the part's, as pricing in the window makes it.
    if (pricing.kind != EPricingKind::None)
        part.pricing = pricing;
    // A base rate typed is never replaced by a priced one.
    if (annualRateGiven)
        part.pricing.priceBaseRate = false;
}

// Each booking goes to the model in the order listed, after any bookings the part already holds.
// Any kind other than Prepayment is submitted as a rate change, with the booking's amount passed
// as the new rate.
void Submit(CPlanModel& model, int part, const std::vector<CPlanBooking>& bookings)
{
    for (const CPlanBooking& booking : bookings) {
        if (booking.kind == CPlanBooking::EKind::Prepayment) {
            model.SubmitPrepayment(part, CPrepaymentBooking{booking.date, booking.amount, booking.mode,
                                                            booking.reduceMonths, booking.autoAdjust});
        } else {
            model.SubmitRateChange(part, CRateBooking{booking.date, booking.amount});
        }
    }
}

}  // namespace

// Nothing is calculated here: the model only gathers the submitted bookings into the plan, so any
// refusal surfaces later, in CalculateRequest.
CScenario PlanOfRequest(const CPlanRequest& request)
{
    CPlanModel model;
    CScenario plan;
    // Any method other than EqualPrincipal becomes equal installment.
    plan.method = request.method == EPlanMethod::EqualPrincipal ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
    plan.firstPayDate = request.firstPayDate;
    plan.interest = request.interest;
    StartPart(plan.commercial, request.filePart, request.firstPayDate, request.loanAmount, request.termMonths,
              request.annualRate, request.annualRateGiven, request.pricing);
    // The plan is marked combined, and its fund part filled, only when the request has a fund
    // part.
    if (request.fund) {
        const CPlanFundPart& fund = *request.fund;
        plan.combined = true;
        StartPart(plan.fund, fund.filePart, request.firstPayDate, fund.loanAmount, fund.termMonths, fund.annualRate,
                  fund.annualRateGiven, fund.pricing);
    }
    // The plan must be set before the bookings are submitted, since they are added to it; the
    // commercial part's bookings go in before the fund's.
    model.SetPlan(plan);
    Submit(model, PART_COMMERCIAL, request.bookings);
    if (request.fund)
        Submit(model, PART_FUND, request.fund->bookings);
    return model.Plan();
}

CPlanModel CalculateRequest(const CPlanRequest& request)
{
    CPlanModel model;
    model.SetPlan(PlanOfRequest(request));
    // Calculate gives a refusal only when the plan cannot be calculated. Example: a fund refusal
    // with message "M" is thrown as "公积金贷款: M", while a commercial refusal keeps its bare message.
    if (const auto refusal = model.Calculate(request.rateTables)) {
        // The 公积金 part's refusal names the part.
        throw CUsageError(refusal->part == PART_FUND ? "公积金贷款: " + refusal->message : refusal->message);
    }
    return model;
}

// The model must already be calculated, because this reads Calculation().parts[part]; only the
// lists' figures are copied into the result.
std::unique_ptr<CPlanResult> PartResultOf(const CPlanModel& model, int part)
{
    const CPartResult& calculated = model.Calculation().parts[part];
    auto result = std::make_unique<CPlanResult>();
    result->table = calculated.table;
    result->termMonths = calculated.inputs.termMonths;
    result->resultingTerm = calculated.resultingTerm;
    result->lastPayDate = calculated.lastPayDate;
    result->firstPayDate = calculated.inputs.firstPayDate;
    result->summary = calculated.summary;
    result->pricingRule = calculated.pricingRule;
    result->pricing = calculated.pricing;
    result->byDays = calculated.byDays;
    result->periods = calculated.periods;
    result->monthlyInterest = calculated.monthlyInterest;
    // The disbursement date is filled only for a plan counted by days; otherwise it keeps its
    // default.
    if (calculated.byDays)
        result->disbursed = DisbursedDateOf(model.Plan().interest, model.Plan().firstPayDate);
    return result;
}

std::unique_ptr<CPlanResult> ComputePlan(const CPlanRequest& request)
{
    // The copy drops the fund part, so the commercial loan is calculated alone rather than as part
    // of a combined plan.
    CPlanRequest single = request;
    single.fund.reset();
    return PartResultOf(CalculateRequest(single), PART_COMMERCIAL);
}

// Slots count from zero: slot 0 asks ComputeLastPayDate for a count of 1, and slot 11 for 12.
std::string PaymentDateText(const CPlanResult& plan, int slot)
{
    return ComputeLastPayDate(plan.firstPayDate, slot + 1);
}

// The request is default-constructed and its fund is never set, so the result describes a single
// loan. It dereferences request.fund, so the caller must set it.
CPlanRequest FundPartRequest(const CPlanRequest& request)
{
    CPlanRequest part;
    part.loanAmount = request.fund->loanAmount;
    part.termMonths = request.fund->termMonths;
    part.annualRate = request.fund->annualRate;
    part.annualRateGiven = request.fund->annualRateGiven;
    part.method = request.method;
    part.firstPayDate = request.firstPayDate;
    part.interest = request.interest;
    part.bookings = request.fund->bookings;
    part.filePart = request.fund->filePart;
    part.format = request.format;
    part.pricing = request.fund->pricing;
    part.rateTables = request.rateTables;
    return part;
}

// Both parts are read, so the model must have been calculated with a fund part.
std::unique_ptr<CCombinedPlanResult> CombinedResultOf(const CPlanModel& model)
{
    auto result = std::make_unique<CCombinedPlanResult>();
    result->commercial = PartResultOf(model, PART_COMMERCIAL);
    result->fund = PartResultOf(model, PART_FUND);
    result->combined = model.Calculation().combinedPlan;
    return result;
}

std::unique_ptr<CCombinedPlanResult> ComputeCombinedPlan(const CPlanRequest& request)
{
    // Unlike ComputePlan, this keeps the fund part, so both parts are calculated together in one
    // model.
    return CombinedResultOf(CalculateRequest(request));
}
