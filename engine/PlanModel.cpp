// The plan model: every 计算 builds each part's plan table afresh from what was submitted.
#include "PlanModel.h"

#include <algorithm>

#include "KeyFigures.h"
#include "LoanChecks.h"
#include "PaymentCalendar.h"

namespace {

const CScenarioPart& PartOf(const CScenario& plan, int part)
{
    return part == PART_FUND ? plan.fund : plan.commercial;
}

}  // namespace

EPlanField FieldOf(ELoanRefusal refusal)
{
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
    const CPartFields& fields = PartOf(plan, part).fields;
    const ELoanRefusal loanRefusal = CheckLoan(fields.loanAmount, fields.termMonths, fields.annualRate);
    if (loanRefusal != ELoanRefusal::None)
        return Refusal(part, FieldOf(loanRefusal), LoanRefusalText(loanRefusal));

    CPartResult result;
    if (auto refusal = BuildPartTable(plan, part, tables, result.table, result.pricing))
        return refusal;
    CPlanInputs& inputs = result.inputs;
    inputs.loanAmount = fields.loanAmount;
    inputs.termMonths = fields.termMonths;
    inputs.annualRate = result.pricing.hasBaseRate ? result.pricing.baseRate : fields.annualRate;
    inputs.method = plan.method == METHOD_EQUAL_PRINCIPAL ? METHOD_EQUAL_PRINCIPAL : METHOD_EQUAL_INSTALLMENT;
    inputs.firstPayDate = plan.firstPayDate;
    result.resultingTerm =
        result.table.Calculate(inputs.annualRate, inputs.method, inputs.loanAmount, inputs.termMonths);
    if (!result.table.HasFiniteFigures(result.resultingTerm))
        return Refusal(part, EPlanField::LoanAmount, PLAN_TOO_LARGE_TEXT);
    result.summary = SummarizePlan(result.table, inputs, result.resultingTerm);
    if (!HasFiniteFigures(result.summary))
        return Refusal(part, EPlanField::LoanAmount, PLAN_TOO_LARGE_TEXT);
    result.lastPayDate = ComputeLastPayDate(plan.firstPayDate, result.resultingTerm);
    result.pricingRule = PartOf(plan, part).pricing;
    result.pricingText = PricingSummaryText(result.pricingRule, result.pricing);
    out = std::move(result);
    return std::nullopt;
}

}  // namespace

CScenario NewPlan(const CTime& today)
{
    CLocalDate date;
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
                                           CPlanTable& table, CPricedRates& priced)
{
    const CScenarioPart& p = PartOf(plan, part);
    const int term = p.fields.termMonths;
    table.Clear();
    priced = CPricedRates();
    if (p.pricing.kind != EPricingKind::None) {
        priced = PriceRates(p.pricing, tables, plan.firstPayDate, term);
        if (!priced.refusal.empty()) {
            std::string message = priced.refusal;
            if (priced.refusalDate.year != 0)
                message = DateText(priced.refusalDate) + ": " + message;
            return Refusal(part, EPlanField::FirstPayDate, std::move(message));
        }
        BookPricedRates(table, priced, term);
    }
    for (const CRateBooking& change : p.rateChanges)
        table.BookRateChange(SlotOfDate(change.date, plan.firstPayDate), term, change.rate);
    for (const CPrepaymentBooking& prepayment : p.prepayments) {
        table.BookPrepayment(SlotOfDate(prepayment.date, plan.firstPayDate), prepayment.amount, prepayment.mode,
                             prepayment.reduceMonths, prepayment.autoAdjust);
    }
    return std::nullopt;
}

std::optional<CPlanRefusal> CalculatePlan(const CScenario& plan, const CRateTables& tables, CPlanCalculation& out)
{
    CPlanCalculation calculation;
    calculation.combined = plan.combined;
    for (int part : {PART_COMMERCIAL, PART_FUND}) {
        if (part == PART_FUND && !plan.combined)
            break;
        if (auto refusal = CalculatePart(plan, part, tables, calculation.parts[part]))
            return refusal;
    }
    if (plan.combined) {
        const CPartResult& commercial = calculation.parts[PART_COMMERCIAL];
        const CPartResult& fund = calculation.parts[PART_FUND];
        calculation.combinedPlan = CombinePlans(commercial.table, commercial.resultingTerm, fund.table,
                                                fund.resultingTerm, plan.firstPayDate);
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
        for (const ELoanRefusal refusal :
             {CheckLoan(f.loanAmount, f.termMonths, f.annualRate), CheckPrepaymentAmount(f.prepayAmount),
              CheckPrepayment(0.0, f.prepayMode, f.reduceMonths)}) {
            if (refusal != ELoanRefusal::None)
                return Refusal(part, FieldOf(refusal), LoanRefusalText(refusal));
        }
        if (const ELoanRefusal refusal = CheckRate(f.newRate); refusal != ELoanRefusal::None)
            return Refusal(part, EPlanField::NewRate, LoanRefusalText(refusal));
    }
    return std::nullopt;
}

void CPlanModel::Notify(EChange change)
{
    for (const Listener& listener : m_listeners)
        listener(change);
}

void CPlanModel::SetPlan(const CScenario& plan)
{
    m_plan = plan;
    m_calculation = CPlanCalculation();
    m_calculated = false;
    Notify(EChange::Replaced);
}

void CPlanModel::SetFields(int part, const CPartFields& fields)
{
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
}

int CPlanModel::SubmitPrepayment(int part, const CPrepaymentBooking& booking)
{
    const int slot = SlotOfDate(booking.date, m_plan.firstPayDate);
    if (!CPlanTable::IsBookableSlot(slot))
        return slot;
    auto& prepayments = MutablePart(part).prepayments;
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
    MutablePart(part).pricing = rule;
    Notify(EChange::Bookings);
}

void CPlanModel::ClearPart(int part)
{
    CScenarioPart& p = MutablePart(part);
    p.prepayments.clear();
    p.rateChanges.clear();
    p.pricing = CPricingRule();
    Notify(EChange::Bookings);
}

const CPrepaymentBooking* CPlanModel::PrepaymentAtSlot(int part, int slot) const
{
    const auto& prepayments = Part(part).prepayments;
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
    BuildPartTable(m_plan, part, tables, table, priced);
    return table;
}

namespace {

/// Why a booking of the slot was not kept, or empty when it was.
std::string NotBookedText(const char* what, const CLocalDate& date, int slot, int lastSlot)
{
    if (slot <= 0)
        return std::string("未登记") + what + "：" + DateText(date) + " 在首个还款日之前";
    if (slot > lastSlot)
        return std::string("未登记") + what + "：" + DateText(date) + " 超出" + std::to_string(MAX_PAYMENTS) + "期";
    return std::string();
}

}  // namespace

std::string PrepaymentBookedText(const CPrepaymentBooking& booking, int slot)
{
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
    std::string refused = NotBookedText("利率调整", booking.date, slot, MAX_PAYMENTS - 1);
    if (!refused.empty())
        return refused;
    // A rate typed as "-0" is 0.
    return "已登记利率调整：" + DateText(booking.date) + "起，自第" + std::to_string(slot + 1) + "期起年利率 " +
           RateFigureText(booking.rate == 0.0 ? 0.0 : booking.rate);
}
