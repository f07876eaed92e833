// Tests of the plan model: 计算 after the form was edited gives the plan of a form entered with the
// new values, bookings kept as submitted, refusals that change nothing, what listeners hear, save →
// open round trips, and the properties of generated plans.
#include "PlanModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "PaymentCalendar.h"
#include "Scenario.h"

namespace {

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string Text(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

/// The first difference between two tables (every column of every slot, and the resulting term),
/// or the empty text.
std::string TableDifference(const CPlanTable& a, const CPlanTable& b)
{
    if (a.ResultingTerm() != b.ResultingTerm())
        return "resulting term " + std::to_string(a.ResultingTerm()) + " / " + std::to_string(b.ResultingTerm());
    struct CMoney {
        const char* name;
        CPlanTable::Column<double> CPlanTable::*column;
    };
    static const CMoney kMoney[] = {
        {"m_prepay", &CPlanTable::m_prepay},           {"m_rate", &CPlanTable::m_rate},
        {"m_payment", &CPlanTable::m_payment},         {"m_principal", &CPlanTable::m_principal},
        {"m_interest", &CPlanTable::m_interest},       {"m_paidPrincipal", &CPlanTable::m_paidPrincipal},
        {"m_paidInterest", &CPlanTable::m_paidInterest}, {"m_paidTotal", &CPlanTable::m_paidTotal},
        {"m_remaining", &CPlanTable::m_remaining},
    };
    struct CCode {
        const char* name;
        CPlanTable::Column<std::int32_t> CPlanTable::*column;
    };
    static const CCode kCodes[] = {
        {"m_prepayModeAt", &CPlanTable::m_prepayModeAt},
        {"m_reduceMonthsAt", &CPlanTable::m_reduceMonthsAt},
        {"m_autoAdjustAt", &CPlanTable::m_autoAdjustAt},
    };
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        const std::string at = " slot " + std::to_string(k) + ": ";
        for (const CMoney& m : kMoney) {
            if (!SameBits((a.*m.column)[k], (b.*m.column)[k]))
                return m.name + at + Text((a.*m.column)[k]) + " / " + Text((b.*m.column)[k]);
        }
        for (const CCode& c : kCodes) {
            if ((a.*c.column)[k] != (b.*c.column)[k])
                return c.name + at + std::to_string((a.*c.column)[k]) + " / " + std::to_string((b.*c.column)[k]);
        }
        if (a.m_rateChangedAt[k] != b.m_rateChangedAt[k])
            return "m_rateChangedAt" + at + std::to_string(a.m_rateChangedAt[k]) + " / " +
                   std::to_string(b.m_rateChangedAt[k]);
    }
    return std::string();
}

void ExpectSameTotals(const CPlanTotals& a, const CPlanTotals& b)
{
    EXPECT_TRUE(SameBits(a.totalPrincipal, b.totalPrincipal));
    EXPECT_TRUE(SameBits(a.totalInterest, b.totalInterest));
    EXPECT_TRUE(SameBits(a.totalPaid, b.totalPaid));
    EXPECT_EQ(a.payments, b.payments);
}

void ExpectSameSummary(const CPlanSummary& a, const CPlanSummary& b)
{
    EXPECT_EQ(a.method, b.method);
    EXPECT_TRUE(SameBits(a.paymentFirst, b.paymentFirst));
    EXPECT_TRUE(SameBits(a.paymentLast, b.paymentLast));
    EXPECT_TRUE(SameBits(a.monthlyDecrease, b.monthlyDecrease));
    ExpectSameTotals(a.totals, b.totals);
    EXPECT_EQ(a.lastPayDate, b.lastPayDate);
    EXPECT_EQ(a.hasPrepayments, b.hasPrepayments);
    EXPECT_TRUE(SameBits(a.interestSaved, b.interestSaved));
    EXPECT_EQ(a.monthsSaved, b.monthsSaved);
    ExpectSameTotals(a.otherMethod, b.otherMethod);
    ExpectSameTotals(a.otherHandling.totals, b.otherHandling.totals);
    EXPECT_TRUE(SameBits(a.otherHandling.paymentLast, b.otherHandling.paymentLast));
}

/// Bit for bit the same calculation: each part's table, inputs and figures, and the combined plan.
void ExpectSameCalculation(const CPlanCalculation& a, const CPlanCalculation& b)
{
    ASSERT_EQ(a.combined, b.combined);
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        if (part == PART_FUND && !a.combined)
            break;
        SCOPED_TRACE(part == PART_FUND ? "公积金 part" : "commercial part");
        const CPartResult& p = a.parts[part];
        const CPartResult& q = b.parts[part];
        EXPECT_EQ(TableDifference(p.table, q.table), "");
        EXPECT_EQ(p.resultingTerm, q.resultingTerm);
        EXPECT_EQ(p.lastPayDate, q.lastPayDate);
        EXPECT_TRUE(SameBits(p.inputs.loanAmount, q.inputs.loanAmount));
        EXPECT_EQ(p.inputs.termMonths, q.inputs.termMonths);
        EXPECT_TRUE(SameBits(p.inputs.annualRate, q.inputs.annualRate));
        EXPECT_EQ(p.inputs.method, q.inputs.method);
        EXPECT_EQ(p.inputs.firstPayDate, q.inputs.firstPayDate);
        ExpectSameSummary(p.summary, q.summary);
        EXPECT_EQ(p.pricingText, q.pricingText);
    }
    const CCombinedPlan& c = a.combinedPlan;
    const CCombinedPlan& d = b.combinedPlan;
    ASSERT_EQ(c.rows.size(), d.rows.size());
    for (std::size_t m = 0; m < c.rows.size(); ++m) {
        const CCombinedRow& r = c.rows[m];
        const CCombinedRow& s = d.rows[m];
        ASSERT_TRUE(r.month == s.month && r.date == s.date && SameBits(r.commercialPayment, s.commercialPayment) &&
                    SameBits(r.fundPayment, s.fundPayment) && SameBits(r.payment, s.payment) &&
                    SameBits(r.principal, s.principal) && SameBits(r.interest, s.interest) &&
                    SameBits(r.remaining, s.remaining))
            << "combined row " << m + 1;
    }
    EXPECT_TRUE(SameBits(c.summary.totalPaid, d.summary.totalPaid));
    EXPECT_TRUE(SameBits(c.summary.totalInterest, d.summary.totalInterest));
    EXPECT_EQ(c.summary.payments, d.summary.payments);
    EXPECT_EQ(c.summary.lastPayDate, d.summary.lastPayDate);
}

