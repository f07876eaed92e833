// The checks a loan's inputs pass before anything is computed.
#include "LoanChecks.h"

#include "PlanTable.h"

ELoanRefusal CheckLoan(double loanAmount, std::int64_t termMonths, double annualRate)
{
    // NaN is no amount above 0.
    if (!(loanAmount > 0.0))
        return ELoanRefusal::LoanNotPositive;
    if (termMonths < 1)
        return ELoanRefusal::TermTooShort;
    if (termMonths > MAX_PAYMENTS)
        return ELoanRefusal::TermTooLong;
    if (annualRate < 0.0)
        return ELoanRefusal::RateNegative;
    return ELoanRefusal::None;
}

const char* LoanRefusalText(ELoanRefusal refusal)
{
    switch (refusal) {
    case ELoanRefusal::LoanNotPositive:
        return "贷款额必须大于0";
    case ELoanRefusal::TermTooShort:
        return "还款期至少为1个月";
    case ELoanRefusal::TermTooLong:
        return "还款期不能超过360个月";
    case ELoanRefusal::RateNegative:
        return "贷款利率不能为负数";
    case ELoanRefusal::None:
        break;
    }
    return "";
}
