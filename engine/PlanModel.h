// The plan model: a plan's parts as they were typed and submitted, and what 计算 works out of them.
// The window, the printout and the planner are views of it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BankSchedule.h"
#include "CombinedPlan.h"
#include "LoanChecks.h"
#include "PlanSummary.h"
#include "PlanTable.h"
#include "RatePricing.h"
#include "Scenario.h"

/// The two parts of a plan: the commercial loan (the single loan of a plan without a 公积金 part)
/// and the 公积金 loan of a 组合贷款.
inline constexpr int PART_COMMERCIAL = 0;
inline constexpr int PART_FUND = 1;

/// The form's field that a refusal concerns.
enum class EPlanField { LoanAmount, TermMonths, AnnualRate, FirstPayDate, PrepayAmount, PrepayMode, ReduceMonths, NewRate };

/// The field a refusal of the loan and prepayment checks concerns.
EPlanField FieldOf(ELoanRefusal refusal);

/// Why a command or a calculation was refused: the part, the field to correct and the message.
struct CPlanRefusal {
    int part = PART_COMMERCIAL;
    EPlanField field = EPlanField::LoanAmount;
    std::string message;
};

/// One part as 计算 worked it out.
struct CPartResult {
    CPlanTable table;         ///< the plan table as Calculate left it (cut amounts, worked-out months)
    CPlanInputs inputs;       ///< what it was calculated from (the base rate the priced one where priced)
    int resultingTerm = 0;    ///< the number of payments
    std::string lastPayDate;  ///< 最后还款日, "YYYY-MM-DD"
    CPlanSummary summary;     ///< the key figures
    CPricingRule pricingRule; ///< the part's rule (kind None when none)
    CPricedRates pricing;     ///< what the rule priced for this calculation
    std::string pricingText;  ///< the summary's line naming the pricing, empty for none
    bool byDays = false;      ///< counted by days (按日计息)
    CBankPeriods periods;     ///< how each period was counted, when counted by days
    /// The total interest of the same plan counted by the formula (按月计息), when counted by days.
    double monthlyInterest = 0.0;
};

/// What one 计算 worked out: each part, and for a 组合贷款 their month-by-month sum.
struct CPlanCalculation {
    bool combined = false;
    std::array<CPartResult, 2> parts;  ///< the 公积金 part is empty unless combined
    CCombinedPlan combinedPlan;        ///< empty unless combined
};

/// The plan of a form just started: no loan typed, every date `today`, no bookings, one part.
CScenario NewPlan(const CTime& today);

/// The plan table of a part built afresh from what was submitted: the changes its pricing rule
/// prices for the part's term and the plan's first payment date (on `tables`), then its rate
/// changes and prepayments in the order submitted, each booked as the form's "提交" books one (the
/// slot of its date counted from the first payment date; a rate change reaching the part's term).
/// `priced` receives what the rule priced, `dates` (when given) the date each slot's booking counts
/// from. A refused pricing books nothing and gives its refusal.
std::optional<CPlanRefusal> BuildPartTable(const CScenario& plan, int part, const CRateTables& tables,
                                           CPlanTable& table, CPricedRates& priced,
                                           CBookingDates* dates = nullptr);

/// 与按月计息相差 of a calculation counted by days: its total interest less that of the same plan
/// counted by the formula (both parts' for a 组合贷款).
double DailyDifference(const CPlanCalculation& calculation);

/// 计算 of a whole plan: each part (both for a 组合贷款) checked as the form checks it (loan, term,
/// base rate, in that order), built afresh by BuildPartTable, calculated with the plan's method and
/// summed up; then the combined plan. A part whose figures are not all finite is refused with
/// PLAN_TOO_LARGE_TEXT. A plan counted by days (按日计息) is computed by the bank's schedule from its
/// 放款日, which must lie 1 to 62 days before the first payment date (DISBURSED_REFUSAL_TEXT, on
/// the first payment date), beside the formula's plan for 与按月计息相差. On a refusal `out` is
/// untouched.
std::optional<CPlanRefusal> CalculatePlan(const CScenario& plan, const CRateTables& tables, CPlanCalculation& out);

