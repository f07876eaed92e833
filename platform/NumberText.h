// Text conversions of the data exchange: numbers and integers in and out, never by the user's locale.
#pragma once

#include <string>
#include <string_view>

/// Characters of an edit's text that a number scan looks at.
inline constexpr std::size_t NUMBER_SCAN_LEN = 399;
/// Characters of an edit's text that an integer scan looks at.
inline constexpr std::size_t INTEGER_SCAN_LEN = 63;

/// "%lf"-like scan of the whole text: blanks may stand before and after the number, nothing else.
/// Refuses text that is not one number (text after it, "1,000" or "4.9%"), hexadecimal, values
/// that are not finite, and a number that does not start within the first 399 characters.
bool ScanNumber(std::string_view text, double& value);
/// "%d"-like scan of the whole text: blanks, an optional sign, decimal digits, blanks. Refuses
/// anything else ("7.9", "12个月"), values outside 32 bits, and a number that does not start
/// within the first 63 characters.
bool ScanInteger(std::string_view text, int& value);

/// "%.*g" at 15 significant digits, with a full stop as decimal separator.
std::string FormatNumber(double value);
/// "%d".
std::string FormatInteger(int value);
