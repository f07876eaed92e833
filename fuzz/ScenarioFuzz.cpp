// Fuzz target of the 方案 reader and the plan model. Any text gives a 方案 whose values the form would
// accept, or a refusal that names a fault and changes nothing; a 方案 read is written and read again
// to the same 方案 and the same bytes, and the model calculates it or refuses cleanly. An input that
// starts with byte 0x01 is instead a run of the form's commands on the model (fields, submits,
// pricing, 清空, 组合贷款, 计算). Every calculation that succeeds keeps the plan's properties on every
// part and comes back bit for bit from its saved 方案.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "LoanChecks.h"
#include "PaymentCalendar.h"
#include "PlanModel.h"
#include "PlanTable.h"
#include "Scenario.h"

namespace {

/// The first byte of an input that is a run of commands; no 方案 text starts with it.
constexpr std::uint8_t kCommandsMark = 0x01;

const CRateTables& Tables()
{
    static const CRateTables tables = BuiltInRateTables();
    return tables;
}

bool IsHandling(std::int32_t mode)
{
    return mode == PREPAY_NONE || mode == PREPAY_SHORTEN_TERM || mode == PREPAY_LOWER_PAYMENT;
}

bool IsDate(const CLocalDate& date)
{
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month);
}

// ---- comparing ------------------------------------------------------------------------------

bool SameTable(const CPlanTable& a, const CPlanTable& b)
{
    if (a.ResultingTerm() != b.ResultingTerm())
        return false;
    for (int k = 0; k < PLAN_SLOTS; ++k) {
        for (const auto column : {&CPlanTable::m_prepay, &CPlanTable::m_rate, &CPlanTable::m_payment,
                                  &CPlanTable::m_principal, &CPlanTable::m_interest, &CPlanTable::m_paidPrincipal,
                                  &CPlanTable::m_paidInterest, &CPlanTable::m_paidTotal, &CPlanTable::m_remaining}) {
            if (!SameBits((a.*column)[k], (b.*column)[k]))
                return false;
        }
        if (a.m_prepayModeAt[k] != b.m_prepayModeAt[k] || a.m_reduceMonthsAt[k] != b.m_reduceMonthsAt[k] ||
            a.m_autoAdjustAt[k] != b.m_autoAdjustAt[k] || a.m_rateChangedAt[k] != b.m_rateChangedAt[k])
            return false;
    }
    return true;
}

bool SameTotals(const CPlanTotals& a, const CPlanTotals& b)
{
    return SameBits(a.totalPrincipal, b.totalPrincipal) && SameBits(a.totalInterest, b.totalInterest) &&
           SameBits(a.totalPaid, b.totalPaid) && a.payments == b.payments;
}

bool SameCalculation(const CPlanCalculation& a, const CPlanCalculation& b)
{
    if (a.combined != b.combined)
        return false;
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        if (part == PART_FUND && !a.combined)
            break;
        const CPartResult& p = a.parts[part];
        const CPartResult& q = b.parts[part];
        if (!SameTable(p.table, q.table) || p.resultingTerm != q.resultingTerm || p.lastPayDate != q.lastPayDate ||
            !SameBits(p.inputs.annualRate, q.inputs.annualRate) || p.pricingText != q.pricingText ||
            !SameBits(p.summary.paymentFirst, q.summary.paymentFirst) ||
            !SameBits(p.summary.paymentLast, q.summary.paymentLast) || !SameTotals(p.summary.totals, q.summary.totals) ||
            !SameTotals(p.summary.otherMethod, q.summary.otherMethod) ||
            !SameTotals(p.summary.otherHandling.totals, q.summary.otherHandling.totals))
            return false;
    }
    const auto& r = a.combinedPlan.rows;
    const auto& s = b.combinedPlan.rows;
    if (r.size() != s.size())
        return false;
    for (std::size_t m = 0; m < r.size(); ++m) {
        if (r[m].date != s[m].date || !SameBits(r[m].payment, s[m].payment) || !SameBits(r[m].remaining, s[m].remaining))
            return false;
    }
    return true;
}

