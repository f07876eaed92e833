// Calculate's cost on a full 360-month plan: preparation plus either schedule computation, with no
// bookings and with a prepayment whose months are worked out at every slot; the same plan without
// bookings computed by a plain loop of the same operations, the anchor for the engine's cost; the
// cost of the plan's key figures, which recompute the plan three times; and a 组合贷款 of two
// 360-month parts with prepayments: combining the calculated parts, and both Calculates with the
// combining beside the single loan's Calculate; and the bank's schedule (按日计息) of a 360-month plan
// with 10 dated bookings beside the formula schedule's Calculate on the same table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "BankSchedule.h"
#include "CombinedPlan.h"
#include "PaymentCalendar.h"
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

// ---------------------------------------------------------------------------------------------
// The plain loop: Calculate's operations for a plan without bookings, written out with the balance
// and the running totals in locals. The same IEEE operations in the same order, so it must give
// the engine's table bit for bit (checked before it is timed).

void PlainPrepare(CPlanTable& t, double annualRate)
{
    for (int k = 0; k < MAX_PAYMENTS; ++k) {
        t.m_payment[k] = 0.0;
        t.m_principal[k] = 0.0;
        t.m_interest[k] = 0.0;
        t.m_paidPrincipal[k] = 0.0;
        t.m_paidInterest[k] = 0.0;
        t.m_paidTotal[k] = 0.0;
        t.m_remaining[k] = 0.0;
    }
    for (int k = 0; k < MAX_PAYMENTS; ++k) {
        if (!t.m_rateChangedAt[k])
            t.m_rate[k] = annualRate;
    }
}

/// The month's running totals into slot k and, carried, slot k + 1.
inline void PlainTotals(CPlanTable& t, int k, double principal, double interest, double prepay,
                        double& paidPrincipal, double& paidInterest, double& paidTotal)
{
    paidPrincipal = (prepay + principal) + paidPrincipal;
    paidInterest = paidInterest + interest;
    paidTotal = ((principal + interest) + prepay) + paidTotal;
    t.m_paidPrincipal[k] = paidPrincipal;
    t.m_paidInterest[k] = paidInterest;
    t.m_paidTotal[k] = paidTotal;
    t.m_paidPrincipal[k + 1] = paidPrincipal;
    t.m_paidInterest[k + 1] = paidInterest;
    t.m_paidTotal[k + 1] = paidTotal;
}

int PlainEqualPrincipal(CPlanTable& t, double loan, int term)
{
    double owed = loan;
    double paidPrincipal = 0.0, paidInterest = 0.0, paidTotal = 0.0;
    for (int k = 0; k < term; ++k) {
        const double principal = owed / (term - k);
        const double interest = (t.m_rate[k] * owed) / 1200;
        t.m_principal[k] = principal;
        t.m_interest[k] = interest;
        t.m_payment[k] = interest + principal;
        const double prepay = t.m_prepay[k];
        owed = (owed - principal) - prepay;
        PlainTotals(t, k, principal, interest, prepay, paidPrincipal, paidInterest, paidTotal);
        t.m_remaining[k] = owed;
    }
    return term;
}

int PlainEqualInstallment(CPlanTable& t, double loan, int term)
{
    double balance = loan;
    double paidPrincipal = 0.0, paidInterest = 0.0, paidTotal = 0.0;
    for (int k = 0; k < term; ++k) {
        const double rate = t.m_rate[k];
        const double q = rate / 1200 + 1;
        double power = 1;
        double square = q;
        for (unsigned n = static_cast<unsigned>(term - k);;) {
            if (n & 1u)
                power = power * square;
            n >>= 1;
            if (n == 0)
                break;
            square = square * square;
        }
        const double rateTimesBalance = rate * balance;
        const double denominator = power * 1200 - 1200;
        const double principal =
            denominator == 0 ? balance / (term - k) : rateTimesBalance / denominator;
        const double interest = rateTimesBalance / 1200;
        t.m_principal[k] = principal;
        t.m_interest[k] = interest;
        t.m_payment[k] = interest + principal;
        const double prepay = t.m_prepay[k];
        balance = (balance - principal) - prepay;
        PlainTotals(t, k, principal, interest, prepay, paidPrincipal, paidInterest, paidTotal);
        t.m_remaining[k] = balance;
    }
    return term;
}

