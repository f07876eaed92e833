// Tests of priced rates: the built-in tables and added values, rate texts, the changes a pricing
// rule books for loans worked out by hand from the tables, booking them, and every refusal.
#include "RatePricing.h"

#include "CellText.h"
#include "PaymentCalendar.h"
#include "PlanTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Builds a CLocalDate field by field with no check, so the tests can also pass days that do not
// exist, such as 2023-02-29, month 13 or 0-0-0, which the refusal cases need.
CLocalDate Ymd(int year, int month, int day)
{
    CLocalDate date;
    date.year = year;
    date.month = month;
    date.day = day;
    return date;
}

// ---------------------------------------------------------------------------------------------
// Tables

struct CPublished {
    // The day the value was published; it counts only from the next day on, as
    // ExpectPublishedValues checks.
    CLocalDate published;
    // The value in basis points, so 485 reads as 4.85 %.
    int bp;
};

/// The 5-year LPR as published by the National Interbank Funding Center, typed from the list.
const std::vector<CPublished> kLprAsPublished = {
    {Ymd(2019, 8, 20), 485}, {Ymd(2019, 11, 20), 480}, {Ymd(2020, 2, 20), 475},
    {Ymd(2020, 4, 20), 465}, {Ymd(2022, 1, 20), 460},  {Ymd(2022, 5, 20), 445},
    {Ymd(2022, 8, 22), 430}, {Ymd(2023, 6, 20), 420},  {Ymd(2024, 2, 20), 395},
    {Ymd(2024, 7, 22), 385}, {Ymd(2024, 10, 21), 360}, {Ymd(2025, 5, 20), 350},
};

/// The first-home 公积金 rates as the central bank announced them: up to 5 years, above 5 years.
struct CFundPublished {
    // Both columns share one publication day; the loan's term picks the column, with 60 months and
    // under taking upTo5Bp.
    CLocalDate published;
    int upTo5Bp;
    int above5Bp;
};
// Kept in publication order, which ExpectPublishedValues relies on when it carries each earlier
// value forward.
const std::vector<CFundPublished> kFundAsPublished = {
    {Ymd(2015, 8, 26), 275, 325},
    {Ymd(2022, 10, 1), 260, 310},
    {Ymd(2024, 5, 18), 235, 285},
    {Ymd(2025, 5, 8), 210, 260},
};

// Steps one calendar day on from a valid date: within the month it adds 1, and on the month's last
// day, as DaysInMonth gives it, it moves to the 1st of the next month, e.g. 2022-08-22 gives
// 2022-08-23.
CLocalDate DayAfter(const CLocalDate& date)
{
    if (date.day < DaysInMonth(date.year, date.month))
        return Ymd(date.year, date.month, date.day + 1);
    // Reached only on a month's last day: 2024-02-29 gives 2024-03-01, and 2019-12-31 gives
    // 2020-01-01.
    return date.month == 12 ? Ymd(date.year + 1, 1, 1) : Ymd(date.year, date.month + 1, 1);
}

/// Each value counts from the day after its publication; on its day the one before holds, and
/// before the first none does.
void ExpectPublishedValues(const CRateTable& table, const std::vector<CPublished>& published)
{
    // Empty at first, so on the first publication day no value at all may be in force.
    std::optional<int> before;
    for (const CPublished& value : published) {
        // On the publication day itself the earlier value must still be in force.
        EXPECT_EQ(RateInForceBefore(table, value.published), before) << DateText(value.published);
        // From the following day on, the new value holds.
        EXPECT_EQ(RateInForceBefore(table, DayAfter(value.published)), value.bp)
            << DateText(value.published);
        before = value.bp;
    }
    // After the newest value it holds.
    EXPECT_EQ(RateInForceBefore(table, Ymd(2040, 1, 1)), before);
}

// The fund rows are split into two single-column lists so the same helper checks each column of
// the 公积金 table on its own.
TEST(RatePricingTables, BuiltInValuesCountFromTheDayAfterPublication)
{
    ExpectPublishedValues(BuiltInLprTable(), kLprAsPublished);
    std::vector<CPublished> upTo5, above5;
    for (const CFundPublished& row : kFundAsPublished) {
        upTo5.push_back({row.published, row.upTo5Bp});
        above5.push_back({row.published, row.above5Bp});
    }
    ExpectPublishedValues(BuiltInFundTableUpTo5Years(), upTo5);
    ExpectPublishedValues(BuiltInFundTableAbove5Years(), above5);

    // The bundled tables must agree with the single ones: the LPR table holds exactly the
    // published rows, and on 2026-01-01, after the last fund publication of 2025-05-08, the newest
    // fund values 210 and 260 hold.
    const CRateTables tables = BuiltInRateTables();
    EXPECT_EQ(tables.lpr.size(), kLprAsPublished.size());
    EXPECT_EQ(RateInForceBefore(tables.fundUpTo5Years, Ymd(2026, 1, 1)), 210);
    EXPECT_EQ(RateInForceBefore(tables.fundAbove5Years, Ymd(2026, 1, 1)), 260);
}

// Dates are compared through DateText, which writes zero-padded year-month-day, so for four-digit
// years the order of the texts is the order of the days.
TEST(RatePricingTables, CheckedDateIsNotBeforeAnyBuiltInValue)
{
    EXPECT_EQ(DateText(RATE_TABLES_CHECKED), "2026-12-15");
    const CRateTables tables = BuiltInRateTables();
    for (const CRateTable* table : {&tables.lpr, &tables.fundUpTo5Years, &tables.fundAbove5Years})
        EXPECT_LE(DateText(table->back().published), DateText(RATE_TABLES_CHECKED));
}

