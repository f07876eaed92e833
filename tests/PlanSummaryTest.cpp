// Tests of the plan's key figures: against the published example, hand computations and plans
// worked out separately with the closed annuity formula X·ρ / ((1 + ρ)^n − 1).
#include "PlanSummary.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BookedPlan.h"

namespace {

using test::Prepay;
using test::RateChange;

/// A table booked as the submit commands book it, then calculated as Calculate does.
struct CalculatedPlan {
    // The table the bookings are entered into and the schedule is calculated on. SummarizePlan and
    // SummarizeOtherHandling only read it, and several tests copy it whole to compare its bytes
    // before and after.
    CPlanTable table;
    // Number of payments the calculation returns. The last schedule row sits at resultingTerm - 1,
    // so a term of 0 leaves no row to read.
    int resultingTerm = 0;
};

// Hands the table, the inputs and both booking lists to test::BookAndCalculate, and stores the
// term it returns next to the filled table. Each call gives an independent plan on the heap, so a
// test can calculate several variants of one loan side by side.
std::unique_ptr<CalculatedPlan> Calculate(const CPlanInputs& inputs, const std::vector<Prepay>& prepays,
                                          const std::vector<RateChange>& rateChanges)
{
    auto plan = std::make_unique<CalculatedPlan>();
    plan->resultingTerm = test::BookAndCalculate(plan->table, inputs, prepays, rateChanges);
    return plan;
}

// Every plan starts paying on 2024-01-15, so the last payment date follows from the term alone: 12
// payments end on 2024-12-15, and 360 end on 2053-12-15 (2024-01 plus 359 months).
CPlanInputs Inputs(double loan, int term, double rate, int method)
{
    CPlanInputs inputs;
    inputs.loanAmount = loan;
    inputs.termMonths = term;
    inputs.annualRate = rate;
    // The method is a plain int, so codes other than the two METHOD_ constants also reach the
    // calculation, as the case with -1 does.
    inputs.method = method;
    inputs.firstPayDate = CLocalDate{2024, 1, 15};
    return inputs;
}

// Figures one case expects. paymentFirst to lastPayDate describe the plan itself, interestSaved
// and monthsSaved compare it with the same loan calculated without prepayments, and the other...
// fields describe the plan under the other method (otherMethod), not the other handling.
struct Expected {
    double paymentFirst, paymentLast, monthlyDecrease;
    double totalInterest, totalPaid;
    int payments;
    const char* lastPayDate;
    bool hasPrepayments;
    // Saved figures are the plan without prepayments less the plan. In the shortened case that is
    // 3.90 − 2.85 = 1.05 interest and 12 − 10 = 2 months.
    double interestSaved;
    int monthsSaved;
    double otherInterest, otherPaid;
    int otherPayments;
};

struct SummaryCase {
    const char* name;
    const char* source;  ///< where the expected figures come from
    CPlanInputs inputs;
    std::vector<Prepay> prepays;
    std::vector<RateChange> rateChanges;
    Expected expected;
    // Counts, the date and the flag are compared exactly; only money figures use this tolerance.
    double tolerance;  ///< money: half a cent for figures published to cents, less for exact ones
};

// Lets gtest print a failing case by its name rather than as the raw bytes of the struct.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

// The vector is built once, on the first call, and ValuesIn copies its cases when the suite is
// instantiated.
const std::vector<SummaryCase>& SummaryCases()
{
    // A prepay entry holds the zero-based slot of the payment it goes with (2 is payment 3, 59 is
    // payment 60), then the amount, the handling, the months given and a last flag. A rate change
    // holds the slot and the new annual rate, so {6, 3} means 3 % from payment 7.
    static const std::vector<SummaryCase> cases = {
        {"PublishedEqualInstallment",
         "published example: 5,307.27 a month, 910,616.19 interest; 737,041.67 by equal principal",
         Inputs(1000000, 360, 4.9, METHOD_EQUAL_INSTALLMENT), {}, {},
         {5307.27, 5307.27, 0.0, 910616.19, 1910616.19, 360, "2053-12-15", false, 0.0, 0,
          737041.67, 1737041.67, 360},
         0.005},
        {"PublishedEqualPrincipal",
         "published example: first payment 6,861.11, 737,041.67 interest; by hand the decrease is "
         "1,000,000 / 360 × 4.9 / 1200 = 11.34 and the last payment 2,777.78 + 11.34 = 2,789.12",
         Inputs(1000000, 360, 4.9, METHOD_EQUAL_PRINCIPAL), {}, {},
         {6861.11, 2789.12, 11.34, 737041.67, 1737041.67, 360, "2053-12-15", false, 0.0, 0,
          910616.19, 1910616.19, 360},
         0.005},
        {"AnyOtherMethodCodeIsEqualInstallment",
         "Calculate runs the equal-installment schedule for the code -1 (no item selected)",
         Inputs(1000000, 360, 4.9, -1), {}, {},
         {5307.27, 5307.27, 0.0, 910616.19, 1910616.19, 360, "2053-12-15", false, 0.0, 0,
          737041.67, 1737041.67, 360},
         0.005},
        {"ShortenedByAWorkedOutPrepayment",
         "by hand: 120 over 12 months at 6 %, interest 0.60 + 0.55 + 0.50, then 60 spread over 7 "
         "months: 0.005 × 60 / 7 × 28 = 1.20; without the prepayment 3.90 over 12 months; the "
         "installment plan then takes the worked-out 2 months as given (closed formula)",
         Inputs(120, 12, 6, METHOD_EQUAL_PRINCIPAL), {{2, 30, PREPAY_SHORTEN_TERM, 0, 0}}, {},
         {10.60, 60.0 / 7 + 0.005 * 60 / 7, 0.05, 2.85, 122.85, 10, "2024-10-15", true, 1.05, 2,
          2.873287, 122.873287, 10},
         1e-6},
        {"RateChangeKeptWithoutThePrepayment",
         "by hand: 6 % for six months, 3 % after; without the prepayment 0.005 × 570 + 0.0025 × 210 "
         "= 3.375; with it 1.65 + 0.005 × 60 / 7 × 18 + 0.0025 × 60 / 7 × 10 = 2.635714; the "
         "installment plan works its months out again (closed formula: 9 payments)",
         Inputs(120, 12, 6, METHOD_EQUAL_PRINCIPAL), {{2, 30, PREPAY_SHORTEN_TERM, 0, 1}}, {{6, 3}},
         {10.60, 60.0 / 7 + 0.0025 * 60 / 7, 0.05, 2.635714, 122.635714, 10, "2024-10-15", true,
          0.739286, 2, 2.566783, 122.566783, 9},
         1e-6},
        {"LargeLoanShortenedAfterFiveYears",
         "closed formula: 200,000 prepaid with payment 60, months worked out: 257 payments, "
         "563,425.381375 interest; by equal principal 289 payments, 522,326.388889",
         Inputs(1000000, 360, 4.9, METHOD_EQUAL_INSTALLMENT), {{59, 200000, PREPAY_SHORTEN_TERM, 0, 1}},
         {},
         {5307.267206, 5304.514462, 0.0, 563425.381375, 1563425.381375, 257, "2045-05-15", true,
          347190.812867, 103, 522326.388889, 1522326.388889, 289},
         1e-3},
        {"LargeLoanWithALowerPayment",
         "closed formula: 100,000 prepaid with payment 12 lowering the payment: 360 payments, "
         "823,106.603688 interest, the last payment 4,768.446544; by equal principal, by hand: "
         "4.9 / 1200 × (11,816,666.67 owed over the first 12 months + 866,666.67 × 349 / 2 after) "
         "= 665,787.50",
         Inputs(1000000, 360, 4.9, METHOD_EQUAL_INSTALLMENT), {{11, 100000, PREPAY_LOWER_PAYMENT, 0, 0}},
         {},
         {5307.267206, 4768.446544, 0.0, 823106.603688, 1823106.603688, 360, "2053-12-15", true,
          87509.590554, 0, 665787.5, 1665787.5, 360},
         1e-3},
        {"PrepaymentAboveWhatIsOwedEndsThePlan",
         "by hand: 500 booked with payment 3 of 120 over 12 months at 6 % is cut to the 90 then "
         "owed; interest 0.60 + 0.55 + 0.50 = 1.65 against 3.90. The installment plan takes the "
         "booking as cut, 90 lowering the payment (closed formula: 1.670697 over 12 payments)",
         Inputs(120, 12, 6, METHOD_EQUAL_PRINCIPAL), {{2, 500, PREPAY_LOWER_PAYMENT, 0, 0}}, {},
         {10.60, 10.50, 0.05, 1.65, 121.65, 3, "2024-03-15", true, 2.25, 9, 1.670697, 121.670697, 12},
         1e-6},
        {"InstallmentPrepaymentAboveWhatIsOwedEndsThePlan",
         "closed formula: PMT(0.5 %, 12, -100) = 8.606643, interest of the first 10 payments "
         "3.151471 against 3.279716 for all 12; by equal principal the cut booking ends the plan "
         "too: 0.005 × (1000 − 45 × 100 / 12) = 3.125",
         Inputs(100, 12, 6, METHOD_EQUAL_INSTALLMENT), {{9, 500, PREPAY_SHORTEN_TERM, 0, 1}}, {},
         {8.606643, 8.606643, 0.0, 3.151471, 103.151471, 10, "2024-10-15", true, 0.128245, 2, 3.125,
          103.125, 10},
         1e-6},
        {"PrepaymentOfZeroSavesNothing",
         "a booking of 0 changes no figure of the plan",
         Inputs(120, 12, 6, METHOD_EQUAL_PRINCIPAL), {{2, 0, PREPAY_LOWER_PAYMENT, 0, 0}}, {},
         {10.60, 10.05, 0.05, 3.90, 123.90, 12, "2024-12-15", false, 0.0, 0, 3.935659, 123.935659, 12},
         1e-6},
    };
    return cases;
}

// Each SummaryCase runs as its own test, named after the case.
class PlanSummaryFigures : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(PlanSummaryFigures, MatchReferenceFigures)
{
    const SummaryCase& c = GetParam();
    // Failures carry the source of the expected figures, so a wrong figure can be checked against
    // the hand computation it came from.
    SCOPED_TRACE(c.source);
    const auto plan = Calculate(c.inputs, c.prepays, c.rateChanges);
    // The summary is built from the calculated table, the inputs and the term the calculation
    // returned.
    const CPlanSummary s = SummarizePlan(plan->table, c.inputs, plan->resultingTerm);
    const Expected& e = c.expected;
    const double tol = c.tolerance;

