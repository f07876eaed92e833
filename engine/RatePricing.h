// Priced rates: the 5-year LPR and the 公积金 rate tables, and the rate changes a pricing rule books.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlanTable.h"
#include "Time.h"

/// One published rate: the day it was published and the rate in whole basis points.
struct CPublishedRate {
    CLocalDate published;
    int basisPoints = 0;
};

/// A rate table, oldest first. A value counts from the day after it was published.
using CRateTable = std::vector<CPublishedRate>;

/// Which table a part is priced on.
enum class EPricingKind { None, Lpr, Fund };

/// A change of 加点 from a day (the 2023 adjustment of existing loans, the 2024 batch cut).
struct CSpreadChange {
    CLocalDate date;
    int spreadBp = 0;
};

/// How one part's rate is priced. Kind None prices nothing.
struct CPricingRule {
    EPricingKind kind = EPricingKind::None;
    int spreadBp = 0;             ///< 加点 in whole basis points; may be negative (0 for 公积金)
    int repricingMonth = 1;       ///< 重定价日: month 1..12
    int repricingDay = 1;         ///< 重定价日: day 1..31 (cut to a shorter month's last day)
    int repricingCycleMonths = 12;  ///< 12, 6 or 3
    std::vector<CSpreadChange> spreadChanges;  ///< in date order
    bool priceBaseRate = false;   ///< 以LPR确定首期利率: the base rate is priced too
};

/// One rate change a rule books, as 利率调整 "提交" would book it.
struct CPricedChange {
    CLocalDate date;
    double rate = 0.0;  ///< annual rate in percent: (table value + spread) / 100.0
    int slot = 0;       ///< slot of the date, counted from the first payment date
    int lprBp = 0;      ///< the table value in force before the date
    int spreadBp = 0;   ///< the spread in force on the date
    bool spreadChange = false;  ///< a change of 加点 (its lprBp is the value fixed before it), not a repricing day
};

/// What a rule gives for a part: the changes to book (in booking order) and the base rate.
struct CPricedRates {
    std::vector<CPricedChange> changes;
    bool hasBaseRate = false;  ///< the rule asked for the base rate and it could be priced
    double baseRate = 0.0;
    std::string refusal;       ///< empty, or the message of the refusal (nothing is booked then)
    CLocalDate refusalDate;    ///< the day the refusal concerns (all 0 for a rule that is invalid)
    /// The pricing in force at the first payment, which the base rate is (or would be) priced from:
    /// the last repricing day between the loan's start and the first payment, else the start.
    CLocalDate baseRateDay;
    bool baseInForce = false;  ///< a table value is in force before baseRateDay
    int baseLprBp = 0;         ///< that value
    int baseSpreadBp = 0;      ///< the spread in force at the first payment
};

// ---------------------------------------------------------------------------------------------
// Tables

/// The day the built-in tables were last checked against the published rates.
inline constexpr CLocalDate RATE_TABLES_CHECKED = {2026, 12, 15};

/// A 公积金 loan of at most this many months is priced on the table for terms up to 5 years.
inline constexpr int FUND_SHORT_TERM_MONTHS = 60;

/// The 5-year LPR as published, oldest first.
CRateTable BuiltInLprTable();
/// The first-home 公积金 rates for terms up to 5 years, oldest first.
CRateTable BuiltInFundTableUpTo5Years();
/// The first-home 公积金 rates for terms above 5 years, oldest first.
CRateTable BuiltInFundTableAbove5Years();

/// The three tables a part can be priced on.
struct CRateTables {
    CRateTable lpr;
    CRateTable fundUpTo5Years;
    CRateTable fundAbove5Years;
};
/// The built-in tables, with no value added.
CRateTables BuiltInRateTables();

/// Adds a value that counts as published on its date: it replaces a value published on the same
/// date, and the table stays oldest first.
void AddPublishedRate(CRateTable& table, const CPublishedRate& value);

/// The table a part of the given term is priced on by the kind: the LPR, or the 公积金 table of the
/// term (up to FUND_SHORT_TERM_MONTHS or above). Kind None gives the LPR.
const CRateTable& PricingTableOf(const CRateTables& tables, EPricingKind kind, int termMonths);

/// The value in force before a day: the newest value published strictly before it (the later entry
/// where two share a date). None before the table's first value; after the newest, the newest holds.
std::optional<int> RateInForceBefore(const CRateTable& table, const CLocalDate& day);

/// What reading a rate text gave.
enum class ERateText {
    Ok,
    NotARate,         ///< not digits with at most one decimal point (blanks around are fine)
    TooManyDecimals,  ///< a rate with more than two decimals
    OutOfRange,       ///< more basis points than an int holds
};
/// Reads a rate in percent with at most two decimals ("3.5", "3.50", "4", blanks around allowed)
/// into whole basis points, without the locale. `basisPoints` is written only on Ok.
ERateText ParseRateBasisPoints(std::string_view text, int& basisPoints);

/// "3.50" of 350 basis points: the percent with two decimals.
std::string BasisPointsPercentText(long long basisPoints);

// ---------------------------------------------------------------------------------------------
// Pricing

/// Refusal texts of the pricing.
inline constexpr const char* PRICING_NEGATIVE_RATE = "贷款利率不能为负数";
inline constexpr const char* PRICING_NO_LPR = "该日期之前没有LPR";
inline constexpr const char* PRICING_NO_FUND_RATE = "该日期之前没有公积金利率";
inline constexpr const char* PRICING_INVALID_RULE = "定价规则无效";

