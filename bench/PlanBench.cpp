// Calculate's cost on a full 360-month plan: preparation plus either schedule computation, with no
// bookings and with a prepayment whose months are worked out at every slot.
#include <benchmark/benchmark.h>

#include <memory>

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

BENCHMARK_CAPTURE(BM_FullPlan, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_FullPlan, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_PrepaymentAtEverySlot, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_PrepaymentAtEverySlot, EqualInstallment, kEqualInstallment);

}  // namespace
