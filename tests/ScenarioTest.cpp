// Tests of the 方案 file: the example files read field by field, format 1 files opened with their
// slots turned into payment dates, round trips of generated plans bit for bit, and every refusal of
// the reader with its message.
#include "Scenario.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PaymentCalendar.h"
#include "PlanModel.h"

namespace {

using Json = nlohmann::json;

// Compares the raw 64-bit patterns, not the values: -0.0 and 0.0 count as different and a NaN
// matches a NaN with the same bits, which == would get wrong both ways. The round trips need this
// to prove that a plan comes back bit for bit.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// The first slot where the booking columns and the rate columns differ, or -1.
int FirstDifferentSlot(const CPlanTable& a, const CPlanTable& b)
{
    // Walks every slot the table holds and checks the six columns of a slot together: prepayment
    // amount, mode, months to reduce, auto-adjust flag, rate and the rate-changed flag. The first
    // slot that differs in any of them is returned.
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        // Amounts and rates go through SameBits so that a -0.0 written as 0.0 shows up as a
        // difference. The whole-number and flag columns use plain !=.
        if (!SameBits(a.m_prepay[k], b.m_prepay[k]) || a.m_prepayModeAt[k] != b.m_prepayModeAt[k] ||
            a.m_reduceMonthsAt[k] != b.m_reduceMonthsAt[k] || a.m_autoAdjustAt[k] != b.m_autoAdjustAt[k] ||
            !SameBits(a.m_rate[k], b.m_rate[k]) || a.m_rateChangedAt[k] != b.m_rateChangedAt[k])
            return k;
    }
    // -1 means every slot matched, and the tests compare against that value.
    return -1;
}

/// The table a part's bookings make, as 计算 builds it before its steps.
CPlanTable BookedTable(const CScenario& scenario, int part)
{
    // Builds the part's table with the built-in rate tables. The priced rates also come back, but
    // only the table is kept.
    CPlanTable table;
    CPricedRates priced;
    const auto refusal = BuildPartTable(scenario, part, BuiltInRateTables(), table, priced);
    // The streamed message is only evaluated when the expectation fails, so refusal->message is
    // only reached when a refusal is actually present.
    EXPECT_FALSE(refusal.has_value()) << refusal->message;
    return table;
}

// Compares the form's fields of two parts. Doubles are compared by their bits, and on failure both
// values are printed.
void ExpectSameFields(const CPartFields& a, const CPartFields& b)
{
    EXPECT_TRUE(SameBits(a.loanAmount, b.loanAmount)) << a.loanAmount << " " << b.loanAmount;
    EXPECT_EQ(a.termMonths, b.termMonths);
    EXPECT_TRUE(SameBits(a.annualRate, b.annualRate)) << a.annualRate << " " << b.annualRate;
    EXPECT_TRUE(SameBits(a.prepayAmount, b.prepayAmount)) << a.prepayAmount << " " << b.prepayAmount;
    // Dates are compared through DateText, so a failure prints both dates as text.
    EXPECT_EQ(DateText(a.prepayDate), DateText(b.prepayDate));
    EXPECT_EQ(a.prepayMode, b.prepayMode);
    EXPECT_EQ(a.autoAdjust, b.autoAdjust);
    EXPECT_EQ(a.reduceMonths, b.reduceMonths);
    EXPECT_EQ(DateText(a.rateChangeDate), DateText(b.rateChangeDate));
    EXPECT_TRUE(SameBits(a.newRate, b.newRate)) << a.newRate << " " << b.newRate;
}

// Compares every setting of two pricing rules, including each spread change's date and basis
// points, in list order.
void ExpectSamePricing(const CPricingRule& a, const CPricingRule& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.spreadBp, b.spreadBp);
    EXPECT_EQ(a.repricingMonth, b.repricingMonth);
    EXPECT_EQ(a.repricingDay, b.repricingDay);
    EXPECT_EQ(a.repricingCycleMonths, b.repricingCycleMonths);
    // In a void helper ASSERT_EQ returns from this function only. That stops the loop before it
    // indexes past the end of the shorter list; the test itself goes on.
    ASSERT_EQ(a.spreadChanges.size(), b.spreadChanges.size());
    for (std::size_t i = 0; i < a.spreadChanges.size(); ++i) {
        EXPECT_EQ(DateText(a.spreadChanges[i].date), DateText(b.spreadChanges[i].date));
        EXPECT_EQ(a.spreadChanges[i].spreadBp, b.spreadChanges[i].spreadBp);
    }
    // The flag for setting the first rate from the LPR, compared last.
    EXPECT_EQ(a.priceBaseRate, b.priceBaseRate);
}

/// The bookings in the same order, each with the same date and the same bits.
void ExpectSameBookings(const CScenarioPart& a, const CScenarioPart& b)
{
    // The sizes must match before the loop indexes b's prepayments at a's positions.
    ASSERT_EQ(a.prepayments.size(), b.prepayments.size());
    for (std::size_t i = 0; i < a.prepayments.size(); ++i) {
        // Numbers the bookings from 1, as the reader's own messages do (第1项).
        SCOPED_TRACE("prepayment " + std::to_string(i + 1));
        const CPrepaymentBooking& p = a.prepayments[i];
        const CPrepaymentBooking& q = b.prepayments[i];
        EXPECT_EQ(DateText(p.date), DateText(q.date));
        EXPECT_TRUE(SameBits(p.amount, q.amount)) << p.amount << " " << q.amount;
        EXPECT_EQ(p.mode, q.mode);
        EXPECT_EQ(p.reduceMonths, q.reduceMonths);
        EXPECT_EQ(p.autoAdjust, q.autoAdjust);
    }
    // The same guard for the rate changes, which are compared by date text and rate bits.
    ASSERT_EQ(a.rateChanges.size(), b.rateChanges.size());
    for (std::size_t i = 0; i < a.rateChanges.size(); ++i) {
        SCOPED_TRACE("rate change " + std::to_string(i + 1));
        EXPECT_EQ(DateText(a.rateChanges[i].date), DateText(b.rateChanges[i].date));
        EXPECT_TRUE(SameBits(a.rateChanges[i].rate, b.rateChanges[i].rate));
    }
}

// Compares one part in full: the form's fields, the bookings, then the pricing rule.
void ExpectSamePart(const CScenarioPart& a, const CScenarioPart& b)
{
    ExpectSameFields(a.fields, b.fields);
    ExpectSameBookings(a, b);
    ExpectSamePricing(a.pricing, b.pricing);
}

/// Every value of the two 方案, both parts included.
void ExpectSameScenario(const CScenario& a, const CScenario& b)
{
    // Compares the top-level settings first: method, first payment date, combined flag, and the
    // interest setting's method, hand-set flag and disbursement date.
    EXPECT_EQ(a.method, b.method);
    EXPECT_EQ(DateText(a.firstPayDate), DateText(b.firstPayDate));
    EXPECT_EQ(a.combined, b.combined);
    EXPECT_EQ(a.interest.method, b.interest.method);
    EXPECT_EQ(a.interest.disbursedByHand, b.interest.disbursedByHand);
    EXPECT_EQ(a.interest.disbursed, b.interest.disbursed);
    {
        // The trace tells which of the two parts a failure below belongs to.
        SCOPED_TRACE("commercial part");
        ExpectSamePart(a.commercial, b.commercial);
    }
    {
        SCOPED_TRACE("公积金 part");
        ExpectSamePart(a.fund, b.fund);
    }
}

// =============================================================================================
// The example files
// =============================================================================================

