// The column titles of the plan's lists, written once for the result pages, their copy, export and
// print, and the planner's table and CSV.
#pragma once

#include <array>

/// The schedule (还款信息): the payment date, the payment number, the month's parts, the running
/// totals, what is owed after it, and the prepayment remark.
inline constexpr std::array<const char*, 10> kScheduleTitles = {
    "还款日期", "月份", "还款本金", "还款利息", "月还款额", "已还本金(含本月)", "已还利息(含本月)",
    "已还总额(含本月)", "剩余本金", "备注",
};
/// The schedule's columns by position in kScheduleTitles.
inline constexpr int kScheduleDateColumn = 0;
inline constexpr int kScheduleMonthColumn = 1;
inline constexpr int kScheduleRemarkColumn = 9;

/// The column a schedule counted by days adds after 月份: the days of each period.
inline constexpr const char* kDayCountTitle = "计息天数";

/// The prepayments (提前还款信息).
inline constexpr std::array<const char*, 4> kPrepaymentTitles = {"月份", "还款额", "处理方式", "减少还款期"};

/// The rates (年利率).
inline constexpr std::array<const char*, 2> kRateTitles = {"月份", "年利率（%）"};

/// The months of a 组合贷款 (组合还款).
inline constexpr std::array<const char*, 8> kCombinedTitles = {
    "还款日期", "月份", "商贷月供", "公积金月供", "合计月供", "合计本金", "合计利息", "剩余本金合计",
};
