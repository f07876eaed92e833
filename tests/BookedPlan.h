// A plan table booked as the submit commands book it (prepayments, then rate changes), then
// calculated as Calculate does: the fixture of the engine's figure tests.
#pragma once

#include <cstdint>
#include <vector>

#include "PlanSummary.h"
#include "PlanTable.h"

namespace test {

struct Prepay {
    int slot;
    double amount;
    std::int32_t mode;
    std::int32_t months;
    std::int32_t autoAdjust;
};

struct RateChange {
    int slot;
    double rate;
};

/// Books the prepayments and rate changes into `table`, then calculates it for `inputs`; returns
/// the resulting term.
inline int BookAndCalculate(CPlanTable& table, const CPlanInputs& inputs, const std::vector<Prepay>& prepays,
                            const std::vector<RateChange>& rateChanges)
{
    for (const Prepay& p : prepays)
        table.BookPrepayment(p.slot, p.amount, p.mode, p.months, p.autoAdjust);
    for (const RateChange& r : rateChanges)
        table.BookRateChange(r.slot, inputs.termMonths, r.rate);
    return table.Calculate(inputs.annualRate, inputs.method, inputs.loanAmount, inputs.termMonths);
}

}  // namespace test