// A loan of 1,000,000 over 240 months from 2024-03-15, a prepayment on 2026-05-20 and a rate
// change on 2025-01-01 submitted from the form's fields, as saving writes it.
constexpr const char* kExample = R"({
  "format": 2,
  "method": 1,
  "first_pay_date": "2024-03-15",
  "combined": false,
  "interest": {"method": "monthly", "disbursed": "2024-02-15"},
  "commercial": {
    "loan_amount": 1000000.0,
    "term_months": 240,
    "annual_rate": 4.2,
    "prepay_amount": 100000.0,
    "prepay_date": "2026-05-20",
    "prepay_handling": 0,
    "prepay_auto": true,
    "prepay_months": 0,
    "rate_change_date": "2025-01-01",
    "new_rate": 3.6,
    "prepayments": [
      {"date": "2026-05-20", "amount": 100000.0, "handling": 0, "months": 0, "auto": true}
    ],
    "rate_changes": [
      {"date": "2025-01-01", "rate": 3.6}
    ],
    "pricing": {"kind": "none", "spread_bp": 0, "repricing": "01-01", "repricing_months": 12, "spread_changes": [], "price_base_rate": false}
  }
}
)";

// The same plan as format 1 wrote it: the bookings as the plan table held them, by slot.
constexpr const char* kFormat1Example = R"({
  "format": 1,
  "method": 1,
  "first_pay_date": "2024-03-15",
  "combined": false,
  "commercial": {
    "loan_amount": 1000000.0,
    "term_months": 240,
    "annual_rate": 4.2,
    "prepay_amount": 100000.0,
    "prepay_date": "2026-05-20",
    "prepay_handling": 0,
    "prepay_auto": true,
    "prepay_months": 0,
    "rate_change_date": "2025-01-01",
    "new_rate": 3.6,
    "prepayments": [
      {"slot": 27, "amount": 100000.0, "handling": 0, "months": 0, "auto": true}
    ],
    "rate_changes": [
      {"slot": 10, "last_slot": 239, "rate": 3.6}
    ],
    "pricing": {"kind": "none", "spread_bp": 0, "repricing": "01-01", "repricing_months": 12, "spread_changes": [], "price_base_rate": false}
  }
}
)";

/// The table the two "提交" book from the example's form fields.
CPlanTable SubmittedFromTheForm(const CScenario& scenario)
{
    // Books what the form's fields would book: one prepayment at the slot of the prepayment date,
    // and one rate change from the slot of the change date up to the part's term.
    const CPartFields& f = scenario.commercial.fields;
    CPlanTable booked;
    // For the example, 2026-05-20 falls in slot 27 counted from the first payment on 2024-03-15,
    // as the test's checks on slot 27 show.
    booked.BookPrepayment(SlotOfDate(f.prepayDate, scenario.firstPayDate), f.prepayAmount, f.prepayMode,
                          f.reduceMonths, f.autoAdjust);
    // The term is passed as the end of the run. In the example, 2025-01-01 gives slot 10, and the
    // run goes from there up to the 240-month term.
    booked.BookRateChange(SlotOfDate(f.rateChangeDate, scenario.firstPayDate), f.termMonths, f.newRate);
    return booked;
}

// Reads the format 2 example and checks every field and booking. It then checks that the bookings
// fill the table exactly as the form's submissions would, and that writing the result gives back
// the example byte for byte.
TEST(ScenarioExample, ReadsTheFormAndTheBookingsAsSubmitted)
{
    CScenario scenario;
    std::string fault;
    ASSERT_TRUE(ReadScenario(kExample, scenario, fault)) << fault;
    EXPECT_EQ(scenario.method, METHOD_EQUAL_INSTALLMENT);
    EXPECT_EQ(scenario.firstPayDate, (CLocalDate{2024, 3, 15}));
    EXPECT_FALSE(scenario.combined);
    EXPECT_EQ(scenario.interest.method, EInterestMethod::Monthly);
    // The 放款日 written is the one that follows the first payment date: not set by hand.
    EXPECT_FALSE(scenario.interest.disbursedByHand);
    // With no hand-set date, the disbursement date comes from the first payment date: 2024-02-15,
    // one month before 2024-03-15.
    EXPECT_EQ(DisbursedDateOf(scenario.interest, scenario.firstPayDate), (CLocalDate{2024, 2, 15}));
    const CPartFields& f = scenario.commercial.fields;
    EXPECT_EQ(f.loanAmount, 1000000.0);
    EXPECT_EQ(f.termMonths, 240);
    EXPECT_EQ(f.annualRate, 4.2);
    EXPECT_EQ(f.prepayAmount, 100000.0);
    EXPECT_EQ(f.prepayDate, (CLocalDate{2026, 5, 20}));
    EXPECT_EQ(f.prepayMode, PREPAY_SHORTEN_TERM);
    EXPECT_EQ(f.autoAdjust, 1);
    EXPECT_EQ(f.reduceMonths, 0);
    EXPECT_EQ(f.rateChangeDate, (CLocalDate{2025, 1, 1}));
    EXPECT_EQ(f.newRate, 3.6);
    // Booking initialisers run in field order: date, amount, mode, months to reduce, auto-adjust.
    EXPECT_EQ(scenario.commercial.prepayments,
              (std::vector<CPrepaymentBooking>{{{2026, 5, 20}, 100000.0, PREPAY_SHORTEN_TERM, 0, 1}}));
    EXPECT_EQ(scenario.commercial.rateChanges, (std::vector<CRateBooking>{{{2025, 1, 1}, 3.6}}));
    EXPECT_EQ(scenario.commercial.pricing.kind, EPricingKind::None);

    // 计算 books them as the two "提交" book them from the form's fields: slot 27 and, from slot 10
    // to the end of the term, the new rate.
    const CPlanTable booked = BookedTable(scenario, PART_COMMERCIAL);
    // -1: not one slot differs from the table the form's fields book.
    EXPECT_EQ(FirstDifferentSlot(booked, SubmittedFromTheForm(scenario)), -1);
    // Slots are indexed by their number: the prepayment is in m_prepay[27] itself.
    EXPECT_EQ(booked.m_prepay[27], 100000.0);
    // Slot 9 carries no change flag, so the run does not start before slot 10.
    EXPECT_FALSE(booked.m_rateChangedAt[9]);
    // The new rate reaches slot 239 of the 240-month term, and slot 240 has no change flag set.
    EXPECT_EQ(booked.m_rate[239], 3.6);
    EXPECT_FALSE(booked.m_rateChangedAt[240]);

    // What the writer makes of it is the example itself.
    EXPECT_EQ(WriteScenario(scenario), kExample);
}

// A format 1 file stores its bookings as slots. Reading it gives each slot the payment date of
// that slot, and the table booked from those dates equals the format 2 example's table.
TEST(ScenarioExample, TheFormat1ExampleOpensWithItsSlotsAsPaymentDates)
{
    CScenario scenario;
    std::string fault;
    ASSERT_TRUE(ReadScenario(kFormat1Example, scenario, fault)) << fault;
    // Slot 27 becomes payment date 27, 2026-05-15; the run from slot 10 a change dated on payment
    // date 10, 2024-12-15 (a date on a payment day belongs with the next payment: slot 10).
    EXPECT_EQ(scenario.commercial.prepayments,
              (std::vector<CPrepaymentBooking>{{{2026, 5, 15}, 100000.0, PREPAY_SHORTEN_TERM, 0, 1}}));
    // The run that started at slot 10 becomes one change dated on payment 10, 2024-12-15. That is
    // nine months after 2024-03-15.
    EXPECT_EQ(scenario.commercial.rateChanges, (std::vector<CRateBooking>{{{2024, 12, 15}, 3.6}}));
    // Format 1 has no interest object, so the setting stays at its default.
    EXPECT_EQ(scenario.interest, CInterestSetting());

    // The same table as the format 2 example: the plan opens as it was saved.
    CScenario example;
    ASSERT_TRUE(ReadScenario(kExample, example, fault)) << fault;
    ExpectSameFields(scenario.commercial.fields, example.commercial.fields);
    // Dates moved to payment days still land in the same slots, so the two tables match slot for
    // slot.
    EXPECT_EQ(FirstDifferentSlot(BookedTable(scenario, PART_COMMERCIAL), BookedTable(example, PART_COMMERCIAL)), -1);

    // Saved again, it is written as format 2 with those dates.
    std::string expected = kExample;
    // The pattern is 21 characters long, and only a booking starts with {"date". The form's own
    // prepay_date keeps 2026-05-20; only the booking's date changes.
    expected.replace(expected.find(R"({"date": "2026-05-20")"), 21, R"({"date": "2026-05-15")");
    // Likewise, only the rate-change booking moves to payment 10's date. The form's
    // rate_change_date stays 2025-01-01.
    expected.replace(expected.find(R"({"date": "2025-01-01")"), 21, R"({"date": "2024-12-15")");
    EXPECT_EQ(WriteScenario(scenario), expected);
}

