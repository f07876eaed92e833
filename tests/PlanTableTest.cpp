// Tests of the plan table: resets, bookings and both schedules, against figures worked out by hand
// or published, and bit for bit against a plain re-computation of the schedule steps.
#include "PlanTable.h"
#include "PaymentCalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// =============================================================================================
// Reference re-computation
//
// The schedule steps written out a second time, as plainly as possible and without looking at
// the engine's code: term arithmetic in 64 bits, a term never above MAX_PAYMENTS, and the
// principal part X / n where the annuity denominator is 0 or q lies within 2^-20 of 1 (where the
// formula keeps too few of the rate's digits to repay the loan). The engine must agree with it
// bit for bit, since both perform the same IEEE operations in the same order.
// =============================================================================================
namespace reference {

constexpr std::int64_t kPaymentSlots = 360;

/// q to the power n (n ≥ 1): the result starts at 1 and takes in the running square for every set
/// bit of n, lowest bit first; the square is squared again only while bits remain.
double Power(double q, std::int64_t n)
{
    double result = 1;
    double square = q;
    for (;;) {
        if (n % 2 == 1)
            result = result * square;
        n = n / 2;
        if (n == 0)
            return result;
        square = square * square;
    }
}

struct Parts {
    double principal;
    double interest;
};

/// The monthly annuity step for a balance X, an annual rate r in percent and n payments left.
Parts Annuity(double X, double r, std::int64_t n)
{
    const double q = r / 1200 + 1;
    const double P = Power(q, n);
    const double rX = r * X;
    const double denominator = P * 1200 - 1200;
    Parts parts;
    const bool limit = denominator == 0 || (q - 1 < 0x1p-20 && q - 1 > -0x1p-20);
    parts.principal = limit ? X / static_cast<double>(n) : rX / denominator;
    parts.interest = rX / 1200;
    return parts;
}

/// What Calculate does to the table before a schedule is computed.
void Prepare(CPlanTable& t, double baseRate)
{
    for (int k = 0; k < kPaymentSlots; ++k) {
        t.m_payment[k] = 0.0;
        t.m_principal[k] = 0.0;
        t.m_interest[k] = 0.0;
        t.m_paidPrincipal[k] = 0.0;
        t.m_paidInterest[k] = 0.0;
        t.m_paidTotal[k] = 0.0;
        t.m_remaining[k] = 0.0;
        if (!t.m_rateChangedAt[k])
            t.m_rate[k] = baseRate;
    }
}

std::int64_t Bounded(std::int64_t term) { return term > kPaymentSlots ? kPaymentSlots : term; }

void CarryTotals(CPlanTable& t, std::int64_t k)
{
    t.m_paidPrincipal[k + 1] = t.m_paidPrincipal[k];
    t.m_paidInterest[k + 1] = t.m_paidInterest[k];
    t.m_paidTotal[k + 1] = t.m_paidTotal[k];
}

int EqualPrincipal(CPlanTable& t, double loan, int termMonths)
{
    if (termMonths <= 0)
        return termMonths;
    double A = loan;
    std::int64_t N = Bounded(termMonths);
    std::int64_t k = 0;
    for (;;) {
        const double P = A / static_cast<double>(N - k);
        t.m_principal[k] = P;
        const double I = (t.m_rate[k] * A) / 1200;
        t.m_interest[k] = I;
        t.m_payment[k] = I + P;
        const double A1 = A - P;
        if (t.m_prepay[k] > 0 && t.m_prepay[k] >= A1) {
            if (A1 > 0) {
                t.m_prepay[k] = A1;
                if (t.m_prepayModeAt[k] == 0 && (t.m_reduceMonthsAt[k] == 0 || t.m_autoAdjustAt[k] != 0 ||
                                                     N - t.m_reduceMonthsAt[k] <= k + 1))
                    t.m_reduceMonthsAt[k] = static_cast<std::int32_t>(N - (k + 1));
                t.m_paidPrincipal[k] = (t.m_prepay[k] + t.m_principal[k]) + t.m_paidPrincipal[k];
                t.m_paidInterest[k] = t.m_paidInterest[k] + t.m_interest[k];
                t.m_paidTotal[k] = ((t.m_principal[k] + t.m_interest[k]) + t.m_prepay[k]) + t.m_paidTotal[k];
                CarryTotals(t, k);
                t.m_remaining[k] = 0.0;
                return static_cast<int>(k + 1);
            }
            t.m_prepay[k] = 0.0;
        }
        if (t.m_prepayModeAt[k] == 0) {
            if (t.m_reduceMonthsAt[k] != 0 && t.m_autoAdjustAt[k] == 0) {
                // Given months: never before this month, never while something is owed after it.
                // The floor compares the term they ask for, before the table bounds it.
                const std::int64_t asked = N - t.m_reduceMonthsAt[k];
                if (!(k + 1 < N) || !(A1 - t.m_prepay[k] > 0)) {
                    if (asked <= k + 1)
                        t.m_reduceMonthsAt[k] = static_cast<std::int32_t>(N - (k + 1));
                    N = k + 1;
                } else if (asked <= k + 1) {
                    t.m_reduceMonthsAt[k] = static_cast<std::int32_t>(N - (k + 2));
                    N = k + 2;
                } else {
                    N = Bounded(asked);
                }
            } else {
                const double p = t.m_prepay[k];
                double s = 0.0;
                std::int32_t r = 0;
                std::int64_t j = k + 1;
                while (j < N) {
                    s = s + (A1 - s) / static_cast<double>(N - j);
                    if (s >= p)
                        break;
                    r = r + 1;
                    j = j + 1;
                }
                t.m_reduceMonthsAt[k] = r;
                N = N - r;
            }
        }
        const double A2 = A1 - t.m_prepay[k];
        t.m_paidPrincipal[k] = (t.m_prepay[k] + t.m_principal[k]) + t.m_paidPrincipal[k];
        t.m_paidInterest[k] = t.m_paidInterest[k] + t.m_interest[k];
        t.m_paidTotal[k] = ((t.m_principal[k] + t.m_interest[k]) + t.m_prepay[k]) + t.m_paidTotal[k];
        CarryTotals(t, k);
        t.m_remaining[k] = A2;
        A = A2;
        if (!(k + 1 < N))
            return static_cast<int>(N);
        k = k + 1;
    }
}

int EqualInstallment(CPlanTable& t, double loan, int termMonths)
{
    if (termMonths <= 0)
        return termMonths;
    double B = loan;
    std::int64_t T = Bounded(termMonths);
    std::int64_t i = 0;
    for (;;) {
        const Parts parts = Annuity(B, t.m_rate[i], T - i);
        t.m_principal[i] = parts.principal;
        t.m_interest[i] = parts.interest;
        t.m_payment[i] = parts.interest + parts.principal;
        const double B0 = B - parts.principal;
        if (t.m_prepay[i] > 0 && t.m_prepay[i] >= B0) {
            if (B0 > 0) {
                t.m_prepay[i] = B0;
                if (t.m_prepayModeAt[i] == 0 && (t.m_reduceMonthsAt[i] == 0 || t.m_autoAdjustAt[i] != 0 ||
                                                     T - t.m_reduceMonthsAt[i] <= i + 1))
                    t.m_reduceMonthsAt[i] = static_cast<std::int32_t>(T - (i + 1));
                t.m_paidPrincipal[i] = (t.m_prepay[i] + t.m_principal[i]) + t.m_paidPrincipal[i];
                t.m_paidInterest[i] = t.m_paidInterest[i] + t.m_interest[i];
                t.m_paidTotal[i] = ((t.m_interest[i] + t.m_principal[i]) + t.m_prepay[i]) + t.m_paidTotal[i];
                CarryTotals(t, i);
                t.m_remaining[i] = 0.0;
                return static_cast<int>(i + 1);
            }
            t.m_prepay[i] = 0.0;
        }
        if (t.m_prepayModeAt[i] == 0) {
            if (t.m_reduceMonthsAt[i] != 0 && t.m_autoAdjustAt[i] == 0) {
                const std::int64_t asked = T - t.m_reduceMonthsAt[i];
                if (!(i + 1 < T) || !(B0 - t.m_prepay[i] > 0)) {
                    if (asked <= i + 1)
                        t.m_reduceMonthsAt[i] = static_cast<std::int32_t>(T - (i + 1));
                    T = i + 1;
                } else if (asked <= i + 1) {
                    t.m_reduceMonthsAt[i] = static_cast<std::int32_t>(T - (i + 2));
                    T = i + 2;
                } else {
                    T = Bounded(asked);
                }
            } else {
                double S = 0;
                std::int32_t M = 0;
                double H = B0;
                for (std::int64_t j = i + 1; j < T; ++j) {
                    const double p = Annuity(H, t.m_rate[j], T - j).principal;
                    S = S + p;
                    H = B0 - S;
                    if (S >= t.m_prepay[i])
                        break;
                    M = M + 1;
                }
                t.m_reduceMonthsAt[i] = M;
                T = T - M;
            }
        }
        B = B0 - t.m_prepay[i];
        t.m_paidPrincipal[i] = (t.m_prepay[i] + t.m_principal[i]) + t.m_paidPrincipal[i];
        t.m_paidInterest[i] = t.m_paidInterest[i] + t.m_interest[i];
        t.m_paidTotal[i] = ((t.m_interest[i] + t.m_principal[i]) + t.m_prepay[i]) + t.m_paidTotal[i];
        CarryTotals(t, i);
        t.m_remaining[i] = B;
        if (!(i + 1 < T))
            return static_cast<int>(T);
        i = i + 1;
    }
}

}  // namespace reference

// =============================================================================================
// Helpers
// =============================================================================================

enum class Method { EqualPrincipal, EqualInstallment };

const char* NameOf(Method method)
{
    return method == Method::EqualPrincipal ? "EqualPrincipal" : "EqualInstallment";
}

int EngineCompute(Method method, CPlanTable& t, double loan, int term)
{
    return method == Method::EqualPrincipal ? t.ComputeEqualPrincipal(loan, term)
                                            : t.ComputeEqualInstallment(loan, term);
}

