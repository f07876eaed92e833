// The 方案 file's cost on a plan with 360 bookings (a prepayment at every slot from 1 to 300 and 60
// rate changes of one month each): writing it, reading it, and reading it then calculating, beside
// a Calculate of the same plan, the anchor for opening a file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "PlanTable.h"
#include "Scenario.h"

namespace {

std::unique_ptr<CScenario> PlanWith360Bookings()
{
    auto scenario = std::make_unique<CScenario>();
    scenario->method = METHOD_EQUAL_INSTALLMENT;
    scenario->firstPayDate = {2025, 1, 15};
    CPartFields& f = scenario->commercial.fields;
    f = {1000000.0, MAX_PAYMENTS, 4.9, 1000.0, {2026, 3, 1}, PREPAY_SHORTEN_TERM, 1, 0, {2027, 1, 1}, 4.2};
    CPlanTable& t = scenario->commercial.bookings;
    for (int k = 1; k <= 300; ++k)
        t.BookPrepayment(k, 1000.0 + k / 7.0, k % 2 == 0 ? PREPAY_SHORTEN_TERM : PREPAY_LOWER_PAYMENT, 0, 1);
    // One slot each: every change but the last is overwritten from the next slot on.
    for (int k = 300; k < 360; ++k)
        t.BookRateChange(k, MAX_PAYMENTS, 3.0 + k / 100.0);
    t.Calculate(f.annualRate, scenario->method, f.loanAmount, f.termMonths);
    return scenario;
}

void BM_WriteScenario(benchmark::State& state)
{
    const auto scenario = PlanWith360Bookings();
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteScenario(*scenario));
}
BENCHMARK(BM_WriteScenario)->Unit(benchmark::kMicrosecond);

void BM_ReadScenario(benchmark::State& state)
{
    const std::string text = WriteScenario(*PlanWith360Bookings());
    auto read = std::make_unique<CScenario>();
    std::string fault;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadScenario(text, *read, fault));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadScenario)->Unit(benchmark::kMicrosecond);

/// What opening does without the window: read the file, then Calculate its plan.
void BM_ReadScenarioThenCalculate(benchmark::State& state)
{
    const std::string text = WriteScenario(*PlanWith360Bookings());
    auto read = std::make_unique<CScenario>();
    std::string fault;
    for (auto _ : state) {
        ReadScenario(text, *read, fault);
        const CPartFields& f = read->commercial.fields;
        benchmark::DoNotOptimize(read->commercial.bookings.Calculate(f.annualRate, read->method, f.loanAmount, f.termMonths));
    }
}
BENCHMARK(BM_ReadScenarioThenCalculate)->Unit(benchmark::kMicrosecond);

/// The anchor: Calculate of the same plan on a table that already holds its bookings.
void BM_CalculateSamePlan(benchmark::State& state)
{
    const auto scenario = PlanWith360Bookings();
    auto table = std::make_unique<CPlanTable>(scenario->commercial.bookings);
    const CPartFields& f = scenario->commercial.fields;
    for (auto _ : state)
        benchmark::DoNotOptimize(table->Calculate(f.annualRate, scenario->method, f.loanAmount, f.termMonths));
}
BENCHMARK(BM_CalculateSamePlan)->Unit(benchmark::kMicrosecond);

}  // namespace
