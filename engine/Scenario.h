// 方案 files: a plan's form fields and bookings as UTF-8 JSON, read and written without Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

/// A prepayment as it was submitted: its date and what the 提前还款 group held.
struct CPrepaymentBooking {
    CLocalDate date;
    double amount = 0.0;
    std::int32_t mode = PREPAY_SHORTEN_TERM;  ///< 处理方式: 0 or 1 (−1 only with an amount of 0)
    std::int32_t reduceMonths = 0;            ///< 减少还款期 as typed (−360 to 360)
    std::int32_t autoAdjust = 0;              ///< 自动调整还款期: 0 or 1
    friend bool operator==(const CPrepaymentBooking&, const CPrepaymentBooking&) = default;
};

/// A rate change as it was submitted: the day it counts from and the new rate in percent.
struct CRateBooking {
    CLocalDate date;
    double rate = 0.0;
    friend bool operator==(const CRateBooking&, const CRateBooking&) = default;
};

/// One part: its fields, its bookings as submitted (in the order submitted) and its pricing rule.
/// Nothing a calculation works out is kept here.
struct CScenarioPart {
    CPartFields fields;
    std::vector<CPrepaymentBooking> prepayments;
    std::vector<CRateBooking> rateChanges;
    CPricingRule pricing;
};

/// 计息方式: the formula's monthly interest, or the bank's day count.
enum class EInterestMethod { Monthly, Daily };

/// How interest is counted for the whole plan (both parts).
struct CInterestSetting {
    EInterestMethod method = EInterestMethod::Monthly;
    /// 放款日 set by hand; without it the 放款日 follows the first payment date.
    bool disbursedByHand = false;
    CLocalDate disbursed;
    friend bool operator==(const CInterestSetting&, const CInterestSetting&) = default;
};

/// The 放款日 of a setting: the one set by hand, else one month before the first payment date (the
/// day cut to the month's end).
CLocalDate DisbursedDateOf(const CInterestSetting& interest, const CLocalDate& firstPayDate);

/// A whole 方案: the fields the parts share, the commercial part, and the 公积金 part when combined.
struct CScenario {
    std::int32_t method = METHOD_EQUAL_PRINCIPAL;  ///< 还款方式 combo index
    CLocalDate firstPayDate;
    bool combined = false;  ///< 组合贷款: the 公积金 part is used
    CInterestSetting interest;
    CScenarioPart commercial;
    CScenarioPart fund;
};

/// The format number written; a file with a higher one is refused as newer.
inline constexpr int SCENARIO_FORMAT = 2;
/// Files longer than this are refused unread.
inline constexpr std::size_t SCENARIO_MAX_BYTES = 1024 * 1024;

/// The 方案 as UTF-8 JSON text (format 2): the "format" number, the fields the parts share and the
/// interest setting, then each part (the 公积金 part only when combined) with its form fields, its
/// bookings as submitted (prepayments and rate changes with their dates, in the order submitted)
/// and its pricing rule. Nothing computed is written. Doubles are written in the shortest form that
/// reads back to the same bits, dates as YYYY-MM-DD.
std::string WriteScenario(const CScenario& scenario);

/// Reads a 方案 written by WriteScenario, or a format 1 file (whose bookings are slots: a prepayment
/// at slot k becomes one dated on payment date k, a rate run from slot k one dated on payment date
/// k). Checks everything first: the size, the JSON (a key given twice is refused), the format
/// number, every field's presence and type, and the values that the form refuses (loan above 0,
/// term 1 to 360, rates and amounts not below 0, finite numbers, a first payment date the form
/// takes), the combo and flag codes, dates that exist, the months of a prepayment (−360 to 360), a
/// prepayment above 0 without a handling, and the pricing rule. On success `out` holds the 方案 (the
/// 公积金 part cleared when the plan is not combined) and returns true. Otherwise `fault` holds the
/// first fault in Chinese, naming the field, `out` is untouched, and returns false.
bool ReadScenario(std::string_view text, CScenario& out, std::string& fault);