bool SameBooking(const CPrepaymentBooking& a, const CPrepaymentBooking& b)
{
    return a.date == b.date && SameBits(a.amount, b.amount) && a.mode == b.mode && a.reduceMonths == b.reduceMonths &&
           a.autoAdjust == b.autoAdjust;
}

bool SamePart(const CScenarioPart& a, const CScenarioPart& b)
{
    const CPartFields& f = a.fields;
    const CPartFields& g = b.fields;
    if (!SameBits(f.loanAmount, g.loanAmount) || f.termMonths != g.termMonths || !SameBits(f.annualRate, g.annualRate) ||
        !SameBits(f.prepayAmount, g.prepayAmount) || f.prepayDate != g.prepayDate || f.prepayMode != g.prepayMode ||
        f.autoAdjust != g.autoAdjust || f.reduceMonths != g.reduceMonths || f.rateChangeDate != g.rateChangeDate ||
        !SameBits(f.newRate, g.newRate))
        return false;
    if (a.prepayments.size() != b.prepayments.size() || a.rateChanges.size() != b.rateChanges.size())
        return false;
    for (std::size_t i = 0; i < a.prepayments.size(); ++i) {
        if (!SameBooking(a.prepayments[i], b.prepayments[i]))
            return false;
    }
    for (std::size_t i = 0; i < a.rateChanges.size(); ++i) {
        if (a.rateChanges[i].date != b.rateChanges[i].date || !SameBits(a.rateChanges[i].rate, b.rateChanges[i].rate))
            return false;
    }
    const CPricingRule& r = a.pricing;
    const CPricingRule& s = b.pricing;
    if (r.kind != s.kind || r.spreadBp != s.spreadBp || r.repricingMonth != s.repricingMonth ||
        r.repricingDay != s.repricingDay || r.repricingCycleMonths != s.repricingCycleMonths ||
        r.priceBaseRate != s.priceBaseRate || r.spreadChanges.size() != s.spreadChanges.size())
        return false;
    for (std::size_t i = 0; i < r.spreadChanges.size(); ++i) {
        if (r.spreadChanges[i].date != s.spreadChanges[i].date || r.spreadChanges[i].spreadBp != s.spreadChanges[i].spreadBp)
            return false;
    }
    return true;
}

bool SameScenario(const CScenario& a, const CScenario& b)
{
    return a.method == b.method && a.firstPayDate == b.firstPayDate && a.combined == b.combined &&
           a.interest == b.interest && SamePart(a.commercial, b.commercial) && SamePart(a.fund, b.fund);
}

// ---- what the reader promises ---------------------------------------------------------------