/// A plan of one part as the form is typed: the date fields on the first payment date.
CScenario Typed(int method, const CLocalDate& firstPayDate, double loan, int term, double rate)
{
    CScenario plan;
    plan.method = method;
    plan.firstPayDate = firstPayDate;
    CPartFields& f = plan.commercial.fields;
    f.loanAmount = loan;
    f.termMonths = term;
    f.annualRate = rate;
    f.prepayDate = firstPayDate;
    f.rateChangeDate = firstPayDate;
    plan.fund.fields.prepayDate = firstPayDate;
    plan.fund.fields.rateChangeDate = firstPayDate;
    return plan;
}

/// Calculate that must succeed.
const CPlanCalculation& Calculated(CPlanModel& model, const CRateTables& tables = BuiltInRateTables())
{
    const auto refusal = model.Calculate(tables);
    EXPECT_FALSE(refusal.has_value()) << refusal->message;
    return model.Calculation();
}

/// Bookings submitted to one part, in this order: the rate changes, then the prepayments.
struct CSubmits {
    std::vector<CRateBooking> rateChanges;
    std::vector<CPrepaymentBooking> prepayments;
    CPricingRule rule;
};

void Submit(CPlanModel& model, int part, const CSubmits& submits)
{
    for (const CRateBooking& change : submits.rateChanges)
        model.SubmitRateChange(part, change);
    for (const CPrepaymentBooking& prepayment : submits.prepayments)
        model.SubmitPrepayment(part, prepayment);
    if (submits.rule.kind != EPricingKind::None)
        model.SetPricing(part, submits.rule);
}

/// The plan table of a part typed as `fields`, booked by hand as the submit steps book each of
/// `submits` on a fresh table (the priced changes first), then calculated as Calculate does.
CPlanTable HandCalculated(const CScenario& plan, const CPartFields& fields, const CSubmits& submits)
{
    CPlanTable table;
    double baseRate = fields.annualRate;
    if (submits.rule.kind != EPricingKind::None) {
        const CPricedRates priced = PriceRates(submits.rule, BuiltInRateTables(), plan.firstPayDate, fields.termMonths);
        EXPECT_EQ(priced.refusal, "");
        BookPricedRates(table, priced, fields.termMonths);
        if (priced.hasBaseRate)
            baseRate = priced.baseRate;
    }
    for (const CRateBooking& change : submits.rateChanges)
        table.BookRateChange(SlotOfDate(change.date, plan.firstPayDate), fields.termMonths, change.rate);
    for (const CPrepaymentBooking& p : submits.prepayments)
        table.BookPrepayment(SlotOfDate(p.date, plan.firstPayDate), p.amount, p.mode, p.reduceMonths, p.autoAdjust);
    table.Calculate(baseRate, plan.method, fields.loanAmount, fields.termMonths);
    return table;
}

// =============================================================================================
// 计算 with an edited form
// =============================================================================================

struct CEditedForm {
    const char* name;
    CScenario typed;   ///< the form at the first 计算
    CSubmits submits;  ///< submitted before it
    std::function<void(CScenario&)> edit;  ///< the form as edited before the second 计算
    /// What the case is about, on the model after the second 计算 and the two calculations.
    std::function<void(const CPlanModel&, const CPlanCalculation& first, const CPlanCalculation& edited)> shows;
};

void PrintTo(const CEditedForm& c, std::ostream* out)
{
    *out << c.name;
}

CPricingRule Lpr(int spreadBp, bool priceBaseRate)
{
    CPricingRule rule;
    rule.kind = EPricingKind::Lpr;
    rule.spreadBp = spreadBp;
    rule.priceBaseRate = priceBaseRate;
    return rule;
}

