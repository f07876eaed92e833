// Shortest round-trip JSON numbers through to_chars.
#include "JsonNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

char* WriteJsonNumber(char* out, double value)
{
    if (!std::isfinite(value)) {
        std::memcpy(out, "null", 4);
        return out + 4;
    }
    char digits[JSON_NUMBER_MAX_CHARS];
    const double magnitude = std::fabs(value);
    // Plain decimals where they stay short (at most 17 significant digits, 4 zeros after the point
    // or 16 before it): to_chars in fixed notation without a precision is the shortest round trip
    // too. Beyond, the shortest form has an exponent.
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    const auto result = plain ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed)
                              : std::to_chars(digits, digits + sizeof digits, value);
    const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
    std::memcpy(out, digits, length);
    out += length;
    // Digits without a point or an exponent form a whole number: keep it a double.
    if (std::memchr(digits, '.', length) == nullptr && std::memchr(digits, 'e', length) == nullptr) {
        std::memcpy(out, ".0", 2);
        out += 2;
    }
    return out;
}

void AppendJsonNumber(std::string& out, double value)
{
    char text[JSON_NUMBER_MAX_CHARS];
    out.append(text, WriteJsonNumber(text, value));
}

std::string JsonNumberText(double value)
{
    char text[JSON_NUMBER_MAX_CHARS];
    return std::string(text, WriteJsonNumber(text, value));
}
