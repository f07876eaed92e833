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

/// The 方案 as file text.
std::string WriteScenario(const CScenario& scenario);
/// Reads and checks a 方案; on failure `fault` names the first fault and `out` is untouched.
bool ReadScenario(std::string_view text, CScenario& out, std::string& fault);