int PlainCalculate(CPlanTable& table, EMethod method)
{
    PlainPrepare(table, kRate);
    return method == kEqualPrincipal ? PlainEqualPrincipal(table, kLoan, kTerm)
                                     : PlainEqualInstallment(table, kLoan, kTerm);
}

template <typename Column>
bool SameBits(const Column& a, const Column& b)
{
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

bool SameTable(const CPlanTable& a, const CPlanTable& b)
{
    return SameBits(a.m_prepay, b.m_prepay) && SameBits(a.m_prepayModeAt, b.m_prepayModeAt) &&
           SameBits(a.m_reduceMonthsAt, b.m_reduceMonthsAt) && SameBits(a.m_autoAdjustAt, b.m_autoAdjustAt) &&
           SameBits(a.m_rate, b.m_rate) && SameBits(a.m_rateChangedAt, b.m_rateChangedAt) &&
           SameBits(a.m_payment, b.m_payment) && SameBits(a.m_principal, b.m_principal) &&
           SameBits(a.m_interest, b.m_interest) && SameBits(a.m_paidPrincipal, b.m_paidPrincipal) &&
           SameBits(a.m_paidInterest, b.m_paidInterest) && SameBits(a.m_paidTotal, b.m_paidTotal) &&
           SameBits(a.m_remaining, b.m_remaining);
}

void BM_PlainLoop(benchmark::State& state, EMethod method)
{
    const auto engine = std::make_unique<CPlanTable>();
    const auto plain = std::make_unique<CPlanTable>();
    const int engineTerm = Calculate(*engine, method);
    const int plainTerm = PlainCalculate(*plain, method);
    if (engineTerm != plainTerm || !SameTable(*engine, *plain)) {
        state.SkipWithError("the plain loop does not give the engine's plan");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainCalculate(*plain, method));
        benchmark::ClobberMemory();
    }
    state.counters["resulting_term"] = plainTerm;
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

// ---------------------------------------------------------------------------------------------
// 组合贷款: a commercial part of 700,000 at 4.9 % and a 公积金 part of 300,000 at 3.25 %, both over
// 360 months, each with prepayments that lower the payment (so both parts keep 360 payments and
// every combined row adds two).

struct CPartPlan {
    double loan;
    double rate;
    CPlanTable table;
    int resultingTerm = 0;
};

std::unique_ptr<CPartPlan> BookedPart(double loan, double rate)
{
    auto part = std::make_unique<CPartPlan>();
    part->loan = loan;
    part->rate = rate;
    for (const int slot : {12, 60, 120, 240})
        part->table.BookPrepayment(slot, loan / 20, PREPAY_LOWER_PAYMENT, 0, 0);
    return part;
}

int CalculatePart(CPartPlan& part, EMethod method)
{
    part.resultingTerm = part.table.Calculate(
        part.rate, method == kEqualPrincipal ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT, part.loan, kTerm);
    return part.resultingTerm;
}

constexpr CLocalDate kFirstPayDate{2025, 1, 31};

/// CombinePlans alone, on two calculated parts.
void BM_CombinePlans(benchmark::State& state, EMethod method)
{
    const auto commercial = BookedPart(700000.0, 4.9);
    const auto fund = BookedPart(300000.0, 3.25);
    CalculatePart(*commercial, method);
    CalculatePart(*fund, method);
    for (auto _ : state) {
        CCombinedPlan plan = CombinePlans(commercial->table, commercial->resultingTerm, fund->table,
                                          fund->resultingTerm, kFirstPayDate);
        benchmark::DoNotOptimize(plan);
    }
    state.counters["rows"] = static_cast<double>(
        CombinePlans(commercial->table, commercial->resultingTerm, fund->table, fund->resultingTerm, kFirstPayDate)
            .rows.size());
}

/// One part's Calculate: the single loan that the combined plan is measured against.
void BM_CalculateOnePart(benchmark::State& state, EMethod method)
{
    const auto commercial = BookedPart(700000.0, 4.9);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalculatePart(*commercial, method));
        benchmark::ClobberMemory();
    }
}

/// Calculate of a 组合贷款: both parts, then their combined plan.
void BM_CalculateCombined(benchmark::State& state, EMethod method)
{
    const auto commercial = BookedPart(700000.0, 4.9);
    const auto fund = BookedPart(300000.0, 3.25);
    for (auto _ : state) {
        CalculatePart(*commercial, method);
        CalculatePart(*fund, method);
        CCombinedPlan plan = CombinePlans(commercial->table, commercial->resultingTerm, fund->table,
                                          fund->resultingTerm, kFirstPayDate);
        benchmark::DoNotOptimize(plan);
    }
}

