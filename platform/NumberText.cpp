// Locale-independent "%lf", "%d" and "%.15g" conversions for the data exchange.
#include "NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.substr(i);
}

/// True when nothing but blanks is left: the number was the whole text.
bool OnlyBlanks(std::string_view rest)
{
    return SkipBlanks(rest).empty();
}

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

bool ScanNumber(std::string_view text, double& value)
{
    // strtod needs a terminated string; the number must lie in the first 399 characters.
    const std::string buffer(text.substr(0, NUMBER_SCAN_LEN));
    std::string_view digits = SkipBlanks(buffer);
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-'))
        digits.remove_prefix(1);
    // strtod also reads hexadecimal ("0x10" as 16), which nobody means in a loan form.
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return false;
    const char* start = buffer.c_str();
    char* end = nullptr;
    const double parsed = strtod_l(start, &end, CLocale());
    if (end == start || !std::isfinite(parsed) || !OnlyBlanks(text.substr(end - start)))
        return false;
    value = parsed;
    return true;
}

bool ScanInteger(std::string_view text, int& value)
{
    std::string_view rest = SkipBlanks(text.substr(0, INTEGER_SCAN_LEN));
    const std::size_t start = text.size() - SkipBlanks(text).size();
    bool negative = false;
    std::size_t sign = 0;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
        sign = 1;
    }
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
        magnitude = magnitude * 10 + (rest[digits] - '0');
        if (magnitude > 2147483648LL)
            return false;
        ++digits;
    }
    if (digits == 0 || !OnlyBlanks(text.substr(start + sign + digits)))
        return false;
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > 2147483647LL)
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

std::string FormatNumber(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return std::string(text, result.ptr);
}

std::string FormatInteger(int value)
{
    return std::to_string(value);
}
