// 方案 files in the engine: writing and reading a plan with 360 bookings, and opening it (reading
// the text and 计算 of the plan model, as the window does) beside a 计算 of the same plan.
#include <benchmark/benchmark.h>

#include <memory>

#include "BookedScenario.h"
#include "PlanModel.h"

namespace {

/// WriteScenario of the plan: the text that saving puts into the file.
void BM_WriteScenario(benchmark::State& state)
{
    const auto scenario = std::make_unique<CScenario>(bench::ScenarioWith360Bookings(static_cast<int>(state.range(0))));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = WriteScenario(*scenario);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteScenario)->ArgName("method")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// ReadScenario of that text: every check, and the plan built.
void BM_ReadScenario(benchmark::State& state)
{
    const std::string text = WriteScenario(bench::ScenarioWith360Bookings(static_cast<int>(state.range(0))));
    const auto scenario = std::make_unique<CScenario>();
    std::string fault;
    if (!ReadScenario(text, *scenario, fault)) {
        state.SkipWithError(("the written plan is refused: " + fault).c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadScenario(text, *scenario, fault));
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadScenario)->ArgName("method")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// Opening the plan in the engine: ReadScenario, the plan model given the plan, 计算 (every part's
/// table built afresh from the dated bookings, calculated and summed up). Beside it in each
/// iteration, the reference: 计算 of the same plan on a model already holding it. The time is the
/// opening's; "ratio" is opening / 计算.
void BM_OpenScenarioAgainstCalculate(benchmark::State& state)
{
    const std::string text = WriteScenario(bench::ScenarioWith360Bookings(static_cast<int>(state.range(0))));
    const CRateTables tables = BuiltInRateTables();
    const auto read = std::make_unique<CScenario>();
    const auto opened = std::make_unique<CPlanModel>();
    const auto calculated = std::make_unique<CPlanModel>();
    std::string fault;
    if (!ReadScenario(text, *read, fault)) {
        state.SkipWithError(("the written plan is refused: " + fault).c_str());
        return;
    }
    calculated->SetPlan(*read);
    if (const auto refusal = calculated->Calculate(tables)) {
        state.SkipWithError(("the plan is refused: " + refusal->message).c_str());
        return;
    }
    const int term = calculated->Calculation().parts[PART_COMMERCIAL].resultingTerm;
    bench::CPairTimer timer;
    for (auto _ : state) {
        const bench::CTimes open = bench::CPairTimer::Measure([&] {
            benchmark::DoNotOptimize(ReadScenario(text, *read, fault));
            opened->SetPlan(*read);
            benchmark::DoNotOptimize(opened->Calculate(tables));
            benchmark::ClobberMemory();
        });
        const bench::CTimes calculate = bench::CPairTimer::Measure([&] {
            benchmark::DoNotOptimize(calculated->Calculate(tables));
            benchmark::ClobberMemory();
        });
        timer.Add(state, open, calculate);
    }
    timer.Report(state, "open", "calculate", "us", 1e6);
    state.counters["resulting_term"] = term;
}
BENCHMARK(BM_OpenScenarioAgainstCalculate)
    ->ArgName("method")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
