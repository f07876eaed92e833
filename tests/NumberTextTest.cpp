// Tests of the exchange's text conversions: scans of a whole text as one number or integer and the
// 15-digit "%g" form, in the C locale and again under a locale whose decimal separator is a comma.
#include "NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

namespace {

/// Expected outcome of a scan: nullopt when the text is refused.
struct NumberCase {
    const char* name;
    std::string text;
    std::optional<double> value;
};

struct IntegerCase {
    const char* name;
    std::string text;
    std::optional<int> value;
};

struct FormatCase {
    const char* name;
    double value;
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

const NumberCase kNumberCases[] = {
    {"Integral", "250000", 250000.0},
    {"Decimal", "4.9", 4.9},
    {"Negative", "-12.5", -12.5},
    {"ExplicitPlus", "+7", 7.0},
    {"LeadingBlankAndExponent", " 3.5e2", 350.0},
    {"LeadingTabsAndNewlines", "\t\n\v\f\r 8", 8.0},
    {"TrailingBlank", "5 ", 5.0},
    {"BlanksAround", " \t4.9 \t", 4.9},
    {"LeadingDecimalPoint", ".5", 0.5},
    {"TrailingDecimalPoint", "5.", 5.0},
    // The whole text must be the number: what follows it is refused, not ignored.
    {"TrailingLetters", "12abc", std::nullopt},
    {"ThousandsSeparators", "1,000,000", std::nullopt},
    {"CommaDecimalAfterDigits", "3,75", std::nullopt},
    {"PercentSign", "4.9%", std::nullopt},
    {"HanUnit", "100万", std::nullopt},
    {"SecondNumber", "1 2", std::nullopt},
    {"IncompleteExponent", "2e", std::nullopt},
    {"SignAfterTheNumber", "5-", std::nullopt},
    {"FullWidthBlankAfter", "5\u3000", std::nullopt},
    // Hexadecimal, which strtod would read, is no number here.
    {"Hexadecimal", "0x10", std::nullopt},
    {"HexadecimalUpperCase", " -0X1A", std::nullopt},
    {"HexadecimalFloat", "0x1p3", std::nullopt},
    {"HexPrefixAlone", "0x", std::nullopt},
    {"ZeroThenLetterX", "0 x", std::nullopt},
    {"TinyValueUnderflowsToSubnormal", "4.9e-324", 4.9e-324},
    {"LargestFinite", "1.7976931348623157e308", 1.7976931348623157e308},
    {"NegativeZero", "-0", -0.0},
    {"Empty", "", std::nullopt},
    {"OnlyBlanks", "   ", std::nullopt},
    {"Letters", "abc", std::nullopt},
    {"SignAlone", "-", std::nullopt},
    {"PointAlone", ".", std::nullopt},
    {"CommaDecimal", ",5", std::nullopt},
    {"FullWidthDigits", "１２", std::nullopt},
    {"NotANumber", "nan", std::nullopt},
    {"NotANumberWithPayload", "nan(123)", std::nullopt},
    {"Infinity", "inf", std::nullopt},
    {"InfinitySpelledOut", "-Infinity", std::nullopt},
    {"OverflowToInfinity", "1e999", std::nullopt},
    {"NegativeOverflow", "-1e999", std::nullopt},
    // Only the first 399 characters are looked at.
    {"DigitAt399", Blanks(398) + "7", 7.0},
    {"DigitPast399", Blanks(399) + "7", std::nullopt},
    {"BlanksPast399AfterTheNumber", "7" + Blanks(600), 7.0},
    // A number that runs past the 399th character is not cut short: the text goes on after it.
    {"NumberRunningPast399", Blanks(397) + "123", std::nullopt},
};

const IntegerCase kIntegerCases[] = {
    {"Plain", "360", 360},
    {"Zero", "0", 0},
    {"Negative", "-12", -12},
    {"ExplicitPlus", "+12", 12},
    {"LeadingBlanks", " \t 42", 42},
    {"BlanksAround", "  12 \t", 12},
    {"TrailingLetters", "12abc", std::nullopt},
    {"HanUnit", "12个月", std::nullopt},
    {"DecimalPart", "7.9", std::nullopt},
    {"Exponent", " 3.5e2", std::nullopt},
    {"ThousandsSeparator", "1,000", std::nullopt},
    {"Hexadecimal", "0x10", std::nullopt},
    {"HexPrefixAlone", "0x", std::nullopt},
    {"SecondNumber", "1 2", std::nullopt},
    {"LeadingZeros", "0000000000000000000000000000042", 42},
    {"Largest", "2147483647", 2147483647},
    {"Smallest", "-2147483648", -2147483647 - 1},
    {"AboveLargest", "2147483648", std::nullopt},
    {"BelowSmallest", "-2147483649", std::nullopt},
    {"FarBeyond32Bits", "99999999999999999999", std::nullopt},
    {"Empty", "", std::nullopt},
    {"OnlyBlanks", "  ", std::nullopt},
    {"Letters", "x1", std::nullopt},
    {"SignAlone", "+", std::nullopt},
    {"DoubleSign", "--1", std::nullopt},
    {"BlankAfterSign", "- 1", std::nullopt},
    {"DecimalPointFirst", ".5", std::nullopt},
    {"FullWidthDigits", "３６０", std::nullopt},
    // Only the first 63 characters are looked at.
    {"DigitAt63", Blanks(62) + "5", 5},
    {"DigitPast63", Blanks(63) + "5", std::nullopt},
    {"BlanksPast63AfterTheNumber", "5" + Blanks(100), 5},
    {"NumberRunningPast63", Blanks(61) + "123", std::nullopt},
};

const FormatCase kFormatCases[] = {
    {"Zero", 0.0, "0"},
    {"NegativeZero", -0.0, "-0"},
    {"Integral", 1000000.0, "1000000"},
    {"ShortDecimal", 5.94, "5.94"},
    {"Rate", 4.9, "4.9"},
    {"OneThird", 1.0 / 3.0, "0.333333333333333"},
    {"TwoThirdsRounded", 2.0 / 3.0, "0.666666666666667"},
    {"FifteenDigits", 123456789012345.0, "123456789012345"},
    {"SixteenDigitsGoExponential", 1234567890123456.0, "1.23456789012346e+15"},
    {"SmallGoesExponential", 0.00001, "1e-05"},
    {"SmallStaysFixed", 0.0001, "0.0001"},
    {"Negative", -2.5, "-2.5"},
    {"BinaryNoiseBeyondFifteenDigits", 0.1 + 0.2, "0.3"},
    {"Huge", 1e300, "1e+300"},
};

/// Runs a test body in the C locale, then again under a decimal-comma locale where one exists.
class LocaleSwitch {
public:
    ~LocaleSwitch() { std::setlocale(LC_ALL, "C"); }
    /// Switches to German conventions; false when the machine has no such locale.
    static bool ToDecimalComma()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
            if (std::setlocale(LC_ALL, name))
                return true;
        }
        return false;
    }
};