/// 12, 6 or 3.
bool IsRepricingCycle(int months);
/// A month 1..12 and a day that month has in some year (02-29 counts; it is cut to 02-28 in
/// common years).
bool IsRepricingDay(int month, int day);

/// The largest 加点 either way, in basis points: 100 percentage points.
inline constexpr int MAX_SPREAD_BP = 10000;
/// The refusal of a 加点 beyond it.
inline constexpr const char* PRICING_SPREAD_OUT_OF_RANGE = "加点必须在-10000到10000基点之间";
/// A 加点 from −MAX_SPREAD_BP to MAX_SPREAD_BP.
bool IsSpreadAllowed(long long spreadBp);

/// Which part of a pricing rule is refused, in the order CheckPricingRule checks them.
enum class EPricingRuleFault {
    None,
    Spread,              ///< 加点 beyond ±MAX_SPREAD_BP
    RepricingDay,        ///< 重定价日 that no year has
    RepricingCycle,      ///< 重定价周期 other than 12, 6 or 3 months
    SpreadChangeDate,    ///< a change of 加点 on no day of the calendar (IsCalendarDate)
    SpreadChangeSpread,  ///< a change of 加点 to a spread beyond ±MAX_SPREAD_BP
    SpreadChangeOrder,   ///< a change of 加点 dated before the one listed before it
};

/// What CheckPricingRule found: the first fault, the change of 加点 it concerns, and its message.
struct CPricingRuleCheck {
    EPricingRuleFault fault = EPricingRuleFault::None;
    std::size_t spreadChange = 0;  ///< index in spreadChanges, for the three faults of a change
    std::string message;           ///< "" for None
};

/// Checks every field of a pricing rule, whatever its kind (a 公积金 rule prices without its fields,
/// but they are saved and read back all the same), in this order, the first fault winning:
/// - 加点 from −10000 to 10000 basis points: "加点必须在-10000到10000基点之间";
/// - 重定价日 a day that its month has in some year: "重定价日不存在：2月没有30日" ("…：没有13月");
/// - 重定价周期 12, 6 or 3: "重定价周期必须是12、6或3个月";
/// - each change of 加点, in the order listed: its date a day of the calendar, years 1 to 9999
///   ("加点调整日期不是日历上存在的日期（2024-13-01）"), its spread as above ("加点调整（2024-05-20）的
///   加点必须在-10000到10000基点之间"), and not before the change listed before it, the same date
///   allowed ("加点调整（2023-01-01）早于前一项（2024-01-01）：加点调整须按日期先后排列").
/// The messages are whole sentences for a person; a 方案 reader puts the field's name before them.
CPricingRuleCheck CheckPricingRule(const CPricingRule& rule);

/// The rule as it prices: 公积金 pricing always has spread 0, repricing on 01-01 every 12 months and
/// no changes of 加点, whatever the rule holds; other rules as they are.
CPricingRule EffectivePricingRule(const CPricingRule& rule);

/// The loan's start: one month before the first payment date, the same day or the month's last
/// day where that month is shorter.
CLocalDate LoanStartDate(const CLocalDate& firstPayDate);

/// The rate changes a rule books for a part whose first payment date and term are given, priced on
/// `table` (the LPR for kind Lpr, the 公积金 table of the term for kind Fund), and the base rate where
/// the rule asks for it.
///
/// Repricing days are the rule's MM-DD and every day a whole number of cycles before or after it (the
/// day cut to the month's last day), those strictly after the loan's start counting. On each the
/// rate is (value in force before it + spread) / 100.0; a change of 加点 from a day books the value
/// fixed at the last repricing day (at the start where none came) + the new spread, and later
/// repricing days use the new spread. The changes come in date order, a change of 加点 before a
/// repricing day of the same date; one is listed only where 利率调整 "提交" would write it (slot above
/// 0 and below the term), and a repricing day with no value in force books nothing. 公积金 pricing
/// uses spread 0, 01-01 and 12 months whatever the rule holds, and no changes of 加点.
///
/// Refusals (nothing listed, no base rate): a rule that CheckPricingRule refuses (its message, no
/// day); a first payment date that is no date (PRICING_INVALID_RULE); a rate below 0; a base rate,
/// or a change of 加点 to be booked, with no value in force. Kind None gives nothing and no refusal.
CPricedRates PriceRates(const CPricingRule& rule, const CRateTable& table,
                        const CLocalDate& firstPayDate, int termMonths);
/// The same, on the table of the rule's kind and the term.
CPricedRates PriceRates(const CPricingRule& rule, const CRateTables& tables,
                        const CLocalDate& firstPayDate, int termMonths);

/// Books the priced changes into the plan table in their order, each as 利率调整 "提交" books one
/// (BookRateChange with its slot and the term). A refused pricing books nothing.
void BookPricedRates(CPlanTable& table, const CPricedRates& priced, int termMonths);

/// The pricing as the summary names it: "LPR 3.50% + 加点 −30BP，每年1月1日重定价" (the value and the
/// spread of the last booked change, else those at the first payment), "每半年（1月1日、7月1日）重定价"
/// and "每季度（…）重定价" for the shorter cycles; "公积金利率表，每年1月1日调整" for 公积金; the empty
/// text for kind None.
std::string PricingSummaryText(const CPricingRule& rule, const CPricedRates& priced);
