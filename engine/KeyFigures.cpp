// Key figure captions and texts, made with locale-free conversions.
#include "KeyFigures.h"

#include <charconv>
#include <cmath>

#include "PaymentCalendar.h"

std::string MoneyFigureText(double value)
{
    // Non-finite values stop here, so to_chars below always has a number; the 400-byte buffer
    // holds the fixed digits of even the largest double.
    if (!std::isfinite(value))
        return NO_FIGURE;
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    std::string text(digits, result.ptr);
    // An amount that rounds to nothing is no debt: "0.00", never "-0.00".
    if (text == "-0.00")
        text.erase(0, 1);
    // Commas go in from the decimal point leftwards every three digits, never before the first
    // digit or the sign: "910616.19" gets one at 3, giving "910,616.19"; "-1234.50" has start 1
    // and gets one at 2, giving "-1,234.50".
    const std::size_t start = text[0] == '-' ? 1 : 0;
    const std::size_t point = text.find('.');
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(point) - 3; at > static_cast<std::ptrdiff_t>(start); at -= 3)
        text.insert(static_cast<std::size_t>(at), 1, ',');
    return text + " 元";
}

std::string MonthsFigureText(int months)
{
    return std::to_string(months) + "个月";
}

std::string RateFigureText(double annualRate)
{
    if (!std::isfinite(annualRate))
        return NO_FIGURE;
    // The shortest digits that read back to the rate: as it was typed ("4.9%", "3.25%").
    char digits[64];
    // to_chars without a format picks the shortest text that reads back to the same double, and
    // reads no locale.
    const auto result = std::to_chars(digits, digits + sizeof digits, annualRate);
    return std::string(digits, result.ptr) + "%";
}

const char* MethodName(int method)
{
    return method == METHOD_EQUAL_PRINCIPAL ? "等额本金" : "等额本息";
}

const char* HandlingName(std::int32_t mode)
{
    switch (mode) {
    case PREPAY_SHORTEN_TERM:
        return "缩短还款期";
    case PREPAY_LOWER_PAYMENT:
        return "减少月还款额";
    default:
        return "无";
    }
}

std::vector<CKeyFigure> LoanFigures(const CPlanInputs& inputs)
{
    return {
        {"贷款金额", MoneyFigureText(inputs.loanAmount)},
        {"贷款利率", RateFigureText(inputs.annualRate)},
        {"还款期", MonthsFigureText(inputs.termMonths)},
        {"还款方式", MethodName(inputs.method)},
        {"首个还款日", ComputeLastPayDate(inputs.firstPayDate, 1)},
    };
}

std::optional<double> AdjustedPayment(const CPlanTable& calculated, int resultingTerm)
{
    // The scan runs from the last paid slot down, so the first match is the plan's last lowering
    // prepayment; a term of 0 or less gives no slots and no adjusted payment. For example, a
    // 240-payment plan whose last such prepayment is at slot 11 returns m_payment[12].
    const int payments = CPlanTable::SlotsOfTerm(resultingTerm);
    for (int k = payments - 1; k >= 0; --k) {
        if (calculated.m_prepayModeAt[k] == PREPAY_LOWER_PAYMENT && calculated.m_prepay[k] > 0.0) {
            // One paid with the last payment repaid the loan: nothing is paid after it.
            if (k + 1 >= payments)
                return std::nullopt;
            return calculated.m_payment[k + 1];
        }
    }
    return std::nullopt;
}

std::string InterestSettingText(const CLocalDate& disbursed)
{
    // Payment 1 of ComputeLastPayDate falls in the date's own month, so this writes the
    // disbursement day itself as YYYY-MM-DD.
    return "按日计息，放款日 " + ComputeLastPayDate(disbursed, 1);
}

std::string DailyDifferenceText(double difference)
{
    const std::string text = MoneyFigureText(difference);
    // No plus sign for NO_FIGURE, for negatives, which carry their own minus, or for text starting
    // "0.00 ": 71.94 gives "+71.94 元", and 0.004 gives "0.00 元".
    if (!std::isfinite(difference) || text[0] == '-' || text.rfind("0.00 ", 0) == 0)
        return text;
    return "+" + text;
}

