// The three output formats of tessvale-plan: an aligned table, CSV and JSON.
#pragma once

#include <string>
#include <string_view>

#include "PlanResult.h"

/// Number of slots that the schedule list shows: from slot 0 up to the first payment of exactly
/// 0.0, never more than the term's slots.
int ScheduleRowCount(const CPlanResult& plan);

/// The schedule list with its titles and cell texts, columns aligned for a terminal, then the
/// last payment date, the resulting term and the totals of the last row.
std::string FormatPlanTable(const CPlanResult& plan);
/// UTF-8 with a byte-order mark, CRLF line ends: the titles, then one line per schedule row with
/// money in two decimals.
std::string FormatPlanCsv(const CPlanResult& plan);
/// The JSON document of the plan (see --help); exact doubles, non-finite values as null.
std::string FormatPlanJson(const CPlanResult& plan);

/// Columns that a terminal gives the UTF-8 text: 2 for East Asian wide and full-width characters.
int DisplayWidth(std::string_view text);
/// A double as JSON: the shortest digits that read back to the same bits, ".0" appended when
/// they form an integer (so that -0.0 keeps its sign and the value reads back as a double);
/// "null" for NaN and infinities.
std::string JsonNumberText(double value);