void CheckReadPart(const CScenarioPart& part)
{
    const CPartFields& f = part.fields;
    FUZZ_CHECK(CheckLoan(f.loanAmount, f.termMonths, f.annualRate) == ELoanRefusal::None);
    FUZZ_CHECK(std::isfinite(f.loanAmount) && std::isfinite(f.annualRate));
    FUZZ_CHECK(std::isfinite(f.prepayAmount) && f.prepayAmount >= 0);
    FUZZ_CHECK(std::isfinite(f.newRate) && f.newRate >= 0);
    FUZZ_CHECK(IsHandling(f.prepayMode));
    FUZZ_CHECK(f.autoAdjust == 0 || f.autoAdjust == 1);
    FUZZ_CHECK(f.reduceMonths >= -MAX_PAYMENTS && f.reduceMonths <= MAX_PAYMENTS);
    FUZZ_CHECK(IsDate(f.prepayDate) && IsDate(f.rateChangeDate));
    for (const CPrepaymentBooking& p : part.prepayments) {
        FUZZ_CHECK(IsDate(p.date));
        FUZZ_CHECK(std::isfinite(p.amount) && p.amount >= 0);
        FUZZ_CHECK(IsHandling(p.mode) && (p.mode != PREPAY_NONE || !(p.amount > 0)));
        FUZZ_CHECK(p.reduceMonths >= -MAX_PAYMENTS && p.reduceMonths <= MAX_PAYMENTS);
        FUZZ_CHECK(p.autoAdjust == 0 || p.autoAdjust == 1);
    }
    for (const CRateBooking& change : part.rateChanges) {
        FUZZ_CHECK(IsDate(change.date));
        FUZZ_CHECK(std::isfinite(change.rate) && change.rate >= 0);
    }
    const CPricingRule& rule = part.pricing;
    FUZZ_CHECK(rule.repricingCycleMonths == 12 || rule.repricingCycleMonths == 6 || rule.repricingCycleMonths == 3);
    FUZZ_CHECK(IsRepricingDay(rule.repricingMonth, rule.repricingDay));
    for (std::size_t i = 1; i < rule.spreadChanges.size(); ++i)
        FUZZ_CHECK(!(rule.spreadChanges[i].date < rule.spreadChanges[i - 1].date));
}

// ---- what every calculation keeps -----------------------------------------------------------

/// One row per payment, the loan repaid to below a fen's rounding of the arithmetic, nothing
/// negative, the summary read off the last row.
void CheckPlanProperties(const CPartResult& part, const CPartFields& fields, const CLocalDate& firstPayDate)
{
    const CPlanTable& t = part.table;
    const int rows = part.resultingTerm;
    FUZZ_CHECK(rows >= 1 && rows <= MAX_PAYMENTS);
    FUZZ_CHECK(t.ResultingTerm() == rows && t.ScheduleRowCount() == rows);
    FUZZ_CHECK(part.summary.totals.payments == rows);
    FUZZ_CHECK(SameBits(part.inputs.loanAmount, fields.loanAmount) && part.inputs.termMonths == fields.termMonths);
    if (rows < MAX_PAYMENTS)
        FUZZ_CHECK(t.m_payment[rows] == 0.0);
    const int last = rows - 1;
    // The residue the arithmetic leaves grows with the loan's size.
    const double owedAtMost = 0.005 + 1e-12 * fields.loanAmount;
    FUZZ_CHECK(std::fabs(t.m_remaining[last]) < owedAtMost);
    FUZZ_CHECK(std::fabs(t.m_paidPrincipal[last] - fields.loanAmount) < owedAtMost);
    for (int k = 0; k < rows; ++k) {
        FUZZ_CHECK(t.m_payment[k] >= 0 && t.m_principal[k] >= 0 && t.m_interest[k] >= 0 && t.m_prepay[k] >= 0);
        FUZZ_CHECK(t.m_remaining[k] > -owedAtMost);
    }
    const CPlanSummary& s = part.summary;
    FUZZ_CHECK(SameBits(s.totals.totalPrincipal, t.m_paidPrincipal[last]));
    FUZZ_CHECK(SameBits(s.totals.totalInterest, t.m_paidInterest[last]));
    FUZZ_CHECK(SameBits(s.totals.totalPaid, t.m_paidTotal[last]));
    FUZZ_CHECK(SameBits(s.paymentFirst, t.m_payment[0]) && SameBits(s.paymentLast, t.m_payment[last]));
    FUZZ_CHECK(part.lastPayDate == ComputeLastPayDate(firstPayDate, rows));
}

