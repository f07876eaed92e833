// The plan model: every 计算 builds each part's plan table afresh from what was submitted.
#include "PlanModel.h"

#include <algorithm>
#include <cmath>

#include "KeyFigures.h"
#include "LoanChecks.h"
#include "PaymentCalendar.h"

namespace {

// Any part number other than PART_FUND gives the commercial part, so callers are expected to pass
// only PART_COMMERCIAL or PART_FUND.
const CScenarioPart& PartOf(const CScenario& plan, int part)
{
    return part == PART_FUND ? plan.fund : plan.commercial;
}

}  // namespace

EPlanField FieldOf(ELoanRefusal refusal)
{
    // LoanNotPositive, None and any value not listed fall through to LoanAmount, which is the
    // field a loan refusal points at by default.
    switch (refusal) {
    case ELoanRefusal::TermTooShort:
    case ELoanRefusal::TermTooLong:
        return EPlanField::TermMonths;
    case ELoanRefusal::RateNegative:
        return EPlanField::AnnualRate;
    case ELoanRefusal::PrepaymentNegative:
        return EPlanField::PrepayAmount;
    case ELoanRefusal::NoHandling:
        return EPlanField::PrepayMode;
    case ELoanRefusal::MonthsOutOfRange:
        return EPlanField::ReduceMonths;
    case ELoanRefusal::LoanNotPositive:
    case ELoanRefusal::None:
        break;
    }
    return EPlanField::LoanAmount;
}