std::vector<CEditedForm> EditedForms()
{
    const CLocalDate march15{2024, 3, 15};
    // The newest LPR, 3.50 % (2025-05-20), less 30 BP: every repricing day from 2026 on.
    const double priced = (350 + -30) / 100.0;
    return {
        {"the term lengthened after a rate change was booked",
         Typed(METHOD_EQUAL_INSTALLMENT, march15, 1000000.0, 120, 4.9),
         {{{{2025, 1, 1}, 3.6}}, {}, {}},
         [](CScenario& p) { p.commercial.fields.termMonths = 240; },
         [](const CPlanModel&, const CPlanCalculation& first, const CPlanCalculation& edited) {
             const CPlanTable& before = first.parts[PART_COMMERCIAL].table;
             const CPlanTable& after = edited.parts[PART_COMMERCIAL].table;
             EXPECT_TRUE(before.m_rateChangedAt[119] && !before.m_rateChangedAt[120]);
             // The change reaches the new term: months 121 to 240 pay 3.6 %, not the base rate.
             for (int k = 120; k < 240; ++k)
                 ASSERT_TRUE(after.m_rateChangedAt[k] && after.m_rate[k] == 3.6) << "slot " << k;
             EXPECT_FALSE(after.m_rateChangedAt[240]);
             EXPECT_EQ(edited.parts[PART_COMMERCIAL].resultingTerm, 240);
         }},
        {"the term shortened after a rate change was booked",
         Typed(METHOD_EQUAL_PRINCIPAL, march15, 1000000.0, 240, 4.9),
         {{{{2025, 1, 1}, 3.6}}, {}, {}},
         [](CScenario& p) { p.commercial.fields.termMonths = 60; },
         [](const CPlanModel&, const CPlanCalculation&, const CPlanCalculation& edited) {
             const CPlanTable& after = edited.parts[PART_COMMERCIAL].table;
             EXPECT_TRUE(after.m_rateChangedAt[59] && !after.m_rateChangedAt[60]);
             EXPECT_EQ(edited.parts[PART_COMMERCIAL].resultingTerm, 60);
         }},
        {"the first payment date moved after a prepayment on 2024-03-15",
         Typed(METHOD_EQUAL_PRINCIPAL, {2023, 6, 20}, 500000.0, 120, 4.1),
         {{}, {{{2024, 3, 15}, 50000.0, PREPAY_LOWER_PAYMENT, 0, 0}}, {}},
         [](CScenario& p) { p.firstPayDate = {2023, 9, 10}; },
         [](const CPlanModel& model, const CPlanCalculation& first, const CPlanCalculation& edited) {
             // The prepayment stays on its date: counted from 2023-06-20 it was slot 9 (its day
             // before the 20th), from 2023-09-10 it is slot 7 (its day after the 10th).
             EXPECT_EQ(first.parts[PART_COMMERCIAL].table.m_prepay[9], 50000.0);
             const CPlanTable& after = edited.parts[PART_COMMERCIAL].table;
             EXPECT_EQ(after.m_prepay[7], 50000.0);
             EXPECT_EQ(after.m_prepay[9], 0.0);
             EXPECT_EQ(model.Plan().commercial.prepayments.at(0).date, (CLocalDate{2024, 3, 15}));
         }},
        {"the loan raised after a prepayment was cut to the balance",
         Typed(METHOD_EQUAL_INSTALLMENT, {2024, 1, 31}, 100000.0, 60, 4.0),
         {{}, {{{2025, 1, 31}, 150000.0, PREPAY_SHORTEN_TERM, 0, 1}}, {}},
         [](CScenario& p) { p.commercial.fields.loanAmount = 1000000.0; },
         [](const CPlanModel& model, const CPlanCalculation& first, const CPlanCalculation& edited) {
             // 2025-01-31 is slot 13: the first plan ends with it, the prepayment cut to what was owed.
             const CPartResult& before = first.parts[PART_COMMERCIAL];
             EXPECT_LT(before.table.m_prepay[13], 150000.0);
             EXPECT_EQ(before.resultingTerm, 14);
             // The full amount counts now, and the booking still holds it.
             const CPartResult& after = edited.parts[PART_COMMERCIAL];
             EXPECT_EQ(after.table.m_prepay[13], 150000.0);
             EXPECT_GT(after.resultingTerm, 14);
             EXPECT_EQ(model.Plan().commercial.prepayments.at(0).amount, 150000.0);
         }},
        {"a priced plan (LPR -30 BP) lengthened from 120 to 240 months",
         Typed(METHOD_EQUAL_INSTALLMENT, march15, 1000000.0, 120, 4.35),
         {{}, {}, Lpr(-30, false)},
         [](CScenario& p) { p.commercial.fields.termMonths = 240; },
         [priced](const CPlanModel&, const CPlanCalculation& first, const CPlanCalculation& edited) {
             EXPECT_FALSE(first.parts[PART_COMMERCIAL].table.m_rateChangedAt[120]);
             // Months 121 to 240 stay priced, not at the base rate of 4.35 %.
             const CPlanTable& after = edited.parts[PART_COMMERCIAL].table;
             for (int k = 120; k < 240; ++k)
                 ASSERT_TRUE(after.m_rateChangedAt[k] && after.m_rate[k] == priced) << "slot " << k;
             EXPECT_EQ(edited.parts[PART_COMMERCIAL].inputs.annualRate, 4.35);
         }},
        {"a plan with a priced base rate lengthened",
         Typed(METHOD_EQUAL_PRINCIPAL, {2021, 7, 15}, 800000.0, 120, 0.0),
         {{}, {}, Lpr(-30, true)},
         [](CScenario& p) { p.commercial.fields.termMonths = 360; },
         [priced](const CPlanModel& model, const CPlanCalculation& first, const CPlanCalculation& edited) {
             // The base rate is priced again (the LPR of December 2020, 4.65 %, less 30 BP).
             EXPECT_EQ(first.parts[PART_COMMERCIAL].inputs.annualRate, (465 - 30) / 100.0);
             EXPECT_EQ(edited.parts[PART_COMMERCIAL].inputs.annualRate, (465 - 30) / 100.0);
             EXPECT_EQ(model.Plan().commercial.fields.annualRate, (465 - 30) / 100.0);
             EXPECT_EQ(edited.parts[PART_COMMERCIAL].table.m_rate[359], priced);
         }},
        {"worked-out months do not come back as months typed",
         Typed(METHOD_EQUAL_INSTALLMENT, march15, 100000.0, 24, 4.9),
         {{}, {{{2024, 9, 20}, 20000.0, PREPAY_SHORTEN_TERM, 0, 0}}, {}},
         [](CScenario& p) { p.commercial.fields.loanAmount = 200000.0; },
         [](const CPlanModel& model, const CPlanCalculation& first, const CPlanCalculation& edited) {
             // 2024-09-20 is slot 7: 4 months worked out for the first loan, fewer for a larger one.
             EXPECT_EQ(first.parts[PART_COMMERCIAL].table.m_reduceMonthsAt[7], 4);
             EXPECT_LT(edited.parts[PART_COMMERCIAL].table.m_reduceMonthsAt[7], 4);
             EXPECT_EQ(model.Plan().commercial.prepayments.at(0).reduceMonths, 0);
             EXPECT_NE(WriteScenario(model.Plan()).find(R"("handling": 0, "months": 0, "auto": false)"),
                       std::string::npos);
         }},
        {"the method changed after bookings",
         Typed(METHOD_EQUAL_PRINCIPAL, march15, 300000.0, 180, 5.0),
         {{{{2026, 2, 1}, 3.9}}, {{{2025, 3, 15}, 30000.0, PREPAY_SHORTEN_TERM, 0, 1}}, {}},
         [](CScenario& p) { p.method = METHOD_EQUAL_INSTALLMENT; },
         [](const CPlanModel&, const CPlanCalculation&, const CPlanCalculation& edited) {
             EXPECT_EQ(edited.parts[PART_COMMERCIAL].inputs.method, METHOD_EQUAL_INSTALLMENT);
         }},
    };
}

class PlanModelEditedForm : public testing::TestWithParam<CEditedForm> {};

TEST_P(PlanModelEditedForm, GivesThePlanOfAFormEnteredWithTheNewValues)
{
    const CEditedForm& c = GetParam();
    CPlanModel model;
    model.SetPlan(c.typed);
    Submit(model, PART_COMMERCIAL, c.submits);
    const CPlanCalculation first = Calculated(model);

    CScenario edited = c.typed;
    c.edit(edited);
    model.SetFields(PART_COMMERCIAL, edited.commercial.fields);
    model.SetShared(edited.method, edited.firstPayDate);
    const CPlanCalculation after = Calculated(model);

    // A fresh model with the new values and the same submits.
    CPlanModel fresh;
    fresh.SetPlan(edited);
    Submit(fresh, PART_COMMERCIAL, c.submits);
    ExpectSameCalculation(after, Calculated(fresh));

    // The table booked by hand with the new values.
    EXPECT_EQ(TableDifference(after.parts[PART_COMMERCIAL].table,
                              HandCalculated(edited, edited.commercial.fields, c.submits)),
              "");
    c.shows(model, first, after);
}