/// 计算 on the model: a refusal names a fault and changes no calculation; a success keeps the plan's
/// properties, and the 方案 saved from the model opens to the same bytes and the same calculation.
void CalculateAndCheck(CPlanModel& model)
{
    const bool wasCalculated = model.IsCalculated();
    const auto before = std::make_unique<CPlanCalculation>(model.Calculation());
    if (const auto refusal = model.Calculate(Tables())) {
        FUZZ_CHECK(!refusal->message.empty());
        FUZZ_CHECK(model.IsCalculated() == wasCalculated);
        FUZZ_CHECK(SameCalculation(model.Calculation(), *before));
        return;
    }
    const CScenario& plan = model.Plan();
    const CPlanCalculation& calculated = model.Calculation();
    FUZZ_CHECK(calculated.combined == plan.combined);
    CheckPlanProperties(calculated.parts[PART_COMMERCIAL], plan.commercial.fields, plan.firstPayDate);
    if (plan.combined) {
        CheckPlanProperties(calculated.parts[PART_FUND], plan.fund.fields, plan.firstPayDate);
        const int rows = std::max(calculated.parts[PART_COMMERCIAL].resultingTerm, calculated.parts[PART_FUND].resultingTerm);
        FUZZ_CHECK(static_cast<int>(calculated.combinedPlan.rows.size()) == rows);
    }

    // Saved and opened: the same text, and the same plan bit for bit.
    const std::string text = WriteScenario(plan);
    auto read = std::make_unique<CScenario>();
    std::string fault;
    FUZZ_CHECK(ReadScenario(text, *read, fault));
    FUZZ_CHECK(WriteScenario(*read) == text);
    auto opened = std::make_unique<CPlanModel>();
    opened->SetPlan(*read);
    FUZZ_CHECK(!opened->Calculate(Tables()).has_value());
    FUZZ_CHECK(SameCalculation(opened->Calculation(), calculated));
}

// ---- a 方案 text ------------------------------------------------------------------------------

void ReadText(std::string_view text)
{
    auto scenario = std::make_unique<CScenario>();
    // Marks that a refusal must leave in place.
    scenario->commercial.fields.loanAmount = -1.0;
    scenario->commercial.prepayments.push_back({{2020, 2, 29}, 7.0, PREPAY_LOWER_PAYMENT, 0, 0});
    const auto untouched = std::make_unique<CScenario>(*scenario);
    std::string fault;
    if (!ReadScenario(text, *scenario, fault)) {
        FUZZ_CHECK(!fault.empty());
        FUZZ_CHECK(SameScenario(*scenario, *untouched));
        return;
    }
    FUZZ_CHECK(scenario->method == METHOD_EQUAL_PRINCIPAL || scenario->method == METHOD_EQUAL_INSTALLMENT);
    FUZZ_CHECK(IsDate(scenario->firstPayDate));
    CheckReadPart(scenario->commercial);
    if (scenario->combined)
        CheckReadPart(scenario->fund);
    else
        FUZZ_CHECK(SamePart(scenario->fund, CScenarioPart()));

    const std::string written = WriteScenario(*scenario);
    auto again = std::make_unique<CScenario>();
    FUZZ_CHECK(ReadScenario(written, *again, fault));
    FUZZ_CHECK(SameScenario(*again, *scenario));
    FUZZ_CHECK(WriteScenario(*again) == written);

    auto model = std::make_unique<CPlanModel>();
    model->SetPlan(*scenario);
    CalculateAndCheck(*model);
}

// ---- a run of commands ----------------------------------------------------------------------

/// A date the form's date picker gives: 1900 to 2199.
CLocalDate FormDate(CFuzzBytes& in)
{
    const int low = in.Byte();
    const int high = in.Byte();
    const int year = 1900 + (low | high << 8) % 300;
    const int month = 1 + in.Byte() % 12;
    const int day = 1 + in.Byte() % DaysInMonth(year, month);
    return {year, month, day};
}

