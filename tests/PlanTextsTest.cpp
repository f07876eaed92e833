// Tests of the one name of each repayment method and prepayment handling.
#include "PlanTexts.h"

#include <gtest/gtest.h>

#include <climits>

#include "PlanTable.h"

namespace {

TEST(PlanTexts, MethodsHaveOneNameEach)
{
    EXPECT_STREQ(RepayMethodName(METHOD_EQUAL_PRINCIPAL), "等额本金");
    EXPECT_STREQ(RepayMethodName(METHOD_EQUAL_INSTALLMENT), "等额本息");
    // Calculate runs equal installments for every code but 0.
    EXPECT_STREQ(RepayMethodName(7), "等额本息");
    EXPECT_STREQ(RepayMethodName(-1), "等额本息");
}

TEST(PlanTexts, HandlingsHaveOneNameEachAndNoneHasNoName)
{
    EXPECT_STREQ(PrepayHandlingName(PREPAY_SHORTEN_TERM), "缩短还款期");
    EXPECT_STREQ(PrepayHandlingName(PREPAY_LOWER_PAYMENT), "减少月还款额");
    for (const std::int32_t code : {PREPAY_NONE, 2, -7, INT_MIN, INT_MAX})
        EXPECT_STREQ(PrepayHandlingName(code), "") << code;
}

}  // namespace