INSTANTIATE_TEST_SUITE_P(PlanModel, PlanModelEditedForm, testing::ValuesIn(EditedForms()),
                         [](const testing::TestParamInfo<CEditedForm>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(PlanModelMovedDate, ABookingTheFirstDateLeavesBehindCountsAgainWhenTheDateComesBack)
{
    CPlanModel model;
    const CScenario typed = Typed(METHOD_EQUAL_INSTALLMENT, {2024, 3, 15}, 200000.0, 60, 4.2);
    model.SetPlan(typed);
    ASSERT_EQ(model.SubmitPrepayment(PART_COMMERCIAL, {{2024, 6, 1}, 10000.0, PREPAY_LOWER_PAYMENT, 0, 0}), 3);
    const CPlanCalculation first = Calculated(model);

    // From 2024-07-15 the prepayment lies before the first payment: not booked, but still submitted.
    model.SetShared(typed.method, {2024, 7, 15});
    const CPlanCalculation moved = Calculated(model);
    for (int k = 0; k < PLAN_SLOTS; ++k)
        ASSERT_EQ(moved.parts[PART_COMMERCIAL].table.m_prepay[k], 0.0) << "slot " << k;
    EXPECT_EQ(model.Plan().commercial.prepayments.size(), 1u);

    model.SetShared(typed.method, typed.firstPayDate);
    ExpectSameCalculation(Calculated(model), first);
}

// =============================================================================================
// Bookings
// =============================================================================================

TEST(PlanModelBookings, ASubmitToTheSlotOfAnEarlierOneReplacesIt)
{
    CPlanModel model;
    model.SetPlan(Typed(METHOD_EQUAL_INSTALLMENT, {2024, 3, 15}, 200000.0, 60, 4.2));
    // 2024-05-01 and 2024-05-14 are both slot 2 (before the 15th); 2024-05-15 is slot 3.
    EXPECT_EQ(model.SubmitPrepayment(PART_COMMERCIAL, {{2024, 5, 1}, 1000.0, PREPAY_LOWER_PAYMENT, 0, 0}), 2);
    EXPECT_EQ(model.SubmitPrepayment(PART_COMMERCIAL, {{2024, 5, 15}, 3000.0, PREPAY_SHORTEN_TERM, 2, 0}), 3);
    EXPECT_EQ(model.SubmitPrepayment(PART_COMMERCIAL, {{2024, 5, 14}, 2000.0, PREPAY_SHORTEN_TERM, 0, 1}), 2);
    EXPECT_EQ(model.Part(PART_COMMERCIAL).prepayments,
              (std::vector<CPrepaymentBooking>{{{2024, 5, 15}, 3000.0, PREPAY_SHORTEN_TERM, 2, 0},
                                               {{2024, 5, 14}, 2000.0, PREPAY_SHORTEN_TERM, 0, 1}}));
    ASSERT_NE(model.PrepaymentAtSlot(PART_COMMERCIAL, 2), nullptr);
    EXPECT_EQ(model.PrepaymentAtSlot(PART_COMMERCIAL, 2)->amount, 2000.0);
    EXPECT_EQ(model.PrepaymentAtSlot(PART_COMMERCIAL, 4), nullptr);

    EXPECT_EQ(model.SubmitRateChange(PART_COMMERCIAL, {{2024, 5, 1}, 3.0}), 2);
    EXPECT_EQ(model.SubmitRateChange(PART_COMMERCIAL, {{2024, 8, 20}, 2.5}), 6);
    EXPECT_EQ(model.SubmitRateChange(PART_COMMERCIAL, {{2024, 4, 30}, 3.5}), 2);
    EXPECT_EQ(model.Part(PART_COMMERCIAL).rateChanges,
              (std::vector<CRateBooking>{{{2024, 8, 20}, 2.5}, {{2024, 4, 30}, 3.5}}));
    // A prepayment and a rate change of the same slot are of different kinds: both stay.
    EXPECT_EQ(model.Part(PART_COMMERCIAL).prepayments.size(), 2u);

    // The table they make, as the three submits would have booked it: the later prepayment of slot
    // 2, and the later change of slot 2, submitted last, from slot 2 to the end of the term over
    // the change of slot 6.
    const CPlanTable booked = model.BookedTable(PART_COMMERCIAL, BuiltInRateTables());
    EXPECT_EQ(booked.m_prepay[2], 2000.0);
    EXPECT_EQ(booked.m_autoAdjustAt[2], 1);
    EXPECT_EQ(booked.m_prepay[3], 3000.0);
    EXPECT_EQ(booked.m_rate[2], 3.5);
    EXPECT_EQ(booked.m_rate[59], 3.5);
    EXPECT_FALSE(booked.m_rateChangedAt[60]);
}

TEST(PlanModelBookings, ASlotOutsideTheTableIsNotKept)
{
    const CLocalDate first{2024, 1, 31};
    struct CCase {
        const char* name;
        CLocalDate date;
        int slot;
        bool prepaymentKept;
        bool rateChangeKept;
    };
    const std::vector<CCase> cases = {
        {"the day before the first payment", {2024, 1, 30}, 0, false, false},
        {"years before", {1999, 12, 31}, -288, false, false},
        {"the first payment's day", {2024, 1, 31}, 1, true, true},
        {"payment 359's day", PaymentDate(first, 359), 359, true, true},
        {"payment 360's day", PaymentDate(first, 360), 360, true, false},
        {"the day after payment 360", PaymentDate(first, 361), 361, false, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlanModel model;
        model.SetPlan(Typed(METHOD_EQUAL_PRINCIPAL, first, 100.0, 360, 6.0));
        int heard = 0;
        model.Subscribe([&heard](CPlanModel::EChange) { ++heard; });
        EXPECT_EQ(model.SubmitPrepayment(PART_COMMERCIAL, {c.date, 5.0, PREPAY_LOWER_PAYMENT, 0, 0}), c.slot);
        EXPECT_EQ(model.SubmitRateChange(PART_COMMERCIAL, {c.date, 3.0}), c.slot);
        EXPECT_EQ(model.Part(PART_COMMERCIAL).prepayments.size(), c.prepaymentKept ? 1u : 0u);
        EXPECT_EQ(model.Part(PART_COMMERCIAL).rateChanges.size(), c.rateChangeKept ? 1u : 0u);
        // Only what is kept is heard of.
        EXPECT_EQ(heard, int(c.prepaymentKept) + int(c.rateChangeKept));
        EXPECT_EQ(model.HasBookings(), c.prepaymentKept || c.rateChangeKept);
    }
}

TEST(PlanModelBookings, ClearForgetsThePartsBookingsAndRuleOnly)
{
    CPlanModel model;
    CScenario plan = Typed(METHOD_EQUAL_INSTALLMENT, {2024, 3, 15}, 200000.0, 60, 4.2);
    plan.combined = true;
    plan.fund.fields = plan.commercial.fields;
    model.SetPlan(plan);
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        model.SubmitPrepayment(part, {{2024, 6, 1}, 10000.0, PREPAY_LOWER_PAYMENT, 0, 0});
        model.SubmitRateChange(part, {{2025, 1, 1}, 3.0});
        model.SetPricing(part, Lpr(-30, false));
    }
    std::vector<CPlanModel::EChange> heard;
    model.Subscribe([&heard](CPlanModel::EChange change) { heard.push_back(change); });
    model.ClearPart(PART_COMMERCIAL);
    EXPECT_EQ(heard, (std::vector<CPlanModel::EChange>{CPlanModel::EChange::Bookings}));

    const CScenarioPart& commercial = model.Part(PART_COMMERCIAL);
    EXPECT_TRUE(commercial.prepayments.empty());
    EXPECT_TRUE(commercial.rateChanges.empty());
    EXPECT_EQ(commercial.pricing.kind, EPricingKind::None);
    EXPECT_EQ(commercial.fields.loanAmount, 200000.0);
    EXPECT_EQ(model.Part(PART_FUND).prepayments.size(), 1u);
    EXPECT_EQ(model.Part(PART_FUND).pricing.kind, EPricingKind::Lpr);
    EXPECT_TRUE(model.HasBookings());

    // The cleared part calculates as the form without bookings.
    CPlanModel fresh;
    CScenario typed = plan;
    typed.combined = false;
    fresh.SetPlan(typed);
    const CPlanCalculation& cleared = Calculated(model);
    EXPECT_EQ(TableDifference(cleared.parts[PART_COMMERCIAL].table, Calculated(fresh).parts[PART_COMMERCIAL].table), "");

    model.ClearPart(PART_FUND);
    EXPECT_FALSE(model.HasBookings());
}

TEST(PlanModelBookings, TheFundPartsBookingsCountOnlyInACombinedPlan)
{
    CPlanModel model;
    model.SetPlan(Typed(METHOD_EQUAL_INSTALLMENT, {2024, 3, 15}, 200000.0, 60, 4.2));
    model.SubmitPrepayment(PART_FUND, {{2024, 6, 1}, 10000.0, PREPAY_LOWER_PAYMENT, 0, 0});
    EXPECT_FALSE(model.HasBookings());
    model.SetCombined(true);
    EXPECT_TRUE(model.HasBookings());
}

/// A calculated plan, the edit that makes its next 计算 refuse, and the refusal.
struct CRefusedEdit {
    const char* name;
    std::function<void(CPlanModel&)> edit;
    int part;
    EPlanField field;
    std::string message;
};

TEST(PlanModelRefusal, LeavesTheCalculationAndThePlanUntouched)
{
    const auto withFields = [](int part, std::function<void(CPartFields&)> change) {
        return [part, change](CPlanModel& model) {
            CPartFields fields = model.Part(part).fields;
            change(fields);
            model.SetFields(part, fields);
        };
    };
    const std::vector<CRefusedEdit> cases = {
        {"loan 0", withFields(PART_COMMERCIAL, [](CPartFields& f) { f.loanAmount = 0.0; }), PART_COMMERCIAL,
         EPlanField::LoanAmount, "贷款额必须大于0"},
        {"term 361", withFields(PART_COMMERCIAL, [](CPartFields& f) { f.termMonths = 361; }), PART_COMMERCIAL,
         EPlanField::TermMonths, "还款期不能超过360个月"},
        {"term 0", withFields(PART_COMMERCIAL, [](CPartFields& f) { f.termMonths = 0; }), PART_COMMERCIAL,
         EPlanField::TermMonths, "还款期至少为1个月"},
        {"a negative rate", withFields(PART_COMMERCIAL, [](CPartFields& f) { f.annualRate = -0.5; }),
         PART_COMMERCIAL, EPlanField::AnnualRate, "贷款利率不能为负数"},
        {"a loan of 1e308", withFields(PART_COMMERCIAL, [](CPartFields& f) { f.loanAmount = 1e308; }),
         PART_COMMERCIAL, EPlanField::LoanAmount, PLAN_TOO_LARGE_TEXT},
        {"the 公积金 part's loan of 1e308", withFields(PART_FUND, [](CPartFields& f) { f.loanAmount = 1e308; }),
         PART_FUND, EPlanField::LoanAmount, PLAN_TOO_LARGE_TEXT},
        {"the 公积金 part's term 361", withFields(PART_FUND, [](CPartFields& f) { f.termMonths = 361; }), PART_FUND,
         EPlanField::TermMonths, "还款期不能超过360个月"},
    };
    for (const CRefusedEdit& c : cases) {
        SCOPED_TRACE(c.name);
        CPlanModel model;
        CScenario plan = Typed(METHOD_EQUAL_INSTALLMENT, {2024, 3, 15}, 200000.0, 60, 4.2);
        plan.combined = true;
        plan.fund.fields = plan.commercial.fields;
        plan.fund.fields.loanAmount = 50000.0;
        model.SetPlan(plan);
        model.SubmitPrepayment(PART_COMMERCIAL, {{2024, 6, 1}, 10000.0, PREPAY_LOWER_PAYMENT, 0, 0});
        const CPlanCalculation before = Calculated(model);
        c.edit(model);
        const std::string edited = WriteScenario(model.Plan());

        std::vector<CPlanModel::EChange> heard;
        model.Subscribe([&heard](CPlanModel::EChange change) { heard.push_back(change); });
        const auto refusal = model.Calculate(BuiltInRateTables());
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->part, c.part);
        EXPECT_EQ(refusal->field, c.field);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(model.IsCalculated());
        ExpectSameCalculation(model.Calculation(), before);
        EXPECT_EQ(WriteScenario(model.Plan()), edited);
    }
}

TEST(PlanModelRefusal, APricingWithoutATableValueIsRefusedAtTheFirstPaymentDate)
{
    CPlanModel model;
    model.SetPlan(Typed(METHOD_EQUAL_INSTALLMENT, {2019, 3, 15}, 200000.0, 60, 0.0));
    model.SetPricing(PART_COMMERCIAL, Lpr(-30, true));
    const auto refusal = model.Calculate(BuiltInRateTables());
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->field, EPlanField::FirstPayDate);
    EXPECT_NE(refusal->message.find(PRICING_NO_LPR), std::string::npos) << refusal->message;
    EXPECT_FALSE(model.IsCalculated());
    EXPECT_EQ(model.Plan().commercial.fields.annualRate, 0.0);
}

