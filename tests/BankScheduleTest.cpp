// Tests of the bank's schedule (按日计息): published and hand-computed figures, the 放款日 rules, the
// remarks, the plans it refuses, and the properties of generated plans checked against a plain
// day-by-day re-computation.
#include "BankSchedule.h"
#include "PaymentCalendar.h"
#include "PlanTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Fen = std::int64_t;

CLocalDate Ymd(int year, int month, int day)
{
    return CLocalDate{year, month, day};
}

/// The fen of a stored amount (amounts are stored as fen / 100.0).
Fen FenOf(double amount)
{
    // Multiplies by 100 and rounds to the nearest integer, so a stored 300.01 whose double lies
    // just off 30001/100 still gives 30001 fen.
    return std::llround(amount * 100);
}

/// True where the stored amount is exactly fen / 100.0 for a whole number of fen.
bool IsWholeFen(double amount)
{
    // The finite check comes first, so NaN and infinity are refused before llround, whose result
    // on them is unspecified; a finite value passes only if converting back to fen / 100.0
    // reproduces it exactly.
    return std::isfinite(amount) && static_cast<double>(FenOf(amount)) / 100.0 == amount;
}

// =============================================================================================
// A plan as the tests book it: prepayments and rate changes with their dates, booked at the slot
// of their date as the submit commands book them.
// =============================================================================================

struct Prepay {
    CLocalDate date;
    double amount;
    // Either PREPAY_LOWER_PAYMENT or PREPAY_SHORTEN_TERM in these tests.
    std::int32_t mode;
    // For a shortening, the months asked to be taken off; the tests also pass negative values,
    // which lengthen the plan up to payment 360.
    std::int32_t months = 0;
    // Nonzero asks for the months to be worked out. The reference re-computation uses given months
    // only when months is nonzero and this is 0.
    std::int32_t autoAdjust = 0;
};

struct RateChange {
    CLocalDate date;
    double rate;
};

struct Plan {
    double loan = 0.0;
    int term = 0;
    // Yearly rate in percent: 3.25 is 3.25 %, R4 32500.
    double rate = 0.0;
    int method = METHOD_EQUAL_INSTALLMENT;
    CLocalDate first;
    CLocalDate disbursed;
    std::vector<Prepay> prepays;
    std::vector<RateChange> rateChanges;
};

/// A table with the plan's bookings, prepared with its base rate, and the bookings' dates.
struct Booked {
    std::unique_ptr<CPlanTable> table = std::make_unique<CPlanTable>();
    std::unique_ptr<CBookingDates> dates = std::make_unique<CBookingDates>();
};

// Books every prepayment and rate change at the slot of its date, then prepares the table with the
// base rate; PrepareCalculation must come after the bookings. Dates go into CBookingDates only for
// slots that can hold them, so other slots keep a zero year, which the reference re-computation
// reads as "no date".
Booked Book(const Plan& plan)
{
    Booked booked;
    for (const Prepay& p : plan.prepays) {
        // A date on a payment day falls in the slot after it. With first payment 2024-02-15, both
        // 2024-02-15 and 2024-03-01 give slot 1, as the hand cases show.
        const int slot = SlotOfDate(p.date, plan.first);
        // Booked whatever the slot. Where the slot lies past the plan, the table keeps the amount
        // as given, as BookingPastThePlanIsNotApplied checks.
        booked.table->BookPrepayment(slot, p.amount, p.mode, p.months, p.autoAdjust);
        if (CPlanTable::IsBookableSlot(slot))
            booked.dates->prepayDate[slot] = p.date;
    }
    for (const RateChange& r : plan.rateChanges) {
        const int slot = SlotOfDate(r.date, plan.first);
        booked.table->BookRateChange(slot, plan.term, r.rate);
        // A rate change keeps its date only for slots 1 to SlotsOfTerm(term) − 1. A change at slot
        // 0 or past the term has no date, so no period is split by its day.
        if (slot > 0 && slot < CPlanTable::SlotsOfTerm(plan.term))
            booked.dates->rateFrom[slot] = r.date;
    }
    booked.table->PrepareCalculation(plan.rate);
    return booked;
}

/// The plan's bank schedule on its own table.
struct Computed {
    Booked booked;
    std::unique_ptr<CBankPeriods> periods = std::make_unique<CBankPeriods>();
    // The term returned by ComputeBankSchedule: the given term cut to 360, shortened by
    // prepayments, or unchanged for terms of zero or less.
    int term = 0;

    const CPlanTable& table() const { return *booked.table; }
};

// Books the plan on a fresh table, then lets ComputeBankSchedule fill the table's figures and the
// periods' days, new-rate days and by-days flags.
Computed Compute(const Plan& plan)
{
    Computed c;
    c.booked = Book(plan);
    c.term = ComputeBankSchedule(*c.booked.table, plan.method, plan.loan, plan.term, plan.first, plan.disbursed,
                                 *c.booked.dates, c.periods.get());
    return c;
}

// =============================================================================================
// Published figures
// =============================================================================================

/// Payments from one slot to another (both included) of one amount.
struct PaymentRun {
    int fromSlot;
    int toSlot;
    Fen payment;
};

struct PublishedCase {
    const char* name;
    const char* source;
    Plan plan;
    int term;
    std::vector<PaymentRun> payments;
};

// Makes gtest print a case by its name rather than its bytes.
void PrintTo(const PublishedCase& c, std::ostream* os) { *os << c.name; }

Plan ReferencePlan800k()
{
    Plan p;
    p.loan = 800000;
    p.term = 360;
    p.rate = 3.25;
    p.method = METHOD_EQUAL_INSTALLMENT;
    // First payment one month after the 放款日, so the first period has 31 days (2025-01-15 to
    // 2025-02-15).
    p.first = Ymd(2025, 2, 15);
    p.disbursed = Ymd(2025, 1, 15);
    return p;
}

Plan ReferencePlanRateChange()
{
    Plan p;
    p.loan = 1000000;
    p.term = 360;
    p.rate = 6.55;
    p.method = METHOD_EQUAL_INSTALLMENT;
    p.first = Ymd(2014, 11, 20);
    p.disbursed = Ymd(2014, 10, 20);
    // 2015-01-01 lies in slot 2, the period 2014-12-21 to 2015-01-20, so only that period is split
    // by the new rate.
    p.rateChanges = {{Ymd(2015, 1, 1), 6.15}};
    return p;
}

class PublishedFigures : public ::testing::TestWithParam<PublishedCase> {};

// Checks the resulting term, then every slot of each run against the published payment in fen.
TEST_P(PublishedFigures, PayAsTheBankSchedulesThem)
{
    const PublishedCase& c = GetParam();
    const Computed computed = Compute(c.plan);
    ASSERT_EQ(computed.term, c.term) << c.source;
    for (const PaymentRun& run : c.payments) {
        for (int k = run.fromSlot; k <= run.toSlot; ++k)
            ASSERT_EQ(FenOf(computed.table().m_payment[k]), run.payment) << "slot " << k << ", " << c.source;
    }
}

// In the 800,000 case the first payment is higher because its 31-day interest is counted by days,
// and the last payment differs because it repays what is left. In the 1,000,000 case, slot 2 is
// the split month and the payment changes from slot 3 on.
const PublishedCase kPublishedCases[] = {
    {"Loan800kAt325", "a bank's published schedule: 等额本息 800,000 at 3.25 % over 360 months, paid out 2025-01-15",
     ReferencePlan800k(), 360,
     {{0, 0, 355387}, {1, 358, 348165}, {359, 359, 348215}}},
    {"Loan1mRateChange", "a bank's published schedule: 等额本息 1,000,000 at 6.55 %, 6.15 % from 2015-01-01",
     ReferencePlanRateChange(), 360, {{0, 0, 653555}, {1, 1, 635360}, {2, 2, 638569}, {3, 358, 609316}}},
};

