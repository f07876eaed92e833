// The three output formats of tessvale-plan: an aligned table, CSV and JSON.
#pragma once

#include <string>
#include <string_view>

#include "JsonNumber.h"  // JsonNumberText: every number of the JSON document
#include "PlanResult.h"

/// Number of rows that the schedule list shows: one per payment of the plan, its resulting term.
int ScheduleRowCount(const CPlanResult& plan);
/// Number of slots that the prepayment and rate lists show: every month of the asked term and of
/// the plan.
int ListSlotCount(const CPlanResult& plan);

/// The schedule list with its titles and cell texts after a first column of payment dates, columns
/// aligned for a terminal, then the plan's key figures in Chinese: first the last payment date,
/// the resulting term and the totals as the planner has always written them, then the summary
/// page's figures (KeyFigures: the first and last payment, the monthly decrease of equal
/// principal, the method, what the prepayments save, the other method's totals) and, for a plan
/// with prepayments, the other handling's; then the pricing, where the rate was priced.
std::string FormatPlanTable(const CPlanResult& plan);
/// The shared CSV writer's document: the titles, then one line per schedule row, the payment date
/// first and money in two decimals.
std::string FormatPlanCsv(const CPlanResult& plan);
/// The JSON document of the plan (see --help), written straight into the text; exact doubles,
/// non-finite values as null.
std::string FormatPlanJson(const CPlanResult& plan);

/// A 组合贷款 as a table: the heading "商业贷款" and that part's table as FormatPlanTable writes it,
/// "公积金贷款" and that part's, then "组合还款": the combined list (还款日期, 月份, 商贷月供,
/// 公积金月供, 合计月供, 合计本金, 合计利息, 剩余本金合计) and the combined key figures.
std::string FormatCombinedPlanTable(const CCombinedPlanResult& plan);
/// A 组合贷款 as one CSV document of the shared writer: three sections (商业贷款, 公积金贷款, 组合还款),
/// each a heading line, its titles and its rows, an empty line between two sections.
std::string FormatCombinedPlanCsv(const CCombinedPlanResult& plan);
/// A 组合贷款 as JSON: the commercial part's document with its members unchanged, then "fund" (the
/// same members for the 公积金 part) and "combined" with its "schedule" and "summary".
std::string FormatCombinedPlanJson(const CCombinedPlanResult& plan);

/// Columns that a terminal gives the UTF-8 text: 2 for East Asian wide and full-width characters.
int DisplayWidth(std::string_view text);