TEST(PlanModelListeners, HearWhatChanged)
{
    using E = CPlanModel::EChange;
    CPlanModel model;
    std::vector<E> first;
    std::vector<E> second;
    model.Subscribe([&first](E change) { first.push_back(change); });
    model.Subscribe([&second](E change) { second.push_back(change); });

    model.SetPlan(Typed(METHOD_EQUAL_INSTALLMENT, {2024, 3, 15}, 200000.0, 60, 4.2));
    // What the form reads into the model is the form's own: nobody is told.
    model.SetFields(PART_COMMERCIAL, model.Part(PART_COMMERCIAL).fields);
    model.SetShared(METHOD_EQUAL_PRINCIPAL, {2024, 3, 15});
    model.SubmitPrepayment(PART_COMMERCIAL, {{2024, 6, 1}, 10000.0, PREPAY_LOWER_PAYMENT, 0, 0});
    model.SubmitRateChange(PART_COMMERCIAL, {{2025, 1, 1}, 3.0});
    model.SetPricing(PART_COMMERCIAL, Lpr(-30, false));
    model.SetBaseRate(PART_COMMERCIAL, 3.9);
    ASSERT_FALSE(model.Calculate(BuiltInRateTables()).has_value());
    model.ClearPart(PART_COMMERCIAL);
    model.SetPlan(NewPlan(CTime::FromLocal(2025, 1, 2)));

    const std::vector<E> expected = {E::Replaced, E::Bookings, E::Bookings, E::Bookings, E::Fields,
                                     E::Calculated, E::Bookings, E::Replaced};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
    // A new plan forgets the calculation.
    EXPECT_FALSE(model.IsCalculated());
    EXPECT_EQ(model.Plan().firstPayDate, (CLocalDate{2025, 1, 2}));
    EXPECT_FALSE(model.HasBookings());
}