// Each instance is named after its case, so a failure names the published schedule.
INSTANTIATE_TEST_SUITE_P(BankSchedule, PublishedFigures, ::testing::ValuesIn(kPublishedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first month of the 800,000 plan counts 31 days by days: 800,000 × 3.25 % × 31 / 360 =
// 2,238.888… → 2,238.89 (published), and its remark says so; the second month is plain.
TEST(BankSchedulePublished, FirstPeriodIsCountedByItsDays)
{
    const Computed c = Compute(ReferencePlan800k());
    EXPECT_EQ(FenOf(c.table().m_interest[0]), 223889);
    EXPECT_EQ(c.periods->days[0], 31);
    EXPECT_TRUE(c.periods->byDays[0]);
    // A by-days period's remark names its days; a plain month has an empty remark.
    EXPECT_EQ(BankPeriodRemark(*c.periods, 0), "按31天计息");
    EXPECT_FALSE(c.periods->byDays[1]);
    EXPECT_EQ(BankPeriodRemark(*c.periods, 1), "");
    EXPECT_EQ(c.periods->days[1], 28);  // 2025-02-15 to 2025-03-15
    EXPECT_EQ(c.table().ResultingTerm(), 360);
    // The last of the 360 payments leaves nothing owed.
    EXPECT_EQ(FenOf(c.table().m_remaining[359]), 0);
}

// January 2015 of the 1,000,000 plan: 12-21 to 12-31 at 6.55 %, 01-01 to 01-20 at 6.15 %.
TEST(BankSchedulePublished, RateChangeSplitsItsPeriodByItsDay)
{
    const Computed c = Compute(ReferencePlanRateChange());
    EXPECT_EQ(c.periods->days[2], 31);
    // The period starts on 2014-12-20. DaysBetween(12-20, 01-01) = 12, so day 12 is the first at
    // the new rate. That gives 31 − 12 + 1 = 20 days, 01-01 to 01-20, and the 11 days 12-21 to
    // 12-31 stay at 6.55 %.
    EXPECT_EQ(c.periods->newRateDays[2], 20);
    EXPECT_TRUE(c.periods->byDays[2]);
    EXPECT_EQ(BankPeriodRemark(*c.periods, 2), "按31天计息，其中20天按新利率");
    EXPECT_FALSE(c.periods->byDays[3]);
    EXPECT_EQ(c.periods->newRateDays[3], 0);
}

// Payments on the 31st and a new rate from 01-01: the period after 12-31 begins on 01-01, so every
// day of it is at the new rate and January is a plain month. From 01-02 on it is split: 1 day at
// the old rate, 30 at the new (the bank's rule for a new rate: it counts from its own day).
TEST(BankSchedulePublished, NewRateFromJanuaryFirstLeavesJanuaryPlainWithPaymentsOnThe31st)
{
    Plan plan;
    plan.loan = 1000000;
    plan.term = 240;
    plan.rate = 4.9;
    plan.method = METHOD_EQUAL_INSTALLMENT;
    plan.first = Ymd(2024, 10, 31);
    plan.disbursed = Ymd(2024, 9, 30);
    plan.rateChanges = {{Ymd(2025, 1, 1), 4.2}};
    const Computed plain = Compute(plan);
    // Slot 3 is the payment of 2025-01-31.
    EXPECT_EQ(plain.periods->days[3], 31);
    EXPECT_FALSE(plain.periods->byDays[3]);
    EXPECT_EQ(plain.periods->newRateDays[3], 0);
    EXPECT_EQ(BankPeriodRemark(*plain.periods, 3), "");
    // The balance going into slot 3. It is the same in both runs, since the rate only changes from
    // slot 3 on.
    const Fen owed = FenOf(plain.table().m_remaining[2]);
    // round(B × 42000 / 12,000,000), worked out on exact integers.
    EXPECT_EQ(FenOf(plain.table().m_interest[3]), (2 * owed * 42000 + 12000000) / 24000000);

    plan.rateChanges = {{Ymd(2025, 1, 2), 4.2}};
    const Computed split = Compute(plan);
    EXPECT_TRUE(split.periods->byDays[3]);
    // From 01-02 the offset is 2: day 1 (01-01) stays at 4.9 %, days 2 to 31 are at 4.2 %, so 30
    // new-rate days.
    EXPECT_EQ(split.periods->newRateDays[3], 30);
    EXPECT_EQ(BankPeriodRemark(*split.periods, 3), "按31天计息，其中30天按新利率");
    // By days, each day's balance × R4 is summed and divided by 360,000,000 (360 days × 1,000,000,
    // R4 being the rate in percent times 10,000), again rounded half up.
    EXPECT_EQ(FenOf(split.table().m_interest[3]),
              (2 * (owed * 49000 * 1 + owed * 42000 * 30) + 360000000) / 720000000);
}

// =============================================================================================
// Hand-computed plans
//
// 等额本金 1,200.00 over 3 months at 3.6 % (R4 36000), first payment 2024-02-15, 放款日
// 2024-01-15 (31 days), then 29 days (leap February) and 31 days. Plain months pay
// B × 36000 / 12,000,000 = B × 0.003; days pay B × 36000 × days / 360,000,000 = B × days / 10,000.
// =============================================================================================

struct Row {
    Fen principal;
    Fen interest;
    Fen payment;
    Fen remaining;
    const char* remark;
};

// One hand-worked plan: its expected rows, and optionally the booked slot's amount and months as
// the schedule leaves them.
struct HandCase {
    const char* name;
    const char* working;  ///< the hand computation
    Plan plan;
    int term;
    std::vector<Row> rows;
    int bookedSlot = 0;     ///< slot of the plan's booking, or 0
    Fen paidPrepay = 0;     ///< m_prepay after the schedule (fen)
    std::int32_t months = 0;  ///< m_reduceMonthsAt after the schedule
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

// 1,200.00 over 3 months from 2024-02-15, paid out 2024-01-15; at the default 3.6 % its R4 is
// 36000.
Plan SmallPlan(int method, double rate = 3.6)
{
    Plan p;
    p.loan = 1200;
    p.term = 3;
    p.rate = rate;
    p.method = method;
    p.first = Ymd(2024, 2, 15);
    p.disbursed = Ymd(2024, 1, 15);
    return p;
}

// The equal-principal small plan with a single prepayment.
Plan SmallPlanWith(const Prepay& prepay)
{
    Plan p = SmallPlan(METHOD_EQUAL_PRINCIPAL);
    p.prepays = {prepay};
    return p;
}

// 1,000.00 over 2 months at 12 %, an R4 of 120000, or 1 % a month.
Plan SmallInstallment()
{
    Plan p = SmallPlan(METHOD_EQUAL_INSTALLMENT, 12);
    p.loan = 1000;
    p.term = 2;
    return p;
}

class HandComputed : public ::testing::TestWithParam<HandCase> {};

// Checks every row's four figures in fen and its remark. The rows must number exactly the
// resulting term.
TEST_P(HandComputed, GivesTheRowsWorkedOutByHand)
{
    const HandCase& c = GetParam();
    const Computed computed = Compute(c.plan);
    ASSERT_EQ(computed.term, c.term) << c.working;
    ASSERT_EQ(static_cast<int>(c.rows.size()), c.term);
    for (int k = 0; k < c.term; ++k) {
        const Row& row = c.rows[static_cast<std::size_t>(k)];
        EXPECT_EQ(FenOf(computed.table().m_principal[k]), row.principal) << "slot " << k << ": " << c.working;
        EXPECT_EQ(FenOf(computed.table().m_interest[k]), row.interest) << "slot " << k << ": " << c.working;
        EXPECT_EQ(FenOf(computed.table().m_payment[k]), row.payment) << "slot " << k << ": " << c.working;
        EXPECT_EQ(FenOf(computed.table().m_remaining[k]), row.remaining) << "slot " << k << ": " << c.working;
        EXPECT_EQ(BankPeriodRemark(*computed.periods, k), row.remark) << "slot " << k;
    }
    // Cases with a booking also check what the schedule left at that slot: the amount paid (cut to
    // the balance where larger) and the months recorded.
    if (c.bookedSlot > 0) {
        EXPECT_EQ(FenOf(computed.table().m_prepay[c.bookedSlot]), c.paidPrepay);
        EXPECT_EQ(computed.table().m_reduceMonthsAt[c.bookedSlot], c.months);
    }
}

// Each case carries its hand working, printed with any mismatch. The shortening cases show both
// ways of choosing the months: given months are clamped below at 1, and worked-out months are the
// fewest whose payment is not above the held one.
const HandCase kHandCases[] = {
    {"EqualPrincipal",
     "P = round(120000 / 3) = 40000; 120000 × 31 / 10000 = 372; 80000 × 0.003 = 240; 40000 × 0.003 = 120",
     SmallPlan(METHOD_EQUAL_PRINCIPAL), 3,
     {{40000, 372, 40372, 80000, "按31天计息"}, {40000, 240, 40240, 40000, ""}, {40000, 120, 40120, 0, ""}}},
    {"EqualInstallment",
     "1,000 over 2 months at 12 %: r = 0.01, q = 1.0201, x = 1000 × 0.01 × 1.0201 / 0.0201 = 507.512… → A = 50751; "
     "31 days: 100000 × 120000 × 31 / 360e6 = 1033.3 → 1033; P = 50751 − 1000 = 49751; last month: "
     "P = 50249, 50249 × 0.01 = 502.49 → 502",
     SmallInstallment(), 2, {{49751, 1033, 50784, 50249, "按31天计息"}, {50249, 502, 50751, 0, ""}}},
    {"ZeroRateEqualInstallment", "A = round(120000 / 3) = 40000, no interest", SmallPlan(METHOD_EQUAL_INSTALLMENT, 0),
     3, {{40000, 0, 40000, 80000, "按31天计息"}, {40000, 0, 40000, 40000, ""}, {40000, 0, 40000, 0, ""}}},
    {"ZeroRateEqualPrincipalUneven", "1,000.00 / 3: P = round(33333.3) = 33333, the last month 33334",
     [] {
         Plan p = SmallPlan(METHOD_EQUAL_PRINCIPAL, 0);
         // 100,000 fen does not divide by 3, so two months pay round(33333.3) and the last repays
         // the 33334 left.
         p.loan = 1000;
         return p;
     }(),
     3, {{33333, 0, 33333, 66667, "按31天计息"}, {33333, 0, 33333, 33334, ""}, {33334, 0, 33334, 0, ""}}},
    {"PrepaymentBetweenPaymentsLowersPayment",
     "300 on 03-01 in the period 02-16..03-15: 14 days on 80000 and 15 on 50000: (1120000 + 750000) / 10000 = 187; "
     "P = round(50000 / 2) = 25000; last month 25000 × 0.003 = 75",
     SmallPlanWith({Ymd(2024, 3, 1), 300, PREPAY_LOWER_PAYMENT}), 3,
     {{40000, 372, 40372, 80000, "按31天计息"}, {25000, 187, 25187, 25000, "按29天计息"}, {25000, 75, 25075, 0, ""}},
     1, 30000, 0},
    {"PrepaymentOnPaymentDayIsPlain",
     "300 on 02-15 counts from the period's first day: 50000 × 0.003 = 150, a plain month",
     SmallPlanWith({Ymd(2024, 2, 15), 300, PREPAY_LOWER_PAYMENT}), 3,
     {{40000, 372, 40372, 80000, "按31天计息"}, {25000, 150, 25150, 25000, ""}, {25000, 75, 25075, 0, ""}}, 1, 30000,
     0},
    {"PrepaymentOnTheDayAfterAPaymentIsPlain", "300 on 02-16, the period's first day: as on the payment day",
     SmallPlanWith({Ymd(2024, 2, 16), 300, PREPAY_LOWER_PAYMENT}), 3,
     {{40000, 372, 40372, 80000, "按31天计息"}, {25000, 150, 25150, 25000, ""}, {25000, 75, 25075, 0, ""}}, 1, 30000,
     0},
    {"ShortenWorkedOutKeepsThePayment",
     "500 on 03-01, 30000 left: round(30000 / 1) = 30000 is not above P = 40000, so m' = 1: the period repays "
     "30000; interest (1120000 + 450000) / 10000 = 157; 2 − 1 = 1 month taken off",
     SmallPlanWith({Ymd(2024, 3, 1), 500, PREPAY_SHORTEN_TERM, 0, 1}), 2,
     {{40000, 372, 40372, 80000, "按31天计息"}, {30000, 157, 30157, 0, "按29天计息"}}, 1, 50000, 1},
    {"ShortenWorkedOutNoneShorter",
     "300 on 03-01, 50000 left: round(50000 / 1) = 50000 > 40000, round(50000 / 2) = 25000: m' = 2 = m, no month off",
     SmallPlanWith({Ymd(2024, 3, 1), 300, PREPAY_SHORTEN_TERM, 0, 1}), 3,
     {{40000, 372, 40372, 80000, "按31天计息"}, {25000, 187, 25187, 25000, "按29天计息"}, {25000, 75, 25075, 0, ""}},
     1, 30000, 0},
    {"ShortenWorkedOutEqualInstallmentEndsThePlan",
     "1,200 over 3 months at 12 %: q = 1.01^3 = 1.030301, x = 12 × 1.030301 / 0.030301 = 408.0266 → A = 40803; "
     "31 days: 120000 × 0.12 × 31 / 360 = 1240; P = 40803 − 1200 = 39603, 80397 left; 500 on 03-01: 30397 left, "
     "whose 1-month payment floor(303.97 × 0.01 × 1.01 / 0.01 × 100 + 0.5) = 30701 is not above 40803: m' = 1; "
     "interest (80397 × 14 + 30397 × 15) / 3000 = 527.17 → 527",
     [] {
         Plan p = SmallPlan(METHOD_EQUAL_INSTALLMENT, 12);
         // An equal-installment shortening with the months worked out: the one month left pays
         // 30701, not above 40803, so the plan ends at slot 1.
         p.prepays = {{Ymd(2024, 3, 1), 500, PREPAY_SHORTEN_TERM, 0, 1}};
         return p;
     }(),
     2, {{39603, 1240, 40843, 80397, "按31天计息"}, {30397, 527, 30924, 0, "按29天计息"}}, 1, 50000, 1},
    {"ShortenGivenMonths", "300 on 03-01 with 1 month given: m' = 2 − 1 = 1, the period repays 50000",
     SmallPlanWith({Ymd(2024, 3, 1), 300, PREPAY_SHORTEN_TERM, 1, 0}), 2,
     {{40000, 372, 40372, 80000, "按31天计息"}, {50000, 187, 50187, 0, "按29天计息"}}, 1, 30000, 1},
    {"ShortenGivenMonthsBoundedBelow", "5 months given leave m' = 2 − 5 → 1: 1 month taken off, as bounded",
     SmallPlanWith({Ymd(2024, 3, 1), 300, PREPAY_SHORTEN_TERM, 5, 0}), 2,
     {{40000, 372, 40372, 80000, "按31天计息"}, {50000, 187, 50187, 0, "按29天计息"}}, 1, 30000, 1},
    {"PrepaymentAboveTheBalanceIsCut",
     "1,000 on 03-01 with 80000 owed: cut to 80000; interest 14 days on 80000 = 1120000 / 10000 = 112, principal 0; "
     "the months left after its period: 3 − 2 = 1",
     SmallPlanWith({Ymd(2024, 3, 1), 1000, PREPAY_SHORTEN_TERM, 0, 1}), 2,
     {{40000, 372, 40372, 80000, "按31天计息"}, {0, 112, 112, 0, "按29天计息"}}, 1, 80000, 1},
    {"PrepaymentOfTheWholeBalanceOnPaymentDay",
     "800 on 02-15: the balance falls to 0 from the period's first day: a plain month of no interest",
     SmallPlanWith({Ymd(2024, 2, 15), 800, PREPAY_LOWER_PAYMENT}), 2,
     {{40000, 372, 40372, 80000, "按31天计息"}, {0, 0, 0, 0, ""}}, 1, 80000, 0},
    {"CutGivenMonthsRecordTheMonthsLeft", "1,000 on 03-01 with 7 months given: cut, and 3 − 2 = 1 month recorded",
     SmallPlanWith({Ymd(2024, 3, 1), 1000, PREPAY_SHORTEN_TERM, 7, 0}), 2,
     {{40000, 372, 40372, 80000, "按31天计息"}, {0, 112, 112, 0, "按29天计息"}}, 1, 80000, 1},
    {"ZeroPrepaymentResets",
     "0 on 03-01 (lower payment): a booking all the same, the period counted by days on one balance: "
     "80000 × 29 / 10000 = 232; P = round(80000 / 2) = 40000",
     SmallPlanWith({Ymd(2024, 3, 1), 0, PREPAY_LOWER_PAYMENT}), 3,
     {{40000, 372, 40372, 80000, "按31天计息"}, {40000, 232, 40232, 40000, "按29天计息"}, {40000, 120, 40120, 0, ""}},
     1, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(BankSchedule, HandComputed, ::testing::ValuesIn(kHandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Negative months given lengthen the plan, never past payment 360: 300 on 03-01 of the 3-month
// plan with −400 months leaves m' = 360 − 1 = 359, recorded as 2 − 359 = −357 months.
TEST(BankScheduleHandlings, GivenMonthsNeverLengthenPastPayment360)
{
    // With −400 months given, the months asked for are 2 − (−400) = 402, capped at 360 − 1 = 359.
    // That ends the plan at 1 + 359 = 360 and records 2 − 359 = −357 months.
    const Computed c = Compute(SmallPlanWith({Ymd(2024, 3, 1), 300, PREPAY_SHORTEN_TERM, -400, 0}));
    EXPECT_EQ(c.term, 360);
    EXPECT_EQ(c.table().m_reduceMonthsAt[1], -357);
    // round(50000 / 359) = 139; the last payment repays the rest, 50000 − 139 × 358 = 238.
    EXPECT_EQ(FenOf(c.table().m_principal[1]), 139);
    EXPECT_EQ(FenOf(c.table().m_principal[358]), 139);
    // The last payment takes what the equal principal leaves.
    EXPECT_EQ(FenOf(c.table().m_principal[359]), 238);
    EXPECT_EQ(FenOf(c.table().m_remaining[359]), 0);
}

/// The equal-installment payment of the test's own: A = floor(x × 100 + 0.5), x = ((B / 100.0) × r) × q / (q − 1).
Fen AnnuityPayment(Fen balance, Fen r4, int months)
{
    // At a zero rate, the balance is spread evenly and rounded half up. Otherwise r is the monthly
    // rate (32500 / 12,000,000 for 3.25 %), and the annuity in yuan is scaled to fen and rounded
    // half up with floor(x + 0.5).
    if (r4 == 0)
        return (2 * balance + months) / (2 * months);
    const double r = static_cast<double>(r4) / 12000000.0;
    const double q = std::pow(1 + r, months);
    return static_cast<Fen>(std::floor(((static_cast<double>(balance) / 100.0) * r) * q / (q - 1) * 100 + 0.5));
}

// 100,000 prepaid on the payment day 2026-01-15 (slot 12) of the 800,000 plan, shortening with the
// months worked out: the new payment is the fewest months' that is not above 3,481.65.
TEST(BankScheduleHandlings, WorkedOutMonthsKeepTheEqualInstallmentPayment)
{
    Plan plan = ReferencePlan800k();
    // 2026-01-15 is the payment day of slot 11, so the prepayment lands in slot 12 and counts from
    // that period's first day.
    plan.prepays = {{Ymd(2026, 1, 15), 100000, PREPAY_SHORTEN_TERM, 0, 1}};
    const Computed c = Compute(plan);
    const int slot = 12;
    // The balance after slot 11, less the 100,000 prepaid (10,000,000 fen).
    const Fen owed = FenOf(c.table().m_remaining[slot - 1]) - 10000000;
    const int left = 360 - slot;
    // The months the plan now runs from slot 12: the 348 left, less the months the schedule took
    // off.
    const int months = left - c.table().m_reduceMonthsAt[slot];
    ASSERT_GT(c.table().m_reduceMonthsAt[slot], 0);
    // The two checks together pin the months as the fewest whose annuity is not above the held
    // 3,481.65: one month fewer would pay more.
    EXPECT_LE(AnnuityPayment(owed, 32500, months), 348165);
    EXPECT_GT(AnnuityPayment(owed, 32500, months - 1), 348165);
    EXPECT_EQ(c.term, slot + months);
    // A plain month at the new payment: it is paid as it is.
    EXPECT_EQ(FenOf(c.table().m_payment[slot]), AnnuityPayment(owed, 32500, months));
}

// A payment held between resets: the 1,000,000 plan lowered by 200,000 on 2016-03-05 (slot 16).
TEST(BankScheduleHandlings, LoweringResetsOverTheSameMonths)
{
    Plan plan = ReferencePlanRateChange();
    // 2016-03-05 falls in slot 16, partway through its period, so that period is counted by days
    // on two balances.
    plan.prepays = {{Ymd(2016, 3, 5), 200000, PREPAY_LOWER_PAYMENT}};
    const Computed c = Compute(plan);
    const int slot = 16;
    EXPECT_EQ(c.term, 360);
    const Fen owed = FenOf(c.table().m_remaining[slot - 1]) - 20000000;
    // The new annuity over the 344 payments left at 6.15 %. It stays the payment until the plan's
    // last month, since no later booking resets it.
    const Fen held = AnnuityPayment(owed, 61500, 360 - slot);
    EXPECT_TRUE(c.periods->byDays[slot]);
    // Slot 16 itself pays its day-counted interest, so the held payment is first seen at slot 17.
    EXPECT_EQ(FenOf(c.table().m_payment[slot + 1]), held);
    EXPECT_EQ(FenOf(c.table().m_payment[300]), held);
}

// A booking at or after the plan's end is neither paid nor changed.
TEST(BankScheduleHandlings, BookingPastThePlanIsNotApplied)
{
    Plan plan = SmallPlan(METHOD_EQUAL_PRINCIPAL);
    // The first prepayment shortens the plan to 2 payments. The second, 2024-04-01, falls in slot
    // 2, past the new end.
    plan.prepays = {{Ymd(2024, 3, 1), 500, PREPAY_SHORTEN_TERM, 0, 1}, {Ymd(2024, 4, 1), 123.456, PREPAY_SHORTEN_TERM, 0, 1}};
    const Computed c = Compute(plan);
    ASSERT_EQ(c.term, 2);
    // Not applied, so its amount stays as booked and is not rounded to whole fen.
    EXPECT_EQ(c.table().m_prepay[2], 123.456);
    EXPECT_EQ(c.table().m_reduceMonthsAt[2], 0);
}

// An amount that is not whole fen is paid as floor(x × 100 + 0.5) fen, and the booking shows it.
TEST(BankScheduleHandlings, PrepaymentIsPaidInWholeFen)
{
    // 300.006 becomes floor(30000.6 + 0.5) = 30001 fen, 300.01.
    const Computed c = Compute(SmallPlanWith({Ymd(2024, 2, 15), 300.006, PREPAY_LOWER_PAYMENT}));
    EXPECT_EQ(c.table().m_prepay[1], 300.01);
    // What slot 1 owed after the prepayment is split between its principal and what remains.
    EXPECT_EQ(FenOf(c.table().m_remaining[1]) + FenOf(c.table().m_principal[1]), 80000 - 30001);
}

// =============================================================================================
// Periods, dates and remarks
// =============================================================================================

// Payments on the 31st from 2024-01-31: 29 days to the leap February's last day, then 31, 30, 31;
// a rate change on 2024-03-01 (slot 2) counts from the first day of the period after 02-29.
TEST(BankSchedulePeriods, ThirtyFirstPaymentDayAndLeapFebruary)
{
    Plan plan;
    plan.loan = 100000;
    plan.term = 12;
    plan.rate = 4.0;
    plan.method = METHOD_EQUAL_PRINCIPAL;
    plan.first = Ymd(2024, 1, 31);
    // Payment dates on the 31st fall on each month's last day, so February's payment is on 02-29.
    // The first period, 2023-12-31 to 2024-01-31, has 31 days.
    plan.disbursed = Ymd(2023, 12, 31);
    plan.rateChanges = {{Ymd(2024, 3, 1), 3.5}};
    const Computed c = Compute(plan);
    const int expectedDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(c.periods->days[k], expectedDays[k]) << "slot " << k;
    // Slot 2 starts on 02-29. The rate from 03-01 is its day 1, so the period is a plain month at
    // 3.5 %.
    EXPECT_FALSE(c.periods->byDays[2]);
    EXPECT_EQ(c.periods->newRateDays[2], 0);
    // Equal principal is not reset by the rate: P = round(10,000,000 / 12) = 833333 throughout.
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(FenOf(c.table().m_principal[k]), 833333) << "slot " << k;
    // The last principal takes the rest: 10,000,000 − 9,166,663 = 833,337.
    EXPECT_EQ(FenOf(c.table().m_principal[11]), 10000000 - 11 * 833333);
    // 8,333,334 fen at 3.5 % for a plain month: round(8333334 × 35000 / 12,000,000) = round(24305.56) = 24306.
    EXPECT_EQ(FenOf(c.table().m_interest[2]), 24306);
}

// A common February on the 31st: 2023-01-31 → 2023-02-28 is 28 days.
TEST(BankSchedulePeriods, CommonFebruaryHas28Days)
{
    Plan plan = SmallPlan(METHOD_EQUAL_PRINCIPAL);
    plan.first = Ymd(2023, 1, 31);
    plan.disbursed = Ymd(2022, 12, 31);
    const Computed c = Compute(plan);
    EXPECT_EQ(c.periods->days[0], 31);
    // Payments on the 31st fall on 2023-02-28, 28 days after 01-31.
    EXPECT_EQ(c.periods->days[1], 28);
    EXPECT_EQ(c.periods->days[2], 31);
}

// The first period counts the days from the 放款日: 2023-12-31 to 2024-02-15 is 46 days, at 3.6 % on
// 1,200.00: 120000 × 46 / 10000 = 552.
TEST(BankSchedulePeriods, FirstPeriodCountsFromTheDisbursedDate)
{
    Plan plan = SmallPlan(METHOD_EQUAL_PRINCIPAL);
    plan.disbursed = Ymd(2023, 12, 31);
    const Computed c = Compute(plan);
    // 2023-12-31 is 46 days before 2024-02-15, within the 62 allowed, so it is used as given.
    EXPECT_EQ(c.periods->days[0], 46);
    EXPECT_EQ(FenOf(c.table().m_interest[0]), 552);  // 120000 × 46 / 10000
    EXPECT_EQ(BankPeriodRemark(*c.periods, 0), "按46天计息");
}

// A 放款日 that is not 1 to 62 days before the first payment is taken as the default one.
TEST(BankSchedulePeriods, InvalidDisbursedDateIsTakenAsTheDefault)
{
    // The cases are 0 days before the first payment, a date after it, 76 days before it, and a
    // date that is no date. Each is replaced by the default 2024-01-15, giving the plain 31-day
    // first period and 372 fen.
    for (const CLocalDate& bad : {Ymd(2024, 2, 15), Ymd(2024, 3, 1), Ymd(2023, 12, 1), Ymd(0, 0, 0)}) {
        Plan plan = SmallPlan(METHOD_EQUAL_PRINCIPAL);
        plan.disbursed = bad;
        const Computed c = Compute(plan);
        EXPECT_EQ(c.periods->days[0], 31) << bad.year << "-" << bad.month << "-" << bad.day;
        EXPECT_EQ(FenOf(c.table().m_interest[0]), 372);
    }
}

struct RemarkCase {
    const char* name;
    int days;
    int newRateDays;
    bool byDays;
    const char* remark;
};

// Slot 7 is an arbitrary slot of freshly made periods; the remark reads only days, newRateDays and
// byDays.
TEST(BankPeriodRemark, SaysHowThePeriodWasCounted)
{
    const RemarkCase cases[] = {
        {"PlainMonth", 31, 0, false, ""},
        {"ByDays", 31, 0, true, "按31天计息"},
        {"SplitByRate", 31, 20, true, "按31天计息，其中20天按新利率"},
        {"LongFirstPeriod", 62, 0, true, "按62天计息"},
        {"OneDay", 1, 0, true, "按1天计息"},
    };
    for (const RemarkCase& c : cases) {
        auto periods = std::make_unique<CBankPeriods>();
        periods->days[7] = c.days;
        periods->newRateDays[7] = c.newRateDays;
        periods->byDays[7] = c.byDays;
        EXPECT_EQ(BankPeriodRemark(*periods, 7), c.remark) << c.name;
    }
    auto periods = std::make_unique<CBankPeriods>();
    // With every by-days flag set, slots −1 and PLAN_SLOTS still give an empty remark, so the slot
    // is range-checked before anything is read.
    periods->byDays.fill(true);
    EXPECT_EQ(BankPeriodRemark(*periods, -1), "");
    EXPECT_EQ(BankPeriodRemark(*periods, PLAN_SLOTS), "");
}

// =============================================================================================
// 放款日
// =============================================================================================

struct DisbursedCase {
    const char* name;
    CLocalDate disbursed;
    CLocalDate first;
    bool valid;
};

TEST(BankScheduleDisbursed, LiesOneToSixtyTwoDaysBeforeTheFirstPayment)
{
    // The bounds are exclusive of the payment day and inclusive of 62 days: 2024-12-15 to
    // 2025-02-15 is 31 + 31 days, one day earlier is refused. Either date not being a calendar
    // date refuses the pair.
    const DisbursedCase cases[] = {
        {"OneMonth", Ymd(2025, 1, 15), Ymd(2025, 2, 15), true},
        {"OneDay", Ymd(2025, 2, 14), Ymd(2025, 2, 15), true},
        {"SameDay", Ymd(2025, 2, 15), Ymd(2025, 2, 15), false},
        {"After", Ymd(2025, 2, 16), Ymd(2025, 2, 15), false},
        {"SixtyTwoDays", Ymd(2024, 12, 15), Ymd(2025, 2, 15), true},  // 31 + 31
        {"SixtyThreeDays", Ymd(2024, 12, 14), Ymd(2025, 2, 15), false},
        {"NotADate", Ymd(2025, 2, 30), Ymd(2025, 3, 15), false},
        {"MonthZero", Ymd(2025, 0, 15), Ymd(2025, 1, 10), false},
        {"FirstNotADate", Ymd(2025, 1, 15), Ymd(2025, 2, 31), false},
        {"LeapDay", Ymd(2024, 2, 29), Ymd(2024, 3, 29), true},
    };
    for (const DisbursedCase& c : cases)
        EXPECT_EQ(IsValidDisbursedDate(c.disbursed, c.first), c.valid) << c.name;
    // The text shown when a 放款日 is refused.
    EXPECT_STREQ(DISBURSED_REFUSAL_TEXT, "放款日须在首个还款日之前两个月内");
}

// The default is the same day one month earlier, cut to that month's last day: 2025-03-31 gives
// 2025-02-28 and 2024-03-30 gives 2024-02-29.
TEST(BankScheduleDisbursed, DefaultIsOneMonthBeforeCutToTheMonthsEnd)
{
    const struct {
        const char* name;
        CLocalDate first;
        CLocalDate expected;
    } cases[] = {
        {"SameDay", Ymd(2025, 2, 15), Ymd(2025, 1, 15)},
        {"AcrossTheYear", Ymd(2025, 1, 20), Ymd(2024, 12, 20)},
        {"CommonFebruary", Ymd(2025, 3, 31), Ymd(2025, 2, 28)},
        {"LeapFebruary", Ymd(2024, 3, 30), Ymd(2024, 2, 29)},
        {"April", Ymd(2025, 5, 31), Ymd(2025, 4, 30)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultDisbursedDate(c.first), c.expected) << c.name;
        // Every default in these cases also passes the 1-to-62-day check.
        EXPECT_TRUE(IsValidDisbursedDate(DefaultDisbursedDate(c.first), c.first)) << c.name;
    }
}

// =============================================================================================
// Terms and refusals
// =============================================================================================

TEST(BankScheduleTerms, TermOfZeroOrLessWritesNothing)
{
    // ComputeBankSchedule hands back such terms unchanged but fills no payment and no running
    // total.
    for (const int term : {0, -5}) {
        Plan plan = SmallPlan(METHOD_EQUAL_PRINCIPAL);
        plan.term = term;
        const Computed c = Compute(plan);
        EXPECT_EQ(c.term, term);
        EXPECT_EQ(c.table().ResultingTerm(), 0);
        EXPECT_EQ(c.table().m_payment[0], 0.0);
        EXPECT_EQ(c.table().m_paidTotal[0], 0.0);
    }
}

TEST(BankScheduleTerms, TermAbove360IsCut)
{
    // Terms above 360 are cut to 360 payments.
    Plan plan = ReferencePlan800k();
    plan.term = 500;
    const Computed c = Compute(plan);
    EXPECT_EQ(c.term, 360);
    // The slot after the last payment (here 360) holds the whole loan as principal paid, as
    // CheckProperties also checks at index term.
    EXPECT_EQ(FenOf(c.table().m_paidPrincipal[360]), 80000000);
}

// What the fen cannot hold gives not-a-number figures, which the finite check refuses.
TEST(BankScheduleTerms, PlansTheFenCannotHoldAreRefused)
{
    // Each plan is refused by its figures, not its term: the term stays 3 and ResultingTerm gives
    // 3, but HasFiniteFigures fails.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        const char* name;
        Plan plan;
    } cases[] = {
        {"NegativeLoan", [] { Plan p = SmallPlan(METHOD_EQUAL_PRINCIPAL); p.loan = -1; return p; }()},
        {"LoanNotANumber", [&] { Plan p = SmallPlan(METHOD_EQUAL_PRINCIPAL); p.loan = nan; return p; }()},
        {"LoanInfinite", [&] { Plan p = SmallPlan(METHOD_EQUAL_PRINCIPAL); p.loan = inf; return p; }()},
        {"LoanAboveTheLimit", [] { Plan p = SmallPlan(METHOD_EQUAL_INSTALLMENT); p.loan = 1e14; return p; }()},
        {"NegativeRate", [] { return SmallPlan(METHOD_EQUAL_INSTALLMENT, -0.5); }()},
        {"RateAboveTheLimit", [] { return SmallPlan(METHOD_EQUAL_INSTALLMENT, 10000.5); }()},
        {"RateChangeNotANumber", [&] {
             Plan p = SmallPlan(METHOD_EQUAL_PRINCIPAL);
             p.rateChanges = {{Ymd(2024, 3, 1), nan}};
             return p;
         }()},
        {"NegativePrepayment", [] { return SmallPlanWith({Ymd(2024, 3, 1), -10, PREPAY_LOWER_PAYMENT}); }()},
    };
    for (const auto& c : cases) {
        const Computed computed = Compute(c.plan);
        EXPECT_EQ(computed.term, 3) << c.name;
        EXPECT_EQ(computed.table().ResultingTerm(), 3) << c.name;
        EXPECT_FALSE(computed.table().HasFiniteFigures(computed.term)) << c.name;
    }
}

// The limits themselves are counted: a rate of 10,000 % and a loan just below 2^50 fen.
TEST(BankScheduleTerms, LimitsThemselvesAreCounted)
{
    // At the rate limit the plan must still repay the whole 120000 fen by its last slot with
    // finite figures.
    Plan plan = SmallPlan(METHOD_EQUAL_INSTALLMENT, BANK_MAX_RATE);
    plan.term = 360;
    Computed c = Compute(plan);
    EXPECT_TRUE(c.table().HasFiniteFigures(c.term));
    EXPECT_EQ(FenOf(c.table().m_paidPrincipal[c.term - 1]), 120000);

    plan = SmallPlan(METHOD_EQUAL_PRINCIPAL, 36);
    // One fen under the loan limit, given in yuan as the plan stores it.
    plan.loan = static_cast<double>(BANK_MAX_LOAN_FEN - 1) / 100.0;
    plan.term = 360;
    c = Compute(plan);
    EXPECT_TRUE(c.table().HasFiniteFigures(c.term));
    EXPECT_EQ(FenOf(c.table().m_paidPrincipal[c.term - 1]), BANK_MAX_LOAN_FEN - 1);
}

// =============================================================================================
// Reference re-computation
//
// The rules written out a second time, as plainly as possible: every day of a period charged on
// its own (the rate and balance of that day), payment dates from PaymentDate and DaysBetween, and
// worked-out months found by trying 1, 2, 3 … months in turn. Sums are plain 64-bit integers: the
// generated plans (loans up to 3e11 fen, rates up to 9 %, periods up to 62 days) keep every sum of
// balance × R4 × days below 2e18.
// =============================================================================================
namespace reference {

using Int = std::int64_t;

// Rounds a / b half up for non-negative a and b, on integers: a = 5, b = 2 gives 12 / 4 = 3.
Int RoundHalfUp(Int a, Int b)
{
    return (2 * a + b) / (2 * b);
}

// Rate in percent to an integer ten-thousandth of a percent: 3.25 gives 32500, 6.15 gives 61500.
Fen R4(double rate)
{
    return static_cast<Fen>(std::floor(rate * 10000 + 0.5));
}

// A zero balance or zero rate takes the even split, so q − 1 is never 0 in AnnuityPayment.
Fen Annuity(Fen balance, Fen r4, int months)
{
    if (r4 == 0 || balance == 0)
        return static_cast<Fen>(RoundHalfUp(balance, months));
    return AnnuityPayment(balance, r4, months);
}

struct Row {
    Fen principal = 0, interest = 0, payment = 0, prepay = 0, remaining = 0;
    int days = 0, newRateDays = 0;
    bool byDays = false;
    std::int32_t months = 0;  ///< m_reduceMonthsAt at the slot afterwards
};

// Walks the plan slot by slot from the booked but uncomputed table, charging each day on its own,
// and stops at the first slot that leaves nothing owed. It relies on the last month always
// repaying the rest.
std::vector<Row> Compute(const CPlanTable& t, const Plan& plan, const CBookingDates& dates)
{
    // Any method other than equal principal is reckoned as equal installment.
    const bool installment = plan.method != METHOD_EQUAL_PRINCIPAL;
    std::vector<Row> rows;
    Fen balance = static_cast<Fen>(std::floor(plan.loan * 100 + 0.5));
    // The term as the schedule counts it; shortenings below replace it.
    int term = plan.term > 360 ? 360 : plan.term;
    // The payment held between resets. −1 means none yet, and the months are only worked out once
    // one is held.
    Fen held = -1;
    // The previous slot's R4, charged on the days before a rate change's own day.
    Fen previousR4 = 0;
    for (int k = 0;; ++k) {
        Row row;
        const CLocalDate start = k == 0 ? plan.disbursed : PaymentDate(plan.first, k);
        const CLocalDate end = PaymentDate(plan.first, k + 1);
        row.days = static_cast<int>(DaysBetween(start, end));
        const Fen r4 = R4(t.m_rate[k]);
        // Rates are compared as R4, so rates that round to the same R4 count as no change.
        const bool rateChanged = k > 0 && r4 != previousR4;
        // Days counted from `start`: day i (1..days) is start + i.
        int firstNewRateDay = 1;
        // A split needs a real change booked at this slot with its date. The offset is clamped to
        // 1..days: a date on or before the period's start makes every day new-rate.
        if (rateChanged && t.m_rateChangedAt[k] && dates.rateFrom[k].year != 0) {
            const std::int64_t offset = DaysBetween(start, dates.rateFrom[k]);
            firstNewRateDay = static_cast<int>(offset < 1 ? 1 : (offset > row.days ? row.days : offset));
        }
        // A zero amount with a handling set still counts as a booking, so it resets the payment,
        // as ZeroPrepaymentResets shows.
        const bool booked = t.m_prepayModeAt[k] != PREPAY_NONE || t.m_prepay[k] != 0.0;
        int firstNewBalanceDay = 1;
        Fen prepay = 0;
        bool cut = false;
        row.months = t.m_reduceMonthsAt[k];
        if (booked) {
            prepay = static_cast<Fen>(std::floor(t.m_prepay[k] * 100 + 0.5));
            if (dates.prepayDate[k].year != 0) {
                // Day i is start + i, so the prepayment's own day is the first at the new balance.
                // Start 02-15, date 03-01: offset 15, so days 1 to 14 are on the old balance and
                // days 15 to 29 on the new one.
                const std::int64_t offset = DaysBetween(start, dates.prepayDate[k]);
                firstNewBalanceDay = static_cast<int>(offset < 1 ? 1 : (offset > row.days ? row.days : offset));
            }
            // An amount at or above the balance is cut to it. A shortening then records the months
            // that were left after this slot: term 3 at slot 1 gives 1.
            if (prepay >= balance) {
                prepay = balance;
                cut = true;
                if (t.m_prepayModeAt[k] == PREPAY_SHORTEN_TERM)
                    row.months = term - (k + 1);
            }
        }
        const Fen after = balance - prepay;
        row.prepay = prepay;
        // Slot 0 is always counted by days, from the 放款日. A later slot is plain only if neither
        // change splits it.
        const bool plain = k > 0 && firstNewRateDay == 1 && firstNewBalanceDay == 1;
        if (plain) {
            row.interest = static_cast<Fen>(RoundHalfUp(static_cast<Int>(after) * r4, 12000000));
        } else {
            Int sum = 0;
            // Each day is charged on its own balance × R4, and the whole sum is divided once by
            // 360,000,000.
            for (int day = 1; day <= row.days; ++day)
                sum += static_cast<Int>(day < firstNewBalanceDay ? balance : after) *
                       (day < firstNewRateDay ? previousR4 : r4);
            row.interest = static_cast<Fen>(RoundHalfUp(sum, 360000000));
        }
        row.byDays = !plain;
        // A period starting at day 1 at the new rate is a plain change, not a split, and counts no
        // new-rate days.
        row.newRateDays = firstNewRateDay > 1 ? row.days - firstNewRateDay + 1 : 0;

        // A cut prepayment has cleared the balance, so the row keeps a principal of 0 and pays
        // only its interest.
        if (!cut) {
            const int left = term - k;
            int months = left;
            if (booked && t.m_prepayModeAt[k] == PREPAY_SHORTEN_TERM) {
                // Given months: left − given, clamped to at least 1 and at most 360 − k, so the
                // plan never passes payment 360.
                if (t.m_reduceMonthsAt[k] != 0 && t.m_autoAdjustAt[k] == 0) {
                    const std::int64_t asked = static_cast<std::int64_t>(left) - t.m_reduceMonthsAt[k];
                    months = static_cast<int>(asked < 1 ? 1 : (asked > 360 - k ? 360 - k : asked));
                } else if (held >= 0) {
                    // Tries 1, 2, 3 … months and stops at the first whose payment on the new
                    // balance is not above the held one, or at the months left.
                    for (months = 1; months < left; ++months) {
                        const Fen payment = installment ? Annuity(after, r4, months)
                                                        : static_cast<Fen>(RoundHalfUp(after, months));
                        if (payment <= held)
                            break;
                    }
                }
                row.months = left - months;
                // The plan now ends after k + months payments. Later slots count their months left
                // from this term.
                term = k + months;
            }
            const int remainingMonths = term - k;
            Fen principal;
            if (installment) {
                // The annuity is recomputed at slot 0, at any booking and at any rate change.
                // Principal is held minus a plain month's interest even in a by-days period, so
                // there the payment differs from held.
                if (k == 0 || booked || rateChanged)
                    held = Annuity(after, r4, remainingMonths);
                principal = held - static_cast<Fen>(RoundHalfUp(static_cast<Int>(after) * r4, 12000000));
                if (principal < 0)
                    principal = 0;
            } else {
                // Equal principal resets only at slot 0 and at bookings; a rate change alters the
                // interest alone.
                if (k == 0 || booked)
                    held = static_cast<Fen>(RoundHalfUp(after, remainingMonths));
                principal = held;
            }
            // The plan's last month, or a principal reaching the balance, repays everything left.
            if (remainingMonths == 1 || principal >= after)
                principal = after;
            row.principal = principal;
        }
        row.payment = row.principal + row.interest;
        row.remaining = after - row.principal;
        rows.push_back(row);
        if (row.remaining == 0)
            return rows;
        balance = row.remaining;
        previousR4 = r4;
    }
}

}  // namespace reference

// =============================================================================================
// Generated plans
// =============================================================================================

/// Plans of every kind from a seeded generator: loans, terms, rates, both methods, first payment
/// days 1 to 31, 放款日 1 to 62 days before, prepayments of every handling on any day of their
/// period (some above the balance), rate changes on any day, rates of 0.
class PlanGenerator {
public:
    // Seeded, so every run draws the same plans.
    explicit PlanGenerator(std::uint64_t seed) : m_random(seed) {}

    Plan Next()
    {
        Plan p;
        // About 3 % of loans are drawn in steps of 10,000.00 up to 3e9, or 3e11 fen. The rest lie
        // between 1,000.00 and 5,000,000.00.
        p.loan = Chance(3) ? static_cast<double>(Between(1, 300000)) * 1e6 / 100.0   // wide sums
                           : static_cast<double>(Between(100000, 500000000)) / 100.0;
        p.term = Chance(20) ? 360 : static_cast<int>(Between(1, 360));
        // About 5 % of plans have no interest. The rest draw 1 % to 9 % in steps of 0.0001.
        p.rate = Chance(5) ? 0.0 : static_cast<double>(Between(10000, 90000)) / 10000.0;
        p.method = Chance(50) ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
        const int year = static_cast<int>(Between(1999, 2040));
        const int month = static_cast<int>(Between(1, 12));
        // Days 28 to 31 are favoured, then cut to the month's last day, so month-end payment days
        // are common.
        const int day = Chance(30) ? static_cast<int>(Between(28, 31)) : static_cast<int>(Between(1, 31));
        p.first = Ymd(year, month, day > DaysInMonth(year, month) ? DaysInMonth(year, month) : day);
        // 1 to 62 days before the first payment, always a valid 放款日.
        p.disbursed = DateOfDayNumber(DayNumber(p.first) - Between(1, 62));

        const std::int64_t firstDay = DayNumber(p.first);
        // Days from the first payment to the payment after the plan's last.
        const std::int64_t span = PaymentDayNumber(p.first, p.term + 1) - firstDay;
        for (int n = static_cast<int>(Between(0, 4)); n > 0; --n) {
            // From a little before the first payment to a little after the plan.
            const CLocalDate date = DateOfDayNumber(firstDay + Between(-20, span));
            const double rate = Chance(10) ? 0.0 : static_cast<double>(Between(10000, 90000)) / 10000.0;
            p.rateChanges.push_back({date, rate});
        }
        for (int n = static_cast<int>(Between(0, 5)); n > 0; --n) {
            Prepay prepay{DateOfDayNumber(firstDay + Between(0, span)), 0.0, PREPAY_LOWER_PAYMENT};
            const int kind = static_cast<int>(Between(0, 99));
            // 5 % zero amounts, 7 % twice the loan (always cut), the rest 1,000.00 to 500,000.00.
            prepay.amount = kind < 5    ? 0.0
                            : kind < 12 ? p.loan * 2  // above any balance
                                        : static_cast<double>(Between(100000, 50000000)) / 100.0;
            // 0 lowers the payment, 1 shortens with worked-out months, and 2 shortens with given
            // months, a tenth of them negative.
            const int handling = static_cast<int>(Between(0, 2));
            prepay.mode = handling == 0 ? PREPAY_LOWER_PAYMENT : PREPAY_SHORTEN_TERM;
            if (handling == 2) {
                prepay.months = static_cast<std::int32_t>(Chance(10) ? Between(-400, -1) : Between(1, 120));
            } else if (handling == 1) {
                prepay.autoAdjust = 1;
            }
            p.prepays.push_back(prepay);
        }
        return p;
    }

private:
    std::int64_t Between(std::int64_t low, std::int64_t high)
    {
        return std::uniform_int_distribution<std::int64_t>(low, high)(m_random);
    }
    bool Chance(int percent) { return Between(0, 99) < percent; }

    std::mt19937_64 m_random;
};

/// The properties every bank schedule has, checked on the table alone.
void CheckProperties(const Plan& plan, const Computed& c, const Booked& before)
{
    // Checks the schedule against itself and against the bookings read from the uncomputed table,
    // since the schedule changes cut amounts and months in the computed one.
    const CPlanTable& t = c.table();
    const int term = c.term;
    ASSERT_GE(term, 1);
    ASSERT_LE(term, MAX_PAYMENTS);
    ASSERT_EQ(t.ResultingTerm(), term);
    const bool installment = plan.method != METHOD_EQUAL_PRINCIPAL;
    const Fen loan = static_cast<Fen>(std::floor(plan.loan * 100 + 0.5));
    Fen repaid = 0;
    Fen paidInterest = 0;
    Fen owed = loan;
    Fen held = -1;
    for (int k = 0; k < term; ++k) {
        // Every stored figure must be whole fen and not negative.
        for (const double amount : {t.m_payment[k], t.m_principal[k], t.m_interest[k], t.m_remaining[k],
                                    t.m_prepay[k], t.m_paidPrincipal[k], t.m_paidInterest[k], t.m_paidTotal[k]}) {
            ASSERT_TRUE(IsWholeFen(amount)) << "slot " << k << ": " << amount;
            ASSERT_GE(amount, 0.0) << "slot " << k;
        }
        const Fen principal = FenOf(t.m_principal[k]);
        const Fen interest = FenOf(t.m_interest[k]);
        const Fen prepay = FenOf(t.m_prepay[k]);
        ASSERT_EQ(FenOf(t.m_payment[k]), principal + interest) << "slot " << k;
        // Each slot repays its prepayment and principal from what the slot before left.
        ASSERT_EQ(FenOf(t.m_remaining[k]), owed - prepay - principal) << "slot " << k;
        repaid += principal + prepay;
        paidInterest += interest;
        ASSERT_EQ(FenOf(t.m_paidPrincipal[k]), repaid) << "slot " << k;
        ASSERT_EQ(FenOf(t.m_paidInterest[k]), paidInterest) << "slot " << k;
        ASSERT_EQ(FenOf(t.m_paidTotal[k]), repaid + paidInterest) << "slot " << k;
        if (k + 1 < term) {
            // Only the last payment may leave nothing owed.
            ASSERT_GT(FenOf(t.m_remaining[k]), 0) << "slot " << k;
        }
        // Days: the dates' difference.
        const CLocalDate start = k == 0 ? plan.disbursed : PaymentDate(plan.first, k);
        ASSERT_EQ(c.periods->days[k], DaysBetween(start, PaymentDate(plan.first, k + 1))) << "slot " << k;
        // The payment holds between resets (the plan's last payment repays the rest).
        const bool booked = before.table->m_prepayModeAt[k] != PREPAY_NONE || before.table->m_prepay[k] != 0.0;
        const Fen r4 = reference::R4(t.m_rate[k]);
        const bool rateChanged = k > 0 && r4 != reference::R4(t.m_rate[k - 1]);
        const bool reset = k == 0 || booked || (installment && rateChanged);
        // A plain month's interest on the balance after the prepayment, rounded half up. Adding it
        // to an installment's principal gives back the held annuity even in a by-days month.
        const Fen monthInterest = (2 * (owed - prepay) * r4 + 12000000) / 24000000;
        const Fen payment = installment ? principal + monthInterest : principal;
        // Outside resets and the last payment, the payment must equal the one held.
        if (!reset && k + 1 < term) {
            ASSERT_EQ(payment, held) << "slot " << k;
        }
        // The last payment is not held, since it repays the rest.
        if (reset || k + 1 < term)
            held = payment;
        owed = owed - prepay - principal;
    }
    ASSERT_EQ(owed, 0);
    ASSERT_EQ(repaid, loan);
    ASSERT_EQ(FenOf(t.m_paidPrincipal[term]), loan);
    // Nothing was computed past the plan.
    if (term < MAX_PAYMENTS) {
        // The slot after the plan must stay unwritten.
        ASSERT_EQ(t.m_payment[term], 0.0);
    }
}

// Compares 3000 generated plans with the properties and with the reference re-computation, field
// by field, stopping at the first mismatch.
TEST(BankScheduleProperties, GeneratedPlansKeepEveryPropertyAndMatchTheDayByDayReckoning)
{
    PlanGenerator generator(20250115);
    int withBookings = 0;
    int cut = 0;
    int shortened = 0;
    for (int n = 0; n < 3000; ++n) {
        const Plan plan = generator.Next();
        SCOPED_TRACE("plan " + std::to_string(n) + ": loan " + std::to_string(plan.loan) + ", term " +
                     std::to_string(plan.term) + ", rate " + std::to_string(plan.rate) + ", method " +
                     std::to_string(plan.method));
        // Keeps the reference's sums of balance × R4 × days within 64 bits.
        ASSERT_LE(plan.loan, 3e9);  // the reference's sums stay within 64 bits
        // Booked on its own table, because Compute's table is rewritten by the schedule and the
        // reference needs the bookings as made.
        const Booked before = Book(plan);
        const Computed c = Compute(plan);
        ASSERT_TRUE(c.table().HasFiniteFigures(c.term));
        CheckProperties(plan, c, before);
        // An ASSERT inside CheckProperties returns only from that function, so the test stops here
        // on its fatal failure.
        if (::testing::Test::HasFatalFailure())
            return;

        const std::vector<reference::Row> rows = reference::Compute(*before.table, plan, *before.dates);
        ASSERT_EQ(static_cast<int>(rows.size()), c.term);
        for (int k = 0; k < c.term; ++k) {
            const reference::Row& row = rows[static_cast<std::size_t>(k)];
            ASSERT_EQ(FenOf(c.table().m_principal[k]), row.principal) << "slot " << k;
            ASSERT_EQ(FenOf(c.table().m_interest[k]), row.interest) << "slot " << k;
            ASSERT_EQ(FenOf(c.table().m_prepay[k]), row.prepay) << "slot " << k;
            ASSERT_EQ(FenOf(c.table().m_remaining[k]), row.remaining) << "slot " << k;
            ASSERT_EQ(c.table().m_reduceMonthsAt[k], row.months) << "slot " << k;
            ASSERT_EQ(c.periods->days[k], row.days) << "slot " << k;
            ASSERT_EQ(c.periods->newRateDays[k], row.newRateDays) << "slot " << k;
            ASSERT_EQ(c.periods->byDays[k], row.byDays) << "slot " << k;
        }
        withBookings += plan.prepays.empty() && plan.rateChanges.empty() ? 0 : 1;
        for (int k = 0; k < c.term; ++k) {
            // A prepayment is counted as cut where the schedule left it more than half a fen below
            // its booking.
            cut += before.table->m_prepay[k] > c.table().m_prepay[k] + 0.005 ? 1 : 0;
            shortened += before.table->m_prepayModeAt[k] == PREPAY_SHORTEN_TERM && c.table().m_reduceMonthsAt[k] > 0;
        }
    }
    // The generator reached what it is for.
    EXPECT_GT(withBookings, 2000);
    EXPECT_GT(cut, 100);
    EXPECT_GT(shortened, 300);
}

}  // namespace