/// What a 方案 could not be opened with, refused before it is saved: each part's loan (as 计算
/// checks it), the amount, handling code and months of its 提前还款 fields, and the rate of its
/// 利率调整 field. The first refusal, or none.
std::optional<CPlanRefusal> CheckSavable(const CScenario& plan);

/// The message after 提前还款 "提交" of `booking`, which landed in `slot`: what was booked in words
/// ("已登记提前还款：2024-03-15，随第34期还款，100,000.00 元，缩短还款期"), or why nothing was.
std::string PrepaymentBookedText(const CPrepaymentBooking& booking, int slot);
/// The same after 利率调整 "提交" ("已登记利率调整：2025-01-01起，自第11期起年利率 3.60%").
std::string RateChangeBookedText(const CRateBooking& booking, int slot);

/// A plan, the commands that change it, and the last calculation. It tells whoever listens when
/// the plan changed.
class CPlanModel {
public:
    /// What changed: the bookings (or the pricing) of a part, a field set by a command (a priced
    /// base rate), the calculation, or the whole plan.
    enum class EChange { Bookings, Fields, Calculated, Replaced };
    using Listener = std::function<void(EChange)>;

    const CScenario& Plan() const { return m_plan; }
    const CScenarioPart& Part(int part) const { return part == PART_FUND ? m_plan.fund : m_plan.commercial; }
    void Subscribe(Listener listener) { m_listeners.push_back(std::move(listener)); }

    /// A new or opened plan: replaces everything and forgets the calculation.
    void SetPlan(const CScenario& plan);
    /// The fields of the form as read; the whole plan's method and first payment date.
    void SetFields(int part, const CPartFields& fields);
    void SetShared(int method, const CLocalDate& firstPayDate);
    void SetCombined(bool on);
    /// 计息方式 and 放款日 of the whole plan, for the next 计算 (listeners hear Fields).
    void SetInterest(const CInterestSetting& interest);

    /// 提前还款 "提交": the slot of the booking's date counted from the first payment date. A booking
    /// at a slot that takes one (1 to 360) is kept, replacing an earlier one of the same slot.
    int SubmitPrepayment(int part, const CPrepaymentBooking& booking);
    /// 利率调整 "提交": as above, for the slots a rate change writes from (1 to 359).
    int SubmitRateChange(int part, const CRateBooking& booking);
    /// A base rate a command priced for the part (the form shows it).
    void SetBaseRate(int part, double annualRate);
    /// The part's pricing rule, priced afresh at every 计算.
    void SetPricing(int part, const CPricingRule& rule);
    /// 清空: the part forgets its bookings and its pricing rule.
    void ClearPart(int part);
    /// The prepayment that the slot holds as submitted (the last one submitted to it), or null.
    const CPrepaymentBooking* PrepaymentAtSlot(int part, int slot) const;
    /// True when a part holds a booking or a pricing rule.
    bool HasBookings() const;

    /// 计算: on success the calculation is replaced and listeners hear Calculated; a refusal
    /// changes nothing.
    std::optional<CPlanRefusal> Calculate(const CRateTables& tables);
    bool IsCalculated() const { return m_calculated; }
    const CPlanCalculation& Calculation() const { return m_calculation; }
    /// The part's table as its bookings make it now, on a cleared table (no result, rates of the
    /// slots no change wrote 0.0): what the prepayment and rate lists show between two calculations.
    CPlanTable BookedTable(int part, const CRateTables& tables) const;

private:
    CScenarioPart& MutablePart(int part) { return part == PART_FUND ? m_plan.fund : m_plan.commercial; }
    void Notify(EChange change);

    CScenario m_plan;
    CPlanCalculation m_calculation;
    bool m_calculated = false;
    std::vector<Listener> m_listeners;
};