namespace {

/// The field a plan too large for doubles is refused on: the loan, or the rate where the rate lies
/// further beyond what a loan has (a loan near a million, a rate near 5 %) than the loan does.
EPlanField TooLargeField(const CPartFields& fields)
{
    // Each figure is measured by how many decades it lies from a typical value. For example, a
    // loan of 1e12 at 4.9 gives loanBeyond = 6 and rateBeyond ≈ 0.009, so the loan is blamed. A
    // loan of 1e6 at a rate of 1e8 gives 0 against ≈ 7.3, so the rate is blamed. The 1e-300 floor
    // keeps log10 finite for zero or negative input.
    const double loanBeyond = std::fabs(std::log10(std::max(fields.loanAmount, 1e-300) / 1e6));
    const double rateBeyond = std::fabs(std::log10(std::max(fields.annualRate, 1e-300) / 5.0));
    // A rate of 0 or less is never blamed, whatever its distance.
    return fields.annualRate > 0.0 && rateBeyond > loanBeyond ? EPlanField::AnnualRate : EPlanField::LoanAmount;
}

CPlanRefusal Refusal(int part, EPlanField field, std::string message)
{
    CPlanRefusal refusal;
    refusal.part = part;
    refusal.field = field;
    refusal.message = std::move(message);
    return refusal;
}

/// Calculates one part into `out` (untouched on a refusal).
std::optional<CPlanRefusal> CalculatePart(const CScenario& plan, int part, const CRateTables& tables,
                                          CPartResult& out)
{
    // The loan is checked before any table is built, so a bad loan, term or rate is refused on its
    // own field before pricing runs.
    const CPartFields& fields = PartOf(plan, part).fields;
    const ELoanRefusal loanRefusal = CheckLoan(fields.loanAmount, fields.termMonths, fields.annualRate);
    if (loanRefusal != ELoanRefusal::None)
        return Refusal(part, FieldOf(loanRefusal), LoanRefusalText(loanRefusal));

    // Everything is worked out in a local result and moved into `out` only at the end, so each
    // early return leaves `out` as it was.
    CPartResult result;
    // BuildPartTable fills the booking dates held here. The context reaches inputs.bank only on
    // the by-days path.
    auto bank = std::make_shared<CBankContext>();
    if (auto refusal = BuildPartTable(plan, part, tables, result.table, result.pricing, &bank->dates))
        return refusal;
    CPlanInputs& inputs = result.inputs;
    inputs.loanAmount = fields.loanAmount;
    inputs.termMonths = fields.termMonths;
    // A priced base rate replaces the typed one. Calculate later writes it back into the form's
    // fields.
    inputs.annualRate = result.pricing.hasBaseRate ? result.pricing.baseRate : fields.annualRate;
    // Any method code other than METHOD_EQUAL_PRINCIPAL is calculated as equal installments.
    inputs.method = plan.method == METHOD_EQUAL_PRINCIPAL ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
    inputs.firstPayDate = plan.firstPayDate;
    result.byDays = plan.interest.method == EInterestMethod::Daily;
    if (result.byDays) {
        bank->disbursed = DisbursedDateOf(plan.interest, plan.firstPayDate);
        if (!IsValidDisbursedDate(bank->disbursed, plan.firstPayDate))
            return Refusal(part, EPlanField::FirstPayDate, DISBURSED_REFUSAL_TEXT);
        // The formula's plan of the same bookings, for 与按月计息相差.
        CPlanTable monthly = result.table;
        const int monthlyTerm =
            monthly.Calculate(inputs.annualRate, inputs.method, inputs.loanAmount, inputs.termMonths);
        if (!monthly.HasFiniteFigures(monthlyTerm))
            return Refusal(part, TooLargeField(fields), PLAN_TOO_LARGE_TEXT);
        // The cumulative interest at the last payment. The index is clamped so that a term of 0
        // reads slot 0 and a term beyond the table reads its last slot. For example, a term of 240
        // reads index 239.
        result.monthlyInterest = monthly.m_paidInterest[std::clamp(monthlyTerm, 1, MAX_PAYMENTS) - 1];
        inputs.bank = bank;
        result.resultingTerm = CalculateByDays(result.table, inputs.annualRate, inputs.method, inputs.loanAmount,
                                               inputs.termMonths, plan.firstPayDate, *bank, &result.periods);
    } else {
        result.resultingTerm =
            result.table.Calculate(inputs.annualRate, inputs.method, inputs.loanAmount, inputs.termMonths);
    }
    // Each stage's figures are checked for finiteness. This check covers the table, and the next
    // covers the summary, so overflowing doubles are refused rather than shown.
    if (!result.table.HasFiniteFigures(result.resultingTerm))
        return Refusal(part, TooLargeField(fields), PLAN_TOO_LARGE_TEXT);
    result.summary = SummarizePlan(result.table, inputs, result.resultingTerm);
    if (!HasFiniteFigures(result.summary))
        return Refusal(part, TooLargeField(fields), PLAN_TOO_LARGE_TEXT);
    result.lastPayDate = ComputeLastPayDate(plan.firstPayDate, result.resultingTerm);
    result.pricingRule = PartOf(plan, part).pricing;
    result.pricingText = PricingSummaryText(result.pricingRule, result.pricing);
    out = std::move(result);
    return std::nullopt;
}

/// Whole fen of an amount a schedule counted by days wrote as fen / 100.
long long Fen(double amount)
{
    // llround rounds halves away from zero. For example, 0.125 becomes 12.5, which gives 13 fen.
    return std::llround(amount * 100.0);
}

/// The combined rows of two parts counted by days, each amount the sum of both parts' fen.
void SumFen(CCombinedPlan& combined, const CPartResult& commercial, const CPartResult& fund)
{
    // Slots at or past a part's term count 0. With a commercial term of 240 and a fund term of
    // 360, rows 240 to 359 hold only the fund's fen.
    auto at = [](const CPartResult& part, int slot, const auto& column) {
        return slot < part.resultingTerm ? Fen(column[slot]) : 0LL;
    };
    for (std::size_t i = 0; i < combined.rows.size(); ++i) {
        CCombinedRow& row = combined.rows[i];
        const int k = static_cast<int>(i);
        // Each row is summed in whole fen and divided once, so a row never shows a fraction of a
        // fen from adding two doubles.
        row.payment = static_cast<double>(at(commercial, k, commercial.table.m_payment) +
                                          at(fund, k, fund.table.m_payment)) / 100.0;
        row.principal = static_cast<double>(at(commercial, k, commercial.table.m_principal) +
                                            at(fund, k, fund.table.m_principal)) / 100.0;
        row.interest = static_cast<double>(at(commercial, k, commercial.table.m_interest) +
                                           at(fund, k, fund.table.m_interest)) / 100.0;
        row.remaining = static_cast<double>(at(commercial, k, commercial.table.m_remaining) +
                                            at(fund, k, fund.table.m_remaining)) / 100.0;
    }
    CCombinedSummary& summary = combined.summary;
    // The summary reads each part's cumulative column at its last payment. A part with no payments
    // adds 0.
    auto total = [](const CPartResult& part, const auto& column) {
        return part.resultingTerm > 0 ? Fen(column[std::min(part.resultingTerm, MAX_PAYMENTS) - 1]) : 0LL;
    };
    summary.totalInterest = static_cast<double>(total(commercial, commercial.table.m_paidInterest) +
                                                total(fund, fund.table.m_paidInterest)) / 100.0;
    summary.totalPaid = static_cast<double>(total(commercial, commercial.table.m_paidTotal) +
                                            total(fund, fund.table.m_paidTotal)) / 100.0;
    summary.totalPrincipal = static_cast<double>(total(commercial, commercial.table.m_paidPrincipal) +
                                                 total(fund, fund.table.m_paidPrincipal)) / 100.0;
    // The first and last payment come from the summed rows. With no rows, they keep what
    // CombinePlans wrote.
    if (!combined.rows.empty()) {
        summary.paymentFirst = combined.rows.front().payment;
        summary.paymentLast = combined.rows.back().payment;
    }
}

}  // namespace