// Takes the first ```json block of the README file named by TESSVALE_README and checks that it is
// one of the two examples and that it can be read.
TEST(ScenarioExample, IsTheExampleThatReadmeShows)
{
    std::ifstream file(TESSVALE_README, std::ios::binary);
    std::ostringstream readme;
    readme << file.rdbuf();
    const std::string text = readme.str();
    const std::string start = "```json\n";
    const auto begin = text.find(start);
    ASSERT_NE(begin, std::string::npos);
    // The search for the closing fence starts after the opening fence, so the opening fence cannot
    // match itself.
    const auto end = text.find("```\n", begin + start.size());
    ASSERT_NE(end, std::string::npos);
    // The text strictly between the two fences, including the example's final newline, which the
    // raw strings also end with.
    const std::string shown = text.substr(begin + start.size(), end - begin - start.size());
    // README shows the file as saving writes it, or the format 1 file that opens to the same plan.
    EXPECT_TRUE(shown == kExample || shown == kFormat1Example) << shown;
    CScenario scenario;
    std::string fault;
    EXPECT_TRUE(ReadScenario(shown, scenario, fault)) << fault;
}

// =============================================================================================
// Format 1 files
// =============================================================================================

/// A format 1 document of one part with the given first payment date and term and no bookings.
Json Format1Document(const CLocalDate& firstPayDate, int termMonths)
{
    // Starts from the format 1 example, so the form's fields stay valid. Only the date, the term
    // and the two booking lists are replaced.
    Json doc = Json::parse(kFormat1Example);
    doc["first_pay_date"] = DateText(firstPayDate);
    doc["commercial"]["term_months"] = termMonths;
    doc["commercial"]["prepayments"] = Json::array();
    doc["commercial"]["rate_changes"] = Json::array();
    return doc;
}

// For first payment days that are cut at month ends, every slot from 1 to the maximum is booked
// once. Each must read back as that slot's payment date and map back to the same slot.
TEST(ScenarioFormat1, EverySlotBecomesADateOfThatSlot)
{
    // Payment days cut at the months' ends (31st, 30th, 29th) and a mid-month one.
    for (const CLocalDate first : {CLocalDate{2024, 1, 31}, CLocalDate{2023, 1, 29}, CLocalDate{2024, 3, 15},
                                   CLocalDate{2000, 2, 29}, CLocalDate{2025, 4, 30}}) {
        SCOPED_TRACE(DateText(first));
        Json doc = Format1Document(first, MAX_PAYMENTS);
        CPlanTable expected;
        for (int slot = 1; slot <= MAX_PAYMENTS; ++slot) {
            // The amount equals the slot, and the handling alternates 0 and 1. A booking put into
            // the wrong slot therefore changes what that slot holds.
            doc["commercial"]["prepayments"].push_back(
                {{"slot", slot}, {"amount", slot}, {"handling", slot % 2}, {"months", 0}, {"auto", false}});
            expected.BookPrepayment(slot, slot, slot % 2, 0, 0);
        }
        // One-slot runs at every slot: each change reaches the term, the next one takes over.
        for (int slot = 1; slot < MAX_PAYMENTS; ++slot) {
            // Each run covers one slot only, yet the expected table books it to the end of the
            // term. The next slot's change then writes over everything from its own slot on.
            doc["commercial"]["rate_changes"].push_back({{"slot", slot}, {"last_slot", slot}, {"rate", slot / 100.0}});
            expected.BookRateChange(slot, MAX_PAYMENTS, slot / 100.0);
        }
        CScenario scenario;
        std::string fault;
        ASSERT_TRUE(ReadScenario(doc.dump(), scenario, fault)) << fault;
        // One prepayment per slot and one rate change per slot but the last.
        ASSERT_EQ(scenario.commercial.prepayments.size(), 360u);
        ASSERT_EQ(scenario.commercial.rateChanges.size(), 359u);
        for (int slot = 1; slot <= MAX_PAYMENTS; ++slot) {
            const CLocalDate date = scenario.commercial.prepayments[slot - 1].date;
            // ComputeLastPayDate gives the text of slot k's payment date, and SlotOfDate must give
            // that date back as k.
            ASSERT_EQ(DateText(date), ComputeLastPayDate(first, slot)) << "slot " << slot;
            ASSERT_EQ(SlotOfDate(date, first), slot) << "slot " << slot;
        }
        EXPECT_EQ(FirstDifferentSlot(BookedTable(scenario, PART_COMMERCIAL), expected), -1);
    }
}

