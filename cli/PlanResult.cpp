// Runs the submit commands and one Calculate on a fresh plan table.
#include "PlanResult.h"

#include "PaymentCalendar.h"

std::unique_ptr<CPlanResult> ComputePlan(const CPlanRequest& request)
{
    auto result = std::make_unique<CPlanResult>();
    CPlanTable& table = result->table;
    result->termMonths = request.termMonths;
    for (const CPlanBooking& booking : request.bookings) {
        const int slot = SlotOfDate(booking.date, request.firstPayDate);
        if (booking.kind == CPlanBooking::EKind::Prepayment) {
            table.BookPrepayment(slot, booking.amount, booking.mode, booking.reduceMonths,
                                 booking.autoAdjust);
        } else {
            table.BookRateChange(slot, request.termMonths, booking.amount);
        }
    }
    table.PrepareCalculation(request.annualRate);
    result->resultingTerm = request.method == EPlanMethod::EqualPrincipal
                                ? table.ComputeEqualPrincipal(request.loanAmount, request.termMonths)
                                : table.ComputeEqualInstallment(request.loanAmount, request.termMonths);
    result->lastPayDate = ComputeLastPayDate(request.firstPayDate, result->resultingTerm);
    return result;
}
