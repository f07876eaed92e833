// Text conversions of the data exchange: numbers and integers in and out, never by the user's locale.
#pragma once

#include <string>
#include <string_view>

/// Characters of an edit's text that a number scan looks at.
inline constexpr std::size_t NUMBER_SCAN_LEN = 399;
/// Characters of an edit's text that an integer scan looks at.
inline constexpr std::size_t INTEGER_SCAN_LEN = 63;

/// "%lf"-like scan: skips leading blanks, converts the longest number at the start and ignores what
/// follows. Refuses text that does not start with a number and values that are not finite.
bool ScanNumber(std::string_view text, double& value);
/// "%d"-like scan: skips leading blanks, reads an optional sign and decimal digits, ignores what
/// follows. Refuses text without digits and values outside 32 bits.
bool ScanInteger(std::string_view text, int& value);

/// "%.*g" at 15 significant digits, with a full stop as decimal separator.
std::string FormatNumber(double value);
/// "%d".
std::string FormatInteger(int value);
