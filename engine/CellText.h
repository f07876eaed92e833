// Cell texts of the result lists, shared by the result pages and the command-line planner.
#pragma once

#include <cstdint>
#include <string>

/// Size in wide characters, terminator included, of the buffer a list cell is formatted into.
inline constexpr int CELL_TEXT_LEN = 40;

/// "%6d" of the payment number of slot k (k + 1).
std::string PaymentNumberText(int slot);
/// A money value or rate with two decimals ("%.2f"), a full stop as decimal separator whatever the
/// locale, and no sign on a value that rounds to zero: never "-0.00" (a residue of the arithmetic
/// such as -1e-10 is written "0.00"). Every amount that is shown with two decimals is written by it.
std::string TwoDecimalsText(double value);
/// "%8.2f" of a money value or rate: TwoDecimalsText padded on the left to eight characters.
std::string MoneyText(double value);
/// "%d" of a count of months.
std::string MonthsText(std::int32_t months);
/// Schedule remark "提前还款%.2f元 %s" for a prepayment above 0 (the handling's name after the
/// amount, PrepayHandlingName; a prepayment without a handling ends with "元"), otherwise the empty
/// text.
std::string PrepayRemarkText(double amount, std::int32_t mode);
/// Handling text of the prepayment list: the handling's name (PrepayHandlingName), none for a
/// code other than 0 and 1.
std::string PrepayModeText(std::int32_t mode);
/// A cell text as the list shows it: cut to CELL_TEXT_LEN − 1 characters (UTF-8 in and out).
std::string FitCell(std::string text);