void ExpectNumber(const NumberCase& c)
{
    double value = -123.0;
    const bool ok = ScanNumber(c.text, value);
    ASSERT_EQ(ok, c.value.has_value());
    if (c.value) {
        EXPECT_EQ(value, *c.value);
        EXPECT_EQ(std::signbit(value), std::signbit(*c.value));
    } else {
        EXPECT_EQ(value, -123.0) << "a refused scan leaves the value alone";
    }
}

void ExpectInteger(const IntegerCase& c)
{
    int value = -123;
    const bool ok = ScanInteger(c.text, value);
    ASSERT_EQ(ok, c.value.has_value());
    EXPECT_EQ(value, c.value.value_or(-123));
}

class ScanNumberCases : public ::testing::TestWithParam<NumberCase> {};
class ScanIntegerCases : public ::testing::TestWithParam<IntegerCase> {};
class FormatNumberCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ScanNumberCases, InCLocale)
{
    ExpectNumber(GetParam());
}

TEST_P(ScanNumberCases, UnderDecimalCommaLocale)
{
    LocaleSwitch restore;
    if (!LocaleSwitch::ToDecimalComma())
        GTEST_SKIP() << "no de_DE locale on this machine";
    ExpectNumber(GetParam());
}

TEST_P(ScanIntegerCases, InCLocale)
{
    ExpectInteger(GetParam());
}

TEST_P(ScanIntegerCases, UnderDecimalCommaLocale)
{
    LocaleSwitch restore;
    if (!LocaleSwitch::ToDecimalComma())
        GTEST_SKIP() << "no de_DE locale on this machine";
    ExpectInteger(GetParam());
}

TEST_P(FormatNumberCases, InCLocale)
{
    EXPECT_EQ(FormatNumber(GetParam().value), GetParam().text);
}

TEST_P(FormatNumberCases, UnderDecimalCommaLocale)
{
    LocaleSwitch restore;
    if (!LocaleSwitch::ToDecimalComma())
        GTEST_SKIP() << "no de_DE locale on this machine";
    EXPECT_EQ(FormatNumber(GetParam().value), GetParam().text);
}

auto CaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(NumberText, ScanNumberCases, ::testing::ValuesIn(kNumberCases), CaseName);
INSTANTIATE_TEST_SUITE_P(NumberText, ScanIntegerCases, ::testing::ValuesIn(kIntegerCases), CaseName);
INSTANTIATE_TEST_SUITE_P(NumberText, FormatNumberCases, ::testing::ValuesIn(kFormatCases), CaseName);

TEST(NumberText, DecimalCommaLocaleIsReallyActive)
{
    // Guards the locale cases above: under de_DE the C library itself writes a comma.
    LocaleSwitch restore;
    if (!LocaleSwitch::ToDecimalComma())
        GTEST_SKIP() << "no de_DE locale on this machine";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2,5");
}

TEST(NumberText, WrittenNumbersScanBackToTheSameValue)
{
    // What the exchange writes into an edit it reads back unchanged (for values of 15 digits).
    for (const double value : {0.0, 5.94, 4.9, 1000000.0, 123456.789, 1e-7, 98765432109876.5}) {
        double back = -1;
        ASSERT_TRUE(ScanNumber(FormatNumber(value), back)) << value;
        EXPECT_EQ(back, value);
    }
    for (const int value : {0, 1, -1, 360, 2147483647, -2147483647 - 1}) {
        int back = 7;
        ASSERT_TRUE(ScanInteger(FormatInteger(value), back)) << value;
        EXPECT_EQ(back, value);
    }
}

TEST(NumberText, FormatIntegerIsPlainDecimal)
{
    LocaleSwitch restore;
    const bool german = LocaleSwitch::ToDecimalComma();
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(1234567), "1234567") << (german ? "no grouping under de_DE" : "");
    EXPECT_EQ(FormatInteger(-2147483647 - 1), "-2147483648");
}

}  // namespace