// =============================================================================================
// Save → open
// =============================================================================================

struct CSavedPlan {
    const char* name;
    CScenario typed;
    CSubmits commercial;
    CSubmits fund;
};

void PrintTo(const CSavedPlan& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<CSavedPlan> SavedPlans()
{
    const auto combined = [](CScenario plan, double loan, int term, double rate) {
        plan.combined = true;
        plan.fund.fields = plan.commercial.fields;
        plan.fund.fields.loanAmount = loan;
        plan.fund.fields.termMonths = term;
        plan.fund.fields.annualRate = rate;
        return plan;
    };
    CPricingRule changes = Lpr(60, true);
    changes.spreadChanges = {{{2023, 9, 25}, -30}, {{2024, 10, 31}, -40}};
    CPricingRule halfYear = Lpr(-20, false);
    halfYear.repricingMonth = 7;
    halfYear.repricingCycleMonths = 6;
    CPricingRule quarter = Lpr(15, true);
    quarter.repricingMonth = 2;
    quarter.repricingDay = 29;
    quarter.repricingCycleMonths = 3;
    CPricingRule fund;
    fund.kind = EPricingKind::Fund;
    CPricingRule fundBase = fund;
    fundBase.priceBaseRate = true;
    CScenario daily = Typed(METHOD_EQUAL_INSTALLMENT, {2025, 2, 15}, 800000.0, 360, 3.25);
    daily.interest = {EInterestMethod::Daily, true, {2025, 1, 10}};
    return {
        {"LPR -30 BP with a base rate typed", Typed(METHOD_EQUAL_INSTALLMENT, {2021, 7, 15}, 1000000.0, 360, 4.65),
         {{}, {}, Lpr(-30, false)}, {}},
        {"LPR with changes of 加点 and a priced base rate",
         Typed(METHOD_EQUAL_PRINCIPAL, {2021, 7, 15}, 1000000.0, 300, 0.0),
         {{{{2030, 1, 1}, 2.9}}, {{{2024, 5, 3}, 100000.0, PREPAY_SHORTEN_TERM, 0, 1}}, changes}, {}},
        {"LPR repriced every 6 months", Typed(METHOD_EQUAL_INSTALLMENT, {2020, 11, 30}, 600000.0, 240, 4.9),
         {{}, {{{2023, 2, 28}, 50000.0, PREPAY_LOWER_PAYMENT, 0, 0}}, halfYear}, {}},
        {"LPR repriced every 3 months from 02-29", Typed(METHOD_EQUAL_INSTALLMENT, {2020, 3, 31}, 450000.0, 180, 0.0),
         {{}, {}, quarter}, {}},
        {"公积金 pricing of a single loan", Typed(METHOD_EQUAL_PRINCIPAL, {2022, 3, 20}, 500000.0, 60, 0.0),
         {{}, {}, fundBase}, {}},
        {"组合贷款 priced by LPR and the 公积金 table",
         combined(Typed(METHOD_EQUAL_INSTALLMENT, {2021, 7, 15}, 1000000.0, 360, 0.0), 300000.0, 240, 3.25),
         {{}, {{{2023, 1, 1}, 100000.0, PREPAY_SHORTEN_TERM, 12, 0}}, Lpr(-30, true)},
         {{}, {{{2024, 6, 20}, 5000.0, PREPAY_LOWER_PAYMENT, 0, 0}}, fund}},
        {"组合贷款 with bookings in both parts",
         combined(Typed(METHOD_EQUAL_PRINCIPAL, {2024, 3, 15}, 100000.0, 24, 4.9), 50000.0, 36, 3.1),
         {{{{2025, 1, 1}, 3.6}}, {{{2024, 9, 20}, 20000.0, PREPAY_SHORTEN_TERM, 0, 0}}, {}},
         {{{{2025, 1, 1}, 2.85}}, {{{2024, 6, 20}, 5000.0, PREPAY_LOWER_PAYMENT, 0, 0}, {{2025, 6, 20}, 1e6, PREPAY_SHORTEN_TERM, -3, 0}}, {}}},
        {"按日计息 with a 放款日 set by hand", daily, {{}, {{{2026, 1, 10}, 60000.0, PREPAY_SHORTEN_TERM, 0, 1}}, {}}, {}},
    };
}

class PlanModelSaveOpen : public testing::TestWithParam<CSavedPlan> {};

TEST_P(PlanModelSaveOpen, TheOpenedPlanCalculatesTheSamePlan)
{
    const CSavedPlan& c = GetParam();
    CPlanModel model;
    model.SetPlan(c.typed);
    Submit(model, PART_COMMERCIAL, c.commercial);
    Submit(model, PART_FUND, c.fund);
    const std::string beforeCalculate = WriteScenario(model.Plan());
    const CPlanCalculation calculated = Calculated(model);
    const std::string saved = WriteScenario(model.Plan());

    for (const std::string& text : {saved, beforeCalculate}) {
        CScenario read;
        std::string fault;
        ASSERT_TRUE(ReadScenario(text, read, fault)) << fault;
        CPlanModel opened;
        opened.SetPlan(read);
        ExpectSameCalculation(Calculated(opened), calculated);
        // Calculated again, it saves what was saved.
        EXPECT_EQ(WriteScenario(opened.Plan()), saved);
    }
}

INSTANTIATE_TEST_SUITE_P(PlanModel, PlanModelSaveOpen, testing::ValuesIn(SavedPlans()),
                         [](const testing::TestParamInfo<CSavedPlan>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name + "_" + std::to_string(info.index);
                         });

// =============================================================================================
// Properties of generated plans
// =============================================================================================

/// Deterministic choices: mt19937_64's sequence is fixed by the standard, and the choices are
/// taken from its raw output so that no library distribution enters.
class CChooser {
public:
    explicit CChooser(std::uint64_t seed) : m_random(seed) {}
    int Below(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }
    double Cents(std::int64_t maxCents)
    {
        return static_cast<double>(static_cast<std::int64_t>(m_random() % static_cast<std::uint64_t>(maxCents + 1))) / 100;
    }
    CLocalDate DayIn(int year, int month)
    {
        const int length = DaysInMonth(year, month);
        // Often one of the last days, where payment days 29 to 31 are cut.
        return {year, month, OneIn(2) ? length - Below(4) : 1 + Below(length)};
    }

private:
    std::mt19937_64 m_random;
};

/// A date in the month `months` after the first payment's month.
CLocalDate MonthsAfter(CChooser& choose, const CLocalDate& first, int months)
{
    const int index = first.year * 12 + (first.month - 1) + months;
    return choose.DayIn(index / 12, index % 12 + 1);
}

CPartFields RandomFields(CChooser& choose, const CLocalDate& first)
{
    CPartFields f;
    f.loanAmount = choose.OneIn(10) ? 1.0 + choose.Below(1000) : 0.01 + choose.Cents(9999999998);
    f.termMonths = choose.OneIn(8) ? 1 + choose.Below(3) : 1 + choose.Below(MAX_PAYMENTS);
    f.annualRate = choose.OneIn(6) ? 0.0 : choose.Cents(1500);
    f.prepayDate = first;
    f.rateChangeDate = first;
    return f;
}

/// Bookings dated from before the first payment to past the term, in the order drawn.
CSubmits RandomSubmits(CChooser& choose, const CLocalDate& first, const CPartFields& fields)
{
    CSubmits s;
    const int bookings = choose.Below(9);
    for (int b = 0; b < bookings; ++b) {
        const int monthsOn = choose.OneIn(6) ? fields.termMonths - 1 : choose.Below(fields.termMonths + 4) - 2;
        const CLocalDate date = MonthsAfter(choose, first, monthsOn);
        if (choose.OneIn(3)) {
            s.rateChanges.push_back({date, choose.OneIn(4) ? 0.0 : choose.Cents(1200)});
            continue;
        }
        CPrepaymentBooking p;
        p.date = date;
        switch (choose.Below(6)) {
        case 0: p.amount = 0.0; break;
        case 1: p.amount = fields.loanAmount * 2; break;  // more than is ever owed
        default: p.amount = choose.Cents(static_cast<std::int64_t>(fields.loanAmount * 40) + 1); break;
        }
        p.mode = p.amount == 0.0 && choose.OneIn(3) ? PREPAY_NONE : (choose.OneIn(2) ? PREPAY_SHORTEN_TERM : PREPAY_LOWER_PAYMENT);
        switch (choose.Below(5)) {
        case 0: break;  // worked out
        case 1: p.autoAdjust = 1; p.reduceMonths = choose.Below(50); break;
        case 2: p.reduceMonths = -1 - choose.Below(MAX_PAYMENTS); break;  // lengthen
        default: p.reduceMonths = 1 + choose.Below(MAX_PAYMENTS); break;
        }
        s.prepayments.push_back(p);
    }
    // Pricing only where the tables have values: first payments from 2020 on.
    if (first.year >= 2020 && choose.OneIn(4)) {
        s.rule = Lpr(choose.Below(201) - 100, choose.OneIn(2));
        s.rule.repricingCycleMonths = std::vector<int>{12, 6, 3}[choose.Below(3)];
        s.rule.repricingMonth = 1 + choose.Below(12);
        s.rule.repricingDay = 1 + choose.Below(DaysInMonth(2000, s.rule.repricingMonth));
        if (choose.OneIn(3))
            s.rule.spreadChanges = {{MonthsAfter(choose, first, choose.Below(60)), choose.Below(101) - 50}};
        if (choose.OneIn(3))
            s.rule.kind = EPricingKind::Fund;
    }
    return s;
}

/// What every calculated part keeps: one row per payment, the loan repaid to below a fen's
/// rounding, nothing negative, the summary read off the last row.
void ExpectPlanProperties(const CPartResult& part, const CLocalDate& first, double loan)
{
    const CPlanTable& t = part.table;
    const int rows = part.resultingTerm;
    ASSERT_GE(rows, 1);
    ASSERT_LE(rows, MAX_PAYMENTS);
    EXPECT_EQ(t.ResultingTerm(), rows);
    EXPECT_EQ(t.ScheduleRowCount(), rows);
    EXPECT_EQ(part.summary.totals.payments, rows);
    if (rows < MAX_PAYMENTS) {
        EXPECT_EQ(t.m_payment[rows], 0.0) << "a payment past the plan";
    }
    const int last = rows - 1;
    // The arithmetic may leave a residue of the rounding (a last 等额本息 principal a few ulps off
    // the balance); it never reaches half a fen.
    EXPECT_LT(std::fabs(t.m_remaining[last]), 0.005) << "still owed " << Text(t.m_remaining[last]);
    EXPECT_LT(std::fabs(t.m_paidPrincipal[last] - loan), 0.005) << "principal repaid " << Text(t.m_paidPrincipal[last]);
    for (int k = 0; k < rows; ++k) {
        for (const double amount : {t.m_payment[k], t.m_principal[k], t.m_interest[k], t.m_prepay[k]})
            ASSERT_GE(amount, 0.0) << "row " << k + 1;
        ASSERT_GT(t.m_remaining[k], -0.005) << "row " << k + 1;
    }
    const CPlanSummary& s = part.summary;
    EXPECT_EQ(s.totals.totalPrincipal, t.m_paidPrincipal[last]);
    EXPECT_EQ(s.totals.totalInterest, t.m_paidInterest[last]);
    EXPECT_EQ(s.totals.totalPaid, t.m_paidTotal[last]);
    EXPECT_EQ(s.paymentFirst, t.m_payment[0]);
    EXPECT_EQ(s.paymentLast, t.m_payment[last]);
    EXPECT_EQ(part.lastPayDate, ComputeLastPayDate(first, rows));
    EXPECT_EQ(s.lastPayDate, part.lastPayDate);
}

TEST(PlanModelProperties, AnInstallmentPlanAtATinyRateRepaysItsLoan)
{
    // Rates the form takes ("0.000001"): 1 + r / 1200 keeps only a few digits of r, so the annuity's
    // principal parts miss; the last payment must still repay what is owed, to below half a fen.
    struct CCase {
        const char* name;
        double loan;
        int term;
        double rate;
    };
    const std::vector<CCase> cases = {
        {"0.000001 % over 12 months", 1000000.0, 12, 1e-6},
        {"0.00000001 % over 12 months", 1000000.0, 12, 1e-8},
        {"0.00000001 % over 360 months", 1000000.0, 360, 1e-8},
        {"1e-11 % over 12 months", 1000000.0, 12, 1e-11},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPlanModel model;
        model.SetPlan(Typed(METHOD_EQUAL_INSTALLMENT, {2024, 3, 15}, c.loan, c.term, c.rate));
        const CPartResult& part = Calculated(model).parts[PART_COMMERCIAL];
        ASSERT_EQ(part.resultingTerm, c.term);
        EXPECT_LT(std::fabs(part.table.m_remaining[c.term - 1]), 0.005)
            << "the last row owes " << Text(part.table.m_remaining[c.term - 1]);
    }
}

TEST(PlanModelProperties, HoldForGeneratedPlansAndSurviveSaveAndOpen)
{
    CChooser choose(0x5EED'2131);
    int negativeResidues = 0;
    for (int index = 0; index < 400; ++index) {
        SCOPED_TRACE("generated plan " + std::to_string(index));
        const int year = 2000 + choose.Below(40);
        const int month = 1 + choose.Below(12);
        CScenario plan;
        plan.method = choose.OneIn(2) ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
        plan.firstPayDate = choose.DayIn(year, month);
        plan.combined = choose.OneIn(3);
        plan.commercial.fields = RandomFields(choose, plan.firstPayDate);
        plan.fund.fields = RandomFields(choose, plan.firstPayDate);
        const CSubmits commercial = RandomSubmits(choose, plan.firstPayDate, plan.commercial.fields);
        const CSubmits fund = RandomSubmits(choose, plan.firstPayDate, plan.fund.fields);

        CPlanModel model;
        model.SetPlan(plan);
        Submit(model, PART_COMMERCIAL, commercial);
        Submit(model, PART_FUND, fund);
        const CPlanCalculation calculated = Calculated(model);
        if (HasFailure())
            return;

        for (int part : {PART_COMMERCIAL, PART_FUND}) {
            if (part == PART_FUND && !plan.combined)
                break;
            SCOPED_TRACE(part == PART_FUND ? "公积金 part" : "commercial part");
            const CPartFields& fields = part == PART_FUND ? plan.fund.fields : plan.commercial.fields;
            const CPartResult& result = calculated.parts[part];
            ExpectPlanProperties(result, plan.firstPayDate, fields.loanAmount);
            negativeResidues += result.table.m_remaining[result.resultingTerm - 1] < 0;
            // Each booked as the submit steps book it on a fresh table.
            CPartFields priced = fields;
            priced.annualRate = result.inputs.annualRate;
            EXPECT_EQ(TableDifference(result.table,
                                      HandCalculated(plan, priced, part == PART_FUND ? fund : commercial)),
                      "");
        }
        if (plan.combined) {
            const CCombinedPlan& c = calculated.combinedPlan;
            const int rows = std::max(calculated.parts[PART_COMMERCIAL].resultingTerm,
                                      calculated.parts[PART_FUND].resultingTerm);
            ASSERT_EQ(static_cast<int>(c.rows.size()), rows);
            EXPECT_EQ(c.summary.payments, rows);
            EXPECT_LT(std::fabs(c.rows.back().remaining), 0.01);
            EXPECT_EQ(c.summary.totalPaid, calculated.parts[PART_COMMERCIAL].summary.totals.totalPaid +
                                               calculated.parts[PART_FUND].summary.totals.totalPaid);
        }

        // Saved and opened: the same plan, bit for bit.
        CScenario read;
        std::string fault;
        ASSERT_TRUE(ReadScenario(WriteScenario(model.Plan()), read, fault)) << fault;
        CPlanModel opened;
        opened.SetPlan(read);
        ExpectSameCalculation(Calculated(opened), calculated);

        // An edited form (term, loan, first payment date) calculates as a fresh form with the new
        // values and the bookings kept submitted again in their order, and as the table booked by
        // hand with them.
        CScenario edited = model.Plan();
        edited.commercial.fields.termMonths = 1 + choose.Below(MAX_PAYMENTS);
        edited.commercial.fields.loanAmount = 0.01 + choose.Cents(999999998);
        edited.firstPayDate = MonthsAfter(choose, plan.firstPayDate, choose.Below(25) - 12);
        model.SetFields(PART_COMMERCIAL, edited.commercial.fields);
        model.SetShared(edited.method, edited.firstPayDate);
        const CSubmits kept{model.Plan().commercial.rateChanges, model.Plan().commercial.prepayments,
                            model.Plan().commercial.pricing};
        const CSubmits fundKept{model.Plan().fund.rateChanges, model.Plan().fund.prepayments, model.Plan().fund.pricing};
        CScenario typed = edited;
        for (CScenarioPart* p : {&typed.commercial, &typed.fund}) {
            p->prepayments.clear();
            p->rateChanges.clear();
            p->pricing = CPricingRule();
        }
        CPlanModel fresh;
        fresh.SetPlan(typed);
        Submit(fresh, PART_COMMERCIAL, kept);
        Submit(fresh, PART_FUND, fundKept);
        const auto refusal = model.Calculate(BuiltInRateTables());
        const auto freshRefusal = fresh.Calculate(BuiltInRateTables());
        ASSERT_EQ(refusal.has_value(), freshRefusal.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->message, freshRefusal->message);
        } else {
            ExpectSameCalculation(model.Calculation(), fresh.Calculation());
            const CPartResult& result = model.Calculation().parts[PART_COMMERCIAL];
            CPartFields priced = edited.commercial.fields;
            priced.annualRate = result.inputs.annualRate;
            EXPECT_EQ(TableDifference(result.table, HandCalculated(edited, priced, kept)), "");
        }
        if (HasFailure())
            return;  // one plan's faults are enough to read
    }
    // The residue below 0 is what "-0.00" was made of; the arithmetic keeps it.
    RecordProperty("negative_residues", negativeResidues);
}

}  // namespace