CScenario NewPlan(const CTime& today)
{
    CLocalDate date;
    // The plan's first payment date, and each part's prepayment and rate-change dates, all take
    // today's local date.
    today.GetLocalDate(date);
    CScenario plan;
    plan.firstPayDate = date;
    for (CScenarioPart* part : {&plan.commercial, &plan.fund}) {
        part->fields.prepayDate = date;
        part->fields.rateChangeDate = date;
    }
    return plan;
}

std::optional<CPlanRefusal> BuildPartTable(const CScenario& plan, int part, const CRateTables& tables,
                                           CPlanTable& table, CPricedRates& priced, CBookingDates* dates)
{
    const CScenarioPart& p = PartOf(plan, part);
    const int term = p.fields.termMonths;
    // The table and the priced rates are reset before pricing. After a refused pricing, the table
    // is left cleared and `priced` keeps the refusal and its date.
    table.Clear();
    priced = CPricedRates();
    if (p.pricing.kind != EPricingKind::None) {
        priced = PriceRates(p.pricing, tables, plan.firstPayDate, term);
        if (!priced.refusal.empty()) {
            std::string message = priced.refusal;
            // A refusal date with year 0 is taken as carrying no date, so the message then has no
            // date prefix.
            if (priced.refusalDate.year != 0)
                message = DateText(priced.refusalDate) + ": " + message;
            return Refusal(part, EPlanField::FirstPayDate, std::move(message));
        }
        BookPricedRates(table, priced, term);
    }
    // The day each slot's rate counts from: that of the booking that wrote the slot last.
    auto noteRateFrom = [&](int slot, const CLocalDate& date) {
        if (dates == nullptr || slot <= 0)
            return;
        for (int k = slot; k < std::min(term, MAX_PAYMENTS); ++k)
            dates->rateFrom[k] = date;
    };
    for (const CPricedChange& change : priced.changes)
        noteRateFrom(change.slot, change.date);
    for (const CRateBooking& change : p.rateChanges) {
        const int slot = SlotOfDate(change.date, plan.firstPayDate);
        table.BookRateChange(slot, term, change.rate);
        noteRateFrom(slot, change.date);
    }
    for (const CPrepaymentBooking& prepayment : p.prepayments) {
        // Only bookable slots record their date, while every prepayment is handed to
        // BookPrepayment as submitted.
        const int slot = SlotOfDate(prepayment.date, plan.firstPayDate);
        table.BookPrepayment(slot, prepayment.amount, prepayment.mode, prepayment.reduceMonths, prepayment.autoAdjust);
        if (dates != nullptr && CPlanTable::IsBookableSlot(slot))
            dates->prepayDate[slot] = prepayment.date;
    }
    return std::nullopt;
}

std::optional<CPlanRefusal> CalculatePlan(const CScenario& plan, const CRateTables& tables, CPlanCalculation& out)
{
    CPlanCalculation calculation;
    calculation.combined = plan.combined;
    // The commercial part is always calculated. The fund part is calculated only for a combined
    // plan, and the first refusal ends the calculation with `out` untouched.
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        if (part == PART_FUND && !plan.combined)
            break;
        if (auto refusal = CalculatePart(plan, part, tables, calculation.parts[part]))
            return refusal;
    }
    if (plan.combined) {
        const CPartResult& commercial = calculation.parts[PART_COMMERCIAL];
        const CPartResult& fund = calculation.parts[PART_FUND];
        // Both parts take byDays from the same plan.interest, so checking the commercial part
        // decides for both. When counted by days, SumFen overwrites the combined rows and totals.
        calculation.combinedPlan = CombinePlans(commercial.table, commercial.resultingTerm, fund.table,
                                                fund.resultingTerm, plan.firstPayDate);
        // Counted by days, every amount is whole fen: the combined rows are the sums of the fen.
        if (commercial.byDays)
            SumFen(calculation.combinedPlan, commercial, fund);
    }
    out = std::move(calculation);
    return std::nullopt;
}

