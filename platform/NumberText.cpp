// Locale-independent number, amount, rate and integer scans and the "%.15g" and "%d" forms.
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

/// An exponent beyond this many powers of ten makes any digits the scan looks at 0 or infinite;
/// larger ones written in the text are held at it, so that no sum of them overflows.
constexpr std::int64_t kExponentBound = 100'000'000;

/// A decimal number as written: value = (−1 if negative) × digits × 10^exponent.
struct CDecimal {
    bool negative = false;
    std::string digits;  // every digit written before the exponent, in order, without point or commas
    std::int64_t exponent = 0;
};

/// Reads a number written in full at text[i]: an optional sign, digits with an optional point (at
/// least one digit), an optional exponent with digits. With `grouped`, the digits before the point
/// may also be grouped by commas in threes; a first group of 1 to 3 digits not starting with 0.
/// Returns where the number ends, or npos when text[i] starts no such number.
std::size_t ReadDecimal(std::string_view text, std::size_t i, bool grouped, CDecimal& number)
{
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        ++i;
    }
    std::size_t end = SkipDigits(text, i);
    number.digits.assign(text.substr(i, end - i));
    if (grouped && end < text.size() && text[end] == ',') {
        // "1,234": the commas stand between groups of three, never first, last or doubled.
        if (number.digits.empty() || number.digits.size() > 3 || number.digits[0] == '0')
            return std::string_view::npos;
        while (end < text.size() && text[end] == ',') {
            const std::size_t groupEnd = SkipDigits(text, end + 1);
            if (groupEnd - (end + 1) != 3)
                return std::string_view::npos;
            number.digits.append(text.substr(end + 1, 3));
            end = groupEnd;
        }
    }
    std::size_t fractionDigits = 0;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = SkipDigits(text, end + 1);
        fractionDigits = fractionEnd - (end + 1);
        number.digits.append(text.substr(end + 1, fractionDigits));
        end = fractionEnd;
    }
    if (number.digits.empty())
        return std::string_view::npos;
    std::int64_t written = 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t j = end + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        const std::size_t exponentEnd = SkipDigits(text, j);
        if (exponentEnd == j)
            return std::string_view::npos;
        for (; j < exponentEnd; ++j)
            written = std::min(written * 10 + (text[j] - '0'), kExponentBound);
        if (negativeExponent)
            written = -written;
        end = exponentEnd;
    }
    number.exponent = written - static_cast<std::int64_t>(fractionDigits);
    return end;
}

/// The double nearest to the number (one correctly rounded conversion of its digits), false when
/// it is too large for a double. Too small a value is 0 with the number's sign.
bool ToDouble(const CDecimal& number, double& value)
{
    const std::size_t first = number.digits.find_first_not_of('0');
    double magnitude = 0.0;
    if (first != std::string::npos) {
        const std::string text =
            number.digits.substr(first) + 'e' + std::to_string(number.exponent);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
        if (error == std::errc::result_out_of_range) {
            // The power of ten of the leading digit tells an overflow from an underflow.
            const std::int64_t leadingPower =
                number.exponent + static_cast<std::int64_t>(number.digits.size() - first) - 1;
            if (leadingPower >= 0)
                return false;
            magnitude = 0.0;
        } else if (error != std::errc() || end != text.data() + text.size()) {
            return false;
        }
    }
    value = number.negative ? -magnitude : magnitude;
    return true;
}

/// What may follow a number in a field's text.
enum class Suffixes { None, Amount, Rate };

/// The whole text as one number between blanks, with the suffixes of its kind of field.
bool ScanWhole(std::string_view text, Suffixes suffixes, double& value)
{
    CDecimal number;
    const std::size_t start = SkipBlanks(text, 0);
    std::size_t end = ReadDecimal(text, start, suffixes == Suffixes::Amount, number);
    if (end == std::string_view::npos)
        return false;
    // Reads a suffix after the number and its blanks, if it is there.
    const auto suffix = [&](std::string_view word) {
        const std::size_t at = SkipBlanks(text, end);
        if (!text.substr(at).starts_with(word))
            return false;
        end = at + word.size();
        return true;
    };
    if (suffixes == Suffixes::Amount) {
        if (suffix("万"))
            number.exponent += 4;  // the decimal point moves four places: "1.5万" is "15000"
        suffix("元");
    } else if (suffixes == Suffixes::Rate) {
        suffix("%");
    }
    // Only blanks may follow, and only they may reach past the characters the scan looks at.
    if (end > NUMBER_SCAN_LEN || SkipBlanks(text, end) != text.size())
        return false;
    double scanned = 0.0;
    if (!ToDouble(number, scanned))
        return false;
    value = scanned;
    return true;
}

}  // namespace

bool ScanNumber(std::string_view text, double& value)
{
    return ScanWhole(text, Suffixes::None, value);
}

bool ScanAmount(std::string_view text, double& value)
{
    return ScanWhole(text, Suffixes::Amount, value);
}

bool ScanRate(std::string_view text, double& value)
{
    return ScanWhole(text, Suffixes::Rate, value);
}

bool ScanInteger(std::string_view text, int& value)
{
    std::string_view rest = text.substr(0, INTEGER_SCAN_LEN);
    rest.remove_prefix(SkipBlanks(rest, 0));
    const std::size_t start = SkipBlanks(text, 0);
    bool negative = false;
    std::size_t sign = 0;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
        sign = 1;
    }
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    while (digits < rest.size() && IsDigit(rest[digits])) {
        magnitude = magnitude * 10 + (rest[digits] - '0');
        if (magnitude > 2147483648LL)
            return false;
        ++digits;
    }
    if (digits == 0 || SkipBlanks(text, start + sign + digits) != text.size())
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