// Named cases for how a slot's payment day is cut to the month: February in leap and common years,
// the return to the 31st, and the last slot.
TEST(ScenarioFormat1, NamedSlotsAndTheirDates)
{
    struct CCase {
        const char* name;
        CLocalDate first;
        int slot;
        CLocalDate date;
    };
    // Slot 3 after a cut February is 2024-03-31, not the 29th: each date counts from the first
    // payment's day, not from the cut date before it. 2024-01-31 plus 359 months gives 2053-12-31.
    const std::vector<CCase> cases = {
        {"the first payment", {2024, 3, 15}, 1, {2024, 3, 15}},
        {"the day cut to a leap February", {2024, 1, 31}, 2, {2024, 2, 29}},
        {"the day cut to a common February", {2023, 1, 31}, 2, {2023, 2, 28}},
        {"back to the 31st after February", {2024, 1, 31}, 3, {2024, 3, 31}},
        {"the last slot", {2024, 1, 31}, 360, {2053, 12, 31}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = Format1Document(c.first, MAX_PAYMENTS);
        doc["commercial"]["prepayments"].push_back(
            {{"slot", c.slot}, {"amount", 1.5}, {"handling", 1}, {"months", 0}, {"auto", false}});
        CScenario scenario;
        std::string fault;
        ASSERT_TRUE(ReadScenario(doc.dump(), scenario, fault)) << fault;
        ASSERT_EQ(scenario.commercial.prepayments.size(), 1u);
        EXPECT_EQ(DateText(scenario.commercial.prepayments[0].date), DateText(c.date));
    }
}

// Format 1 runs had their own last slot. Read now, each run becomes a change from its first slot
// that lasts until the next change or the term.
TEST(ScenarioFormat1, ARunThatEndedBeforeTheTermNowReachesIt)
{
    // Runs 10..49 (booked over a term of 50) and 100..239: each becomes a change from its first
    // slot, booked in the file's order, reaching the part's term of 240.
    Json doc = Format1Document({2024, 3, 15}, 240);
    doc["commercial"]["rate_changes"] = Json::parse(
        R"([{"slot": 10, "last_slot": 49, "rate": 4.5}, {"slot": 100, "last_slot": 239, "rate": 2.0}])");
    CScenario scenario;
    std::string fault;
    ASSERT_TRUE(ReadScenario(doc.dump(), scenario, fault)) << fault;
    // Slot 10 from 2024-03-15 is nine months on, 2024-12-15. Slot 100 is 99 months on, 2032-06-15.
    EXPECT_EQ(scenario.commercial.rateChanges,
              (std::vector<CRateBooking>{{{2024, 12, 15}, 4.5}, {{2032, 6, 15}, 2.0}}));
    CPlanTable expected;
    expected.BookRateChange(10, 240, 4.5);
    expected.BookRateChange(100, 240, 2.0);
    const CPlanTable booked = BookedTable(scenario, PART_COMMERCIAL);
    EXPECT_EQ(FirstDifferentSlot(booked, expected), -1);
    // Slots 50 to 99 still carry 4.5: the first run now reaches past its old last slot 49, up to
    // the next change at 100.
    EXPECT_EQ(booked.m_rate[50], 4.5);
    EXPECT_EQ(booked.m_rate[99], 4.5);
    EXPECT_EQ(booked.m_rate[239], 2.0);
}

// Adds a second prepayment at slot 27 and a second rate change from slot 100. Both come after the
// example's entries in the file.
TEST(ScenarioFormat1, LaterEntriesAtTheSameSlotWinAsLaterSubmitsDo)
{
    Json doc = Json::parse(kFormat1Example);
    doc["commercial"]["prepayments"].push_back({{"slot", 27}, {"amount", 5.5}, {"handling", 1}, {"months", 0}, {"auto", false}});
    doc["commercial"]["rate_changes"].push_back({{"slot", 100}, {"last_slot", 120}, {"rate", 2.5}});
    CScenario read;
    std::string fault;
    ASSERT_TRUE(ReadScenario(doc.dump(), read, fault)) << fault;
    // Both prepayments are kept as bookings. The table is where the later one wins.
    ASSERT_EQ(read.commercial.prepayments.size(), 2u);
    CPlanTable booked;
    // Only the later prepayment, handling 1, is expected at slot 27. The rate from slot 10 is
    // overwritten from slot 100 on, up to the term.
    booked.BookPrepayment(27, 5.5, PREPAY_LOWER_PAYMENT, 0, 0);
    booked.BookRateChange(10, 240, 3.6);
    booked.BookRateChange(100, 240, 2.5);
    EXPECT_EQ(FirstDifferentSlot(BookedTable(read, PART_COMMERCIAL), booked), -1);
}

// Either outcome passes: a refusal at the first payment date, or, if the file opens, a plan that
// can be written and read again.
TEST(ScenarioFormat1, SlotsPastYear9999AreNotMisread)
{
    // A first payment in 9990 puts slot 360 in 10019: that date cannot be written as YYYY-MM-DD, so
    // the file must be refused at its first payment date rather than opened to a date that no
    // later save can write back.
    Json doc = Format1Document({9990, 1, 15}, MAX_PAYMENTS);
    // 9990-01-15 plus 359 months gives 10019-12-15 for slot 360.
    doc["commercial"]["prepayments"].push_back(
        {{"slot", 360}, {"amount", 1.0}, {"handling", 1}, {"months", 0}, {"auto", false}});
    CScenario read;
    std::string fault;
    if (ReadScenario(doc.dump(), read, fault)) {
        ADD_FAILURE() << "opened, the prepayment dated " << read.commercial.prepayments.at(0).date.year << "-"
                      << read.commercial.prepayments.at(0).date.month << "-" << read.commercial.prepayments.at(0).date.day;
        CScenario again;
        EXPECT_TRUE(ReadScenario(WriteScenario(read), again, fault)) << "saved and opened again: " << fault;
    } else {
        // rfind with start position 0 matches only at the beginning: the fault must start with the
        // first payment date's name.
        EXPECT_EQ(fault.rfind("首次还款日期", 0), 0u) << fault;
    }
}

// =============================================================================================
// Round trips
// =============================================================================================

class CRandom {
public:
    // Seeded std::mt19937, so a given seed draws the same values on every run and any failure can
    // be reproduced.
    explicit CRandom(unsigned seed) : m_rng(seed) {}

    // Both bounds are inclusive. Each call makes a fresh distribution over the same generator.
    int Int(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(m_rng); }
    // Int(1, 100) <= percent holds in percent out of 100 draws. Chance(50) is even odds.
    bool Chance(int percent) { return Int(1, 100) <= percent; }

    /// Amounts and rates with awkward bits: -0.0, the smallest subnormal, sums that do not round
    /// to short decimals, and large values.
    double Amount(double scale)
    {
        // Draws 0 to 4 pick one of the fixed awkward values, each with odds 1 in 8. Draws 5 to 7,
        // three in 8, give a uniform value.
        switch (Int(0, 7)) {
        case 0:
            return 0.0;
        case 1:
            // -0.0 tests that the sign of zero survives writing and reading.
            return -0.0;
        case 2:
            return std::numeric_limits<double>::denorm_min();
        case 3:
            // The sum is 0.30000000000000004, not 0.3, so a writer that prints short decimals
            // would lose bits.
            return 0.1 + 0.2;
        case 4:
            return 1e15 / 3;
        default:
            // Uniform in [0, scale).
            return std::uniform_real_distribution<double>(0.0, scale)(m_rng);
        }
    }

    /// 减少还款期 as the form and the file take it: -360 to 360, the bounds made likely.
    std::int32_t Months()
    {
        // Each bound comes up one draw in five. The other three in five are uniform over the whole
        // range.
        switch (Int(0, 4)) {
        case 0:
            return -MAX_PAYMENTS;
        case 1:
            return MAX_PAYMENTS;
        default:
            return Int(-MAX_PAYMENTS, MAX_PAYMENTS);
        }
    }

    // The day is drawn within DaysInMonth of the drawn year and month, so every date is a calendar
    // date.
    CLocalDate Date(int firstYear, int lastYear)
    {
        const int year = Int(firstYear, lastYear);
        const int month = Int(1, 12);
        return {year, month, Int(1, DaysInMonth(year, month))};
    }

private:
    std::mt19937 m_rng;
};

/// A part with every field and pricing setting drawn at random, and random bookings dated from
/// before the first payment to past the longest term, in the order drawn.
CScenarioPart RandomPart(CRandom& random, const CLocalDate& firstPayDate)
{
    CScenarioPart part;
    CPartFields& f = part.fields;
    // The loan amount is always above 0, as the reader requires: either the smallest subnormal or
    // 1 plus a value that is at least 0. 1 + -0.0 is 1.
    f.loanAmount = random.Chance(10) ? std::numeric_limits<double>::denorm_min() : 1 + random.Amount(5e6);
    f.termMonths = random.Int(1, MAX_PAYMENTS);
    f.annualRate = random.Amount(20);
    f.prepayAmount = random.Amount(1e6);
    f.prepayDate = random.Date(1, 9999);
    // -1 covers the form's "no handling" choice, which is allowed in the form's fields.
    f.prepayMode = random.Int(-1, 1);
    f.autoAdjust = random.Int(0, 1);
    f.reduceMonths = random.Months();
    f.rateChangeDate = random.Date(1, 9999);
    f.newRate = random.Amount(20);

    // Zero to sixty bookings, each a prepayment or a rate change with even odds.
    const int bookings = random.Int(0, 60);
    for (int i = 0; i < bookings; ++i) {
        // From two years before the first payment's year to 32 years after, so some bookings fall
        // before the first payment and some past a 360-month term.
        const CLocalDate date = random.Date(firstPayDate.year - 2, firstPayDate.year + 32);
        if (random.Chance(50)) {
            CPrepaymentBooking p;
            p.date = date;
            p.amount = random.Amount(2e6);
            // Without a handling only an amount of 0 is taken.
            p.mode = p.amount > 0 ? random.Int(0, 1) : random.Int(-1, 1);
            p.reduceMonths = random.Months();
            p.autoAdjust = random.Int(0, 1);
            part.prepayments.push_back(p);
        } else {
            part.rateChanges.push_back({date, random.Amount(20)});
        }
    }

    CPricingRule& rule = part.pricing;
    // Drawn from the first three values of EPricingKind.
    rule.kind = static_cast<EPricingKind>(random.Int(0, 2));
    rule.spreadBp = random.Int(-10000, 10000);
    rule.repricingMonth = random.Int(1, 12);
    // 2000 is a leap year, so February's repricing day may be the 29th but never the 30th, which
    // the reader refuses.
    rule.repricingDay = random.Int(1, DaysInMonth(2000, rule.repricingMonth));
    // Only the cycles of 12, 6 and 3 months, the ones the reader accepts.
    rule.repricingCycleMonths = std::vector<int>{12, 6, 3}[random.Int(0, 2)];
    // Zero to three spread changes. The year moves forward by 0 to 2 each time, and the day stays
    // at 1 to 28 so that every month has it.
    int year = random.Int(2000, 2030);
    for (int i = random.Int(0, 3); i > 0; --i) {
        year += random.Int(0, 2);
        rule.spreadChanges.push_back({{year, random.Int(1, 12), random.Int(1, 28)}, random.Int(-200, 200)});
        // With 30% odds, an entry other than the last one drawn repeats the previous date. That
        // tests that equal dates are taken and kept in their order.
        if (i > 1 && rule.spreadChanges.size() > 1 && random.Chance(30))
            rule.spreadChanges.back().date = rule.spreadChanges[rule.spreadChanges.size() - 2].date;
    }
    // Keep the dates in order where the random months went backwards within a year.
    for (std::size_t i = 1; i < rule.spreadChanges.size(); ++i) {
        // Clamps each date to the one before it, so the list never goes backwards and the reader's
        // order check does not refuse the file.
        if (rule.spreadChanges[i].date < rule.spreadChanges[i - 1].date)
            rule.spreadChanges[i].date = rule.spreadChanges[i - 1].date;
    }
    // Even odds for the first rate being set from the LPR.
    rule.priceBaseRate = random.Chance(50);
    return part;
}

/// A whole 方案 at random; the 公积金 part is filled only when combined (the reader clears it
/// otherwise).
CScenario RandomScenario(CRandom& random)
{
    CScenario scenario;
    // Method 0 or 1, the only values the reader takes.
    scenario.method = random.Int(0, 1);
    scenario.firstPayDate = random.Date(1900, 2199);
    scenario.combined = random.Chance(50);
    scenario.interest.method = random.Chance(50) ? EInterestMethod::Daily : EInterestMethod::Monthly;
    // The disbursement date the first payment date gives, used only to keep a hand-set date
    // different from it.
    const CLocalDate follows = LoanStartDate(scenario.firstPayDate);
    if (random.Chance(50)) {
        // A 放款日 set by hand is one the first payment date does not give.
        scenario.interest.disbursedByHand = true;
        // Redraws within the first payment's year and the year before until the date differs from
        // the derived one. Only a differing date is marked as set by hand.
        do
            scenario.interest.disbursed = random.Date(scenario.firstPayDate.year - 1, scenario.firstPayDate.year);
        while (scenario.interest.disbursed == follows);
    }
    scenario.commercial = RandomPart(random, scenario.firstPayDate);
    if (scenario.combined)
        scenario.fund = RandomPart(random, scenario.firstPayDate);
    return scenario;
}

TEST(ScenarioRoundTrip, GeneratedPlansComeBackBitForBitAndWriteTheSameBytes)
{
    // A fixed seed: the same 300 plans on every run.
    CRandom random(20240315);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const CScenario scenario = RandomScenario(random);
        const std::string text = WriteScenario(scenario);

        CScenario read;
        std::string fault;
        // The written text is added to the failure message, so the refused file can be read.
        ASSERT_TRUE(ReadScenario(text, read, fault)) << fault << "\n" << text;
        // Writing what was read must give the same bytes, so the writer's output depends only on
        // the plan's values.
        ASSERT_EQ(WriteScenario(read), text);
        // Compares every value, including the bits of each double.
        ExpectSameScenario(scenario, read);
        if (HasFailure())
            return;  // one plan's differences are enough to read
    }
}