std::optional<CPlanRefusal> CheckSavable(const CScenario& plan)
{
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        if (part == PART_FUND && !plan.combined)
            break;
        const CPartFields& f = PartOf(plan, part).fields;
        // The checks run in this order, and only the first refusal is reported. The prepayment
        // amount is judged by CheckPrepaymentAmount, while CheckPrepayment is given 0.0 in its
        // place.
        for (const ELoanRefusal refusal :
             {CheckLoan(f.loanAmount, f.termMonths, f.annualRate), CheckPrepaymentAmount(f.prepayAmount),
              CheckPrepayment(0.0, f.prepayMode, f.reduceMonths)}) {
            if (refusal != ELoanRefusal::None)
                return Refusal(part, FieldOf(refusal), LoanRefusalText(refusal));
        }
        // The new rate is refused on NewRate itself rather than through FieldOf.
        if (const ELoanRefusal refusal = CheckRate(f.newRate); refusal != ELoanRefusal::None)
            return Refusal(part, EPlanField::NewRate, LoanRefusalText(refusal));
    }
    return std::nullopt;
}

double DailyDifference(const CPlanCalculation& calculation)
{
    double difference = 0.0;
    // monthlyInterest is set only for parts counted by days. For other parts it stays 0.0.
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        if (part == PART_FUND && !calculation.combined)
            break;
        const CPartResult& p = calculation.parts[part];
        difference += p.summary.totals.totalInterest - p.monthlyInterest;
    }
    return difference;
}

void CPlanModel::Notify(EChange change)
{
    // Listeners are called in the order they subscribed.
    for (const Listener& listener : m_listeners)
        listener(change);
}

void CPlanModel::SetPlan(const CScenario& plan)
{
    // The earlier calculation is dropped together with the plan, so IsCalculated is false until
    // the next Calculate.
    m_plan = plan;
    m_calculation = CPlanCalculation();
    m_calculated = false;
    Notify(EChange::Replaced);
}

void CPlanModel::SetFields(int part, const CPartFields& fields)
{
    // Unlike the booking commands, SetFields, SetShared and SetCombined notify no listener.
    MutablePart(part).fields = fields;
}

void CPlanModel::SetShared(int method, const CLocalDate& firstPayDate)
{
    m_plan.method = method;
    m_plan.firstPayDate = firstPayDate;
}

void CPlanModel::SetCombined(bool on)
{
    m_plan.combined = on;
}

void CPlanModel::SetInterest(const CInterestSetting& interest)
{
    m_plan.interest = interest;
    Notify(EChange::Fields);
}

int CPlanModel::SubmitPrepayment(int part, const CPrepaymentBooking& booking)
{
    // The slot is returned whether or not the booking was kept, so the caller can word the outcome
    // with PrepaymentBookedText.
    const int slot = SlotOfDate(booking.date, m_plan.firstPayDate);
    if (!CPlanTable::IsBookableSlot(slot))
        return slot;
    auto& prepayments = MutablePart(part).prepayments;
    // Bookings are matched by slot, not by date. For example, with a first payment on 2024-01-15,
    // both 2024-03-20 and 2024-04-10 fall in slot 3, so the later submission replaces the earlier
    // one.
    std::erase_if(prepayments, [&](const CPrepaymentBooking& p) {
        return SlotOfDate(p.date, m_plan.firstPayDate) == slot;
    });
    // Kept as the table keeps it: months only for a shortening booking.
    CPrepaymentBooking kept = booking;
    if (kept.mode != PREPAY_SHORTEN_TERM)
        kept.reduceMonths = 0;
    prepayments.push_back(kept);
    Notify(EChange::Bookings);
    return slot;
}

int CPlanModel::SubmitRateChange(int part, const CRateBooking& booking)
{
    // The range is narrower than for prepayments because the last slot has no later payment for a
    // new rate to apply to.
    const int slot = SlotOfDate(booking.date, m_plan.firstPayDate);
    // A rate change writes from its slot to the end of the term, never into slot 360.
    if (slot <= 0 || slot >= MAX_PAYMENTS)
        return slot;
    auto& changes = MutablePart(part).rateChanges;
    std::erase_if(changes, [&](const CRateBooking& c) { return SlotOfDate(c.date, m_plan.firstPayDate) == slot; });
    changes.push_back(booking);
    Notify(EChange::Bookings);
    return slot;
}

void CPlanModel::SetBaseRate(int part, double annualRate)
{
    MutablePart(part).fields.annualRate = annualRate;
    Notify(EChange::Fields);
}

void CPlanModel::SetPricing(int part, const CPricingRule& rule)
{
    // The rule is only stored here. It is priced afresh on every BuildPartTable.
    MutablePart(part).pricing = rule;
    Notify(EChange::Bookings);
}