int ReferenceCompute(Method method, CPlanTable& t, double loan, int term)
{
    return method == Method::EqualPrincipal ? reference::EqualPrincipal(t, loan, term)
                                            : reference::EqualInstallment(t, loan, term);
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

double Round(double value, int places)
{
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

struct DoubleColumn {
    const char* name;
    CPlanTable::Column<double> CPlanTable::*column;
};
struct IntColumn {
    const char* name;
    CPlanTable::Column<std::int32_t> CPlanTable::*column;
};

const DoubleColumn kBookingDoubleColumns[] = {{"m_prepay", &CPlanTable::m_prepay}};
const IntColumn kIntColumns[] = {
    {"m_prepayModeAt", &CPlanTable::m_prepayModeAt},
    {"m_reduceMonthsAt", &CPlanTable::m_reduceMonthsAt},
    {"m_autoAdjustAt", &CPlanTable::m_autoAdjustAt},
};
const DoubleColumn kRateColumn = {"m_rate", &CPlanTable::m_rate};
const DoubleColumn kResultColumns[] = {
    {"m_payment", &CPlanTable::m_payment},
    {"m_principal", &CPlanTable::m_principal},
    {"m_interest", &CPlanTable::m_interest},
    {"m_paidPrincipal", &CPlanTable::m_paidPrincipal},
    {"m_paidInterest", &CPlanTable::m_paidInterest},
    {"m_paidTotal", &CPlanTable::m_paidTotal},
    {"m_remaining", &CPlanTable::m_remaining},
};

std::vector<DoubleColumn> AllDoubleColumns()
{
    std::vector<DoubleColumn> all(std::begin(kBookingDoubleColumns), std::end(kBookingDoubleColumns));
    all.push_back(kRateColumn);
    all.insert(all.end(), std::begin(kResultColumns), std::end(kResultColumns));
    return all;
}

std::string Hex(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a (%.17g)", value, value);
    return text;
}

/// All twelve columns and the record of rate changes hold the same bits in both tables, 361 slots.
::testing::AssertionResult SameTable(const CPlanTable& actual, const CPlanTable& expected)
{
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        if (actual.m_rateChangedAt[k] != expected.m_rateChangedAt[k])
            return ::testing::AssertionFailure() << "m_rateChangedAt[" << k << "] differs";
    }
    for (const DoubleColumn& c : AllDoubleColumns()) {
        for (int k = 0; k < PLAN_SLOTS; ++k) {
            if (!SameBits((actual.*c.column)[k], (expected.*c.column)[k]))
                return ::testing::AssertionFailure() << c.name << "[" << k << "] is " << Hex((actual.*c.column)[k])
                                                     << ", expected " << Hex((expected.*c.column)[k]);
        }
    }
    for (const IntColumn& c : kIntColumns) {
        for (int k = 0; k < PLAN_SLOTS; ++k) {
            if ((actual.*c.column)[k] != (expected.*c.column)[k])
                return ::testing::AssertionFailure() << c.name << "[" << k << "] is " << (actual.*c.column)[k]
                                                     << ", expected " << (expected.*c.column)[k];
        }
    }
    return ::testing::AssertionSuccess();
}

/// The seven result columns hold the same bits in both tables.
::testing::AssertionResult SameResults(const CPlanTable& actual, const CPlanTable& expected)
{
    for (const DoubleColumn& c : kResultColumns) {
        for (int k = 0; k < PLAN_SLOTS; ++k) {
            if (!SameBits((actual.*c.column)[k], (expected.*c.column)[k]))
                return ::testing::AssertionFailure() << c.name << "[" << k << "] is " << Hex((actual.*c.column)[k])
                                                     << ", expected " << Hex((expected.*c.column)[k]);
        }
    }
    return ::testing::AssertionSuccess();
}

/// A plan table with fenced memory on both sides, to see writes outside the table's slots.
struct GuardedTable {
    static constexpr std::uint64_t kPattern = 0x5AFEC0DE5AFEC0DEull;
    std::array<std::uint64_t, 32> before;
    CPlanTable table;
    std::array<std::uint64_t, 32> after;

    GuardedTable()
    {
        before.fill(kPattern);
        after.fill(kPattern);
    }
    bool FencesIntact() const
    {
        return std::all_of(before.begin(), before.end(), [](std::uint64_t v) { return v == kPattern; }) &&
               std::all_of(after.begin(), after.end(), [](std::uint64_t v) { return v == kPattern; });
    }
};

/// Books a prepayment straight into the table (slot 0 included, which the form never books).
void Book(CPlanTable& t, int slot, double amount, std::int32_t mode, std::int32_t months = 0, std::int32_t autoAdjust = 0)
{
    t.m_prepay[slot] = amount;
    t.m_prepayModeAt[slot] = mode;
    t.m_reduceMonthsAt[slot] = months;
    t.m_autoAdjustAt[slot] = autoAdjust;
}

/// The outcome of one Calculate: the engine's table and its resulting term.
struct Outcome {
    CPlanTable table;
    int term = 0;
};

/// Runs Calculate's steps with the engine on a copy of `bookings`, checks it bit for bit against
/// the reference re-computation and returns the engine's outcome.
Outcome Calculate(Method method, const CPlanTable& bookings, double baseRate, double loan, int term)
{
    Outcome engine;
    engine.table = bookings;
    engine.table.PrepareCalculation(baseRate);
    engine.term = EngineCompute(method, engine.table, loan, term);

    CPlanTable expected = bookings;
    reference::Prepare(expected, baseRate);
    const int expectedTerm = ReferenceCompute(method, expected, loan, term);
    EXPECT_EQ(engine.term, expectedTerm) << NameOf(method);
    EXPECT_TRUE(SameTable(engine.table, expected)) << NameOf(method);
    return engine;
}

// =============================================================================================
// Resets and bookings
// =============================================================================================

/// Every column of every slot, 360 included, at its initial value.
::testing::AssertionResult IsInitial(const CPlanTable& t)
{
    for (const DoubleColumn& c : AllDoubleColumns()) {
        for (int k = 0; k < PLAN_SLOTS; ++k) {
            if (!SameBits((t.*c.column)[k], 0.0))
                return ::testing::AssertionFailure() << c.name << "[" << k << "] is " << Hex((t.*c.column)[k]);
        }
    }
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        if (t.m_prepayModeAt[k] != -1 || t.m_reduceMonthsAt[k] != 0 || t.m_autoAdjustAt[k] != 0)
            return ::testing::AssertionFailure() << "booking columns of slot " << k << " are not initial";
        if (t.m_rateChangedAt[k])
            return ::testing::AssertionFailure() << "slot " << k << " still counts as written by a rate change";
    }
    return ::testing::AssertionSuccess();
}

/// Writes a distinct non-initial value into every column of every slot.
void Scribble(CPlanTable& t)
{
    for (const DoubleColumn& c : AllDoubleColumns())
        for (int k = 0; k < PLAN_SLOTS; ++k)
            (t.*c.column)[k] = 1000.0 + k + 0.25;
    for (const IntColumn& c : kIntColumns)
        for (int k = 0; k < PLAN_SLOTS; ++k)
            (t.*c.column)[k] = 7 + k;
    t.m_rateChangedAt.fill(true);
}

TEST(PlanTableReset, ConstructionSetsAllSlotsIncludingSlot360)
{
    GuardedTable guarded;
    EXPECT_TRUE(IsInitial(guarded.table));
    EXPECT_TRUE(guarded.FencesIntact());
}

TEST(PlanTableReset, ClearSetsAllSlotsIncludingSlot360)
{
    GuardedTable guarded;
    Scribble(guarded.table);
    guarded.table.Clear();
    EXPECT_TRUE(IsInitial(guarded.table));
    EXPECT_TRUE(guarded.FencesIntact());
}

TEST(PlanTableReset, PrepareCalculationClearsResultsAndGivesTheBaseRateToSlotsNoRateChangeWrote)
{
    CPlanTable t;
    Scribble(t);  // every slot counts as written by a rate change
    t.m_rate.fill(5.5);
    for (int k : {0, 7, 359, 360})
        t.m_rateChangedAt[k] = false;
    t.m_rate[8] = 0.0;  // a rate change to 0 % is a rate like any other
    t.m_rate[9] = std::numeric_limits<double>::quiet_NaN();
    t.m_rate[10] = -3.0;
    const CPlanTable before = t;

    t.PrepareCalculation(4.9);

    for (int k = 0; k < PLAN_SLOTS; ++k) {
        const double expectedRate = (k == 0 || k == 7 || k == 359) ? 4.9
                                    : k == 8                       ? 0.0
                                    : k == 9                       ? std::numeric_limits<double>::quiet_NaN()
                                    : k == 10                      ? -3.0
                                                                   : 5.5;  // slot 360 is never filled
        EXPECT_TRUE(SameBits(t.m_rate[k], expectedRate) || (std::isnan(expectedRate) && std::isnan(t.m_rate[k])))
            << "slot " << k << ": " << Hex(t.m_rate[k]);
        for (const DoubleColumn& c : kResultColumns) {
            const double expected = k < MAX_PAYMENTS ? 0.0 : (before.*c.column)[k];
            EXPECT_TRUE(SameBits((t.*c.column)[k], expected)) << c.name << "[" << k << "]";
        }
        EXPECT_EQ(t.m_rateChangedAt[k], before.m_rateChangedAt[k]) << k;
        EXPECT_TRUE(SameBits(t.m_prepay[k], before.m_prepay[k])) << k;
        EXPECT_EQ(t.m_prepayModeAt[k], before.m_prepayModeAt[k]) << k;
        EXPECT_EQ(t.m_reduceMonthsAt[k], before.m_reduceMonthsAt[k]) << k;
        EXPECT_EQ(t.m_autoAdjustAt[k], before.m_autoAdjustAt[k]) << k;
    }
}