// The fund part is filled but combined keeps its default. The written text must have no "fund"
// object, and reading it back gives an empty fund part.
TEST(ScenarioRoundTrip, OnlyACombinedPlanWritesItsFundPart)
{
    CRandom random(7);
    CScenario scenario;
    scenario.firstPayDate = {2024, 1, 31};
    scenario.commercial = RandomPart(random, scenario.firstPayDate);
    scenario.fund = RandomPart(random, scenario.firstPayDate);
    EXPECT_EQ(WriteScenario(scenario).find("\"fund\": {"), std::string::npos);
    CScenario read;
    std::string fault;
    ASSERT_TRUE(ReadScenario(WriteScenario(scenario), read, fault)) << fault;
    ExpectSamePart(read.fund, CScenarioPart());
    scenario.combined = true;
    // Once the plan is combined, the same fund part is written.
    EXPECT_NE(WriteScenario(scenario).find("\"fund\": {"), std::string::npos);
}

TEST(ScenarioRoundTrip, BookingsKeepTheirOrderAndTheirRepeats)
{
    // Submitted out of date order, one date twice: the file keeps them as they came, and the table
    // books the later of the two.
    CScenario scenario;
    std::string fault;
    ASSERT_TRUE(ReadScenario(kExample, scenario, fault)) << fault;
    // The first and third bookings share 2030-01-02. The third, with 9.0 and 360 months, is the
    // one the table must keep.
    scenario.commercial.prepayments = {{{2030, 1, 2}, 7.0, PREPAY_LOWER_PAYMENT, 0, 0},
                                       {{2025, 6, 1}, 8.0, PREPAY_SHORTEN_TERM, -360, 0},
                                       {{2030, 1, 2}, 9.0, PREPAY_SHORTEN_TERM, 360, 1}};
    // The 2031 change is submitted before the 2026 one. Booked in that order, the 2026 change's
    // run covers the 2031 slot with 3.0.
    scenario.commercial.rateChanges = {{{2031, 1, 1}, 2.0}, {{2026, 1, 1}, 3.0}};
    const std::string text = WriteScenario(scenario);
    CScenario read;
    ASSERT_TRUE(ReadScenario(text, read, fault)) << fault;
    ExpectSameScenario(scenario, read);
    const CPlanTable booked = BookedTable(read, PART_COMMERCIAL);
    // The slot is recomputed from the example's first payment date, the same way the table books
    // it.
    const int slot = SlotOfDate({2030, 1, 2}, scenario.firstPayDate);
    EXPECT_EQ(booked.m_prepay[slot], 9.0);
    EXPECT_EQ(booked.m_reduceMonthsAt[slot], 360);
    // The later change in date order was submitted first: the earlier one writes over it.
    EXPECT_EQ(booked.m_rate[SlotOfDate({2031, 1, 1}, scenario.firstPayDate)], 3.0);
}

// Spaces after the closing brace are still valid JSON, so the text is exactly SCENARIO_MAX_BYTES
// long and must be read. The refusals check one byte more.
TEST(ScenarioRoundTrip, AnExactlyFullSizeFileIsRead)
{
    std::string text = kExample;
    text.resize(SCENARIO_MAX_BYTES, ' ');
    CScenario read;
    std::string fault;
    EXPECT_TRUE(ReadScenario(text, read, fault)) << fault;
}

// =============================================================================================
// Refusals
// =============================================================================================