// ---------------------------------------------------------------------------------------------
// 按日计息: 1,000,000 over 360 months from 2025-02-15, paid out on 2025-01-15, with five
// prepayments (each handling: lowered, shortened with months worked out, shortened by given months)
// and five rate changes, all dated between payment days so that their periods are counted by days.

constexpr CLocalDate kBankFirstPayDate{2025, 2, 15};
constexpr CLocalDate kBankDisbursed{2025, 1, 15};

struct CBankPlan {
    CPlanTable table;
    CBookingDates dates;
    CBankPeriods periods;
};

std::unique_ptr<CBankPlan> BookedBankPlan()
{
    auto plan = std::make_unique<CBankPlan>();
    const struct {
        CLocalDate date;
        double amount;
        std::int32_t mode;
        std::int32_t months;
        std::int32_t autoAdjust;
    } prepays[] = {
        {{2026, 3, 3}, 50000.0, PREPAY_SHORTEN_TERM, 0, 1},
        {{2028, 7, 9}, 80000.0, PREPAY_LOWER_PAYMENT, 0, 0},
        {{2030, 11, 20}, 60000.0, PREPAY_SHORTEN_TERM, 12, 0},
        {{2034, 1, 9}, 100000.0, PREPAY_SHORTEN_TERM, 0, 1},
        {{2038, 5, 28}, 40000.0, PREPAY_LOWER_PAYMENT, 0, 0},
    };
    for (const auto& p : prepays) {
        const int slot = SlotOfDate(p.date, kBankFirstPayDate);
        plan->table.BookPrepayment(slot, p.amount, p.mode, p.months, p.autoAdjust);
        plan->dates.prepayDate[slot] = p.date;
    }
    const struct {
        CLocalDate date;
        double rate;
    } rateChanges[] = {
        {{2025, 6, 1}, 4.65}, {{2026, 1, 1}, 4.2}, {{2027, 1, 1}, 3.95}, {{2029, 10, 10}, 3.85}, {{2032, 1, 1}, 3.6},
    };
    for (const auto& r : rateChanges) {
        const int slot = SlotOfDate(r.date, kBankFirstPayDate);
        plan->table.BookRateChange(slot, kTerm, r.rate);
        plan->dates.rateFrom[slot] = r.date;
    }
    return plan;
}

int MethodCode(EMethod method)
{
    return method == kEqualPrincipal ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
}

int BankCalculate(CBankPlan& plan, EMethod method)
{
    plan.table.PrepareCalculation(kRate);
    return ComputeBankSchedule(plan.table, MethodCode(method), kLoan, kTerm, kBankFirstPayDate, kBankDisbursed,
                               plan.dates, &plan.periods);
}

/// The bank's schedule: the preparation, then ComputeBankSchedule with the periods for the remarks.
void BM_BankSchedule(benchmark::State& state, EMethod method)
{
    const auto plan = BookedBankPlan();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BankCalculate(*plan, method));
        benchmark::ClobberMemory();
    }
    state.counters["resulting_term"] = BankCalculate(*plan, method);
}

/// The formula schedule's Calculate on the same booked table: what the bank's schedule is measured against.
void BM_FormulaOnBankPlan(benchmark::State& state, EMethod method)
{
    const auto plan = BookedBankPlan();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plan->table.Calculate(kRate, MethodCode(method), kLoan, kTerm));
        benchmark::ClobberMemory();
    }
    state.counters["resulting_term"] = plan->table.Calculate(kRate, MethodCode(method), kLoan, kTerm);
}

BENCHMARK_CAPTURE(BM_FullPlan, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_PlainLoop, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_FullPlan, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_PlainLoop, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_PrepaymentAtEverySlot, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_PrepaymentAtEverySlot, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_SummarizePlan, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_SummarizePlan, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_CombinePlans, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_CombinePlans, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_CalculateOnePart, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_CalculateCombined, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_CalculateOnePart, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_CalculateCombined, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_FormulaOnBankPlan, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_BankSchedule, EqualPrincipal, kEqualPrincipal);
BENCHMARK_CAPTURE(BM_FormulaOnBankPlan, EqualInstallment, kEqualInstallment);
BENCHMARK_CAPTURE(BM_BankSchedule, EqualInstallment, kEqualInstallment);

}  // namespace
