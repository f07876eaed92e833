// The values that make no loan or no booking: which one a form, a command line or a 方案 file is
// refused for, and its message.
#pragma once

#include <cstdint>

#include "Time.h"

/// What is wrong with a loan's amount, term and base rate (in the order they are checked), or with
/// the amount of a prepayment.
enum class ELoanRefusal {
    None,
    LoanNotPositive,     ///< "贷款额必须大于0"
    TermTooShort,        ///< "还款期至少为1个月"
    TermTooLong,         ///< "还款期不能超过360个月"
    RateNegative,        ///< "贷款利率不能为负数"
    PrepaymentNegative,  ///< "提前还款额不能为负数"
    NoHandling,          ///< "请选择处理方式": an amount above 0 without a handling
    MonthsOutOfRange,    ///< "减少还款期须在-360到360之间"
};

/// A loan amount alone: above 0 (NaN is not).
ELoanRefusal CheckLoanAmount(double loanAmount);
/// A term in months alone: from 1 to 360.
ELoanRefusal CheckTerm(std::int64_t termMonths);
/// A rate in percent alone, a base rate or the new rate of a rate change: not below 0.
ELoanRefusal CheckRate(double annualRate);
/// The amount of a prepayment: not below 0 (0 books nothing but is allowed).
ELoanRefusal CheckPrepaymentAmount(double amount);

/// A prepayment as submitted: its amount (CheckPrepaymentAmount), a handling for an amount above
/// 0, and months from −MAX_PAYMENTS to MAX_PAYMENTS.
ELoanRefusal CheckPrepayment(double amount, std::int32_t mode, std::int64_t reduceMonths);
/// The first refusal of a loan amount, a term in months and a base rate in percent, or None.
ELoanRefusal CheckLoan(double loanAmount, std::int64_t termMonths, double annualRate);

/// The message of a refusal ("" for None).
const char* LoanRefusalText(ELoanRefusal refusal);

/// The earliest and the latest first payment date of a plan: its payments, 360 at most, are then
/// all dated within four-digit years.
inline constexpr CLocalDate FIRST_PAY_DATE_EARLIEST = {1900, 1, 1};
inline constexpr CLocalDate FIRST_PAY_DATE_LATEST = {2199, 12, 31};
/// The refusal of a first payment date outside them.
inline constexpr char FIRST_PAY_DATE_REFUSAL[] = "首个还款日须在1900-01-01到2199-12-31之间";

/// A first payment date alone: nullptr for a day of the calendar from FIRST_PAY_DATE_EARLIEST to
/// FIRST_PAY_DATE_LATEST, else FIRST_PAY_DATE_REFUSAL (also for fields that make no date, such as
/// the zeros of a time that could not be broken down).
const char* CheckFirstPayDate(const CLocalDate& firstPayDate);
