// The checks a loan's inputs pass before anything is computed.
#include "LoanChecks.h"

#include "PaymentCalendar.h"
#include "PlanTable.h"

ELoanRefusal CheckLoanAmount(double loanAmount)
{
    // NaN is no amount above 0.
    return loanAmount > 0.0 ? ELoanRefusal::None : ELoanRefusal::LoanNotPositive;
}

ELoanRefusal CheckTerm(std::int64_t termMonths)
{
    // Zero and negative terms are TermTooShort, and anything above MAX_PAYMENTS is TermTooLong, so
    // only 1 to MAX_PAYMENTS passes.
    if (termMonths < 1)
        return ELoanRefusal::TermTooShort;
    if (termMonths > MAX_PAYMENTS)
        return ELoanRefusal::TermTooLong;
    return ELoanRefusal::None;
}

ELoanRefusal CheckRate(double annualRate)
{
    return annualRate < 0.0 ? ELoanRefusal::RateNegative : ELoanRefusal::None;
}

ELoanRefusal CheckPrepaymentAmount(double amount)
{
    return amount < 0.0 ? ELoanRefusal::PrepaymentNegative : ELoanRefusal::None;
}

ELoanRefusal CheckPrepayment(double amount, std::int32_t mode, std::int64_t reduceMonths)
{
    // The amount is checked first, so a negative amount is PrepaymentNegative whatever its
    // handling; an amount of 0 needs no handling.
    if (const ELoanRefusal refusal = CheckPrepaymentAmount(amount); refusal != ELoanRefusal::None)
        return refusal;
    // A prepayment without a handling would be paid but listed nowhere.
    if (amount > 0.0 && mode == PREPAY_NONE)
        return ELoanRefusal::NoHandling;
    // Both bounds are inclusive: -MAX_PAYMENTS and MAX_PAYMENTS pass, and one beyond either is
    // MonthsOutOfRange.
    if (reduceMonths < -MAX_PAYMENTS || reduceMonths > MAX_PAYMENTS)
        return ELoanRefusal::MonthsOutOfRange;
    return ELoanRefusal::None;
}

ELoanRefusal CheckLoan(double loanAmount, std::int64_t termMonths, double annualRate)
{
    // All three checks run before the loop, but only the first refusal in the order amount, term,
    // rate is returned: an amount of 0 with a term of 0 gives LoanNotPositive.
    for (const ELoanRefusal refusal : {CheckLoanAmount(loanAmount), CheckTerm(termMonths), CheckRate(annualRate)})
        if (refusal != ELoanRefusal::None)
            return refusal;
    return ELoanRefusal::None;
}

const char* CheckFirstPayDate(const CLocalDate& firstPayDate)
{
    // IsCalendarDate runs first, so fields that make no day, such as month 0, are refused before
    // the range comparison.
    if (IsCalendarDate(firstPayDate) && FIRST_PAY_DATE_EARLIEST <= firstPayDate && firstPayDate <= FIRST_PAY_DATE_LATEST)
        return nullptr;
    return FIRST_PAY_DATE_REFUSAL;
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
    case ELoanRefusal::PrepaymentNegative:
        return "提前还款额不能为负数";
    case ELoanRefusal::NoHandling:
        return "请选择处理方式";
    case ELoanRefusal::MonthsOutOfRange:
        return "减少还款期须在-360到360之间";
    case ELoanRefusal::None:
        break;
    }
    // None, and any value not listed above, gives the empty text.
    return "";
}