/// A booking's date: mostly within the plan's months (from two years before the first payment to
/// past the longest term), else any date the form gives.
CLocalDate BookingDate(CFuzzBytes& in, const CLocalDate& firstPayDate)
{
    const std::uint8_t choice = in.Byte();
    if (choice % 8 == 0)
        return FormDate(in);
    const int index = firstPayDate.year * 12 + (firstPayDate.month - 1) + (in.Byte() | (choice & 1) << 8) - 24;
    const int year = index / 12;
    const int month = index % 12 + 1;
    const int length = DaysInMonth(year, month);
    // Often the payment day itself, or one of the month's last days.
    switch (in.Byte() % 4) {
    case 0:
        return {year, month, firstPayDate.day < length ? firstPayDate.day : length};
    case 1:
        return {year, month, length};
    default:
        return {year, month, 1 + in.Byte() % length};
    }
}

/// A finite number, as the form's number exchange gives: anything else is refused before it.
bool FiniteNumber(CFuzzBytes& in, double& value)
{
    value = in.Double();
    return std::isfinite(value);
}

CPartFields Fields(CFuzzBytes& in, const CLocalDate& firstPayDate)
{
    CPartFields f;
    double value = 0.0;
    f.loanAmount = FiniteNumber(in, value) ? value : 100000.0;
    f.termMonths = in.Int32();
    f.annualRate = FiniteNumber(in, value) ? value : 4.9;
    f.prepayDate = in.Byte() & 1 ? BookingDate(in, firstPayDate) : firstPayDate;
    f.rateChangeDate = in.Byte() & 1 ? BookingDate(in, firstPayDate) : firstPayDate;
    f.prepayMode = in.Byte() % 3 - 1;
    f.autoAdjust = in.Byte() & 1;
    f.reduceMonths = in.Int32() % (MAX_PAYMENTS + 1);
    f.prepayAmount = FiniteNumber(in, value) && value >= 0 ? value : 0.0;
    f.newRate = FiniteNumber(in, value) && value >= 0 ? value : 0.0;
    return f;
}

/// A rule as the pricing dialogs make one: a spread within ±10000 BP, a repricing day the calendar
/// has, a cycle of 12, 6 or 3 months, changes of 加点 in date order.
CPricingRule Rule(CFuzzBytes& in, const CLocalDate& firstPayDate)
{
    CPricingRule rule;
    rule.kind = static_cast<EPricingKind>(in.Byte() % 3);
    rule.spreadBp = in.Int32() % 10001;
    rule.repricingMonth = 1 + in.Byte() % 12;
    rule.repricingDay = 1 + in.Byte() % DaysInMonth(2000, rule.repricingMonth);
    static constexpr int kCycles[] = {12, 6, 3};
    rule.repricingCycleMonths = kCycles[in.Byte() % 3];
    for (int i = in.Byte() % 4; i > 0; --i) {
        CSpreadChange change{BookingDate(in, firstPayDate), in.Int32() % 10001};
        if (!rule.spreadChanges.empty() && change.date < rule.spreadChanges.back().date)
            change.date = rule.spreadChanges.back().date;
        rule.spreadChanges.push_back(change);
    }
    rule.priceBaseRate = in.Byte() & 1;
    return rule;
}

void Submit(CPlanModel& model, int part, const CPrepaymentBooking& booking)
{
    const std::size_t before = model.Part(part).prepayments.size();
    const int slot = model.SubmitPrepayment(part, booking);
    FUZZ_CHECK(slot == SlotOfDate(booking.date, model.Plan().firstPayDate));
    if (!CPlanTable::IsBookableSlot(slot)) {
        FUZZ_CHECK(model.Part(part).prepayments.size() == before);
        return;
    }
    // Kept, last, and the only one of its slot.
    const CPrepaymentBooking* kept = model.PrepaymentAtSlot(part, slot);
    FUZZ_CHECK(kept != nullptr && SameBooking(*kept, booking));
    FUZZ_CHECK(SameBooking(model.Part(part).prepayments.back(), booking));
    int ofSlot = 0;
    for (const CPrepaymentBooking& p : model.Part(part).prepayments)
        ofSlot += SlotOfDate(p.date, model.Plan().firstPayDate) == slot;
    FUZZ_CHECK(ofSlot == 1);
}

