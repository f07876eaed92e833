// Tests of the combined plan of a 组合贷款: bit for bit against the two parts calculated as single
// loans, against the published combined example, and over generated pairs of plans.
#include "CombinedPlan.h"
#include "PaymentCalendar.h"
#include "PlanSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BookedPlan.h"

namespace {

using test::Prepay;
using test::RateChange;

struct Part {
    double loan;
    int term;
    double rate;
    std::vector<Prepay> prepays;
    std::vector<RateChange> rateChanges;
};

/// One part calculated alone, exactly as a single loan: booked as the submit commands book it,
/// then Calculate.
struct CalculatedPart {
    CPlanTable table;
    CPlanInputs inputs;
    int resultingTerm = 0;
};

std::unique_ptr<CalculatedPart> CalculatePart(const Part& part, int method, const CLocalDate& first)
{
    auto calculated = std::make_unique<CalculatedPart>();
    calculated->inputs = CPlanInputs{part.loan, part.term, part.rate, method, first, nullptr};
    calculated->resultingTerm =
        test::BookAndCalculate(calculated->table, calculated->inputs, part.prepays, part.rateChanges);
    return calculated;
}

CCombinedPlan Combine(const CalculatedPart& commercial, const CalculatedPart& fund, const CLocalDate& first)
{
    return CombinePlans(commercial.table, commercial.resultingTerm, fund.table, fund.resultingTerm, first);
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

double Round(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

/// The monthly payment of the closed annuity formula X·ρ / (1 − (1 + ρ)^−n), ρ = rate / 1200.
double AnnuityPayment(double loan, double rate, int months)
{
    const double rho = rate / 1200;
    return loan * rho / (1 - std::pow(1 + rho, -months));
}

/// Checks every figure of the combined plan against the two single-loan runs: each month the
/// commercial part's value plus the 公积金 part's (0 for a part that has ended) bit for bit, and the
/// summary against each part's own summary.
void ExpectSumOfParts(const CCombinedPlan& combined, const CalculatedPart& c, const CalculatedPart& f,
                      const CLocalDate& first)
{
    const int cPayments = CPlanTable::SlotsOfTerm(c.resultingTerm);
    const int fPayments = CPlanTable::SlotsOfTerm(f.resultingTerm);
    const int months = std::max(cPayments, fPayments);
    ASSERT_EQ(combined.rows.size(), static_cast<std::size_t>(months));
    for (int k = 0; k < months; ++k) {
        SCOPED_TRACE("month " + std::to_string(k + 1));
        const CCombinedRow& row = combined.rows[static_cast<std::size_t>(k)];
        const bool cPays = k < cPayments;
        const bool fPays = k < fPayments;
        const double cPayment = cPays ? c.table.m_payment[k] : 0.0;
        const double fPayment = fPays ? f.table.m_payment[k] : 0.0;
        EXPECT_EQ(row.month, k + 1);
        EXPECT_EQ(row.date, ComputeLastPayDate(first, k + 1));
        EXPECT_TRUE(SameBits(row.commercialPayment, cPayment)) << row.commercialPayment;
        EXPECT_TRUE(SameBits(row.fundPayment, fPayment)) << row.fundPayment;
        EXPECT_TRUE(SameBits(row.payment, cPayment + fPayment));
        EXPECT_TRUE(SameBits(row.principal, (cPays ? c.table.m_principal[k] : 0.0) +
                                                (fPays ? f.table.m_principal[k] : 0.0)));
        EXPECT_TRUE(SameBits(row.interest, (cPays ? c.table.m_interest[k] : 0.0) +
                                               (fPays ? f.table.m_interest[k] : 0.0)));
        EXPECT_TRUE(SameBits(row.remaining, (cPays ? c.table.m_remaining[k] : 0.0) +
                                                (fPays ? f.table.m_remaining[k] : 0.0)));
        // After one part has ended, every figure is the other part's own, bit for bit.
        if (!fPays) {
            EXPECT_TRUE(SameBits(row.payment, c.table.m_payment[k]));
            EXPECT_TRUE(SameBits(row.remaining, c.table.m_remaining[k]));
        }
        if (!cPays) {
            EXPECT_TRUE(SameBits(row.payment, f.table.m_payment[k]));
            EXPECT_TRUE(SameBits(row.remaining, f.table.m_remaining[k]));
        }
    }

    const CPlanSummary cs = SummarizePlan(c.table, c.inputs, c.resultingTerm);
    const CPlanSummary fs = SummarizePlan(f.table, f.inputs, f.resultingTerm);
    const CCombinedSummary& s = combined.summary;
    EXPECT_TRUE(SameBits(s.totalInterest, cs.totals.totalInterest + fs.totals.totalInterest));
    EXPECT_TRUE(SameBits(s.totalPaid, cs.totals.totalPaid + fs.totals.totalPaid));
    EXPECT_TRUE(SameBits(s.totalPrincipal, (cPayments > 0 ? c.table.m_paidPrincipal[cPayments - 1] : 0.0) +
                                               (fPayments > 0 ? f.table.m_paidPrincipal[fPayments - 1] : 0.0)));
    EXPECT_EQ(s.payments, std::max(cs.totals.payments, fs.totals.payments));
    EXPECT_EQ(s.lastPayDate, std::max(cs.lastPayDate, fs.lastPayDate));
    if (months > 0) {
        EXPECT_TRUE(SameBits(s.paymentFirst, cs.paymentFirst + fs.paymentFirst));
        const double cLast = cPayments == months ? cs.paymentLast : 0.0;
        const double fLast = fPayments == months ? fs.paymentLast : 0.0;
        EXPECT_TRUE(SameBits(s.paymentLast, cLast + fLast));
    }
}

struct PairCase {
    const char* name;
    int method;
    Part commercial;
    Part fund;
    int expectedCommercialPayments;
    int expectedFundPayments;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

const CLocalDate kFirst{2025, 1, 20};

const std::vector<PairCase>& PairCases()
{
    static const std::vector<PairCase> cases = {
        {"FundEndsFirst", METHOD_EQUAL_INSTALLMENT, {700000, 360, 4.9, {}, {}}, {300000, 240, 3.25, {}, {}}, 360, 240},
        {"CommercialEndsFirst", METHOD_EQUAL_PRINCIPAL, {200000, 120, 4.2, {}, {}}, {500000, 300, 3.1, {}, {}}, 120, 300},
        {"SameTerm", METHOD_EQUAL_PRINCIPAL, {700000, 360, 4.9, {}, {}}, {300000, 360, 3.25, {}, {}}, 360, 360},
        // Worked out, the commercial shortening takes its months off the term; the 公积金 part keeps
        // its term and lowers its payment, with a rate change after the prepayment.
        {"PrepaymentInEachPartInstallment", METHOD_EQUAL_INSTALLMENT,
         {700000, 360, 4.9, {{24, 100000, PREPAY_SHORTEN_TERM, 0, 0}}, {{36, 4.2}}},
         {300000, 360, 3.25, {{12, 50000, PREPAY_LOWER_PAYMENT, 0, 0}}, {{48, 2.85}}},
         -1, 360},
        {"PrepaymentInEachPartPrincipal", METHOD_EQUAL_PRINCIPAL,
         {700000, 360, 4.9, {{60, 200000, PREPAY_SHORTEN_TERM, 0, 1}}, {}},
         {300000, 240, 3.25, {{6, 30000, PREPAY_SHORTEN_TERM, 24, 0}, {100, 20000, PREPAY_LOWER_PAYMENT, 0, 0}}, {}},
         -1, -1},
        // Slot 0 takes no booking, so the earliest a prepayment can end a part is with payment 2: the
        // booking is cut to what is owed after that month's principal.
        {"FundEndedByAPrepaymentWithItsSecondPayment", METHOD_EQUAL_INSTALLMENT,
         {700000, 360, 4.9, {}, {}}, {300000, 360, 3.25, {{1, 1e9, PREPAY_SHORTEN_TERM, 0, 0}}, {}}, 360, 2},
        {"CommercialEndedByAPrepaymentWithItsSecondPayment", METHOD_EQUAL_PRINCIPAL,
         {700000, 360, 4.9, {{1, 1e9, PREPAY_LOWER_PAYMENT, 0, 0}}, {}}, {300000, 360, 3.25, {}, {}}, 2, 360},
        {"FundOfOneMonth", METHOD_EQUAL_INSTALLMENT, {700000, 360, 4.9, {}, {}}, {300000, 1, 3.25, {}, {}}, 360, 1},
        {"BothOfOneMonth", METHOD_EQUAL_PRINCIPAL, {700000, 1, 4.9, {}, {}}, {300000, 1, 3.25, {}, {}}, 1, 1},
    };
    return cases;
}

class CombinedPlanSums : public ::testing::TestWithParam<PairCase> {};

INSTANTIATE_TEST_SUITE_P(CombinedPlan, CombinedPlanSums, ::testing::ValuesIn(PairCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CombinedPlanSums, AreTheTwoSingleLoanRunsAddedBitForBit)
{
    const PairCase& p = GetParam();
    const auto c = CalculatePart(p.commercial, p.method, kFirst);
    const auto f = CalculatePart(p.fund, p.method, kFirst);
    // -1: the part's payments depend on worked-out months; only its ending before the term counts.
    if (p.expectedCommercialPayments >= 0)
        EXPECT_EQ(c->resultingTerm, p.expectedCommercialPayments);
    else
        EXPECT_LT(c->resultingTerm, p.commercial.term);
    if (p.expectedFundPayments >= 0)
        EXPECT_EQ(f->resultingTerm, p.expectedFundPayments);
    else
        EXPECT_LT(f->resultingTerm, p.fund.term);
    ExpectSumOfParts(Combine(*c, *f, kFirst), *c, *f, kFirst);
}

TEST(CombinedPlan, APartEndedEarlyOwesNothingAndPaysNothingAfterItsLastPayment)
{
    const auto c = CalculatePart({700000, 360, 4.9, {}, {}}, METHOD_EQUAL_INSTALLMENT, kFirst);
    const auto f = CalculatePart({300000, 360, 3.25, {{1, 1e9, PREPAY_SHORTEN_TERM, 0, 0}}, {}},
                                 METHOD_EQUAL_INSTALLMENT, kFirst);
    ASSERT_EQ(f->resultingTerm, 2);
    const CCombinedPlan combined = Combine(*c, *f, kFirst);
    ASSERT_EQ(combined.rows.size(), 360u);
    // Month 2 carries the 公积金 part's last payment (the prepayment itself is no payment).
    EXPECT_GT(combined.rows[1].fundPayment, 0.0);
    EXPECT_TRUE(SameBits(combined.rows[1].remaining, c->table.m_remaining[1]));
    for (std::size_t k = 2; k < combined.rows.size(); ++k) {
        EXPECT_EQ(combined.rows[k].fundPayment, 0.0) << k;
        EXPECT_TRUE(SameBits(combined.rows[k].payment, combined.rows[k].commercialPayment)) << k;
    }
    // Both loans are repaid: the 公积金 part's 已还本金 includes what its prepayment paid.
    EXPECT_NEAR(combined.summary.totalPrincipal, 1000000.0, 1e-6);
    EXPECT_EQ(combined.summary.lastPayDate, "2054-12-20");
}

// The terms given decide which slots are read: a part of 0 payments (or fewer) adds nothing, and a
// term above the table is read up to its last slot.
TEST(CombinedPlan, TermsAreBoundedToTheTable)
{
    const auto c = CalculatePart({120, 12, 6, {}, {}}, METHOD_EQUAL_PRINCIPAL, kFirst);
    const auto full = CalculatePart({1000000, 360, 4.9, {}, {}}, METHOD_EQUAL_PRINCIPAL, kFirst);

    const CCombinedPlan alone = CombinePlans(c->table, 12, full->table, 0, kFirst);
    ASSERT_EQ(alone.rows.size(), 12u);
    for (const CCombinedRow& row : alone.rows)
        EXPECT_EQ(row.fundPayment, 0.0);
    EXPECT_TRUE(SameBits(alone.summary.totalInterest, c->table.m_paidInterest[11]));
    EXPECT_EQ(alone.summary.lastPayDate, "2025-12-20");

    const CCombinedPlan negative = CombinePlans(c->table, -5, full->table, -1, kFirst);
    EXPECT_TRUE(negative.rows.empty());
    EXPECT_EQ(negative.summary.payments, 0);
    EXPECT_EQ(negative.summary.totalPaid, 0.0);
    EXPECT_EQ(negative.summary.paymentFirst, 0.0);
    EXPECT_EQ(negative.summary.lastPayDate, ComputeLastPayDate(kFirst, 0));

    const CCombinedPlan above = CombinePlans(c->table, 12, full->table, 100000, kFirst);
    ASSERT_EQ(above.rows.size(), static_cast<std::size_t>(MAX_PAYMENTS));
    EXPECT_TRUE(SameBits(above.summary.totalInterest, c->table.m_paidInterest[11] + full->table.m_paidInterest[359]));
    EXPECT_EQ(above.summary.lastPayDate, "2054-12-20");
}

// Published combined example: commercial 700,000 at 4.9 % and 公积金 300,000 at 3.25 % over 30
// years. 等额本息 by the annuity formula: 3,715.09 + 1,305.62 = 5,020.71 every month.
TEST(CombinedPlanPublished, EqualInstallment700kAt4Point9And300kAt3Point25)
{
    const auto c = CalculatePart({700000, 360, 4.9, {}, {}}, METHOD_EQUAL_INSTALLMENT, kFirst);
    const auto f = CalculatePart({300000, 360, 3.25, {}, {}}, METHOD_EQUAL_INSTALLMENT, kFirst);
    const CCombinedPlan combined = Combine(*c, *f, kFirst);
    ASSERT_EQ(combined.rows.size(), 360u);
    for (const CCombinedRow& row : combined.rows) {
        ASSERT_EQ(Round(row.commercialPayment, 2), 3715.09) << row.month;
        ASSERT_EQ(Round(row.fundPayment, 2), 1305.62) << row.month;
        ASSERT_EQ(Round(row.payment, 2), 5020.71) << row.month;
    }
    // The annuity formula's payments: both totals are 360 payments less the loans.
    const double paymentC = AnnuityPayment(700000, 4.9, 360);
    const double paymentF = AnnuityPayment(300000, 3.25, 360);
    EXPECT_NEAR(combined.summary.paymentFirst, paymentC + paymentF, 1e-6);
    EXPECT_NEAR(combined.summary.paymentLast, paymentC + paymentF, 1e-6);
    EXPECT_NEAR(combined.summary.totalPaid, 360 * (paymentC + paymentF), 1e-4);
    EXPECT_NEAR(combined.summary.totalInterest, 360 * (paymentC + paymentF) - 1000000, 1e-4);
    EXPECT_NEAR(combined.summary.totalPrincipal, 1000000, 1e-6);
    EXPECT_EQ(combined.summary.payments, 360);
    EXPECT_EQ(combined.summary.lastPayDate, "2054-12-20");
    EXPECT_LT(std::fabs(combined.rows.back().remaining), 1e-6);
}

// The same loans by 等额本金, by hand: month m pays X / 360 + (X − (m − 1) · X / 360) · r / 1200 of
// each part. First month 700,000 / 360 + 700,000 × 4.9 / 1200 = 1,944.44 + 2,858.33 = 4,802.78 and
// 300,000 / 360 + 300,000 × 3.25 / 1200 = 833.33 + 812.50 = 1,645.83, together 6,448.61; the last
// month 1,944.44 × (1 + 4.9 / 1200) = 1,952.38 and 833.33 × (1 + 3.25 / 1200) = 835.59, together
// 2,787.97; interest 2,858.33 × 180.5 + 812.50 × 180.5 = 515,929.17 + 146,656.25 = 662,585.42.
TEST(CombinedPlanPublished, EqualPrincipal700kAt4Point9And300kAt3Point25)
{
    const auto c = CalculatePart({700000, 360, 4.9, {}, {}}, METHOD_EQUAL_PRINCIPAL, kFirst);
    const auto f = CalculatePart({300000, 360, 3.25, {}, {}}, METHOD_EQUAL_PRINCIPAL, kFirst);
    const CCombinedPlan combined = Combine(*c, *f, kFirst);
    ASSERT_EQ(combined.rows.size(), 360u);
    const CCombinedRow& first = combined.rows.front();
    EXPECT_EQ(Round(first.commercialPayment, 2), 4802.78);
    EXPECT_EQ(Round(first.fundPayment, 2), 1645.83);
    EXPECT_EQ(Round(first.payment, 2), 6448.61);
    EXPECT_EQ(Round(first.principal, 2), 2777.78);
    EXPECT_EQ(Round(first.interest, 2), 3670.83);
    EXPECT_EQ(Round(first.remaining, 2), 997222.22);
    const CCombinedRow& last = combined.rows.back();
    EXPECT_EQ(Round(last.commercialPayment, 2), 1952.38);
    EXPECT_EQ(Round(last.fundPayment, 2), 835.59);
    EXPECT_EQ(Round(last.payment, 2), 2787.97);
    EXPECT_EQ(Round(combined.summary.paymentFirst, 2), 6448.61);
    EXPECT_EQ(Round(combined.summary.paymentLast, 2), 2787.97);
    EXPECT_EQ(Round(combined.summary.totalInterest, 2), 662585.42);
    EXPECT_EQ(Round(combined.summary.totalPaid, 2), 1662585.42);
    EXPECT_EQ(combined.summary.payments, 360);
    EXPECT_LT(std::fabs(last.remaining), 1e-6);
}

/// Deterministic choices from mt19937_64's raw output (its sequence is fixed by the standard).
class Chooser {
public:
    explicit Chooser(std::uint64_t seed) : m_random(seed) {}
    std::uint64_t Below(std::uint64_t n) { return m_random() % n; }
    double Cents(std::int64_t maxCents) { return static_cast<double>(static_cast<std::int64_t>(Below(maxCents + 1))) / 100; }

private:
    std::mt19937_64 m_random;
};

Part RandomPart(Chooser& choose)
{
    static const std::int32_t kModes[] = {PREPAY_SHORTEN_TERM, PREPAY_LOWER_PAYMENT, PREPAY_NONE};
    Part part;
    part.loan = 1000 + choose.Cents(300000000);
    part.term = choose.Below(6) == 0 ? static_cast<int>(1 + choose.Below(3)) : static_cast<int>(1 + choose.Below(360));
    part.rate = choose.Cents(1500);
    const int prepays = static_cast<int>(choose.Below(4));
    for (int i = 0; i < prepays; ++i) {
        const int slot = static_cast<int>(1 + choose.Below(static_cast<std::uint64_t>(part.term)));
        // Now and then more than is owed, so that the part ends with that payment.
        const double amount = choose.Below(8) == 0 ? part.loan * 2 : choose.Cents(static_cast<std::int64_t>(part.loan * 40));
        const std::int32_t mode = kModes[choose.Below(3)];
        const std::int32_t months = choose.Below(3) == 0 ? static_cast<std::int32_t>(choose.Below(24)) : 0;
        part.prepays.push_back({slot, amount, mode, months, static_cast<std::int32_t>(choose.Below(2))});
    }
    if (choose.Below(2) == 0)
        part.rateChanges.push_back({static_cast<int>(1 + choose.Below(360)), choose.Cents(1000)});
    return part;
}

// Over generated pairs of plans: the combined plan repays exactly both loans, its last row owes
// nothing, its totals are the parts' totals added and its rows agree with its totals.
TEST(CombinedPlanProperty, GeneratedPairsRepayBothLoans)
{
    Chooser choose(0xC0B1'7ED5);
    int checked = 0;
    for (int index = 0; index < 400; ++index) {
        const Part commercial = RandomPart(choose);
        const Part fund = RandomPart(choose);
        const int method = choose.Below(2) == 0 ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
        const CLocalDate first{static_cast<int>(2000 + choose.Below(40)), static_cast<int>(1 + choose.Below(12)),
                               static_cast<int>(1 + choose.Below(28))};
        SCOPED_TRACE("pair " + std::to_string(index));
        const auto c = CalculatePart(commercial, method, first);
        const auto f = CalculatePart(fund, method, first);
        // Given months may leave a part's resulting term at or before a booking's month; such a
        // part's payments are not its resulting term, so the pair says nothing of the sum.
        if (c->table.ScheduleRowCount(MAX_PAYMENTS) != c->resultingTerm ||
            f->table.ScheduleRowCount(MAX_PAYMENTS) != f->resultingTerm)
            continue;
        ++checked;
        const CCombinedPlan combined = Combine(*c, *f, first);
        ExpectSumOfParts(combined, *c, *f, first);
        ASSERT_FALSE(combined.rows.empty());

        const CCombinedSummary& s = combined.summary;
        const double loans = commercial.loan + fund.loan;
        const double tolerance = 1e-9 * loans;
        EXPECT_NEAR(combined.rows.back().remaining, 0.0, tolerance);
        EXPECT_NEAR(s.totalPrincipal, loans, tolerance);
        EXPECT_EQ(s.lastPayDate, combined.rows.back().date);
        EXPECT_EQ(combined.rows.front().date, ComputeLastPayDate(first, 1));

        // The rows add up to the totals: each month's payment, plus every prepayment of both parts.
        double prepaid = 0.0;
        for (int k = 0; k < c->resultingTerm; ++k)
            prepaid += c->table.m_prepay[k];
        for (int k = 0; k < f->resultingTerm; ++k)
            prepaid += f->table.m_prepay[k];
        double principal = 0.0, interest = 0.0, paid = 0.0;
        double before = loans;
        for (const CCombinedRow& row : combined.rows) {
            principal += row.principal;
            interest += row.interest;
            paid += row.payment;
            EXPECT_LE(row.remaining, before + tolerance) << row.month;
            EXPECT_GE(row.remaining, -tolerance) << row.month;
            before = row.remaining;
        }
        EXPECT_NEAR(principal + prepaid, loans, tolerance);
        EXPECT_NEAR(interest, s.totalInterest, tolerance);
        EXPECT_NEAR(paid + prepaid, s.totalPaid, tolerance);
        if (HasFailure())
            return;
    }
    // The generator must not have made nearly every pair one that is passed over.
    EXPECT_GT(checked, 300);
}

}  // namespace