TEST(PlanTableReset, EveryCalculationAppliesItsBaseRateWhileRateChangesKeepTheirs)
{
    CPlanTable t;
    t.PrepareCalculation(4.9);
    for (int k = 0; k < MAX_PAYMENTS; ++k)
        ASSERT_EQ(t.m_rate[k], 4.9) << k;
    EXPECT_EQ(t.m_rate[360], 0.0);

    // The base rate edited between two calculations reaches every slot...
    t.PrepareCalculation(3.5);
    for (int k = 0; k < MAX_PAYMENTS; ++k)
        ASSERT_EQ(t.m_rate[k], 3.5) << k;

    // ...but the slots a rate change wrote keep its rate, a change to 0 % included.
    t.BookRateChange(100, 200, 0.0);
    t.BookRateChange(150, 200, 6.0);
    t.PrepareCalculation(4.2);
    for (int k = 0; k < MAX_PAYMENTS; ++k) {
        const double expected = k < 100 ? 4.2 : k < 150 ? 0.0 : k < 200 ? 6.0 : 4.2;
        ASSERT_EQ(t.m_rate[k], expected) << k;
    }

    // Clear forgets the rate changes.
    t.Clear();
    EXPECT_TRUE(IsInitial(t));
    t.PrepareCalculation(5.0);
    for (int k = 0; k < MAX_PAYMENTS; ++k)
        ASSERT_EQ(t.m_rate[k], 5.0) << k;
}

TEST(PlanTableBooking, PrepaymentIsStoredAtSlots1To360)
{
    CPlanTable t;
    t.BookPrepayment(1, 20.0, PREPAY_SHORTEN_TERM, 3, 1);
    EXPECT_EQ(t.m_prepay[1], 20.0);
    EXPECT_EQ(t.m_prepayModeAt[1], 0);
    EXPECT_EQ(t.m_reduceMonthsAt[1], 3);
    EXPECT_EQ(t.m_autoAdjustAt[1], 1);

    t.BookPrepayment(360, 12.5, PREPAY_SHORTEN_TERM, -4, 2);
    EXPECT_EQ(t.m_prepay[360], 12.5);
    EXPECT_EQ(t.m_prepayModeAt[360], 0);
    EXPECT_EQ(t.m_reduceMonthsAt[360], -4);
    EXPECT_EQ(t.m_autoAdjustAt[360], 2);

    // Months are kept only with the handling that shortens the term.
    t.BookPrepayment(5, 7.0, PREPAY_LOWER_PAYMENT, 9, 1);
    EXPECT_EQ(t.m_reduceMonthsAt[5], 0);
    EXPECT_EQ(t.m_autoAdjustAt[5], 1);
    t.BookPrepayment(6, 7.0, PREPAY_NONE, 9, 0);
    EXPECT_EQ(t.m_prepayModeAt[6], -1);
    EXPECT_EQ(t.m_reduceMonthsAt[6], 0);

    // A second booking at a slot replaces the first.
    t.BookPrepayment(1, -3.0, PREPAY_LOWER_PAYMENT, 5, 0);
    EXPECT_EQ(t.m_prepay[1], -3.0);
    EXPECT_EQ(t.m_prepayModeAt[1], 1);
    EXPECT_EQ(t.m_reduceMonthsAt[1], 0);
    EXPECT_EQ(t.m_autoAdjustAt[1], 0);
}

TEST(PlanTableBooking, PrepaymentOutsideSlots1To360IsPassedOver)
{
    GuardedTable guarded;
    Scribble(guarded.table);
    const CPlanTable before = guarded.table;
    for (const int slot : {0, -1, -360, 361, 362, 1000, INT_MAX, INT_MIN}) {
        guarded.table.BookPrepayment(slot, 99.0, PREPAY_SHORTEN_TERM, 4, 1);
        EXPECT_TRUE(SameTable(guarded.table, before)) << "slot " << slot;
    }
    EXPECT_TRUE(guarded.FencesIntact());
}

struct RateChangeCase {
    const char* name;
    int slot;
    int term;
    int firstWritten;  // written slots are firstWritten .. lastWritten; none when first > last
    int lastWritten;
};

void PrintTo(const RateChangeCase& c, std::ostream* os) { *os << c.name; }

class PlanTableRateChange : public ::testing::TestWithParam<RateChangeCase> {};

TEST_P(PlanTableRateChange, WritesFromTheSlotToTheEndOfTheTerm)
{
    const RateChangeCase& c = GetParam();
    GuardedTable guarded;
    Scribble(guarded.table);
    guarded.table.m_rate.fill(6.0);
    CPlanTable expected = guarded.table;
    for (int k = c.firstWritten; k <= c.lastWritten; ++k)
        expected.m_rate[k] = 3.0;
    guarded.table.BookRateChange(c.slot, c.term, 3.0);
    EXPECT_TRUE(SameTable(guarded.table, expected));
    EXPECT_TRUE(guarded.FencesIntact());
}

