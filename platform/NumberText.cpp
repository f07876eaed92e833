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

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

}  // namespace

bool ScanNumber(std::string_view text, double& value)
{
    // strtod needs a terminated string; the scan never looks past its first 399 characters.
    const std::string buffer(text.substr(0, NUMBER_SCAN_LEN));
    const char* start = buffer.c_str();
    char* end = nullptr;
    const double parsed = strtod_l(start, &end, CLocale());
    if (end == start || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ScanInteger(std::string_view text, int& value)
{
    std::string_view rest = SkipBlanks(text.substr(0, INTEGER_SCAN_LEN));
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
        magnitude = magnitude * 10 + (rest[digits] - '0');
        if (magnitude > 2147483648LL)
            return false;
        ++digits;
    }
    if (digits == 0)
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