/// A valid combined 方案 with one booking of each kind and one change of 加点 in both parts.
Json ValidDocument()
{
    // Read from the example and written back through WriteScenario, so the document is format 2 as
    // saving writes it. It is combined, with two spread changes in date order and the fund part a
    // copy of the commercial one. This gives each edit's pointer a member to change.
    CScenario scenario;
    std::string fault;
    EXPECT_TRUE(ReadScenario(kExample, scenario, fault)) << fault;
    scenario.combined = true;
    scenario.commercial.pricing.spreadChanges = {{{2023, 9, 25}, -30}, {{2024, 10, 31}, -40}};
    scenario.fund = scenario.commercial;
    return Json::parse(WriteScenario(scenario));
}

/// The same as format 1 wrote it: bookings by slot.
Json ValidFormat1Document()
{
    // The format 1 example made combined, with the fund part a copy of the commercial one, so the
    // fund edits have bookings by slot to change.
    Json doc = Json::parse(kFormat1Example);
    doc["combined"] = true;
    doc["fund"] = doc["commercial"];
    return doc;
}

/// Changes one value of the document: its JSON pointer and the new value, or nothing to remove it.
struct CEdit {
    const char* name;
    const char* pointer;
    Json value;  ///< discarded: remove the member
    // The exact fault text ReadScenario must give for this edit.
    const char* message;
};

// gtest finds this PrintTo for CEdit and prints the case's name instead of its raw bytes.
void PrintTo(const CEdit& edit, std::ostream* out)
{
    *out << edit.name;
}

Json Removed()
{
    // A discarded value cannot come from parsing, so Apply uses it as the sign to remove the
    // member.
    return Json(Json::value_t::discarded);
}

void Apply(Json& doc, const CEdit& edit)
{
    // Apply first checks that the pointer names an existing member. Without that, doc[pointer]
    // would create a new member and the case would test something else.
    const Json::json_pointer pointer(edit.pointer);
    ASSERT_TRUE(doc.contains(pointer)) << "the valid document has no " << edit.pointer;
    // Removal erases the last token from its parent object. Any other value replaces the member in
    // place.
    if (edit.value.is_discarded())
        doc[pointer.parent_pointer()].erase(pointer.back());
    else
        doc[pointer] = edit.value;
}

const std::vector<CEdit>& Edits()
{
    // Built once and returned by reference. Each edit changes one member of the valid document and
    // names the exact fault. Some cases sit on either side of 32 bits: 4294967296 and -2147483649
    // do not fit and get the 32-bit message. -2147483648 fits and gets the range message instead.
    // A format of 18446744073709551615 is echoed in full in the message.
    static const std::vector<CEdit> edits = {
        {"FormatMissing", "/format", Removed(), "缺少格式号（format）"},
        {"FormatText", "/format", "2", "格式号必须是整数"},
        {"FormatZero", "/format", 0, "格式号必须至少为1"},
        {"FormatNewer", "/format", 3, "方案文件格式较新（格式 3），请升级 Tessvale"},
        {"FormatFarNewer", "/format", 18446744073709551615ULL, "方案文件格式较新（格式 18446744073709551615），请升级 Tessvale"},
        {"FormatNegative", "/format", -4294967296LL, "格式号必须至少为1"},
        {"MethodUnknown", "/method", 2, "还款方式必须是0（等额本金）或1（等额本息）"},
        {"MethodNotWhole", "/method", 1.0, "还款方式必须是整数"},
        {"FirstDateNotInCalendar", "/first_pay_date", "2023-02-29", "首次还款日期不是日历上存在的日期"},
        {"FirstDateYearZero", "/first_pay_date", "0000-01-01", "首次还款日期不是日历上存在的日期"},
        {"FirstDateUnpadded", "/first_pay_date", "2024-3-15", "首次还款日期必须是写成 YYYY-MM-DD 的日期"},
        {"FirstDateNumber", "/first_pay_date", 20240315, "首次还款日期必须是文本"},
        {"InterestMissing", "/interest", Removed(), "缺少计息方式（interest）"},
        {"InterestList", "/interest", Json::array(), "计息方式必须是一组字段（JSON 对象）"},
        {"InterestMethodUnknown", "/interest/method", "bank", "计息方式.方式必须是 monthly 或 daily"},
        {"InterestMethodMissing", "/interest/method", Removed(), "缺少计息方式.方式（interest.method）"},
        {"DisbursedNotInCalendar", "/interest/disbursed", "2024-02-30", "计息方式.放款日不是日历上存在的日期"},
        {"CombinedNumber", "/combined", 1, "组合贷款必须是 true 或 false"},
        {"CommercialMissing", "/commercial", Removed(), "缺少商业贷款（commercial）"},
        {"CommercialList", "/commercial", Json::array(), "商业贷款必须是一组字段（JSON 对象）"},
        {"LoanMissing", "/commercial/loan_amount", Removed(), "缺少商业贷款.贷款额（commercial.loan_amount）"},
        {"LoanText", "/commercial/loan_amount", "1000000", "商业贷款.贷款额必须是数字"},
        {"LoanZero", "/commercial/loan_amount", 0, "商业贷款.贷款额必须大于0"},
        {"LoanNegative", "/commercial/loan_amount", -1.5, "商业贷款.贷款额必须大于0"},
        {"TermZero", "/commercial/term_months", 0, "商业贷款.还款期至少为1个月"},
        {"TermAbove360", "/commercial/term_months", 361, "商业贷款.还款期不能超过360个月"},
        {"TermNotWhole", "/commercial/term_months", 12.5, "商业贷款.还款期必须是整数"},
        {"TermBeyond32Bits", "/commercial/term_months", 4294967296LL, "商业贷款.还款期超出32位整数的范围"},
        {"RateNegative", "/commercial/annual_rate", -0.01, "商业贷款.贷款利率不能为负数"},
        {"PrepayAmountNegative", "/commercial/prepay_amount", -1, "商业贷款.提前还款额不能为负数"},
        {"PrepayDateMonth13", "/commercial/prepay_date", "2024-13-01", "商业贷款.提前还款日期不是日历上存在的日期"},
        {"HandlingUnknown", "/commercial/prepay_handling", 2,
         "商业贷款.处理方式必须是-1（无）、0（缩短还款期）或1（减少月还款额）"},
        {"AutoNumber", "/commercial/prepay_auto", 0, "商业贷款.自动调整还款期必须是 true 或 false"},
        {"MonthsBeyond32Bits", "/commercial/prepay_months", -2147483649LL, "商业贷款.减少还款期超出32位整数的范围"},
        {"Months361", "/commercial/prepay_months", 361, "商业贷款.减少还款期须在-360到360之间"},
        {"MonthsMinus361", "/commercial/prepay_months", -361, "商业贷款.减少还款期须在-360到360之间"},
        {"FormRateChangeDateMissing", "/commercial/rate_change_date", Removed(),
         "缺少商业贷款.利率调整日期（commercial.rate_change_date）"},
        {"NewRateNegative", "/commercial/new_rate", -3.6, "商业贷款.新利率不能为负数"},
        {"PrepaymentsObject", "/commercial/prepayments", Json::object(), "商业贷款.提前还款必须是一个列表（JSON 数组）"},
        {"PrepaymentNumber", "/commercial/prepayments/0", 5, "商业贷款.提前还款第1项必须是一组字段（JSON 对象）"},
        {"PrepaymentDateMissing", "/commercial/prepayments/0/date", Removed(),
         "缺少商业贷款.提前还款第1项.日期（commercial.prepayments[0].date）"},
        {"PrepaymentDateNotInCalendar", "/commercial/prepayments/0/date", "2026-02-29",
         "商业贷款.提前还款第1项.日期不是日历上存在的日期"},
        {"PrepaymentDateSlot", "/commercial/prepayments/0/date", 27, "商业贷款.提前还款第1项.日期必须是文本"},
        {"PrepaymentAmountNegative", "/commercial/prepayments/0/amount", -5, "商业贷款.提前还款第1项.提前还款额不能为负数"},
        {"PrepaymentHandling", "/commercial/prepayments/0/handling", -2,
         "商业贷款.提前还款第1项.处理方式必须是-1（无）、0（缩短还款期）或1（减少月还款额）"},
        {"PrepaymentWithoutHandling", "/commercial/prepayments/0/handling", -1, "商业贷款.提前还款第1项.请选择处理方式"},
        {"PrepaymentMonths361", "/commercial/prepayments/0/months", 361,
         "商业贷款.提前还款第1项.减少还款期须在-360到360之间"},
        {"PrepaymentMonthsMinus361", "/commercial/prepayments/0/months", -361,
         "商业贷款.提前还款第1项.减少还款期须在-360到360之间"},
        {"PrepaymentMonthsInt32Min", "/commercial/prepayments/0/months", -2147483648LL,
         "商业贷款.提前还款第1项.减少还款期须在-360到360之间"},
        {"PrepaymentMonthsMissing", "/commercial/prepayments/0/months", Removed(),
         "缺少商业贷款.提前还款第1项.减少还款期（commercial.prepayments[0].months）"},
        {"PrepaymentAutoText", "/commercial/prepayments/0/auto", "yes",
         "商业贷款.提前还款第1项.自动调整还款期必须是 true 或 false"},
        {"RateChangesMissing", "/commercial/rate_changes", Removed(), "缺少商业贷款.利率调整（commercial.rate_changes）"},
        {"RateChangeDateNotInCalendar", "/commercial/rate_changes/0/date", "2025-04-31",
         "商业贷款.利率调整第1项.日期不是日历上存在的日期"},
        {"RateChangeDateMissing", "/commercial/rate_changes/0/date", Removed(),
         "缺少商业贷款.利率调整第1项.日期（commercial.rate_changes[0].date）"},
        {"RateChangeRateNegative", "/commercial/rate_changes/0/rate", -1, "商业贷款.利率调整第1项.利率不能为负数"},
        {"RateChangeRateNull", "/commercial/rate_changes/0/rate", nullptr, "商业贷款.利率调整第1项.利率必须是数字"},
        {"PricingMissing", "/commercial/pricing", Removed(), "缺少商业贷款.利率定价（commercial.pricing）"},
        {"PricingKindUnknown", "/commercial/pricing/kind", "LPR", "商业贷款.利率定价.方式必须是 none、lpr 或 fund"},
        {"SpreadTooLarge", "/commercial/pricing/spread_bp", 10001, "商业贷款.利率定价.加点必须在-10000到10000基点之间"},
        {"SpreadNotWhole", "/commercial/pricing/spread_bp", 5.5, "商业贷款.利率定价.加点必须是整数"},
        {"RepricingUnpadded", "/commercial/pricing/repricing", "1-1", "商业贷款.利率定价.重定价日必须是写成 MM-DD 的月和日"},
        {"RepricingFebruary30", "/commercial/pricing/repricing", "02-30", "商业贷款.利率定价.重定价日不是存在的月和日"},
        {"RepricingMonth13", "/commercial/pricing/repricing", "13-01", "商业贷款.利率定价.重定价日不是存在的月和日"},
        {"CycleFourMonths", "/commercial/pricing/repricing_months", 4, "商业贷款.利率定价.重定价周期必须是12、6或3个月"},
        {"SpreadChangeDate", "/commercial/pricing/spread_changes/1/date", "2024-02-30",
         "商业贷款.利率定价.加点调整第2项.日期不是日历上存在的日期"},
        {"SpreadChangesOutOfOrder", "/commercial/pricing/spread_changes/1/date", "2023-09-24",
         "商业贷款.利率定价.加点调整（2023-09-24）早于前一项（2023-09-25）：加点调整须按日期先后排列"},
        {"SpreadChangeSpreadMissing", "/commercial/pricing/spread_changes/0/spread_bp", Removed(),
         "缺少商业贷款.利率定价.加点调整第1项.加点（commercial.pricing.spread_changes[0].spread_bp）"},
        {"PriceBaseRateNull", "/commercial/pricing/price_base_rate", nullptr,
         "商业贷款.利率定价.以LPR确定首期利率必须是 true 或 false"},
        {"FundMissing", "/fund", Removed(), "缺少公积金贷款（fund）"},
        {"FundLoanZero", "/fund/loan_amount", 0, "公积金贷款.贷款额必须大于0"},
        {"FundTermAbove360", "/fund/term_months", 400, "公积金贷款.还款期不能超过360个月"},
        {"FundPrepaymentWithoutHandling", "/fund/prepayments/0/handling", -1, "公积金贷款.提前还款第1项.请选择处理方式"},
        {"FundRateChangeDate", "/fund/rate_changes/0/date", "2025-1-1",
         "公积金贷款.利率调整第1项.日期必须是写成 YYYY-MM-DD 的日期"},
        {"FundRepricing", "/fund/pricing/repricing", "04-31", "公积金贷款.利率定价.重定价日不是存在的月和日"},
    };
    return edits;
}

