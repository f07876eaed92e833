// Runs the submit commands and one Calculate on a fresh plan table, then sums the plan up.
#include "PlanResult.h"

#include "PaymentCalendar.h"

std::unique_ptr<CPlanResult> ComputePlan(const CPlanRequest& request)
{
    auto result = std::make_unique<CPlanResult>();
    CPlanTable& table = result->table;
    result->termMonths = request.termMonths;
    result->firstPayDate = request.firstPayDate;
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
    inputs.annualRate = request.annualRate;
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