// The LPR table serves any term; for 公积金 the term chooses the column: 60 months is still up to 5
// years, 61 is above.
TEST(RatePricingTables, TableOfTheKindAndTerm)
{
    const CRateTables tables = BuiltInRateTables();
    EXPECT_EQ(&PricingTableOf(tables, EPricingKind::Lpr, 360), &tables.lpr);
    EXPECT_EQ(&PricingTableOf(tables, EPricingKind::Fund, 1), &tables.fundUpTo5Years);
    EXPECT_EQ(&PricingTableOf(tables, EPricingKind::Fund, 60), &tables.fundUpTo5Years);
    EXPECT_EQ(&PricingTableOf(tables, EPricingKind::Fund, 61), &tables.fundAbove5Years);
}

// AddPublishedRate keeps the table sorted by date and replaces a row of the same date instead of
// adding a second one.
TEST(RatePricingTables, AddedValueCountsAsPublishedAndReplacesTheSameDate)
{
    CRateTable table = BuiltInLprTable();
    // An assumed future value after the newest.
    AddPublishedRate(table, {Ymd(2026, 2, 20), 340});
    EXPECT_EQ(RateInForceBefore(table, Ymd(2026, 2, 20)), 350);
    EXPECT_EQ(RateInForceBefore(table, Ymd(2026, 2, 21)), 340);
    // A value on a published date replaces it.
    AddPublishedRate(table, {Ymd(2025, 5, 20), 345});
    // The 12 published rows plus the 2026 value: the 2025-05-20 value replaced its row, so only
    // one row has been added so far.
    EXPECT_EQ(table.size(), kLprAsPublished.size() + 1);
    EXPECT_EQ(RateInForceBefore(table, Ymd(2025, 5, 21)), 345);
    // A value between two published ones holds until the next.
    AddPublishedRate(table, {Ymd(2021, 1, 1), 470});
    // 2021-01-01 is the added value's own publication day, so 465 from 2020-04-20 still holds.
    EXPECT_EQ(RateInForceBefore(table, Ymd(2021, 1, 1)), 465);
    EXPECT_EQ(RateInForceBefore(table, Ymd(2021, 6, 1)), 470);
    EXPECT_EQ(RateInForceBefore(table, Ymd(2022, 1, 21)), 460);
    // Before the first value none is in force, even with a value added before it later.
    EXPECT_EQ(RateInForceBefore(table, Ymd(2019, 1, 1)), std::nullopt);
    // The new first row is dated on the day just checked; it is in force only from 2019-01-02.
    AddPublishedRate(table, {Ymd(2019, 1, 1), 490});
    EXPECT_EQ(RateInForceBefore(table, Ymd(2019, 1, 2)), 490);
    // Inserting before the first row and between rows must leave the dates strictly rising, with
    // no date twice.
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(DateText(table[i - 1].published), DateText(table[i].published));
    // An empty table has nothing in force.
    EXPECT_EQ(RateInForceBefore(CRateTable{}, Ymd(2030, 1, 1)), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Rate texts

struct CRateTextCase {
    const char* text;
    ERateText result;
    // The expected basis points, read only where the result is Ok.
    int bp;
};

// ParseRateBasisPoints reads a plain decimal percent into whole basis points: leading zeros and
// surrounding blanks pass, a third decimal is refused even when it is 0, and any sign, comma,
// percent sign, exponent or inner blank is refused. The bound is int: 21474836.47 is 2147483647
// basis points, INT_MAX, and one more is OutOfRange.
TEST(RatePricingText, ReadsPercentWithAtMostTwoDecimals)
{
    const std::vector<CRateTextCase> cases = {
        {"3.5", ERateText::Ok, 350},
        {"3.50", ERateText::Ok, 350},
        {"3.45", ERateText::Ok, 345},
        {"4", ERateText::Ok, 400},
        {"0", ERateText::Ok, 0},
        {"0.01", ERateText::Ok, 1},
        {"03.10", ERateText::Ok, 310},
        {"  2.85\t", ERateText::Ok, 285},
        {"21474836.47", ERateText::Ok, INT_MAX},
        {"3.505", ERateText::TooManyDecimals, 0},
        {"3.500", ERateText::TooManyDecimals, 0},
        {"3.", ERateText::NotARate, 0},
        {".5", ERateText::NotARate, 0},
        {"-3.5", ERateText::NotARate, 0},
        {"+3.5", ERateText::NotARate, 0},
        {"3,5", ERateText::NotARate, 0},
        {"3.5%", ERateText::NotARate, 0},
        {"3.5.0", ERateText::NotARate, 0},
        {"1e2", ERateText::NotARate, 0},
        {"3 .5", ERateText::NotARate, 0},
        {"", ERateText::NotARate, 0},
        {" ", ERateText::NotARate, 0},
        {"21474836.48", ERateText::OutOfRange, 0},
        {"99999999999999999999", ERateText::OutOfRange, 0},
    };
    for (const CRateTextCase& c : cases) {
        // A sentinel no case yields, so the check below shows that any result but Ok leaves the
        // output untouched.
        int bp = -12345;
        EXPECT_EQ(ParseRateBasisPoints(c.text, bp), c.result) << "'" << c.text << "'";
        EXPECT_EQ(bp, c.result == ERateText::Ok ? c.bp : -12345) << "'" << c.text << "'";
    }
}

// BasisPointsPercentText writes basis points as percent with two decimals and the sign in front,
// e.g. -30 gives -0.30; the LLONG_MIN case, -9223372036854775808, shows the full range of the
// argument is written digit for digit.
TEST(RatePricingText, PercentOfBasisPoints)
{
    EXPECT_EQ(BasisPointsPercentText(350), "3.50");
    EXPECT_EQ(BasisPointsPercentText(5), "0.05");
    EXPECT_EQ(BasisPointsPercentText(0), "0.00");
    EXPECT_EQ(BasisPointsPercentText(-30), "-0.30");
    EXPECT_EQ(BasisPointsPercentText(LLONG_MIN), "-92233720368547758.08");
}

// ---------------------------------------------------------------------------------------------
// Pricing

TEST(RatePricingStart, OneMonthBeforeTheFirstPaymentCutToTheMonthsEnd)
{
    struct CCase {
        CLocalDate first;
        const char* start;
    };
    // The start is the same day one month earlier, cut to the last day of that month where it is
    // shorter: 2024-03-31 gives 2024-02-29 in a leap year and 2023-03-31 gives 2023-02-28; a
    // January payment moves to December of the year before.
    const std::vector<CCase> cases = {
        {Ymd(2024, 3, 15), "2024-02-15"}, {Ymd(2024, 1, 15), "2023-12-15"},
        {Ymd(2024, 3, 31), "2024-02-29"}, {Ymd(2023, 3, 31), "2023-02-28"},
        {Ymd(2024, 3, 29), "2024-02-29"}, {Ymd(2023, 3, 29), "2023-02-28"},
        {Ymd(2024, 5, 31), "2024-04-30"}, {Ymd(2024, 1, 31), "2023-12-31"},
        {Ymd(2024, 8, 31), "2024-07-31"},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(DateText(LoanStartDate(c.first)), c.start) << DateText(c.first);
}

struct CExpectedChange {
    CLocalDate date;
    // Rate in percent, compared exactly with the priced double.
    double rate;
    // The first payment slot after the date, counted from 0 at the first payment.
    int slot;
    // True where the change comes from a change of 加点 rather than from a repricing day.
    bool spreadChange = false;
};

// One hand-worked loan: the rule, the first payment and term, any assumed LPR values, and the base
// rate and changes the pricing must give.
struct CLoanCase {
    const char* name;  ///< where the expectation comes from
    CLocalDate first;
    int term;
    CPricingRule rule;
    // LPR values added to the built-in table before pricing, through TablesOf.
    std::vector<CPublishedRate> addedLpr;
    std::optional<double> baseRate;  ///< none where the base rate is typed
    std::vector<CExpectedChange> changes;
};

// Builds an LPR rule repriced yearly on 1 January with the base rate priced unless told otherwise,
// so Lpr(-30) differs from that only in its spread of −30 BP.
CPricingRule Lpr(int spreadBp, int month = 1, int day = 1, int cycle = 12, bool priceBase = true,
                 std::vector<CSpreadChange> spreadChanges = {})
{
    CPricingRule rule;
    rule.kind = EPricingKind::Lpr;
    rule.spreadBp = spreadBp;
    rule.repricingMonth = month;
    rule.repricingDay = day;
    rule.repricingCycleMonths = cycle;
    rule.spreadChanges = std::move(spreadChanges);
    // With false the pricing gives no base rate, and the loan runs on the one typed in the form.
    rule.priceBaseRate = priceBase;
    return rule;
}

// Builds a 公积金 rule filled with a spread, day, cycle and change of 加点 that would matter to an LPR
// rule; the fund cases still change each 1 January at the table's rates.
CPricingRule Fund()
{
    CPricingRule rule;
    rule.kind = EPricingKind::Fund;
    // What the rule holds besides its kind does not change 公积金 pricing.
    rule.spreadBp = 50;
    rule.repricingMonth = 7;
    rule.repricingCycleMonths = 3;
    rule.spreadChanges = {{Ymd(2024, 6, 1), -100}};
    rule.priceBaseRate = true;
    return rule;
}

// Lets gtest name a failing parameter by its case text instead of dumping its bytes.
void PrintTo(const CLoanCase& c, std::ostream* out)
{
    *out << c.name;
}

// Copies the built-in tables and adds the case's assumed values; only the LPR table takes them.
CRateTables TablesOf(const CLoanCase& c)
{
    CRateTables tables = BuiltInRateTables();
    for (const CPublishedRate& value : c.addedLpr)
        AddPublishedRate(tables.lpr, value);
    return tables;
}

// Every expectation is worked out by hand from the tables: the value in force before each day,
// plus the spread, and the slot as the first payment after the day.
const std::vector<CLoanCase> kLoans = {
    {"2020-01-15, spread 0: base from the LPR before 2020-01-01, yearly on 1 January",
     Ymd(2020, 1, 15), 84, Lpr(0), {}, 4.80,
     {{Ymd(2021, 1, 1), 4.65, 12}, {Ymd(2022, 1, 1), 4.65, 24}, {Ymd(2023, 1, 1), 4.30, 36},
      {Ymd(2024, 1, 1), 4.20, 48}, {Ymd(2025, 1, 1), 3.60, 60}, {Ymd(2026, 1, 1), 3.50, 72}}},
    // 2027-01-01 is slot 84, the term: nothing booked there.
    {"2021-07-15, −30 BP, −60 BP from 2023-09-25 on the LPR fixed on 2023-01-01",
     Ymd(2021, 7, 15), 60, Lpr(-30, 1, 1, 12, true, {{Ymd(2023, 9, 25), -60}}), {}, 4.35,
     {{Ymd(2022, 1, 1), 4.35, 6}, {Ymd(2023, 1, 1), 4.00, 18}, {Ymd(2023, 9, 25), 3.70, 27, true},
      {Ymd(2024, 1, 1), 3.60, 30}, {Ymd(2025, 1, 1), 3.00, 42}, {Ymd(2026, 1, 1), 2.90, 54}}},
    {"anniversary 06-15 every 6 months: a repricing on a payment day counts from the next payment",
     Ymd(2021, 7, 15), 60, Lpr(-30, 6, 15, 6), {}, 4.35,
     {{Ymd(2021, 12, 15), 4.35, 6}, {Ymd(2022, 6, 15), 4.15, 12}, {Ymd(2022, 12, 15), 4.00, 18},
      {Ymd(2023, 6, 15), 4.00, 24}, {Ymd(2023, 12, 15), 3.90, 30}, {Ymd(2024, 6, 15), 3.65, 36},
      {Ymd(2024, 12, 15), 3.30, 42}, {Ymd(2025, 6, 15), 3.20, 48}, {Ymd(2025, 12, 15), 3.20, 54}}},
    {"first payment on 2023-03-31: the loan starts 2023-02-28, a value added on that day is not "
     "yet in force",
     Ymd(2023, 3, 31), 20, Lpr(10, 2, 28), {{Ymd(2023, 2, 28), 400}}, 4.40,
     {{Ymd(2024, 2, 28), 4.05, 11}}},
    {"first payment on 2024-01-31 every 6 months from 01-01: base from 2024-01-01",
     Ymd(2024, 1, 31), 30, Lpr(-20, 1, 1, 6), {}, 4.00,
     {{Ymd(2024, 7, 1), 3.75, 6}, {Ymd(2025, 1, 1), 3.40, 12}, {Ymd(2025, 7, 1), 3.30, 18},
      {Ymd(2026, 1, 1), 3.30, 24}}},
    {"repricing on 02-29: the last day of February in common years", Ymd(2024, 1, 15), 30,
     Lpr(0, 2, 29), {}, 4.20,
     {{Ymd(2024, 2, 29), 3.95, 2}, {Ymd(2025, 2, 28), 3.60, 14}, {Ymd(2026, 2, 28), 3.50, 26}}},
    {"loan from 2019-02-15 with a typed base rate, quarterly: days before the first LPR book nothing",
     Ymd(2019, 3, 15), 24, Lpr(10, 1, 1, 3, false), {}, std::nullopt,
     {{Ymd(2019, 10, 1), 4.95, 7}, {Ymd(2020, 1, 1), 4.90, 10}, {Ymd(2020, 4, 1), 4.85, 13},
      {Ymd(2020, 7, 1), 4.75, 16}, {Ymd(2020, 10, 1), 4.75, 19}, {Ymd(2021, 1, 1), 4.75, 22}}},
    {"a change of 加点 on a repricing day: first on the value fixed at the start, then repriced",
     Ymd(2023, 5, 15), 36, Lpr(-30, 1, 1, 12, true, {{Ymd(2024, 1, 1), -50}}), {}, 4.00,
     {{Ymd(2024, 1, 1), 3.80, 8, true}, {Ymd(2024, 1, 1), 3.70, 8}, {Ymd(2025, 1, 1), 3.10, 20},
      {Ymd(2026, 1, 1), 3.00, 32}}},
    {"a change of 加点 before the first payment prices the base rate",
     Ymd(2024, 3, 15), 12, Lpr(-30, 1, 1, 12, true, {{Ymd(2024, 3, 1), -50}}), {}, 3.70,
     {{Ymd(2025, 1, 1), 3.10, 10}}},
    {"a repricing day after the last payment books nothing, and a negative rate there is no fault",
     Ymd(2025, 6, 15), 6, Lpr(-400, 1, 1, 12, false), {}, std::nullopt, {}},
    {"公积金 above 5 years (61 months): the official rate each 1 January", Ymd(2023, 3, 15), 61,
     Fund(), {}, 3.10,
     {{Ymd(2024, 1, 1), 3.10, 10}, {Ymd(2025, 1, 1), 2.85, 22}, {Ymd(2026, 1, 1), 2.60, 34},
      {Ymd(2027, 1, 1), 2.60, 46}, {Ymd(2028, 1, 1), 2.60, 58}}},
    {"公积金 up to 5 years (60 months)", Ymd(2023, 3, 15), 60, Fund(), {}, 2.60,
     {{Ymd(2024, 1, 1), 2.60, 10}, {Ymd(2025, 1, 1), 2.35, 22}, {Ymd(2026, 1, 1), 2.10, 34},
      {Ymd(2027, 1, 1), 2.10, 46}, {Ymd(2028, 1, 1), 2.10, 58}}},
};

// Parameterized over kLoans, so each hand-worked loan runs and fails on its own.
class RatePricingLoans : public testing::TestWithParam<CLoanCase> {};

// Worked from the first loan: with a first payment of 2020-01-15, 2021-01-01 falls before the
// payment of 2021-01-15, slot 12, and the LPR in force that day is 465 from 2020-04-20, giving
// 4.65 at a spread of 0.
TEST_P(RatePricingLoans, BooksTheHandWorkedChanges)
{
    const CLoanCase& c = GetParam();
    const CPricedRates priced = PriceRates(c.rule, TablesOf(c), c.first, c.term);
    // An empty refusal means the rule and dates were accepted.
    EXPECT_EQ(priced.refusal, "");
    // A base rate is given only where the rule asks for it to be priced.
    EXPECT_EQ(priced.hasBaseRate, c.baseRate.has_value());
    if (c.baseRate) {
        // Whole basis points divided once give the same double as the rate typed as a number.
        EXPECT_EQ(priced.baseRate, *c.baseRate);
    }
    // Asserted, so the loop below never reads past either list.
    ASSERT_EQ(priced.changes.size(), c.changes.size());
    for (std::size_t i = 0; i < c.changes.size(); ++i) {
        const CPricedChange& got = priced.changes[i];
        const CExpectedChange& want = c.changes[i];
        SCOPED_TRACE(DateText(want.date));
        EXPECT_EQ(DateText(got.date), DateText(want.date));
        EXPECT_EQ(got.rate, want.rate);
        EXPECT_EQ(got.slot, want.slot);
        // The slot follows from the date alone: for 2023-09-25 and a first payment of 2021-07-15,
        // the next payment is 2023-10-15, 27 months on, so slot 27.
        EXPECT_EQ(got.slot, SlotOfDate(got.date, c.first));
        EXPECT_EQ(got.spreadChange, want.spreadChange);
        // Each rate is whole basis points divided once: the LPR of 430 in force on 2023-01-01 plus
        // a spread of −60 gives 370, 3.70.
        EXPECT_EQ(static_cast<double>(got.lprBp + got.spreadBp) / 100.0, got.rate);
    }
}

INSTANTIATE_TEST_SUITE_P(HandWorked, RatePricingLoans, testing::ValuesIn(kLoans));

TEST(RatePricingLoans, ThirtyYearsRepriceEveryYearUpToTheLastPayment)
{
    // 2020-01-15 over 360 payments: 1 January of 2021 to 2049 (slot 348); 2050-01-01 is slot 360.
    const CPricedRates priced = PriceRates(Lpr(0), BuiltInRateTables(), Ymd(2020, 1, 15), 360);
    ASSERT_EQ(priced.changes.size(), 29u);
    EXPECT_EQ(DateText(priced.changes.back().date), "2049-01-01");
    // Slot 348 is 29 × 12: each 1 January lies before that month's payment on the 15th, twelve
    // slots a year.
    EXPECT_EQ(priced.changes.back().slot, 348);
    // By 2049 the newest LPR, 350, holds at a spread of 0.
    EXPECT_EQ(priced.changes.back().rate, 3.50);
    // Longer terms are bounded by the table's 360 payment slots.
    EXPECT_EQ(PriceRates(Lpr(0), BuiltInRateTables(), Ymd(2020, 1, 15), 400).changes.size(), 29u);
    // A term of 0 books no change at all.
    EXPECT_TRUE(PriceRates(Lpr(0, 1, 1, 12, false), BuiltInRateTables(), Ymd(2020, 1, 15), 0).changes.empty());
}

// The preview reads the day the base rate was taken on and what was in force then, even where the
// rule does not price the base rate.
TEST(RatePricingLoans, BaseRateDayAndValueForThePreview)
{
    // The loan starts 2019-12-15, and the repricing day 2020-01-01 lies before the first payment
    // of 2020-01-15, so that day fixes the base: 480, published 2019-11-20.
    const CPricedRates between = PriceRates(Lpr(0), BuiltInRateTables(), Ymd(2020, 1, 15), 84);
    EXPECT_EQ(DateText(between.baseRateDay), "2020-01-01");
    EXPECT_TRUE(between.baseInForce);
    EXPECT_EQ(between.baseLprBp, 480);
    // With the base rate not priced none is given, yet the start 2021-06-15, its LPR of 465 from
    // 2020-04-20 and the rule's spread are still reported.
    const CPricedRates atStart =
        PriceRates(Lpr(-30, 1, 1, 12, false), BuiltInRateTables(), Ymd(2021, 7, 15), 60);
    EXPECT_FALSE(atStart.hasBaseRate);
    EXPECT_EQ(DateText(atStart.baseRateDay), "2021-06-15");
    EXPECT_EQ(atStart.baseLprBp, 465);
    EXPECT_EQ(atStart.baseSpreadBp, -30);
    // This loan starts 2019-02-15, before the first LPR, so no value was in force on its base day.
    const CPricedRates none =
        PriceRates(Lpr(10, 1, 1, 12, false), BuiltInRateTables(), Ymd(2019, 3, 15), 24);
    EXPECT_FALSE(none.baseInForce);
}

// Kind None gives no changes, no base rate and no refusal, whatever spread the rule holds.
TEST(RatePricingLoans, KindNoneGivesNothing)
{
    CPricingRule rule = Lpr(-30);
    rule.kind = EPricingKind::None;
    const CPricedRates priced = PriceRates(rule, BuiltInRateTables(), Ymd(2021, 7, 15), 360);
    EXPECT_TRUE(priced.changes.empty());
    EXPECT_FALSE(priced.hasBaseRate);
    EXPECT_EQ(priced.refusal, "");
}

// ---------------------------------------------------------------------------------------------
// Refusals

struct CRefusalCase {
    const char* name;
    CLocalDate first;
    int term;
    CPricingRule rule;
    const char* message;
    // Refusals found by the rule check name no day, so their refusal date must then read as this
    // default text.
    const char* day = "0000-00-00";  ///< the day the refusal names
};

// First case worked: LPR 350 less 360 BP is −10 BP on 2026-01-01, so that day is named; in the
// second, the base at the start 2025-06-15 is already 350 − 400, and that earlier day is named,
// not the later repricing.
const std::vector<CRefusalCase> kRefusals = {
    {"repriced below 0: LPR 3.50 − 360 BP on 2026-01-01", Ymd(2025, 6, 15), 24,
     Lpr(-360, 1, 1, 12, false), "贷款利率不能为负数", "2026-01-01"},
    {"base rate below 0, named before a later change below 0", Ymd(2025, 7, 15), 24, Lpr(-400),
     "贷款利率不能为负数", "2025-06-15"},
    {"a change of 加点 below 0", Ymd(2024, 6, 15), 24,
     Lpr(0, 1, 1, 12, false, {{Ymd(2025, 3, 1), -400}}), "贷款利率不能为负数", "2025-03-01"},
    {"base rate of a loan before the first LPR", Ymd(2019, 3, 15), 360, Lpr(0), "该日期之前没有LPR",
     "2019-02-15"},
    {"base rate from 2019-08-20, the day the first LPR was published", Ymd(2019, 9, 10), 360,
     Lpr(0, 8, 20), "该日期之前没有LPR", "2019-08-20"},
    {"a change of 加点 with no LPR fixed before it", Ymd(2019, 3, 15), 120,
     Lpr(0, 1, 1, 12, false, {{Ymd(2019, 6, 1), -10}}), "该日期之前没有LPR", "2019-06-01"},
    {"base rate of a 公积金 loan before the first 公积金 rate", Ymd(2015, 8, 20), 120, Fund(),
     "该日期之前没有公积金利率", "2015-07-20"},
    // A rule that CheckPricingRule refuses, with its message and no day.
    {"a cycle of 4 months", Ymd(2024, 3, 15), 360, Lpr(0, 1, 1, 4), "重定价周期必须是12、6或3个月"},
    {"a cycle of 0 months", Ymd(2024, 3, 15), 360, Lpr(0, 1, 1, 0), "重定价周期必须是12、6或3个月"},
    {"repricing on 02-30", Ymd(2024, 3, 15), 360, Lpr(0, 2, 30), "重定价日不存在：2月没有30日"},
    {"repricing in month 13", Ymd(2024, 3, 15), 360, Lpr(0, 13, 1), "重定价日不存在：没有13月"},
    {"a spread of 20000 BP", Ymd(2024, 3, 15), 360, Lpr(20000), "加点必须在-10000到10000基点之间"},
    {"a change of 加点 dated 2024-13-01", Ymd(2024, 3, 15), 360,
     Lpr(0, 1, 1, 12, true, {{Ymd(2024, 13, 1), 0}}), "加点调整日期不是日历上存在的日期（2024-13-01）"},
    {"a change of 加点 to -10001 BP", Ymd(2024, 3, 15), 360,
     Lpr(0, 1, 1, 12, true, {{Ymd(2024, 5, 20), -10001}}), "加点调整（2024-05-20）的加点必须在-10000到10000基点之间"},
    {"changes of 加点 out of date order", Ymd(2021, 3, 15), 360,
     Lpr(0, 1, 1, 12, true, {{Ymd(2024, 1, 1), -30}, {Ymd(2023, 1, 1), -20}}),
     "加点调整（2023-01-01）早于前一项（2024-01-01）：加点调整须按日期先后排列"},
    {"a 公积金 rule whose saved fields are refused", Ymd(2024, 3, 15), 360,
     [] {
         // The rule check covers a 公积金 rule too: a cycle of 5 is refused though fund pricing does
         // not use the cycle.
         CPricingRule rule = Fund();
         rule.repricingCycleMonths = 5;
         return rule;
     }(),
     "重定价周期必须是12、6或3个月"},
    // A first payment date that is no date prices nothing.
    {"first payment date that is no date", Ymd(0, 0, 0), 360, Lpr(0), "定价规则无效"},
    {"first payment on 2023-02-29", Ymd(2023, 2, 29), 360, Fund(), "定价规则无效"},
};

// Parameterized over kRefusals, one test per refusal.
class RatePricingRefusals : public testing::TestWithParam<CRefusalCase> {};

void PrintTo(const CRefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

TEST_P(RatePricingRefusals, RefusesAndBooksNothing)
{
    const CRefusalCase& c = GetParam();
    const CPricedRates priced = PriceRates(c.rule, BuiltInRateTables(), c.first, c.term);
    EXPECT_EQ(priced.refusal, c.message);
    EXPECT_EQ(DateText(priced.refusalDate), c.day);
    // A refused pricing gives neither changes nor a base rate.
    EXPECT_TRUE(priced.changes.empty());
    EXPECT_FALSE(priced.hasBaseRate);

    // Even with changes left in it, a refused pricing books nothing.
    CPricedRates tampered = priced;
    // A change pushed into the refused result, so BookPricedRates must go by the refusal and not
    // by an empty list.
    tampered.changes.push_back({Ymd(2025, 1, 1), 9.99, 5, 0, 0, false});
    CPlanTable table;
    // A hand-booked change from slot 3 over 120 months gives the table rates and flags that a
    // wrong booking would alter.
    table.BookRateChange(3, 120, 4.5);
    const CPlanTable before = table;
    BookPricedRates(table, tampered, 120);
    EXPECT_EQ(table.m_rate, before.m_rate);
    EXPECT_EQ(table.m_rateChangedAt, before.m_rateChangedAt);
}

INSTANTIATE_TEST_SUITE_P(EveryRefusal, RatePricingRefusals, testing::ValuesIn(kRefusals));

// The one check of a rule that the pricing dialog, the planner and the 方案 reader share: what it
// lets through, and for each fault its kind, the change of 加点 it concerns and its message.
TEST(RatePricingRuleCheck, AcceptsEveryRuleThatCanBeSavedAndReadBack)
{
    // Accepted edges: spreads at ±MAX_SPREAD_BP, 02-29 with a quarterly cycle, 12-31 with a
    // half-yearly one, and two changes of 加点 on the same date, since equal dates are not out of
    // order.
    const CPricingRule accepted[] = {
        CPricingRule(),  // kind None with its defaults
        Lpr(-30),
        Lpr(MAX_SPREAD_BP),
        Lpr(-MAX_SPREAD_BP, 2, 29, 3),  // 02-29: cut to 02-28 in common years
        Lpr(0, 12, 31, 6, false, {{Ymd(2023, 9, 25), -60}, {Ymd(2023, 9, 25), -50}, {Ymd(2024, 1, 1), 10000}}),
        Fund(),
    };
    for (const CPricingRule& rule : accepted) {
        const CPricingRuleCheck check = CheckPricingRule(rule);
        // Accepted means both no fault and an empty message.
        EXPECT_EQ(check.fault, EPricingRuleFault::None) << check.message;
        EXPECT_EQ(check.message, "");
    }
}

// The checks stop at the first fault in a fixed order: with a spread of INT_MAX, day 02-30 and
// cycle 4, the spread is named.
TEST(RatePricingRuleCheck, NamesTheFirstFaultAndTheChangeItConcerns)
{
    const struct {
        const char* name;
        CPricingRule rule;
        EPricingRuleFault fault;
        // Index of the change of 加点 concerned, counted from 0, and 0 where the fault lies in the
        // rule itself.
        std::size_t change;
        const char* message;
    } cases[] = {
        {"spread above", Lpr(10001), EPricingRuleFault::Spread, 0, "加点必须在-10000到10000基点之间"},
        {"spread below", Lpr(-10001), EPricingRuleFault::Spread, 0, "加点必须在-10000到10000基点之间"},
        {"spread first of several faults", Lpr(INT_MAX, 2, 30, 4), EPricingRuleFault::Spread, 0,
         "加点必须在-10000到10000基点之间"},
        {"04-31", Lpr(0, 4, 31), EPricingRuleFault::RepricingDay, 0, "重定价日不存在：4月没有31日"},
        {"day 0", Lpr(0, 1, 0), EPricingRuleFault::RepricingDay, 0, "重定价日不存在：1月没有0日"},
        {"month 0", Lpr(0, 0, 1), EPricingRuleFault::RepricingDay, 0, "重定价日不存在：没有0月"},
        {"cycle of 1", Lpr(0, 1, 1, 1), EPricingRuleFault::RepricingCycle, 0, "重定价周期必须是12、6或3个月"},
        {"second change on no day", Lpr(0, 1, 1, 12, true, {{Ymd(2024, 1, 1), 0}, {Ymd(2023, 2, 29), 0}}),
         EPricingRuleFault::SpreadChangeDate, 1, "加点调整日期不是日历上存在的日期（2023-02-29）"},
        {"change in year 10000", Lpr(0, 1, 1, 12, true, {{Ymd(10000, 1, 1), 0}}), EPricingRuleFault::SpreadChangeDate,
         0, "加点调整日期不是日历上存在的日期（10000-01-01）"},
        {"third change's spread", Lpr(0, 1, 1, 12, true, {{Ymd(2023, 1, 1), 0}, {Ymd(2023, 2, 1), 0}, {Ymd(2023, 3, 1), 20000}}),
         EPricingRuleFault::SpreadChangeSpread, 2, "加点调整（2023-03-01）的加点必须在-10000到10000基点之间"},
        {"out of order", Lpr(0, 1, 1, 12, true, {{Ymd(2023, 1, 1), 0}, {Ymd(2024, 1, 2), 0}, {Ymd(2024, 1, 1), 0}}),
         EPricingRuleFault::SpreadChangeOrder, 2, "加点调整（2024-01-01）早于前一项（2024-01-02）：加点调整须按日期先后排列"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CPricingRuleCheck check = CheckPricingRule(c.rule);
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.spreadChange, c.change);
        EXPECT_EQ(check.message, c.message);
    }
}

// ---------------------------------------------------------------------------------------------
// Booking and computing

TEST(RatePricingBooking, BookedAsSubmittedAndCalculatedWithHandMadeChangesAfter)
{
    // 2021-07-15 with −30 BP, −60 BP from 2023-09-25, over 60 months (hand-worked above).
    const CLocalDate first = Ymd(2021, 7, 15);
    // The hand-worked loan above: base 4.35, with changes booked at slots 6, 18, 27, 30, 42 and
    // 54.
    const CPricedRates priced = PriceRates(Lpr(-30, 1, 1, 12, true, {{Ymd(2023, 9, 25), -60}}),
                                           BuiltInRateTables(), first, 60);
    ASSERT_EQ(priced.refusal, "");
    CPlanTable table;
    BookPricedRates(table, priced, 60);
    // A change booked by hand afterwards wins from its slot on.
    table.BookRateChange(SlotOfDate(Ymd(2025, 6, 1), first), 60, 5.0);  // slot 47
    // Calculate runs after the bookings and gives the base rate to the slots no change reached,
    // which is why slots 0 to 5 and slot 60 hold 4.35.
    table.Calculate(priced.baseRate, METHOD_EQUAL_INSTALLMENT, 600000.0, 60);

    struct CSpan {
        int from, to;
        double rate;
    };
    // Each span runs from one booked slot to the slot before the next; the 2.90 priced from slot
    // 54 lies inside the hand-made 5.00 span.
    const std::vector<CSpan> spans = {{0, 17, 4.35}, {18, 26, 4.00}, {27, 29, 3.70},
                                      {30, 41, 3.60}, {42, 46, 3.00}, {47, 59, 5.00}};
    for (const CSpan& span : spans) {
        for (int k = span.from; k <= span.to; ++k) {
            EXPECT_EQ(table.m_rate[k], span.rate) << "slot " << k;
            // Slots 6 to 59 are flagged, including those of the change at slot 6 whose 4.35 equals
            // the base rate.
            EXPECT_EQ(table.m_rateChangedAt[k], k >= 6) << "slot " << k;
        }
    }
    // Nothing past the term.
    EXPECT_FALSE(table.m_rateChangedAt[60]);
    EXPECT_EQ(table.m_rate[60], 4.35);
    // The interest of payment 28 is that of 3.70 % on the balance after payment 27.
    EXPECT_EQ(table.m_interest[27], 3.70 * table.m_remaining[26] / 1200);
}

// One published example: loan, method, first payment and spread, with the rate and first payment
// they must give.
struct CPublishedPayment {
    const char* name;
    double loan;
    int method;
    CLocalDate first;
    int spreadBp;
    double rate;  ///< the published loan's rate, which the pricing must give
    // Written without the leading blank MoneyText puts before these amounts; the check below adds
    // it.
    const char* firstPayment;
};

// The base is the LPR in force at the start plus the spread, no 1 January lying between start and
// first payment: 2024-03-15 gives 395 − 70 = 325, 2023-09-10 gives 420 − 20 = 400, and 2025-06-20
// gives 350 − 40 = 310.
TEST(RatePricingBooking, PublishedThirtyYearPaymentsAtPricedRates)
{
    // Monthly payments of 30-year loans as published in Chinese bank calculators' examples.
    const std::vector<CPublishedPayment> cases = {
        {"800,000 at 3.25 % (LPR 3.95 − 70 BP), 等额本息", 800000.0, METHOD_EQUAL_INSTALLMENT,
         Ymd(2024, 4, 15), -70, 3.25, "3481.65"},
        {"700,000 at 4.00 % (LPR 4.20 − 20 BP), 等额本息", 700000.0, METHOD_EQUAL_INSTALLMENT,
         Ymd(2023, 10, 10), -20, 4.00, "3341.91"},
        {"1,000,000 at 3.1 % (LPR 3.50 − 40 BP), 等额本息", 1000000.0, METHOD_EQUAL_INSTALLMENT,
         Ymd(2025, 7, 20), -40, 3.1, "4270.16"},
        {"1,000,000 at 3.1 % (LPR 3.50 − 40 BP), 等额本金 first month", 1000000.0,
         METHOD_EQUAL_PRINCIPAL, Ymd(2025, 7, 20), -40, 3.1, "5361.11"},
    };
    for (const CPublishedPayment& c : cases) {
        SCOPED_TRACE(c.name);
        const CPricedRates priced = PriceRates(Lpr(c.spreadBp), BuiltInRateTables(), c.first, 360);
        ASSERT_TRUE(priced.hasBaseRate);
        EXPECT_EQ(priced.baseRate, c.rate);
        CPlanTable table;
        BookPricedRates(table, priced, 360);
        // Calculate returns 360 for this 360-month term.
        EXPECT_EQ(table.Calculate(priced.baseRate, c.method, c.loan, 360), 360);
        // For 等额本金 the first payment is 1,000,000 / 360 = 2777.78 of principal plus 1,000,000 ×
        // 3.1 / 1200 = 2583.33 of interest, 5361.11.
        EXPECT_EQ(MoneyText(table.m_payment[0]), std::string(" ") + c.firstPayment);
    }
}

// ---------------------------------------------------------------------------------------------
// The summary's text

TEST(RatePricingSummary, NamesTheValueSpreadAndRepricing)
{
    const CRateTables tables = BuiltInRateTables();
    // Prices the rule first, so the summary can name the value the pricing came to.
    const auto text = [&](const CPricingRule& rule, const CLocalDate& first, int term) {
        return PricingSummaryText(rule, PriceRates(rule, tables, first, term));
    };
    // The LPR named is the one of the last booked repricing, 3.50 from 2026-01-01, not the value
    // at the start.
    EXPECT_EQ(text(Lpr(-30), Ymd(2021, 7, 15), 360), "LPR 3.50% + 加点 −30BP，每年1月1日重定价");
    // The spread named is that of the latest change of 加点, −60, not the rule's −30.
    EXPECT_EQ(text(Lpr(-30, 1, 1, 12, true, {{Ymd(2023, 9, 25), -60}}), Ymd(2021, 7, 15), 360),
              "LPR 3.50% + 加点 −60BP，每年1月1日重定价");
    EXPECT_EQ(text(Lpr(-30, 6, 15, 6), Ymd(2021, 7, 15), 360),
              "LPR 3.50% + 加点 −30BP，每半年（6月15日、12月15日）重定价");
    // Names 4.65, the LPR of the last change within the 24-month term, 2021-01-01, not the newest
    // value in the table.
    EXPECT_EQ(text(Lpr(10, 1, 1, 3, false), Ymd(2019, 3, 15), 24),
              "LPR 4.65% + 加点 10BP，每季度（1月1日、4月1日、7月1日、10月1日）重定价");
    // A half-yearly cycle from 08-31 has its other repricing at February's end, written as the
    // month's end since its day varies.
    EXPECT_EQ(text(Lpr(0, 8, 31, 6), Ymd(2024, 3, 15), 360),
              "LPR 3.50% + 加点 0BP，每半年（2月末、8月31日）重定价");
    EXPECT_EQ(text(Lpr(0, 4, 30, 12), Ymd(2024, 3, 15), 360), "LPR 3.50% + 加点 0BP，每年4月30日重定价");
    // No change booked: the value at the first payment (before the start, 2025-05-15).
    EXPECT_EQ(text(Lpr(-20), Ymd(2025, 6, 15), 6), "LPR 3.60% + 加点 −20BP，每年1月1日重定价");
    // No value known at all.
    EXPECT_EQ(text(Lpr(15, 1, 1, 12, false), Ymd(2019, 3, 15), 6), "LPR + 加点 15BP，每年1月1日重定价");
    // A 公积金 rule has a fixed text, naming no value or spread.
    EXPECT_EQ(text(Fund(), Ymd(2023, 3, 15), 360), "公积金利率表，每年1月1日调整");
    CPricingRule none;
    // Kind None gives an empty summary.
    EXPECT_EQ(text(none, Ymd(2023, 3, 15), 360), "");
}

}  // namespace
