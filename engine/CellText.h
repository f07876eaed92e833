// Cell texts of the result lists, shared by the result pages and the command-line planner.
#pragma once

#include <cstdint>
#include <string>

/// Size in wide characters, terminator included, of the buffer a list cell is formatted into.
inline constexpr int CELL_TEXT_LEN = 40;

/// "%6d" of the payment number of slot k (k + 1).
std::string PaymentNumberText(int slot);
/// "%8.2f" of a money value or rate, with a full stop as decimal separator whatever the locale.
std::string MoneyText(double value);
/// "%d" of a count of months.
std::string MonthsText(std::int32_t months);
/// Schedule remark "提前还款%.2f元 %s" for a prepayment above 0, otherwise the empty text.
std::string PrepayRemarkText(double amount, std::int32_t mode);
/// Handling text of the prepayment list: handling 0 and 1 have their text, any other none.
std::string PrepayModeText(std::int32_t mode);
/// A cell text as the list shows it: cut to CELL_TEXT_LEN − 1 characters (UTF-8 in and out).
std::string FitCell(std::string text);
