// Runs the submit commands and one Calculate on a fresh plan table, then sums the plan up.
#include "PlanResult.h"

#include "PaymentCalendar.h"

std::unique_ptr<CPlanResult> ComputePlan(const CPlanRequest& request)
{
    auto result = std::make_unique<CPlanResult>();
    CPlanTable& table = result->table;
    result->termMonths = request.termMonths;
    result->firstPayDate = request.firstPayDate;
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
    return result;
}

std::string PaymentDateText(const CPlanResult& plan, int slot)
{
    return ComputeLastPayDate(plan.firstPayDate, slot + 1);
}
