// Cell formats of the result lists: each turns a stored value into the list's cell text when the
// cell is shown, through the shared cell texts.
#pragma once

#include "CellText.h"
#include "ListCtrl.h"

namespace cell {

/// "%6d" of the payment number of the slot held in the code.
inline CCellValue PaymentNumber(int slot)
{
    return {[](double, std::int32_t code) { return PaymentNumberText(code); }, 0.0, slot};
}
/// "%8.2f" of a money value or rate.
inline CCellValue Money(double value)
{
    return {[](double number, std::int32_t) { return MoneyText(number); }, value, 0};
}
/// "%d" of a count of months.
inline CCellValue Months(std::int32_t months)
{
    return {[](double, std::int32_t code) { return MonthsText(code); }, 0.0, months};
}
/// The schedule's prepayment remark of an amount and its handling.
inline CCellValue PrepayRemark(double amount, std::int32_t mode)
{
    return {[](double number, std::int32_t code) { return PrepayRemarkText(number, code); }, amount, mode};
}
/// The prepayment list's handling text.
inline CCellValue PrepayMode(std::int32_t mode)
{
    return {[](double, std::int32_t code) { return PrepayModeText(code); }, 0.0, mode};
}

}  // namespace cell
