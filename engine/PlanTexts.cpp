// The one wording of each repayment method and prepayment handling.
#include "PlanTexts.h"

#include "PlanTable.h"

const char* RepayMethodName(int method)
{
    return method == METHOD_EQUAL_PRINCIPAL ? "等额本金" : "等额本息";
}

const char* PrepayHandlingName(std::int32_t handling)
{
    switch (handling) {
    case PREPAY_SHORTEN_TERM:
        return "缩短还款期";
    case PREPAY_LOWER_PAYMENT:
        return "减少月还款额";
    default:
        return "";
    }
}