const RateChangeCase kRateChangeCases[] = {
    {"FromSlot6Of12", 6, 12, 6, 11},
    {"FromSlot7Of12", 7, 12, 7, 11},
    {"OnlyLastPayment", 11, 12, 11, 11},
    {"SlotEqualToTerm", 12, 12, 1, 0},
    {"SlotBeyondTerm", 40, 12, 1, 0},
    {"FirstSlotOfTable", 1, 12, 1, 11},
    {"SlotZero", 0, 12, 1, 0},
    {"NegativeSlot", -3, 12, 1, 0},
    {"SmallestSlot", INT_MIN, 12, 1, 0},
    {"FullTerm", 1, 360, 1, 359},
    {"TermAboveTable", 300, 1000, 300, 359},
    {"LargestTerm", 1, INT_MAX, 1, 359},
    {"Slot360LongTerm", 360, 1000, 1, 0},
    {"Slot361LongTerm", 361, 1000, 1, 0},
    {"LargestSlot", INT_MAX, INT_MAX, 1, 0},
    {"TermZero", 1, 0, 1, 0},
    {"TermNegative", 1, -12, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(PlanTable, PlanTableRateChange, ::testing::ValuesIn(kRateChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlanTableBooking, OverlappingRateChangesLastOneWins)
{
    CPlanTable t;
    t.BookRateChange(3, 12, 5.0);
    t.BookRateChange(8, 12, 4.0);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(t.m_rate[k], k < 3 ? 0.0 : k < 8 ? 5.0 : 4.0) << k;

    CPlanTable u;
    u.BookRateChange(8, 12, 4.0);
    u.BookRateChange(3, 12, 5.0);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(u.m_rate[k], k < 3 ? 0.0 : 5.0) << k;
}

// =============================================================================================
// Equal principal: figures worked out by hand
// =============================================================================================

CPlanTable Empty() { return CPlanTable(); }

TEST(PlanTableEqualPrincipal, Loan120Over12At6Percent)
{
    const Outcome o = Calculate(Method::EqualPrincipal, Empty(), 6.0, 120.0, 12);
    const CPlanTable& t = o.table;
    EXPECT_EQ(o.term, 12);
    // Hand computation: principal 120 / 12 = 10 throughout; interest 6 % / 12 of the balance.
    const double interest[12] = {0.60, 0.55, 0.50, 0.45, 0.40, 0.35, 0.30, 0.25, 0.20, 0.15, 0.10, 0.05};
    const double payment[12] = {10.60, 10.55, 10.50, 10.45, 10.40, 10.35, 10.30, 10.25, 10.20, 10.15, 10.10, 10.05};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(t.m_principal[k], 10.0) << k;
        EXPECT_EQ(t.m_interest[k], interest[k]) << k;  // 6 × A / 1200 rounds to the decimal
        EXPECT_EQ(Round(t.m_payment[k], 2), payment[k]) << k;
        EXPECT_EQ(t.m_remaining[k], 110.0 - 10.0 * k) << k;
        EXPECT_EQ(t.m_paidPrincipal[k], 10.0 * (k + 1)) << k;
    }
    EXPECT_EQ(Round(t.m_paidInterest[11], 2), 3.90);
    EXPECT_EQ(Round(t.m_paidTotal[11], 2), 123.90);
    // The totals carried into the slot after the plan, whose payment stays 0.
    EXPECT_TRUE(SameBits(t.m_paidPrincipal[12], t.m_paidPrincipal[11]));
    EXPECT_TRUE(SameBits(t.m_paidInterest[12], t.m_paidInterest[11]));
    EXPECT_TRUE(SameBits(t.m_paidTotal[12], t.m_paidTotal[11]));
    EXPECT_EQ(t.m_payment[12], 0.0);
    EXPECT_EQ(t.m_remaining[12], 0.0);
}

TEST(PlanTableEqualPrincipal, SearchStopsWhenTheSumEqualsThePrepayment)
{
    CPlanTable bookings;
    Book(bookings, 2, 30.0, PREPAY_SHORTEN_TERM, 0, 1);
    const Outcome o = Calculate(Method::EqualPrincipal, bookings, 6.0, 120.0, 12);
    const CPlanTable& t = o.table;
    // 90 owed after payment 3: parts 90/9, 80/8, 70/7 sum to 10, 20, 30; equality stops the count.
    EXPECT_EQ(t.m_reduceMonthsAt[2], 2);
    EXPECT_EQ(o.term, 10);
    EXPECT_EQ(t.m_paidPrincipal[2], 60.0);
    EXPECT_EQ(t.m_remaining[2], 60.0);
    EXPECT_EQ(t.m_principal[3], 60.0 / 7);
    for (int k = 3; k < 10; ++k)
        EXPECT_EQ(Round(t.m_principal[k], 2), 8.57) << k;
    EXPECT_EQ(Round(t.m_remaining[9], 2), 0.0);
    EXPECT_EQ(t.m_payment[10], 0.0);

    // One ulp more than three months' principal is not reached by the third part: three months.
    CPlanTable above;
    Book(above, 2, std::nextafter(30.0, 100.0), PREPAY_SHORTEN_TERM, 0, 1);
    const Outcome o2 = Calculate(Method::EqualPrincipal, above, 6.0, 120.0, 12);
    EXPECT_EQ(o2.table.m_reduceMonthsAt[2], 3);
    EXPECT_EQ(o2.term, 9);
}

struct SearchCase {
    const char* name;
    double prepay;
    int months;
    int term;
    double principalAtSlot1;  // as stored
    double remainingAtSlot0;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class PlanTableEqualPrincipalSearch : public ::testing::TestWithParam<SearchCase> {};

// 12 over 12 months at 0 %, a prepayment with handling 0 at slot 0, months worked out. After the
// first payment 11 is owed, and every following part is exactly 1.
TEST_P(PlanTableEqualPrincipalSearch, CountsPartsThatStayBelowThePrepayment)
{
    const SearchCase& c = GetParam();
    CPlanTable bookings;
    Book(bookings, 0, c.prepay, PREPAY_SHORTEN_TERM);
    const Outcome o = Calculate(Method::EqualPrincipal, bookings, 0.0, 12.0, 12);
    EXPECT_EQ(o.table.m_reduceMonthsAt[0], c.months);
    EXPECT_EQ(o.term, c.term);
    EXPECT_EQ(o.table.m_principal[1], c.principalAtSlot1);
    EXPECT_EQ(o.table.m_remaining[0], c.remainingAtSlot0);
}

const SearchCase kSearchCases[] = {
    // Hand computation: the parts 1, 1, 1 reach 3 at the third; 8 left over 9 payments.
    {"ThreeMonthsPrincipal", 3.0, 2, 10, 8.0 / 9, 8.0},
    {"SlightlyAbove", 3.01, 3, 9, (11 - 3.01) / 8, 11 - 3.01},  // principal 0.99875
    {"SlightlyBelow", 2.99, 2, 10, (11 - 2.99) / 9, 11 - 2.99},
    {"TenMonths", 10.0, 9, 3, 1.0 / 2, 1.0},
    // The whole principal then owed, or more: the prepayment pays it off and the plan ends; the
    // months recorded are the 11 that were left.
    {"WholeBalance", 11.0, 11, 1, 0.0, 0.0},
    {"AboveBalance", 50.0, 11, 1, 0.0, 0.0},
    {"ZeroPrepayment", 0.0, 0, 12, 1.0, 11.0},
    {"NegativePrepayment", -5.0, 0, 12, 16.0 / 11, 16.0},
};

INSTANTIATE_TEST_SUITE_P(PlanTable, PlanTableEqualPrincipalSearch, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlanTableEqualPrincipal, WholeBalancePrepaidEndsThePlanWithThatMonth)
{
    CPlanTable bookings;
    Book(bookings, 0, 11.0, PREPAY_SHORTEN_TERM);
    const Outcome o = Calculate(Method::EqualPrincipal, bookings, 0.0, 12.0, 12);
    EXPECT_EQ(o.term, 1);
    EXPECT_EQ(o.table.m_prepay[0], 11.0);
    EXPECT_EQ(o.table.m_payment[1], 0.0);  // the schedule list ends before it
    EXPECT_EQ(o.table.m_paidPrincipal[0], 12.0);
    EXPECT_EQ(o.table.m_paidPrincipal[1], 12.0);  // carried on
}

TEST(PlanTableEqualPrincipal, GivenMonthsPastTheEndKeepOnePaymentForWhatIsOwed)
{
    // 20 months given at slot 5 of 12 would end the plan there with 6 still owed: one more payment
    // (slot 6) repays it, and the booking records the 5 months actually taken off (12 − 7).
    CPlanTable bookings;
    Book(bookings, 5, 0.0, PREPAY_SHORTEN_TERM, 20, 0);
    const Outcome o = Calculate(Method::EqualPrincipal, bookings, 0.0, 12.0, 12);
    EXPECT_EQ(o.term, 7);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(o.table.m_payment[k], 1.0) << k;
    EXPECT_EQ(o.table.m_payment[6], 6.0);
    EXPECT_EQ(o.table.m_remaining[6], 0.0);
    EXPECT_EQ(o.table.m_paidPrincipal[6], 12.0);
    EXPECT_EQ(o.table.m_reduceMonthsAt[5], 5);
    EXPECT_EQ(o.table.ScheduleRowCount(), 7);
}

TEST(PlanTableEqualPrincipal, GivenMonthsThatEndThePlanExactlyAtTheirMonthStillOweNothing)
{
    // 6 months at slot 5 leave a term of 6 (= k + 1) while 6 is owed: the term becomes 7 (k + 2).
    // A prepayment that pays off what is owed instead ends the plan at k + 1 and records the 6
    // months left after it.
    CPlanTable bookings;
    Book(bookings, 5, 0.0, PREPAY_SHORTEN_TERM, 6, 0);
    Outcome o = Calculate(Method::EqualPrincipal, bookings, 0.0, 12.0, 12);
    EXPECT_EQ(o.term, 7);
    EXPECT_EQ(o.table.m_reduceMonthsAt[5], 5);
    Book(bookings, 5, 6.0, PREPAY_SHORTEN_TERM, 6, 0);
    o = Calculate(Method::EqualPrincipal, bookings, 0.0, 12.0, 12);
    EXPECT_EQ(o.term, 6);
    EXPECT_EQ(o.table.m_remaining[5], 0.0);
    EXPECT_EQ(o.table.m_reduceMonthsAt[5], 6);
    // Given months that leave a term past the booking's month are taken as given.
    Book(bookings, 5, 0.0, PREPAY_SHORTEN_TERM, 4, 0);
    o = Calculate(Method::EqualPrincipal, bookings, 0.0, 12.0, 12);
    EXPECT_EQ(o.term, 8);
    EXPECT_EQ(o.table.m_reduceMonthsAt[5], 4);
}

TEST(PlanTableEqualPrincipal, LowerPaymentSpreadsTheSmallerBalance)
{
    CPlanTable bookings;
    Book(bookings, 0, 5.5, PREPAY_LOWER_PAYMENT, 4, 0);  // months are ignored with handling 1
    const Outcome o = Calculate(Method::EqualPrincipal, bookings, 0.0, 12.0, 12);
    EXPECT_EQ(o.term, 12);
    EXPECT_EQ(o.table.m_reduceMonthsAt[0], 4);
    EXPECT_EQ(o.table.m_remaining[0], 5.5);
    for (int k = 1; k < 12; ++k) {
        EXPECT_EQ(o.table.m_principal[k], 0.5) << k;
        EXPECT_EQ(o.table.m_remaining[k], 5.5 - 0.5 * k) << k;
    }
}

TEST(PlanTableEqualPrincipal, PrepaymentWithoutHandlingIsStillRepaid)
{
    for (const std::int32_t mode : {PREPAY_NONE, 2, -7}) {
        CPlanTable bookings;
        Book(bookings, 3, 6.0, mode, 5, 1);
        const Outcome o = Calculate(Method::EqualPrincipal, bookings, 0.0, 12.0, 12);
        EXPECT_EQ(o.term, 12) << mode;
        EXPECT_EQ(o.table.m_reduceMonthsAt[3], 5) << mode;
        EXPECT_EQ(o.table.m_paidPrincipal[3], 10.0) << mode;  // 4 parts of 1 and the 6 prepaid
        EXPECT_EQ(o.table.m_paidTotal[3], 10.0) << mode;
        EXPECT_EQ(o.table.m_remaining[3], 2.0) << mode;
        EXPECT_EQ(o.table.m_principal[4], 0.25) << mode;
    }
}

TEST(PlanTableEqualPrincipal, FullPlanCarriesTotalsIntoSlot360)
{
    const Outcome o = Calculate(Method::EqualPrincipal, Empty(), 6.0, 360000.0, 360);
    const CPlanTable& t = o.table;
    EXPECT_EQ(o.term, 360);
    EXPECT_NE(t.m_payment[359], 0.0);
    EXPECT_TRUE(SameBits(t.m_paidPrincipal[360], t.m_paidPrincipal[359]));
    EXPECT_TRUE(SameBits(t.m_paidInterest[360], t.m_paidInterest[359]));
    EXPECT_TRUE(SameBits(t.m_paidTotal[360], t.m_paidTotal[359]));
    EXPECT_EQ(t.m_payment[360], 0.0);
    // Hand computation: principal 1000 a month, interest 5 × (360 − k), 5 × 360 × 361 / 2 in all.
    EXPECT_EQ(Round(t.m_paidPrincipal[360], 2), 360000.00);
    EXPECT_EQ(Round(t.m_paidInterest[360], 2), 324900.00);
    EXPECT_EQ(Round(t.m_payment[0], 2), 2800.00);
    EXPECT_EQ(Round(t.m_payment[359], 2), 1005.00);
}

TEST(PlanTableEqualPrincipal, ZeroLoanGivesPaymentsOfZero)
{
    const Outcome o = Calculate(Method::EqualPrincipal, Empty(), 6.0, 0.0, 12);
    EXPECT_EQ(o.term, 12);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(o.table.m_payment[k], 0.0) << k;
}

// =============================================================================================
// Equal installment: figures worked out with a spreadsheet's PMT and by hand
// =============================================================================================

TEST(PlanTableEqualInstallment, Loan100Over12At6Percent)
{
    const Outcome o = Calculate(Method::EqualInstallment, Empty(), 6.0, 100.0, 12);
    const CPlanTable& t = o.table;
    EXPECT_EQ(o.term, 12);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(Round(t.m_payment[k], 4), 8.6066) << k;  // PMT(0.5 %, 12, -100)
    EXPECT_EQ(Round(t.m_principal[0], 4), 8.1066);
    EXPECT_EQ(t.m_interest[0], 0.5);
    EXPECT_EQ(Round(t.m_paidPrincipal[11], 4), 100.0);
    EXPECT_EQ(Round(t.m_paidInterest[11], 4), 3.2797);
    EXPECT_LT(std::fabs(t.m_remaining[11]), 1e-9);  // a residue far below a cent
    EXPECT_TRUE(SameBits(t.m_paidTotal[12], t.m_paidTotal[11]));
    EXPECT_EQ(t.m_payment[12], 0.0);
    EXPECT_EQ(t.m_remaining[12], 0.0);
}

CPlanTable Prepaid20AtSlot3(std::int32_t mode, std::int32_t months, std::int32_t autoAdjust)
{
    CPlanTable bookings;
    Book(bookings, 3, 20.0, mode, months, autoAdjust);
    return bookings;
}

TEST(PlanTableEqualInstallment, SearchCountsPartsBelowThePrepayment)
{
    const Outcome o = Calculate(Method::EqualInstallment, Prepaid20AtSlot3(PREPAY_SHORTEN_TERM, 0, 0), 6.0, 100.0, 12);
    const CPlanTable& t = o.table;
    // The parts the search adds: the plan's own parts for slots 4, 5, 6 without the prepayment.
    const double B0 = t.m_remaining[2] - t.m_principal[3];
    const double part1 = reference::Annuity(B0, 6.0, 8).principal;
    const double part2 = reference::Annuity(B0 - part1, 6.0, 7).principal;
    const double part3 = reference::Annuity(B0 - (part1 + part2), 6.0, 6).principal;
    EXPECT_EQ(Round(part1, 4), 8.2700);
    EXPECT_EQ(Round(part2, 4), 8.3113);
    EXPECT_EQ(Round((part1 + part2) + part3, 4), 24.9342);

    EXPECT_EQ(t.m_reduceMonthsAt[3], 2);
    EXPECT_EQ(o.term, 10);
    for (int k = 4; k < 10; ++k)
        EXPECT_EQ(Round(t.m_payment[k], 4), 8.0269) << k;
    EXPECT_EQ(t.m_payment[10], 0.0);
    EXPECT_LT(std::fabs(t.m_remaining[9]), 1e-9);
}

TEST(PlanTableEqualInstallment, GivenMonthsAreTakenAsTheyAre)
{
    const Outcome searched =
        Calculate(Method::EqualInstallment, Prepaid20AtSlot3(PREPAY_SHORTEN_TERM, 0, 1), 6.0, 100.0, 12);
    const Outcome given =
        Calculate(Method::EqualInstallment, Prepaid20AtSlot3(PREPAY_SHORTEN_TERM, 2, 0), 6.0, 100.0, 12);
    EXPECT_EQ(given.term, 10);
    EXPECT_TRUE(SameResults(given.table, searched.table)) << "the plan of 2 given months is the searched one";
    EXPECT_EQ(given.table.m_reduceMonthsAt[3], 2);

    // Months that differ from what the search would find are used and not overwritten.
    const Outcome five =
        Calculate(Method::EqualInstallment, Prepaid20AtSlot3(PREPAY_SHORTEN_TERM, 5, 0), 6.0, 100.0, 12);
    EXPECT_EQ(five.term, 7);
    EXPECT_EQ(five.table.m_reduceMonthsAt[3], 5);
    // With the auto-adjust flag set, given months are replaced by the search.
    const Outcome redone =
        Calculate(Method::EqualInstallment, Prepaid20AtSlot3(PREPAY_SHORTEN_TERM, 5, 3), 6.0, 100.0, 12);
    EXPECT_EQ(redone.term, 10);
    EXPECT_EQ(redone.table.m_reduceMonthsAt[3], 2);
}

TEST(PlanTableEqualInstallment, LowerPaymentKeepsTheTerm)
{
    const Outcome o = Calculate(Method::EqualInstallment, Prepaid20AtSlot3(PREPAY_LOWER_PAYMENT, 0, 0), 6.0, 100.0, 12);
    EXPECT_EQ(o.term, 12);
    for (int k = 4; k < 12; ++k)
        EXPECT_EQ(Round(o.table.m_payment[k], 4), 6.0501) << k;
    EXPECT_EQ(o.table.m_reduceMonthsAt[3], 0);
}

TEST(PlanTableEqualInstallment, PrepaymentAboveTheBalanceIsCutAndEndsThePlan)
{
    CPlanTable bookings;
    Book(bookings, 3, 90.0, PREPAY_SHORTEN_TERM);
    const Outcome o = Calculate(Method::EqualInstallment, bookings, 6.0, 100.0, 12);
    // Hand computation: 100 over 12 at 0.5 % a month leaves 67.3294 after the fourth principal.
    EXPECT_EQ(Round(o.table.m_prepay[3], 4), 67.3294);
    EXPECT_TRUE(SameBits(o.table.m_prepay[3], o.table.m_remaining[2] - o.table.m_principal[3]));
    EXPECT_EQ(o.table.m_reduceMonthsAt[3], 8);
    EXPECT_TRUE(SameBits(o.table.m_remaining[3], 0.0));
    EXPECT_EQ(o.term, 4);
    EXPECT_EQ(o.table.m_payment[4], 0.0);
}

TEST(PlanTableEqualInstallment, PrepaymentAtTheLastSlotIsCutToTheResidue)
{
    CPlanTable bookings;
    Book(bookings, 11, 0.5, PREPAY_SHORTEN_TERM, 7, 1);  // a stale count, flag set: overwritten
    const Outcome o = Calculate(Method::EqualInstallment, bookings, 6.0, 100.0, 12);
    EXPECT_EQ(o.table.m_reduceMonthsAt[11], 0);
    EXPECT_EQ(o.term, 12);
    EXPECT_LT(std::fabs(o.table.m_prepay[11]), 1e-9);  // what the last principal left, or nothing
    EXPECT_LT(std::fabs(o.table.m_remaining[11]), 1e-9);
}

TEST(PlanTableEqualInstallment, GivenMonthsPastTheEndKeepOnePaymentForWhatIsOwed)
{
    // 50 months at slot 3 of 12: slot 4 becomes the last payment and repays what slot 3 left.
    CPlanTable bookings;
    Book(bookings, 3, 0.0, PREPAY_SHORTEN_TERM, 50, 0);
    const Outcome o = Calculate(Method::EqualInstallment, bookings, 6.0, 100.0, 12);
    EXPECT_EQ(o.term, 5);
    EXPECT_EQ(o.table.m_reduceMonthsAt[3], 7);
    // One payment left: its principal is what was owed, up to a residue of the arithmetic.
    EXPECT_NEAR(o.table.m_principal[4], o.table.m_remaining[3], 1e-9);
    EXPECT_NEAR(o.table.m_remaining[4], 0.0, 1e-9);
    EXPECT_NEAR(o.table.m_paidPrincipal[4], 100.0, 1e-9);
    EXPECT_EQ(o.table.m_payment[5], 0.0);
}

TEST(PlanTableEqualInstallment, NegativeMonthsAtTheLastPaymentLengthenNothing)
{
    // The last payment's principal is all that was owed: months given there (to lengthen or to
    // shorten) leave the term as it is. A prepayment there is cut to what the arithmetic left.
    for (const std::int32_t months : {-400, -1, 1, 30}) {
        CPlanTable bookings;
        Book(bookings, 11, 5.0, PREPAY_SHORTEN_TERM, months, 0);
        const Outcome o = Calculate(Method::EqualInstallment, bookings, 6.0, 100.0, 12);
        EXPECT_EQ(o.term, 12) << months;
        EXPECT_EQ(o.table.m_reduceMonthsAt[11], months < 0 ? months : 0) << months;
        EXPECT_LT(std::fabs(o.table.m_remaining[11]), 1e-12) << months;
        EXPECT_GE(o.table.m_prepay[11], 0.0) << months;
        EXPECT_LT(o.table.m_prepay[11], 1e-12) << months;
    }
}

TEST(PlanTableEqualInstallment, PrepaymentExactlyEqualToThreePartsCountsTwo)
{
    // The sum of the next three parts, computed the way the search adds them.
    const Outcome plain = Calculate(Method::EqualInstallment, Empty(), 6.0, 100.0, 12);
    const double B0 = plain.table.m_remaining[2] - plain.table.m_principal[3];
    double sum = 0;
    for (int j = 4; j <= 6; ++j)
        sum = sum + reference::Annuity(B0 - sum, 6.0, 12 - j).principal;

    CPlanTable exact;
    Book(exact, 3, sum, PREPAY_SHORTEN_TERM);
    EXPECT_EQ(Calculate(Method::EqualInstallment, exact, 6.0, 100.0, 12).table.m_reduceMonthsAt[3], 2);
    CPlanTable above;
    Book(above, 3, std::nextafter(sum, 100.0), PREPAY_SHORTEN_TERM);
    EXPECT_EQ(Calculate(Method::EqualInstallment, above, 6.0, 100.0, 12).table.m_reduceMonthsAt[3], 3);
}

TEST(PlanTableEqualInstallment, RateChangeFollowsFromItsSlot)
{
    struct Case {
        int slot;
        double payment;  // from the slot on, to four decimals (spreadsheet PMT on the balance then owed)
    };
    for (const Case c : {Case{6, 8.5322}, Case{7, 8.5427}}) {
        CPlanTable bookings;
        bookings.BookRateChange(c.slot, 12, 3.0);
        const Outcome o = Calculate(Method::EqualInstallment, bookings, 6.0, 100.0, 12);
        EXPECT_EQ(o.term, 12);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(Round(o.table.m_payment[k], 4), k < c.slot ? 8.6066 : c.payment) << c.slot << " " << k;
        EXPECT_LT(std::fabs(o.table.m_remaining[11]), 1e-9);
    }
}

TEST(PlanTableEqualInstallment, SinglePaymentRepaysTheLoanWithOneMonthsInterest)
{
    const Outcome o = Calculate(Method::EqualInstallment, Empty(), 6.0, 100.0, 1);
    EXPECT_EQ(o.term, 1);
    EXPECT_LT(std::fabs(o.table.m_principal[0] - 100.0), 1e-9);
    EXPECT_EQ(Round(o.table.m_payment[0], 4), 100.5);
    EXPECT_EQ(o.table.m_payment[1], 0.0);
    EXPECT_TRUE(SameBits(o.table.m_paidInterest[1], 0.5));
}

TEST(PlanTableEqualInstallment, BookingBehindTheShortenedTermIsNeverApplied)
{
    CPlanTable bookings = Prepaid20AtSlot3(PREPAY_SHORTEN_TERM, 0, 0);
    const Outcome without = Calculate(Method::EqualInstallment, bookings, 6.0, 100.0, 12);
    Book(bookings, 10, 15.0, PREPAY_LOWER_PAYMENT);
    Book(bookings, 11, 15.0, PREPAY_SHORTEN_TERM, 0, 1);
    const Outcome with = Calculate(Method::EqualInstallment, bookings, 6.0, 100.0, 12);
    EXPECT_EQ(with.term, 10);
    EXPECT_TRUE(SameResults(with.table, without.table));
    EXPECT_EQ(with.table.m_reduceMonthsAt[11], 0);
}

TEST(PlanTableEqualInstallment, SecondCalculationUsesWorkedOutMonthsAndGivesTheSamePlan)
{
    const CPlanTable bookings = Prepaid20AtSlot3(PREPAY_SHORTEN_TERM, 0, 0);
    const Outcome first = Calculate(Method::EqualInstallment, bookings, 6.0, 100.0, 12);
    ASSERT_EQ(first.table.m_reduceMonthsAt[3], 2);
    CPlanTable again = first.table;
    again.PrepareCalculation(6.0);
    EXPECT_EQ(again.ComputeEqualInstallment(100.0, 12), 10);
    EXPECT_TRUE(SameTable(again, first.table));

    // The stored count stands in for given months even when the loan has changed meanwhile.
    CPlanTable larger = first.table;
    larger.PrepareCalculation(6.0);
    EXPECT_EQ(larger.ComputeEqualInstallment(1000.0, 12), 10);
    EXPECT_EQ(larger.m_reduceMonthsAt[3], 2);
}

// =============================================================================================
// Published figures
// =============================================================================================

// 1,000,000 over 30 years at 4.9 %: the figures every mortgage calculator publishes for this loan
// (level payment 5,307.27 with 910,616.19 of interest; equal principal: first payment 6,861.11,
// 737,041.67 of interest).
// Calculate runs the preparation and the method's schedule; any method code but 0 is equal
// installment, as the combo box with no selection (-1) gives.
TEST(PlanTableCalculate, PreparesThenComputesByTheMethodCode)
{
    CPlanTable bookings;
    bookings.BookPrepayment(5, 20000.0, PREPAY_SHORTEN_TERM, 0, 0);
    bookings.BookRateChange(24, 120, 3.0);
    for (const auto& [code, method] : {std::pair{0, Method::EqualPrincipal}, std::pair{1, Method::EqualInstallment},
                                       std::pair{-1, Method::EqualInstallment}}) {
        CPlanTable calculated = bookings;
        const int term = calculated.Calculate(4.9, code, 100000.0, 120);
        const Outcome expected = Calculate(method, bookings, 4.9, 100000.0, 120);
        EXPECT_EQ(term, expected.term) << code;
        EXPECT_TRUE(SameTable(calculated, expected.table)) << code;
    }
}

TEST(PlanTableCalculate, ScheduleRowsAreTheResultingTermAndListsCoverAskedTermAndPlan)
{
    CPlanTable t;
    EXPECT_EQ(t.ScheduleRowCount(), 0);
    EXPECT_EQ(t.ListSlotCount(12), 12);
    t.Calculate(6.0, METHOD_EQUAL_PRINCIPAL, 120.0, 12);
    EXPECT_EQ(t.ResultingTerm(), 12);
    EXPECT_EQ(t.ScheduleRowCount(), 12);
    EXPECT_EQ(t.ScheduleRowCount(5), 12) << "every payment is listed whatever term is passed";
    EXPECT_EQ(t.ListSlotCount(5), 12);
    EXPECT_EQ(t.ListSlotCount(-3), 12);
    // A plan ended early by a prepayment that pays off what is owed lists its months only; the
    // prepayment and rate lists still cover the asked term.
    t.BookPrepayment(3, 1000.0, PREPAY_NONE, 0, 0);
    EXPECT_EQ(t.Calculate(6.0, METHOD_EQUAL_PRINCIPAL, 120.0, 12), 4);
    EXPECT_EQ(t.ScheduleRowCount(), 4);
    EXPECT_EQ(t.ListSlotCount(12), 12);
    // A term lengthened by negative months lists its later months, a payment each.
    t.BookPrepayment(3, 0.0, PREPAY_SHORTEN_TERM, -5, 0);
    EXPECT_EQ(t.Calculate(6.0, METHOD_EQUAL_PRINCIPAL, 120.0, 12), 17);
    EXPECT_EQ(t.ScheduleRowCount(), 17);
    EXPECT_EQ(t.ListSlotCount(12), 17);
    EXPECT_NE(t.m_payment[16], 0.0);
    // A full table stops at slot 359; the preparation and Clear forget the plan.
    t.Clear();
    t.Calculate(4.9, METHOD_EQUAL_INSTALLMENT, 1000000.0, 400);
    EXPECT_EQ(t.ScheduleRowCount(), MAX_PAYMENTS);
    EXPECT_EQ(t.ListSlotCount(400), MAX_PAYMENTS);
    t.PrepareCalculation(4.9);
    EXPECT_EQ(t.ScheduleRowCount(), 0);
    EXPECT_EQ(t.ComputeEqualPrincipal(100.0, -3), -3);
    EXPECT_EQ(t.ScheduleRowCount(), 0);
}

TEST(PlanTablePublished, MillionOver360MonthsAt4Point9Percent)
{
    const Outcome annuity = Calculate(Method::EqualInstallment, Empty(), 4.9, 1000000.0, 360);
    EXPECT_EQ(annuity.term, 360);
    for (int k = 0; k < 360; ++k)
        ASSERT_EQ(Round(annuity.table.m_payment[k], 2), 5307.27) << k;
    EXPECT_EQ(Round(annuity.table.m_paidInterest[359], 2), 910616.19);
    EXPECT_EQ(Round(annuity.table.m_paidPrincipal[360], 2), 1000000.00);
    EXPECT_LT(std::fabs(annuity.table.m_remaining[359]), 1e-6);

    const Outcome principal = Calculate(Method::EqualPrincipal, Empty(), 4.9, 1000000.0, 360);
    EXPECT_EQ(principal.term, 360);
    EXPECT_EQ(Round(principal.table.m_payment[0], 2), 6861.11);
    EXPECT_EQ(Round(principal.table.m_paidInterest[359], 2), 737041.67);
    EXPECT_EQ(Round(principal.table.m_paidTotal[360], 2), 1737041.67);
}

// =============================================================================================
// Bounds and degenerate rates
// =============================================================================================

class PlanTableBothMethods : public ::testing::TestWithParam<Method> {};

INSTANTIATE_TEST_SUITE_P(PlanTable, PlanTableBothMethods,
                         ::testing::Values(Method::EqualPrincipal, Method::EqualInstallment),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// A prepayment of 500,000 in month 10 of a 100,000 loan over 120 months at 4.9 %, by every
// handling: it is cut to what is owed after month 10's principal and the plan ends there.
TEST_P(PlanTableBothMethods, PrepaymentAboveWhatIsOwedPaysItOffAndEndsThePlan)
{
    struct Case {
        const char* name;
        std::int32_t mode;
        std::int32_t months;
        std::int32_t autoAdjust;
        std::int32_t expectedMonths;
    };
    const Case cases[] = {
        {"NoHandling", PREPAY_NONE, 0, 0, 0},
        {"ShortenWorkedOut", PREPAY_SHORTEN_TERM, 0, 0, 110},
        {"ShortenAutoAdjust", PREPAY_SHORTEN_TERM, 4, 1, 110},
        {"ShortenGivenMonths", PREPAY_SHORTEN_TERM, 4, 0, 4},
        {"LowerPayment", PREPAY_LOWER_PAYMENT, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlanTable bookings;
        bookings.BookPrepayment(9, 500000.0, c.mode, c.months, c.autoAdjust);
        const Outcome o = Calculate(GetParam(), bookings, 4.9, 100000.0, 120);
        const CPlanTable& t = o.table;
        EXPECT_EQ(o.term, 10);
        EXPECT_TRUE(SameBits(t.m_prepay[9], t.m_remaining[8] - t.m_principal[9]));
        EXPECT_GT(t.m_prepay[9], 0.0);
        EXPECT_LT(t.m_prepay[9], 100000.0);
        EXPECT_EQ(t.m_reduceMonthsAt[9], c.expectedMonths);
        EXPECT_TRUE(SameBits(t.m_remaining[9], 0.0));
        EXPECT_EQ(t.m_payment[10], 0.0);
        // Everything borrowed is repaid, never more; no figure of the plan is negative.
        EXPECT_NEAR(t.m_paidPrincipal[9], 100000.0, 1e-6);
        EXPECT_TRUE(SameBits(t.m_paidInterest[10], t.m_paidInterest[9]));
        for (int k = 0; k < 10; ++k) {
            EXPECT_GT(t.m_payment[k], 0.0) << k;
            EXPECT_GT(t.m_interest[k], 0.0) << k;
            EXPECT_GE(t.m_remaining[k], 0.0) << k;
        }
        EXPECT_EQ(ComputeLastPayDate(CLocalDate{2025, 1, 15}, o.term), "2025-10-15");
    }
}

// An equal-installment plan whose last principal leaves a residue of the arithmetic: a prepayment
// booked on the last month pays no more than that residue, and never a negative amount.
TEST_P(PlanTableBothMethods, PrepaymentOnTheLastMonthPaysAtMostTheResidue)
{
    CPlanTable bookings;
    bookings.BookPrepayment(359, 1000.0, PREPAY_SHORTEN_TERM, 0, 0);
    const Outcome o = Calculate(GetParam(), bookings, 4.9, 1000000.0, 360);
    EXPECT_EQ(o.term, 360);
    EXPECT_GE(o.table.m_prepay[359], 0.0);
    EXPECT_LT(o.table.m_prepay[359], 1e-6);
    EXPECT_EQ(o.table.m_reduceMonthsAt[359], 0);
}

TEST_P(PlanTableBothMethods, TermOfZeroOrLessWritesNothing)
{
    for (const int term : {0, -1, -38, INT_MIN}) {
        GuardedTable guarded;
        Scribble(guarded.table);
        const CPlanTable before = guarded.table;
        EXPECT_EQ(EngineCompute(GetParam(), guarded.table, 100.0, term), term);
        EXPECT_TRUE(SameTable(guarded.table, before)) << term;
        EXPECT_TRUE(guarded.FencesIntact());
    }
}

TEST_P(PlanTableBothMethods, TermAboveTheTableIsCutTo360)
{
    CPlanTable bookings;
    Book(bookings, 100, 5000.0, PREPAY_LOWER_PAYMENT);
    const Outcome full = Calculate(GetParam(), bookings, 4.9, 250000.0, 360);
    ASSERT_EQ(full.term, 360);
    for (const int term : {361, 400, 1000, INT_MAX}) {
        GuardedTable guarded;
        guarded.table = bookings;
        guarded.table.PrepareCalculation(4.9);
        EXPECT_EQ(EngineCompute(GetParam(), guarded.table, 250000.0, term), 360) << term;
        EXPECT_TRUE(SameTable(guarded.table, full.table)) << term;
        EXPECT_TRUE(guarded.FencesIntact()) << term;
        Calculate(GetParam(), bookings, 4.9, 250000.0, term);  // and agrees with the re-computation
    }
}

TEST_P(PlanTableBothMethods, NegativeGivenMonthsLengthenTheTermUpTo360)
{
    struct Case {
        std::int32_t months;
        int term;
        std::int32_t recorded;
    };
    // INT_MAX months at slot 1 would end the plan there while most of the loan is owed: slot 2
    // repays it, and the booking records the 297 months actually taken off.
    for (const Case c : {Case{-59, 359, -59}, Case{-60, 360, -60}, Case{-100, 360, -100}, Case{INT_MIN, 360, INT_MIN},
                         Case{INT_MAX, 3, 297}}) {
        CPlanTable bookings;
        Book(bookings, 1, 0.0, PREPAY_SHORTEN_TERM, c.months, 0);
        GuardedTable guarded;
        guarded.table = bookings;
        guarded.table.PrepareCalculation(5.0);
        EXPECT_EQ(EngineCompute(GetParam(), guarded.table, 300000.0, 300), c.term) << c.months;
        EXPECT_TRUE(guarded.FencesIntact()) << c.months;
        EXPECT_EQ(guarded.table.m_reduceMonthsAt[1], c.recorded);
        if (c.term == 360) {
            EXPECT_NE(guarded.table.m_payment[359], 0.0);
            EXPECT_TRUE(SameBits(guarded.table.m_paidPrincipal[360], guarded.table.m_paidPrincipal[359]));
            // The balance is repaid over the lengthened term.
            EXPECT_LT(std::fabs(guarded.table.m_remaining[359]), 1e-6) << c.months;
        }
        Calculate(GetParam(), bookings, 5.0, 300000.0, 300);
    }
}

// A shortening booking with months given by hand at the last payment of a 360-month plan (slot 359):
// whether its prepayment is cut to what the arithmetic left or to nothing, the plan ends there and
// months that lengthen the term stay as given; only months that would end the plan at or before
// this payment record the months actually taken off (none). Equal principal's last part is all
// that is owed; among the equal-installment loans below, the last principal leaves a residue above
// 0 for some and none for others, so both cuts are run.
TEST_P(PlanTableBothMethods, GivenMonthsAtTheLastOf360PaymentsStayAsGiven)
{
    struct Case {
        std::int32_t months;
        std::int32_t recorded;
    };
    bool residueAbove0 = false;
    bool noResidue = false;
    for (const double rate : {0.0, 4.1, 4.9, 3.3}) {
        for (const double loan : {743472.0, 1000000.0, 800000.0, 123456.78}) {
            for (const Case c : {Case{-1, -1}, Case{-400, -400}, Case{INT_MIN, INT_MIN}, Case{1, 0}, Case{360, 0}}) {
                CPlanTable bookings;
                Book(bookings, 359, 20637.05155, PREPAY_SHORTEN_TERM, c.months, 0);
                const Outcome o = Calculate(GetParam(), bookings, rate, loan, 360);
                SCOPED_TRACE(testing::Message() << "rate " << rate << " loan " << loan << " months " << c.months);
                EXPECT_EQ(o.term, 360);
                EXPECT_EQ(o.table.m_reduceMonthsAt[359], c.recorded);
                EXPECT_GE(o.table.m_prepay[359], 0.0);
                EXPECT_LT(o.table.m_prepay[359], 1e-6) << "cut to what the last principal left";
                const double left = o.table.m_remaining[358] - o.table.m_principal[359];
                (left > 0 ? residueAbove0 : noResidue) = true;
            }
        }
    }
    EXPECT_EQ(residueAbove0, GetParam() == Method::EqualInstallment);
    EXPECT_TRUE(noResidue);
}

TEST_P(PlanTableBothMethods, BookingAtSlot360IsReachedByNoCalculation)
{
    const Outcome without = Calculate(GetParam(), Empty(), 4.9, 500000.0, 360);
    CPlanTable bookings;
    bookings.BookPrepayment(360, 1000.0, PREPAY_SHORTEN_TERM, 0, 1);
    const Outcome with = Calculate(GetParam(), bookings, 4.9, 500000.0, 360);
    EXPECT_EQ(with.term, 360);
    EXPECT_TRUE(SameResults(with.table, without.table));
    EXPECT_EQ(with.table.m_reduceMonthsAt[360], 0);
    EXPECT_EQ(with.table.m_prepay[360], 1000.0);
}

TEST(PlanTableZeroRate, EqualInstallmentSpreadsTheBalanceEvenly)
{
    const Outcome o = Calculate(Method::EqualInstallment, Empty(), 0.0, 120.0, 12);
    EXPECT_EQ(o.term, 12);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(o.table.m_principal[k], 10.0) << k;
        EXPECT_EQ(o.table.m_interest[k], 0.0) << k;
        EXPECT_EQ(o.table.m_payment[k], 10.0) << k;
        EXPECT_EQ(o.table.m_remaining[k], 110.0 - 10.0 * k) << k;
    }
}

TEST(PlanTableZeroRate, RatesTooSmallToMoveQGiveTheSameParts)
{
    // r / 1200 is below half an ulp of 1, so q rounds to 1 and the annuity denominator is 0.
    for (const double rate : {1e-14, -1e-14, 1e-300, -0.0}) {
        const CMonthParts step = ComputeAnnuityStep(120.0, rate, 12);
        EXPECT_EQ(step.principal, 10.0) << rate;
        EXPECT_TRUE(SameBits(step.interest, (rate * 120.0) / 1200)) << rate;
        const Outcome o = Calculate(Method::EqualInstallment, Empty(), rate, 120.0, 12);
        for (int k = 0; k < 12; ++k) {
            EXPECT_TRUE(std::isfinite(o.table.m_payment[k])) << rate << " " << k;
            EXPECT_EQ(o.table.m_principal[k], 10.0) << rate << " " << k;
        }
    }
    // A rate that moves q by less than 2^-20 (about 0.0011 %) takes the limit too: the formula would
    // keep too few of its digits to repay the loan.
    for (const double rate : {1e-9, -1e-9, 1e-6, 0.0011}) {
        EXPECT_EQ(ComputeAnnuityStep(120.0, rate, 12).principal, 10.0) << rate;
    }
    // From about 0.0012 % on, the formula, close to the even split.
    const CMonthParts moved = ComputeAnnuityStep(120.0, 0.0012, 12);
    EXPECT_NE(moved.principal, 10.0);
    EXPECT_NEAR(moved.principal, 10.0, 0.05);
}

TEST(PlanTableZeroRate, BothMethodsGiveTheSamePlanAtZeroRate)
{
    // At 0 % the annuity's principal part is the balance over the months left, which is the
    // equal-principal part: the two methods must agree bit for bit, searches included.
    CPlanTable bookings;
    Book(bookings, 0, 3.0, PREPAY_SHORTEN_TERM);
    Book(bookings, 4, 1.7, PREPAY_LOWER_PAYMENT);
    Book(bookings, 6, 2.2, PREPAY_SHORTEN_TERM, 0, 1);
    Book(bookings, 7, 0.3, PREPAY_NONE);
    const Outcome principal = Calculate(Method::EqualPrincipal, bookings, 0.0, 123456.78, 48);
    const Outcome annuity = Calculate(Method::EqualInstallment, bookings, 0.0, 123456.78, 48);
    EXPECT_EQ(principal.term, annuity.term);
    EXPECT_TRUE(SameTable(annuity.table, principal.table));
}

// =============================================================================================
// Bit for bit against the re-computation
// =============================================================================================

TEST(PlanTableAnnuityStep, MatchesTheStepsBitForBit)
{
    const double balances[] = {100.0, 1e6, 0.0, -250.0, 123456.789, 1e-300, 8.1066};
    const double rates[] = {6.0, 4.9, 3.25, 0.0, 1e-14, 1e-9, -2.0, 24.5, 1200.0, -1200.0, 1e5};
    for (const double X : balances) {
        for (const double r : rates) {
            for (int n = 1; n <= 360; ++n) {
                const CMonthParts step = ComputeAnnuityStep(X, r, n);
                const reference::Parts parts = reference::Annuity(X, r, n);
                ASSERT_TRUE(SameBits(step.principal, parts.principal))
                    << X << " " << r << " " << n << ": " << Hex(step.principal) << " vs " << Hex(parts.principal);
                ASSERT_TRUE(SameBits(step.interest, parts.interest)) << X << " " << r << " " << n;
            }
        }
    }
}

TEST(PlanTableAnnuityStep, PowerIsBySquaringNotByTheLibrary)
{
    // For q = 1.005 and n = 300 the power by squaring and the library's pow() differ in the last
    // bits; the engine's principal part must follow the squaring.
    const double q = 6.0 / 1200 + 1;
    const double bySquaring = reference::Power(q, 300);
    ASSERT_NE(bySquaring, std::pow(q, 300)) << "pick another n: the two powers happen to agree";
    const double expected = (6.0 * 1000.0) / (bySquaring * 1200 - 1200);
    EXPECT_TRUE(SameBits(ComputeAnnuityStep(1000.0, 6.0, 300).principal, expected));
}

struct PlanCase {
    std::string name;
    CPlanTable bookings;
    double baseRate = 6.0;
    double loan = 100.0;
    int term = 12;
};

PlanCase MakeCase(std::string name, double baseRate, double loan, int term,
                  const std::function<void(CPlanTable&)>& book = {})
{
    PlanCase c;
    c.name = std::move(name);
    c.baseRate = baseRate;
    c.loan = loan;
    c.term = term;
    if (book)
        book(c.bookings);
    return c;
}

/// Bookings of every handling, with worked-out, given, stale and negative months.
void EveryHandling(CPlanTable& t)
{
    Book(t, 2, 20000.0, PREPAY_SHORTEN_TERM, 0, 1);
    Book(t, 5, 15000.0, PREPAY_LOWER_PAYMENT);
    Book(t, 7, 3000.0, PREPAY_NONE);
    Book(t, 9, 10000.0, PREPAY_SHORTEN_TERM, 2, 0);
    Book(t, 11, 5000.0, 2, 4, 0);
    Book(t, 30, 25000.0, PREPAY_SHORTEN_TERM, 0, 0);
    Book(t, 60, -4000.0, PREPAY_SHORTEN_TERM, 0, 1);
    Book(t, 90, 1000.0, PREPAY_SHORTEN_TERM, -3, 0);
    Book(t, 150, 0.0, PREPAY_SHORTEN_TERM, 0, 0);
    Book(t, 200, 40000.0, PREPAY_SHORTEN_TERM, 7, 1);
    t.BookRateChange(24, 360, 5.2);
    t.BookRateChange(120, 360, 3.1);
}

std::vector<PlanCase> NamedPlans()
{
    std::vector<PlanCase> plans;
    plans.push_back(MakeCase("Plain12At6", 6.0, 100.0, 12));
    plans.push_back(MakeCase("Plain360At4_9", 4.9, 1000000.0, 360));
    plans.push_back(MakeCase("EveryHandling240", 4.9, 800000.0, 240, EveryHandling));
    plans.push_back(MakeCase("EveryHandling360", 4.9, 800000.0, 360, EveryHandling));
    plans.push_back(MakeCase("EveryHandlingTermAboveTable", 4.9, 800000.0, 500, EveryHandling));
    plans.push_back(MakeCase("EveryHandlingZeroRate", 0.0, 800000.0, 300, EveryHandling));
    plans.push_back(MakeCase("EveryHandlingNegativeRate", -2.0, 800000.0, 300, EveryHandling));
    plans.push_back(MakeCase("EveryHandlingTinyRate", 1e-14, 800000.0, 300, EveryHandling));
    plans.push_back(MakeCase("EveryHandlingNegativeLoan", 4.9, -800000.0, 300, EveryHandling));
    plans.push_back(MakeCase("PrepaymentAboveBalance", 6.0, 100.0, 12, [](CPlanTable& t) {
        Book(t, 3, 90.0, PREPAY_SHORTEN_TERM);
    }));
    plans.push_back(MakeCase("GivenMonthsPastEnd", 6.0, 100.0, 12, [](CPlanTable& t) {
        Book(t, 3, 0.0, PREPAY_SHORTEN_TERM, 50, 0);
    }));
    plans.push_back(MakeCase("NegativeMonthsToTableEnd", 5.0, 300000.0, 300, [](CPlanTable& t) {
        Book(t, 1, 0.0, PREPAY_SHORTEN_TERM, -100, 0);
        Book(t, 250, 9000.0, PREPAY_SHORTEN_TERM, 0, 1);
    }));
    plans.push_back(MakeCase("SmallestMonths", 5.0, 300000.0, 300, [](CPlanTable& t) {
        Book(t, 1, 0.0, PREPAY_SHORTEN_TERM, INT_MIN, 0);
    }));
    plans.push_back(MakeCase("LargestMonths", 5.0, 300000.0, 300, [](CPlanTable& t) {
        Book(t, 1, 0.0, PREPAY_SHORTEN_TERM, INT_MAX, 0);
    }));
    plans.push_back(MakeCase("RatesChangeTwice", 6.0, 100.0, 12, [](CPlanTable& t) {
        t.BookRateChange(6, 12, 3.0);
        t.BookRateChange(9, 12, 0.0);  // 0 again: the base rate returns at Calculate
    }));
    plans.push_back(MakeCase("RateOfMinus1200", -1200.0, 1000.0, 24));
    plans.push_back(MakeCase("HugeRate", 1e5, 1000.0, 360));
    plans.push_back(MakeCase("PrepaymentAtSlotZero", 6.0, 100.0, 12, [](CPlanTable& t) {
        Book(t, 0, 20.0, PREPAY_SHORTEN_TERM);
    }));
    plans.push_back(MakeCase("BookingAtSlot360", 4.9, 100000.0, 360, [](CPlanTable& t) {
        t.BookPrepayment(360, 500.0, PREPAY_SHORTEN_TERM, 0, 1);
    }));
    plans.push_back(MakeCase("TermZero", 6.0, 100.0, 0, EveryHandling));
    plans.push_back(MakeCase("TermNegative", 6.0, 100.0, -5, EveryHandling));
    plans.push_back(MakeCase("TermLargest", 6.0, 100.0, INT_MAX, EveryHandling));
    return plans;
}

struct PlanMethod {
    PlanCase plan;
    Method method;
};

void PrintTo(const PlanMethod& c, std::ostream* os) { *os << c.plan.name << " " << NameOf(c.method); }

/// Two Calculates in a row, as the form runs them: the second reuses the months the first worked
/// out. Both must match the re-computation bit for bit, and nothing outside the table is touched.
void CheckTwoCalculations(const PlanCase& plan, Method method)
{
    GuardedTable engine;
    engine.table = plan.bookings;
    CPlanTable expected = plan.bookings;
    for (int run = 1; run <= 2; ++run) {
        engine.table.PrepareCalculation(plan.baseRate);
        reference::Prepare(expected, plan.baseRate);
        const int term = EngineCompute(method, engine.table, plan.loan, plan.term);
        const int expectedTerm = ReferenceCompute(method, expected, plan.loan, plan.term);
        ASSERT_EQ(term, expectedTerm) << plan.name << " " << NameOf(method) << " run " << run;
        ASSERT_TRUE(SameTable(engine.table, expected)) << plan.name << " " << NameOf(method) << " run " << run;
        ASSERT_TRUE(engine.FencesIntact()) << plan.name << " " << NameOf(method) << " run " << run;
        ASSERT_LE(term, MAX_PAYMENTS);
        ASSERT_EQ(engine.table.ScheduleRowCount(), CPlanTable::SlotsOfTerm(term));
    }
}

class PlanTableBitForBit : public ::testing::TestWithParam<PlanMethod> {};

TEST_P(PlanTableBitForBit, EngineFollowsTheSteps) { CheckTwoCalculations(GetParam().plan, GetParam().method); }

std::vector<PlanMethod> NamedPlanMethods()
{
    std::vector<PlanMethod> all;
    for (const PlanCase& plan : NamedPlans())
        for (const Method method : {Method::EqualPrincipal, Method::EqualInstallment})
            all.push_back({plan, method});
    return all;
}

INSTANTIATE_TEST_SUITE_P(PlanTable, PlanTableBitForBit, ::testing::ValuesIn(NamedPlanMethods()),
                         [](const auto& info) {
                             return info.param.plan.name + "_" + NameOf(info.param.method);
                         });

TEST(PlanTableBitForBitSweep, EveryTermFromBelowZeroToAboveTheTable)
{
    for (int term = -2; term <= 365; ++term) {
        const PlanCase plan = MakeCase("term " + std::to_string(term), 4.9, 650000.0, term, EveryHandling);
        for (const Method method : {Method::EqualPrincipal, Method::EqualInstallment}) {
            CheckTwoCalculations(plan, method);
            if (HasFatalFailure())
                return;
        }
    }
}

/// Deterministic source of choices (mt19937_64's sequence is fixed by the standard; the choices
/// are taken from its raw output so that no library distribution enters).
class Chooser {
public:
    explicit Chooser(std::uint64_t seed) : m_random(seed) {}
    std::uint64_t Below(std::uint64_t n) { return m_random() % n; }
    template <typename T, std::size_t N>
    T From(const T (&values)[N])
    {
        return values[Below(N)];
    }
    double Cents(std::int64_t maxCents) { return static_cast<double>(static_cast<std::int64_t>(Below(maxCents + 1))) / 100; }

private:
    std::mt19937_64 m_random;
};

PlanCase RandomPlan(Chooser& choose, int index)
{
    static const double kLoans[] = {0.0, 100.0, 120.0, 12.0, 250000.0, 1e6, 987654.32, -500.0, 1e-3, 3.7e8};
    static const int kTerms[] = {-5, 0, 1, 2, 3, 12, 359, 360, 361, 1000, INT_MAX};
    static const double kRates[] = {0.0, 6.0, 4.9, 3.25, 1e-14, -1.5, 12.0, 24.5, 0.1, 1e-9, -1e-14, 1200.0, -1200.0};
    static const std::int32_t kModes[] = {-1, 0, 0, 0, 1, 1, 2};
    static const std::int32_t kMonths[] = {0, 0, 0, 1, 2, 3, 7, 50, -3, -100, -400, INT_MIN, INT_MAX};
    static const std::int32_t kFlags[] = {0, 0, 1, 5};
    static const double kNewRates[] = {3.0, 0.0, -2.0, 7.25, 4.41};

    PlanCase plan;
    plan.name = "random " + std::to_string(index);
    plan.loan = choose.Below(3) == 0 ? choose.From(kLoans) : choose.Cents(200000000);
    plan.term = choose.Below(4) == 0 ? choose.From(kTerms) : static_cast<int>(1 + choose.Below(360));
    plan.baseRate = choose.Below(3) == 0 ? choose.From(kRates) : choose.Cents(1500);
    const int reach = std::clamp(plan.term, 1, MAX_PAYMENTS);
    const int bookings = static_cast<int>(choose.Below(8));
    for (int b = 0; b < bookings; ++b) {
        const int slot = choose.Below(5) == 0 ? static_cast<int>(choose.Below(3)) : static_cast<int>(1 + choose.Below(reach));
        double amount = 0.0;
        switch (choose.Below(5)) {
        case 0: amount = 0.0; break;
        case 1: amount = -choose.Cents(5000000); break;
        case 2: amount = std::fabs(plan.loan) * 2 + 1; break;  // above anything owed
        default: amount = choose.Cents(static_cast<std::int64_t>(std::fabs(plan.loan) * 30) + 1); break;
        }
        Book(plan.bookings, slot, amount, choose.From(kModes), choose.Below(3) == 0 ? static_cast<std::int32_t>(choose.Below(40)) : choose.From(kMonths),
             choose.From(kFlags));
    }
    const int changes = static_cast<int>(choose.Below(3));
    for (int c = 0; c < changes; ++c)
        plan.bookings.BookRateChange(static_cast<int>(choose.Below(362)), plan.term, choose.From(kNewRates));
    return plan;
}

TEST(PlanTableBitForBitSweep, RandomPlans)
{
    Chooser choose(0x7E55'7A1E);
    for (int index = 0; index < 3000; ++index) {
        const PlanCase plan = RandomPlan(choose, index);
        for (const Method method : {Method::EqualPrincipal, Method::EqualInstallment}) {
            CheckTwoCalculations(plan, method);
            if (HasFatalFailure())
                return;
        }
    }
}

}  // namespace