    // The summary reports only the two method codes: equal principal stays as it is, and any other
    // code is reported as equal installment.
    EXPECT_EQ(s.method, c.inputs.method == METHOD_EQUAL_PRINCIPAL ? METHOD_EQUAL_PRINCIPAL
                                                                  : METHOD_EQUAL_INSTALLMENT);
    // Money figures are compared within the case's tolerance; the exact comparisons with the table
    // follow below.
    EXPECT_NEAR(s.paymentFirst, e.paymentFirst, tol);
    EXPECT_NEAR(s.paymentLast, e.paymentLast, tol);
    EXPECT_NEAR(s.monthlyDecrease, e.monthlyDecrease, tol);
    EXPECT_NEAR(s.totals.totalInterest, e.totalInterest, tol);
    EXPECT_NEAR(s.totals.totalPaid, e.totalPaid, tol);
    EXPECT_EQ(s.totals.payments, e.payments);
    // The date is compared as whole YYYY-MM-DD text.
    EXPECT_EQ(s.lastPayDate, e.lastPayDate);
    EXPECT_EQ(s.hasPrepayments, e.hasPrepayments);
    EXPECT_NEAR(s.interestSaved, e.interestSaved, tol);
    // Take 500 booked with payment 3 of 120: 100 is owed before it and 90 after its 10 of
    // principal, so the plan ends after 3 payments. That gives monthsSaved 12 − 3 = 9 and a last
    // payment of 10 + 0.005 × 100 = 10.50.
    EXPECT_EQ(s.monthsSaved, e.monthsSaved);
    EXPECT_NEAR(s.otherMethod.totalInterest, e.otherInterest, tol);
    EXPECT_NEAR(s.otherMethod.totalPaid, e.otherPaid, tol);
    EXPECT_EQ(s.otherMethod.payments, e.otherPayments);