void Submit(CPlanModel& model, int part, const CRateBooking& change)
{
    const std::size_t before = model.Part(part).rateChanges.size();
    const int slot = model.SubmitRateChange(part, change);
    FUZZ_CHECK(slot == SlotOfDate(change.date, model.Plan().firstPayDate));
    if (slot <= 0 || slot >= MAX_PAYMENTS) {
        FUZZ_CHECK(model.Part(part).rateChanges.size() == before);
        return;
    }
    const CRateBooking& last = model.Part(part).rateChanges.back();
    FUZZ_CHECK(last.date == change.date && SameBits(last.rate, change.rate));
}

void RunCommands(CFuzzBytes& in)
{
    auto model = std::make_unique<CPlanModel>();
    {
        CScenario plan;
        plan.method = in.Byte() & 1;
        plan.firstPayDate = FormDate(in);
        plan.combined = in.Byte() & 1;
        plan.commercial.fields = Fields(in, plan.firstPayDate);
        plan.fund.fields = Fields(in, plan.firstPayDate);
        model->SetPlan(plan);
    }
    // Enough commands for a few dozen bookings and several calculations. A command byte: the
    // command in its low seven bits (modulo 10), the 公积金 part in its high bit.
    for (int step = 0; step < 96 && !in.Empty(); ++step) {
        const std::uint8_t command = in.Byte();
        const int part = command & 0x80 ? PART_FUND : PART_COMMERCIAL;
        const CLocalDate first = model->Plan().firstPayDate;
        double value = 0.0;
        switch ((command & 0x7F) % 10) {
        case 0: {
            CPrepaymentBooking booking;
            booking.date = BookingDate(in, first);
            const bool finite = FiniteNumber(in, booking.amount);
            booking.mode = in.Byte() % 3 - 1;
            booking.reduceMonths = in.Int32();
            booking.autoAdjust = in.Byte() & 1;
            // What the form refuses never reaches the model.
            if (finite && CheckPrepayment(booking.amount, booking.mode, booking.reduceMonths) == ELoanRefusal::None)
                Submit(*model, part, booking);
            break;
        }
        case 1: {
            CRateBooking change;
            change.date = BookingDate(in, first);
            if (FiniteNumber(in, change.rate) && CheckRate(change.rate) == ELoanRefusal::None)
                Submit(*model, part, change);
            break;
        }
        case 2:
            model->SetFields(part, Fields(in, first));
            break;
        case 3: {
            const int method = in.Byte() & 1;
            // The form's date picker: a date the plan's months reach, else any it gives.
            CLocalDate date = BookingDate(in, first);
            if (date.year < 1900 || date.year > 2199)
                date = FormDate(in);
            model->SetShared(method, date);
            break;
        }
        case 4:
            model->SetPricing(part, Rule(in, first));
            break;
        case 5:
            model->ClearPart(part);
            FUZZ_CHECK(model->Part(part).prepayments.empty() && model->Part(part).rateChanges.empty() &&
                       model->Part(part).pricing.kind == EPricingKind::None);
            break;
        case 6:
            model->SetCombined(in.Byte() & 1);
            break;
        case 7: {
            CInterestSetting interest;
            interest.method = in.Byte() & 1 ? EInterestMethod::Daily : EInterestMethod::Monthly;
            interest.disbursedByHand = in.Byte() & 1;
            if (interest.disbursedByHand)
                interest.disbursed = BookingDate(in, first);
            model->SetInterest(interest);
            break;
        }
        case 8:
            if (FiniteNumber(in, value) && value >= 0)
                model->SetBaseRate(part, value);
            break;
        default:
            CalculateAndCheck(*model);
            break;
        }
    }
    CalculateAndCheck(*model);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0 && data[0] == kCommandsMark) {
        CFuzzBytes in(data + 1, size - 1);
        RunCommands(in);
        return 0;
    }
    ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