/// Refusals that only a format 1 file can meet: its bookings by slot.
const std::vector<CEdit>& Format1Edits()
{
    // Applied to the format 1 document. Prepayment slots run from 1 to 360, rate changes start at
    // 1 to 359, and a last slot must lie between that entry's first slot, here 10, and 359.
    static const std::vector<CEdit> edits = {
        {"PrepaymentSlotMissing", "/commercial/prepayments/0/slot", Removed(),
         "缺少商业贷款.提前还款第1项.期次（commercial.prepayments[0].slot）"},
        {"PrepaymentSlotZero", "/commercial/prepayments/0/slot", 0, "商业贷款.提前还款第1项.期次必须在1到360之间"},
        {"PrepaymentSlot361", "/commercial/prepayments/0/slot", 361, "商业贷款.提前还款第1项.期次必须在1到360之间"},
        {"PrepaymentWithoutHandling", "/commercial/prepayments/0/handling", -1, "商业贷款.提前还款第1项.请选择处理方式"},
        {"PrepaymentMonths361", "/commercial/prepayments/0/months", 361,
         "商业贷款.提前还款第1项.减少还款期须在-360到360之间"},
        {"RateChangeSlot360", "/commercial/rate_changes/0/slot", 360, "商业贷款.利率调整第1项.期次必须在1到359之间"},
        {"RateChangeLastBeforeFirst", "/commercial/rate_changes/0/last_slot", 9,
         "商业贷款.利率调整第1项.末期次必须在10到359之间"},
        {"RateChangeLast360", "/commercial/rate_changes/0/last_slot", 360, "商业贷款.利率调整第1项.末期次必须在10到359之间"},
        {"RateChangeLastMissing", "/commercial/rate_changes/0/last_slot", Removed(),
         "缺少商业贷款.利率调整第1项.末期次（commercial.rate_changes[0].last_slot）"},
        {"FundPrepaymentSlot", "/fund/prepayments/0/slot", 0, "公积金贷款.提前还款第1项.期次必须在1到360之间"},
    };
    return edits;
}

/// A 方案 that a refused read must leave exactly as it was.
CScenario Untouched()
{
    // Values that no valid document here gives, including a fund part while combined is false. Any
    // field a refused read wrote to would differ from a fresh copy.
    CScenario scenario;
    scenario.method = METHOD_EQUAL_INSTALLMENT;
    scenario.firstPayDate = {2020, 2, 29};
    scenario.interest = {EInterestMethod::Daily, true, {2020, 1, 20}};
    scenario.commercial.fields.loanAmount = 123.0;
    scenario.commercial.fields.termMonths = 7;
    scenario.commercial.prepayments = {{{2020, 5, 1}, 9.0, PREPAY_LOWER_PAYMENT, 0, 0}};
    scenario.commercial.rateChanges = {{{2020, 4, 1}, 1.5}};
    scenario.fund.fields.loanAmount = 45.0;
    scenario.fund.rateChanges = {{{2021, 4, 1}, 2.5}};
    return scenario;
}

