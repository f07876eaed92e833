// The planner's output formats on a full 360-month plan, and the JSON against the flat reference
// writer that gives the same bytes.
#include <benchmark/benchmark.h>

#include <memory>

#include "PlanJsonReference.h"
#include "PlanReport.h"
#include "PlanRequest.h"
#include "PlanResult.h"

namespace {

/// 1,000,000 over 360 months at 4.9 % with a prepayment of each handling and a rate change.
std::unique_ptr<CPlanResult> FullPlan()
{
    // The bookings go through the same text parsers that take "date:amount:handling" and
    // "date:rate", so the plan holds a lowered payment, a rate change and an auto-shortened term.
    CPlanRequest request;
    request.loanAmount = 1000000;
    request.termMonths = 360;
    request.annualRate = 4.9;
    request.method = EPlanMethod::EqualInstallment;
    request.firstPayDate = CLocalDate{2024, 3, 15};
    request.bookings.push_back(ParsePrepayBooking("2026-03-15:50000:reduce"));
    request.bookings.push_back(ParseRateChangeBooking("2027-01-15:4.2"));
    request.bookings.push_back(ParsePrepayBooking("2029-06-20:80000:shorten:auto"));
    return ComputePlan(request);
}

void BM_PlanJson(benchmark::State& state)
{
    const auto plan = FullPlan();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatPlanJson(*plan));
    // Bytes per second come from the output length times the iterations. The length is taken from
    // one more call after the loop, outside the timed part.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(FormatPlanJson(*plan).size()));
}

void BM_PlanJsonReference(benchmark::State& state)
{
    const auto plan = FullPlan();
    // The reference gets the same plan and gives the same bytes, so its throughput compares
    // directly with BM_PlanJson's.
    for (auto _ : state)
        benchmark::DoNotOptimize(reference_json::PlanJson(*plan));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(reference_json::PlanJson(*plan).size()));
}

void BM_PlanCsv(benchmark::State& state)
{
    const auto plan = FullPlan();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatPlanCsv(*plan));
}

void BM_PlanTable(benchmark::State& state)
{
    const auto plan = FullPlan();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatPlanTable(*plan));
}

// Each iteration builds the request and parses its bookings, as well as computing the plan.
void BM_ComputePlan(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FullPlan());
}

BENCHMARK(BM_PlanJson);
BENCHMARK(BM_PlanJsonReference);
BENCHMARK(BM_PlanCsv);
BENCHMARK(BM_PlanTable);
BENCHMARK(BM_ComputePlan);

}  // namespace