std::vector<CKeyFigure> PlanKeyFigures(const CPlanSummary& summary)
{
    std::vector<CKeyFigure> figures = OwnKeyFigures(summary);
    // The other method's figures are appended after the plan's own, keeping the order the header
    // describes.
    for (CKeyFigure& figure : OtherMethodFigures(summary))
        figures.push_back(std::move(figure));
    return figures;
}

std::vector<CKeyFigure> OwnKeyFigures(const CPlanSummary& summary)
{
    const bool principal = summary.method == METHOD_EQUAL_PRINCIPAL;
    std::vector<CKeyFigure> figures;
    // The caption follows the method; 调整后月供 appears only when the summary holds one, and 每月递减 only
    // for 等额本金.
    figures.push_back({principal ? "首月还款" : "每月还款", MoneyFigureText(summary.paymentFirst)});
    if (summary.adjustedPayment)
        figures.push_back({ADJUSTED_PAYMENT_CAPTION, MoneyFigureText(*summary.adjustedPayment)});
    figures.push_back({"末月还款", MoneyFigureText(summary.paymentLast)});
    if (principal)
        figures.push_back({"每月递减", MoneyFigureText(summary.monthlyDecrease)});
    figures.push_back({"总利息", MoneyFigureText(summary.totals.totalInterest)});
    figures.push_back({"还款总额", MoneyFigureText(summary.totals.totalPaid)});
    figures.push_back({"还款期数", MonthsFigureText(summary.totals.payments)});
    figures.push_back({"最后还款日", summary.lastPayDate});
    // With prepayments, both savings figures appear; without them, a single row stands in with the
    // text 无提前还款.
    if (summary.hasPrepayments) {
        figures.push_back({"提前还款节省利息", MoneyFigureText(summary.interestSaved)});
        figures.push_back({"提前还款缩短", MonthsFigureText(summary.monthsSaved)});
    } else {
        figures.push_back({"提前还款节省利息", "无提前还款"});
    }
    return figures;
}

std::vector<CKeyFigure> OtherMethodFigures(const CPlanSummary& summary)
{
    const bool principal = summary.method == METHOD_EQUAL_PRINCIPAL;
    // The other method's name comes from MethodName of the opposite code, so any code other than
    // METHOD_EQUAL_PRINCIPAL counts as 等额本息 and pairs with 等额本金.
    const std::string other = MethodName(principal ? METHOD_EQUAL_INSTALLMENT : METHOD_EQUAL_PRINCIPAL);
    std::vector<CKeyFigure> figures;
    figures.push_back({other + "总利息", MoneyFigureText(summary.otherMethod.totalInterest)});
    figures.push_back({other + "还款总额", MoneyFigureText(summary.otherMethod.totalPaid)});
    figures.push_back({other + "还款期数", MonthsFigureText(summary.otherMethod.payments)});
    return figures;
}

std::vector<CKeyFigure> OtherHandlingFigures(const CPlanSummary& summary)
{
    if (!summary.hasPrepayments)
        return {};
    const COtherHandling& other = summary.otherHandling;
    return {
        {"另一种处理方式总利息", MoneyFigureText(other.totals.totalInterest)},
        {"另一种处理方式还款期数", MonthsFigureText(other.totals.payments)},
        {"另一种处理方式末月还款", MoneyFigureText(other.paymentLast)},
    };
}

std::vector<CKeyFigure> CombinedKeyFigures(const CCombinedSummary& summary)
{
    return {
        {"首月还款", MoneyFigureText(summary.paymentFirst)},
        {"末月还款", MoneyFigureText(summary.paymentLast)},
        {"总利息", MoneyFigureText(summary.totalInterest)},
        {"还款总额", MoneyFigureText(summary.totalPaid)},
        {"还款期数", MonthsFigureText(summary.payments)},
        {"最后还款日", summary.lastPayDate},
    };
}