void CPlanModel::ClearPart(int part)
{
    CScenarioPart& p = MutablePart(part);
    p.prepayments.clear();
    p.rateChanges.clear();
    // The part's typed fields are kept. Only the bookings and the pricing rule are reset.
    p.pricing = CPricingRule();
    Notify(EChange::Bookings);
}

const CPrepaymentBooking* CPlanModel::PrepaymentAtSlot(int part, int slot) const
{
    const auto& prepayments = Part(part).prepayments;
    // The search runs from the back, so where an opened plan holds several bookings for one slot,
    // the last submitted wins.
    for (auto it = prepayments.rbegin(); it != prepayments.rend(); ++it) {
        if (SlotOfDate(it->date, m_plan.firstPayDate) == slot)
            return &*it;
    }
    return nullptr;
}

bool CPlanModel::HasBookings() const
{
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        const CScenarioPart& p = Part(part);
        // The fund part counts only in a combined plan, so a non-combined plan's stored fund
        // bookings are ignored.
        if (part == PART_FUND && !m_plan.combined)
            break;
        if (!p.prepayments.empty() || !p.rateChanges.empty() || p.pricing.kind != EPricingKind::None)
            return true;
    }
    return false;
}

std::optional<CPlanRefusal> CPlanModel::Calculate(const CRateTables& tables)
{
    CPlanCalculation calculation;
    if (auto refusal = CalculatePlan(m_plan, tables, calculation))
        return refusal;
    // A priced base rate is what the form shows from now on.
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        if (part == PART_FUND && !m_plan.combined)
            break;
        MutablePart(part).fields.annualRate = calculation.parts[part].inputs.annualRate;
    }
    m_calculation = std::move(calculation);
    m_calculated = true;
    Notify(EChange::Calculated);
    return std::nullopt;
}

CPlanTable CPlanModel::BookedTable(int part, const CRateTables& tables) const
{
    CPlanTable table;
    CPricedRates priced;
    // A refusal is ignored here. A refused pricing yields the cleared table without any bookings.
    BuildPartTable(m_plan, part, tables, table, priced);
    return table;
}

namespace {

/// Why a booking of the slot was not kept, or empty when it was.
std::string NotBookedText(const char* what, const CLocalDate& date, int slot, int lastSlot)
{
    // Slot 0 or below lies before the first payment. A slot past lastSlot lies beyond the table,
    // and an empty text means the booking was kept.
    if (slot <= 0)
        return std::string("未登记") + what + "：" + DateText(date) + " 在首个还款日之前";
    if (slot > lastSlot)
        return std::string("未登记") + what + "：" + DateText(date) + " 超出" + std::to_string(MAX_PAYMENTS) + "期";
    return std::string();
}

}  // namespace

std::string PrepaymentBookedText(const CPrepaymentBooking& booking, int slot)
{
    // For prepayments the last slot allowed is MAX_PAYMENTS itself, matching IsBookableSlot in
    // SubmitPrepayment.
    std::string refused = NotBookedText("提前还款", booking.date, slot, MAX_PAYMENTS);
    if (!refused.empty())
        return refused;
    // Slot 360 lies behind the last payment: the booking is kept, and no plan reaches it.
    std::string text = "已登记提前还款：" + DateText(booking.date) +
                       (slot < MAX_PAYMENTS ? "，随第" + std::to_string(slot + 1) + "期还款，"
                                            : "，在第" + std::to_string(MAX_PAYMENTS) + "期之后，") +
                       MoneyFigureText(booking.amount);
    if (booking.mode == PREPAY_SHORTEN_TERM) {
        text += "，";
        text += HandlingName(booking.mode);
        // Automatic adjustment takes precedence. The month count is shown only when it is not 0
        // and adjustment is off.
        if (booking.autoAdjust != 0)
            text += "（自动调整还款期）";
        else if (booking.reduceMonths != 0)
            text += "，减少还款期 " + std::to_string(booking.reduceMonths) + " 个月";
    } else if (booking.mode == PREPAY_LOWER_PAYMENT) {
        text += "，";
        text += HandlingName(booking.mode);
    }
    return text;
}

std::string RateChangeBookedText(const CRateBooking& booking, int slot)
{
    // For rate changes the last slot allowed is MAX_PAYMENTS − 1, the same bound as
    // SubmitRateChange.
    std::string refused = NotBookedText("利率调整", booking.date, slot, MAX_PAYMENTS - 1);
    if (!refused.empty())
        return refused;
    // A rate typed as "-0" is 0.
    return "已登记利率调整：" + DateText(booking.date) + "起，自第" + std::to_string(slot + 1) + "期起年利率 " +
           RateFigureText(booking.rate == 0.0 ? 0.0 : booking.rate);
}
