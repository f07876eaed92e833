// Cell formats of the result lists: each turns a stored value into the list's cell text when the
// cell is shown, through the shared cell texts.
#pragma once

#include <cmath>
#include <string>

#include "CellText.h"
#include "ListCtrl.h"
#include "PaymentCalendar.h"

namespace cell {

/// "%6d" of the payment number of the slot held in the code.
inline CCellValue PaymentNumber(int slot)
{
    return {[](double, std::int32_t code) { return PaymentNumberText(code); }, 0.0, slot};
}
/// The date of the payment of the slot held in the code, counted from the first payment date
/// (held in the number as (year × 12 + month − 1) × 32 + day, a whole number doubles hold exactly).
inline CCellValue PaymentDate(const CLocalDate& firstPayDate, int slot)
{
    const double packed = (static_cast<double>(firstPayDate.year) * 12 + (firstPayDate.month - 1)) * 32 + firstPayDate.day;
    return {[](double number, std::int32_t code) {
                const double months = std::floor(number / 32);
                const double years = std::floor(months / 12);
                const CLocalDate first{static_cast<int>(years), static_cast<int>(months - years * 12) + 1,
                                       static_cast<int>(number - months * 32)};
                return ComputeLastPayDate(first, code + 1);
            },
            packed, slot};
}
/// "%d" of a count of days.
inline CCellValue Days(std::int32_t days)
{
    return {[](double, std::int32_t code) { return std::to_string(code); }, 0.0, days};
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
