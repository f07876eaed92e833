// The 方案 the file and 组合贷款 benchmarks read, write and calculate, and a timer that runs a case
// beside its reference within each iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "PaymentCalendar.h"
#include "Scenario.h"

namespace bench {

inline constexpr CLocalDate kFirstPayDate{2025, 1, 31};

/// A part's form fields: the loan over 360 months, the date fields on the first payment date.
inline CPartFields PartFields(double loan, double rate)
{
    CPartFields fields;
    fields.loanAmount = loan;
    fields.termMonths = MAX_PAYMENTS;
    fields.annualRate = rate;
    fields.prepayDate = kFirstPayDate;
    fields.prepayMode = PREPAY_SHORTEN_TERM;
    fields.rateChangeDate = kFirstPayDate;
    fields.newRate = rate;
    return fields;
}

/// The date of payment `count`: the first payment's day in its month, cut to a shorter month's end.
/// A booking dated on it lands in slot `count`.
inline CLocalDate PaymentDate(int count)
{
    const int index = kFirstPayDate.year * 12 + (kFirstPayDate.month - 1) + (count - 1);
    const int year = index / 12;
    const int month = index % 12 + 1;
    return {year, month, std::min(kFirstPayDate.day, DaysInMonth(year, month))};
}

/// 1,000,000 over 360 months at 4.9 % with 360 bookings as the form submits them: a prepayment of
/// 500 dated in every slot from 1 to 300, odd slots shortening the term with the months worked out
/// and even slots lowering the payment, and 60 rate changes dated in slots 5, 11, ..., 359, each to
/// a rate other than the one before.
inline CScenario ScenarioWith360Bookings(int method)
{
    CScenario scenario;
    scenario.method = method;
    scenario.firstPayDate = kFirstPayDate;
    scenario.commercial.fields = PartFields(1000000.0, 4.9);
    auto& prepayments = scenario.commercial.prepayments;
    for (int slot = 1; slot <= 300; ++slot) {
        if (slot % 2 == 1)
            prepayments.push_back({PaymentDate(slot), 500.0, PREPAY_SHORTEN_TERM, 0, 1});
        else
            prepayments.push_back({PaymentDate(slot), 500.0, PREPAY_LOWER_PAYMENT, 0, 0});
    }
    for (int i = 0, slot = 5; slot < MAX_PAYMENTS; ++i, slot += 6)
        scenario.commercial.rateChanges.push_back({PaymentDate(slot), 4.0 + 0.05 * (i % 20)});
    scenario.fund.fields = PartFields(300000.0, 3.25);
    return scenario;
}

/// Bookings of one part of the 组合贷款: prepayments of a twentieth of the loan dated in slots 12,
/// 60, 120 and 240 that lower the payment, so that the part keeps its 360 payments.
inline void BookPartPrepayments(CScenarioPart& part)
{
    for (const int slot : {12, 60, 120, 240})
        part.prepayments.push_back({PaymentDate(slot), part.fields.loanAmount / 20, PREPAY_LOWER_PAYMENT, 0, 0});
}

/// A commercial part of 700,000 at 4.9 % and, when combined, a 公积金 part of 300,000 at 3.25 %,
/// both over 360 months with their prepayments. Not combined, it is the commercial part alone: the
/// single loan that the 组合贷款 is measured against.
inline CScenario CombinedScenario(int method, bool combined)
{
    CScenario scenario;
    scenario.method = method;
    scenario.firstPayDate = kFirstPayDate;
    scenario.combined = combined;
    scenario.commercial.fields = PartFields(700000.0, 4.9);
    BookPartPrepayments(scenario.commercial);
    scenario.fund.fields = PartFields(300000.0, 3.25);
    if (combined)
        BookPartPrepayments(scenario.fund);
    return scenario;
}

/// The middle value (the upper one of an even count).
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

/// Wall-clock and thread CPU seconds of one run.
struct CTimes {
    double wall = 0.0;
    double cpu = 0.0;
};

/// Times a case and its reference one after the other in each iteration, so that both see the same
/// load of the machine. The iteration's time (manual time) is the case's wall-clock time; the
/// counters give the median wall-clock time of each, the ratio of those medians, and the ratio of
/// the medians of thread CPU time, which a loaded machine disturbs less.
class CPairTimer {
public:
    template <typename F>
    static CTimes Measure(F&& run)
    {
        const double cpu = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        CTimes times;
        times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times.cpu = ThreadCpuSeconds() - cpu;
        return times;
    }

    void Add(benchmark::State& state, const CTimes& caseTimes, const CTimes& referenceTimes)
    {
        m_case.push_back(caseTimes);
        m_reference.push_back(referenceTimes);
        state.SetIterationTime(caseTimes.wall);
    }

    /// Counters "<caseName>_<unit>" and "<referenceName>_<unit>" (wall-clock medians), "ratio" and
    /// "cpu_ratio"; `scale` turns seconds into the unit (1e3 for ms, 1e6 for us).
    void Report(benchmark::State& state, const std::string& caseName, const std::string& referenceName,
                const std::string& unit, double scale) const
    {
        if (m_case.empty())
            return;
        const double caseWall = Median(m_case, &CTimes::wall);
        const double referenceWall = Median(m_reference, &CTimes::wall);
        state.counters[caseName + "_" + unit] = caseWall * scale;
        state.counters[referenceName + "_" + unit] = referenceWall * scale;
        state.counters["ratio"] = caseWall / referenceWall;
        state.counters["cpu_ratio"] = Median(m_case, &CTimes::cpu) / Median(m_reference, &CTimes::cpu);
    }

private:
    static double ThreadCpuSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    static double Median(const std::vector<CTimes>& times, double CTimes::*member)
    {
        std::vector<double> values;
        values.reserve(times.size());
        for (const CTimes& t : times)
            values.push_back(t.*member);
        return bench::Median(std::move(values));
    }

    std::vector<CTimes> m_case;
    std::vector<CTimes> m_reference;
};

}  // namespace bench
