// 方案 files: a plan's form fields and bookings as UTF-8 JSON, read and written without Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "PlanTable.h"
#include "RatePricing.h"
#include "Time.h"

/// The form's fields that belong to one part of a plan.
struct CPartFields {
    double loanAmount = 0.0;
    std::int32_t termMonths = 0;
    double annualRate = 0.0;
    double prepayAmount = 0.0;
    CLocalDate prepayDate;
    std::int32_t prepayMode = 0;    ///< the 处理方式 combo's index: -1 (nothing), 0 or 1
    std::int32_t autoAdjust = 0;    ///< 自动调整还款期: 0 or 1
    std::int32_t reduceMonths = 0;  ///< 减少还款期
    CLocalDate rateChangeDate;
    double newRate = 0.0;
};

/// One part: its fields, its bookings (the booking columns of its plan table; the result columns
/// are not kept) and its pricing rule.
struct CScenarioPart {
    CPartFields fields;
    CPlanTable bookings;
    CPricingRule pricing;
};

/// A whole 方案: the fields the parts share, the commercial part, and the 公积金 part when combined.
struct CScenario {
    std::int32_t method = METHOD_EQUAL_PRINCIPAL;  ///< 还款方式 combo index
    CLocalDate firstPayDate;
    bool combined = false;  ///< 组合贷款: the 公积金 part is used
    CScenarioPart commercial;
    CScenarioPart fund;
};

/// The format number written; a file with a higher one is refused as newer.
inline constexpr int SCENARIO_FORMAT = 1;
/// Files longer than this are refused unread.
inline constexpr std::size_t SCENARIO_MAX_BYTES = 1024 * 1024;

/// The 方案 as UTF-8 JSON text: the "format" number, the fields the parts share, then each part
/// (the 公积金 part only when combined) with its form fields, its bookings and its pricing rule.
/// Nothing computed is written. Bookings are written from the booking columns of slots 1 to 360:
/// a prepayment for each slot where any of the four columns differs from a cleared table's, and a
/// rate change for each run of slots that a rate change wrote with one rate (bit for bit), with
/// its first and last slot. Doubles are written in the shortest form that reads back to the same
/// bits, dates as YYYY-MM-DD.
std::string WriteScenario(const CScenario& scenario);

/// Reads a 方案 written by WriteScenario (or by hand in its format). Checks everything first: the
/// size, the JSON, the format number, every field's presence and type, and the values that the
/// form refuses (loan above 0, term 1 to 360, rates and amounts not below 0, finite numbers), the
/// combo and flag codes, dates that exist, booking slots (prepayments 1 to 360, rate changes 1 to
/// 359) and the pricing rule. On success `out` holds the 方案: each part's bookings on a cleared
/// table (the prepayments and rate changes applied in the file's order, a later one winning at the
/// same slot; rates of slots no change wrote stay 0.0, as Calculate gives them the base rate) and
/// the 公积金 part cleared when the plan is not combined; returns true. Otherwise `fault` holds the
/// first fault in Chinese, naming the field, `out` is untouched, and returns false.
bool ReadScenario(std::string_view text, CScenario& out, std::string& fault);
