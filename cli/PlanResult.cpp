// Runs the submit commands and one Calculate on a fresh plan table, then sums the plan up.
#include "PlanResult.h"

#include "PaymentCalendar.h"

std::unique_ptr<CPlanResult> ComputePlan(const CPlanRequest& request)
{
    auto result = std::make_unique<CPlanResult>();
    CPlanTable& table = result->table;
    result->termMonths = request.termMonths;
    result->firstPayDate = request.firstPayDate;
    if (request.fileBookings)
        table = *request.fileBookings;
    double annualRate = request.annualRate;
    result->pricingRule = request.pricing;
    if (request.pricing.kind != EPricingKind::None) {
        result->pricing =
            PriceRates(request.pricing, request.rateTables, request.firstPayDate, request.termMonths);
        const CPricedRates& priced = result->pricing;
        if (!priced.refusal.empty()) {
            const std::string day = ComputeLastPayDate(priced.refusalDate, 1);
            throw CUsageError(priced.refusalDate.year != 0 ? day + ": " + priced.refusal : priced.refusal);
        }
        BookPricedRates(table, priced, request.termMonths);
        if (priced.hasBaseRate)
            annualRate = priced.baseRate;
    }
    for (const CPlanBooking& booking : request.bookings) {
        const int slot = SlotOfDate(booking.date, request.firstPayDate);
        if (booking.kind == CPlanBooking::EKind::Prepayment) {
            table.BookPrepayment(slot, booking.amount, booking.mode, booking.reduceMonths,
                                 booking.autoAdjust);
        } else {
            table.BookRateChange(slot, request.termMonths, booking.amount);
        }
    }
    CPlanInputs inputs;
    inputs.loanAmount = request.loanAmount;
    inputs.termMonths = request.termMonths;
    inputs.annualRate = annualRate;
    inputs.method = request.method == EPlanMethod::EqualPrincipal ? METHOD_EQUAL_PRINCIPAL
                                                                  : METHOD_EQUAL_INSTALLMENT;
    inputs.firstPayDate = request.firstPayDate;
    result->resultingTerm = table.Calculate(inputs.annualRate, inputs.method, inputs.loanAmount, inputs.termMonths);
    result->lastPayDate = ComputeLastPayDate(request.firstPayDate, result->resultingTerm);
    result->summary = SummarizePlan(table, inputs, result->resultingTerm);
    if (!table.HasFiniteFigures(result->resultingTerm) || !HasFiniteFigures(result->summary))
        throw CUsageError(PLAN_TOO_LARGE_TEXT);
    return result;
}

std::string PaymentDateText(const CPlanResult& plan, int slot)
{
    return ComputeLastPayDate(plan.firstPayDate, slot + 1);
}

CPlanRequest FundPartRequest(const CPlanRequest& request)
{
    CPlanRequest part;
    part.loanAmount = request.fund->loanAmount;
    part.termMonths = request.fund->termMonths;
    part.annualRate = request.fund->annualRate;
    part.method = request.method;
    part.firstPayDate = request.firstPayDate;
    part.bookings = request.fund->bookings;
    part.fileBookings = request.fund->fileBookings;
    part.format = request.format;
    part.pricing = request.fund->pricing;
    part.rateTables = request.rateTables;
    return part;
}

std::unique_ptr<CCombinedPlanResult> ComputeCombinedPlan(const CPlanRequest& request)
{
    auto result = std::make_unique<CCombinedPlanResult>();
    // ComputePlan computes the request's own loan: the commercial part.
    result->commercial = ComputePlan(request);
    try {
        result->fund = ComputePlan(FundPartRequest(request));
    } catch (const CUsageError& e) {
        // Its pricing refused, or its figures too large: the message names the part.
        throw CUsageError(std::string("公积金贷款: ") + e.what());
    }
    result->combined = CombinePlans(result->commercial->table, result->commercial->resultingTerm,
                                    result->fund->table, result->fund->resultingTerm, request.firstPayDate);
    return result;
}
