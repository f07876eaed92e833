// Text conversions of the data exchange: numbers, amounts, rates and integers in and out, never by
// the user's locale.
#pragma once

#include <string>
#include <string_view>

/// Characters of an edit's text that a number scan looks at.
inline constexpr std::size_t NUMBER_SCAN_LEN = 399;
/// Characters of an edit's text that an integer scan looks at.
inline constexpr std::size_t INTEGER_SCAN_LEN = 63;

/// "%lf"-like scan of the whole text: blanks may stand before and after the number, nothing else.
/// The number is an optional sign, decimal digits with an optional point, and an optional
/// exponent. Refuses text that is not one number (text after it, "1,000" or "4.9%"), hexadecimal,
/// values that are not finite, and text that goes on past the first 399 characters (blanks after
/// the number aside). A value too small for a double reads as 0 with its sign.
bool ScanNumber(std::string_view text, double& value);
/// An amount of money as a person writes it: the number of ScanNumber, whose integer digits may
/// also be grouped by commas in threes ("1,234,567.5"), then an optional 万 (ten thousand:
/// "1.5万" reads as "15000") and an optional 元, blanks allowed before each ("1.5 万 元"). Refuses
/// what ScanNumber refuses, misplaced commas ("1,00,000", "1,0000", ",100", and "0,5", which is no
/// grouping), a suffix alone, repeated or out of order ("万", "1万万", "1元万"), and "%".
bool ScanAmount(std::string_view text, double& value);
/// A rate in percent: the number of ScanNumber, then an optional "%" (blanks allowed before it:
/// "4.9 %"). Refuses grouping commas, 万 and 元.
bool ScanRate(std::string_view text, double& value);
/// "%d"-like scan of the whole text: blanks, an optional sign, decimal digits, blanks. Refuses
/// anything else ("7.9", "12个月"), values outside 32 bits, and a number that does not start
/// within the first 63 characters.
bool ScanInteger(std::string_view text, int& value);

/// "%.*g" at 15 significant digits, with a full stop as decimal separator.
std::string FormatNumber(double value);
/// "%d".
std::string FormatInteger(int value);
