// The values that make no loan: which one a form or a command line is refused for, and its message.
#pragma once

#include <cstdint>

/// What is wrong with a loan's amount, term and base rate, in the order they are checked.
enum class ELoanRefusal {
    None,
    LoanNotPositive,  ///< "贷款额必须大于0"
    TermTooShort,     ///< "还款期至少为1个月"
    TermTooLong,      ///< "还款期不能超过360个月"
    RateNegative,     ///< "贷款利率不能为负数"
};

/// The first refusal of a loan amount, a term in months and a base rate in percent, or None.
ELoanRefusal CheckLoan(double loanAmount, std::int64_t termMonths, double annualRate);

/// The message of a refusal ("" for None).
const char* LoanRefusalText(ELoanRefusal refusal);
