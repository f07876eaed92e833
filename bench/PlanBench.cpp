// Calculate's cost on a full 360-month plan: preparation plus either schedule computation, with no
// bookings and with a prepayment whose months are worked out at every slot; and the cost of the
// plan's key figures, which recompute the plan twice.
#include <benchmark/benchmark.h>

#include <memory>

#include "PlanSummary.h"
#include "PlanTable.h"

namespace {

constexpr double kLoan = 1000000.0;
constexpr double kRate = 4.9;
constexpr int kTerm = MAX_PAYMENTS;

enum EMethod { kEqualPrincipal, kEqualInstallment };

int Calculate(CPlanTable& table, EMethod method)
{
    table.PrepareCalculation(kRate);
    return method == kEqualPrincipal ? table.ComputeEqualPrincipal(kLoan, kTerm)
                                     : table.ComputeEqualInstallment(kLoan, kTerm);
}

void RunCalculate(benchmark::State& state, CPlanTable& table, EMethod method)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(Calculate(table, method));
        benchmark::ClobberMemory();
    }
}

void BM_FullPlan(benchmark::State& state, EMethod method)
{
    const auto table = std::make_unique<CPlanTable>();
    RunCalculate(state, *table, method);
    state.counters["resulting_term"] = Calculate(*table, method);
}

// A prepayment of 1000 at every slot from 1 to 359, handled by shortening the term with the
// months worked out, so that every month runs the term search.
void BM_PrepaymentAtEverySlot(benchmark::State& state, EMethod method)
{
    const auto table = std::make_unique<CPlanTable>();
    for (int slot = 1; slot < MAX_PAYMENTS; ++slot)
        table->BookPrepayment(slot, 1000.0, PREPAY_SHORTEN_TERM, 0, 1);
    RunCalculate(state, *table, method);
    state.counters["resulting_term"] = Calculate(*table, method);
}

// The key figures of a calculated full plan with one prepayment (so that the plan without it
// differs): the plan without prepayments and the other method's plan are computed on a copy.
void BM_SummarizePlan(benchmark::State& state, EMethod method)
{
    const auto table = std::make_unique<CPlanTable>();
    table->BookPrepayment(60, 200000.0, PREPAY_SHORTEN_TERM, 0, 1);
    const int resultingTerm = Calculate(*table, method);
    CPlanInputs inputs;
    inputs.loanAmount = kLoan;
    inputs.termMonths = kTerm;
    inputs.annualRate = kRate;
    inputs.method = method == kEqualPrincipal ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
    inputs.firstPayDate = CLocalDate{2024, 1, 15};
    for (auto _ : state) {
        CPlanSummary summary = SummarizePlan(*table, inputs, resultingTerm);
        benchmark::DoNotOptimize(summary);
    }
    state.counters["months_saved"] = SummarizePlan(*table, inputs, resultingTerm).monthsSaved;
}

BENCHMARK_CAPTURE(BM_FullPlan, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_FullPlan, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_PrepaymentAtEverySlot, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_PrepaymentAtEverySlot, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_SummarizePlan, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_SummarizePlan, EqualInstallment, kEqualInstallment);

}  // namespace
