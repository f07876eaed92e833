// Tests of the one JSON number writer: shortest digits that read back to the same bits, plain
// decimals where they stay short, whole numbers kept doubles, non-finite values as null.
#include "JsonNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

/// The significant digits of a number text: no sign, point, exponent, leading or trailing zeros.
std::string SignificantDigits(std::string_view text)
{
    text = text.substr(0, text.find('e'));
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

std::vector<double> ValuesOfEveryKind()
{
    std::vector<double> values = {
        0.0,     -0.0,    5e-324, -5e-324,    DBL_MIN, DBL_MAX,          -DBL_MAX,
        0.1,     1e22,    1e21,   1e16,       10.0,    123456789012345680.0, 8.606642970708327,
        1e-300,  -1.5e-300, 2.2250738585072009e-308, 9007199254740993.0, 4.9, 0.3,
        1e-4,    9.999999999999999e-05, 9999999999999998.0, 1e15, -1739514.135968947,
    };
    std::mt19937_64 random(20240315);
    while (values.size() < 200000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            values.push_back(value);
        // Money-sized values too, where the plain layout is used.
        values.push_back(static_cast<double>(random() % 100000000000) / 100.0);
    }
    return values;
}

TEST(JsonNumber, ReadsBackToTheSameBitsWithTheShortestDigits)
{
    for (const double value : ValuesOfEveryKind()) {
        const std::string text = JsonNumberText(value);
        ASSERT_LE(text.size(), JSON_NUMBER_MAX_CHARS) << text;
        const Json parsed = Json::parse(text);
        ASSERT_TRUE(parsed.is_number_float()) << text;
        ASSERT_EQ(Bits(parsed.get<double>()), Bits(value)) << text;
        // No more significant digits than the shortest round trip has.
        char shortest[64];
        const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
        ASSERT_EQ(SignificantDigits(text), SignificantDigits(std::string_view(shortest, written.ptr))) << text;
    }
}

TEST(JsonNumber, WritesTheShortestDigits)
{
    // Values where a Grisu-style printer falls back to 17 digits although 16 read back exactly.
    EXPECT_EQ(JsonNumberText(3742376.594536138), "3742376.594536138");
    EXPECT_EQ(JsonNumberText(-2.669505578011939e-208), "-2.669505578011939e-208");
    EXPECT_EQ(JsonNumberText(0.1), "0.1");
    EXPECT_EQ(JsonNumberText(8.606642970708327), "8.606642970708327");
    // Whole numbers stay doubles; -0.0 keeps its sign.
    EXPECT_EQ(JsonNumberText(100.0), "100.0");
    EXPECT_EQ(JsonNumberText(-0.0), "-0.0");
    EXPECT_EQ(JsonNumberText(0.0), "0.0");
    EXPECT_EQ(JsonNumberText(1e22), "1e+22");
}

TEST(JsonNumber, PlainDecimalsFrom1eMinus4UpTo1e16)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1000000.0, "1000000.0"},  // a loan as a 方案 file shows it, not 1e+06
        {-1200000.0, "-1200000.0"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1e-4, "0.0001"},
        {-0.00012345, "-0.00012345"},
        {9.999999999999999e-05, "9.999999999999999e-05"},
        {-1.064108801074326e-10, "-1.064108801074326e-10"},  // a last balance's residue
        {1739514.135968947, "1739514.135968947"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonNumberText(c.value), c.text) << c.text;
}

TEST(JsonNumber, NonFiniteIsNull)
{
    EXPECT_EQ(JsonNumberText(std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumberText(-std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ(JsonNumberText(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumberText(-std::numeric_limits<double>::infinity()), "null");
}

TEST(JsonNumber, AppendsAndWritesInPlaceTheSameText)
{
    std::string out = "[";
    AppendJsonNumber(out, 4.9);
    out += ", ";
    AppendJsonNumber(out, 1e-300);
    EXPECT_EQ(out, "[4.9, 1e-300");

    char buffer[JSON_NUMBER_MAX_CHARS + 1];
    for (const double value : {-2.2250738585072014e-308, -0.00012345678901234567, -123456789012345.67}) {
        char* const end = WriteJsonNumber(buffer, value);
        EXPECT_LE(static_cast<std::size_t>(end - buffer), JSON_NUMBER_MAX_CHARS);
        EXPECT_EQ(std::string(buffer, end), JsonNumberText(value));
    }
}

}  // namespace