// A refusal must return false, give exactly the expected message, and leave the output plan equal
// to a fresh Untouched() in every value.
void ExpectRefused(const std::string& text, const std::string& message)
{
    CScenario out = Untouched();
    std::string fault;
    EXPECT_FALSE(ReadScenario(text, out, fault));
    EXPECT_EQ(fault, message);
    ExpectSameScenario(out, Untouched());
}

class ScenarioRefusal : public testing::TestWithParam<CEdit> {};

TEST_P(ScenarioRefusal, NamesTheFieldAndChangesNothing)
{
    Json doc = ValidDocument();
    Apply(doc, GetParam());
    // dump(2) writes indented text, while the other tests read the compact dump(). Both layouts
    // are read this way.
    ExpectRefused(doc.dump(2), GetParam().message);
}

// Each case is named by its edit's name. gtest takes only letters, digits and underscores in those
// names, so the names are written without spaces.
INSTANTIATE_TEST_SUITE_P(EveryField, ScenarioRefusal, testing::ValuesIn(Edits()),
                         [](const testing::TestParamInfo<CEdit>& info) { return std::string(info.param.name); });

class ScenarioFormat1Refusal : public testing::TestWithParam<CEdit> {};

TEST_P(ScenarioFormat1Refusal, NamesTheFieldAndChangesNothing)
{
    Json doc = ValidFormat1Document();
    Apply(doc, GetParam());
    ExpectRefused(doc.dump(2), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(EveryBookingField, ScenarioFormat1Refusal, testing::ValuesIn(Format1Edits()),
                         [](const testing::TestParamInfo<CEdit>& info) { return std::string(info.param.name); });

TEST(ScenarioRefusalText, ValidDocumentsAreRead)
{
    // Both valid documents must read as combined plans whose fund part holds one prepayment and
    // one rate change.
    for (const Json& doc : {ValidDocument(), ValidFormat1Document()}) {
        CScenario read;
        std::string fault;
        EXPECT_TRUE(ReadScenario(doc.dump(), read, fault)) << fault;
        EXPECT_TRUE(read.combined);
        EXPECT_EQ(read.fund.prepayments.size(), 1u);
        EXPECT_EQ(read.fund.rateChanges.size(), 1u);
    }
}

TEST(ScenarioRefusalText, TheBoundsThemselvesAreTaken)
{
    // The other side of each bound the refusals draw: months of ±360, and no handling where the
    // amount is 0 (the form submits that, and it books nothing) or where it is only typed.
    struct CCase {
        const char* name;
        std::function<void(Json&)> edit;
    };
    const std::vector<CCase> cases = {
        {"prepayment months 360", [](Json& d) { d["commercial"]["prepayments"][0]["months"] = 360; }},
        {"prepayment months -360", [](Json& d) { d["commercial"]["prepayments"][0]["months"] = -360; }},
        {"form months 360", [](Json& d) { d["commercial"]["prepay_months"] = 360; }},
        {"form months -360", [](Json& d) { d["commercial"]["prepay_months"] = -360; }},
        {"an amount typed without a handling", [](Json& d) { d["commercial"]["prepay_handling"] = -1; }},
        {"a prepayment of 0 without a handling",
         [](Json& d) {
             // An amount of 0 with no handling is taken: the form submits it, and it books
             // nothing.
             d["commercial"]["prepayments"][0]["amount"] = 0;
             d["commercial"]["prepayments"][0]["handling"] = -1;
         }},
        {"a prepayment of -0.0 without a handling",
         [](Json& d) {
             // -0.0 is no greater than 0, so it is taken like 0.
             d["commercial"]["prepayments"][0]["amount"] = -0.0;
             d["commercial"]["prepayments"][0]["handling"] = -1;
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = ValidDocument();
        c.edit(doc);
        CScenario read;
        std::string fault;
        EXPECT_TRUE(ReadScenario(doc.dump(), read, fault)) << fault;
    }
}

// Each case inserts a second copy of one member into the example's text and expects a fault naming
// that key.
TEST(ScenarioRefusalText, AKeyGivenTwiceIsRefused)
{
    struct CCase {
        const char* name;
        const char* after;     ///< the text the repeated member is put after
        const char* repeated;  ///< the member given a second time
        const char* key;
    };
    const std::vector<CCase> cases = {
        {"at the top", "\"format\": 2,", " \"method\": 0,", "method"},
        {"inside a part", "\"loan_amount\": 1000000.0,", " \"loan_amount\": 7,", "loan_amount"},
        {"inside a booking", "{\"date\": \"2026-05-20\",", " \"date\": \"2026-05-21\",", "date"},
        {"inside the interest setting", "{\"method\": \"monthly\",", " \"method\": \"daily\",", "method"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kExample;
        // The first occurrence of each anchor text. The interest's "method" and the booking's
        // "date" are only found inside those objects.
        const auto at = text.find(c.after);
        ASSERT_NE(at, std::string::npos);
        // The repeated member goes just after the anchor, in the same object.
        text.insert(at + std::string(c.after).size(), c.repeated);
        ExpectRefused(text, std::string("方案文件中的字段“") + c.key + "”出现了两次");
    }
    // The same key in different objects is one key each: "method" at the top and in "interest",
    // "date" in every booking.
    CScenario read;
    std::string fault;
    EXPECT_TRUE(ReadScenario(ValidDocument().dump(), read, fault)) << fault;
}

TEST(ScenarioRefusalText, TheWholeTextIsCheckedFirst)
{
    struct CCase {
        const char* name;
        std::string text;
        std::string message;
    };
    // One byte over the limit, padded with spaces that would be valid JSON.
    std::string tooLong = kExample;
    tooLong.resize(SCENARIO_MAX_BYTES + 1, ' ');
    std::string number = kExample;
    // Replaces the first "1000000.0", the loan amount, with 1e400, which is beyond the range of a
    // double.
    number.replace(number.find("1000000.0"), 9, "1e400");
    // Byte positions count from 1. The empty text fails at byte 1, the text cut after 40 bytes at
    // byte 41, and the 0xFF byte sits at byte 13 of its text.
    const std::vector<CCase> cases = {
        {"Empty", "", "方案文件不是有效的 JSON（第 1 字节处）"},
        {"CutShort", std::string(kExample).substr(0, 40), "方案文件不是有效的 JSON（第 41 字节处）"},
        {"NotUtf8", "{\"format\": \"\xff\"}", "方案文件不是有效的 JSON（第 13 字节处）"},
        {"TrailingText", std::string(kExample) + "x", "方案文件不是有效的 JSON（第 " +
                                                            std::to_string(std::string(kExample).size() + 1) +
                                                            " 字节处）"},
        {"List", "[1, 2]", "方案文件的内容必须是一组字段（JSON 对象）"},
        {"NumberTooLarge", number, "方案文件中有超出范围的数字"},
        {"MoreThanOneMiB", tooLong, "方案文件过大（超过1 MiB），不是方案文件"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefused(c.text, c.message);
    }
}

TEST(ScenarioRefusalText, TheFirstFaultInReadingOrderIsNamed)
{
    Json doc = ValidDocument();
    // Three faults at once. Reading order names the commercial term first, before that part's
    // prepayment date and before the fund part.
    doc["fund"]["loan_amount"] = 0;
    doc["commercial"]["prepayments"][0]["date"] = "2026-02-30";
    doc["commercial"]["term_months"] = 0;
    ExpectRefused(doc.dump(), "商业贷款.还款期至少为1个月");
    // A newer format is named whatever else the file holds.
    doc["format"] = 7;
    doc.erase("commercial");
    ExpectRefused(doc.dump(), "方案文件格式较新（格式 7），请升级 Tessvale");
}

}  // namespace
