// The key figures of a plan said one way: their captions, their texts, and the names of the methods
// and handlings, for the summary page, the printout and the planner alike (no Qt, no locale).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CombinedPlan.h"
#include "PlanSummary.h"

/// What a figure shows when there is none: before a plan is calculated, or a value not finite.
inline constexpr const char* NO_FIGURE = "—";

/// Money as a key figure: two decimals, a comma between thousands, then " 元" ("910,616.19 元");
/// an amount that rounds to 0.00 has no sign; NO_FIGURE for a value that is not finite.
std::string MoneyFigureText(double value);
/// A count of months: "N个月".
std::string MonthsFigureText(int months);
/// An annual rate in percent as typed: the shortest digits that read back to it ("4.9%").
std::string RateFigureText(double annualRate);
/// 等额本金 for METHOD_EQUAL_PRINCIPAL, 等额本息 for any other code (as Calculate runs them).
const char* MethodName(int method);
/// 缩短还款期 (handling 0), 减少月还款额 (1), 无 (any other).
const char* HandlingName(std::int32_t mode);

/// 调整后月供, the payment from a lowering prepayment on: the payment of the month after the last
/// prepayment above 0 booked with handling 1 (减少月还款额) within the plan, read off `calculated`, a
/// table on which Calculate has just run and returned `resultingTerm` (a prepayment at slot k is
/// paid with payment k + 1, so the lowered payment is that of slot k + 1). None when the plan has
/// no such prepayment, or when its month is the plan's last (nothing is paid after it). Nothing
/// outside slots 0 to 359 is read, whatever the term.
std::optional<double> AdjustedPayment(const CPlanTable& calculated, int resultingTerm);

/// The interest setting of a plan counted by days: "按日计息，放款日 YYYY-MM-DD".
std::string InterestSettingText(const CLocalDate& disbursed);
/// 与按月计息相差, the total interest counted by days less that counted by months, as money with its
/// sign ("+71.94 元" where counting by days costs more, "-12.30 元" where less, "0.00 元" for an
/// amount that rounds to 0.00); NO_FIGURE for a value that is not finite.
std::string DailyDifferenceText(double difference);

/// Captions of the figures the summary shows beside a summary's own.
inline constexpr const char* ADJUSTED_PAYMENT_CAPTION = "调整后月供";
inline constexpr const char* INTEREST_SETTING_CAPTION = "计息方式";
inline constexpr const char* DAILY_DIFFERENCE_CAPTION = "与按月计息相差";
inline constexpr const char* PRICING_CAPTION = "利率定价";

/// One key figure: its caption and its text.
struct CKeyFigure {
    std::string caption;
    std::string value;

    friend bool operator==(const CKeyFigure&, const CKeyFigure&) = default;
};

/// The loan a plan was calculated from: 贷款金额, 贷款利率, 还款期, 还款方式, 首个还款日.
std::vector<CKeyFigure> LoanFigures(const CPlanInputs& inputs);

/// The key figures of a summary, in this order: the monthly payment (首月还款 for 等额本金, else
/// 每月还款), 调整后月供 (where the summary has one), 末月还款, 每月递减 (等额本金 only), 总利息,
/// 还款总额, 还款期数, 最后还款日, 提前还款节省利息 ("无提前还款" without prepayments), 提前还款缩短
/// (with prepayments only): the plan's own figures; then OtherMethodFigures.
std::vector<CKeyFigure> PlanKeyFigures(const CPlanSummary& summary);

/// The plan's own figures of PlanKeyFigures, without the other method's.
std::vector<CKeyFigure> OwnKeyFigures(const CPlanSummary& summary);

/// The other method's 总利息, 还款总额 and 还款期数 on the same loan, captioned with its name
/// ("等额本金总利息").
std::vector<CKeyFigure> OtherMethodFigures(const CPlanSummary& summary);

/// What the other handling of the prepayments would give (every 缩短还款期 booking as 减少月还款额 and
/// every 减少月还款额 as 缩短还款期 with its months worked out), beside the plan's own figures:
/// 另一种处理方式总利息, 另一种处理方式还款期数 and 另一种处理方式末月还款.
/// None for a plan without prepayments.
std::vector<CKeyFigure> OtherHandlingFigures(const CPlanSummary& summary);

/// The key figures of a 组合贷款's combined plan: 首月还款 and 末月还款 (the first and last combined
/// rows), 总利息, 还款总额, 还款期数 and 最后还款日.
std::vector<CKeyFigure> CombinedKeyFigures(const CCombinedSummary& summary);