    // The figures of the plan itself are the table's own values, bit for bit.
    const int last = plan->resultingTerm - 1;
    // Equality here is exact, so the summary must carry these values from the table rather than
    // recompute them.
    EXPECT_EQ(s.paymentFirst, plan->table.m_payment[0]);
    EXPECT_EQ(s.paymentLast, plan->table.m_payment[last]);
    EXPECT_EQ(s.totals.totalInterest, plan->table.m_paidInterest[last]);
    EXPECT_EQ(s.totals.totalPaid, plan->table.m_paidTotal[last]);
    EXPECT_EQ(s.totals.totalPrincipal, plan->table.m_paidPrincipal[last]);
    // Every plan repays exactly its loan, the prepayments included.
    EXPECT_NEAR(s.totals.totalPrincipal, c.inputs.loanAmount, tol);
    // The other method's plan also repays the whole loan, within the same tolerance.
    EXPECT_NEAR(s.otherMethod.totalPrincipal, c.inputs.loanAmount, tol);
    // HasFiniteFigures is true for every case here; the overflow test below covers the false side.
    EXPECT_TRUE(HasFiniteFigures(s));
}

// Test names come from the case names, which therefore must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(PlanSummary, PlanSummaryFigures, ::testing::ValuesIn(SummaryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The plan without prepayments and the other method's plan are exactly what Calculate gives for
// those tables: compared bit for bit with a calculation of their own.
TEST(PlanSummary, RecomputedPlansAreThoseCalculateGives)
{
    // A long installment loan with two rate changes and one booking of each handling.
    const CPlanInputs inputs = Inputs(1000000, 360, 4.9, METHOD_EQUAL_INSTALLMENT);
    const std::vector<RateChange> rateChanges = {{24, 5.5}, {100, 4.1}};
    const auto plan = Calculate(inputs, {{30, 150000, PREPAY_SHORTEN_TERM, 0, 1}, {80, 50000, PREPAY_LOWER_PAYMENT, 0, 0}},
                                rateChanges);
    const CPlanSummary s = SummarizePlan(plan->table, inputs, plan->resultingTerm);

    // Same inputs and rate changes but no prepayments: the plan the saved figures are measured
    // against.
    const auto without = Calculate(inputs, {}, rateChanges);
    // Exact equality, so interestSaved must be this very subtraction of the two last-row interest
    // totals.
    EXPECT_EQ(s.interestSaved,
              without->table.m_paidInterest[without->resultingTerm - 1] - s.totals.totalInterest);
    EXPECT_EQ(s.monthsSaved, without->resultingTerm - plan->resultingTerm);
    // The shortening booking of 150,000 must leave both savings positive.
    EXPECT_GT(s.interestSaved, 0.0);
    EXPECT_GT(s.monthsSaved, 0);

    CPlanInputs other = inputs;
    other.method = METHOD_EQUAL_PRINCIPAL;
    // A copy of the calculated table, bookings and all, rerun by equal principal after
    // PrepareCalculation with the same rate. The summary's otherMethod must match it bit for bit.
    auto otherPlan = std::make_unique<CPlanTable>(plan->table);
    otherPlan->PrepareCalculation(other.annualRate);
    const int otherTerm = otherPlan->ComputeEqualPrincipal(other.loanAmount, other.termMonths);
    // otherTerm is the term ComputeEqualPrincipal returns, so its last row is otherTerm − 1.
    EXPECT_EQ(s.otherMethod.payments, otherTerm);
    EXPECT_EQ(s.otherMethod.totalInterest, otherPlan->m_paidInterest[otherTerm - 1]);
    EXPECT_EQ(s.otherMethod.totalPaid, otherPlan->m_paidTotal[otherTerm - 1]);
}

TEST(PlanSummary, LeavesTheCalculatedTableAsItWas)
{
    // A shortening booking and a rate change, so the summary has plans to work out that differ
    // from the one in the table.
    const CPlanInputs inputs = Inputs(120, 12, 6, METHOD_EQUAL_PRINCIPAL);
    const auto plan = Calculate(inputs, {{2, 30, PREPAY_SHORTEN_TERM, 0, 1}}, {{6, 3}});
    // Snapshot of the table taken before summarizing.
    const auto before = std::make_unique<CPlanTable>(plan->table);
    SummarizePlan(plan->table, inputs, plan->resultingTerm);
    // Compares the whole table byte for byte, so a write SummarizePlan makes to any slot fails
    // here.
    EXPECT_EQ(std::memcmp(before.get(), &plan->table, sizeof(CPlanTable)), 0);
}

// Resulting terms that no plan of the table has never make it read outside slots 0 to 360: no
// payment below 1, slot 359 at most above 360.
struct TermCase {
    const char* name;
    // Passed straight to SummarizePlan; no calculation here produces it.
    int resultingTerm;
    // Slot whose figures the summary should show: 0 for a term of 1, and 359 for any term above
    // 360.
    int lastSlot;     ///< -1: no payment
    int monthsSaved;  ///< 360 less the term, kept within int
};

class PlanSummaryOddTerm : public ::testing::TestWithParam<TermCase> {};

TEST_P(PlanSummaryOddTerm, ReadsOnlySlotsOfTheTable)
{
    const TermCase& c = GetParam();
    // The table always holds the full 360-payment plan; only the term handed to SummarizePlan is
    // odd.
    const CPlanInputs inputs = Inputs(1000000, 360, 4.9, METHOD_EQUAL_PRINCIPAL);
    const auto plan = Calculate(inputs, {}, {});
    const CPlanSummary s = SummarizePlan(plan->table, inputs, c.resultingTerm);
    EXPECT_EQ(s.totals.payments, c.resultingTerm);
    // The date follows ComputeLastPayDate for any term, even one with no payment.
    EXPECT_EQ(s.lastPayDate, ComputeLastPayDate(inputs.firstPayDate, c.resultingTerm));
    // With no payment, every figure of the plan is 0.
    if (c.lastSlot < 0) {
        EXPECT_EQ(s.paymentFirst, 0.0);
        EXPECT_EQ(s.paymentLast, 0.0);
        EXPECT_EQ(s.monthlyDecrease, 0.0);
        EXPECT_EQ(s.totals.totalInterest, 0.0);
        EXPECT_EQ(s.totals.totalPaid, 0.0);
    } else {
        // Otherwise the first payment is slot 0, and the last figures come from the clamped slot.
        EXPECT_EQ(s.paymentFirst, plan->table.m_payment[0]);
        EXPECT_EQ(s.paymentLast, plan->table.m_payment[c.lastSlot]);
        EXPECT_EQ(s.totals.totalInterest, plan->table.m_paidInterest[c.lastSlot]);
    }
    // The recomputed plans do not depend on the term passed in.
    EXPECT_EQ(s.otherMethod.payments, 360);
    // monthsSaved is 360 less the given term.
    EXPECT_EQ(s.monthsSaved, c.monthsSaved);
}

// 360 − (−38) = 398 and 360 − 361 = −1. 360 − INT_MIN does not fit in int, so INT_MAX is expected,
// while 360 − INT_MAX does fit.
const TermCase kTermCases[] = {
    {"Zero", 0, -1, 360},
    {"Negative", -38, -1, 398},
    {"Lowest", INT_MIN, -1, INT_MAX},
    {"One", 1, 0, 359},
    {"AboveTheTable", 361, 359, -1},
    {"Highest", INT_MAX, 359, 360 - INT_MAX},
};

INSTANTIATE_TEST_SUITE_P(PlanSummary, PlanSummaryOddTerm, ::testing::ValuesIn(kTermCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The other handling of the prepayments

struct OtherHandlingCase {
    const char* name;
    const char* source;  ///< where the expected figures come from
    CPlanInputs inputs;
    std::vector<Prepay> prepays;
    // Totals of the plan with every prepayment handled the other way. payments counts its
    // payments, and paymentLast is that plan's last payment.
    double totalInterest, totalPaid;
    int payments;
    double paymentLast;
};

void PrintTo(const OtherHandlingCase& c, std::ostream* os) { *os << c.name; }

const std::vector<OtherHandlingCase>& OtherHandlingCases()
{
    // The shortened installment case and the no-handling case expect the same figures, 2.827097
    // interest over 12 payments ending with 6.050066. With nothing else changed, 20 repaid with
    // payment 4 gives the lowered plan.
    static const std::vector<OtherHandlingCase> cases = {
        {"PrincipalShortenedBecomesLowered",
         "by hand: 120 over 12 months at 6 %, 30 with payment 3; lowered, 60 is spread over the 9 "
         "months left: interest 1.65 + 0.005 × 60 × 45 / 9 = 3.15, last payment 60 / 9 × 1.005 = 6.70",
         Inputs(120, 12, 6, METHOD_EQUAL_PRINCIPAL), {{2, 30, PREPAY_SHORTEN_TERM, 0, 1}}, 3.15, 123.15, 12, 6.7},
        {"PrincipalGivenMonthsAreDroppedWhenLowered",
         "the same by hand: the 5 months given go with the shortening",
         Inputs(120, 12, 6, METHOD_EQUAL_PRINCIPAL), {{2, 30, PREPAY_SHORTEN_TERM, 5, 0}}, 3.15, 123.15, 12, 6.7},
        {"PrincipalLoweredBecomesShortenedWithWorkedOutMonths",
         "by hand: the search adds 10, 20, 30 and stops at equality, 2 months off; 60 over 7 months: "
         "interest 1.65 + 0.005 × 60 / 7 × 28 = 2.85, last payment 60 / 7 × 1.005",
         Inputs(120, 12, 6, METHOD_EQUAL_PRINCIPAL), {{2, 30, PREPAY_LOWER_PAYMENT, 0, 0}}, 2.85, 122.85, 10,
         60.0 / 7 * 1.005},
        {"InstallmentShortenedBecomesLowered",
         "closed formula: PMT(0.5 %, 12, -100) = 8.606643 four times, 20 prepaid, then PMT over the 8 "
         "months left = 6.050066; interest 4 × 8.606643 + 20 + 8 × 6.050066 − 100 = 2.827097",
         Inputs(100, 12, 6, METHOD_EQUAL_INSTALLMENT), {{3, 20, PREPAY_SHORTEN_TERM, 0, 1}}, 2.827097, 102.827097,
         12, 6.050066},
        {"InstallmentLoweredBecomesShortenedWithWorkedOutMonths",
         "closed formula: the search takes 2 months off (8.2700 + 8.3113 < 20), then PMT over the 6 "
         "months left = 8.026854; interest 4 × 8.606643 + 20 + 6 × 8.026854 − 100 = 2.587696",
         Inputs(100, 12, 6, METHOD_EQUAL_INSTALLMENT), {{3, 20, PREPAY_LOWER_PAYMENT, 0, 0}}, 2.587696, 102.587696,
         10, 8.026854},
        {"InstallmentNoHandlingStaysAsItIs",
         "closed formula: 20 repaid with payment 4 and nothing else changed lowers the payment as "
         "well, so the plan is its own other handling: 2.827097 over 12 payments",
         Inputs(100, 12, 6, METHOD_EQUAL_INSTALLMENT), {{3, 20, PREPAY_NONE, 0, 0}}, 2.827097, 102.827097, 12,
         6.050066},
    };
    return cases;
}

class PlanSummaryOtherHandling : public ::testing::TestWithParam<OtherHandlingCase> {};

TEST_P(PlanSummaryOtherHandling, MatchesHandWorkedFigures)
{
    const OtherHandlingCase& c = GetParam();
    SCOPED_TRACE(c.source);
    const auto plan = Calculate(c.inputs, c.prepays, {});
    // Copy kept to show that SummarizeOtherHandling leaves the table as it was.
    const auto before = std::make_unique<CPlanTable>(plan->table);
    const COtherHandling other = SummarizeOtherHandling(plan->table, c.inputs);
    EXPECT_EQ(std::memcmp(before.get(), &plan->table, sizeof(CPlanTable)), 0) << "the table is not changed";
    // Money within 1e-6 of the hand figures, which are given to six decimals.
    EXPECT_NEAR(other.totals.totalInterest, c.totalInterest, 1e-6);
    EXPECT_NEAR(other.totals.totalPaid, c.totalPaid, 1e-6);
    // Principal within 1e-9: the other handling repays the whole loan, prepayments included.
    EXPECT_NEAR(other.totals.totalPrincipal, c.inputs.loanAmount, 1e-9);
    EXPECT_EQ(other.totals.payments, c.payments);
    EXPECT_NEAR(other.paymentLast, c.paymentLast, 1e-6);

    // The summary carries the same figures, bit for bit.
    const CPlanSummary s = SummarizePlan(plan->table, c.inputs, plan->resultingTerm);
    // The summary's otherHandling must equal the standalone call exactly.
    EXPECT_EQ(s.otherHandling.totals.totalInterest, other.totals.totalInterest);
    EXPECT_EQ(s.otherHandling.totals.totalPaid, other.totals.totalPaid);
    EXPECT_EQ(s.otherHandling.totals.payments, other.totals.payments);
    EXPECT_EQ(s.otherHandling.paymentLast, other.paymentLast);
}

INSTANTIATE_TEST_SUITE_P(PlanSummary, PlanSummaryOtherHandling, ::testing::ValuesIn(OtherHandlingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlanSummary, OtherHandlingOfTheOtherHandlingIsThePlan)
{
    // Handling each booking the other way twice gives the plan back, where the months of the
    // shortening bookings are worked out: 1,000,000 over 360 months at 4.9 % with two bookings.
    const CPlanInputs inputs = Inputs(1000000, 360, 4.9, METHOD_EQUAL_INSTALLMENT);
    // The plan: 150,000 shortening the term with payment 31, and 50,000 lowering the payment with
    // payment 81.
    const std::vector<Prepay> prepays = {{30, 150000, PREPAY_SHORTEN_TERM, 0, 1}, {80, 50000, PREPAY_LOWER_PAYMENT, 0, 0}};
    const auto plan = Calculate(inputs, prepays, {});
    // The same bookings with their handlings exchanged; its other handling exchanges them back.
    const auto swapped = Calculate(inputs, {{30, 150000, PREPAY_LOWER_PAYMENT, 0, 0}, {80, 50000, PREPAY_SHORTEN_TERM, 0, 1}}, {});
    // Computed from the swapped table, so the result must be the plan's own term, interest and
    // last payment, exactly.
    const COtherHandling other = SummarizeOtherHandling(swapped->table, inputs);
    EXPECT_EQ(other.totals.payments, plan->resultingTerm);
    EXPECT_EQ(other.totals.totalInterest, plan->table.m_paidInterest[plan->resultingTerm - 1]);
    EXPECT_EQ(other.paymentLast, plan->table.m_payment[plan->resultingTerm - 1]);
    // Without a prepayment the other handling is the plan itself.
    const auto plain = Calculate(inputs, {}, {});
    const COtherHandling same = SummarizeOtherHandling(plain->table, inputs);
    EXPECT_EQ(same.totals.payments, 360);
    EXPECT_EQ(same.totals.totalInterest, plain->table.m_paidInterest[359]);
}

TEST(PlanSummary, FiguresThatOverflowAreNotFinite)
{
    // 6 % of 1e308 overflows each month's interest, so the totals and what is saved do too.
    const CPlanInputs inputs = Inputs(1e308, 12, 6, METHOD_EQUAL_PRINCIPAL);
    const auto plan = Calculate(inputs, {}, {});
    // The table itself already reports the overflow over the term's rows.
    EXPECT_FALSE(plan->table.HasFiniteFigures(plan->resultingTerm));
    EXPECT_FALSE(HasFiniteFigures(SummarizePlan(plan->table, inputs, plan->resultingTerm)));
    // Each figure alone makes the summary not finite.
    const CPlanInputs fine = Inputs(1000, 12, 6, METHOD_EQUAL_PRINCIPAL);
    // A loan of 1,000 gives finite figures, a baseline in which to break one figure at a time.
    const auto finePlan = Calculate(fine, {}, {});
    const CPlanSummary finite = SummarizePlan(finePlan->table, fine, finePlan->resultingTerm);
    // ASSERT, since the loop below means something only if the baseline is finite.
    ASSERT_TRUE(HasFiniteFigures(finite));
    // Pointer-to-member loop: each copy gets infinity in exactly one plain figure of the summary.
    for (double CPlanSummary::*figure : {&CPlanSummary::paymentFirst, &CPlanSummary::paymentLast,
                                         &CPlanSummary::monthlyDecrease, &CPlanSummary::interestSaved}) {
        CPlanSummary broken = finite;
        broken.*figure = std::numeric_limits<double>::infinity();
        EXPECT_FALSE(HasFiniteFigures(broken));
    }
    // Then NaN goes into one figure of the plan's totals or of the other method's totals;
    // otherHandling's totals are not varied here.
    for (CPlanTotals CPlanSummary::*totals : {&CPlanSummary::totals, &CPlanSummary::otherMethod}) {
        for (double CPlanTotals::*figure :
             {&CPlanTotals::totalPrincipal, &CPlanTotals::totalInterest, &CPlanTotals::totalPaid}) {
            CPlanSummary broken = finite;
            (broken.*totals).*figure = std::numeric_limits<double>::quiet_NaN();
            EXPECT_FALSE(HasFiniteFigures(broken));
        }
    }
}

TEST(PlanSummary, TermOfZeroAskedForGivesNoPaymentsAnywhere)
{
    // A requested term of 0.
    const CPlanInputs inputs = Inputs(1000000, 0, 4.9, METHOD_EQUAL_INSTALLMENT);
    // The booking at slot 5 lies past the zero-length term.
    const auto plan = Calculate(inputs, {{5, 1000, PREPAY_SHORTEN_TERM, 0, 1}}, {});
    const CPlanSummary s = SummarizePlan(plan->table, inputs, plan->resultingTerm);
    // Nothing is paid in the plan or under the other method, and nothing is saved.
    EXPECT_EQ(s.totals.payments, 0);
    EXPECT_EQ(s.totals.totalPaid, 0.0);
    EXPECT_EQ(s.otherMethod.payments, 0);
    EXPECT_EQ(s.otherMethod.totalPaid, 0.0);
    EXPECT_EQ(s.monthsSaved, 0);
    EXPECT_EQ(s.interestSaved, 0.0);
    // The booking at slot 5 does not count as a prepayment here.
    EXPECT_FALSE(s.hasPrepayments);
    // A term of 0 puts the last pay date one month before the first payment: 2024-01-15 gives
    // 2023-12-15.
    EXPECT_EQ(s.lastPayDate, "2023-12-15");
}

}  // namespace
