// The names of the repayment methods and of the prepayment handlings: one wording for the form,
// the lists, the summary, the print and the planner.
#pragma once

#include <cstdint>

/// 等额本金 for METHOD_EQUAL_PRINCIPAL (0), 等额本息 for any other code (as Calculate runs them).
const char* RepayMethodName(int method);

/// 缩短还款期 for PREPAY_SHORTEN_TERM (0), 减少月还款额 for PREPAY_LOWER_PAYMENT (1), and the empty
/// text for any other code: a prepayment without a handling has no handling name.
const char* PrepayHandlingName(std::int32_t handling);
