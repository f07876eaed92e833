// Doubles as JSON numbers: the one writer behind the planner's JSON and the 方案 files.
#pragma once

#include <cstddef>
#include <string>

/// The most characters WriteJsonNumber writes.
inline constexpr std::size_t JSON_NUMBER_MAX_CHARS = 32;

/// Writes a double as JSON at `out` (room for JSON_NUMBER_MAX_CHARS) and returns the end: the
/// shortest digits that read back to the same bits (std::to_chars), in plain decimals for a
/// magnitude from 1e-4 up to 1e16 ("1000000.0", "0.0001", "3742376.594536138") and with an
/// exponent beyond it ("1e+22", "-2.669505578011939e-208"); ".0" after digits that form a whole
/// number, so that the value reads back as a double and -0.0 keeps its sign; "null" for NaN and
/// the infinities. No locale is read.
char* WriteJsonNumber(char* out, double value);

/// Appends WriteJsonNumber's text to `out`.
void AppendJsonNumber(std::string& out, double value);

/// WriteJsonNumber's text.
std::string JsonNumberText(double value);
